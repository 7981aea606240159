/*
 * Holds one interval log: its header, gas table, samples and events. The block parsers SetHeaderA,
 * SetHeaderB, SetData and SetTrailer each decode the bytes at st and move st on. SetHeaderA must
 * come before SetData, which needs the start date, interval and gas resolutions. SetData writes
 * samples straight to the trend file and keeps events in m_events; m_samples is filled through
 * AddValue and the setters. getOrder and SerchValue view both lists as one time line and return a
 * sample as its index plus one, an event as the negative of that, and 0 for nothing.
 */
#include "records/clsInterval.h"

#include "records/LogBlockHeader.h"
#include "records/TrendLayout.h"
#include "records/TrendVariant.h"
#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modTrendFile.h"

#include <QFile>

#include <cmath>

using namespace TrendLayout;
using namespace TrendVariant;
namespace RV = RecordVariant;

clsInterval::clsInterval()
{
    ClearDatas();
}

void clsInterval::ClearDatas()
{
    // The key stays: the collection finds the item by it, and so must SelectedItem and Clear.
    m_seqNo = 0;
    m_samples.clear();
    m_events.clear();
    // Lets the note about too many events be logged once more for the next log read into this
    // item.
    m_eventOverflowNoted = false;
    for (int ch = 0; ch < 8; ++ch)
        m_sampleCount[size_t(ch)] = 0;
    m_duplicate = 0;
    m_error = false;
    m_head.clear();
    for (int slot = 0; slot < 8; ++slot)
        m_gas[size_t(slot)].clear();
}

// ---- events and samples -------------------------------------------------------

int clsInterval::AddEvents(int gas, OaDate dates, qint32 code, OaDate baseDate, const QString &commonData)
{
    if (gas < 0 || gas >= kSlots)
        return -1;
    int found = -1;
    // Looks from the end, where the latest additions are. An entry is shared only if its time
    // matches and this gas has no code in it yet: codes for gas 0 and gas 3 at one time share an
    // entry, while a second code for gas 0 at that time opens a new one, so no code is
    // overwritten.
    for (int i = int(m_events.size()) - 1; i >= 0; --i) {
        const TrendEvent &e = m_events[size_t(i)];
        if (e.DateTimes == dates && e.Codes[size_t(gas)] == TrendParts::kNoData) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        if (int(m_events.size()) == kEventCapacity && !m_eventOverflowNoted) {
            // The instrument's own program kept 2049 entries and dropped the rest;
            // we keep them all, but say so, as the log is unusually busy.
            m_eventOverflowNoted = true;
            CommLog::Write(QStringLiteral("Log %1: more than %2 event entries, all kept.")
                               .arg(m_head.Names)
                               .arg(kEventCapacity));
        }
        TrendEvent e;
        // Each column starts as kNoData, the mark the search above takes for a free place.
        for (int s = 0; s < 8; ++s)
            e.Codes[size_t(s)] = TrendParts::kNoData;
        m_events.push_back(e);
        found = int(m_events.size()) - 1;
    }
    TrendEvent &e = m_events[size_t(found)];
    e.DateTimes = dates;
    e.Codes[size_t(gas)] = float(code);
    // These two belong to the whole entry, so for gases that share it the last call wins.
    e.BaseDate = baseDate;
    e.CommonData = commonData;
    return found;
}

// Puts a value into the row for its time and returns the row's index, or -1 if it was refused.
// Unlike events, there is one row per time: a second value for the same gas and time replaces the
// first.
int clsInterval::AddValue(int gas, OaDate dates, float value)
{
    if (gas < 0 || gas >= kSlots)
        return -1;
    int found = -1;
    for (int i = int(m_samples.size()) - 1; i >= 0; --i) {
        if (m_samples[size_t(i)].DateTimes == dates) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        // The limit stops new rows only; values for a time already in the list are still accepted.
        if (m_samples.size() > size_t(kSampleLimit))
            return -1;
        TrendSample s;
        for (int g = 0; g < 8; ++g)
            s.Values[size_t(g)] = TrendParts::kNoData;
        m_samples.push_back(s);
        found = int(m_samples.size()) - 1;
    }
    m_samples[size_t(found)].DateTimes = dates;
    m_samples[size_t(found)].Values[size_t(gas)] = value;
    return found;
}

// A count outside the range is ignored, not clamped. A smaller count drops the last entries, a
// larger one adds default ones.
void clsInterval::setEventCount(qint64 v)
{
    if (v < 0 || v > 1000000)
        return;
    m_events.resize(size_t(v));
}

// Works like setEventCount, but a count equal to kSampleLimit is refused too.
void clsInterval::setDataCount(qint64 v)
{
    if (v < 0 || v >= kSampleLimit)
        return;
    m_samples.resize(size_t(v));
}

// Grows the list when needed. Writing at 5 into a list of three leaves 3 and 4 as default samples.
void clsInterval::setSample(size_t at, const TrendSample &s)
{
    if (at >= m_samples.size())
        m_samples.resize(at + 1);
    m_samples[at] = s;
}

// ---- indexed accessors ---------------------------------------------------------

QVariant clsInterval::GasEvent(int gas, qint64 index) const
{
    // A gas or index out of range gives the empty Variant, so callers may ask without checking the
    // counts first.
    if (gas < 0 || gas >= kSlots || index < 0 || index >= EventCount())
        return RV::empty();
    return RV::fromSingle(m_events[size_t(index)].Codes[size_t(gas)]);
}

void clsInterval::setGasEvent(int gas, qint64 index, const QVariant &v)
{
    // The result is empty when the Variant does not convert to a number. The old code then stays,
    // and d is read only after that test.
    const auto d = RV::toSingle(v);
    if (gas < 0 || gas >= kSlots || index < 0 || index >= EventCount() || !d)
        return;
    m_events[size_t(index)].Codes[size_t(gas)] = *d;
}

QVariant clsInterval::ComEvent(qint64 index) const
{
    if (index < 0 || index >= EventCount())
        return RV::empty();
    return RV::fromText(m_events[size_t(index)].CommonData);
}

void clsInterval::setComEvent(qint64 index, const QVariant &v)
{
    if (index < 0 || index >= EventCount())
        return;
    m_events[size_t(index)].CommonData = RV::toText(v);
}

OaDate clsInterval::StartTime(qint64 index) const
{
    // An index out of range gives the zero date, which cannot be told from a stored zero.
    return index >= 0 && index < DataCount() ? m_samples[size_t(index)].StartTime : OaDate(0);
}

void clsInterval::setStartTime(qint64 index, OaDate d)
{
    if (index >= 0 && index < DataCount())
        m_samples[size_t(index)].StartTime = d;
}

OaDate clsInterval::DateTimes(qint64 index) const
{
    return index >= 0 && index < DataCount() ? m_samples[size_t(index)].DateTimes : OaDate(0);
}

void clsInterval::setDateTimes(qint64 index, OaDate d)
{
    if (index >= 0 && index < DataCount())
        m_samples[size_t(index)].DateTimes = d;
}

OaDate clsInterval::EventDateTimes(qint64 index) const
{
    return index >= 0 && index < EventCount() ? m_events[size_t(index)].DateTimes : OaDate(0);
}

void clsInterval::setEventDateTimes(qint64 index, OaDate d)
{
    if (index >= 0 && index < EventCount())
        m_events[size_t(index)].DateTimes = d;
}

QVariant clsInterval::GasValue(int gas, qint64 index) const
{
    if (gas < 0 || gas >= kSlots || index < 0 || index >= DataCount())
        return RV::empty();
    return RV::fromSingle(m_samples[size_t(index)].Values[size_t(gas)]);
}

void clsInterval::setGasValue(int gas, qint64 index, const QVariant &v)
{
    const auto d = RV::toSingle(v);
    if (gas < 0 || gas >= kSlots || index < 0 || index >= DataCount() || !d)
        return;
    m_samples[size_t(index)].Values[size_t(gas)] = *d;
}

qint16 clsInterval::LoFlag(qint64 index) const
{
    return index >= 0 && index < DataCount() ? m_samples[size_t(index)].LoFlag : qint16(0);
}

// ---- header and gas table by kind -----------------------------------------------

QVariant clsInterval::GasBaseInfo(int kind) const
{
    // The end date that SetTrailer reads is answered here; other kinds go to the shared header
    // lookup.
    if (kind == 3)
        return RV::fromDate(m_head.Last);
    return headerInfo(m_head, kind);
}

void clsInterval::setGasBaseInfo(int kind, const QVariant &v)
{
    setHeaderInfo(m_head, kind, v);
}

QVariant clsInterval::GasListInfo(int gas, int kind) const
{
    if (gas < 0 || gas > 7)
        return RV::empty();
    return gasInfo(m_gas[size_t(gas)], kind);
}

void clsInterval::setGasListInfo(int gas, int kind, const QVariant &v)
{
    if (gas < 0 || gas > 7)
        return;
    setGasInfo(m_gas[size_t(gas)], kind, v, GasInfoDialect::Interval);
}

// ---- time merge and searches -----------------------------------------------------

qint64 clsInterval::getOrder()
{
    // Steps through both lists in time order, one item per call. With samples at 10:00:00 and
    // 10:01:00, an event at 10:00:30 and both cursors at 0, the calls return 1, -1, 2 and then 0.
    // Both lists must be in time order for this to hold.
    if (m_sampleCursor < DataCount()) {
        if (m_eventCursor >= 0 && m_eventCursor < EventCount()) {
            const qint64 d = wholeSeconds(m_events[size_t(m_eventCursor)].DateTimes) -
                             wholeSeconds(m_samples[size_t(std::max<qint64>(m_sampleCursor, 0))].DateTimes);
            // Only an event that is earlier by at least a whole second goes first; on a tie the
            // sample does.
            if (d < 0) {
                const qint64 e = m_eventCursor++;
                return -(e + 1);
            }
        }
        return ++m_sampleCursor;
    }
    // The samples are used up, so the remaining events follow one by one.
    if (m_eventCursor < EventCount()) {
        const qint64 e = m_eventCursor++;
        return -(e + 1);
    }
    return 0;
}

namespace {
// Finds the earliest entry that is strictly later than the given date, or -1. The whole list from
// start is checked, so it need not be sorted. Among equal times the last one wins: with 10:00,
// 10:05 and 10:05, a search from 10:00 gives index 2.
template <class List>
qint64 searchLater(const List &list, OaDate dates, qint64 start)
{
    qint64 best = -1;
    for (qint64 i = std::max<qint64>(start, 0); i < qint64(list.size()); ++i) {
        const OaDate t = list[size_t(i)].DateTimes;
        if (t > dates && (best < 0 || t <= list[size_t(best)].DateTimes))
            best = i;
    }
    return best;
}
} // namespace

// The index is zero-based with -1 for none, unlike the signed numbers of SerchValue.
qint64 clsInterval::SerchDatas(OaDate dates, qint64 start) const
{
    return searchLater(m_samples, dates, start);
}

qint64 clsInterval::SerchEvent(OaDate dates, qint64 start) const
{
    return searchLater(m_events, dates, start);
}

// Gives the next item after a date from either list, coded as in getOrder. A date not strictly
// between the two bounds gives 0, the same answer as when nothing later exists.
qint64 clsInterval::SerchValue(OaDate dates) const
{
    const OaDate low = OaDate::fromParts(1998, 1, 1);
    const OaDate high = OaDate::fromParts(2199, 1, 1);
    if (!(dates > low && dates < high))
        return 0;
    qint64 i = SerchDatas(dates, 0);
    qint64 e = SerchEvent(dates, 0);
    if (i >= 0 && !(m_samples[size_t(i)].DateTimes > low))
        i = -1;
    if (e >= 0 && !(m_events[size_t(e)].DateTimes > low))
        e = -1;
    if (i >= 0 && e < 0)
        return i + 1;
    if (e >= 0 && i < 0)
        return -(e + 1);
    // The cases with just one hit are done, so a missing sample here means that there is no event
    // either.
    if (i < 0)
        return 0;
    // Compared to the second, as the original compared the formatted texts; the event wins a tie.
    if (wholeSeconds(m_samples[size_t(i)].DateTimes) >= wholeSeconds(m_events[size_t(e)].DateTimes))
        return -(e + 1);
    return i + 1;
}

// ---- block parsers ---------------------------------------------------------------

bool clsInterval::SetHeaderA(const QByteArray &data, int &st, bool makeFolders)
{
    const TrendParts::HeaderAOptions options{QStringLiteral("iv"), true, true, makeFolders};
    const bool ok = TrendParts::parseHeaderA(data, st, m_head, std::span(m_gas).first(7), options);
    // Events are dated from the last sample. Until one has been read, they count from the start of
    // the log.
    m_lastDataTime = m_head.Dates;
    return ok;
}

int clsInterval::Port2Ch(int port) const
{
    return LogBlockHeader::portSlot(m_gas, port);
}

bool clsInterval::SetHeaderB(const QByteArray &data, int &st)
{
    TrendParts::HeaderBOptions options;
    options.unlistedInLists = true;
    options.hydrogenSlot = &m_gas[TrendParts::kHydrogenSlot];
    return TrendParts::parseHeaderB(data, st, m_head, std::span(m_gas).first(8), options);
}

// Decodes one data word: a run of equal samples, an event, or a kind that is skipped. st moves
// past the word before anything is checked, so it has advanced even when false is returned. False
// means that the word or its text is cut off, the channel is not allowed, or the trend file could
// not be written.
bool clsInterval::SetData(const QByteArray &data, int &st, QIODevice &tf)
{
    BlockReader r(data);
    const int at = st;
    st += DataWord::kSize;
    if (!r.has(at, DataWord::kSize))
        return false;
    const int kind = r.u8(at, DataWord::Kind);
    // The low four bits of the kind byte name the channel. Numbers 10 and 9 stand for temperature
    // and hydrogen and are moved to their slots, so a kind of 0xB9 concerns hydrogen.
    int ch = kind & 15;
    if (ch == 10)
        ch = TrendParts::kTemperatureSlot;
    else if (ch == 9)
        ch = TrendParts::kHydrogenSlot;
    const quint8 hi = r.u8(at), lo = r.u8(at + 1);

    if (kind >= DataWord::kRunMin) {
        const int n = r.u8(at, DataWord::Count);
        // A channel beyond the eight value columns of a trend record would land on
        // the flag word and the next record's date: refuse it.
        if (n > 0 && ch > 7)
            return false;
        if (ch > 7)
            return true; // no samples, and no gas slot to look up for the value
        const auto w = TrendParts::decodeWord(hi, lo);
        float value;
        quint16 flags = 0;
        // A sentinel is a mark and not a reading: its number is stored unscaled and without a
        // range flag.
        if (w.sentinel) {
            value = float(w.value);
        } else if (ch == TrendParts::kTemperatureSlot) {
            // Temperature uses all 16 bits as signed tenths: 0x00FA is 250 and gives 25.0, 0xFFF6
            // is -10 and gives -1.0.
            value = float(double(qint16(quint16(hi << 8 | lo))) / 10.0);
            flags = quint16(w.range << ch);
        } else if (ch == TrendParts::kHydrogenSlot) {
            // Hydrogen has one resolution, taken from the header, for both ranges.
            value = float(double(m_head.H2Desit) * w.value);
            flags = quint16(w.range << ch);
        } else {
            const LogGasSlot &g = m_gas[size_t(ch)];
            // The range chooses the resolution. With a Desit of 0.1, a word value of 215 outside
            // the low range becomes 21.5. The flag goes to the channel's own bit, so range 1 on
            // channel 3 sets 8.
            value = float(double(w.range ? g.Desit_l : g.Desit) * w.value);
            flags = quint16(w.range << ch);
        }
        for (int k = 0; k < n; ++k) {
            // Each channel counts its own records, so runs of different channels may come in any
            // order and still meet in the same record. The first sample lies one interval after
            // the start: with an interval of 60, record 3 is dated 180 seconds after it.
            const qint64 record = ++m_sampleCount[size_t(ch)];
            const OaDate t = addWholeSeconds(m_head.Dates, record * m_head.Interval);
            m_lastDataTime = t;
            if (!modTrendFile::WriteTrendValue(tf, record, ch + 1, value, t, flags))
                return false;
        }
        return true;
    }
    if (kind >= DataWord::kEventMin) {
        const int e = r.u8(at, DataWord::Count);
        // Event 5 becomes -10005.
        const qint32 code = -10000 - e;
        if (ch >= 11 && ch <= 14)
            return false;
        QString common;
        if (e == DataWord::kCommonDataEvent) {
            // This event is followed by a text. Only when it is complete does st move past it as
            // well; otherwise st stays right behind the word.
            if (!r.has(at + DataWord::Text.offset, DataWord::Text.width))
                return false;
            common = modBinaryDump::BytesToText(data, at + DataWord::Text.offset, DataWord::Text.width);
            st += DataWord::Text.width;
        }
        // For an event the word holds seconds after the last sample read, whichever channel that
        // was: 0x003C means 60 seconds later.
        const OaDate t = addWholeSeconds(m_lastDataTime, quint16(hi << 8 | lo));
        // Channel 15 addresses all eight slots. AddEvents gathers their codes in one entry if
        // those places are free.
        const int first = ch == 15 ? 0 : ch;
        const int last = ch == 15 ? 7 : ch;
        for (int g = first; g <= last; ++g)
            AddEvents(g, t, code, m_head.Dates, common);
        return true;
    }
    return true; // words below 0xB0 carry nothing for us
}

// Reads the average, maximum and minimum of each listed gas and then the end date of the log. On
// success st stands behind that date; on failure it is moved by kFailSkip from the point reached,
// and entries read before stay in the gas table.
bool clsInterval::SetTrailer(const QByteArray &data, int &st)
{
    BlockReader r(data);
    const int start = st;
    auto fail = [&]() {
        st += Trailer::kFailSkip;
        return false;
    };
    st = start + Trailer::kEntries;
    for (;;) {
        // The first byte names the slot, so gases may be left out or come in any order: kBase + 2
        // fills slot 2. A byte outside the six codes ends the list.
        const int code = r.peek(st);
        if (code < TrailerEntry::kBase || code >= TrailerEntry::kBase + 6)
            break;
        if (!r.has(st, TrailerEntry::kSize))
            return fail();
        LogGasSlot &g = m_gas[size_t(code - TrailerEntry::kBase)];
        const quint8 signs = r.u8(st, TrailerEntry::Signs);
        struct Field {
            BlockField code;
            float *value;
            OaDate *date;
            BlockField dateField;
            int bit;
            int sign;
        };
        // One line per figure: its word, target, date, low-range bit in LoFlag and sign bit. The
        // average has neither a date nor a sign bit. A LoFlag of 96 (32 + 64) means that average
        // and maximum were read in the low range.
        const Field fields[3] = {
            {TrailerEntry::Avr, &g.Avr, nullptr, {}, 32, 0},
            {TrailerEntry::Max, &g.Max, &g.MaxDate, TrailerEntry::MaxDate, 64, 1},
            {TrailerEntry::Min, &g.Min, &g.MinDate, TrailerEntry::MinDate, 128, 2},
        };
        for (const Field &f : fields) {
            const auto w = TrendParts::decodeWord(r.u8(st + f.code.offset), r.u8(st + f.code.offset + 1));
            // A sentinel is stored as it is. The date bytes are not read, and neither range flag
            // nor sign is applied.
            if (w.sentinel) {
                *f.value = float(w.value);
                if (f.date)
                    *f.date = OaDate::missing();
                continue;
            }
            *f.value = float(double(w.range ? g.Desit_l : g.Desit) * w.value);
            if (w.range)
                g.LoFlag |= f.bit;
            if (f.date)
                *f.date = modBinaryDump::BytesToDate(data, st + f.dateField.offset);
            // The minus sign is kept in the entry's sign byte: a minimum of 12 with bit 2 set
            // becomes -12.
            if (f.sign && (signs & f.sign))
                *f.value = -*f.value;
        }
        st += TrailerEntry::kSize;
    }
    const int end = st;
    // There must be room for the byte that ended the list and for the date.
    if (!r.has(end, 1 + Trailer::EndDate.width))
        return fail();
    const int dateAt = end + Trailer::EndDate.offset;
    // Two kNoDate bytes mean that the log has no end date, so they must not be decoded as one.
    if (r.u8(dateAt) == Trailer::kNoDate && r.u8(dateAt + 1) == Trailer::kNoDate)
        m_head.Last = OaDate::missing();
    else
        m_head.Last = modBinaryDump::BytesToDate(data, dateAt);
    st = dateAt + Trailer::EndDate.width;
    return true;
}

// Built from the folder and name in the header, so it is meaningful only once the header has been
// filled.
QString clsInterval::TrendFilePath() const
{
    return TrendParts::trendFilePath(m_head.FolderID, m_head.Names);
}
