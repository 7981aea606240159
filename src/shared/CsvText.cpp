/*
 * Turns rows of fields into delimited text in memory: each field is quoted only if it needs it,
 * and the joined rows are encoded to UTF-8 once, at the end.
 */
#include "shared/CsvText.h"

namespace CsvText {

namespace {
bool needsQuotes(const QString &field, QChar separator)
{
    // With ';' as separator, a comma alone causes no quoting.
    for (QChar c : field)
        if (c == separator || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}
} // namespace

QString JoinRow(const QStringList &fields, QChar separator)
{
    QString row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += separator;
        const QString &f = fields.at(i);
        // The field a"b becomes "a""b"; doubling works on a copy, so fields stays unchanged.
        if (needsQuotes(f, separator))
            row += QLatin1Char('"') + QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
        else
            row += f;
    }
    return row + QStringLiteral("\r\n");
}

QByteArray FileBytes(const QList<QStringList> &lines, QChar separator)
{
    QString text;
    for (const QStringList &line : lines)
        text += JoinRow(line, separator);
    return Utf8WithBom(text);
}

QByteArray Utf8WithBom(const QString &text)
{
    // Empty text still gives the three mark bytes.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace CsvText
