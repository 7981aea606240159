#pragma once
// Deleting stored logs, without widgets: the Log_head rows named, every detail
// row that points to them, and the trend files of the trend kinds among them.
//
// A deletion is one transaction: either every row it names goes, or (on a
// database failure) nothing does. It only ever touches rows of the model it is
// given. A trend file goes only after the rows are gone for good, and only
// when no remaining trend log still reads the same file (two logs of the same
// name and month share one). Files that cannot be removed are reported, the
// rows stay deleted.

#include "records/LogFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class LogDatabase;

namespace LogDeletion {

struct Result {
    int logs = 0;           // Log_head rows deleted
    int files = 0;          // trend files removed
    QStringList fileErrors; // trend files that could not be removed
};

// Every log of one model.
bool DeleteModelLogs(LogDatabase &db, const QString &model, Result &result, QString *error = nullptr);
// Every log of the database, for a database that holds one model only: every
// row of Log_head and of each detail table (rows without a model included;
// SensorHistory keeps its rows), in one transaction; then the data folder
// (DataLocation/Data) goes whole and is made again, empty. Failures on the
// folder are passed over; result.logs counts the Log_head rows.
bool DeleteAll(LogDatabase &db, Result &result, QString *error = nullptr);
// "Delete all samples" on a model's root: everything (DeleteAll) while the
// tree shows that one model only, else that model's logs (DeleteModelLogs).
bool DeleteModelRoot(LogDatabase &db, const QString &model, qsizetype modelsShown, Result &result,
                     QString *error = nullptr);
// The logs of one model that a tree node's condition selects. An empty
// condition is refused: it would stand for the whole model, which only
// DeleteModelLogs deletes.
bool DeleteFiltered(LogDatabase &db, const QString &model, const LogFilter &filter, Result &result,
                    QString *error = nullptr);
// The logs of a list entry: exactly these Log_head rows, of this model and kind.
bool DeleteLogs(LogDatabase &db, const QString &model, int types, const QList<qint64> &seqNos, Result &result,
                QString *error = nullptr);

// What a deletion of a tree node deletes, fixed when the operator answers:
// the Log_head rows the node selects at that moment. Deleted later (after a
// wait for the check of the database), exactly those rows go, whatever was
// stored meanwhile.
struct Chosen {
    QString model;        // the model (rows of any model with everything)
    QList<qint64> seqNos; // the rows chosen
    // The whole database (DeleteAll), as long as it still holds exactly the
    // rows chosen; else only those rows go and the data folder stays.
    bool everything = false;
};
// The logs of one model that a tree node's condition selects now (an empty
// condition is refused, as by DeleteFiltered).
bool ChooseFiltered(LogDatabase &db, const QString &model, const LogFilter &filter, Chosen &chosen,
                    QString *error = nullptr);
// "Delete all samples" on a model's root, as DeleteModelRoot would delete it now.
bool ChooseModelRoot(LogDatabase &db, const QString &model, qsizetype modelsShown, Chosen &chosen,
                     QString *error = nullptr);
// Deletes what was chosen, in one transaction, with the trend files no
// remaining log reads.
bool DeleteChosen(LogDatabase &db, const Chosen &chosen, Result &result, QString *error = nullptr);

// The detail tables whose rows point to a Log_head row by RelNo.
const QStringList &DetailTables();

} // namespace LogDeletion
