/*
 * Hands each line to its callback; without one, information lines are dropped while log lines
 * still get written.
 */
#include "shared/LineSink.h"

#include "shared/CommLog.h"

void LineSink::Info(const QString &text, Severity severity) const
{
    if (info)
        info(text, severity);
}

void LineSink::CommLog(const QString &text) const
{
    if (commLog)
        commLog(text);
    else
        ::CommLog::Write(text);
}
