#pragma once
// How a grid writes a text that its room does not hold: its start, cut only
// between whole pieces, and a mark. A reading cut inside its number reads as
// another reading ("CO(50…" of "CO(500ppm)", "12…" of "120 ppm"), so a
// number is never split: the unit goes first, then the whole number
// ("20.9 vol%", "20.9 …", "…"); a unit written against its number goes with
// it ("CO(500ppm)", "CO(…"), and a date with its time. Every text a grid draws in its cells and in
// its fixed rows passes through here.

#include <QChar>
#include <QFontMetrics>
#include <QList>
#include <QString>

#include <vector>

namespace CutText {

// The mark written where a text is cut.
inline constexpr QChar kMark = QChar(0x2026);

// Where the text may be cut (lengths of the starts that may stand before the
// mark), shortest first, the empty start included: after each whole piece.
// - A date, a time or a date and time is one piece: cut between its parts
//   it reads as a whole, other date ("5 Mar …" of "5 Mar 2024 08:12:07"),
//   or a date without its time as a day's ("10 Jan 2025 …"). Its forms are
//   those the program writes in the locale in force (the short date, the
//   short date without its year and the medium date, each with its time
//   after blanks, or a time alone: "5 Mar 2024 08:12:07", "Mar 5, 2024",
//   "5. März 2024", "2024年3月5日 8:12:07"), and dates of digits joined by
//   "/" or "-" as the files and the database write them ("2024/03/05
//   8:12:07", "3/5/24 8:12:07 PM", "03/05 8:12:07"). Each side of a range
//   is a date of its own.
// - A number (digits, with a point or comma, full-width ones too, between
//   two digits or before one: ".5", "２０．９") with its exponent ("1.5E-3",
//   "2.5e-07") and the unit written against it ("500ppm", "25.0%") is one
//   piece: "CO(500…" of "CO(500ppm)" reads as 5000 or more.
// - So is a word of Latin, Greek or Cyrillic letters with the digits that
//   follow its first letter ("O2", "C6H6", "H2S", "ppm", "°C"), and a unit
//   with its "%" ("vol%", "%LEL"): "CO" of "CO2" reads as another gas, and
//   "12 %…" of "12 %LEL" as 12 vol%.
// - Every other character (a bracket, a kana or kanji) is a piece of its own.
// A piece keeps the combining marks and the blanks after it: "e" of "é" is
// another letter, and "150…" of "150 ppb" reads as a longer number where
// "150 …" does not. Blanks that start the text are a piece of their own.
QList<qsizetype> CutPoints(const QString &text);

// The text as written in `width` pixels of the font (measured in whole
// pixels, as the toolkit's own cut measures): whole when it fits, else the
// longest start cut at a cut point that fits with the mark after it (a
// start of blanks only is none), the mark alone when none does; nothing
// where not even the mark fits (a part of a mark would spill from its room
// and read as the neighbour's).
QString Fit(const QString &text, const QFontMetrics &metrics, int width);

// One text written at as many widths as a caller asks for, each as Fit
// writes it. The pieces are measured once, when a width first needs a cut,
// and each width's cut is found by halving over their sums; a start is
// taken only once measured itself with its mark (kerning and shaping across
// a piece's edge make a text's width differ from the sum of its pieces'),
// and each start is measured at most once. So a cut costs time linear in the
// text's length, and the widths after the first cost little more.
class Cuts {
public:
    Cuts(const QString &text, const QFontMetrics &metrics);
    QString Fit(int width) const;

private:
    void measurePieces() const;
    // The width of the k-th start that may be kept, with the mark.
    int keptWidth(qsizetype k) const;

    QString m_text;
    QFontMetrics m_metrics;
    int m_whole;
    int m_mark;
    mutable bool m_measured = false;
    // The starts that may be kept (lengths, shortest first), the sums of
    // their pieces' widths with the mark's, and their own widths with the
    // mark (-1 until measured).
    mutable std::vector<qsizetype> m_starts;
    mutable std::vector<int> m_sums;
    mutable std::vector<int> m_widths;
};

} // namespace CutText
