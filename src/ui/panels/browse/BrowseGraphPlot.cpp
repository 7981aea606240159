/*
 * Turns a loaded interval or alarm trend into a TrendPlot holding what a graph needs to draw it.
 * Both builders begin with setUp, which derives one slot per channel, and titles; they then fill x
 * with times and append a value and a readout per time through addPoint, so one index means the
 * same sample in x, y and readouts. Interval trends may be thinned and gain breaks and event
 * marks, while alarm trends are cut at the point capacity and gain the alarm mark. The other
 * functions supply starting units, zoom factors and sample counts.
 */
#include "ui/panels/browse/BrowseGraphPlot.h"

#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace BrowseGraphPlot {

namespace {

namespace RV = RecordVariant;
using modGasCommon::kUnitCodeLel;
using modGasCommon::kUnitCodePpm;
using modGasCommon::kUnitCodeVol;

constexpr float kNoValue = -10000.0f;
constexpr float kOverCode = -10007.0f;
constexpr int kTextIntervalTrend = 5624;
constexpr int kTextAlarmTrend = 5625;

// Range events share the code field with the other events: DefaultCatUnit looks for them, while
// PlotInterval keeps them out of the marks.
bool isRangeCode(float code)
{
    return code == float(kUnitCodeLel) || code == float(kUnitCodePpm) || code == float(kUnitCodeVol);
}

// A template because interval and alarm logs both come through here. The slot is taken first since
// the series, class and switches derive from it, and the slots go back to the caller, which needs
// them again for each point.
template <class Log>
void setUp(TrendPlot &p, const Log &log, qint16 catUnit, qint16 irUnit, std::array<Slot, kSeries> &gasSlots)
{
    for (int ch = 0; ch < kSeries; ++ch) {
        gasSlots[size_t(ch)] = TrendPlotValues::slotOf(log, ch);
        p.series[size_t(ch)] = TrendPlotValues::SeriesOf(gasSlots[size_t(ch)], ch, catUnit, irUnit,
                                                         modSettings::GraphColors[size_t(ch)]);
        p.classes[size_t(ch)] = gasSlots[size_t(ch)].kind();
        p.irOption[size_t(ch)] = TrendPlotValues::IrOptionSlot(gasSlots[size_t(ch)]);
        p.enabled[size_t(ch)] = gasSlots[size_t(ch)].enabled;
    }
}

template <class Log>
void titles(TrendPlot &p, const Log &log, int kindText)
{
    p.titleTop = TrendPlotValues::TitleTop(RV::toText(log.GasBaseInfo(0)), kindText);
    p.titleBottom = TrendPlotValues::TitleBottom(log.DateTimes(0), log.DateTimes(log.DataCount() - 1));
}

} // namespace

float PlotValue(const Slot &slot, float stored, bool secondRange, TrendPlotValues::TrendKind kind,
                qint16 catUnit, qint16 irUnit)
{
    return TrendPlotValues::PlotValue(slot, stored, secondRange, kind, catUnit, irUnit, false);
}

namespace {
// Appends to y and readouts together, so a caller must pass a channel's samples in the same order
// in which it filled x.
void addPoint(TrendPlot &p, int ch, const Slot &slot, float stored, bool secondRange,
              TrendPlotValues::TrendKind kind, qint16 catUnit, qint16 irUnit)
{
    const TrendPlotValues::PlotPoint point =
        TrendPlotValues::PlotReading(slot, stored, secondRange, kind, catUnit, irUnit, false);
    p.y[size_t(ch)].push_back(point.y);
    p.readouts[size_t(ch)].push_back(point.readout);
}
} // namespace

QStringList ZoomEntries(int points)
{
    QStringList list{QStringLiteral("1")};
    static constexpr struct {
        int above;
        const char *factor;
    } kSteps[] = {{30, "3"}, {50, "5"}, {100, "10"}, {200, "20"}, {300, "30"}, {500, "50"}};
    // The limits are strict: 30 points offer just "1", 31 add "3", and 120 points give 1, 3, 5 and
    // 10.
    for (const auto &s : kSteps)
        if (points > s.above)
            list << QLatin1String(s.factor);
    return list;
}

qint64 CountPlotSamples(const clsInterval &log)
{
    // Channels are compared, not added: counts of 10, 40 and 25 give 40.
    qint64 best = 0;
    for (int ch = 0; ch < kGasChannels; ++ch) {
        // A channel switch that holds no yes/no value counts as off.
        if (!RV::toYesNo(log.GasListInfo(ch, 10)).value_or(false))
            continue;
        qint64 n = 0;
        for (qint64 i = 0; i < log.DataCount(); ++i) {
            const float v = log.sample(i).Values[size_t(ch)];
            // A reading at or above 0, or the over-range code; the raw words
            // 65021 and 65287 are no reading, never plotted.
            if (modGasCommon::IsNoReading(v) ? v == kOverCode : v >= 0)
                ++n;
        }
        best = std::max(best, n);
    }
    return best;
}

qint16 DefaultCatUnit(const clsInterval &log)
{
    // Channel order outranks time: a late range event on channel 0 wins over an early one on
    // channel 1.
    for (int ch = 0; ch < kGasChannels; ++ch)
        for (qint64 e = 0; e < log.EventCount(); ++e) {
            const float code = log.event(e).Codes[size_t(ch)];
            if (isRangeCode(code))
                return qint16(code);
        }
    return kUnitCodePpm;
}

qint16 DefaultIrUnit(const clsAlarm &log)
{
    return TrendPlotValues::AlarmIrRange(log, kUnitCodeLel);
}

TrendPlot PlotInterval(const clsInterval &log, qint16 catUnit, qint16 irUnit)
{
    TrendPlot p;
    std::array<Slot, kSeries> gasSlots;
    setUp(p, log, catUnit, irUnit, gasSlots);
    titles(p, log, kTextIntervalTrend);

    // The indexes of the samples to draw, possibly fewer than the log holds. The x loop and the
    // channel loops below must walk this same list, or values would stand at the wrong times.
    DrawnTrend::DrawnPoints points = DrawnTrend::DrawnPointsOf(log);
    const std::vector<qint64> &drawn = points.samples;
    p.x.reserve(drawn.size());
    for (qint64 i : drawn)
        p.x.push_back(log.DateTimes(i));
    for (int ch = 0; ch < kSeries; ++ch) {
        // A switched-off channel keeps its series (its index is its channel) but gets no values.
        if (!gasSlots[size_t(ch)].enabled)
            continue;
        p.y[size_t(ch)].reserve(drawn.size());
        p.readouts[size_t(ch)].reserve(drawn.size());
        for (qint64 i : drawn) {
            const auto &s = log.sample(i);
            // LoFlag packs one range bit per channel: a value of 5 (binary 101) puts channels 0
            // and 2 in their second range and the others in the first.
            addPoint(p, ch, gasSlots[size_t(ch)], s.Values[size_t(ch)], (s.LoFlag >> ch) & 1,
                     TrendPlotValues::TrendKind::Interval, catUnit, irUnit);
        }
    }
    static_assert(DrawnTrend::kDrawnChannels == kSeries);
    p.breaks = std::move(points.breaks);
    // Set just when samples were left out, so 0 tells the reader of the plot that it is complete.
    if (points.reduced)
        p.reducedFrom = log.DataCount();

    // Marks come from the event list with their own times, so an event keeps its mark even if no
    // drawn sample lies there. The channel switch is not looked at here.
    for (int ch = 0; ch < kGasChannels; ++ch) {
        for (qint64 e = 0; e < log.EventCount(); ++e) {
            const float code = log.event(e).Codes[size_t(ch)];
            if (code < kNoValue && !isRangeCode(code))
                p.marks[size_t(ch)].push_back(
                    {log.EventDateTimes(e), modGasCommon::StatusText(code, gasSlots[size_t(ch)].decimals)});
        }
    }
    return p;
}

TrendPlot PlotAlarm(const clsAlarm &log, qint16 catUnit, qint16 irUnit)
{
    TrendPlot p;
    std::array<Slot, kSeries> gasSlots;
    setUp(p, log, catUnit, irUnit, gasSlots);
    titles(p, log, kTextAlarmTrend);
    // An alarm trend is cut at the capacity instead of being thinned, which keeps sample index and
    // point index equal.
    const qint64 n = std::min<qint64>(log.DataCount(), kPointCapacity);
    p.x.reserve(size_t(std::max<qint64>(n, 0)));
    for (qint64 i = 0; i < n; ++i)
        p.x.push_back(log.DateTimes(i));
    // Unlike the interval plot, switched-off channels get their values too; the enabled array
    // still tells them apart.
    for (int ch = 0; ch < kSeries; ++ch) {
        p.y[size_t(ch)].reserve(p.x.size());
        p.readouts[size_t(ch)].reserve(p.x.size());
        for (qint64 i = 0; i < n; ++i)
            addPoint(p, ch, gasSlots[size_t(ch)], log.Value(ch, i), (log.LoFlag(i) >> ch) & 1,
                     TrendPlotValues::TrendKind::Alarm, catUnit, irUnit);
    }
    // Needs at least 362 samples, so that the alarm moment at index 360 is followed by one more
    // sample; 361 samples give no mark.
    p.alarmMark = log.DataCount() > kAlarmPoint + 1;
    return p;
}

} // namespace BrowseGraphPlot
