#pragma once
// The frames a test expects the link to have sent, compared with those the
// instrument took. The link sends a frame again when its answer is late (the
// reply time-out passed before it arrived): on a loaded machine any answer may
// be late, so a resend straight after its frame is the link doing its work,
// never a fault. What a test asks is the order and completeness: every frame
// expected, in that order, each once or resent right after itself, and
// nothing else. Two kinds are never sent again, late or not, and stay exact:
// the factory defaults, log clear and zero and span calibration starts, which
// must not run twice, and the image blocks, whose time-out repeats the whole
// download instead.

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace sentframes {

inline bool neverResent(const QByteArray &frame)
{
    for (const char *head : {"UX,W,", "XC,W,", "SZ,W,", "S1,W,", "EP,R,"})
        if (frame.startsWith(head))
            return true;
    return false;
}

// Passes when `sent` is `expected` in order with any frame resent right after
// itself. A frame `expected` holds n times in a row (a poll repeated until
// the instrument is done) may be sent from n to n × (1 + maxResends) times
// there: each of its sends may be resent. `maxResends` bounds the resends of
// one send (the link's retry count); the frames above allow none.
inline ::testing::AssertionResult
InOrderAllowingResends(const QList<QByteArray> &sent, const QList<QByteArray> &expected, int maxResends = 3)
{
    auto listed = [&] { return QList<QByteArray>(sent).join(' ').toStdString(); };
    qsizetype at = 0;
    for (qsizetype i = 0; i < expected.size();) {
        const QByteArray &frame = expected[i];
        qsizetype asked = 0;
        while (i < expected.size() && expected[i] == frame) {
            ++i;
            ++asked;
        }
        qsizetype copies = 0;
        while (at < sent.size() && sent[at] == frame) {
            ++at;
            ++copies;
        }
        if (copies < asked)
            return ::testing::AssertionFailure()
                   << frame.toStdString() << " sent " << copies << " times where " << asked
                   << " were expected; sent: " << listed();
        const qsizetype resends = neverResent(frame) ? 0 : maxResends;
        if (copies > asked * (1 + resends))
            return ::testing::AssertionFailure()
                   << frame.toStdString() << " sent " << copies << " times, " << asked
                   << " expected with at most " << resends << " resends each; sent: " << listed();
    }
    if (at != sent.size())
        return ::testing::AssertionFailure() << "frames sent beyond those expected from "
                                             << sent[at].toStdString() << " on; sent: " << listed();
    return ::testing::AssertionSuccess();
}

} // namespace sentframes
