#include "link/LinkClock.h"

LinkClock::LinkClock(int intervalMs, QObject *parent) : QObject(parent)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &LinkClock::tick);
}

void LinkClock::start()
{
    active_ = true;
    if (!manual_)
        timer_.start();
}

void LinkClock::stop()
{
    active_ = false;
    timer_.stop();
}

void LinkClock::setManual(bool manual)
{
    manual_ = manual;
    if (manual)
        timer_.stop();
    else if (active_)
        timer_.start();
}

void LinkClock::fire()
{
    if (active_)
        emit tick();
}
