#pragma once
// Comma-separated lines as the program's exports write them: a field holding
// the separator, a quote or a line break is quoted with its quotes doubled,
// lines end with CR LF, and a file starts with a UTF-8 byte-order mark so
// spreadsheet programs read it right.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace CsvText {

// One line, its line end included.
QString JoinRow(const QStringList &fields, QChar separator = QLatin1Char(','));
// Text as the exports' files hold it: a UTF-8 byte-order mark, then the text.
QByteArray Utf8WithBom(const QString &text);
// The whole file: the byte-order mark, then every line.
QByteArray FileBytes(const QList<QStringList> &lines, QChar separator = QLatin1Char(','));

} // namespace CsvText
