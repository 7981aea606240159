#include "ui/panels/browse/BrowseGraphPlot.h"

#include "records/GasValueFormat.h"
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
#include <limits>

namespace BrowseGraphPlot {

namespace {

namespace RV = RecordVariant;
using modGasCommon::kUnitCodeLel;
using modGasCommon::kUnitCodePpm;
using modGasCommon::kUnitCodeVol;

constexpr float kNoValue = -10000.0f;
constexpr float kOverCode = -10007.0f;
constexpr int kStoredChannels = 8; // the thinning compares all of them
constexpr int kTextIntervalTrend = 5624;
constexpr int kTextAlarmTrend = 5625;

bool isRangeCode(float code)
{
    return code == float(kUnitCodeLel) || code == float(kUnitCodePpm) || code == float(kUnitCodeVol);
}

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

GasValueFormat::Reading readingOf(const TrendSample &s, int ch)
{
    return {s.Values[size_t(ch)], bool((s.LoFlag >> ch) & 1)};
}

// The stored channels the thinning compares, each with the fields that tell
// whether two of its samples are one reading.
std::array<GasValueFormat::Channel, kStoredChannels> storedChannels(const clsInterval &log)
{
    std::array<GasValueFormat::Channel, kStoredChannels> c;
    for (int ch = 0; ch < kStoredChannels; ++ch)
        c[size_t(ch)] = GasValueFormat::channelOf(log, ch);
    return c;
}

// A drawn channel with the order of its readings, made once for the walk.
struct OrderedChannel {
    int ch;
    GasValueFormat::ReadingOrder order;
};

// The samples kept of `drawn` in `steps` equal steps: each step's first and
// last sample and each channel's lowest and highest reading (in one unit,
// whichever range each was logged in), in time order. A walk that keeps
// more than `limit` samples is given up at once (the caller tries coarser
// steps), returning what it kept so far.
std::vector<qint64> reduceBySteps(const clsInterval &log, const std::vector<qint64> &drawn,
                                  const std::vector<OrderedChannel> &channels, size_t steps,
                                  size_t limit = std::numeric_limits<size_t>::max())
{
    std::vector<qint64> kept;
    kept.reserve(size_t(kPointCapacity));
    const size_t total = drawn.size();
    std::vector<qint64> step;
    for (size_t s = 0; s < steps && kept.size() <= limit; ++s) {
        const size_t from = total * s / steps, to = total * (s + 1) / steps;
        if (from >= to)
            continue;
        step.clear();
        step.push_back(drawn[from]);
        step.push_back(drawn[to - 1]);
        for (const OrderedChannel &c : channels) {
            GasValueFormat::Reading lo = readingOf(log.sample(drawn[from]), c.ch), hi = lo;
            size_t loAt = from, hiAt = from;
            for (size_t k = from + 1; k < to; ++k) {
                const GasValueFormat::Reading r = readingOf(log.sample(drawn[k]), c.ch);
                // Never below the lowest and above the highest at once.
                if (c.order.less(r, lo)) {
                    lo = r;
                    loAt = k;
                } else if (c.order.higher(r, hi)) {
                    hi = r;
                    hiAt = k;
                }
            }
            step.push_back(drawn[loAt]);
            step.push_back(drawn[hiAt]);
        }
        std::sort(step.begin(), step.end());
        step.erase(std::unique(step.begin(), step.end()), step.end());
        kept.insert(kept.end(), step.begin(), step.end());
    }
    return kept;
}

} // namespace

float PlotValue(const Slot &slot, float stored, bool secondRange, TrendPlotValues::TrendKind kind,
                qint16 catUnit, qint16 irUnit)
{
    return TrendPlotValues::PlotValue(slot, stored, secondRange, kind, catUnit, irUnit, false);
}

QStringList ZoomEntries(int points)
{
    QStringList list{QStringLiteral("1")};
    static constexpr struct {
        int above;
        const char *factor;
    } kSteps[] = {{30, "3"}, {50, "5"}, {100, "10"}, {200, "20"}, {300, "30"}, {500, "50"}};
    for (const auto &s : kSteps)
        if (points > s.above)
            list << QLatin1String(s.factor);
    return list;
}

qint64 CountPlotSamples(const clsInterval &log)
{
    qint64 best = 0;
    for (int ch = 0; ch < kGasChannels; ++ch) {
        if (!RV::toYesNo(log.GasListInfo(ch, 10)).value_or(false))
            continue;
        qint64 n = 0;
        for (qint64 i = 0; i < log.DataCount(); ++i) {
            const float v = log.sample(i).Values[size_t(ch)];
            // The raw words 65021 and 65287 are value codes, never plotted.
            if ((v >= 0 && !modGasCommon::IsValueCode(v)) || v == kOverCode)
                ++n;
        }
        best = std::max(best, n);
    }
    return best;
}

qint16 DefaultCatUnit(const clsInterval &log)
{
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

std::vector<qint64> DrawnSamples(const clsInterval &log, bool *reduced)
{
    if (reduced)
        *reduced = false;
    const qint64 n = log.DataCount();
    std::vector<qint64> drawn;
    if (n <= 0)
        return drawn;
    // Two samples are one reading in a channel only when the number and,
    // for a channel with two units, the range are the same: 5 %LEL and
    // 5.0 vol% are different readings.
    const auto channel = storedChannels(log);
    auto differs = [&log, &channel](qint64 i, const TrendSample &last) {
        const TrendSample &s = log.sample(i);
        for (int ch = 0; ch < kStoredChannels; ++ch)
            if (!GasValueFormat::SameReading(channel[size_t(ch)], readingOf(s, ch), readingOf(last, ch)))
                return true;
        return false;
    };
    qint64 last = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (i == 0 || i == n - 1 || differs(i, log.sample(last)) || differs(i + 1, log.sample(last))) {
            drawn.push_back(i);
            last = i;
        }
    }
    if (qint64(drawn.size()) <= kPointCapacity)
        return drawn;
    if (reduced)
        *reduced = true;

    // Too many for the graph: per step of the drawn samples keep its first
    // and last sample and, of every drawn channel, its lowest and highest,
    // so peaks and the whole time span stay on the graph.
    std::vector<OrderedChannel> channels;
    for (int ch = 0; ch < kSeries; ++ch)
        if (RV::toYesNo(log.GasListInfo(ch, 10)).value_or(false))
            channels.push_back({ch, GasValueFormat::ReadingOrder(channel[size_t(ch)])});
    const size_t perStep = 2 + 2 * channels.size();
    // Steps whose kept samples always fit; the kept samples of a step often
    // coincide, so finer steps are tried first while they fit.
    const size_t safeSteps = std::max<size_t>(1, size_t(kPointCapacity) / perStep);
    for (size_t steps = size_t(kPointCapacity) / 3; steps > safeSteps; steps = steps * 3 / 4) {
        std::vector<qint64> finer = reduceBySteps(log, drawn, channels, steps, size_t(kPointCapacity));
        if (finer.size() <= size_t(kPointCapacity))
            return finer;
    }
    return reduceBySteps(log, drawn, channels, safeSteps);
}

TrendPlot PlotInterval(const clsInterval &log, qint16 catUnit, qint16 irUnit)
{
    TrendPlot p;
    std::array<Slot, kSeries> gasSlots;
    setUp(p, log, catUnit, irUnit, gasSlots);
    titles(p, log, kTextIntervalTrend);

    bool reduced = false;
    const std::vector<qint64> drawn = DrawnSamples(log, &reduced);
    p.x.reserve(drawn.size());
    for (qint64 i : drawn)
        p.x.push_back(log.DateTimes(i));
    for (int ch = 0; ch < kSeries; ++ch) {
        // A switched-off channel keeps its series (its index is its channel) but gets no values.
        if (!gasSlots[size_t(ch)].enabled)
            continue;
        std::vector<float> &y = p.y[size_t(ch)];
        y.reserve(drawn.size());
        for (qint64 i : drawn) {
            const auto &s = log.sample(i);
            y.push_back(BrowseGraphPlot::PlotValue(gasSlots[size_t(ch)], s.Values[size_t(ch)],
                                                   (s.LoFlag >> ch) & 1, TrendPlotValues::TrendKind::Interval,
                                                   catUnit, irUnit));
        }
    }
    if (reduced)
        p.reducedFrom = log.DataCount();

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
    const qint64 n = std::min<qint64>(log.DataCount(), kPointCapacity);
    p.x.reserve(size_t(std::max<qint64>(n, 0)));
    for (qint64 i = 0; i < n; ++i)
        p.x.push_back(log.DateTimes(i));
    for (int ch = 0; ch < kSeries; ++ch) {
        std::vector<float> &y = p.y[size_t(ch)];
        y.reserve(p.x.size());
        for (qint64 i = 0; i < n; ++i)
            y.push_back(BrowseGraphPlot::PlotValue(gasSlots[size_t(ch)], log.Value(ch, i),
                                                   (log.LoFlag(i) >> ch) & 1,
                                                   TrendPlotValues::TrendKind::Alarm, catUnit, irUnit));
    }
    p.alarmMark = log.DataCount() > kAlarmPoint + 1;
    return p;
}

} // namespace BrowseGraphPlot
