/*
 * Carries bytes between the link under test and its simulated far ends by way of the Qt event
 * loop. A write on the loopback line is recorded, then posted to the simulator; answers return
 * through a queued signal, gather in a pending buffer and raise a receive event, after which
 * readAll empties the buffer. Nothing moves unless events are processed, so tests call waitUntil
 * or pump between sending and checking.
 */
#include "LinkTestSupport.h"

#include "InstrumentSimulator.h"
#include "link/ResendRecord.h"
#include "shared/AppGlobals.h"
#include "shared/CommLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace linktest {

bool waitUntil(const std::function<bool()> &pred, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        // One last look, so a condition met by the final round of events still counts. pred runs
        // many times and should only observe.
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents returns early when nothing is pending; the short sleep keeps the loop from
        // spinning.
        QThread::usleep(200);
    }
    return true;
}

void pump(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

qint64 clearLogOnceArrived(InstrumentSimulator &sim, const ResendRecord &record)
{
    // Should a command never arrive, the comparison that follows fails on
    // the count.
    waitUntil([&] { return sim.commandsTaken() >= record.CommandsSent(); });
    sim.clearLog();
    return record.CommandsSent();
}

LogFolder::LogFolder() : previous_(AppGlobals::AppFolder)
{
    AppGlobals::AppFolder = dir_.path();
}

LogFolder::~LogFolder()
{
    // Runs before dir_ is destroyed and deletes its folder, so the global stops naming it first.
    AppGlobals::AppFolder = previous_;
}

QStringList LogFolder::lines() const
{
    QFile f(CommLog::Path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    const QList<QByteArray> raw = f.readAll().split('\n');
    for (QByteArray line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QString s = QString::fromUtf8(line);
        // "12:34:56 Open" becomes "Open"; a line without both colons stays whole.
        if (s.size() >= 9 && s.at(2) == QLatin1Char(':') && s.at(5) == QLatin1Char(':'))
            s = s.mid(9);
        out << s;
    }
    return out;
}

bool LogFolder::contains(const QString &fragment) const
{
    for (const QString &l : lines())
        if (l.contains(fragment))
            return true;
    return false;
}

LoopbackLine::LoopbackLine(InstrumentSimulator *simulator, QObject *parent)
    : LinkTransport(parent), simulator_(simulator)
{
    if (simulator_)
        connect(
            simulator_, &InstrumentSimulator::transmit, this,
            [this](const QByteArray &bytes) { deliver(bytes); }, Qt::QueuedConnection);
}

QByteArray LoopbackLine::readAll()
{
    QByteArray out = pending_;
    pending_.clear();
    return out;
}

bool LoopbackLine::write(const QByteArray &data)
{
    if (failWrites || !open_)
        return false;
    written << data;
    if (simulator_) {
        // Posted, so write returns before the simulator reacts. With the simulator as context, the
        // call is dropped if it is destroyed first.
        QTimer::singleShot(0, simulator_, [sim = simulator_, data] { sim->receive(data); });
    }
    return true;
}

void LoopbackLine::deliver(const QByteArray &bytes)
{
    // Bytes reaching a closed line are lost, not kept for the next open.
    if (!open_)
        return;
    pending_ += bytes;
    raiseEvent(EvReceive);
}

QByteArray FakeInfrared::readAll()
{
    QByteArray out = pending_;
    pending_.clear();
    return out;
}

bool FakeInfrared::write(const QByteArray &data)
{
    written << data;
    return true;
}

bool FakeInfrared::storeBlock(qint64 position)
{
    storedAt << position;
    // Storing a block uses up the waiting bytes, so a later readAll does not return them.
    pending_.clear();
    return true;
}

void FakeInfrared::deliver(const QByteArray &part)
{
    pending_ += part;
    raiseEvent(EvReceive);
}

void FakeInfrared::findPeer(const QString &name)
{
    peer_ = name;
    raiseEvent(EvPeerFound);
}

void FakeInfrared::fail(int code, int number)
{
    error_ = number;
    raiseEvent(code);
}

} // namespace linktest
