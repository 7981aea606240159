#include "ui/grid/CutText.h"

#include "shared/modMainLocale.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QStringList>
#include <QtNumeric>

#include <algorithm>
#include <optional>
#include <utility>

namespace CutText {

namespace {

// A letter of a script that writes blanks between its words: such a word is
// read whole ("vol" is not "v").
bool wordLetter(QChar c)
{
    if (c == QChar(0x00B0) || c == QChar(0x00B5)) // degree and micro signs start a unit
        return true;
    if (!c.isLetter())
        return false;
    const QChar::Script s = c.script();
    return s == QChar::Script_Latin || s == QChar::Script_Greek || s == QChar::Script_Cyrillic;
}

// A character that belongs to the one before it: the second half of a
// surrogate pair, a combining mark, a variation selector.
bool joinsBefore(QChar c)
{
    const QChar::Category cat = c.category();
    return c.isLowSurrogate() || cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Mark_Enclosing;
}

// A decimal point or group comma, full-width ones too ("２０．９").
bool numberPoint(QChar c)
{
    return c == u'.' || c == u',' || c == QChar(0xFF0E) || c == QChar(0xFF0C);
}

// A sign written as a unit or a unit's part: "%" of "25.0%", "%LEL" and
// "vol%", its full-width form too.
bool unitSign(QChar c)
{
    return c == u'%' || c == QChar(0xFF05);
}

// A unit starts at `i`: a word's letter, or a "%" not before a number
// ("%LEL", "%)", not "%2.5").
bool unitStart(const QString &t, qsizetype i)
{
    if (wordLetter(t[i]))
        return true;
    return unitSign(t[i]) && (i + 1 == t.size() || !(t[i + 1].isDigit() || numberPoint(t[i + 1])));
}

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the run of ASCII digits from `i`.
qsizetype digitsEnd(const QString &t, qsizetype i)
{
    while (i < t.size() && asciiDigit(t[i]))
        ++i;
    return i;
}

// The end of a time written from `i` ("8:12", "8:12:07", "8:12:07 PM"), or
// `i` where none starts.
qsizetype timeEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = digitsEnd(t, i);
    if (end == i)
        return i;
    int parts = 1;
    while (parts < 3 && end + 1 < n && t[end] == u':' && asciiDigit(t[end + 1])) {
        end = digitsEnd(t, end + 1);
        ++parts;
    }
    if (parts == 1)
        return i;
    // The locale's AM/PM marker, after a blank or not.
    qsizetype at = end < n && t[end].isSpace() ? end + 1 : end;
    if (at + 1 < n && (t[at] == u'A' || t[at] == u'a' || t[at] == u'P' || t[at] == u'p') &&
        (t[at + 1] == u'M' || t[at + 1] == u'm') && (at + 2 == n || !t[at + 2].isLetter()))
        end = at + 2;
    return end;
}

// One element of a form the program writes dates in, as a reader finds it
// in a text: literal text, blanks, a run of digits, or one of the locale's
// names (a month's, a weekday's, the AM/PM marker).
struct FormElement {
    enum Kind { Literal, Blanks, Digits, Names, Word } kind = Literal; // Word: a time zone
    QString text;      // Literal
    int least = 1;     // Digits: how many at least and at most
    int most = 2;
    QStringList names; // Names, longest first
};
using WrittenForm = std::vector<FormElement>;

// The names a field of `count` letters `letter` stands for in the locale.
QStringList formNames(const QLocale &locale, QChar letter, qsizetype count)
{
    QStringList names;
    const QLocale::FormatType type = count == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    if (letter == u'M') {
        for (int m = 1; m <= 12; ++m)
            names << locale.monthName(m, type) << locale.standaloneMonthName(m, type);
    } else if (letter == u'd') {
        for (int d = 1; d <= 7; ++d)
            names << locale.dayName(d, type) << locale.standaloneDayName(d, type);
    } else {
        names << locale.amText() << locale.pmText();
    }
    names.removeAll(QString());
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return names;
}

// A Qt date or time format as the elements its texts are made of.
WrittenForm writtenForm(const QString &format, const QLocale &locale)
{
    WrittenForm form;
    const auto literal = [&form](const QString &text) {
        for (const QChar c : text) {
            if (c.isSpace()) {
                if (form.empty() || form.back().kind != FormElement::Blanks)
                    form.push_back({FormElement::Blanks, {}, 1, 1, {}});
            } else if (!form.empty() && form.back().kind == FormElement::Literal) {
                form.back().text += c;
            } else {
                form.push_back({FormElement::Literal, QString(c), 1, 1, {}});
            }
        }
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Quoted text up to the closing quote; two quotes stand for one.
            QString text;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (format[j] == u'\'') {
                    if (j + 1 < n && format[j + 1] == u'\'') {
                        text += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += format[j];
            }
            literal(j == i + 1 && j < n ? QStringLiteral("'") : text);
            i = j + 1;
            continue;
        }
        qsizetype j = i;
        while (j < n && format[j] == c)
            ++j;
        const qsizetype count = j - i;
        if ((c == u'A' || c == u'a') && j < n && (format[j] == u'P' || format[j] == u'p')) {
            form.push_back({FormElement::Names, {}, 1, 1, formNames(locale, u'A', 0)});
            i = j + 1;
            continue;
        }
        switch (c.unicode()) {
        case u'd':
        case u'M':
            if (count >= 3)
                form.push_back({FormElement::Names, {}, 1, 1, formNames(locale, c, count)});
            else
                form.push_back({FormElement::Digits, {}, 1, 2, {}});
            break;
        case u'y':
            form.push_back({FormElement::Digits, {}, count >= 4 ? 1 : 2, count >= 4 ? 4 : 2, {}});
            break;
        case u'h':
        case u'H':
        case u'm':
        case u's':
            form.push_back({FormElement::Digits, {}, 1, 2, {}});
            break;
        case u'z':
            form.push_back({FormElement::Digits, {}, 1, 3, {}});
            break;
        case u'A':
        case u'a':
            form.push_back({FormElement::Names, {}, 1, 1, formNames(locale, u'A', 0)});
            break;
        case u't':
            form.push_back({FormElement::Word, {}, 1, 1, {}});
            break;
        default:
            literal(format.mid(i, count));
            break;
        }
        i = j;
    }
    // Blanks that start or end a form are no part of a date.
    while (!form.empty() && form.front().kind == FormElement::Blanks)
        form.erase(form.begin());
    while (!form.empty() && form.back().kind == FormElement::Blanks)
        form.pop_back();
    return form;
}

// The longest end of the form's elements from `e` matched at `i` in `t`, or
// -1 where they do not match. Only a name may be read more than one way
// ("Jun" and "June"); digits are read as their whole run.
qsizetype formEnd(const WrittenForm &form, size_t e, const QString &t, qsizetype i)
{
    if (e == form.size())
        return i;
    const FormElement &el = form[e];
    const qsizetype n = t.size();
    switch (el.kind) {
    case FormElement::Literal:
        return t.mid(i, el.text.size()) == el.text ? formEnd(form, e + 1, t, i + el.text.size()) : -1;
    case FormElement::Blanks: {
        qsizetype end = i;
        while (end < n && t[end].isSpace())
            ++end;
        return end > i ? formEnd(form, e + 1, t, end) : -1;
    }
    case FormElement::Digits: {
        const qsizetype end = digitsEnd(t, i);
        return end - i >= el.least && end - i <= el.most ? formEnd(form, e + 1, t, end) : -1;
    }
    case FormElement::Word: {
        // A time zone's name in capitals ("UTC", "CET"), with its offset
        // ("GMT+09:00"), a word of its own: "CO" of "CO2" or "Cl" of "Cl2"
        // after a time is none.
        qsizetype end = i;
        while (end < n && t[end].isUpper())
            ++end;
        if (end - i < 2)
            return -1;
        if (end + 1 < n && (t[end] == u'+' || t[end] == u'-') && asciiDigit(t[end + 1])) {
            end = digitsEnd(t, end + 1);
            if (end + 1 < n && t[end] == u':' && asciiDigit(t[end + 1]))
                end = digitsEnd(t, end + 1);
        }
        if (end < n && (t[end].isLetterOrNumber() || joinsBefore(t[end])))
            return -1;
        return formEnd(form, e + 1, t, end);
    }
    case FormElement::Names:
        for (const QString &name : el.names) {
            if (t.mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // A name is a whole word: "Mar" of "March" is none.
            if (i + name.size() < n && name.back().isLetter() && t[i + name.size()].isLetter())
                continue;
            if (const qsizetype end = formEnd(form, e + 1, t, i + name.size()); end >= 0)
                return end;
        }
        return -1;
    }
    return -1;
}

// The forms the program writes dates and times in, in the locale in force,
// read once for each locale.
struct FormsInForce {
    QLocale locale;
    modMain::DateForms written;
    std::vector<WrittenForm> dates, times;
};

const FormsInForce &formsInForce()
{
    static std::optional<FormsInForce> forms;
    const QLocale locale;
    if (!forms || !(forms->locale == locale)) {
        FormsInForce f{locale, modMain::WrittenDateForms(), {}, {}};
        for (const QString &d : f.written.dates)
            f.dates.push_back(writtenForm(d, locale));
        for (const QString &time : f.written.times)
            f.times.push_back(writtenForm(time, locale));
        forms = std::move(f);
    }
    return *forms;
}

// The longest end of any of the forms matched at `i`, or -1.
qsizetype anyFormEnd(const std::vector<WrittenForm> &forms, const QString &t, qsizetype i)
{
    qsizetype best = -1;
    for (const WrittenForm &f : forms)
        if (!f.empty())
            best = std::max(best, formEnd(f, 0, t, i));
    return best;
}

// The end of a date written from `i` in a form of the locale in force, with
// the time after it, or of a time alone; `i` where none starts. A date's
// digits could be a number's and its month's name a word's: it starts only
// at a digit or a letter.
qsizetype writtenDateEnd(const QString &t, qsizetype i)
{
    if (!t[i].isLetterOrNumber())
        return i;
    const FormsInForce &forms = formsInForce();
    qsizetype end = anyFormEnd(forms.dates, t, i);
    if (end > i) {
        qsizetype time = end;
        while (time < t.size() && t[time].isSpace())
            ++time;
        if (time > end)
            end = std::max(end, anyFormEnd(forms.times, t, time));
        return end;
    }
    return std::max(i, anyFormEnd(forms.times, t, i));
}

// The end of a date, a time or a date and time written from `i`, or `i`
// where none starts: in a form of the locale in force, or of digits as the
// files and the database write them. Such a date is two or three runs of
// digits joined by "/" (the year or, in the program's short form, the year
// left out), or three joined by "-"; its time follows after blanks.
qsizetype dateTimeEnd(const QString &t, qsizetype i)
{
    const qsizetype written = writtenDateEnd(t, i);
    const qsizetype n = t.size();
    qsizetype end = digitsEnd(t, i);
    if (end == i)
        return written;
    QChar separator;
    int parts = 1;
    while (parts < 3 && end + 1 < n && (t[end] == u'/' || t[end] == u'-') &&
           (parts == 1 || t[end] == separator) && asciiDigit(t[end + 1])) {
        separator = t[end];
        end = digitsEnd(t, end + 1);
        ++parts;
    }
    if (parts == 3 || (parts == 2 && separator == u'/')) {
        qsizetype time = end;
        while (time < n && t[time].isSpace())
            ++time;
        return std::max(written, time > end ? std::max(end, timeEnd(t, time)) : end);
    }
    return std::max(written, timeEnd(t, i));
}

// The end of a number from `i` (its first character a digit, or a point
// before one) with its exponent.
qsizetype numberEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = i + 1;
    while (end < n && (t[end].isDigit() || (numberPoint(t[end]) && end + 1 < n && t[end + 1].isDigit())))
        ++end;
    if (end < n && (t[end] == u'E' || t[end] == u'e')) {
        qsizetype at = end + 1;
        if (at < n && (t[at] == u'+' || t[at] == u'-'))
            ++at;
        if (at < n && asciiDigit(t[at]))
            end = digitsEnd(t, at);
    }
    return end;
}

// The end of a word from its first letter (or a unit's "%") at `i`: its
// letters, their marks, the digits after the first letter, a point between
// two of them too, and "%" ("vol%", "%LEL": "%" alone after "12 " reads as
// the unit of 12).
qsizetype wordEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = i + 1;
    while (end < n && (wordLetter(t[end]) || t[end].isDigit() || joinsBefore(t[end]) || unitStart(t, end) ||
                       (numberPoint(t[end]) && t[end - 1].isDigit() && end + 1 < n && t[end + 1].isDigit())))
        ++end;
    return end;
}

// A sign that starts a number at `i` ("-0.44"): before a digit, and not
// after a letter or digit, whose word or number it would join ("CO-2").
bool signedNumber(const QString &t, qsizetype i)
{
    const QChar c = t[i];
    return (c == u'-' || c == u'+' || c == QChar(0x2212)) && i + 1 < t.size() && t[i + 1].isDigit() &&
           (i == 0 || !t[i - 1].isLetterOrNumber());
}

} // namespace

QList<qsizetype> CutPoints(const QString &text)
{
    QList<qsizetype> points{0};
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        qsizetype end = i + 1;
        if (c.isSpace()) {
            // Blanks that start the text: no start is kept of them alone.
            while (end < n && (text[end].isSpace() || joinsBefore(text[end])))
                ++end;
            points.append(end);
            i = end;
            continue;
        }
        if (const qsizetype date = dateTimeEnd(text, i); date > i)
            end = date;
        else if (c.isDigit() || (numberPoint(c) && i + 1 < n && text[i + 1].isDigit()) ||
                 signedNumber(text, i)) {
            end = numberEnd(text, i);
            // A unit written against its number goes with it: "500…" of
            // "500ppm" reads as a longer number.
            if (end < n && unitStart(text, end))
                end = wordEnd(text, end);
        } else if (wordLetter(c) || (unitSign(c) && i + 1 < n && wordLetter(text[i + 1])))
            end = wordEnd(text, i);
        while (end < n && (joinsBefore(text[end]) || text[end].isSpace()))
            ++end;
        points.append(end);
        i = end;
    }
    return points;
}

Cuts::Cuts(const QString &text, const QFontMetrics &metrics)
    : m_text(text), m_metrics(metrics), m_whole(metrics.horizontalAdvance(text)),
      m_mark(metrics.horizontalAdvance(kMark))
{
}

void Cuts::measurePieces() const
{
    m_measured = true;
    // In fractions of a pixel: whole pixels per piece would add up their
    // roundings over a long text.
    const QFontMetricsF metrics(m_metrics);
    const QList<qsizetype> points = CutPoints(m_text);
    std::vector<double> sums;
    double sum = 0;
    for (qsizetype k = 1; k < points.size(); ++k) {
        const qsizetype from = points[k - 1], length = points[k] - from;
        sum += length == 1 ? metrics.horizontalAdvance(m_text[from])
                           : metrics.horizontalAdvance(m_text.mid(from, length));
        if (k + 1 == points.size() || (k == 1 && m_text[0].isSpace()))
            continue; // the whole text, and blanks alone, are no start
        m_starts.push_back(points[k]);
        sums.push_back(sum);
    }
    // Pieces measured alone may drift from the text laid out whole (a
    // character of a fallback font, say, a tenth of a pixel wider alone):
    // over a long text the drift is spread along it as the whole text's
    // width tells.
    const double scale = sum > 0 ? m_whole / sum : 1.0;
    const double mark = metrics.horizontalAdvance(kMark);
    for (const double s : sums)
        m_sums.push_back(qRound(s * scale + mark));
    m_widths.assign(m_starts.size(), -1);
}

int Cuts::keptWidth(qsizetype k) const
{
    int &w = m_widths[size_t(k)];
    if (w < 0)
        w = m_metrics.horizontalAdvance(m_text.left(m_starts[size_t(k)]) + kMark);
    return w;
}

QString Cuts::Fit(int width) const
{
    if (m_whole <= width)
        return m_text;
    if (m_mark > width)
        return QString();
    if (!m_measured)
        measurePieces();
    const qsizetype count = qsizetype(m_starts.size());
    if (count == 0)
        return QString(kMark);
    // The longest start its pieces' sum lets fit, then the measured starts
    // themselves: from there, steps growing twice as long find one start
    // that fits and one that does not, and halving between them the longest
    // that fits.
    const qsizetype guess = std::clamp<qsizetype>(
        qsizetype(std::upper_bound(m_sums.begin(), m_sums.end(), width) - m_sums.begin()) - 1, 0, count - 1);
    qsizetype fits = -1, tooWide = count; // a start known to fit (-1: none), one known not to
    if (keptWidth(guess) <= width) {
        fits = guess;
        for (qsizetype step = 1; fits + step < count; step *= 2) {
            if (keptWidth(fits + step) > width) {
                tooWide = fits + step;
                break;
            }
            fits += step;
        }
    } else {
        tooWide = guess;
        for (qsizetype step = 1; tooWide - step >= 0; step *= 2) {
            if (keptWidth(tooWide - step) <= width) {
                fits = tooWide - step;
                break;
            }
            tooWide -= step;
        }
    }
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (keptWidth(middle) <= width)
            fits = middle;
        else
            tooWide = middle;
    }
    return fits < 0 ? QString(kMark) : m_text.left(m_starts[size_t(fits)]) + kMark;
}

QString Fit(const QString &text, const QFontMetrics &metrics, int width)
{
    return Cuts(text, metrics).Fit(width);
}

} // namespace CutText
