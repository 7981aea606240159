// The printed trend graph: the report window's own graph control is filled
// from the trend (the plot values, series and titles as every trend graph
// makes them) and drawn by the control's one paint routine on the page,
// below the header block.

#include "ui/print/frmPrint.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainTexts.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"

#include <array>

namespace {

using namespace TrendPlotValues;

constexpr int kTextIntervalTrend = 5624; // "Interval Trend"
constexpr int kSeries = 7;               // gas slots 0 to 5 and the temperature
constexpr int kGases = 6;                // the slots with event marks
constexpr int kChannels = 8;             // channels compared by the condensed walk

bool isRangeCode(int code)
{
    return code == kRangeLel || code == kRangePpm || code == kRangeVol;
}

int codeOf(const QVariant &v)
{
    return RecordVariant::toInt32(v).value_or(0);
}

float valueOf(const clsInterval &log, int channel, qint64 i)
{
    return log.GasValue(channel, i).toFloat();
}

// A sample of a channel with its range, as the walk compares it.
GasValueFormat::Reading readingOf(const clsInterval &log, int channel, qint64 i)
{
    return {valueOf(log, channel, i), bool((log.LoFlag(i) >> channel) & 1)};
}

void fillInterval(uclQtzGraph &graph, clsInterval &log, qint16 unitCat, qint16 unitIr)
{
    std::array<Slot, kSeries> slotInfo;
    for (int c = 0; c < kSeries; ++c) {
        slotInfo[size_t(c)] = slotOf(log, c);
        AddSlotSeries(graph, slotInfo[size_t(c)], c, unitCat, unitIr);
    }
    graph.setTitleTop(TitleTop(RecordVariant::toText(log.GasBaseInfo(0)), kTextIntervalTrend));
    const qint64 count = log.DataCount();
    graph.setTitleBottom(TitleBottom(log.DateTimes(0), log.DateTimes(count - 1)));

    // The time-merged walk, condensed: a sample that is the same reading as
    // the last plotted one in every channel (the same number in the same
    // range: 5 %LEL and 5.0 vol% differ), and followed by such a sample, is
    // left out; the first and the last samples are always plotted.
    std::array<GasValueFormat::Channel, kChannels> channel;
    std::array<GasValueFormat::Reading, kChannels> previous;
    for (int c = 0; c < kChannels; ++c) {
        channel[size_t(c)] = GasValueFormat::channelOf(log, c);
        previous[size_t(c)] = {-99.0f, false};
    }
    auto same = [&](int c, qint64 i) {
        return GasValueFormat::SameReading(channel[size_t(c)], readingOf(log, c, i), previous[size_t(c)]);
    };
    int rangeGas = 0;
    int n = 0;
    log.setGetOrder(0);
    for (qint64 e = log.getOrder(); e != 0; e = log.getOrder()) {
        if (e < 0) {
            const qint64 k = -e - 1;
            for (int c = 0; c < kSeries; ++c)
                if (isRangeCode(codeOf(log.GasEvent(c, k))))
                    rangeGas = c;
            continue;
        }
        const qint64 i = e - 1;
        bool plot = i == 0 || i == count - 1;
        for (int c = 0; c < kChannels && !plot; ++c)
            plot = !same(c, i) || !same(c, i + 1);
        if (plot) {
            graph.setValueX(n, log.DateTimes(i));
            const qint16 flags = log.LoFlag(i);
            for (int c = 0; c < kSeries; ++c) {
                const Slot &slot = slotInfo[size_t(c)];
                // Only a combustible gas is shown in the CAT unit; a range gas
                // of another class keeps its own.
                const bool catRangeGas = c == rangeGas && slot.kind() == SlotClass::Cat;
                graph.setValueY(c, n,
                                PlotValue(slot, valueOf(log, c, i), (flags >> c) & 1, TrendKind::Interval,
                                          unitCat, unitIr, catRangeGas));
            }
            ++n;
            for (int c = 0; c < kChannels; ++c)
                previous[size_t(c)] = readingOf(log, c, i);
        }
        if (n > uclQtzGraph::MaxSamples())
            break;
    }

    // Event marks of the gases over the whole log (the temperature has none).
    for (int c = 0; c < kGases; ++c) {
        int m = 0;
        for (qint64 k = 0; k < log.EventCount(); ++k) {
            const int code = codeOf(log.GasEvent(c, k));
            if (code >= -10000 || isRangeCode(code))
                continue;
            if (m <= uclQtzGraph::MaxEvents()) {
                graph.setEventX(c, m, log.EventDateTimes(k));
                graph.setEventFlag(c, m, modGasCommon::StatusText(float(code), slotInfo[size_t(c)].decimals));
                ++m;
            }
        }
        graph.setEventCount(c, qint16(m));
        // The page shows the marks it was given, as the screen graph does
        // with its event box ticked.
        graph.setEventVisible(c, true);
    }
    graph.setSampleCount(qint16(n));
}

} // namespace

void frmPrint::LoadPrintGraph(bool keepCat, bool keepIr)
{
    uclQtzGraph &graph = qtzPrint();
    if (!keepCat)
        Request.UnitCAT = kRangePpm;
    if (!keepIr)
        Request.UnitIR = kRangeLel;
    try {
        if (Request.DataType == 1) {
            if (!Request.IntervalData)
                throw ReportError(modMain::LoadResText(ReportTexts::kLogNotLoaded));
            clsInterval &log = *Request.IntervalData;
            if (!keepCat) {
                bool found = false;
                for (int c = 0; c < 6 && !found; ++c)
                    for (qint64 k = 0; k < log.EventCount() && !found; ++k) {
                        const int code = codeOf(log.GasEvent(c, k));
                        if (isRangeCode(code)) {
                            Request.UnitCAT = qint16(code);
                            found = true;
                        }
                    }
            }
            fillInterval(graph, log, Request.UnitCAT, Request.UnitIR);
        } else if (Request.DataType == 2) {
            if (!Request.AlarmData)
                throw ReportError(modMain::LoadResText(ReportTexts::kLogNotLoaded));
            if (!keepIr)
                Request.UnitIR = AlarmIrRange(*Request.AlarmData, Request.UnitIR);
            // The page carries the trend alone: the "Alarm" mark belongs to
            // the screen views, where the events box shows or hides it.
            FillAlarmTrend(graph, *Request.AlarmData, Request.UnitCAT, Request.UnitIR);
        }
        CloseView(graph);
    } catch (const qtzgraph::GraphIndexError &e) {
        throw ReportError(QString::fromStdString(e.what()));
    }
}

void frmPrint::PrintGraph(ReportSurface &s)
{
    uclQtzGraph &graph = qtzPrint();
    const float w = float(s.ScaleWidth());
    const float h = float(s.ScaleHeight());
    const float y = float(s.CurrentY);
    graph.setSetDrawLeft(0.02f * w);
    graph.setSetDrawTop(y + 100);
    graph.setSetDrawWidth(0.95f * w);
    graph.setSetDrawHeight(h - (y + 400));
    if (QPainter *painter = s.Painter()) {
        graph.setDrawObj(painter, true);
        graph.Refresh();
        graph.setDrawObj(nullptr);
    }
}
