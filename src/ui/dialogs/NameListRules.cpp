#include "ui/dialogs/NameListRules.h"

#include "shared/CsvText.h"
#include "shared/SystemWords.h"
#include "shared/modMainKeys.h"

#include <QFileDevice>
#include <QIODevice>
#include <QStringDecoder>

#include <optional>

namespace NameListRules {

namespace {
constexpr int kBackspace = 8;

bool symbolsAllowed(List list)
{
    return list == List::Station;
}

// A field wholly in quotes, quotes doubled inside, gives the text between
// them; any other field gives nothing.
std::optional<QString> unquoted(const QString &field)
{
    if (field.size() < 2 || !field.startsWith(QLatin1Char('"')) || !field.endsWith(QLatin1Char('"')))
        return std::nullopt;
    QString text;
    for (qsizetype i = 1; i + 1 < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('"')) {
            if (i + 2 < field.size() && field.at(i + 1) == QLatin1Char('"'))
                ++i;
            else
                return std::nullopt; // a lone quote inside: not a quoted field
        }
        text += c;
    }
    return text;
}

// A file that opened may still fail to read, even before its first byte
// (a device file, a share gone away), which a file of no size left to read
// does not show by itself.
bool readFailed(QIODevice &file)
{
    if (const auto *f = qobject_cast<const QFileDevice *>(&file))
        return f->error() != QFileDevice::NoError;
    return !file.atEnd();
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

bool IsValidEntry(const QString &name)
{
    return name.size() <= kNameLength && modMain::IsValidNameText(name, true, true);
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

QString ImportedName(const QString &line, QChar separator)
{
    const auto delimiter = [separator](QChar c) { return c == separator || c == QLatin1Char('\t'); };
    qsizetype i = 0;
    const qsizetype end = line.size();
    // The entry number: the first field, after any delimiters before it.
    while (i < end && delimiter(line.at(i)))
        ++i;
    while (i < end && !delimiter(line.at(i)))
        ++i;
    while (i < end && delimiter(line.at(i)))
        ++i;
    qsizetype last = end;
    while (last > i && delimiter(line.at(last - 1)))
        --last;
    const QString rest = line.mid(i, last - i);
    // Only a name the export itself would have quoted comes back without its
    // quotes: a quote is an ordinary character of a name, so "" is a name of
    // two quotes and "AB" one of four characters, never an empty name or AB.
    if (const auto whole = unquoted(rest);
        whole && (whole->contains(separator) || whole->contains(QLatin1Char('"'))))
        return *whole;
    QStringList fields = rest.split(separator);
    QStringList parts;
    for (const QString &f : fields)
        for (const QString &piece : f.split(QLatin1Char('\t')))
            if (!piece.isEmpty())
                parts << piece;
    return parts.join(separator);
}

QStringList ParseImport(const QByteArray &bytes, QChar separator)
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
        names << ImportedName(line, separator);
    }
    return names;
}

Import ReadImport(QIODevice &file, QChar separator)
{
    Import result;
    QByteArray whole;
    for (int lines = 0; lines < kEntries; ++lines) {
        QByteArray line = file.readLine(kMaxLineBytes + 1);
        if (line.isEmpty()) {
            if (readFailed(file))
                result.error = SystemWords::OfFile(file);
            break;
        }
        bool ended = line.endsWith('\n');
        bool readOn = true;
        if (!ended && line.size() >= kMaxLineBytes) {
            while (!ended) {
                const QByteArray rest = file.readLine(kMaxLineBytes + 1);
                if (rest.isEmpty()) {
                    readOn = !readFailed(file);
                    break;
                }
                ended = rest.endsWith('\n');
            }
        }
        // A line that neither ends nor ends the file was cut by a failed read.
        if (!readOn || (!ended && readFailed(file))) {
            result.error = SystemWords::OfFile(file);
            break;
        }
        whole += line;
        if (!line.endsWith('\n'))
            whole += '\n';
    }
    result.names = ParseImport(whole, separator);
    return result;
}

} // namespace NameListRules
