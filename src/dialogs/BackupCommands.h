#pragma once

#include <QString>

class AppError;
class QWidget;

// The backup commands as every window uses them, with their questions and messages.
namespace backupCommands {

// True for a server cookbook, after saying that the server keeps its own backups.
bool ServerKeepsItsOwn(QWidget *parent);

// Dokument → "Varnostna kopija...": a checked copy where the user says.
void MakeHandCopy(QWidget *parent);

// After a question, replaces the cookbook by the copy at backup: the connection is closed, the
// cookbook kept among the copies and replaced, and the connection opened again. True when the
// cookbook was replaced; the caller reads its tree and page anew. A file that is no cookbook is
// refused with a message before the question.
bool RestoreFrom(QWidget *parent, const QString &backup);

// The same without the question, for a caller that asked its own.
void ReplaceWith(QWidget *parent, const QString &backup);

// Why a copy failed, as a message says it in parentheses.
QString CopyFailureCause(const AppError &error);

// Before work that changes many rows at once (what: "zamenjavo", "uvoz", ...): a copy of a file
// cookbook among the copies. A failed copy is said once a run and never stops the work.
void CopyBeforeWork(QWidget *parent, const QString &what);

} // namespace backupCommands
