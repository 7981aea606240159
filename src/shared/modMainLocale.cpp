/*
 * Writes numbers and dates as text in the default QLocale, reads numbers back, and builds the Qt
 * format strings this needs. Date and time formats start from QLocale's short or long form and are
 * edited as text, to add seconds or drop the year or weekday, before QLocale::toString uses them.
 * WrittenDateForms lists formats made by the same helpers, so a change to one reaches both the
 * writers and the list. Fixed decimals are rounded here on the decimal digits, not by QLocale. No
 * locale format is cached, so a changed default locale counts from the next call.
 */
#include "shared/modMainLocale.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Rounds the shortest digits that read back as the same T, so the value must arrive in its own
// type. With 9.995 and 2 decimals, whole is "9" and frac "995"; the third digit rounds up, "999"
// carries to "000", a "1" goes in front, and "1000" is cut into "10" and "00".
template <typename T>
QString fixedText(T value, int decimals)
{
    // Infinity and NaN come out of to_chars as letters, which the digit steps below cannot round.
    if (!std::isfinite(value))
        return QString::number(double(value));
    if (decimals < 0)
        decimals = 0;
    // Fixed notation writes out every place: a double can need 309 digits before the point or over
    // 320 after it, and 400 characters hold either.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const auto dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    bool roundUp = false;
    if (frac.size() > size_t(decimals)) {
        // The first dropped digit alone decides. The sign is already off, so a half moves away
        // from zero for negative values too.
        roundUp = frac[size_t(decimals)] >= '5';
        frac.resize(size_t(decimals));
    } else {
        frac.append(size_t(decimals) - frac.size(), '0');
    }
    std::string digits = whole + frac;
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
            } else {
                ++digits[size_t(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    // Tested after rounding: with 2 decimals -0.004 leaves only zeros and loses its sign, while
    // -0.005 becomes -0.01 and keeps it.
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false; // no "-0.00"
    // Counted from the right, because a carry may have made the whole part one digit longer.
    const size_t wholeLen = digits.size() - size_t(decimals);
    QString out = QString::fromLatin1(digits.data(), qsizetype(wholeLen));
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (decimals > 0)
        out += QLocale().decimalPoint() + QString::fromLatin1(digits.data() + wholeLen, decimals);
    return negative ? QLatin1Char('-') + out : out;
}

// The locale's time format with seconds, like the regional time format: Qt's
// short format (which has no seconds and no time zone) with ":ss" after the
// minutes.
QString localeTimeFormat()
{
    QString f = QLocale().timeFormat(QLocale::ShortFormat);
    // A format that already has seconds stays as it is. Otherwise "h:mm AP" becomes "h:mm:ss AP";
    // without "mm" there is no place for seconds and none are added.
    if (!f.contains(QLatin1String("ss"))) {
        const qsizetype mm = f.indexOf(QLatin1String("mm"));
        if (mm >= 0)
            f.insert(mm + 2, QLatin1String(":ss"));
    }
    return f.trimmed();
}

QString removeAll(QString s, const char *what)
{
    return s.remove(QLatin1String(what));
}
} // namespace

namespace modMain {

quint16 MakeLangId(int primaryLanguage, int subLanguage)
{
    // Primary language 9 with sublanguage 1 gives 1 * 1024 + 9 = 1033.
    return quint16((subLanguage % 256) * 1024 + (primaryLanguage % 256));
}

quint32 MakeLcid(quint16 langId)
{
    return langId;
}

QString GetLocaleText(int item)
{
    const QLocale locale;
    switch (item) {
    case kLocaleList: {
        QString decimal, list;
        ReadRegionalSeparators(decimal, list);
        return list;
    }
    case kLocaleDecimal:
        return locale.decimalPoint();
    case kLocaleThousand:
        return locale.groupSeparator();
    case kLocaleShortDate:
        return locale.dateFormat(QLocale::ShortFormat);
    case kLocaleLongDate:
        return locale.dateFormat(QLocale::LongFormat);
    case kLocaleTimeFormat:
        return localeTimeFormat();
    default:
        return QString();
    }
}

namespace {

// One piece of a Qt date format: a field (a run of one format letter) or
// literal text (kept as written, quotes included).
struct FormatPiece {
    QString text;
    bool field = false;
};

// Joining the texts of the pieces gives the format back unchanged, so a caller can drop or alter
// single fields. "AP" comes out as two fields, "A" and "P", because a field is a run of one
// letter.
std::vector<FormatPiece> formatPieces(const QString &format)
{
    static const QString letters = QStringLiteral("dMyhHmszapAPt");
    std::vector<FormatPiece> out;
    // Neighbouring literals, quoted or not, grow into one piece, so separatorOnly judges all the
    // text between two fields at once.
    auto literal = [&out](const QString &t) {
        if (out.empty() || out.back().field)
            out.push_back({QString(), false});
        out.back().text += t;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text up to the closing quote; '' inside stands for a quote.
            qsizetype j = i + 1;
            while (j < format.size()) {
                if (format[j] == QLatin1Char('\'')) {
                    if (j + 1 < format.size() && format[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote j stops at the end of the format; mid() then takes what is
            // left and the loop ends.
            literal(format.mid(i, j + 1 - i));
            i = j + 1;
        } else if (letters.contains(c)) {
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            out.push_back({format.mid(i, j - i), true});
            i = j;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return out;
}

// Literal text of blanks and punctuation only: what parts a weekday from the date.
bool separatorOnly(const FormatPiece &p)
{
    if (p.field)
        return false;
    for (QChar c : p.text)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

// "dddd, MMMM d, yyyy" loses "dddd" and ", " and becomes "MMM d, yyyy". In "yyyy年M月d日dddd" the
// text before the weekday holds a letter, so it is no mere separator and stays.
QString MediumDateFormat(const QString &longDateFormat)
{
    std::vector<FormatPiece> pieces = formatPieces(longDateFormat);
    for (size_t i = 0; i < pieces.size();) {
        // Three or four d's name the weekday; "d" and "dd" are the day of the month and stay.
        if (!pieces[i].field || !pieces[i].text.startsWith(QLatin1String("ddd"))) {
            ++i;
            continue;
        }
        // The weekday goes with the separator that parts it from the date.
        size_t from = i, to = i + 1;
        // Only one side goes, the following separator first, so a weekday between two other fields
        // still leaves one separator between them.
        if (to < pieces.size() && separatorOnly(pieces[to]))
            ++to;
        else if (from > 0 && separatorOnly(pieces[from - 1]))
            --from;
        pieces.erase(pieces.begin() + qsizetype(from), pieces.begin() + qsizetype(to));
        // The erased pieces are gone, so from now indexes the next piece to look at.
        i = from;
    }
    QString out;
    for (FormatPiece &p : pieces) {
        if (p.field && p.text == QLatin1String("MMMM"))
            p.text = QStringLiteral("MMM");
        else if (p.field && p.text.startsWith(QLatin1Char('y')))
            p.text = QStringLiteral("yyyy");
        out += p.text;
    }
    return out.trimmed();
}

QString MediumDateFormat()
{
    return MediumDateFormat(QLocale().dateFormat(QLocale::LongFormat));
}

QString MediumDateText(OaDate date)
{
    return QLocale().toString(date.toDateTime().date(), MediumDateFormat());
}

namespace {

// The two halves of the format without the year: the short date without its
// four-digit year, and the time with the locale's AM/PM marker in Qt's form.
QString dateFormatNoYear(const QString &shortDateFormat)
{
    // The year goes together with one neighbouring separator: "yyyy/MM/dd" gives "MM/dd" and
    // "dd.MM.yyyy" gives "dd.MM". A format without "yyyy" passes through unchanged.
    QString date = removeAll(shortDateFormat, "yyyy/");
    const char *const others[] = {"/yyyy", "yyyy-", "-yyyy", ".yyyy", "yyyy."};
    for (const char *o : others) {
        if (date.contains(QLatin1String("yyyy")))
            date = removeAll(date, o);
    }
    date.remove(QChar(0));
    return date;
}

QString timeFormatNoYear(const QString &timeFormat)
{
    QString time = timeFormat;
    time.remove(QChar(0));
    time.replace(QLatin1String("tt"), QLatin1String("AP"));
    return time;
}

} // namespace

QString DateTimeFormatNoYear(const QString &shortDateFormat, const QString &timeFormat)
{
    return dateFormatNoYear(shortDateFormat) + QLatin1Char(' ') + timeFormatNoYear(timeFormat);
}

QString DateTimeFormatNoYear()
{
    return DateTimeFormatNoYear(GetLocaleText(kLocaleShortDate), GetLocaleText(kLocaleTimeFormat));
}

QString FormatDateNoYear(float value, OaDate date)
{
    // Tested before the date, so this mark wins even when the date is missing too. A float holds
    // -10254 exactly, so the plain comparison works.
    if (value == -10254.0f)
        return QStringLiteral("-----");
    if (date.isMissing())
        return QStringLiteral("*****");
    return QLocale().toString(date.toDateTime(), DateTimeFormatNoYear());
}

QString GeneralDateText(OaDate date)
{
    const QLocale locale;
    QDate day;
    QTime time;
    date.split(day, time);
    // Midnight counts as having no time; FormatDateTimeText relies on this when it adds the
    // midnight time itself.
    const bool hasTime = time != QTime(0, 0);
    // trunc() cuts toward zero, so 0.5 and -0.5 both fall on day 0 and show the time alone. Day 0
    // at midnight shows its date.
    if (std::trunc(date.days()) == 0 && hasTime)
        return locale.toString(time, localeTimeFormat());
    const QString d = locale.toString(day, QLocale::ShortFormat);
    return hasTime ? d + QLatin1Char(' ') + locale.toString(time, localeTimeFormat()) : d;
}

QString NowText()
{
    return GeneralDateText(OaDate::fromDateTime(QDateTime::currentDateTime()));
}

QString ElapsedText(qint64 ms)
{
    // Parts of a second are cut off, not rounded. 90061000 ms is 90061 s, less one day 3661 s,
    // shown as "01:01:01".
    const qint64 seconds = (ms / 1000) % (24 * 3600);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

DateForms WrittenDateForms()
{
    const QLocale locale;
    const QString shortDate = GetLocaleText(kLocaleShortDate);
    const QString time = GetLocaleText(kLocaleTimeFormat);
    DateForms forms;
    // A new way of writing a date or time needs its format added here as well, or readers of
    // written text will not know it.
    forms.dates = QStringList{shortDate, dateFormatNoYear(shortDate), MediumDateFormat()};
    forms.times = QStringList{time, timeFormatNoYear(time), locale.timeFormat(QLocale::ShortFormat),
                              locale.timeFormat(QLocale::LongFormat), QStringLiteral("hh:mm:ss")};
    // Forms often coincide, for example when the time format has no "tt" to replace; the first of
    // equal entries keeps its place.
    forms.dates.removeDuplicates();
    forms.times.removeDuplicates();
    return forms;
}

QString FormatDateTimeText(OaDate date, const QString &format)
{
    const bool general = format.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0;
    QDate day;
    QTime time;
    date.split(day, time);
    QString text = general ? GeneralDateText(date) : QLocale().toString(date.toDateTime(), format);
    // GeneralDateText leaves midnight out, so the time is put back here.
    if (time == QTime(0, 0))
        text += QLatin1Char(' ') + QLocale().toString(QTime(0, 0), localeTimeFormat());
    return text;
}

bool IsDecimalComma()
{
    // Any separator other than "." counts, not just a comma.
    return QLocale().decimalPoint() != QLatin1String(".");
}

QString CsvSeparator()
{
    return IsDecimalComma() ? QStringLiteral(";") : QStringLiteral(",");
}

// The "." reading is tried first, so "1.234" is 1.234 even where the locale groups digits with a
// point. "1,5" fails there and is read as 1.5 by a locale with a decimal comma.
double ParseNumberText(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    QLocale c = QLocale::c();
    // Without this the C locale would take "1,234" as 1234, and a user with a decimal comma would
    // never get 1.234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool good = false;
    double number = c.toDouble(t, &good);
    if (!good) {
        QLocale user;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        number = user.toDouble(t, &good);
    }
    if (ok)
        *ok = good;
    // An overflowing text can leave infinity in number, so a failed read returns a plain 0.
    return good ? number : 0.0;
}

float ParseDotDecimal(const QVariant &value, bool *ok)
{
    bool good = false;
    double number = 0;
    // Text must go through ParseNumberText to have the locale's separator understood; other types
    // convert directly, and an invalid or null value leaves good false.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        number = ParseNumberText(value.toString(), &good);
        break;
    default:
        if (value.isValid() && !value.isNull())
            number = value.toDouble(&good);
        break;
    }
    if (ok)
        *ok = good;
    return good ? float(number) : 0.0f;
}

bool ReadRegionalSeparators(QString &decimalSeparator, QString &listSeparator)
{
    // Qt has no list separator item; the regional list separator follows the
    // decimal separator the same way as the CSV separator.
    decimalSeparator = QLocale().decimalPoint();
    listSeparator = CsvSeparator();
    // CsvSeparator returns one character in either case, so the answer depends on the decimal
    // separator alone.
    return decimalSeparator.size() == 1 && listSeparator.size() == 1;
}

QString FormatFixed(double value, int decimals)
{
    return fixedText(value, decimals);
}

QString FormatFixed(float value, int decimals)
{
    return fixedText(value, decimals);
}

QString SingleText(float value)
{
    QLocale locale;
    // Added to the options already set, on a local copy, so the default locale is untouched.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(double(value), 'g', 7);
}

QString FormatByDecimals(float value, int decimals, bool *ok)
{
    if (ok)
        *ok = decimals >= 0;
    // Differs from FormatFixed, which would treat negative decimals as 0.
    return decimals >= 0 ? FormatFixed(value, decimals) : QString();
}

void SplitHeaderScale(const QString &header, QString &headerWithoutNumber, QString &numberText)
{
    const qsizetype open = header.indexOf(QLatin1Char('('));
    const qsizetype start = open < 0 ? 0 : open + 1;
    const QString allowed = IsDecimalComma() ? QStringLiteral("0123456789,") : QStringLiteral("0123456789.");
    qsizetype end = start;
    // The run may be empty: then numberText is empty and the header comes back whole. Separators
    // are not counted, so "1.2.3" is taken as one run.
    while (end < header.size() && allowed.contains(header.at(end)))
        ++end;
    numberText = header.mid(start, end - start);
    headerWithoutNumber = header.left(start) + header.mid(end);
}

qint32 OsVersionCodeFor(int platformId, int major, int minor)
{
    struct Row {
        int platform, major, minor, code;
    };
    static const Row table[] = {
        {1, 4, 0, 1}, {1, 4, 10, 2}, {1, 4, 90, 4}, {2, 4, 0, 3}, {2, 5, 0, 5}, {2, 5, 1, 6},
    };
    // All three numbers must match exactly: 2, 5, 1 gives 6, while 2, 5, 2 is not listed and gives
    // 0.
    for (const Row &r : table) {
        if (r.platform == platformId && r.major == major && r.minor == minor)
            return r.code;
    }
    return 0;
}

void DetectWindowsVersion()
{
    OsPlatformId = 0;
    OsVersionCode = 0;
}

QString MakeGuidText()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        return QString();
    return id.toString(QUuid::WithoutBraces).toLower();
}

} // namespace modMain
