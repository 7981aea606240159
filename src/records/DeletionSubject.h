#pragma once
// What the question before a list entry's deletion names, read from the
// database: the dates its preview shows and its users. A history or event
// log is stored with the day of its download; the tests and events in it
// have their own dates, and the preview shows the newest of them first, so
// that date names the log. Every other log names its own date. An entry of
// several logs (a power-on period of snapshots or leak checks) spans the
// earliest and the latest of its logs' dates.

#include "shared/OaDate.h"

#include <QList>
#include <QString>
#include <QStringList>

class LogDatabase;

namespace DeletionSubject {

struct Subject {
    bool dated = false; // false when no log of the entry has a date
    OaDate first;       // the earliest of the logs' dates
    OaDate last;        // the latest; equal to first for one log
    QStringList users;  // the users of the logs, each once, in date order; none blank or dashes
};

// The subject of the logs (Log_head rows of the model and kind) a list entry
// stands for. False, with the engine's words in error, when they cannot be read.
bool Read(LogDatabase &db, const QString &model, int types, const QList<qint64> &seqNos, Subject &out,
          QString *error = nullptr);

} // namespace DeletionSubject
