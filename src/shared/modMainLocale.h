#pragma once
// Locale-aware number and date helpers of modMain: the program shows numbers
// and dates in the user's locale (QLocale's default, which follows the
// system unless set), while the instrument and the files speak with "." as
// the decimal point. Date and time formats here are Qt format strings.

#include "shared/OaDate.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace modMain {

// ---- locale items ----
// (sublanguage mod 256) * 1024 + (primary language mod 256), 16-bit.
quint16 MakeLangId(int primaryLanguage, int subLanguage);
// The locale id of a language id (sort order 0).
quint32 MakeLcid(quint16 langId);

// Locale item numbers that GetLocaleText answers.
enum LocaleItem : int {
    kLocaleList = 12,         // list separator
    kLocaleDecimal = 14,      // decimal separator
    kLocaleThousand = 15,     // group separator
    kLocaleShortDate = 31,    // short date format
    kLocaleLongDate = 32,     // long date format
    kLocaleTimeFormat = 4099, // time format (with seconds)
};
// The item of the user's locale; an empty text for items not listed above.
QString GetLocaleText(int item);

// The short date format without its four-digit year, a blank, the time
// format; a Windows-style "tt" AM/PM marker becomes Qt's "AP".
QString DateTimeFormatNoYear();
// The same rule applied to given formats (what DateTimeFormatNoYear uses).
QString DateTimeFormatNoYear(const QString &shortDateFormat, const QString &timeFormat);
// The locale's medium date format: its long date without the weekday and
// with the month's name abbreviated ("MMM d, yyyy" in US English,
// "yyyy年M月d日" in Japanese), the year always whole, so that no reader takes
// the year for the day.
QString MediumDateFormat();
// The same rule applied to a given long date format (a Qt format).
QString MediumDateFormat(const QString &longDateFormat);
// The date in the locale's medium date format.
QString MediumDateText(OaDate date);
// "-----" when value is -10254; else "*****" for the missing date; else the
// date formatted with DateTimeFormatNoYear().
QString FormatDateNoYear(float value, OaDate date);
inline QString FormatDateNoYear2(float value, OaDate date)
{
    return FormatDateNoYear(value, date);
}
// The date formatted with `format` ("General Date" or a Qt format); a date
// exactly at midnight gets a blank and 00:00:00 in the locale's time format.
QString FormatDateTimeText(OaDate date, const QString &format);
// "General Date": short date and time, the date alone at midnight, the time
// alone on day 0.
QString GeneralDateText(OaDate date);
// The present date and time in the general date format: the "~1" of the
// communication-log and information-box lines.
QString NowText();
// An elapsed time as "hh:nn:ss" of a time of day (it wraps after 24 hours).
QString ElapsedText(qint64 ms);

// The forms (Qt formats) in which the program writes a date or a time of
// day in the locale in force: `dates` the short date, the short date without
// its year and the medium date; `times` the time with seconds, the short
// time, the long time of a time value, the time after a date without its
// year, and the 24-hour time written after a medium date. A written date may
// be followed by a blank and a time; a range writes two of them with a word
// between. What reads a written text back (or cuts it between whole dates)
// takes the forms from here, so that it knows every form written.
struct DateForms {
    QStringList dates;
    QStringList times;
};
DateForms WrittenDateForms();

// ---- numbers and separators ----
bool IsDecimalComma();
// "," when the locale's decimal separator is ".", else ";".
QString CsvSeparator();
// A number written with "." or with the locale's decimal separator (no group
// separators); a text that is not a number gives 0 with *ok false.
double ParseNumberText(const QString &text, bool *ok = nullptr);
// A number written with "." (or with the locale's separator) as a single;
// a value that is not a number gives 0 with *ok false.
float ParseDotDecimal(const QVariant &value, bool *ok = nullptr);
// The locale's decimal and list separators; true when both are one character.
bool ReadRegionalSeparators(QString &decimalSeparator, QString &listSeparator);

// The value with exactly `decimals` digits after the locale's decimal
// separator, no group separators, halves rounded away from zero on the
// value's shortest decimal form (so 0.125 gives 0.13 and the single 2.675
// gives 2.68). A negative `decimals` counts as 0.
QString FormatFixed(double value, int decimals);
QString FormatFixed(float value, int decimals);
// A single-precision value as its general number text: up to seven
// significant digits, no trailing zeros, the locale's decimal separator, no
// group separators, an exponent for very large and very small values.
QString SingleText(float value);
// "0" for 0 decimals, else "0." and that many "0", in the locale's form.
// Negative decimals have no format: an empty text with *ok false.
QString FormatByDecimals(float value, int decimals, bool *ok = nullptr);

// Splits "NAME(100%LEL)" into "NAME(%LEL)" and "100": the number is the run of
// digits (and the locale's decimal separator) right after the first "(", or at
// the start when there is none.
void SplitHeaderScale(const QString &header, QString &headerWithoutNumber, QString &numberText);

// ---- system ----
// Platform id and version code of the operating system probe; Linux has no
// entry in the version table, so both stay 0.
inline qint32 OsPlatformId = 0;
inline qint32 OsVersionCode = 0;
void DetectWindowsVersion();
// The version table of the probe (0 for anything else).
qint32 OsVersionCodeFor(int platformId, int major, int minor);
// A new GUID as 36 lower-case characters without braces.
QString MakeGuidText();

} // namespace modMain
