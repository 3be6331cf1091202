#pragma once

#include "app/controls/TreeView.h"

// Two groups; the first has two subgroups, the first of which holds two recipes; the second
// group has one subgroup. Every node collapsed.
inline void fillSampleTree(TreeView &tree)
{
    using namespace Qt::StringLiterals;
    tree.addNode(u"G1"_s, u"Juhe"_s, true);
    tree.addChild(u"G1"_s, u"T1"_s, u"Goveje juhe"_s);
    tree.addChild(u"T1"_s, u"R1"_s, u"Goveja juha"_s);
    tree.addChild(u"T1"_s, u"R2"_s, u"Juha z rezanci"_s);
    tree.addChild(u"G1"_s, u"T2"_s, u"Zelenjavne juhe"_s);
    tree.addNode(u"G2"_s, u"Sladice"_s, true);
    tree.addChild(u"G2"_s, u"T3"_s, u"Torte"_s);
}
