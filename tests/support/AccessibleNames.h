#pragma once

#include <QStringList>

class QWidget;

// What a screen reader would find wrong with a window's controls, one line each: a control that
// can take the focus but has no name to speak, controls of one name that no description tells
// apart, and a view whose column heading is only the number Qt gives it. Hidden controls count
// as well: they are read out once they show.
QStringList UnnamedControls(const QWidget &window);
