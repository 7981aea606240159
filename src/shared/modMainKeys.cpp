/*
 * Checks identifier characters and takes apart keys made of a payload, a blank and a kind letter.
 * The key filter and the whole-text check share the same character classes, so a character the
 * filter lets through, backspace aside, also passes the check under the same flags. A change to a
 * class therefore affects typing and checking together. The remaining functions prepare
 * blank-padded identifiers for display or SQL text.
 */
#include "shared/modMainKeys.h"

#include <cmath>

namespace {
constexpr int kBackspace = 8;

bool isPrintable(int code)
{
    return code >= 32 && code <= 126;
}

// The class of one printable code when symbols are not allowed.
bool isPlainNameChar(int code)
{
    // Lower-case letters are left out on purpose of the rule: FilterNameKey capitalises them
    // before it asks, while IsValidNameText rejects them.
    return code == ' ' || code == '-' || code == '*' || code == '_' || (code >= '0' && code <= '9') ||
           (code >= 'A' && code <= 'Z');
}
} // namespace

namespace modMain {

bool IsIdKey(int keyCode)
{
    return keyCode == kBackspace || keyCode == ' ' || keyCode == '*' || keyCode == '-' || keyCode == '_' ||
           (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z') ||
           (keyCode >= 'a' && keyCode <= 'z');
}

bool FilterNameKey(int &keyCode, bool symbolsAllowed, bool apostropheAllowed)
{
    // Both flags are ignored for control codes: backspace passes whatever they say, or typed text
    // could not be corrected.
    if (!isPrintable(keyCode))
        return keyCode == kBackspace;
    if (symbolsAllowed)
        return keyCode != '\'' || apostropheAllowed;
    if (keyCode >= 'a' && keyCode <= 'z') {
        // ASCII capitals lie 32 below their small letters, so 97 ("a") becomes 65 ("A"). The
        // caller has to use the changed code.
        keyCode -= 32;
        return true;
    }
    return isPlainNameChar(keyCode);
}

bool IsValidNameText(const QString &text, bool symbolsAllowed, bool apostropheAllowed)
{
    for (const QChar c : text) {
        // This is a UTF-16 unit, so accented letters and both halves of a surrogate pair lie above
        // 126 and fail.
        const int code = c.unicode();
        if (!isPrintable(code))
            return false;
        if (symbolsAllowed) {
            if (code == '\'' && !apostropheAllowed)
                return false;
        } else if (!isPlainNameChar(code)) {
            return false;
        }
    }
    return true;
}

QString BlankToDashes(const QString &text, int kind)
{
    // Only blanks are trimmed, as the ID fields are blank-padded.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    // Blanks inside the text are kept; only an empty or all-blank text goes on to the
    // placeholders.
    if (last > first)
        return text.mid(first, last - first);
    switch (kind) {
    case 0:
    case 1:
        return QString(16, QLatin1Char('-'));
    case 2:
    case 3:
        return QString(20, QLatin1Char('-'));
    default:
        return QStringLiteral("*");
    }
}

QString QuoteSqlText(const QString &text, int blankCount)
{
    QString out = text;
    // A text of tabs or other white space counts as blank too. Any other text keeps its own
    // leading and trailing blanks.
    if (text.trimmed().isEmpty())
        out = QString(qMax(0, blankCount), QLatin1Char(' '));
    out.replace(QLatin1String("'"), QLatin1String("''"));
    return out;
}

qint32 NumberBeforeBlank(const QString &key, bool *ok)
{
    if (ok)
        *ok = true;
    if (key.isEmpty())
        return 0;
    const qsizetype blank = key.indexOf(QLatin1Char(' '));
    bool good = false;
    double number = 0;
    // A key that starts with a blank has an empty part here, which does not parse and so ends with
    // *ok false.
    if (blank >= 0)
        number = key.left(blank).trimmed().toDouble(&good);
    // The limits are tested before the cast, because a double outside the qint32 range has no
    // defined conversion.
    if (!good || number < -2147483648.0 || number > 2147483647.0) {
        if (ok)
            *ok = false;
        return 0;
    }
    // "12 G" gives 12; a half goes to the even neighbour, so "2.5 G" gives 2.
    return qint32(std::nearbyint(number));
}

QString DropKeySuffix(const QString &key)
{
    return key.size() < 3 ? QString() : key.left(key.size() - 2);
}

QString LastWord(const QString &text)
{
    QString rest = text;
    qsizetype blank;
    // Each pass drops the text up to the first blank, so the rest gets shorter and the loop ends;
    // "12 G" leaves "G".
    while ((blank = rest.indexOf(QLatin1Char(' '))) >= 0)
        rest = rest.mid(blank + 1).trimmed();
    return rest;
}

bool IsAllDigits(const QString &text)
{
    for (const QChar c : text) {
        // Comparing with the ASCII bounds also refuses digits of other scripts, a sign and a
        // decimal point.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace modMain
