#pragma once

#include <QString>

// The real Access files kept beside the repository in ../shared/corpus/access. Tests that need
// them skip, and say so, when the folder is absent.
namespace corpus {

// The folder, or empty text when it is not there.
QString AccessFolder();

} // namespace corpus

#define REQUIRE_ACCESS_CORPUS(folder)                                                              \
    const QString folder = corpus::AccessFolder();                                                 \
    if (folder.isEmpty())                                                                          \
    QSKIP("../shared/corpus/access is absent: the tests on real Access files are skipped")
