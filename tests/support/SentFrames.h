#pragma once
// The commands a test expects an operation to send, compared with those the
// instrument took. The link sends a frame again when its answer is late (the
// reply time-out passed before it arrived): on a loaded machine any answer may
// be late, so such a resend is the link doing its work, never a fault. The
// wire cannot tell a resend from a second send; the link's own record of its
// resends can, and exactly the copies it holds are set aside. Everything else
// is compared exactly: every command expected, in that order, once each, and
// nothing more. A resend of a command the link never sends twice fails.
//
// The comparison starts where the instrument's log began, as the link's count
// of the commands it had sent then: the commands the link sent since, less
// those the instrument took, are the ones still on their way. An operation
// ends on its last command's answer, which may come while a resend of that
// command is on its way; only the count tells such a resend from a second
// send that the instrument took. A resend on its way is held to the same
// rules as one that arrived: it resends the command sent just before it, and
// never one the link must not send twice (the instrument takes it all the
// same, after the test has looked).

#include "link/ResendRecord.h"
#include "link/WireFrame.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace sentframes {

// Which of `sent` (the commands the instrument took, numbered from `first`
// among those the link sent) the link resent, with `notArrived` more sent
// after them that the instrument has yet to take, all of them resends, put in
// `inFlight` oldest first; nothing when the record does not fit.
inline std::optional<QList<bool>> resentAmong(const QList<QByteArray> &sent, const ResendRecord &record,
                                              qint64 first, qint64 notArrived, QList<QByteArray> *inFlight,
                                              std::string *why)
{
    if (first < record.CompleteFrom()) {
        *why = "the link's record of its resends no longer reaches back to the first command compared";
        return std::nullopt;
    }
    QList<bool> resent(sent.size(), false);
    qint64 resentNotArrived = 0;
    for (const ResendRecord::Resend &r : record.Resends()) {
        if (r.number < first)
            continue;
        const qsizetype at = qsizetype(r.number - first);
        if (at >= sent.size()) {
            ++resentNotArrived;
            *inFlight << r.command;
        } else if (sent[at] != r.command) {
            *why = "the instrument took " + sent[at].toStdString() + " where the link resent " +
                   r.command.toStdString();
            return std::nullopt;
        } else {
            resent[at] = true;
        }
    }
    if (resentNotArrived != notArrived) {
        *why = "the instrument has yet to take " + std::to_string(notArrived) + " of the commands sent, " +
               std::to_string(resentNotArrived) + " of them resends";
        return std::nullopt;
    }
    return resent;
}

// Passes when `sent`, every command the instrument took since its log began,
// is `expected` in order once the link's own resends, as `record` holds them,
// are set aside. `logBegan` is the link's CommandsSent() when the log began,
// every command sent before then having reached the instrument; those the
// link sent since and the instrument has not taken yet must all be resends.
inline ::testing::AssertionResult InOrderAllowingResends(const QList<QByteArray> &sent,
                                                         const QList<QByteArray> &expected,
                                                         const ResendRecord &record, qint64 logBegan)
{
    const qint64 sentSince = record.CommandsSent() - logBegan;
    const qint64 notArrived = sentSince - sent.size();
    if (logBegan < 0 || notArrived < 0)
        return ::testing::AssertionFailure()
               << "the instrument took " << sent.size() << " commands where the link sent " << sentSince
               << " since its log began";
    std::string why;
    QList<QByteArray> inFlight;
    const std::optional<QList<bool>> resent =
        resentAmong(sent, record, logBegan, notArrived, &inFlight, &why);
    if (!resent)
        return ::testing::AssertionFailure() << why;

    QList<QByteArray> firstSends;
    QList<qsizetype> firstSendAt; // where each first send is in `sent`
    qsizetype faultAt = -1;
    for (qsizetype i = 0; i < sent.size() && why.empty(); ++i) {
        if (!(*resent)[i]) {
            firstSends << sent[i];
            firstSendAt << i;
        } else if (WireFrame::IsNeverResent(WireFrame::BuildFrame(sent[i]))) {
            why = "the link resent " + sent[i].toStdString() + ", which it must never send twice";
            faultAt = i;
        } else if (i > 0 && sent[i - 1] != sent[i]) {
            why = "the link resent " + sent[i].toStdString() + " after another command";
            faultAt = i;
        }
    }
    // The resends still on their way: each sends again the command before
    // it, the last one taken or the resend before it.
    for (qsizetype i = 0; i < inFlight.size() && why.empty(); ++i) {
        const QByteArray &command = inFlight[i];
        const QByteArray *before = i > 0 ? &inFlight[i - 1] : sent.isEmpty() ? nullptr : &sent.last();
        if (WireFrame::IsNeverResent(WireFrame::BuildFrame(command)))
            why = "the link resent " + command.toStdString() +
                  ", which it must never send twice; the resend is on its way";
        else if (before && *before != command)
            why = "the link resent " + command.toStdString() +
                  " after another command; the resend is on its way";
        if (!why.empty())
            faultAt = sent.size();
    }
    if (why.empty() && firstSends != expected) {
        qsizetype at = 0;
        while (at < firstSends.size() && at < expected.size() && firstSends[at] == expected[at])
            ++at;
        faultAt = at < firstSends.size() ? firstSendAt[at] : sent.size();
        if (at == expected.size())
            why = "sent beyond those expected: " + firstSends[at].toStdString();
        else if (at == firstSends.size())
            why = "not sent: " + expected[at].toStdString();
        else
            why = "sent " + firstSends[at].toStdString() + " where " + expected[at].toStdString() +
                  " was expected";
    }
    if (why.empty())
        return ::testing::AssertionSuccess();
    // The commands around the fault, enough to see it in a long read.
    constexpr qsizetype around = 8;
    const qsizetype from = std::max<qsizetype>(0, faultAt - around);
    const qsizetype to = std::min<qsizetype>(sent.size(), faultAt + around + 1);
    why += "; sent, the link's resends marked *:";
    if (from > 0)
        why += " ...";
    for (qsizetype i = from; i < to; ++i)
        why += " " + sent[i].toStdString() + ((*resent)[i] ? "*" : "");
    if (to < sent.size())
        why += " ...";
    if (notArrived > 0) {
        why += "; resent, still on the way:";
        for (const QByteArray &command : inFlight)
            why += " " + command.toStdString() + "*";
    }
    return ::testing::AssertionFailure() << why;
}

} // namespace sentframes
