/*
 * Widens columns until their texts fit, then shares out the room that is left. The arithmetic sits
 * in Fit, which sees plain numbers; FitStops feeds it the gaps between printed stops and
 * FitSections the sections of a header. FitToTexts serves a whole view: it measures the needs,
 * judges whether the rows call for a vertical scroll bar, and hands both results to FitSections.
 */
#include "ui/grid/ColumnFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ColumnFit {

std::vector<int> Fit(const std::vector<Column> &columns, int room)
{
    std::vector<int> w;
    w.reserve(columns.size());
    int last = -1;
    for (size_t c = 0; c < columns.size(); ++c) {
        const Column &col = columns[c];
        w.push_back(col.hidden ? col.width : std::max({col.width, col.need, 0}));
        if (!col.hidden)
            last = int(c);
    }
    // With no shown column, last is -1 and must not reach the indexing below.
    if (last < 0 || room <= 0)
        return w;

    long total = 0;
    for (size_t c = 0; c < columns.size(); ++c)
        if (!columns[c].hidden)
            total += w[c];
    // Too wide for the room because texts widened columns: the columns
    // before the last give up their spare, in proportion to it, as far as
    // the widening reaches. A design wider than the room by itself stays so.
    const long lastNeed = std::max(columns[size_t(last)].need, 0);
    const long others = total - w[size_t(last)];
    long growth = 0;
    for (int c = 0; c <= last; ++c)
        if (!columns[size_t(c)].hidden)
            growth += std::max(columns[size_t(c)].need - columns[size_t(c)].width, 0);
    // The cap by growth takes back only what the texts added. Widths 100, 60, 50 with needs 60,
    // 90, 50 in a room of 200 start as 100, 90, 50: 40 too many, but growth is 30, so the first
    // column drops to 70 and the sum is the design's 210 again.
    long excess = std::min(others + lastNeed - room, growth);
    if (excess > 0) {
        long spare = 0;
        for (int c = 0; c < last; ++c)
            if (!columns[size_t(c)].hidden)
                spare += w[size_t(c)] - std::max(columns[size_t(c)].need, 0);
        if (spare > 0) {
            const long take = std::min(excess, spare);
            long taken = 0;
            for (int c = 0; c < last; ++c) {
                if (columns[size_t(c)].hidden)
                    continue;
                const long own = w[size_t(c)] - std::max(columns[size_t(c)].need, 0);
                // Rounding up lets the cuts reach take in full, and the step limit ends them
                // there: taking 3 from spares of 2 and 2 cuts 2, then 1.
                const long cut = std::min<long>(own, long(std::ceil(double(take) * own / spare)));
                const long step = std::min(cut, take - taken);
                w[size_t(c)] -= int(step);
                taken += step;
            }
        }
    }
    long used = 0;
    for (int c = 0; c < last; ++c)
        if (!columns[size_t(c)].hidden)
            used += w[size_t(c)];
    // The last column may shrink below its layout width here, down to its need, which is why
    // excess was reckoned with lastNeed.
    w[size_t(last)] = int(std::max(lastNeed, long(room) - used));
    return w;
}

std::vector<double> FitStops(const std::vector<double> &stops, const std::vector<double> &need)
{
    if (stops.size() < 2)
        return stops;
    std::vector<Column> columns;
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        columns.push_back({int(std::lround(stops[i + 1] - stops[i])),
                           i < need.size() ? int(std::ceil(need[i])) : 0, false});
    // The room is the whole span, so the last cell takes up the rounding of the single gaps. Needs
    // wider than the span push the final stop outwards.
    const std::vector<int> widths = Fit(columns, int(std::lround(stops.back() - stops.front())));
    std::vector<double> out{stops.front()};
    for (int w : widths)
        out.push_back(out.back() + w);
    return out;
}

void FitSections(QHeaderView *header, const std::vector<int> &need, int room)
{
    // Present widths are the input, so a second call takes what the first one set as the layout.
    std::vector<Column> columns;
    const int n = header->count();
    for (int c = 0; c < n; ++c)
        columns.push_back(
            {header->sectionSize(c), c < int(need.size()) ? need[size_t(c)] : 0, header->isSectionHidden(c)});
    const std::vector<int> widths = Fit(columns, room);
    for (int c = 0; c < n; ++c)
        if (!columns[size_t(c)].hidden && header->sectionSize(c) != widths[size_t(c)])
            header->resizeSection(c, widths[size_t(c)]);
}

int Room(const QAbstractItemView *view, bool rowsNeedScrollBar)
{
    if (view->width() <= 0)
        return 0;
    int room = view->width() - 2 * view->frameWidth();
    const Qt::ScrollBarPolicy policy = view->verticalScrollBarPolicy();
    if (policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && rowsNeedScrollBar))
        room -= view->verticalScrollBar()->sizeHint().width();
    return room;
}

void FitToTexts(QAbstractItemView *view, QHeaderView *header)
{
    std::vector<int> need;
    for (int c = 0; c < header->count(); ++c)
        need.push_back(
            header->isSectionHidden(c)
                ? 0
                : std::max(header->isHidden() ? 0 : header->sectionSizeHint(c), view->sizeHintForColumn(c)));
    const QAbstractItemModel *model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    const int rowHeight = rows > 0 ? view->sizeHintForRow(0) : 0;
    const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
    // The first row's height stands for all rows: 20 rows of 18 pixels make 360, more than the 276
    // left in a view 300 high with a frame of 1 and a header of 22.
    const bool scroll = rows * rowHeight > view->height() - 2 * view->frameWidth() - headerHeight;
    FitSections(header, need, Room(view, scroll));
}

} // namespace ColumnFit
