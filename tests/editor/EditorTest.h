#pragma once

#include "EditorFixture.h"
#include "support/TestFolders.h"
#include "support/UiScript.h"

#include <memory>

class QDialog;

// Fresh folders, a kitchen cookbook on the program's connection and a script for every box.
struct EditorSession
{
    EditorSession();
    ~EditorSession();

    std::unique_ptr<TestFolders> folders;
    std::unique_ptr<Kitchen> db;
    std::unique_ptr<UiScript> script;
};

// Double-clicks the section's node in the section picker, as a user would.
int PickSection(QDialog &picker, qint64 sectionID);
