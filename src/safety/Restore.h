#pragma once

#include <QString>

namespace restore {

// Replaces the cookbook by the copy at backup. The copy must pass quick_check and hold recipes;
// the cookbook as it is now is kept first, byte for byte, among the copies in folder; then the
// copy is written beside the cookbook and renamed over it, so that at every moment the cookbook
// is whole: the old one or the restored one. The caller closes its own connection to the
// cookbook first and opens it again afterwards. Returns the path of the kept cookbook (empty when
// there was none). Throws AppError and leaves the cookbook as it was when anything fails.
QString Restore(const QString &backup, const QString &cookbook, const QString &folder);

} // namespace restore
