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

bool noReadingAt(const clsInterval &log, const std::vector<qint64> &drawn, size_t k, int ch)
{
    return modGasCommon::IsNoReading(log.sample(drawn[k]).Values[size_t(ch)]);
}

// Keeps the gap of every value code between two kept samples of a step: a
// line is drawn between two kept samples that both hold a reading, so
// wherever a code of the channel lies between them the first code after the
// one and the last code before the other are kept too (a dip with a code on
// either side keeps both gaps). `kept` holds positions in `drawn`, sorted,
// the step's first and last among them. Returns whether it kept more.
bool keepGaps(const clsInterval &log, const std::vector<qint64> &drawn,
              const std::vector<OrderedChannel> &channels, const std::vector<bool> &hasCode,
              std::vector<size_t> &kept)
{
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    const size_t before = kept.size();
    for (size_t c = 0; c < channels.size(); ++c) {
        if (!hasCode[c])
            continue;
        const int ch = channels[c].ch;
        // The pairs of this round: what it keeps goes after them.
        for (size_t j = 0; j + 1 < before; ++j) {
            const size_t a = kept[j], b = kept[j + 1];
            size_t first = kNone, last = kNone;
            for (size_t k = a + 1; k < b; ++k)
                if (noReadingAt(log, drawn, k, ch)) {
                    if (first == kNone)
                        first = k;
                    last = k;
                }
            if (first == kNone)
                continue;
            if (!noReadingAt(log, drawn, a, ch))
                kept.push_back(first);
            if (!noReadingAt(log, drawn, b, ch))
                kept.push_back(last);
        }
    }
    if (kept.size() == before)
        return false;
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return true;
}

// The samples kept of `drawn` in `steps` equal steps: each step's first and
// last sample and, per channel, the lowest and highest reading of each group
// that ranks among itself (one group in one unit, whichever range each was
// logged in; each range apart where the units do not convert), and the gap
// of every value code between them (keepGaps), in time order. `settle`
// keeps gaps until no line of any channel crosses a code (a gap kept for
// one channel may split the line of another); without it one round is
// taken, whose count a step bounds. A walk that keeps more than `limit`
// samples is given up at once (the caller tries coarser steps), returning
// what it kept so far.
std::vector<qint64> reduceBySteps(const clsInterval &log, const std::vector<qint64> &drawn,
                                  const std::vector<OrderedChannel> &channels, size_t steps, bool settle,
                                  size_t limit = std::numeric_limits<size_t>::max())
{
    std::vector<qint64> kept;
    kept.reserve(size_t(kPointCapacity));
    const size_t total = drawn.size();
    std::vector<size_t> step;
    std::vector<bool> hasCode(channels.size());
    for (size_t s = 0; s < steps && kept.size() <= limit; ++s) {
        const size_t from = total * s / steps, to = total * (s + 1) / steps;
        if (from >= to)
            continue;
        step.clear();
        step.push_back(from);
        step.push_back(to - 1);
        bool anyCode = false;
        for (size_t ci = 0; ci < channels.size(); ++ci) {
            const OrderedChannel &c = channels[ci];
            struct Extremes {
                bool seen = false;
                GasValueFormat::Reading lo, hi;
                size_t loAt = 0, hiAt = 0;
            };
            std::array<Extremes, 2> group;
            bool codeSeen = false;
            for (size_t k = from; k < to; ++k) {
                const GasValueFormat::Reading r = readingOf(log.sample(drawn[k]), c.ch);
                // A value code is no reading: it never takes the place of the
                // step's lowest (an oxygen dip beside a no-data sample stays
                // drawn); its gap is kept below.
                if (modGasCommon::IsNoReading(r.value)) {
                    codeSeen = true;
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
            hasCode[ci] = codeSeen;
            anyCode = anyCode || codeSeen;
            for (const Extremes &e : group)
                if (e.seen) {
                    step.push_back(e.loAt);
                    step.push_back(e.hiAt);
                }
        }
        std::sort(step.begin(), step.end());
        step.erase(std::unique(step.begin(), step.end()), step.end());
        if (anyCode)
            while (keepGaps(log, drawn, channels, hasCode, step) && settle && step.size() <= limit) {
            }
        for (size_t k : step)
            kept.push_back(drawn[k]);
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
    size_t extremes = 2;
    for (int ch = 0; ch < kDrawnChannels; ++ch)
        if (RecordVariant::toYesNo(log.GasListInfo(ch, 10)).value_or(false)) {
            channels.push_back({ch, GasValueFormat::ReadingOrder(channel[size_t(ch)])});
            extremes += 2 * size_t(channels.back().groups());
        }
    // One round of gaps keeps at most two codes per channel between each
    // two of those.
    const size_t perStep = extremes + 2 * (extremes - 1) * channels.size();
    // Steps whose kept samples always fit; the kept samples of a step often
    // coincide, so finer steps are tried first while they fit.
    const size_t safeSteps = std::max<size_t>(1, size_t(kPointCapacity) / perStep);
    for (size_t steps = size_t(kPointCapacity) / 3; steps > safeSteps; steps = steps * 3 / 4) {
        std::vector<qint64> finer = reduceBySteps(log, drawn, channels, steps, true, size_t(kPointCapacity));
        if (finer.size() <= size_t(kPointCapacity))
            return finer;
    }
    return reduceBySteps(log, drawn, channels, safeSteps, false);
}

} // namespace DrawnTrend
