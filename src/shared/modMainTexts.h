#pragma once
// Numbered texts: every caption, message and log line is fetched by number
// from the table of the language in force and its "~" placeholders expanded:
// "~c"/"~C" a line break (CR LF), "~t"/"~T" a tab, "~1".."~9" the arguments.
// Text 101 reads "EN" or "JP" and tells callers which table is in force.

#include "shared/OaDate.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <type_traits>

namespace modMain {

enum class TextLanguage {
    System, // follow the user's language: Japanese -> JP table, else EN
    English,
    Japanese,
};

// Forces a table (tests, a future setting); System restores the default.
void SetTextLanguage(TextLanguage language);
// The table in force, System resolved.
TextLanguage CurrentTextLanguage();

// The text of `number` with its placeholders replaced; "~1" is args[0].
// A number missing from the table gives an empty text (and a warning on the
// debug output) rather than failing the caller.
QString LoadResText(int number, const QVariantList &args = {});

namespace detail {
template <typename T>
QVariant toResTextArg(const T &value)
{
    if constexpr (std::is_same_v<T, QVariant>)
        return value;
    else if constexpr (std::is_convertible_v<const T &, const char *>)
        return QString::fromUtf8(value);
    else if constexpr (std::is_same_v<T, QLatin1String> || std::is_same_v<T, QStringView>)
        return QString(value);
    else if constexpr (std::is_same_v<T, OaDate>)
        return value.toDateTime();
    else
        return QVariant::fromValue(value);
}
} // namespace detail

// Convenience form: LoadResText(300, user, computer).
template <typename... Args>
requires(sizeof...(Args) > 0 &&
         !(sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, QVariantList> && ...))) QString
    LoadResText(int number, const Args &...args)
{
    return LoadResText(number, QVariantList{detail::toResTextArg(args)...});
}

// The twin that takes an array with a lower bound: "~n" is the element at
// index n - 1 when that index lies within [lowerBound, lowerBound + size - 1],
// else nothing. `unused` never shows in the result; it stays for the callers
// that pass it.
QString LoadResTextArgs(int number, const QString &unused, const QVariantList &args, int lowerBound = 0);

// True when the table in force holds the number.
bool HasResText(int number);

// The expansion itself, in one pass: inserted argument text is never scanned
// again, so an argument holding "~1" or "~t" comes out as it is. A "~" at the
// end of the text is dropped.
QString ExpandResText(const QString &text, const QVariantList &args, int lowerBound = 0);

// An argument value as text: numbers and dates in the user's locale, texts as
// they are, a null value as an empty text.
QString VariantText(const QVariant &value);

// The system's words for an error number, in the language of the texts in
// force, or nothing. The errors met on a full or read-only disk, a refused
// permission or a missing folder are worded by the text table (glibc words
// them in the user's language only where its messages are installed); any
// other is glibc's words when they are in the table's language, never
// English inside a Japanese sentence.
QString SystemErrorWords(int error);

} // namespace modMain
