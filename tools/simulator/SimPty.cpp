#include "SimPty.h"

#include "InstrumentSimulator.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

SimPty::SimPty(InstrumentSimulator *simulator, QObject *parent) : QObject(parent)
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    // Keep one end of the slave open ourselves: the master then never reads
    // as hung up between two opens by the program, and the line starts raw
    // (no echo, no line editing) before anybody configures it.
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slaveKeeper_ >= 0) {
        termios t{};
        if (tcgetattr(slaveKeeper_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slaveKeeper_, TCSANOW, &t);
        }
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SimPty::onReadable);
    setSimulator(simulator);
}

void SimPty::setSimulator(InstrumentSimulator *simulator)
{
    if (simulator_)
        disconnect(simulator_, nullptr, this, nullptr);
    // Bytes on their way when the instrument was lifted reach neither: the
    // one lifted is gone, the one put on came in after them.
    if (master_ >= 0) {
        char buf[4096];
        while (::read(master_, buf, sizeof buf) > 0) {
        }
    }
    simulator_ = simulator;
    if (!simulator_)
        return;
    connect(simulator_, &InstrumentSimulator::transmit, this, &SimPty::write);
    connect(simulator_, &InstrumentSimulator::unplug, this, &SimPty::unplug);
}

SimPty::~SimPty()
{
    unplug();
    if (slaveKeeper_ >= 0)
        ::close(slaveKeeper_);
}

void SimPty::unplug()
{
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    // Closing the master takes the device node away (an open of the path
    // finds nothing, as after a USB unplug) and hangs up the program's side.
    // Our own slave end stays open until we end: while it is held the
    // terminal's number is not handed out again, so a program still polling
    // the old path can never open the next terminal of somebody else (a test
    // running beside this one) under that name.
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

void SimPty::onReadable()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            if (!simulator_)
                continue; // nobody on the cradle: the bytes go nowhere
            simulator_->receive(QByteArray(buf, int(n)));
            if (master_ < 0)
                return; // unplugged while answering
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // Nobody on the other side any more (or an error): stop listening
        // rather than spin on a hung-up descriptor.
        if (notifier_)
            notifier_->setEnabled(false);
        return;
    }
}

void SimPty::write(const QByteArray &bytes)
{
    if (master_ < 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            usleep(200); // the terminal's buffer is full; the reader drains it
        } else {
            return;
        }
    }
}
