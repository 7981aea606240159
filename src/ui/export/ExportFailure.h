#pragma once
// What an export tells when its file could not be written, in the form a
// print into a PDF file tells it: which file, why (the system's words, or
// what stopped the text from being made), and that an earlier file of that
// name is left as it was (every export is written beside the file and
// renamed over it only when whole).

#include <QString>

namespace ExportFailure {

QString Text(const QString &path, const QString &cause);

} // namespace ExportFailure
