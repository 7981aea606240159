#include "records/clsIntervals.h"

#include "records/TrendFileJournal.h"
#include "records/TrendLayout.h"
#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr int kPageSize = MemoryMap::IntervalTrend.unitSize;
// The longest data word: a common-data event with its text.
constexpr int kLongestWord = 20;

enum class ScanState { NoLog, HeaderA, HeaderB };

using TrendLayout::isHeaderA;
using TrendLayout::isHeaderB;
using TrendLayout::isTrailer;

// The page walk of the ring with its state, as modBinaryDump.NextPage keeps it.
// Pages the download could not read are walked through, never taken for the
// empty pages after the newest log.
struct PageWalk {
    const ImageFile &image;
    const ImageSpans &unread;
    qint32 end;
    int state;
    qint32 page;
    int index = 0;
    int emptyRun = 0;
    QByteArray buffer;

    bool next()
    {
        return modBinaryDump::NextPage(state, image, end, page, index, kPageSize, buffer, emptyRun, unread);
    }
    // The next page's bytes without moving on; empty when the walk ends there.
    QByteArray peekNext() const
    {
        int s = state, pos = 0, run = emptyRun;
        qint32 p = page;
        QByteArray b;
        if (!modBinaryDump::NextPage(s, image, end, p, pos, kPageSize, b, run, unread))
            return QByteArray();
        return b;
    }
    bool markAt(int i) const
    {
        return i >= 0 && i + 1 < buffer.size() && quint8(buffer[i]) == MemoryMap::MarkByte &&
               quint8(buffer[i + 1]) == MemoryMap::MarkByte;
    }
};

qint32 nextRingPage(qint32 page)
{
    return page + kPageSize >= MemoryMap::IntervalTrend.end() ? MemoryMap::IntervalTrend.base
                                                              : page + kPageSize;
}

} // namespace

clsIntervals::clsIntervals() : LogCollection<clsInterval>({.addResetsError = true, .clearOnlyOwnKeyed = true})
{
}

bool clsIntervals::ReadBinaryLog(const QString &path)
{
    ImageFile image;
    QString error;
    if (!image.open(path, &error)) {
        CommLog::Write(QStringLiteral("Interval trend scan: %1").arg(error));
        return false;
    }
    return ReadBinaryLog(image);
}

bool clsIntervals::ReadBinaryLog(const ImageFile &image)
{
    qint32 start = -1, end = -1;
    int span = 0;
    modBinaryDump::FindPageRingSpan(image, start, end, span, m_unread);
    if (start == -1 || span == RingWalk::Nothing)
        return false;

    PageWalk walk{image, m_unread, end, span, start, 0, 0, QByteArray()};
    walk.buffer = modBinaryDump::ReadBytes(image, start, kPageSize);
    ScanState state = ScanState::NoLog;
    clsInterval *item = nullptr;
    QString itemKey;

    // A page that breaks the block layout ends the log it belongs to; the
    // walk goes on with the next page.
    auto dropBadLog = [&](const QString &why) {
        if (item) {
            item->setError(true);
            CommLog::Write(QStringLiteral("Interval trend scan: %1 at page %2; log %3 left unstored.")
                               .arg(why)
                               .arg(walk.page)
                               .arg(item->header().Names));
        }
        item = nullptr;
        state = ScanState::NoLog;
    };
    // A log whose header was refused yields nothing: no item, no trend data.
    auto dropRefused = [&]() {
        Remove(itemKey);
        item = nullptr;
        state = ScanState::NoLog;
    };

    // Every page the walk moves to while a log is open is part of that log.
    auto advance = [&]() {
        const bool moved = walk.next();
        if (moved && item && state != ScanState::NoLog)
            item->noteImagePage(walk.page - walk.page % kPageSize);
        return moved;
    };

    // The log's pages (and, when the walk ended inside it, the page it would
    // have gone on with) against the parts the download could not read.
    auto touchesUnread = [&](const clsInterval *log, bool walkEnded) {
        if (m_unread.isEmpty())
            return false;
        for (const qint32 page : log->ImagePages()) {
            if (OverlapsAny(m_unread, page, qint64(page) + kPageSize))
                return true;
        }
        if (!walkEnded || log->ImagePages().isEmpty())
            return false;
        const qint32 following = nextRingPage(log->ImagePages().last());
        return OverlapsAny(m_unread, following, qint64(following) + kPageSize);
    };

    bool more = true;
    while (more) {
        bool nextPage = false;
        if (!walk.markAt(walk.index)) {
            nextPage = true;
        } else if (walk.index + MemoryMap::MarkTypeOffset >= walk.buffer.size()) {
            if (state != ScanState::NoLog)
                dropBadLog(QStringLiteral("a block mark without its type byte"));
            nextPage = true;
        } else {
            const quint8 type = quint8(walk.buffer[walk.index + MemoryMap::MarkTypeOffset]);
            if (isHeaderA(type)) {
                itemKey = QStringLiteral(" L") + QString::number(walk.page);
                item = Item(itemKey);
                if (!item)
                    item = Add(itemKey, 0);
                item->setInstrument(Instruments());
                item->ClearDatas();
                item->clearImagePages();
                item->noteImagePage(walk.page - walk.page % kPageSize);
                if (item->SetHeaderA(walk.buffer, walk.index, !(m_journal && m_journal->offDisk())))
                    state = ScanState::HeaderA;
                else
                    dropRefused();
            } else if (isHeaderB(type)) {
                if (state == ScanState::HeaderA) {
                    if (item->SetHeaderB(walk.buffer, walk.index))
                        state = ScanState::HeaderB;
                    else
                        dropRefused();
                } else {
                    nextPage = true;
                }
            } else if (isTrailer(type)) {
                if (state == ScanState::HeaderB)
                    item->SetTrailer(walk.buffer, walk.index);
                else
                    nextPage = true;
                state = ScanState::NoLog;
            } else if (state == ScanState::HeaderB) {
                // A data block: words run from page to page until the next mark.
                TrendParts::TrendFileWriter trend;
                if (!trend.open(item->TrendFilePath(), m_journal)) {
                    dropBadLog(QStringLiteral("its trend file cannot be written"));
                    nextPage = true;
                } else {
                    walk.index += 2;
                    while (!walk.markAt(walk.index)) {
                        QByteArray words = walk.buffer;
                        const bool mayStraddle = walk.index + kLongestWord > walk.buffer.size();
                        if (mayStraddle)
                            words += walk.peekNext();
                        item->SetData(words, walk.index, trend.device());
                        if (mayStraddle && walk.index >= walk.buffer.size()) {
                            // The word ran on into the next page: continue behind it there.
                            walk.index -= int(walk.buffer.size());
                            const int at = walk.index;
                            if (!advance()) {
                                more = false;
                                break;
                            }
                            walk.index = at;
                        }
                        if (walk.index + 2 > walk.buffer.size() - 1) {
                            if (!advance()) {
                                more = false;
                                break;
                            }
                            QCoreApplication::processEvents();
                        }
                    }
                    if (touchesUnread(item, !more)) {
                        // Cut short by a block the download could not read:
                        // the file of the same log stored earlier stays whole.
                        CommLog::Write(
                            QStringLiteral("Interval trend scan: log %1 lies on an unread part of the image.")
                                .arg(item->header().Names));
                    } else if (!trend.commit()) {
                        dropBadLog(QStringLiteral("its trend file cannot be written"));
                    }
                }
            } else {
                nextPage = true;
            }
        }
        if (!more)
            break;
        if (nextPage) {
            more = advance();
            QCoreApplication::processEvents();
            continue;
        }
        walk.page -= walk.page % kPageSize;
        if (walk.index >= walk.buffer.size() || quint8(walk.buffer[walk.index]) == MemoryMap::ErasedByte) {
            more = advance();
            QCoreApplication::processEvents();
        }
    }
    if (item && state != ScanState::NoLog && !item->ImagePages().isEmpty()) {
        // The walk ended inside this log: it may go on in the page after the
        // last one read.
        item->noteImagePage(nextRingPage(item->ImagePages().last()));
    }
    return true;
}
