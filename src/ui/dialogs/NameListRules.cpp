#include "ui/dialogs/NameListRules.h"

#include "shared/CsvText.h"
#include "shared/modMainKeys.h"

#include <QStringDecoder>

namespace NameListRules {

namespace {
constexpr int kBackspace = 8;

bool symbolsAllowed(List list)
{
    return list == List::Station;
}

// One field that may be quoted, quotes doubled inside; false for a quote that
// is never closed or text after the closing quote.
bool unquote(const QString &field, QString *out)
{
    if (!field.startsWith(QLatin1Char('"'))) {
        *out = field;
        return true;
    }
    QString text;
    for (qsizetype i = 1; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != QLatin1Char('"')) {
            text += c;
            continue;
        }
        if (i + 1 < field.size() && field.at(i + 1) == QLatin1Char('"')) {
            text += c;
            ++i;
            continue;
        }
        if (i + 1 != field.size())
            return false;
        *out = text;
        return true;
    }
    return false;
}

QString decode(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}
} // namespace

QString Normalized(List list, const QString &name)
{
    return list == List::User ? name.toUpper() : name;
}

bool IsValidName(List list, const QString &name)
{
    return name.size() <= kNameLength && modMain::IsValidNameText(name, symbolsAllowed(list), true);
}

bool AcceptKey(List list, int &key, int currentLength)
{
    if (!modMain::FilterNameKey(key, symbolsAllowed(list), true))
        return false;
    return key == kBackspace || currentLength < kNameLength;
}

QString LeftSpaceText(const QString &name)
{
    qsizetype n = 0;
    while (n < name.size() && name.at(n) == QLatin1Char(' '))
        ++n;
    return QStringLiteral("(Left space %1)").arg(n);
}

QByteArray ExportBytes(const QStringList &names, QChar separator)
{
    QList<QStringList> lines;
    for (int k = 0; k < kEntries; ++k)
        lines << QStringList{QString::number(k + 1), names.value(k)};
    return CsvText::FileBytes(lines, separator);
}

Import ParseImport(List list, const QByteArray &bytes, QChar separator)
{
    Import result;
    QStringList lines = decode(bytes).split(QLatin1Char('\n'));
    // A last line end gives no further entry.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int i = 0; i < lines.size() && i < kEntries; ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        qsizetype cut = line.indexOf(separator);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (cut < 0 || (tab >= 0 && tab < cut))
            cut = tab;
        QString name;
        if (cut >= 0 && !unquote(line.mid(cut + 1), &name)) {
            result.badLine = i + 1;
            result.reason = kReasonQuote;
            return result;
        }
        name = Normalized(list, name);
        if (!IsValidName(list, name)) {
            result.badLine = i + 1;
            result.reason = name.size() > kNameLength ? kReasonTooLong : kReasonCharacter;
            return result;
        }
        result.names << name;
    }
    result.ok = true;
    return result;
}

} // namespace NameListRules
