// Downloading the instrument's log memory into the memory image file, block
// by block, handing the image to the log collections, and the FRAM listing.
//
// A download is good only when every block it asked for was stored. A block
// that fails still lets the fast download go on with the next transfer, so
// one worn cell does not keep every log of the instrument out for good; the
// blocks it could not read are listed and erased in the image, and the store
// leaves out every log that touches them. A block the link took whole and
// good stays in the image whatever failed after it, so its logs are stored;
// so does one the attempt before a retry took and the retry did not, as long
// as both attempts spoke to the same instrument on the same connection.
#include "link/uclZnif.h"

#include "link/InfraredTransport.h"
#include "link/LinkGlobals.h"
#include "link/LinkTexts.h"
#include "link/WireFrame.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/MemoryMap.h"
#include "shared/OaDate.h"
#include "shared/SystemWords.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QBitArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <iterator>
#include <limits>

namespace {
constexpr int TextDumpStarted = uclZnif::TextDumpListStarted;
constexpr int TextDumpFinished = uclZnif::TextDumpListFinished;
constexpr int FramPageSize = 128;
constexpr int DumpLineDigits = 32;

QByteArray hex4(int value)
{
    return QByteArray::number(value & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

QString hex6(qint64 value)
{
    return QString::number(value, 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

void logText(int number, const QVariantList &args)
{
    CommLog::Write(modMain::LoadResText(number, args));
}

// The line written after every block: the same text for all the blocks of one
// second, so it is built once a second and not once a block (its date and
// number texts cost more than the rest of a block's bookkeeping).
class FinishedLine {
public:
    void write(const QElapsedTimer &clock)
    {
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        const qint64 elapsed = clock.elapsed() / 1000;
        if (m_text.isNull() || second != m_second || elapsed != m_elapsed) {
            m_text = modMain::LoadResText(TextDumpFinished,
                                          {modMain::NowText(), modMain::ElapsedText(clock.elapsed())});
            m_second = second;
            m_elapsed = elapsed;
        }
        CommLog::Write(m_text);
    }

private:
    QString m_text;
    qint64 m_second = -1;
    qint64 m_elapsed = -1;
};

// The line of an attempt that begins, or ends, with another instrument or
// link than the attempt before it.
constexpr char kNothingKeptLine[] = "= another instrument or link: nothing of the attempt before is kept =";

// The erased record a listing page is filled up with.
const QString ErasedLine = QString(DumpLineDigits, QLatin1Char('F'));

// Blocks of the log areas, as the fast download fetches them.
struct Region {
    int first;
    int last;
    int recordSize;
};
constexpr Region PowerEventBlocks{0, 127, 256};
constexpr Region SettingEventBlocks{128, 255, 512};
constexpr int AlarmTrendFirstBlock = 256;
constexpr int AlarmTrendUnits = 10;
constexpr int AlarmTrendUnitBlocks = 32;
constexpr Region SnapshotBlocks{632, 767, 256};
constexpr int IntervalFirstBlock = 2048;
constexpr Region AlarmEventBlocks{768, 895, 256};
constexpr Region TroubleEventBlocks{896, 1023, 256};
constexpr Region HistoryBlocks{1024, 1279, 512};
} // namespace

// ---------------------------------------------------------------- one block

void uclZnif::dumpFailed(const QString &why)
{
    if (dumpFailure_.isEmpty())
        dumpFailure_ = why;
    else if (!dumpFailure_.contains(why))
        dumpFailure_ += QStringLiteral("; ") + why;
}

bool uclZnif::BlockReadGood(int block) const
{
    return block >= 0 && block < readGood_.size() && readGood_.testBit(block);
}

void uclZnif::noteBlockWritten(bool whole)
{
    if (blockSize_ != ImageBlockSize || imageOffset_ < 0)
        return;
    const qint64 block = imageOffset_ / ImageBlockSize;
    if (block < readGood_.size())
        readGood_.setBit(int(block), whole);
}

QList<uclZnif::BlockSpan> uclZnif::spansOf(const QBitArray &blocks)
{
    QList<BlockSpan> spans;
    for (int b = 0; b < blocks.size(); ++b) {
        if (!blocks.testBit(b))
            continue;
        if (!spans.isEmpty() && spans.last().last == b - 1)
            spans.last().last = b;
        else
            spans.append({b, b});
    }
    return spans;
}

void uclZnif::blocksUnread(int first, int last)
{
    last = qMax(first, last);
    QBitArray unread(readGood_.size());
    for (int b = qMax(first, 0); b <= last && b < unread.size(); ++b)
        unread.setBit(b, !readGood_.testBit(b));
    for (const BlockSpan &span : spansOf(unread)) {
        unreadBlocks_.append(span);
        // Whatever lies there (a part of the failed reply, an earlier
        // download's bytes in a partial read) must read as never written.
        const qint64 bytes = qint64(span.last - span.first + 1) * blockSize_;
        QFile file(binDumpPath_);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(span.first) * blockSize_) ||
            file.write(QByteArray(bytes, char(MemoryMap::ErasedByte))) != bytes) {
            CommLog::Write(QStringLiteral("<<< Image not erased >>> ") + binDumpPath_ + QLatin1Char(' ') +
                           file.errorString());
            unreadErased_ = false;
            dumpFailed(modMain::LoadResText(CauseTexts::kUnreadNotErased));
        }
    }
}

QList<uclZnif::BlockSpan> uclZnif::UnreadAfterFailure(const QList<int> &namedFailed) const
{
    QBitArray blocks(readGood_.size());
    for (const QList<BlockSpan> *list : {&unreadBlocks_, &notReachedBlocks_})
        for (const BlockSpan &span : *list)
            for (int b = qMax(span.first, 0); b <= span.last && b < blocks.size(); ++b)
                blocks.setBit(b);
    // The failed blocks are named as such.
    for (const QList<int> *failed : {&failedBlocks_, &namedFailed})
        for (const int b : *failed)
            if (b >= 0 && b < blocks.size())
                blocks.clearBit(b);
    return spansOf(blocks);
}

QList<uclZnif::BlockSpan> uclZnif::withoutReadGood(const QList<BlockSpan> &spans) const
{
    QList<BlockSpan> out;
    for (const BlockSpan &span : spans) {
        QBitArray left(readGood_.size());
        for (int b = qMax(span.first, 0); b <= span.last && b < left.size(); ++b)
            left.setBit(b, !readGood_.testBit(b));
        out += spansOf(left);
    }
    return out;
}

QString uclZnif::serialOnConnection() const
{
    return serialConnection_ == connection_ ? connectionSerial_ : QString();
}

bool uclZnif::sameInstrument(const KeptAttempt &kept) const
{
    return kept.connection == connection_ && kept.serial == serialOnConnection();
}

void uclZnif::KeepReadGoodForNextAttempt()
{
    keptAttempt_.reset();
    if (readGood_.count(true) == 0)
        return;
    QFile file(binDumpPath_);
    KeptAttempt kept;
    if (file.open(QIODevice::ReadOnly))
        kept.image = file.read(MemoryMap::ImageSize);
    if (kept.image.size() != MemoryMap::ImageSize) {
        // Nothing is kept that cannot be put back as it was read.
        CommLog::Write(QStringLiteral("<<< Image not read back >>> ") + binDumpPath_ + QLatin1Char(' ') +
                       file.errorString());
        return;
    }
    kept.good = readGood_;
    kept.path = binDumpPath_;
    kept.connection = connection_;
    kept.serial = serialOnConnection();
    keptAttempt_ = std::move(kept);
}

void uclZnif::holdEarlierReads()
{
    if (!earlierAttempt_)
        return;
    const KeptAttempt earlier = std::move(*earlierAttempt_);
    earlierAttempt_.reset();
    if (!sameInstrument(earlier)) {
        // The link was made or lost during this attempt: whatever answers
        // now may be another instrument.
        CommLog::Write(QString::fromLatin1(kNothingKeptLine));
        return;
    }
    // Only where this attempt has nothing: a block it read good is the
    // newer, and one it passed over it knew to be empty.
    QBitArray held(readGood_.size());
    for (const QList<BlockSpan> *list : {&unreadBlocks_, &notReachedBlocks_})
        for (const BlockSpan &span : *list)
            for (int b = qMax(span.first, 0); b <= span.last && b < held.size(); ++b)
                held.setBit(b, earlier.good.testBit(b) && !readGood_.testBit(b));
    const QList<BlockSpan> spans = spansOf(held);
    if (spans.isEmpty())
        return;
    QFile file(binDumpPath_);
    bool written = file.open(QIODevice::ReadWrite);
    for (const BlockSpan &span : spans) {
        const qint64 at = qint64(span.first) * ImageBlockSize;
        const qint64 bytes = qint64(span.last - span.first + 1) * ImageBlockSize;
        written = written && file.seek(at) && file.write(earlier.image.mid(at, bytes)) == bytes;
    }
    written = written && file.flush();
    if (!written) {
        // Part of it may lie in blocks that must read as never written.
        CommLog::Write(QStringLiteral("<<< Image not erased >>> ") + binDumpPath_ + QLatin1Char(' ') +
                       file.errorString());
        unreadErased_ = false;
        dumpFailed(modMain::LoadResText(CauseTexts::kUnreadNotErased));
        return;
    }
    QStringList names;
    for (const BlockSpan &span : spans) {
        for (int b = span.first; b <= span.last; ++b)
            readGood_.setBit(b);
        names << QString::fromLatin1(hex4(span.first) + '-' + hex4(span.last));
    }
    unreadBlocks_ = withoutReadGood(unreadBlocks_);
    notReachedBlocks_ = withoutReadGood(notReachedBlocks_);
    CommLog::Write(QStringLiteral("= read good in the attempt before, kept: ") +
                   names.join(QStringLiteral(", ")) + QStringLiteral(" ="));
}

bool uclZnif::transferBlock(int block)
{
    const QByteArray digits = hex4(block);
    if (!settleLine()) {
        dumpFailed(modMain::LoadResText(CauseTexts::kCancelledAtBlock, QString::fromLatin1(digits)));
        return false;
    }
    BeginBlock(qint64(block) * blockSize_, blockSize_);
    if (infrared_)
        infrared_->setBlockLength(blockSize_);
    ++blocksRequested_;
    setStatusValue(StatusAwaitBlock);
    const bool sent = DataSend(WireFrame::BuildFrame("EP,R," + digits), true, true);
    if (sent)
        WaitWhileStatus(StatusAwaitBlock);
    emit DumpMessage(QStringLiteral("Get FLASH Image ") + QLatin1String(digits));
    if (status_ == StatusAccepted && !cancel_)
        return true;
    // A block that came whole and good just before a cancel is in the image:
    // its read did not fail, only the transfer stops.
    if (sent && status_ != StatusAccepted)
        failedBlocks_.append(block);
    const int replySize = WireFrame::BlockOverhead + blockSize_;
    if (sent && !blockRefused_ && blockBytes_ < replySize) {
        // Given up mid-way (cancel, time-out, line error): the rest of the
        // block may still come and must not be read as the next answer.
        abandonReply(replySize - blockBytes_);
    }
    if (blockRefused_)
        dumpFailed(modMain::LoadResText(CauseTexts::kBlockRefused, QString::fromLatin1(digits)));
    else if (cancel_ && binaryRetry_)
        dumpFailed(modMain::LoadResText(CauseTexts::kBlockTimedOut, QString::fromLatin1(digits)));
    else if (cancel_)
        dumpFailed(modMain::LoadResText(CauseTexts::kCancelledAtBlock, QString::fromLatin1(digits)));
    else
        dumpFailed(modMain::LoadResText(CauseTexts::kBlockNotStored, QString::fromLatin1(digits)));
    return false;
}

bool uclZnif::beginImage(const QString &path, bool blank)
{
    const bool infrared = infraredActive();
    if (infrared)
        infrared_->setImagePath(path);
    if (!blank)
        return true;
    QString error;
    const bool made = infrared ? infrared_->createImage(MemoryMap::ImageSize)
                               : modBinaryDump::CreateBlankImage(path, MemoryMap::ImageSize, &error);
    if (!made) {
        CommLog::Write(QStringLiteral("<<< Image not created >>> ") + path + QLatin1Char(' ') + error);
        dumpFailed(modMain::LoadResText(CauseTexts::kImageNotCreated));
    }
    return made;
}

// ----------------------------------------------------------- whole or partial

bool uclZnif::startImageDownload(const QString &path, bool blank, QElapsedTimer &clock)
{
    // What an earlier attempt kept is this attempt's only when it is of the
    // same download: the same image, the same connection and the same
    // instrument answering.
    earlierAttempt_.reset();
    if (keptAttempt_) {
        KeptAttempt kept = std::move(*keptAttempt_);
        keptAttempt_.reset();
        if (kept.path == path && sameInstrument(kept))
            earlierAttempt_ = std::move(kept);
        else
            CommLog::Write(QString::fromLatin1(kNothingKeptLine));
    }
    dumpFailure_.clear();
    unreadBlocks_.clear();
    notReachedBlocks_.clear();
    failedBlocks_.clear();
    readGood_.fill(false);
    unreadErased_ = true;
    blocksRequested_ = 0;
    cancel_ = false;
    emit DumpMessage(QStringLiteral("Initialize Local Image"));
    blockSize_ = ImageBlockSize;
    if (!beginImage(path, blank)) {
        setStatusValue(StatusIdle);
        return false;
    }
    emit DumpMessage(QStringLiteral("Get FLASH Image"));
    logText(TextDumpStarted, {modMain::NowText()});
    clock.start();
    binDumpPath_ = path;
    cancel_ = false;
    binaryRetry_ = false;
    setEnableBreak(false);
    LinkGlobals::LastReceiveTick = LinkGlobals::TickCount();
    WaitTicks(dumpSettleTicks_);
    return true;
}

bool uclZnif::GetBinDump(const QString &path, int firstBlock, int lastBlock)
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    if (firstBlock < 0 || firstBlock > ImageLastBlock || lastBlock > ImageLastBlock) {
        // A block outside the image would write past its end.
        dumpFailure_ = modMain::LoadResText(CauseTexts::kBlocksOutsideImage, QString::number(firstBlock),
                                            QString::number(lastBlock));
        keptAttempt_.reset();
        setStatusValue(StatusIdle);
        return false;
    }
    const bool blank = !QFile::exists(path) || (firstBlock == 0 && lastBlock == ImageLastBlock);
    QElapsedTimer clock;
    if (!startImageDownload(path, blank, clock)) {
        earlierAttempt_.reset();
        return false;
    }

    bool allStored = true;
    int block = firstBlock;
    FinishedLine finished;
    do {
        const bool stored = transferBlock(block);
        finished.write(clock);
        if (!stored) {
            allStored = false;
            // A block asked for and answered badly (refused, damaged) costs
            // only itself: the blocks after it are read all the same. A
            // cancel or a time-out (which the retry reads again), or a block
            // that could not be asked for, ends the read.
            const bool answeredBadly = !cancel_ && !failedBlocks_.isEmpty() && failedBlocks_.last() == block;
            if (!answeredBadly) {
                blocksUnread(block, lastBlock);
                break;
            }
            blocksUnread(block, block);
        }
        ++block;
    } while (block <= lastBlock);

    setEnableBreak(true);
    if (allStored && status_ == StatusAccepted && !cancel_) {
        earlierAttempt_.reset();
        return true;
    }
    holdEarlierReads();
    setStatusValue(StatusIdle);
    return false;
}

// ------------------------------------------------------- range with early stop

bool uclZnif::GetBinDump2(int firstBlock, int lastBlock, int recordSize)
{
    cancel_ = false;
    int erasedRun = 0;
    int block = firstBlock;
    bool stored = true;
    do {
        stored = transferBlock(block);
        if (!stored) {
            // The rest of the transfer stays unread: it is not known to be erased.
            blocksUnread(block, lastBlock);
            break;
        }
        if (recordSize != 0) {
            const int probe = inRecord(qint64(block) * blockSize_, recordSize, true);
            erasedRun = probe == 2 ? 0 : erasedRun + 1;
            if (erasedRun == 3)
                break;
        }
        ++block;
    } while (block <= lastBlock);
    if (stored && status_ == StatusAccepted && !cancel_)
        return true;
    setStatusValue(StatusIdle);
    return false;
}

int uclZnif::inRecord(qint64 offset, int recordSize, bool stopAtErased)
{
    QByteArray bytes;
    QFile file(binDumpPath_);
    if (file.open(QIODevice::ReadOnly) && file.seek(offset))
        bytes = file.read(blockSize_);
    // Bytes beyond the image read as 0x00, as everywhere in the image helpers.
    if (bytes.size() < blockSize_)
        bytes.append(QByteArray(blockSize_ - bytes.size(), '\0'));
    const int step = recordSize > 0 ? recordSize : blockSize_;
    bool used = false;
    bool erased = false;
    for (int at = 0; at < blockSize_; at += step) {
        const int n = qMin(step, blockSize_ - at);
        bool allErased = true;
        for (int i = 0; i < n && allErased; ++i)
            allErased = quint8(bytes.at(at + i)) == MemoryMap::ErasedByte;
        if (allErased)
            erased = true;
        else
            used = true;
        if ((allErased && stopAtErased) || (used && erased))
            break;
    }
    return (used ? 2 : 0) + (erased ? 1 : 0);
}

bool uclZnif::dumpRegion(int firstBlock, int lastBlock, int recordSize)
{
    const bool lastRead = GetBinDump2(lastBlock, lastBlock, 0);
    if (cancel_) {
        // A cancel or a time-out ends the sequence here: the region before
        // its last block is never asked for.
        if (firstBlock < lastBlock)
            notReachedBlocks_.append({firstBlock, lastBlock - 1});
        return false;
    }
    // A last block of erased records only: the region is not full, so its
    // fetch may end at the first erased stretch. A last block that failed
    // says nothing of how full the region is: the rest is fetched whole, so
    // that the failure costs that block alone. A block that fails in the
    // fetch ends only this fetch: the next region is read all the same.
    const int probe = lastRead ? inRecord(qint64(lastBlock) * blockSize_, recordSize, false) : 0;
    GetBinDump2(firstBlock, lastRead ? lastBlock : lastBlock - 1, probe == 1 ? recordSize : 0);
    if (cancel_)
        return false;
    CommLog::Write(QStringLiteral("---"));
    return true;
}

// ------------------------------------------------------------ the used parts

bool uclZnif::GetFastBinDump(const QString &path)
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    QElapsedTimer clock;
    if (!startImageDownload(path, true, clock)) {
        earlierAttempt_.reset();
        return false;
    }

    constexpr int alarmTrendEnd = AlarmTrendFirstBlock + AlarmTrendUnits * AlarmTrendUnitBlocks;
    // Ends the sequence in the alarm-trend area: from `from` on it is never asked for.
    auto alarmTrendEnded = [&](int from) {
        if (from < alarmTrendEnd)
            notReachedBlocks_.append({from, alarmTrendEnd - 1});
        return false;
    };
    auto alarmTrend = [&]() -> bool {
        for (int k = 0; k < AlarmTrendUnits; ++k) {
            const int u = AlarmTrendFirstBlock + k * AlarmTrendUnitBlocks;
            const bool headRead = GetBinDump2(u, u, 0);
            if (cancel_)
                return alarmTrendEnded(u + 1);
            // A unit whose first block failed may be used or not: the rest of
            // it is fetched whole, so that the failure costs that block alone
            // (the recording it begins), never the areas read after this one.
            if (!headRead || inRecord(qint64(u) * blockSize_, 256, true) >= 2) {
                // A failed block ends its own transfer only; a cancel (also a
                // time-out's) ends the sequence.
                GetBinDump2(u + 1, u + 16, 0);
                if (cancel_)
                    return alarmTrendEnded(u + 17);
                GetBinDump2(u + 17, u + AlarmTrendUnitBlocks - 1, headRead ? 16 : 0);
                if (cancel_)
                    return alarmTrendEnded(u + AlarmTrendUnitBlocks);
            }
        }
        if (cancel_)
            return false;
        CommLog::Write(QStringLiteral("---"));
        return true;
    };
    auto intervalTrend = [&]() -> bool {
        const bool lastRead = GetBinDump2(ImageLastBlock, ImageLastBlock, 0);
        if (cancel_) {
            notReachedBlocks_.append({IntervalFirstBlock, ImageLastBlock - 1});
            return false;
        }
        // A used last block: the ring is full or has wrapped, fetch it whole;
        // so too when the last block failed, which says nothing of the ring.
        const bool full = !lastRead || inRecord(qint64(ImageLastBlock) * blockSize_, 512, false) >= 2;
        GetBinDump2(IntervalFirstBlock, ImageLastBlock - 1, full ? 0 : 256);
        if (cancel_)
            return false;
        CommLog::Write(QStringLiteral("---"));
        return true;
    };
    auto region = [&](const Region &r) { return dumpRegion(r.first, r.last, r.recordSize); };

    // The areas in the order they are fetched; `reached` counts those begun.
    const BlockSpan areas[] = {
        {PowerEventBlocks.first, PowerEventBlocks.last}, {AlarmTrendFirstBlock, alarmTrendEnd - 1},
        {SnapshotBlocks.first, SnapshotBlocks.last},     {IntervalFirstBlock, ImageLastBlock},
        {AlarmEventBlocks.first, AlarmEventBlocks.last}, {TroubleEventBlocks.first, TroubleEventBlocks.last},
        {HistoryBlocks.first, HistoryBlocks.last},       {SettingEventBlocks.first, SettingEventBlocks.last},
    };
    int reached = 0;
    const auto begun = [&reached] { return ++reached > 0; };
    const bool allStored = begun() && region(PowerEventBlocks) && begun() && alarmTrend() && begun() &&
                           region(SnapshotBlocks) && begun() && intervalTrend() && begun() &&
                           region(AlarmEventBlocks) && begun() && region(TroubleEventBlocks) && begun() &&
                           region(HistoryBlocks) && begun() && region(SettingEventBlocks);
    for (int i = reached; i < int(std::size(areas)); ++i)
        notReachedBlocks_.append(areas[i]);

    setEnableBreak(true);
    if (allStored && status_ == StatusAccepted && dumpFailure_.isEmpty() && unreadBlocks_.isEmpty()) {
        earlierAttempt_.reset();
        logText(TextDumpFinished, {modMain::NowText(), modMain::ElapsedText(clock.elapsed())});
        return true;
    }
    holdEarlierReads();
    if (!allStored)
        dumpFailed(modMain::LoadResText(CauseTexts::kDownloadEndedEarly));
    setStatusValue(StatusIdle);
    return false;
}

// ------------------------------------------------------------- FRAM listing

QString uclZnif::FormatDumpLine(const QString &line)
{
    QString hexColumn;
    QString charColumn;
    for (int i = 0; i < DumpLineCount; ++i) {
        bool ok = false;
        const int value = line.mid(2 * i, 2).toInt(&ok, 16);
        const int byte = ok ? value : 0;
        hexColumn += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        if (i == 7)
            hexColumn += QLatin1Char(' ');
        charColumn += byte < 32 || byte > 126 ? QLatin1Char('.') : QLatin1Char(char(byte));
    }
    return hexColumn + QStringLiteral("  ") + charColumn;
}

void uclZnif::writeDumpPage()
{
    if (dumpFile_) {
        QString page =
            QStringLiteral("Adrs   +0 +1 +2 +3 +4 +5 +6 +7  +8 +9 +A +B +C +D +E +F   List Of ASCII   \r\n");
        page += QString(74, QLatin1Char('-')) + QStringLiteral("\r\n");
        for (int k = 0; k < DumpLineCount; ++k)
            page += hex6(dumpAddresses_[k]) + QLatin1Char(' ') + FormatDumpLine(dumpLines_[k]) +
                    QStringLiteral("\r\n");
        page += QStringLiteral("\r\n");
        dumpFile_->write(page.toUtf8());
    }
    emit DumpMessage(QStringLiteral("Get Dump ") + hex6(dumpAddresses_[0]) + QLatin1Char('-') +
                     hex6(dumpAddresses_[DumpLineCount - 1] + 15));
}

bool uclZnif::parseDumpPage(const QByteArray &data)
{
    QList<QByteArray> fields;
    for (const QByteArray &piece : data.split(','))
        if (!piece.isEmpty())
            fields.append(piece);
    bool ok = false;
    const qint64 page = fields.value(0).toLongLong(&ok, 16);
    QByteArray text = fields.value(1);
    static const QByteArray digits = "0123456789ABCDEFabcdef";
    for (char c : text)
        ok = ok && digits.contains(c);
    // A garbled page number can put the lines beyond any address the listing
    // can show (and overflow the address arithmetic): a format error too.
    constexpr qint64 lastAddress = std::numeric_limits<qint32>::max();
    const qint64 lines = (text.size() + DumpLineDigits - 1) / DumpLineDigits;
    if (ok && page >= 0 &&
        (page > lastAddress / FramPageSize ||
         page * FramPageSize + 16 * qMax<qint64>(lines - 1, 0) > lastAddress))
        ok = false;
    if (!ok || page < 0) {
        CommLog::Write(QStringLiteral("<<< Format error >>>"));
        return false;
    }
    int k = 0;
    while (!text.isEmpty()) {
        QString line;
        if (text.size() >= DumpLineDigits) {
            line = QString::fromLatin1(text.left(DumpLineDigits));
            text.remove(0, DumpLineDigits);
        } else {
            line = QString::fromLatin1(text).leftJustified(DumpLineDigits, QLatin1Char('F'));
            text.clear();
        }
        dumpLines_[dumpLinePos_] = line;
        dumpAddresses_[dumpLinePos_] = qint32(page * FramPageSize + 16 * k);
        if (++dumpLinePos_ > DumpLineCount - 1) {
            writeDumpPage();
            dumpLinePos_ = 0;
        }
        ++k;
    }
    return true;
}

bool uclZnif::GetRomDump2(const QString &path, const QString &shownAs)
{
    const QString listing = shownAs.isEmpty() ? path : shownAs;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    dumpFailure_.clear();
    logText(TextDumpStarted, {modMain::NowText()});
    QElapsedTimer clock;
    clock.start();

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        CommLog::Write(QStringLiteral("<<< Listing not created >>> ") + listing + QLatin1Char(' ') +
                       file.errorString());
        dumpFailed(modMain::LoadResText(CauseTexts::kListingNotCreated));
        setStatusValue(StatusIdle);
        return false;
    }
    dumpFile_ = &file;
    const QString head = QStringLiteral(";\tMORVEX Data Logger Program\r\n") +
                         QStringLiteral(";\tFRAM Dump (EF) List ") + modMain::NowText() +
                         QStringLiteral("\r\n") + QStringLiteral(";\tMORVEX Instruments\r\n\r\n");
    file.write(head.toUtf8());

    dumpLinePos_ = 0;
    dumpAddresses_.fill(0);
    dumpLines_.fill(QString());
    cancel_ = false;
    for (int page = 0; page < FramPageCount; ++page) {
        SendAndAwait("EF,R," + hex4(page), StatusAwaitRead);
        if (status_ != StatusAccepted || cancel_) {
            dumpFailed(modMain::LoadResText(CauseTexts::kPageNotRead, QString::fromLatin1(hex4(page))));
            break;
        }
    }
    if (dumpLinePos_ != 0) {
        for (int k = dumpLinePos_; k < DumpLineCount; ++k) {
            dumpLines_[k] = ErasedLine;
            dumpAddresses_[k] = dumpAddresses_[k - 1] + 16;
        }
        writeDumpPage();
        dumpLinePos_ = 0;
    }
    file.write((QStringLiteral("\r\n;\tTotal Download Time = ") + modMain::ElapsedText(clock.elapsed()) +
                QStringLiteral("\r\n"))
                   .toUtf8());
    // What is still buffered reaches the disk here: a full disk shows now.
    const bool written = file.flush() && file.error() == QFileDevice::NoError;
    const QString reason = SystemWords::OfFile(file);
    file.close();
    dumpFile_ = nullptr;
    if (!written) {
        CommLog::Write(QStringLiteral("<<< Listing not written >>> ") + listing + QLatin1Char(' ') + reason);
        dumpFailed(modMain::LoadResText(CauseTexts::kListingNotWritten, listing, reason));
    }
    if (status_ == StatusAccepted && dumpFailure_.isEmpty())
        return true;
    setStatusValue(StatusIdle);
    return false;
}
