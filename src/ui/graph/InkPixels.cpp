#include "ui/graph/InkPixels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace qtzgraph {

void InkPixels::addRun(int y, int x0, int x1)
{
    if (m_rows.empty() || m_rows.back().y != y)
        m_rows.push_back({y, int(m_runs.size()), 0, x0, x1});
    Row &r = m_rows.back();
    m_runs.push_back({x0, x1});
    ++r.count;
    r.x1 = x1;
    // The box grown by its sides: a picture's ink comes a run at a time.
    if (m_runs.size() > 1 && x0 <= x1 && !m_box.isEmpty()) {
        m_box.setLeft(std::min(m_box.left(), x0));
        m_box.setRight(std::max(m_box.right(), x1));
        m_box.setTop(std::min(m_box.top(), y));
        m_box.setBottom(std::max(m_box.bottom(), y));
    } else {
        m_box |= QRect(QPoint(x0, y), QPoint(x1, y));
    }
    m_columns.clear();
}

const std::vector<std::pair<int, int>> &InkPixels::columns() const
{
    if (!m_columns.empty() || isEmpty())
        return m_columns;
    m_columns.assign(size_t(m_box.width()), {kNone, kNone});
    for (const Row &r : m_rows)
        for (int i = r.first; i < r.first + r.count; ++i)
            for (int x = m_runs[size_t(i)].x0; x <= m_runs[size_t(i)].x1; ++x) {
                std::pair<int, int> &c = m_columns[size_t(x - m_box.left())];
                if (c.first == kNone)
                    c.first = r.y;
                c.second = r.y;
            }
    return m_columns;
}

InkPixels InkPixels::grown(int by) const
{
    if (by <= 0 || isEmpty())
        return *this;
    InkPixels out;
    std::vector<Run> runs;
    for (int y = m_box.top() - by; y <= m_box.bottom() + by; ++y) {
        runs.clear();
        const auto from = std::lower_bound(m_rows.begin(), m_rows.end(), y - by,
                                           [](const Row &r, int at) { return r.y < at; });
        for (auto it = from; it != m_rows.end() && it->y <= y + by; ++it)
            for (int i = it->first; i < it->first + it->count; ++i)
                runs.push_back({m_runs[size_t(i)].x0 - by, m_runs[size_t(i)].x1 + by});
        std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.x0 < b.x0; });
        for (size_t i = 0; i < runs.size();) {
            Run merged = runs[i];
            for (++i; i < runs.size() && runs[i].x0 <= merged.x1 + 1; ++i)
                merged.x1 = std::max(merged.x1, runs[i].x1);
            out.addRun(y, merged.x0, merged.x1);
        }
    }
    return out;
}

bool InkPixels::covers(QPoint p) const
{
    const auto row =
        std::lower_bound(m_rows.begin(), m_rows.end(), p.y(), [](const Row &r, int y) { return r.y < y; });
    return row != m_rows.end() && row->y == p.y() && gapTo(*row, p.x()) == 0;
}

int InkPixels::gapTo(const Row &r, int x) const
{
    if (x < r.x0)
        return r.x0 - x;
    if (x > r.x1)
        return x - r.x1;
    // The first run that ends at or right of x.
    const auto begin = m_runs.begin() + r.first, end = begin + r.count;
    const auto it = std::lower_bound(begin, end, x, [](const Run &run, int at) { return run.x1 < at; });
    int gap = INT_MAX;
    if (it != end)
        gap = std::max(0, it->x0 - x);
    if (it != begin)
        gap = std::min(gap, x - (it - 1)->x1);
    return gap;
}

int InkPixels::gapAlong(const Row &a, const InkPixels &other, const Row &b, int shift) const
{
    // Apart as a whole: the rows' ends tell.
    if (b.x0 + shift > a.x1)
        return b.x0 + shift - a.x1;
    if (b.x1 + shift < a.x0)
        return a.x0 - (b.x1 + shift);
    // Interleaved: the nearest two runs stand next to each other in the
    // order of both rows' runs, from the other's last run left of this
    // row's first on (a row of many triangles holds many runs).
    const auto bBegin = other.m_runs.begin() + b.first, bEnd = bBegin + b.count;
    auto j = std::lower_bound(bBegin, bEnd, a.x0 - shift, [](const Run &run, int at) { return run.x1 < at; });
    if (j != bBegin)
        --j;
    int gap = INT_MAX;
    int i = a.first;
    const int iEnd = a.first + a.count;
    while (i < iEnd && j != bEnd) {
        const Run &ra = m_runs[size_t(i)];
        const Run &rb = *j;
        if (ra.x1 < rb.x0 + shift) {
            gap = std::min(gap, rb.x0 + shift - ra.x1);
            ++i;
        } else if (rb.x1 + shift < ra.x0) {
            gap = std::min(gap, ra.x0 - (rb.x1 + shift));
            ++j;
        } else {
            return 0;
        }
    }
    return gap;
}

double InkPixels::search(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                         double limit, bool anyBelow) const
{
    double best = limit;
    if (isEmpty() || other.isEmpty())
        return best;
    // The other's units in this one's frame: moved by (ox, oy).
    const int ox = otherAt.x() - at.x(), oy = otherAt.y() - at.y();
    const QRect ob = other.m_box.translated(ox, oy);
    if (ob.top() > m_box.bottom() || ob.bottom() < m_box.top())
        return searchAcross(at, other, otherAt, unitX, unitY, limit, anyBelow, ob.top() > m_box.bottom());
    auto within = [&](int dx, int dy) {
        const double x = dx * unitX, y = dy * unitY;
        return x * x + y * y < best * best;
    };
    // This one's rows from the one nearest the other's rows outwards, each
    // way until the rows left lie too far above or below.
    const auto start = size_t(std::lower_bound(m_rows.begin(), m_rows.end(), ob.top(),
                                               [](const Row &r, int y) { return r.y < y; }) -
                              m_rows.begin());
    // Returns true where a unit nearer than the limit was found and that is
    // all that was asked.
    auto look = [&](const Row &a) {
        const int dyBox = std::max({0, ob.top() - a.y, a.y - ob.bottom()});
        const int dxBox = std::max({0, ob.left() - a.x1, a.x0 - ob.right()});
        if (!within(dxBox, dyBox))
            return false;
        // The other's rows from the one at this row's height outwards.
        const auto mid = std::lower_bound(other.m_rows.begin(), other.m_rows.end(), a.y - oy,
                                          [](const Row &r, int y) { return r.y < y; });
        for (int way : {1, -1}) {
            for (auto it = mid;;) {
                if (way < 0) {
                    if (it == other.m_rows.begin())
                        break;
                    --it;
                } else if (it == other.m_rows.end()) {
                    break;
                }
                const int dy = std::abs(it->y + oy - a.y);
                if (!within(0, dy))
                    break;
                const int dx = gapAlong(a, other, *it, ox);
                if (within(dx, dy)) {
                    best = std::hypot(dx * unitX, dy * unitY);
                    if (anyBelow)
                        return true;
                }
                if (way > 0)
                    ++it;
            }
        }
        return false;
    };
    for (size_t i = start; i < m_rows.size(); ++i) {
        if (m_rows[i].y > ob.bottom() && !within(0, m_rows[i].y - ob.bottom()))
            break;
        if (look(m_rows[i]))
            return best;
    }
    for (size_t i = start; i-- > 0;) {
        if (m_rows[i].y < ob.top() && !within(0, ob.top() - m_rows[i].y))
            break;
        if (look(m_rows[i]))
            return best;
    }
    return best;
}

double InkPixels::searchAcross(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                               double limit, bool anyBelow, bool below) const
{
    double best = limit;
    const int ox = otherAt.x() - at.x(), oy = otherAt.y() - at.y();
    const QRect ob = other.m_box.translated(ox, oy);
    auto within = [&](int dx, int dy) {
        const double x = dx * unitX, y = dy * unitY;
        return x * x + y * y < best * best;
    };
    const std::vector<std::pair<int, int>> &cols = columns();
    // The rows between this one's box and the other's.
    const int across = below ? ob.top() - m_box.bottom() : m_box.top() - ob.bottom();
    // Looks at column x; 1 where a unit nearer than the limit was found and
    // that is all that was asked, -1 where this column and those beyond it
    // lie too far along, else 0.
    auto column = [&](int x) {
        const int along = std::max({0, ob.left() - x, x - ob.right()});
        if (!within(along, across))
            return -1;
        const std::pair<int, int> &c = cols[size_t(x - m_box.left())];
        if (c.first == kNone)
            return 0;
        const int y = below ? c.second : c.first;
        if (!within(along, below ? ob.top() - y : y - ob.bottom()))
            return 0;
        // The other's rows from the one nearest this unit on.
        auto look = [&](const Row &r) {
            const int dy = std::abs(r.y + oy - y);
            if (!within(0, dy))
                return -1;
            const int dx = other.gapTo(r, x - ox);
            if (within(dx, dy)) {
                best = std::hypot(dx * unitX, dy * unitY);
                return anyBelow ? 1 : 0;
            }
            return 0;
        };
        int found = 0;
        if (below) {
            for (auto it = other.m_rows.begin(); it != other.m_rows.end() && (found = look(*it)) == 0; ++it) {
            }
        } else {
            for (auto it = other.m_rows.rbegin(); it != other.m_rows.rend() && (found = look(*it)) == 0; ++it) {
            }
        }
        return found > 0 ? 1 : 0;
    };
    // From the column nearest the other's middle outwards, each way until
    // the columns left lie too far along.
    const int middle = std::clamp((ob.left() + ob.right()) / 2, m_box.left(), m_box.right());
    for (int x = middle; x <= m_box.right(); ++x) {
        const int found = column(x);
        if (found > 0)
            return best;
        if (found < 0 && x >= ob.right())
            break;
    }
    for (int x = middle - 1; x >= m_box.left(); --x) {
        const int found = column(x);
        if (found > 0)
            return best;
        if (found < 0 && x <= ob.left())
            break;
    }
    return best;
}

double InkPixels::nearest(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                          double limit) const
{
    return search(at, other, otherAt, unitX, unitY, limit, false);
}

bool InkPixels::nearerThan(QPoint at, const InkPixels &other, QPoint otherAt, double unitX, double unitY,
                           double distance) const
{
    return search(at, other, otherAt, unitX, unitY, distance, true) < distance;
}

} // namespace qtzgraph
