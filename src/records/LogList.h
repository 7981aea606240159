#pragma once
// The log list of the data panel, without widgets: what the list shows for one
// node of the log tree. A group node (model root, serial, station, user,
// month) lists its children as folders, in tree order. A kind folder lists its
// stored logs, one entry per log, except that snapshots, benzene-mode
// snapshots and leak checks get one entry per instrument and power-on period;
// such an entry names every Log_head row it stands for, so deleting it removes
// exactly those logs.

#include "shared/OaDate.h"

#include <QList>
#include <QString>
#include <QStringList>

class LogDatabase;
class LogTree;

struct LogListColumn {
    QString key; // "1 C" .. "5 C"
    QString text;
    double widthFraction = 0; // of the list's width
};

struct LogListItem {
    QString key;
    QString text;
    QString largeIcon;
    QString smallIcon;
    QStringList subItems; // the columns after the first
    QString tag;          // the model of a log entry; empty for folders
    QList<qint64> seqNos; // the Log_head rows a log entry stands for
    OaDate periodStart;   // period entries: start of their power-on period
};

struct LogListing {
    enum class Kind { Unchanged, Group, Folder };
    Kind kind = Kind::Unchanged;
    QList<LogListColumn> columns;
    QList<LogListItem> items; // in display order (folders: sorted by text)
    bool sorted = false;      // the list sorts by its first column, ascending
    // A folder without logs: the preview shows the Type / Folder placeholder.
    bool emptyFolder = false;
};

namespace LogList {

// The listing of the tree node with key, for the model of its root. A key the
// tree does not hold, or a log entry's key, gives Kind::Unchanged. Alarm
// trends of sampling 2 (or none) are listed only in debug mode. Rows whose
// cells are Null leave those cells empty. False (with what could be listed)
// when the database could not be read.
bool Build(LogDatabase &db, const LogTree &tree, const QString &key, const QString &model, bool debugMode,
           LogListing &out, QString *error = nullptr);

// Icon of an interval or alarm trend entry by its sampling value; empty when
// the row is not listed (interval sampling other than 0, 1, 2).
QString TrendIcon(QChar folderLetter, int sampling);

} // namespace LogList
