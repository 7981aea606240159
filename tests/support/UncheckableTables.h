#pragma once
// A test database whose list of tables can no longer be read while its
// tables still can, as a file damaged in the part that holds the list: a
// reader gets the rows it asks for, and then its check for a table fails
// with the engine's error.
//
// The connection that `db` holds (shared with every handle of the same thread
// on the same file) keeps the schema it has read, so statements on the tables
// still compile and run; a page of the stored table list, which only a
// reading of that list visits, is overwritten with zeros, and the file's
// change counter moves on so that the connection drops the pages it holds
// and reads them from the file again.

#include "shared/LogDatabase.h"

#include <QFile>
#include <QString>
#include <QtEndian>

namespace uncheckable {

namespace detail {
inline quint32 at32(const QByteArray &b, qsizetype offset)
{
    return qFromBigEndian<quint32>(b.constData() + offset);
}
} // namespace detail

// Damages the stored table list of the open database `db`, whose table
// `readable` must still read afterwards. False with a reason when the file
// could not be damaged so.
inline bool DamageTableList(LogDatabase &db, QString *why,
                            const QString &readable = QStringLiteral("Log_head"))
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The list must span more than the file's first page, whose header the
    // engine reads with every statement: fillers make it long enough.
    const QString filler = QString(600, QLatin1Char('x'));
    for (int i = 0; i < 12; ++i)
        if (!db.exec(QStringLiteral("CREATE VIEW IF NOT EXISTS ListFiller%1 AS SELECT '%2' AS Filler")
                         .arg(i)
                         .arg(filler)))
            return fail(db.lastError());
    // The connection reads the schema as it now stands.
    const QString countRows = QStringLiteral("SELECT count(*) FROM %1").arg(readable);
    QVariant count;
    if (!db.scalar(countRows, {}, count))
        return fail(db.lastError());

    QFile f(db.path());
    if (!f.open(QIODevice::ReadWrite))
        return fail(f.errorString());
    QByteArray header = f.read(112);
    if (header.size() < 112)
        return fail(QStringLiteral("the file has no header"));
    quint32 pageSize = qFromBigEndian<quint16>(header.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    // The first page is the root of the list; an interior page (type 5)
    // names its last child at offset 8 of its page header.
    if (quint8(header[100]) != 0x05)
        return fail(QStringLiteral("the table list fits one page"));
    const quint32 child = detail::at32(header, 108);
    if (child < 2 || !f.seek(qint64(child - 1) * pageSize) ||
        f.write(QByteArray(qsizetype(pageSize), '\0')) < 0)
        return fail(QStringLiteral("the list's page could not be overwritten"));
    // The change counter and the number valid for it, moved on together.
    QByteArray counter(4, '\0');
    qToBigEndian<quint32>(detail::at32(header, 24) + 1, counter.data());
    if (!f.seek(24) || f.write(counter) != 4 || !f.seek(92) || f.write(counter) != 4)
        return fail(QStringLiteral("the change counter could not be written"));
    f.close();
    // Proof: the check cannot run, and a table still reads.
    bool exists = false;
    if (db.tableExists(readable, exists))
        return fail(QStringLiteral("the table list still reads"));
    if (!db.scalar(countRows, {}, count))
        return fail(QStringLiteral("the tables no longer read: ") + db.lastError());
    return true;
}

} // namespace uncheckable
