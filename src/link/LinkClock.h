#pragma once
// The link's tick source: a periodic timer by default. Tests switch it to
// manual and call fire() themselves, so tick counts are exact and no test
// waits for the wall clock.

#include <QObject>
#include <QTimer>

class LinkClock : public QObject {
    Q_OBJECT
public:
    explicit LinkClock(int intervalMs, QObject *parent = nullptr);

    int interval() const { return timer_.interval(); }
    // Running or not; in manual mode this only tells fire() whether to tick.
    bool isActive() const { return active_; }
    void start();
    void stop();
    // Manual mode: the real timer never runs; ticks come from fire().
    void setManual(bool manual);
    bool isManual() const { return manual_; }
    // One tick now (only while active).
    void fire();

signals:
    void tick();

private:
    QTimer timer_;
    bool active_ = false;
    bool manual_ = false;
};
