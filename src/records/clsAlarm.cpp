/*
 * Holds one alarm trend in memory and decodes the block it comes from. Both header parsers work on
 * the same header and the first seven gas slots, and SetData then turns each 16-byte sample into
 * seven trend file records, one per channel 0..5 and one for the temperature. SetData takes its
 * times and scale factors from that header and those slots, so the headers must be parsed first.
 * Decoded samples go to the file device and not into m_samples. Accessors check their index,
 * returning a default or ignoring the write when it is out of range.
 */
#include "records/clsAlarm.h"

#include "records/LogBlockHeader.h"
#include "records/TrendLayout.h"
#include "records/TrendVariant.h"
#include "shared/CommLog.h"
#include "shared/modTrendFile.h"

#include <QFile>

using namespace TrendLayout;
namespace RV = RecordVariant;

clsAlarm::clsAlarm()
{
    ClearDatas();
}

void clsAlarm::ClearDatas()
{
    // The key stays, as the interval record's does: the collection and
    // SelectedItem find the item by it.
    m_seqNo = 0;
    m_dataCount = 0;
    m_duplicate = 0;
    m_error = false;
    for (int ch = 0; ch < 7; ++ch)
        m_recordCount[size_t(ch)] = 0;
    m_head.clear();
    for (int s = 0; s < kUsedSlots; ++s)
        m_gas[size_t(s)].clear();
    // A reload may have grown the table past 721 rows. With m_dataCount back at 0 the valid range
    // is 0..719 again, so the extra rows are dropped.
    if (m_samples.size() > size_t(kSamples + 1))
        m_samples.resize(kSamples + 1);
    for (int i = 0; i < kSamples; ++i) {
        AlarmSample &s = m_samples[size_t(i)];
        s.RowNo = 0;
        s.LoFlag = 0;
        for (int ch = 0; ch < 7; ++ch)
            s.Values[size_t(ch)] = 0;
    }
}

// The table keeps at least 721 rows and m_dataCount stays within its size, so an index accepted
// here can be used on m_samples unchecked. With 100 samples held, row 719 is still valid; after a
// reload of 1000, row 999 is the last.
bool clsAlarm::inSampleRange(qint64 index) const
{
    // Rows 0..719, or as many as a reloaded trend file held.
    return index >= 0 && index < std::max<qint64>(kSamples, m_dataCount);
}

OaDate clsAlarm::DateTimes(qint64 index) const
{
    return inSampleRange(index) ? m_samples[size_t(index)].DateTimes : OaDate(0);
}

void clsAlarm::setDateTimes(qint64 index, OaDate d)
{
    if (inSampleRange(index))
        m_samples[size_t(index)].DateTimes = d;
}

QVariant clsAlarm::GasListInfo(int gas, int kind) const
{
    if (gas < 0 || gas >= kUsedSlots)
        return RV::empty();
    return TrendVariant::gasInfo(m_gas[size_t(gas)], kind);
}

void clsAlarm::setGasListInfo(int gas, int kind, const QVariant &v)
{
    if (gas >= 0 && gas < kUsedSlots)
        TrendVariant::setGasInfo(m_gas[size_t(gas)], kind, v, TrendVariant::GasInfoDialect::Alarm);
}

void clsAlarm::setDataCount(qint64 v)
{
    m_dataCount = v < 0 ? 0 : std::min<qint64>(v, kSamples);
}

QVariant clsAlarm::GasBaseInfo(int kind) const
{
    return TrendVariant::headerInfo(m_head, kind);
}

void clsAlarm::setGasBaseInfo(int kind, const QVariant &v)
{
    TrendVariant::setHeaderInfo(m_head, kind, v);
}

qint16 clsAlarm::LoFlag(qint64 index) const
{
    return inSampleRange(index) ? m_samples[size_t(index)].LoFlag : qint16(0);
}

float clsAlarm::Value(int gas, qint64 index) const
{
    if (gas < 0 || gas >= kUsedSlots || !inSampleRange(index))
        return 0;
    return m_samples[size_t(index)].Values[size_t(gas)];
}

void clsAlarm::setValue(int gas, qint64 index, float v)
{
    if (gas >= 0 && gas < kUsedSlots && inSampleRange(index))
        m_samples[size_t(index)].Values[size_t(gas)] = v;
}

bool clsAlarm::SetHeaderA(const QByteArray &data, int &st, bool makeFolders)
{
    // No debug exception and no 45 s bar-hole exception for the alarm trend.
    const TrendParts::HeaderAOptions options{QStringLiteral("al"), false, false, makeFolders};
    return TrendParts::parseHeaderA(data, st, m_head, std::span(m_gas).first(7), options);
}

int clsAlarm::Port2Ch(int port) const
{
    return LogBlockHeader::portSlot(m_gas, port);
}

bool clsAlarm::SetHeaderB(const QByteArray &data, int &st)
{
    TrendParts::HeaderBOptions options;
    options.unlistedInLists = false; // only entries 18-23 take tag 26/27 bytes
    options.hydrogenSlot = nullptr;  // slot 7 stays unfilled
    // The parser takes st by reference, so the start is kept for the log line.
    const int at = st;
    if (TrendParts::parseHeaderB(data, st, m_head, std::span(m_gas).first(7), options))
        return true;
    CommLog::Write(QStringLiteral("Alarm trend %1: header B at %2 refused.").arg(m_head.Names).arg(at));
    return false;
}

// Moves st on by one sample even when the block is too short, and returns false at the first
// failed write; channels written before it stay in the device.
bool clsAlarm::SetData(const QByteArray &data, int &st, QIODevice &tf, int offset)
{
    BlockReader r(data);
    const int at = st;
    st += AlarmPoint::kSize;
    if (!r.has(at, AlarmPoint::kSize))
        return false;
    // A mask of 0xFF counts as no channel present, but the raw byte is kept because the
    // temperature test below tells 0xFF from 0.
    const int maskRead = r.u8(at, AlarmPoint::Mask);
    const int mask = maskRead == 0xFF ? 0 : maskRead;
    const quint8 signs = r.u8(at, AlarmPoint::Signs);
    const OaDate t = TrendVariant::addWholeSeconds(m_head.Dates, qint64(offset) * m_head.Interval);
    for (int ch = 0; ch < 6; ++ch) {
        // Counted for absent channels too, which get a no-data record, so record n means the same
        // sample in each channel.
        const qint64 record = ++m_recordCount[size_t(ch)];
        float value = TrendParts::kNoData;
        int flag = 0;
        const LogGasSlot &g = m_gas[size_t(ch)];
        if ((mask >> ch & 1) && g.Enable) {
            const int code = at + AlarmPoint::kValues + 2 * ch;
            const auto w = TrendParts::decodeWord(r.u8(code), r.u8(code + 1));
            if (w.sentinel) {
                value = float(w.value);
            } else {
                // A word of 123 with a factor of 0.1 gives 12.3, negated if the channel's sign bit
                // is set. A range of 1 on channel 2 gives flag 4. Sentinels above skip scaling,
                // sign and flag.
                value = float(double(w.range ? g.Desit_l : g.Desit) * w.value);
                if (signs >> ch & 1)
                    value = -value;
                flag = w.range << ch;
            }
        }
        if (!modTrendFile::WriteTrendValue(tf, record, ch + 1, value, t, flag))
            return false;
    }
    const quint8 hi = r.u8(at + AlarmPoint::Temperature.offset);
    const quint8 lo = r.u8(at + AlarmPoint::Temperature.offset + 1);
    float temperature = TrendParts::kNoData;
    // Signed tenths, high byte first: 0xFF 0x9C is -100, so -10.0. The bytes FF FF mean no data
    // only under a mask of 0xFF; under another nonzero mask they are -0.1.
    if (maskRead != 0 && !(maskRead == 0xFF && hi == 0xFF && lo == 0xFF))
        temperature = float(double(qint16(quint16(hi << 8 | lo))) / 10.0);
    const qint64 record = ++m_recordCount[TrendParts::kTemperatureSlot];
    return modTrendFile::WriteTrendValue(tf, record, TrendParts::kTemperatureSlot + 1, temperature, t, 0);
}

QString clsAlarm::TrendFilePath() const
{
    return TrendParts::trendFilePath(m_head.FolderID, m_head.Names);
}
