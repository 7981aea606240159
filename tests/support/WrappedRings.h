#pragma once
// Wrapped log rings for the tests of a download that could not read every
// block: interval logs and alarm trends written with the image builder's
// encoders round the end of their ring, each with the download blocks its
// bytes lie on as the encoder placed them. A log is stored after such a
// download exactly when every one of its blocks was read good: that is the
// expectation these tests hold the program to, never an import of the image
// the download wrote.

#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "shared/ImageSpans.h"
#include "shared/MemoryMap.h"
#include "support/RecordSamples.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace wrappedring {

inline constexpr int kBlockSize = 512; // one download block

inline constexpr const char *kSerial = "SN-RING";

struct PlacedLog {
    quint16 logNo = 0;
    int samples = 0;
    QList<int> blocks; // the download blocks its bytes lie on, in ring order
    qint32 first = 0;  // its first page (unit of the alarm trend ring)
    qint32 last = 0;   // its last page (unit)
};

struct RingImage {
    QByteArray bytes;      // a whole 4 MiB image
    QList<PlacedLog> logs; // oldest first
};

// The download blocks of the image bytes begin..end - 1.
inline QList<int> blocksOf(qint64 begin, qint64 end)
{
    QList<int> out;
    for (qint64 b = begin / kBlockSize; b * kBlockSize < end; ++b)
        out << int(b);
    return out;
}

// The sample trend header (O2 in slot 0) of log n, started n hours after the
// first so that the logs' ages follow their numbers.
inline IntervalEncoder::HeaderA ringHeaderA(quint16 logNo, int n)
{
    IntervalEncoder::HeaderA a = recordsample::trendHeader(logNo, 1, false);
    a.serialNo = kSerial;
    a.start = {24, quint8(1 + n / 672), quint8(1 + n / 24 % 28), quint8(n % 24), 0, 0};
    a.interval = 10;
    return a;
}

// count interval logs (LogNo 1..count, oldest first), log n of samplesOf(n)
// one-sample run words and a trailer, written one after another from page
// firstPage on, round the end of the ring. The pages after the newest log stay
// erased.
inline RingImage intervalRing(quint32 firstPage, int count, const std::function<int(int)> &samplesOf)
{
    using namespace IntervalEncoder;
    RingImage ring;
    ring.bytes = imagebuilder::ImageBuilder().bytes();
    quint32 page = firstPage;
    for (int n = 1; n <= count; ++n) {
        const quint16 logNo = quint16(n);
        const int samples = samplesOf(n);
        QList<QByteArray> words;
        for (int i = 0; i < samples; ++i)
            words << runWord(0, quint16(190 + (i + n) % 20), 1);
        const Log log = recordsample::trendLog(ringHeaderA(logNo, n), words);
        PlacedLog placed{logNo, samples, {}, qint32(page), qint32(page)};
        const quint32 next = writeLogs(ring.bytes, page, {log});
        // The pages from the first to the one before next, round the ring.
        for (quint32 p = page; p != next; p = nextPage(p)) {
            const int b = int(p / kBlockSize);
            if (!placed.blocks.contains(b))
                placed.blocks << b;
            placed.last = qint32(p);
        }
        ring.logs << placed;
        page = next;
    }
    return ring;
}

// Alarm trends in the ring units given, oldest first (LogNo 1.. in that
// order); the other units stay erased.
inline RingImage alarmRing(const QList<int> &unitsOldestFirst)
{
    using namespace IntervalEncoder;
    RingImage ring;
    ring.bytes = imagebuilder::ImageBuilder().bytes();
    int n = 0;
    for (const int unit : unitsOldestFirst) {
        ++n;
        const quint16 logNo = quint16(n);
        HeaderA a = ringHeaderA(logNo, n);
        a.interval = 5;
        QList<AlarmEncoder::Sample> samples;
        for (int k = 0; k < AlarmEncoder::kSampleCount; ++k) {
            AlarmEncoder::Sample s;
            s.mask = 1;
            s.values[0] = quint16(200 + (k + n) % 9);
            samples << s;
        }
        const Log log = recordsample::trendLog(a, {});
        AlarmEncoder::putBlock(ring.bytes, unit, AlarmEncoder::block(log.headerA, log.headerB, samples));
        // The recording's bytes: the headers and every sample.
        const qint64 begin = AlarmEncoder::kRingBase + qint64(unit) * AlarmEncoder::kBlockSize;
        ring.logs << PlacedLog{logNo, AlarmEncoder::kSampleCount,
                               blocksOf(begin, begin + AlarmEncoder::kSamplesAt + 16 * AlarmEncoder::kSampleCount),
                               qint32(begin), qint32(begin)};
    }
    return ring;
}

// The LogNo of every log all of whose blocks were read good, oldest first.
inline QList<int> wholeIn(const RingImage &ring, const std::function<bool(int)> &readGood)
{
    QList<int> out;
    for (const PlacedLog &l : ring.logs) {
        bool whole = true;
        for (const int b : l.blocks)
            whole = whole && readGood(b);
        if (whole)
            out << l.logNo;
    }
    return out;
}

// The image as a download that could not read the blocks given leaves it:
// those blocks blank. Also the spans it hands the store.
inline QByteArray withBlocksBlank(QByteArray image, const QSet<int> &unread)
{
    for (const int b : unread)
        image.replace(qint64(b) * kBlockSize, kBlockSize, QByteArray(kBlockSize, char(MemoryMap::ErasedByte)));
    return image;
}

inline ImageSpans spansOf(const QSet<int> &unread)
{
    ImageSpans spans;
    for (const int b : unread)
        spans.append({qint64(b) * kBlockSize, qint64(b + 1) * kBlockSize});
    return spans;
}

// Download blocks first..last.
inline QSet<int> blockRange(int first, int last)
{
    QSet<int> out;
    for (int b = first; b <= last; ++b)
        out.insert(b);
    return out;
}

} // namespace wrappedring
