/*
 * Reads the alarm trend ring from a memory image and turns its marked blocks into items with trend
 * files. The state of the ring decides the block order: a full ring starts at the oldest alarm, a
 * partly filled one follows the span the search found. Each block then passes through header A,
 * the record mark, header B and the samples, in that order, since each step relies on the one
 * before. A block that fails is logged and left, so the rest of the ring is still read.
 */
#include "records/clsAlarms.h"

#include "records/LogBlockHeader.h"
#include "records/TrendFileJournal.h"
#include "records/TrendLayout.h"
#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr MemoryMap::Area kRing = MemoryMap::AlarmTrend;

// Only the first ErasedProbeBytes bytes are looked at; a single byte that differs makes the block
// used.
bool erased(const ImageFile &image, qint32 block)
{
    for (int i = 0; i < MemoryMap::ErasedProbeBytes; ++i) {
        if (image.byteAt(block + i) != MemoryMap::ErasedByte)
            return false;
    }
    return true;
}

// The blocks to read, in the order the span search gives them.
QList<qint32> spanBlocks(qint32 start, qint32 end, int state)
{
    QList<qint32> blocks;
    qint32 cur = start;
    // The guard ends the walk even if end is never reached. A wrapped span from unit 7 to unit 2
    // gives 7, 8, 9, 0, 1, 2: the jump to the base skips the step below, so unit 0 is not missed.
    for (int guard = 0; guard <= kRing.unitCount; ++guard) {
        blocks << cur;
        if (state == RingWalk::Wrapped) {
            if (cur >= kRing.lastUnit()) {
                cur = kRing.base;
                state = RingWalk::AfterWrap;
                continue;
            }
        } else if (cur >= end) {
            break;
        }
        cur += kRing.unitSize;
    }
    return blocks;
}

// A full ring (no erased block): all ten blocks, from the one whose alarm
// moment is the oldest on around the ring.
QList<qint32> fullRingBlocks(const ImageFile &image)
{
    int oldest = 0;
    OaDate oldestDate;
    bool any = false;
    for (int k = 0; k < kRing.unitCount; ++k) {
        const QByteArray block = image.readBytes(kRing.unit(k), TrendLayout::AlarmBlock::kSamples);
        // Only the alarm moment is wanted: read it where header A lays it out.
        int st = TrendLayout::HeaderA::kEntries;
        // The number of gas entries varies and the date follows them, so entries are stepped over
        // until a byte names no slot. With two entries, st ends 2 * kSize past kEntries.
        while (st + TrendLayout::GasEntry::kSize < block.size()) {
            int flag = -1;
            if (LogBlockHeader::gasEntrySlot(quint8(block[st]), flag) < 0)
                break;
            st += TrendLayout::GasEntry::kSize;
        }
        const OaDate d = modBinaryDump::BytesToDate(block, st + TrendLayout::HeaderA::StartDate.offset);
        // A block without a readable date cannot be the oldest but is still listed below. If no
        // block has a date, the order starts at unit 0.
        if (d.isMissing())
            continue;
        if (!any || d < oldestDate) {
            any = true;
            oldest = k;
            oldestDate = d;
        }
    }
    QList<qint32> blocks;
    // With unit 7 the oldest of ten, the order is 7, 8, 9, 0 and on to 6.
    for (int i = 0; i < kRing.unitCount; ++i)
        blocks << kRing.unit((oldest + i) % kRing.unitCount);
    return blocks;
}

} // namespace

clsAlarms::clsAlarms() : LogCollection<clsAlarm>({.addResetsError = false, .clearOnlyOwnKeyed = false}) {}

bool clsAlarms::ReadBinaryLog(const QString &path)
{
    ImageFile image;
    QString error;
    if (!image.open(path, &error)) {
        CommLog::Write(QStringLiteral("Alarm trend scan: %1").arg(error));
        return false;
    }
    return ReadBinaryLog(image);
}

bool clsAlarms::ReadBinaryLog(const ImageFile &image)
{
    qint32 start = -1, end = -1;
    int state = RingWalk::Nothing;
    modBinaryDump::FindBlockRingSpan(image, start, end, state, m_unread);
    // Full: no block read is erased. A block the download could not read is
    // blank, yet not known to be erased, so it never makes the ring look
    // unwrapped; a ring of unread blocks only holds nothing to read.
    QList<qint32> blocks;
    bool anyErased = false;
    bool anyUsed = false;
    for (int k = 0; k < kRing.unitCount; ++k) {
        const qint32 unit = kRing.unit(k);
        // Only the probed bytes need to have been read for a block to count here; gaps further in
        // are checked per recording below.
        if (OverlapsAny(m_unread, unit, qint64(unit) + MemoryMap::ErasedProbeBytes))
            continue;
        (erased(image, unit) ? anyErased : anyUsed) = true;
    }
    if (anyUsed && !anyErased)
        blocks = fullRingBlocks(image);
    else if (start != -1 && state != RingWalk::Nothing)
        blocks = spanBlocks(start, end, state);
    else
        return false;

    for (const qint32 cur : blocks) {
        const QByteArray bytes = image.readBytes(cur, TrendLayout::AlarmBlock::kSize);
        if (quint8(bytes[0]) != MemoryMap::MarkByte || quint8(bytes[1]) != MemoryMap::MarkByte)
            continue;
        // The key comes from the block's address, so a second scan finds the same item and refills
        // it instead of adding another.
        const QString key = QStringLiteral(" L") + QString::number(cur);
        clsAlarm *item = Item(key);
        if (!item) {
            item = Add(key, 0);
            item->setInstrument(Instruments());
        }
        // Also restarts the record counters, so the samples of this pass are numbered from 1 in
        // the trend file.
        item->ClearDatas();
        int position = 0;
        bool ok = item->SetHeaderA(bytes, position, !(m_journal && m_journal->offDisk()));
        if (ok) {
            // Header B is read at the position the mark search leaves, so it is not tried when no
            // mark is found.
            ok = modBinaryDump::FindRecordMark(bytes, position) && item->SetHeaderB(bytes, position);
        }
        if (!ok) {
            // A recording whose headers were refused yields nothing.
            CommLog::Write(QStringLiteral("Alarm trend block at %1 refused.").arg(cur));
            setFailLine(QStringLiteral("Alarm trend block at %1 refused.").arg(cur));
            Remove(key);
            continue;
        }
        // The item stays in the collection with its headers, but no trend file is opened for it.
        if (OverlapsAny(m_unread, cur, qint64(cur) + TrendLayout::AlarmBlock::kRecordingSize)) {
            // Part of the recording was not read: its samples are not known.
            CommLog::Write(
                QStringLiteral("Alarm trend %1: part of it was not read.").arg(item->header().Names));
            continue;
        }
        TrendParts::TrendFileWriter trend;
        if (!trend.open(item->TrendFilePath(), m_journal)) {
            item->setError(true);
            CommLog::Write(
                QStringLiteral("Alarm trend %1: trend file cannot be written.").arg(item->header().Names));
            continue;
        }
        // Samples start at a fixed offset in the block, wherever header B ended.
        position = TrendLayout::AlarmBlock::kSamples;
        for (int k = 1; k <= TrendLayout::AlarmBlock::kSampleCount; ++k) {
            // The offset is negative before the alarm moment, 0 when k equals kMoment and positive
            // after it.
            if (!item->SetData(bytes, position, trend.device(), k - TrendLayout::AlarmBlock::kMoment)) {
                item->setError(true);
                CommLog::Write(QStringLiteral("Alarm trend %1: sample %2 not written.")
                                   .arg(item->header().Names)
                                   .arg(k));
                break;
            }
        }
        if (!trend.commit()) {
            item->setError(true);
            CommLog::Write(
                QStringLiteral("Alarm trend %1: trend file cannot be written.").arg(item->header().Names));
        }
        // Pending events run between blocks, so other handlers can see the collection while it is
        // only partly filled.
        QCoreApplication::processEvents();
    }
    // True means there were blocks to go through, not that each one was loaded; failures show in
    // the log and on the items.
    return true;
}
