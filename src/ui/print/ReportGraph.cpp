// The printed trend graph: the report window's own graph control is filled
// from the trend (the plot values, series and titles as every trend graph
// makes them) and drawn by the control's one paint routine on the page,
// below the header block.

#include "ui/print/frmPrint.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainTexts.h"
#include "ui/graph/DrawnSamples.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace TrendPlotValues;

constexpr int kGraphTextIntervalTrend = 5624; // "Interval Trend"
constexpr int kSeries = 7;                    // gas slots 0 to 5 and the temperature
constexpr int kGases = 6;                     // the slots with event marks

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

void fillInterval(uclQtzGraph &graph, clsInterval &log, qint16 unitCat, qint16 unitIr)
{
    std::array<Slot, kSeries> slotInfo;
    for (int c = 0; c < kSeries; ++c) {
        slotInfo[size_t(c)] = slotOf(log, c);
        AddSlotSeries(graph, slotInfo[size_t(c)], c, unitCat, unitIr);
    }
    graph.setTitleTop(TitleTop(RecordVariant::toText(log.GasBaseInfo(0)), kGraphTextIntervalTrend));
    const qint64 count = log.DataCount();
    graph.setTitleBottom(TitleBottom(log.DateTimes(0), log.DateTimes(count - 1)));

    // The time-merged walk plots the samples every trend graph draws: the
    // runs of equal readings condensed and, for a trend longer than the
    // graph holds, each step's first and last sample and every channel's
    // lowest and highest reading, so the page shows the whole span and every
    // peak. The walk only adds the range gas of the range changes it meets.
    const DrawnTrend::DrawnPoints points = DrawnTrend::DrawnPointsOf(log);
    const std::vector<qint64> &drawn = points.samples;
    std::vector<bool> plotted(size_t(std::max<qint64>(count, 0)), false);
    for (qint64 i : drawn)
        plotted[size_t(i)] = true;
    int rangeGas = 0;
    int n = 0;
    log.setGetOrder(0);
    for (qint64 e = log.getOrder(); e != 0 && n <= uclQtzGraph::MaxSamples(); e = log.getOrder()) {
        if (e < 0) {
            const qint64 k = -e - 1;
            for (int c = 0; c < kSeries; ++c)
                if (isRangeCode(codeOf(log.GasEvent(c, k))))
                    rangeGas = c;
            continue;
        }
        const qint64 i = e - 1;
        if (i < 0 || i >= count || !plotted[size_t(i)])
            continue;
        graph.setValueX(n, log.DateTimes(i));
        const qint16 flags = log.LoFlag(i);
        for (int c = 0; c < kSeries; ++c) {
            const Slot &slot = slotInfo[size_t(c)];
            // Only a combustible gas is shown in the CAT unit; a range gas
            // of another class keeps its own.
            const bool catRangeGas = c == rangeGas && slot.kind() == SlotClass::Cat;
            SetPoint(graph, c, n,
                     PlotReading(slot, valueOf(log, c, i), (flags >> c) & 1, TrendKind::Interval, unitCat,
                                 unitIr, catRangeGas));
        }
        ++n;
    }
    // The lines the screen breaks break on paper too: the points are the same.
    static_assert(DrawnTrend::kDrawnChannels == kSeries);
    for (int c = 0; c < kSeries; ++c)
        for (int p : points.breaks[size_t(c)])
            if (p < n)
                graph.setLineBreak(c, p, true);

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
