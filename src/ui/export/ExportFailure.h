#pragma once
// What an export tells when its file could not be written, in the form a
// print into a PDF file tells it: which file, why (the system's words, or
// what stopped the text from being made), and, where a file of that name was
// there before the write, that it is left as it was (every export is written
// beside the file and renamed over it only when whole).

#include <QString>

namespace ExportFailure {

// earlierFile: a file of that name was there before the write (asked before
// it, where a write that put the new file in place and failed after it would
// make the question's answer false).
QString Text(const QString &path, const QString &cause, bool earlierFile);

} // namespace ExportFailure
