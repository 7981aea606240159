// The instrument's single operations (clearing its logs and power data,
// factory defaults, power off, clock, pump, zero and span calibration) and
// the reply rows whose fields only these operations and the FRAM listing use.
//
// Every completion poll has a deadline of its own (PollDeadlineMs) besides
// the link's time-outs, and ends when the operator cancels.
#include "link/uclZnif.h"

#include "link/LinkTexts.h"
#include "link/WireFrame.h"
#include "shared/CommLog.h"
#include "shared/OaDate.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

namespace {
// The five per-gas result characters of a calibration: "0" passed.
constexpr int ResultLength = 5;

bool isResultText(const QByteArray &field)
{
    if (field.size() != ResultLength)
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QByteArray firstField(const QByteArray &data)
{
    for (const QByteArray &piece : data.split(','))
        if (!piece.isEmpty())
            return piece;
    return {};
}
} // namespace

bool uclZnif::parseOperationRow(const QByteArray &head, const QByteArray &data, bool *handled)
{
    *handled = true;
    if (head == "EF,R")
        return parseDumpPage(data);
    if (head == "SZ,C") {
        // Busy (SUB) while the zero calibration runs; ACK with the five
        // per-gas results once it has finished.
        if (statusIs(WireFrame::SUB)) {
            zeroResult_ = QString(QChar(WireFrame::SUB));
            return true;
        }
        if (statusIs(WireFrame::ACK)) {
            const QByteArray field = firstField(data);
            zeroResult_ = isResultText(field) ? QString::fromLatin1(field) : QString();
            return true;
        }
        zeroResult_.clear();
        CommLog::Write(QStringLiteral("<<< Response error >>>"));
        return false;
    }
    if (head == "S1,W") {
        // The span results ride on the acknowledgement; whether it is one is
        // judged with the other status checks.
        const QByteArray field = firstField(data);
        spanResult_ =
            statusIs(WireFrame::ACK) && isResultText(field) ? QString::fromLatin1(field) : QString();
    }
    *handled = false;
    return false;
}

// ------------------------------------------------------------ the operations

namespace {
constexpr int TextPowerOffStarted = 5506;
constexpr int TextPowerOffFinished = 5507;
constexpr int TextCalibrationFailed = 5516;
constexpr int TextClearStarted = 5556;
constexpr int TextClearFinished = 5557;
constexpr int TextClearFailed = 5558;
// Ticks between two clock and zero-calibration polls.
constexpr int BusyPollTicks = 10;

void logOpText(int number, const QVariantList &args = {})
{
    CommLog::Write(modMain::LoadResText(number, args));
}
} // namespace

bool uclZnif::pauseMs(int ms)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired() && !cancel_) {
        QThread::msleep(qMin<qint64>(10, qMax<qint64>(0, until.remainingTime())));
        QCoreApplication::processEvents();
    }
    return !cancel_;
}

bool uclZnif::clearWithPolls(const QByteArray &start, const QByteArray &check)
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    opResult_ = true;
    cancel_ = false;
    logOpText(TextClearStarted);
    SendAndAwait(start, StatusAwaitWrite);
    opResult_ = status_ == StatusAccepted;
    if (opResult_) {
        commandDone_ = false;
        const QDeadlineTimer deadline(pollDeadlineMs_);
        for (;;) {
            WaitTicks(modSettings::ClearPollTicks());
            if (cancel_ || deadline.hasExpired()) {
                CommLog::Write(cancel_ ? QStringLiteral("= cancelled =")
                                       : QStringLiteral("= poll deadline passed ="));
                opResult_ = false;
                break;
            }
            SendAndAwait(check, StatusAwaitWrite);
            if (status_ != StatusAccepted) {
                opResult_ = false;
                break;
            }
            if (commandDone_)
                break;
        }
    }
    logOpText(opResult_ ? TextClearFinished : TextClearFailed);
    return opResult_;
}

bool uclZnif::BodyDataClear()
{
    return clearWithPolls("XC,W,", "XC,C,");
}

bool uclZnif::PowerDataClear()
{
    return clearWithPolls("XY,W,", "XY,C,");
}

bool uclZnif::DefaultInstrument()
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    opResult_ = true;
    cancel_ = false;
    SendAndAwait("UX,W,", StatusAwaitWrite);
    opResult_ = status_ == StatusAccepted;
    if (opResult_) {
        commandDone_ = false;
        const QDeadlineTimer deadline(pollDeadlineMs_);
        for (;;) {
            if (!pauseMs(pausePollMs_) || deadline.hasExpired()) {
                opResult_ = false;
                break;
            }
            SendAndAwait("UX,C,", StatusAwaitRead);
            if (status_ != StatusAccepted) {
                opResult_ = false;
                break;
            }
            if (commandDone_)
                break;
        }
    }
    CommLog::Write(opResult_
                       ? QStringLiteral("--- Factory Defaults Finished---. Date = ") + modMain::NowText()
                       : QStringLiteral("--- Factory Defaults Failed---. Date = ") + modMain::NowText());
    return opResult_;
}

bool uclZnif::BodyPowerOff()
{
    writeReach_ = WriteReach::NothingSent;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    opResult_ = true;
    logOpText(TextPowerOffStarted);
    writeReach_ = sendWrite("RO,W,", StatusAwaitWrite);
    powerOffAccepted_ = writeReach_ == WriteReach::Done;
    logOpText(TextPowerOffFinished);
    return powerOffAccepted_;
}

uclZnif::WriteReach uclZnif::sendWrite(const QByteArray &command, int awaited)
{
    const quint64 before = framesSent_;
    // A refusal seen by an earlier command is none of this one's.
    refusedHead_.clear();
    if (SendAndAwait(command, awaited) == StatusAccepted)
        return WriteReach::Done;
    if (framesSent_ == before)
        return WriteReach::NothingSent;
    // Only a NAK to the frame sent once refuses it: the first copy of a
    // frame sent again may have been taken, and a busy instrument answers NAK.
    return refusedHead_ == command.left(4) ? WriteReach::Refused : WriteReach::Unanswered;
}

bool uclZnif::SetDateTime(OaDate date)
{
    refusedAsUnread_ = false;
    refusedAsBusy_ = false;
    writeReach_ = WriteReach::NothingSent;
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    // The clock goes only to the instrument read on this link, whichever
    // model holds it.
    if (!mayWrite(nullptr))
        return false;
    const QByteArray digits = date.toDateTime().toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
    ticks_ = 0;
    writeReach_ = sendWrite("HC,W," + digits, StatusAwaitWrite);
    if (writeReach_ != WriteReach::Done)
        return false;
    // Written: from here on the instrument has the new time, and only its
    // word that the clock is set is awaited.
    writeReach_ = WriteReach::Written;
    const QDeadlineTimer deadline(pollDeadlineMs_);
    for (;;) {
        const quint64 before = framesSent_;
        if (SendAndAwait("HC,C,", StatusAwaitRead) != StatusAccepted) {
            if (framesSent_ != before)
                writeReach_ = WriteReach::CommitUnanswered;
            return false;
        }
        if (statusIs(WireFrame::ACK))
            break;
        // SUB or NAK: the clock is not set yet.
        WaitTicks(BusyPollTicks);
        if (cancel_ || deadline.hasExpired())
            return false;
    }
    writeReach_ = WriteReach::Committed;
    if (SendAndAwait("HC,R,", StatusAwaitRead) != StatusAccepted)
        return false;
    writeReach_ = WriteReach::Done;
    return true;
}

bool uclZnif::SetPump(bool on)
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    return SendAndAwait(on ? "BP,W,1" : "BP,W,0", StatusAwaitWrite) == StatusAccepted;
}

bool uclZnif::SpanCal(const QString &flags)
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    opResult_ = true;
    if (SendAndAwait("S1,W," + flags.toLatin1(), StatusAwaitWrite) == StatusAccepted)
        return true;
    logOpText(TextCalibrationFailed, {modMain::NowText()});
    return false;
}

bool uclZnif::ZeroCal(const QString &flags)
{
    BusyGuard guard(this);
    if (!guard.acquired())
        return false;
    opResult_ = true;
    if (SendAndAwait("SZ,W," + flags.toLatin1(), StatusAwaitWrite) != StatusAccepted) {
        logOpText(TextCalibrationFailed, {modMain::NowText()});
        return false;
    }
    const QString busy{QChar(WireFrame::SUB)};
    const QDeadlineTimer deadline(pollDeadlineMs_);
    for (;;) {
        WaitTicks(BusyPollTicks);
        if (cancel_ || deadline.hasExpired())
            return false;
        const int status = SendAndAwait("SZ,C,", StatusAwaitWrite);
        if (status == StatusAccepted && zeroResult_.size() == ResultLength)
            return true;
        // Busy still, as the last answer said, unless the line now leads to
        // another instrument: nothing more is sent then.
        if (status != StatusAccepted && (zeroResult_ != busy || stoppedAsChanged_))
            return false;
    }
}

namespace {
bool passed(const QString &results, int slot)
{
    return results.size() == ResultLength && slot >= 0 && slot < ResultLength &&
           results.at(slot) == QLatin1Char('0');
}
} // namespace

bool uclZnif::SpanStatus(int slot) const
{
    return passed(spanResult_, slot);
}

bool uclZnif::ZeroStatus(int slot) const
{
    return passed(zeroResult_, slot);
}
