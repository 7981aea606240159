#pragma once
// The printed calibration report: one ruled page of eleven rows drawn on a
// print surface below the page title, every position computed from the
// page's width and the height of one line of text. Also the splitting of the
// operator's texts into the lines their boxes print, and the check that tells
// the window which texts would not print whole.

#include <QString>
#include <QStringList>

struct CertificateFields;
class ReportSurface;

namespace CertificatePage {

// Characters of a line that is cut (a longer line goes on in the next one)
// and the longest line before a line break that a box prints whole.
inline constexpr int kCutWidth = 59;
inline constexpr int kLineWidth = 60;

// The lines a text box prints. boxLines is 2 (laboratory name and address,
// standard), 3 (traceability, environmental conditions) or 5 (observations).
struct Segments {
    // The text fits one line: printed at the row's single-line place.
    bool single = false;
    QStringList lines;
    // What is left after the last printed line (not printed).
    QString rest;
};
Segments Split(const QString &text, int boxLines);

// Whether a box prints its text whole: nothing left over but blank lines, and
// no printed line longer than kLineWidth (it would run past the table).
bool PrintsWhole(const QString &text, int boxLines);

// The row captions (Label2) of the boxes of fields that would not print whole.
QStringList Overflowing(const CertificateFields &fields);

// The face of the report: the window caption font of the desktop, or the
// application's font where there is none.
QString ReportFace();

// Draws the page on the surface: frame, rules, captions, values, the
// operator's texts and "1/1". Leaves the surface at 9 points, not bold, line
// width 1.
void Print(ReportSurface &s, const CertificateFields &fields, const QString &face);

} // namespace CertificatePage
