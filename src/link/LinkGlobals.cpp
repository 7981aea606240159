#include "link/LinkGlobals.h"

#include <QElapsedTimer>

qint64 LinkGlobals::TickCount()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
