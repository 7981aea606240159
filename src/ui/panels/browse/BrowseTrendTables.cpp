/*
 * Fills the browse grid with the samples and events of a trend log, one row per entry and one
 * column per channel after number and time. The interval table walks the record's merged order of
 * samples and events, drops rows that only report a unit change, then corrects the row count and
 * two rows of the summary grid. It therefore expects ShowIntervalSummary to have laid that grid
 * out already. The alarm table is a plain run over the samples that marks the alarm row and
 * scrolls it to the middle.
 */
#include "ui/panels/browse/BrowseTrendTables.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTableParts.h"
#include "ui/shell/EventColours.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/frmMain.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace BrowseTrendTables {

namespace {

using BrowseSummary::DateText;
using modMain::LoadResText;

// Stands for a channel without an event. Codes below it count as real events unless they are unit
// codes, which are tested first.
constexpr int kNoEvent = -10000;
constexpr int kStationIdChange = -10140;
constexpr int kTemperatureSlot = 6;
const QString kDashes = QStringLiteral("-----");

bool isUnitCode(int code)
{
    return code == modGasCommon::kUnitCodeLel || code == modGasCommon::kUnitCodePpm ||
           code == modGasCommon::kUnitCodeVol;
}

// Row 0 of a trend table: number, time, then one header per channel.
template <class TrendLog>
QStringList headerRow(const TrendLog &log, int channels)
{
    QStringList h{LoadResText(5620), LoadResText(5621)};
    for (int c = 0; c < channels; ++c)
        h << (c == kTemperatureSlot ? QStringLiteral("Temperature") : modGasCommon::LogGasHeader(&log, c));
    return h;
}

// Needs the header row in place, since the texts in row 0 decide which columns are hidden. The
// header cells are centred last, so the left-aligned time column keeps a centred title.
void finishColumns(VsGrid &table)
{
    for (int c = 0; c < table.Cols(); ++c) {
        table.setColHidden(c, table.TextMatrix(0, c) == modGasCommon::kEmptyGasHeader);
        table.setColAlignment(c, Qt::AlignCenter);
    }
    table.setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < table.Cols(); ++c)
        table.setCellAlignment(0, c, Qt::AlignCenter);
}

} // namespace

// Returns the number of event rows left out. The log is not const because reading in merged order
// moves a cursor inside it.
int ShowIntervalTable(VsGrid &table, VsGrid &summary, clsInterval &log, const IntervalTableOptions &options)
{
    constexpr int kCols = kIntervalTableCols, kChannels = 8;
    const qint64 samples = log.DataCount(), events = log.EventCount();
    // Room for every row; the hidden events' rows are cut at the end.
    BrowseTableParts::startTable(table, kCols, int((options.eventOnly ? 0 : samples) + events + 1),
                                 headerRow(log, kChannels));

    std::array<GasValueFormat::Channel, kChannels> channel;
    std::array<int, kChannels> decimals{};
    for (int c = 0; c < kChannels; ++c) {
        channel[size_t(c)] = GasValueFormat::channelOf(log, c);
        decimals[size_t(c)] = channel[size_t(c)].decimals;
    }

    const OaDate limit = OaDate::fromParts(2099, 1, 1);
    VsGridModel &model = *table.gridModel();
    std::vector<std::pair<int, int>> colouredCells;
    // rangeChannel and unitCode carry over from row to row: a unit event changes how the following
    // samples of that channel are formatted. Until the first such event, channel 0 is read in ppm.
    int n = 0, hidden = 0, rangeChannel = 0, unitCode = modGasCommon::kUnitCodePpm;
    bool stoppedAtLimit = false;

    log.setGetOrder(0);
    // A positive k is sample k - 1, a negative one is event -k - 1, and 0 ends the walk: 5 means
    // sample 4, and -3 means event 2. The cursor was set back to 0 first, so each call starts from
    // the beginning.
    for (qint64 k = log.getOrder(); k != 0; k = log.getOrder()) {
        if (k > 0 && options.eventOnly)
            continue;
        const OaDate t = k > 0 ? log.DateTimes(k - 1) : log.EventDateTimes(-k - 1);
        if (t > limit) {
            stoppedAtLimit = true;
            break;
        }
        if (k > 0) {
            const qint64 i = k - 1;
            const qint16 flags = log.LoFlag(i);
            QStringList row;
            row.reserve(kCols);
            row << QString::number(n + 1) << DateText(t);
            // Only the channel named by the latest unit event gets that unit; the others use their
            // own. Bit c of flags gives the range of channel c.
            for (int c = 0; c < kChannels; ++c) {
                const float v = log.GasValue(c, i).toFloat();
                row << GasValueFormat::SampleText(channel[size_t(c)], v, (flags >> c) & 1,
                                                  c == rangeChannel ? unitCode : GasValueFormat::kOwnUnit);
            }
            model.setRowTexts(n + 1, 0, std::move(row));
            // The row's time for the event search, whatever its text shows.
            model.setRowData(n + 1, t.days());
            ++n;
            continue;
        }

        const qint64 e = -k - 1;
        std::array<int, kChannels> codes{};
        bool rangeOnly = false, realEvent = false;
        for (int c = 0; c < kChannels; ++c) {
            const QVariant code = log.GasEvent(c, e);
            codes[size_t(c)] = code.isValid() && !code.isNull() ? qRound(code.toFloat()) : kNoEvent;
        }
        // Only channels 0 to 5 are looked at here. If several carry a unit code in one event, the
        // last one wins.
        for (int c = 0; c < 6; ++c) {
            const int code = codes[size_t(c)];
            if (isUnitCode(code)) {
                unitCode = code;
                rangeChannel = c;
                if (!options.debugMode)
                    rangeOnly = true;
            } else if (code < kNoEvent) {
                realEvent = true;
            }
        }
        // An event with nothing but unit codes still updates the state above but gets no row. One
        // that also holds a real event in another gas keeps its row, with dashes for the unit
        // code.
        if (rangeOnly && !realEvent) {
            ++hidden;
            continue;
        }
        // n counts written rows only, so hidden events leave no gap in the numbering.
        const int row = n + 1;
        QStringList texts;
        texts.reserve(kCols);
        texts << QString::number(row) << DateText(t);
        for (int c = 0; c < kChannels; ++c) {
            const int code = codes[size_t(c)];
            if (isUnitCode(code) && !options.debugMode) {
                texts << kDashes;
                continue;
            }
            // The cell is remembered as well as coloured, because whether it turns bold depends on
            // the final row count.
            if (code < kNoEvent) {
                const qint32 colour = EventColours::EventColor(code, 0);
                if (colour != 0) {
                    table.setCellBackColor(row, c + 2, EventColours::toQColor(colour));
                    colouredCells.emplace_back(row, c + 2);
                }
            }
            QString text = modGasCommon::StatusText(float(code), decimals[size_t(c)]);
            if (code == kStationIdChange)
                text = QStringLiteral("S ID Change:") +
                       modGasCommon::TrimBlanks(RecordVariant::toText(log.ComEvent(e)));
            texts << text;
        }
        model.setRowTexts(row, 0, std::move(texts));
        model.setRowData(row, t.days());
        ++n;
    }

    const OaDate end = RecordVariant::toDate(log.GasBaseInfo(3)).value_or(OaDate());
    // The walk ended early, so the sampling period in the summary is rewritten to end at the limit
    // instead of the stored end date.
    if (stoppedAtLimit && !end.isMissing()) {
        const OaDate start = RecordVariant::toDate(log.GasBaseInfo(2)).value_or(OaDate());
        frmMain::PutGridRow(summary, BrowseSummary::kRowSamplingDate, 0, true,
                            {LoadResText(5607), DateText(start) + LoadResText(5676) + DateText(limit)});
    }
    // With 100 samples, 12 events and 3 of them hidden this shows 109. The table then gets 110
    // rows with its header, or 10 when only events are listed, while the count stays 109.
    frmMain::PutGridRow(summary, BrowseSummary::kRowDataCount, 0, true,
                        {LoadResText(5611), QString::number(samples + events - hidden)});
    table.setRows(int((options.eventOnly ? 0 : samples) + events - hidden + 1));

    finishColumns(table);
    // Has to follow finishColumns, which sets the hidden state of each column and would show this
    // one again.
    if (!options.hiddenMode)
        table.setColHidden(kCols - 1, true);
    // Above the row limit the fonts are left alone unless the table is condensed. The colours stay
    // either way.
    if (table.Rows() <= kEmphasisRowLimit || options.condensed) {
        QFont bold = table.font();
        bold.setBold(true);
        for (const auto &[r, c] : colouredCells)
            if (r < table.Rows())
                table.setCellFont(r, c, bold);
    }
    return hidden;
}

// Unlike the interval table, catUnit applies to all channels and does not change along the rows.
void ShowAlarmTable(VsGrid &table, const clsAlarm &log, int catUnit)
{
    constexpr int kCols = 9, kChannels = 7;
    const qint64 samples = log.DataCount();
    BrowseTableParts::startTable(table, kCols, int(samples + 1), headerRow(log, kChannels));

    std::array<GasValueFormat::Channel, kChannels> channel;
    for (int c = 0; c < kChannels; ++c)
        channel[size_t(c)] = GasValueFormat::channelOf(log, c);
    VsGridModel &model = *table.gridModel();
    for (qint64 i = 0; i < samples; ++i) {
        const qint16 flags = log.LoFlag(i);
        QStringList row;
        row.reserve(kCols);
        row << QString::number(i + 1) << DateText(log.DateTimes(i));
        for (int c = 0; c < kChannels; ++c)
            row << GasValueFormat::SampleText(channel[size_t(c)], log.Value(c, i), (flags >> c) & 1, catUnit);
        model.setRowTexts(int(i + 1), 0, std::move(row));
    }

    finishColumns(table);
    // A log too short to reach the alarm row gets no marking. The row number in column 0 stays
    // uncoloured.
    if (table.Rows() > kAlarmRow) {
        const QColor red = VbColorToQColor(VbRgb(255, 0, 0));
        for (int c = 1; c < kCols; ++c)
            table.setCellBackColor(kAlarmRow, c, red);
    }
    CentreAlarmRow(table);
}

void CentreAlarmRow(VsGrid &table)
{
    // Scrolling to the first data row first makes BottomRow() tell how many rows fit in the view.
    table.setTopRow(1);
    // A table not shown (the graph chosen) does not know how many rows it
    // will show: it starts at its first row, as a table shows a trend whose
    // alarm moment it cannot place.
    if (table.isHidden() || table.rowAt(std::max(table.viewport()->height() - 1, 0)) < 0)
        return;
    const int last = table.BottomRow();
    if (last < 0)
        return;
    // Half a view above the alarm row puts it near the middle: with last at 20 the top row is
    // kAlarmRow - 9. Halves round to the even number under the default rounding mode, so 90.5
    // gives 90.
    table.setTopRow(int(std::nearbyint(double(kAlarmRow) + 1.0 - last / 2.0)));
}

} // namespace BrowseTrendTables
