/*
 * Turns numbered texts, variant values and system error codes into words for the user, in English
 * or Japanese. A lookup first settles the language in force, then takes the text from that
 * language's table and fills its "~" placeholders with values formatted by the locale. Error codes
 * go the same way where a numbered text exists for them, and otherwise fall back on the system's
 * own words. The state shared by these functions is the forced language, which can change at run
 * time, and the two tables, which stay as first loaded.
 */
#include "shared/modMainTexts.h"

#include "shared/CauseTexts.h"
#include "shared/ResTextTable.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<modMain::TextLanguage> g_forced{modMain::TextLanguage::System};

// Both tables are read once from the resources and kept for the process.
const ResTextTable &table(modMain::TextLanguage language)
{
    // The first call loads both tables, whichever language it asks for, so a later language switch
    // reads no resources.
    static const ResTextTable english = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    static const ResTextTable japanese = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    return language == modMain::TextLanguage::Japanese ? japanese : english;
}
} // namespace

namespace modMain {

void SetTextLanguage(TextLanguage language)
{
    g_forced = language;
}

TextLanguage CurrentTextLanguage()
{
    // Read once, so the value tested is also the one returned if another thread changes the
    // setting in between.
    const TextLanguage forced = g_forced;
    if (forced != TextLanguage::System)
        return forced;
    return QLocale::system().language() == QLocale::Japanese ? TextLanguage::Japanese : TextLanguage::English;
}

QString VariantText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // The default locale formats the values; forcing a text language does not change how numbers
    // and dates look.
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::Double:
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return locale.toString(value.toFloat(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::LongFormat);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date at midnight shows without its time, as the original conversion does.
        if (dt.time() == QTime(0, 0))
            return locale.toString(dt.date(), QLocale::ShortFormat);
        return locale.toString(dt, QLocale::ShortFormat);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

// With lowerBound 0, "~1" takes args[0]; with lowerBound 1, "~2" does. One digit is read, so "~12"
// is the first argument followed by a "2". Inserted values are not scanned again, so a "~" inside
// an argument stays as it is.
QString ExpandResText(const QString &text, const QVariantList &args, int lowerBound)
{
    QString out;
    out.reserve(text.size() + 32);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('~')) {
            out += ch;
            continue;
        }
        if (i + 1 >= n)
            break; // a final lone "~" vanishes
        const QChar c = text.at(++i);
        if (c == QLatin1Char('c') || c == QLatin1Char('C')) {
            out += QStringLiteral("\r\n");
        } else if (c == QLatin1Char('t') || c == QLatin1Char('T')) {
            out += QLatin1Char('\t');
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const qsizetype index = c.digitValue() - 1 - lowerBound;
            // A placeholder without a matching argument leaves nothing behind; "~0" with
            // lowerBound 0 gives index -1 and ends here.
            if (index >= 0 && index < args.size())
                out += VariantText(args.at(index));
        }
        // any other character: both it and the "~" vanish
    }
    return out;
}

bool HasResText(int number)
{
    return table(CurrentTextLanguage()).contains(number);
}

QString LoadResTextArgs(int number, const QString &, const QVariantList &args, int lowerBound)
{
    // One reference serves both the check and the fetch, so a language change in between cannot
    // mix the tables.
    const ResTextTable &t = table(CurrentTextLanguage());
    if (!t.contains(number)) {
        qWarning("numbered text %d is missing from the table in force", number);
        return QString();
    }
    return ExpandResText(t.text(number), args, lowerBound);
}

QString LoadResText(int number, const QVariantList &args)
{
    return LoadResTextArgs(number, QString(), args, 0);
}

QString SystemErrorWords(int error)
{
    int number = 0;
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
        number = CauseTexts::kNoSpace;
        break;
    case EROFS:
        number = CauseTexts::kReadOnlyFileSystem;
        break;
    case EACCES:
        number = CauseTexts::kPermissionDenied;
        break;
    case EPERM:
        number = CauseTexts::kNotPermitted;
        break;
    case EIO:
        number = CauseTexts::kInputOutputError;
        break;
    case EDQUOT:
        number = CauseTexts::kQuotaExceeded;
        break;
    case EFBIG:
        number = CauseTexts::kFileTooLarge;
        break;
    case ENOENT:
        number = CauseTexts::kNoSuchFile;
        break;
    default:
        break;
    }
    if (number)
        return LoadResText(number);
    const QString words = QString::fromLocal8Bit(std::strerror(error));
    // Pure ASCII words are taken as English and others as Japanese; words that don't fit the
    // language in force give an empty string, so callers must cope with having no cause to show.
    const bool latin = std::all_of(words.cbegin(), words.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return latin == (CurrentTextLanguage() == TextLanguage::English) ? words : QString();
}

} // namespace modMain
