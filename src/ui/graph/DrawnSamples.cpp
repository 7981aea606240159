#include "ui/graph/DrawnSamples.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"

#include <algorithm>
#include <array>
#include <limits>

namespace DrawnTrend {

namespace {

constexpr int kStoredChannels = 8; // the condensing compares all of them
constexpr int kDrawnChannels = 7;  // six gases and the temperature

GasValueFormat::Reading readingOf(const TrendSample &s, int ch)
{
    return {s.Values[size_t(ch)], bool((s.LoFlag >> ch) & 1)};
}

// A drawn channel with the order of its readings, made once for the walk.
struct OrderedChannel {
    int ch;
    GasValueFormat::ReadingOrder order;
    int groups() const { return order.RangesApart() ? 2 : 1; }
};

// The samples kept of `drawn` in `steps` equal steps: each step's first and
// last sample and, per channel, its first sample without a reading (the gap)
// and the lowest and highest reading of each group
// that ranks among itself (one group in one unit, whichever range each was
// logged in; each range apart where the units do not convert), in time
// order. A walk that keeps more than `limit` samples is given up at once
// (the caller tries coarser steps), returning what it kept so far.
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
            struct Extremes {
                bool seen = false;
                GasValueFormat::Reading lo, hi;
                size_t loAt = 0, hiAt = 0;
            };
            std::array<Extremes, 2> group;
            bool gapSeen = false;
            for (size_t k = from; k < to; ++k) {
                const GasValueFormat::Reading r = readingOf(log.sample(drawn[k]), c.ch);
                // A value code is no reading: it never takes the place of the
                // step's lowest (an oxygen dip beside a no-data sample stays
                // drawn). Its first sample is kept, so the gap is drawn too.
                if (modGasCommon::IsNoReading(r.value)) {
                    if (!gapSeen)
                        step.push_back(drawn[k]);
                    gapSeen = true;
                    continue;
                }
                Extremes &e = group[size_t(c.order.Group(r))];
                if (!e.seen) {
                    e = {true, r, r, k, k};
                } else if (c.order.less(r, e.lo)) { // never below the lowest and above the highest at once
                    e.lo = r;
                    e.loAt = k;
                } else if (c.order.higher(r, e.hi)) {
                    e.hi = r;
                    e.hiAt = k;
                }
            }
            for (const Extremes &e : group)
                if (e.seen) {
                    step.push_back(drawn[e.loAt]);
                    step.push_back(drawn[e.hiAt]);
                }
        }
        std::sort(step.begin(), step.end());
        step.erase(std::unique(step.begin(), step.end()), step.end());
        kept.insert(kept.end(), step.begin(), step.end());
    }
    return kept;
}

} // namespace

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
    std::array<GasValueFormat::Channel, kStoredChannels> channel;
    for (int ch = 0; ch < kStoredChannels; ++ch)
        channel[size_t(ch)] = GasValueFormat::channelOf(log, ch);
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
    size_t perStep = 2;
    for (int ch = 0; ch < kDrawnChannels; ++ch)
        if (RecordVariant::toYesNo(log.GasListInfo(ch, 10)).value_or(false)) {
            channels.push_back({ch, GasValueFormat::ReadingOrder(channel[size_t(ch)])});
            perStep += 2 * size_t(channels.back().groups()) + 1; // and a gap
        }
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

} // namespace DrawnTrend
