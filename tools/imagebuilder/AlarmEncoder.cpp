/*
 * Turns each sample into 16 bytes, lays 720 of them out behind the two headers, and copies a
 * finished block over its ring slot in the image.
 */
#include "AlarmEncoder.h"

namespace AlarmEncoder {

QByteArray sample(const Sample &s)
{
    QByteArray b;
    b.append(char(s.mask));
    for (quint16 v : s.values) {
        b.append(char(v >> 8));
        b.append(char(v & 0xFF));
    }
    b.append(char(s.temperature >> 8));
    b.append(char(s.temperature & 0xFF));
    b.append(char(s.signs));
    return b;
}

QByteArray block(const QByteArray &headerA, const QByteArray &headerB, const QList<Sample> &samples)
{
    QByteArray b(kBlockSize, char(0xFF));
    b.replace(0, headerA.size(), headerA);
    b.replace(headerA.size(), headerB.size(), headerB);
    Sample last;
    // Past the end of the list, last keeps its value: with 3 samples given, slots 3 to 719 repeat
    // samples[2].
    for (int k = 0; k < kSampleCount; ++k) {
        if (k < samples.size())
            last = samples[k];
        const QByteArray s = sample(last);
        b.replace(kSamplesAt + 16 * k, s.size(), s);
    }
    return b;
}

void putBlock(QByteArray &image, int k, const QByteArray &block)
{
    image.replace(kRingBase + k * kBlockSize, block.size(), block);
}

} // namespace AlarmEncoder
