#pragma once
// What a drawn thing covers on the device, row by row: the ink of a caption,
// the triangle of an event mark. How far two drawn things stand apart is the
// way between the nearest device units they cover, centre to centre: the
// eye sees the pixels, not the box around a word (the corner of a box beside
// an "A" is empty, and the letters' feet stand on its bottom row).

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace qtzgraph {

class InkPixels {
public:
    // Rows are added from the top down, each row's runs from left to right;
    // a run covers x0 to x1, both included.
    void addRun(int y, int x0, int x1);
    bool isEmpty() const { return m_rows.empty(); }
    // Whether unit p is covered.
    bool covers(QPoint p) const;
    // The units covered, as a box; empty where nothing is covered.
    QRect box() const { return m_box; }
    // Visits every run as (y, x0, x1), rows from the top down.
    template <class Visit>
    void forEachRun(Visit visit) const
    {
        for (const Row &r : m_rows)
            for (int i = r.first; i < r.first + r.count; ++i)
                visit(r.y, m_runs[size_t(i)].x0, m_runs[size_t(i)].x1);
    }
    // Every unit within `by` units of a covered one along and across.
    InkPixels grown(int by) const;
    // The shortest way (twips) between a unit this covers, placed with its
    // origin at device unit `at`, and one `other` covers with its origin at
    // `otherAt`; `limit` where none lies nearer than that.
    double nearest(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                   double limit = std::numeric_limits<double>::infinity()) const;
    // Whether a unit of each lies nearer than `distance` (twips) to the other.
    bool nearerThan(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                    double distance) const;

private:
    struct Row {
        int y = 0;
        int first = 0, count = 0; // its runs in m_runs
        int x0 = 0, x1 = 0;       // its first unit and its last
    };
    struct Run {
        int x0 = 0, x1 = 0;
    };
    double search(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY, double limit,
                  bool anyBelow) const;
    // The same where the other lies wholly below this one's box (`below`)
    // or wholly above it: only the lowest unit (the highest) of each of this
    // one's columns can be the nearest.
    double searchAcross(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                        double limit, bool anyBelow, bool below) const;
    // How many units lie between unit x and the nearest run of row `r`.
    int gapTo(const Row &r, int x) const;
    // Each column's highest and lowest unit, from the box's left; kNone for
    // an empty column. Made when first asked for.
    const std::vector<std::pair<int, int>> &columns() const;
    static constexpr int kNone = std::numeric_limits<int>::min();
    // How many units lie between a run of row `a` and one of row `b` of
    // `other`, moved along by `shift`, at the nearest; 0 where they meet.
    int gapAlong(const Row &a, const InkPixels &other, const Row &b, int shift) const;

    std::vector<Row> m_rows;
    std::vector<Run> m_runs;
    QRect m_box;
    mutable std::vector<std::pair<int, int>> m_columns;
};

// The units a text inks drawn in the font with its line's top left corner on
// a whole unit of a raster surface of the given dots per inch, from that
// unit; anti-aliased edges count. Empty for a text that inks nothing.
InkPixels RenderedInkPixels(const QString &text, const QFont &font, int dpiX, int dpiY);
// The units a mark's triangle (device units) covers as the canvas fills it:
// the polygon and its outline, `width` units wide (one where width is 1 or
// less), from the triangle's apex (its first point).
InkPixels MarkPixels(const std::array<QPoint, 3> &triangle, int width);

} // namespace qtzgraph
