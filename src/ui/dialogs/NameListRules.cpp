#include "ui/dialogs/NameListRules.h"

#include "shared/CsvText.h"
#include "shared/modMainKeys.h"

#include <QIODevice>
#include <QStringDecoder>

namespace NameListRules {

namespace {
constexpr int kBackspace = 8;

bool symbolsAllowed(List list)
{
    return list == List::Station;
}

// A field wholly in quotes, quotes doubled inside, gives the text between
// them; any other field is its own text, quotes and all.
QString unquote(const QString &field)
{
    if (field.size() < 2 || !field.startsWith(QLatin1Char('"')) || !field.endsWith(QLatin1Char('"')))
        return field;
    QString text;
    for (qsizetype i = 1; i + 1 < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('"')) {
            if (i + 2 < field.size() && field.at(i + 1) == QLatin1Char('"'))
                ++i;
            else
                return field; // a lone quote inside: not a quoted field
        }
        text += c;
    }
    return text;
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

QStringList ParseImport(List list, const QByteArray &bytes, QChar separator)
{
    QStringList names;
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
        names << (cut < 0 ? QString() : Normalized(list, unquote(line.mid(cut + 1))));
    }
    return names;
}

Import ReadImport(List list, QIODevice &file, QChar separator)
{
    Import result;
    QByteArray whole;
    for (int lines = 0; lines < kEntries && !file.atEnd(); ++lines) {
        QByteArray line = file.readLine(kMaxLineBytes + 1);
        bool ended = line.endsWith('\n');
        bool readOn = true;
        if (!ended && line.size() >= kMaxLineBytes) {
            while (!ended && !file.atEnd()) {
                const QByteArray rest = file.readLine(kMaxLineBytes + 1);
                if (rest.isEmpty()) {
                    readOn = false;
                    break;
                }
                ended = rest.endsWith('\n');
            }
        }
        // A line that neither ends nor ends the file was cut by a failed read.
        if (!readOn || (!ended && !file.atEnd())) {
            result.error = file.errorString();
            break;
        }
        whole += line;
        if (!line.endsWith('\n'))
            whole += '\n';
    }
    result.names = ParseImport(list, whole, separator);
    return result;
}

} // namespace NameListRules
