#include "link/uclZnif.h"

#include "link/InfraredTransport.h"
#include "link/LinkClock.h"
#include "link/LinkGlobals.h"
#include "link/LinkTexts.h"
#include "link/SerialTransport.h"
#include "link/WireFrame.h"
#include "shared/CommLog.h"
#include "shared/modMainLocale.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
// Minimum safety net of a wait; the computed one grows with Timeout and Retry.
constexpr int MinWaitDeadlineMs = 10000;
// How often a waiting operation looks at its own state besides Status changes.
constexpr int WaitSpinMs = 20;
// How often the wait for an abandoned reply looks at the line.
constexpr int DrainSpinMs = 5;
} // namespace

uclZnif::uclZnif(QObject *parent)
    : QObject(parent), timer_(new LinkClock(TickMs, this)), denstyTimer_(new LinkClock(DenstyMs, this))
{
    status_ = StatusNone;
    setSerialTransport(new SerialTransport(this));
    setInfraredTransport(new InfraredTransport(this));
    keepAliveCountdown_ = 0;
    lastFrame_.clear();
    connect(timer_, &LinkClock::tick, this, &uclZnif::TimerTick);
    connect(denstyTimer_, &LinkClock::tick, this, &uclZnif::DenstyTick);
    timer_->start();
    connectStatus_ = NotConnected;
    buildReadTable();
    blockBuffer_.reserve(WireFrame::BlockReplySize);
}

uclZnif::~uclZnif() = default;

void uclZnif::setSerialTransport(LinkTransport *serial)
{
    if (serial_ && serial_ != serial) {
        serial_->close();
        if (serial_->parent() == this)
            serial_->deleteLater();
    }
    serial_ = serial;
    if (!serial_)
        return;
    if (!serial_->parent())
        serial_->setParent(this);
    connect(serial_, &LinkTransport::commEvent, this, &uclZnif::onSerialEvent, Qt::UniqueConnection);
}

void uclZnif::setInfraredTransport(InfraredTransport *infrared)
{
    if (infrared_ && infrared_ != infrared) {
        infrared_->close();
        if (infrared_->parent() == this)
            infrared_->deleteLater();
    }
    infrared_ = infrared;
    if (!infrared_)
        return;
    if (!infrared_->parent())
        infrared_->setParent(this);
    infrared_->setStandby(!infrared_->available());
    infrared_->close();
    connect(infrared_, &LinkTransport::commEvent, this, &uclZnif::onInfraredEvent, Qt::UniqueConnection);
}

bool uclZnif::infraredActive() const
{
    return !serialComm_ && infrared_ && infrared_->available();
}

LinkTransport *uclZnif::activeTransport() const
{
    if (infraredActive())
        return infrared_;
    return serial_;
}

// --- properties ---

void uclZnif::setTimeout(int seconds)
{
    timeoutTicks_ = seconds * 10;
}

void uclZnif::setCancel(bool cancel)
{
    cancel_ = cancel;
    if (cancel)
        emit statusChanged(status_); // lets a waiting operation notice at once
}

QString uclZnif::CommPort() const
{
    const LinkTransport *t = activeTransport();
    return t ? t->port() : QString();
}

void uclZnif::setCommPort(const QString &port)
{
    if (serial_)
        serial_->setPort(port);
}

bool uclZnif::PortOpen() const
{
    const LinkTransport *t = activeTransport();
    return t && t->isOpen();
}

void uclZnif::setPortOpen(bool open)
{
    // Opened or closed, the line may lead to another instrument from now on.
    readOnLink_ = nullptr;
    ++connection_;
    LinkTransport *t = activeTransport();
    if (!t)
        return;
    if (open)
        t->open();
    else
        t->close();
}

bool uclZnif::DTREnable() const
{
    const LinkTransport *t = activeTransport();
    return t && t->dtr();
}

void uclZnif::setDTREnable(bool on)
{
    if (LinkTransport *t = activeTransport())
        t->setDtr(on);
}

int uclZnif::Handshaking() const
{
    const LinkTransport *t = activeTransport();
    return t ? t->handshaking() : 0;
}

void uclZnif::setHandshaking(int mode)
{
    if (LinkTransport *t = activeTransport())
        t->setHandshaking(mode);
}

void uclZnif::setEnableBreak(bool on)
{
    if (auto *s = qobject_cast<SerialTransport *>(serial_))
        s->setBreakDetection(on);
}

qint32 uclZnif::FactCal(int index, bool *ok) const
{
    const bool inRange = index >= 0 && index < FactCalCount;
    if (ok)
        *ok = inRange;
    return inRange ? factCal_[index] : 0;
}

bool uclZnif::setFactCal(int index, qint32 value)
{
    if (index < 0 || index >= FactCalCount)
        return false;
    factCal_[index] = value;
    return true;
}

bool uclZnif::RTSEnable() const
{
    const LinkTransport *t = activeTransport();
    return t && t->rts();
}

void uclZnif::setRTSEnable(bool on)
{
    if (LinkTransport *t = activeTransport())
        t->setRts(on);
}

bool uclZnif::LOGEnable() const
{
    auto *s = qobject_cast<SerialTransport *>(serial_);
    return s && s->logEnable();
}

void uclZnif::setLOGEnable(bool on)
{
    if (auto *s = qobject_cast<SerialTransport *>(serial_))
        s->setLogEnable(on);
}

QString uclZnif::Settings() const
{
    const LinkTransport *t = activeTransport();
    return t ? t->settings() : QString();
}

void uclZnif::setSettings(const QString &text)
{
    LinkTransport *t = activeTransport();
    if (t && !t->setSettings(text))
        AddLog(QStringLiteral("Settings not accepted: ") + text);
}

bool uclZnif::TimerEnabled() const
{
    return timer_->isActive();
}

void uclZnif::setTimerEnabled(bool on)
{
    if (on)
        timer_->start();
    else
        timer_->stop();
}

void uclZnif::setConnectStatus(int value)
{
    setConnectValue(value);
    retryCount_ = 0;
}

void uclZnif::setConnectValue(int value)
{
    if ((value == LinkConnected) != (connectStatus_ == LinkConnected))
        ++connection_;
    connectStatus_ = value;
}

void uclZnif::beginOperation()
{
    if (operationDepth_++ > 0)
        return;
    operationConnection_ = connection_;
    operationSerial_ = serialConnection_ == connection_ ? connectionSerial_ : QString();
    stoppedAsChanged_ = false;
    changeTold_ = false;
}

void uclZnif::endOperation()
{
    if (operationDepth_ == 0)
        return;
    // An operation that ended without learning of the change (it came after
    // the last frame was answered, or during a step that sends nothing) is
    // told of it here.
    if (operationDepth_ == 1 && InstrumentChanged())
        tellTakenOff();
    --operationDepth_;
}

bool uclZnif::InstrumentGone()
{
    if (!InstrumentChanged())
        return false;
    if (operationDepth_ > 0)
        tellTakenOff();
    return true;
}

void uclZnif::tellTakenOff()
{
    if (changeTold_)
        return;
    changeTold_ = true;
    const QString text = operationSerial_.isEmpty() ? modMain::LoadResText(TextTakenOffUnread)
                                                    : modMain::LoadResText(TextTakenOff, {operationSerial_});
    CommLog::Write(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
    emit TakenOffMessage(text);
}

void uclZnif::noteSerial(const QString &serialNo)
{
    connectionSerial_ = serialNo;
    serialConnection_ = connection_;
    // Read during the operation, from the instrument it began with.
    if (operationDepth_ > 0 && !InstrumentChanged())
        operationSerial_ = serialNo;
}

bool uclZnif::operationMaySend()
{
    if (ownFrame_ || operationDepth_ == 0 || !InstrumentChanged())
        return true;
    if (!stoppedAsChanged_)
        CommLog::Write(QStringLiteral("= link made or lost during the operation: nothing more sent ="));
    stoppedAsChanged_ = true;
    tellTakenOff();
    return false;
}

bool uclZnif::sendOwn(const QByteArray &frame, bool resetRetries)
{
    ownFrame_ = true;
    const bool sent = DataSend(frame, resetRetries, true);
    ownFrame_ = false;
    return sent;
}

void uclZnif::setStatus(int value)
{
    setStatusValue(value);
}

void uclZnif::setStatusValue(int value)
{
    status_ = value;
    emit statusChanged(value);
}

bool uclZnif::RunDensty() const
{
    return denstyTimer_->isActive();
}

void uclZnif::setRunDensty(bool on)
{
    if (on == denstyTimer_->isActive())
        return;
    if (on) {
        denstyTimer_->start();
        ticks_ = 0;
        return;
    }
    // Let an unanswered live-reading poll finish before the clock stops. When
    // another operation is waiting already, its own wait covers the reply.
    if (!Busy())
        WaitWhileStatus(StatusAwaitRead);
    denstyTimer_->stop();
}

// --- methods ---

void uclZnif::AddLog(const QString &text)
{
    CommLog::Write(text);
}

bool uclZnif::DataSend(const QByteArray &frame, bool resetRetries, bool logIt)
{
    // A frame of an operation that began with another instrument (or with
    // none): it goes nowhere, and the operation fails as on a refused line.
    if (!operationMaySend()) {
        setStatusValue(StatusFailed);
        return false;
    }
    rxText_.clear();
    inFrame_ = false;
    if (infraredActive()) {
        const qint32 length = infrared_->blockLength();
        infrared_->setBlockLength(0);
        infrared_->write(frame);
        infrared_->setBlockLength(length);
    } else if (!serial_ || !serial_->write(frame)) {
        setStatusValue(StatusFailed);
        return false;
    }
    emit StsTransmit();
    ++framesSent_;
    LinkGlobals::ReplySeen = false;
    // The same frame again on the retry count: its first reply was lost or
    // rejected. A NAK to it may be the instrument busy with the first one.
    lastFrameResent_ = !resetRetries && frame == lastFrame_;
    resends_.note(frame, lastFrameResent_);
    lastFrame_ = frame;
    replyCountdown_ = timeoutTicks_;
    if (resetRetries)
        retryCount_ = 0;
    if (logIt)
        CommLog::Write(QStringLiteral(" > ") + CommLog::ShowControlChars(frame));
    return true;
}

bool uclZnif::DisConnect()
{
    ticks_ = 0;
    setStatusValue(StatusIdle);
    return false;
}

void uclZnif::BeginBlock(qint64 offset, int blockSize)
{
    imageOffset_ = offset;
    blockSize_ = blockSize;
    blockBytes_ = 0;
    blockBuffer_.clear();
    blockOverrun_ = false;
    blockRefused_ = false;
}

// --- the 100 ms clock ---

void uclZnif::TimerTick()
{
    ++ticks_;
    if (draining_ && drainQuietFor() >= drainQuietMs_)
        endDrain();
    if (connectStatus_ == Connecting) {
        if (status_ != StatusAwaitRead) {
            CommLog::Write(LinkTexts::Text(LinkTexts::ConnectStarted));
            if (retryCount_ < retry_) {
                ++retryCount_;
                if (retryCount_ % 5 == 0 && retryCount_ > 1)
                    emit ConnectRetry(retryCount_ / 5);
                setStatusValue(StatusAwaitRead);
                sendOwn(WireFrame::BuildFrame("RC,R,"), false);
            } else {
                setStatusValue(StatusNone);
                setConnectValue(NotConnected);
                emit Disconnected();
            }
            ticks_ = 0;
        } else if (ticks_ > ConnectPollTicks) {
            setStatusValue(StatusNone);
            connectStatus_ = Connecting;
            ticks_ = 0;
        }
    } else if (connectStatus_ == LinkConnected) {
        if (replyCountdown_ > 0) {
            --replyCountdown_;
        } else if (retryCount_ < retry_) {
            ++retryCount_;
            switch (status_) {
            case StatusAwaitRead:
                DataSend(lastFrame_, false, true);
                break;
            case StatusAwaitWrite:
                // A write is sent again only when nothing at all came back:
                // once part of a reply arrived the instrument has the command,
                // and running it twice is worse than failing.
                if (!WireFrame::IsNeverResent(lastFrame_) && !LinkGlobals::ReplySeen)
                    DataSend(lastFrame_, false, true);
                break;
            case StatusAwaitBlock:
                CommLog::Write(QStringLiteral("= timeout ="));
                binaryRetry_ = true;
                cancel_ = true;
                break;
            default:
                break;
            }
        } else {
            switch (status_) {
            case StatusIdle:
            case StatusAccepted:
                break;
            case StatusCancelled:
                setStatusValue(StatusIdle);
                break;
            default:
                setStatusValue(StatusFailed);
                LinkGlobals::ReplySeen = false;
                break;
            }
        }
    }

    if (keepAliveCountdown_ <= 0) {
        if (infrared_)
            infrared_->periodic();
        keepAliveCountdown_ = keepAlivePeriod_;
    } else {
        --keepAliveCountdown_;
    }
}

// --- the 1 s live-reading clock ---

void uclZnif::DenstyTick()
{
    // An operation owns the line while it runs: its Status is not the poll's.
    // The rest of an abandoned reply would spoil the poll's answer.
    if (busy_ || draining_)
        return;
    if (status_ == StatusIdle || status_ == StatusAccepted) {
        setStatusValue(StatusAwaitRead);
        retryCount_ = 0;
        sendOwn(WireFrame::BuildFrame("DN,R,"), true);
    } else if (status_ == StatusAwaitRead) {
        CommLog::Write(LinkTexts::Text(LinkTexts::LiveReadingTimeout, {modMain::NowText()}));
        setStatusValue(StatusIdle);
    }
}

// --- waiting ---

int uclZnif::WaitDeadlineMs() const
{
    if (waitDeadlineMs_ > 0)
        return waitDeadlineMs_;
    // Every send may wait its time-out plus the ticks that count the retries;
    // allow twice that in wall time, for a clock that runs late under load.
    const int perSend = (timeoutTicks_ + retry_ + 2) * TickMs;
    return qMax(MinWaitDeadlineMs, 2 * (retry_ + 1) * perSend);
}

int uclZnif::WaitWhileStatus(int awaited, const std::function<void()> &onSpin)
{
    if (waiting_)
        return BusyRefused;
    if (status_ != awaited)
        return status_;
    waiting_ = true;
    QEventLoop loop;
    const QDeadlineTimer deadline(WaitDeadlineMs());
    bool deadlinePassed = false;
    auto check = [&] {
        if (status_ != awaited) {
            loop.quit();
            return;
        }
        if (cancel_) {
            // The operator gave up: do not wait for the line to notice.
            setStatusValue(StatusCancelled);
            loop.quit();
            return;
        }
        if (deadline.hasExpired()) {
            CommLog::Write(QStringLiteral("= wait deadline passed ="));
            deadlinePassed = true;
            setStatusValue(StatusFailed);
            loop.quit();
        }
    };
    QTimer spin;
    spin.setInterval(WaitSpinMs);
    connect(&spin, &QTimer::timeout, &loop, [&] {
        if (onSpin)
            onSpin();
        check();
    });
    connect(this, &uclZnif::statusChanged, &loop, [&] { check(); });
    spin.start();
    if (onSpin)
        onSpin();
    check();
    const quint64 connection = connection_;
    if (status_ == awaited)
        loop.exec();
    waiting_ = false;
    // The link was lost, and perhaps made again to whatever answers now,
    // while the reply was awaited: the Status is no longer this command's,
    // and the operation learns here that its instrument is gone.
    if (connection_ != connection) {
        setStatusValue(StatusFailed);
        if (operationDepth_ > 0 && InstrumentChanged())
            tellTakenOff();
    }
    // A text reply given up on may still come; the block read knows how much
    // of its reply is due and marks that itself.
    if (awaited != StatusAwaitBlock && (status_ == StatusCancelled || deadlinePassed))
        abandonReply(0);
    return status_;
}

bool uclZnif::settleLine()
{
    if (!draining_)
        return true;
    if (waiting_)
        return true; // a nested start is refused by the wait itself
    waiting_ = true;
    // The quiet is measured from here, while this wait listens: what came
    // while nothing read the line (the program busy elsewhere since the reply
    // was given up) is still to be read, and a late answer taken for the next
    // one would put one block's bytes in another's place.
    drainMark_ = LinkGlobals::TickCount();
    QEventLoop loop;
    // Bounded even on a line that never falls quiet.
    const QDeadlineTimer deadline(qMax(2 * drainQuietMs_, timeoutTicks_ * TickMs));
    auto check = [&] {
        if (!draining_ || cancel_ || drainQuietFor() >= drainQuietMs_ || deadline.hasExpired())
            loop.quit();
    };
    QTimer spin;
    spin.setInterval(DrainSpinMs);
    connect(&spin, &QTimer::timeout, &loop, check);
    connect(this, &uclZnif::statusChanged, &loop, check);
    spin.start();
    check();
    if (draining_ && !cancel_ && drainQuietFor() < drainQuietMs_ && !deadline.hasExpired())
        loop.exec();
    waiting_ = false;
    if (cancel_) {
        setStatusValue(StatusCancelled);
        return false;
    }
    endDrain();
    return true;
}

int uclZnif::SendAndAwait(const QByteArray &command, int awaited, const std::function<void()> &onSpin)
{
    if (waiting_)
        return BusyRefused;
    if (!settleLine())
        return status_;
    setStatusValue(awaited);
    if (!DataSend(WireFrame::BuildFrame(command), true, true))
        return status_;
    return WaitWhileStatus(awaited, onSpin);
}

void uclZnif::WaitTicks(int ticks)
{
    if (waiting_)
        return;
    ticks_ = 0;
    if (ticks_ >= ticks)
        return;
    QEventLoop loop;
    const QDeadlineTimer deadline(qMax(MinWaitDeadlineMs, 2 * ticks * TickMs));
    QTimer spin;
    spin.setInterval(WaitSpinMs);
    auto check = [&] {
        if (ticks_ >= ticks || cancel_ || deadline.hasExpired())
            loop.quit();
    };
    connect(&spin, &QTimer::timeout, &loop, check);
    connect(timer_, &LinkClock::tick, &loop, check, Qt::QueuedConnection);
    spin.start();
    waiting_ = true;
    loop.exec();
    waiting_ = false;
}
