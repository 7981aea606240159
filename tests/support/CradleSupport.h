#pragma once
// Instruments swapped on the cradle as a real line has it, for the tests that
// run the link against the simulator on pseudo-terminals. The instrument
// lifted off takes its line with it: its device goes away (what it still had
// to answer is lost), the serial layer reports the line lost, the link closes
// the port, and the wait of whatever operation stood on the line ends there.
// The instrument put on comes with a device of its own, and the watchdog
// opens the port on it at its next beat and starts the connection polls.
// Nothing is connected inside the operation's own wait.

#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "link/uclZnif.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace cradle {

// The link as the cradle's tests run it: a one-second time-out, one retry,
// the serial line at its usual rate. The watchdog opens the port.
inline void setUpLink(uclZnif &link)
{
    link.setTimeout(1);
    link.setRetry(1);
    link.setSerialComm(true);
    link.setSettings(QStringLiteral("921600,n,8,1"));
}

// The device of the instrument on the cradle, and those of the ones lifted.
class Line {
public:
    // `first` on the cradle (none: nobody on it).
    explicit Line(InstrumentSimulator *first = nullptr) { putOn(first); }

    // The device of the instrument on the cradle; empty with nobody on it.
    QString path() const { return device_ ? device_->slavePath() : QString(); }
    SimPty *device() const { return device_.get(); }

    // The instrument on the cradle lifted off, and `next` put on in its place
    // (none: nobody). Returns at once, also when called from inside the
    // instrument's own handling of a frame.
    void swap(InstrumentSimulator *next)
    {
        // A frame the serial port still holds goes on the line before the lift.
        QCoreApplication::processEvents();
        if (device_) {
            device_->unplug();
            // Kept: the lift may come from inside the device's own reading.
            lifted_.push_back(std::move(device_));
        }
        putOn(next);
    }

private:
    void putOn(InstrumentSimulator *next)
    {
        if (next)
            device_ = std::make_unique<SimPty>(next);
    }

    std::unique_ptr<SimPty> device_;
    std::vector<std::unique_ptr<SimPty>> lifted_;
};

// The main window's watchdog as the link's own tests need it: at every beat a
// closed port is opened again on the device of the instrument on the cradle,
// and an open port without a connection starts the connection polls. It
// beats five times as often as the window's, so that a test waits little
// for it.
class Watchdog {
public:
    static constexpr int BeatMs = 20;

    Watchdog(uclZnif &link, const Line &line)
    {
        beat_.setInterval(BeatMs);
        QObject::connect(&beat_, &QTimer::timeout, &beat_, [&link, &line] {
            if (!link.PortOpen()) {
                if (line.path().isEmpty())
                    return;
                link.setCommPort(line.path());
                link.setPortOpen(true);
            } else if (!link.Connected() && link.ConnectStatus() != uclZnif::Connecting) {
                link.setConnectStatus(uclZnif::Connecting);
            }
        });
        beat_.start();
    }

private:
    QTimer beat_;
};

} // namespace cradle
