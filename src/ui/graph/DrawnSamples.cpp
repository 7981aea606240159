#include "ui/graph/DrawnSamples.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsInterval.h"
#include "shared/modGasCommon.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace DrawnTrend {

namespace {

constexpr int kStoredChannels = 8; // the condensing compares all of them

GasValueFormat::Reading readingOf(const TrendSample &s, int ch)
{
    return {s.Values[size_t(ch)], bool((s.LoFlag >> ch) & 1)};
}

// A drawn channel with the order of its readings and, per condensed sample,
// whether it holds a value code there; made once for the reduction.
struct DrawnChannel {
    int ch;
    GasValueFormat::ReadingOrder order;
    std::vector<char> code; // not vector<bool>: read in the reduction's inner loop
    int groups() const { return order.RangesApart() ? 2 : 1; }
};

// Positions in `drawn` are what the reduction keeps, sorted and unique.
using Positions = std::vector<size_t>;

void sortUnique(Positions &p)
{
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
}

// The positions `steps` equal steps of `drawn` keep: each step's first and
// last sample and, per channel, the lowest and highest reading of each group
// that ranks among itself (one group in one unit, whichever range each was
// logged in; each range apart where the units do not convert).
Positions stepExtremes(const clsInterval &log, const std::vector<qint64> &drawn,
                       const std::vector<DrawnChannel> &channels, size_t steps)
{
    Positions kept;
    kept.reserve(size_t(kPointCapacity) + 64);
    Positions step;
    const size_t total = drawn.size();
    for (size_t s = 0; s < steps; ++s) {
        const size_t from = total * s / steps, to = total * (s + 1) / steps;
        if (from >= to)
            continue;
        step.clear();
        step.push_back(from);
        step.push_back(to - 1);
        for (const DrawnChannel &c : channels) {
            struct Extremes {
                bool seen = false;
                GasValueFormat::Reading lo, hi;
                size_t loAt = 0, hiAt = 0;
            };
            std::array<Extremes, 2> group;
            for (size_t k = from; k < to; ++k) {
                // A value code is no reading: it never takes the place of the
                // step's lowest (an oxygen dip beside a no-data sample stays
                // drawn).
                if (c.code[k])
                    continue;
                const GasValueFormat::Reading r = readingOf(log.sample(drawn[k]), c.ch);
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
                    step.push_back(e.loAt);
                    step.push_back(e.hiAt);
                }
        }
        // The steps follow each other: sorted step by step, all are.
        sortUnique(step);
        kept.insert(kept.end(), step.begin(), step.end());
    }
    return kept;
}

// What every gap needs: of each run of value codes of a channel its first
// and last code and the readings right before and after it. The line then
// ends on the last reading before the gap, resumes with its flat step from
// the last code, and crosses no code.
Positions gapSamples(const std::vector<DrawnChannel> &channels, size_t total)
{
    Positions keep;
    for (const DrawnChannel &c : channels)
        for (size_t k = 0; k < total; ++k) {
            if (!c.code[k])
                continue;
            if (k == 0 || !c.code[k - 1]) {
                if (k > 0)
                    keep.push_back(k - 1);
                keep.push_back(k);
            }
            if (k + 1 == total || !c.code[k + 1]) {
                keep.push_back(k);
                if (k + 1 < total)
                    keep.push_back(k + 1);
            }
        }
    sortUnique(keep);
    return keep;
}

// The points whose line from the point before would cross a code of the
// channel: the point holds a reading, and a code lies between the two
// samples (whatever the point before holds: a flat step from an earlier code
// would cross the later one).
std::vector<int> linesAcrossCodes(const DrawnChannel &c, const Positions &kept)
{
    std::vector<int> breaks;
    // codesBefore[k]: codes among the condensed samples before position k.
    std::vector<int> codesBefore(c.code.size() + 1, 0);
    for (size_t k = 0; k < c.code.size(); ++k)
        codesBefore[k + 1] = codesBefore[k] + (c.code[k] ? 1 : 0);
    for (size_t j = 1; j < kept.size(); ++j) {
        const size_t a = kept[j - 1], b = kept[j];
        if (!c.code[b] && codesBefore[b] > codesBefore[a + 1])
            breaks.push_back(int(j));
    }
    return breaks;
}

} // namespace

DrawnPoints DrawnPointsOf(const clsInterval &log)
{
    DrawnPoints out;
    const qint64 n = log.DataCount();
    std::vector<qint64> &drawn = out.samples;
    if (n <= 0)
        return out;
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
    // A run of equal samples is drawn as its first and last sample: a value
    // code and the readings beside it always differ, so every code and the
    // readings right before and after it are among them.
    qint64 last = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (i == 0 || i == n - 1 || differs(i, log.sample(last)) || differs(i + 1, log.sample(last))) {
            drawn.push_back(i);
            last = i;
        }
    }
    if (qint64(drawn.size()) <= kPointCapacity)
        return out;
    out.reduced = true;

    // Too many for the graph: steps of the drawn samples keep their first
    // and last sample and every drawn channel's lowest and highest, so peaks
    // and the whole time span stay on the graph; every gap keeps the samples
    // it needs (gapSamples) while they fit.
    const size_t total = drawn.size();
    std::vector<DrawnChannel> channels;
    size_t perStep = 2;
    for (int ch = 0; ch < kDrawnChannels; ++ch)
        if (RecordVariant::toYesNo(log.GasListInfo(ch, 10)).value_or(false)) {
            DrawnChannel c{ch, GasValueFormat::ReadingOrder(channel[size_t(ch)]), std::vector<char>(total)};
            for (size_t k = 0; k < total; ++k)
                c.code[k] = modGasCommon::IsNoReading(log.sample(drawn[k]).Values[size_t(ch)]);
            perStep += 2 * size_t(c.groups());
            channels.push_back(std::move(c));
        }
    // The counts of steps tried, finer first: the kept samples of a step
    // often coincide. safeSteps always fit; with every gap kept as well, the
    // steps may grow to four times that length before the gaps give way.
    const size_t capacity = size_t(kPointCapacity);
    const size_t safeSteps = std::max<size_t>(1, capacity / perStep);
    const size_t coarsest = std::max<size_t>(1, safeSteps / 4);
    std::vector<size_t> schedule;
    for (size_t steps = capacity / 3; steps > safeSteps; steps = steps * 3 / 4)
        schedule.push_back(steps);
    const size_t safeAt = schedule.size();
    schedule.push_back(safeSteps);
    for (size_t steps = safeSteps * 3 / 4; steps > coarsest; steps = steps * 3 / 4)
        schedule.push_back(steps);
    if (safeSteps > coarsest)
        schedule.push_back(coarsest);

    // The finest steps among schedule[0..last] whose samples, with `gaps`,
    // fit: tried in turn down to safeSteps, the coarser ones by halving
    // (coarser steps keep fewer). Empty when even the last do not fit. The
    // extremes of each count of steps are worked out once.
    std::vector<Positions> extremesAt(schedule.size());
    auto finest = [&](size_t last, const Positions &gaps) {
        Positions best;
        auto fits = [&](size_t at) {
            if (extremesAt[at].empty())
                extremesAt[at] = stepExtremes(log, drawn, channels, schedule[at]);
            const Positions &extremes = extremesAt[at];
            Positions both;
            std::set_union(extremes.begin(), extremes.end(), gaps.begin(), gaps.end(),
                           std::back_inserter(both));
            if (both.size() > capacity)
                return false;
            best = std::move(both);
            return true;
        };
        for (size_t at = 0; at <= std::min(safeAt, last); ++at)
            if (fits(at))
                return best;
        if (last <= safeAt || !fits(last))
            return best;
        size_t lo = safeAt + 1, hi = last; // schedule[hi] fits, and best holds its samples
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (fits(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return best; // of schedule[hi], the last that fitted
    };
    Positions kept;
    const Positions gaps = gapSamples(channels, total);
    if (gaps.size() + 2 <= capacity)
        kept = finest(schedule.size() - 1, gaps);
    // Codes too many for the graph: the steps alone, with the lines across
    // codes broken below.
    if (kept.empty())
        kept = finest(safeAt, Positions{});

    // Whatever the steps kept, no line crosses a code.
    for (const DrawnChannel &c : channels)
        out.breaks[size_t(c.ch)] = linesAcrossCodes(c, kept);
    std::vector<qint64> samples;
    samples.reserve(kept.size());
    for (size_t k : kept)
        samples.push_back(drawn[k]);
    drawn = std::move(samples);
    return out;
}

std::vector<qint64> DrawnSamples(const clsInterval &log, bool *reduced)
{
    DrawnPoints p = DrawnPointsOf(log);
    if (reduced)
        *reduced = p.reduced;
    return std::move(p.samples);
}

} // namespace DrawnTrend
