#pragma once
// Checking a stored row column by column: exactly the columns its insert
// names hold a value (every other column of the table is Null), and the
// named ones hold what the record gave them.

#include "shared/LogDatabase.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace StoredColumns {

// The per-gas columns "Gas<n><suffix>" of groups 1 to groups.
inline QStringList gasColumns(int groups, const QStringList &suffixes)
{
    QStringList out;
    for (int n = 1; n <= groups; ++n)
        for (const QString &s : suffixes)
            out << QStringLiteral("Gas%1").arg(n) + s;
    return out;
}

// The header columns that every Log_head insert names.
inline QStringList commonHead()
{
    return {QStringLiteral("SeqNo"),      QStringLiteral("Names"),     QStringLiteral("Dates"),
            QStringLiteral("UserID"),     QStringLiteral("StationID"), QStringLiteral("SerialNo"),
            QStringLiteral("Types"),      QStringLiteral("RomNum"),    QStringLiteral("Interval"),
            QStringLiteral("Sampling"),   QStringLiteral("FolderID"),  QStringLiteral("Dcount"),
            QStringLiteral("LunchBreak"), QStringLiteral("Model")};
}

// The per-gas Log_head columns the inserts of every kind name; each kind
// names more of its own.
inline QStringList headGas()
{
    return {QStringLiteral("Name"),    QStringLiteral("Full"),    QStringLiteral("Desit"),
            QStringLiteral("Enable"),  QStringLiteral("Point"),   QStringLiteral("Unit"),
            QStringLiteral("Max"),     QStringLiteral("Avr"),     QStringLiteral("Min"),
            QStringLiteral("MaxDate"), QStringLiteral("MinDate"), QStringLiteral("Warning"),
            QStringLiteral("Alarm"),   QStringLiteral("STEL"),    QStringLiteral("TWA"),
            QStringLiteral("Ratio"),   QStringLiteral("LoFlag"),  QStringLiteral("AlarmH"),
            QStringLiteral("Name10")};
}

// The second range's columns of a gas group.
inline QStringList secondRange()
{
    return {QStringLiteral("Full_l"), QStringLiteral("Desit_l"), QStringLiteral("Point_l"),
            QStringLiteral("Unit_l")};
}

// The header columns of a history or snapshot detail row, but for the one
// each kind adds.
inline QStringList detailHead()
{
    return {QStringLiteral("SeqNo"),     QStringLiteral("RelNo"),    QStringLiteral("UserID"),
            QStringLiteral("StationID"), QStringLiteral("SerialNo"), QStringLiteral("WriteDates"),
            QStringLiteral("Dates")};
}

// A value as text: a Null as "<Null>", a number in its shortest form (REAL
// 500 as "500"), a date as its ISO text.
inline QString text(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
}

// Every column of the row that the named list holds must have a value, every
// other column must be Null. Reports each offender by name.
inline void expectFilledExactly(const DbRow &row, const QStringList &named)
{
    QSet<QString> expected;
    for (const QString &n : named)
        expected.insert(n.toLower());
    QStringList missing;
    QStringList extra;
    QSet<QString> seen;
    for (int i = 0; i < row.count(); ++i) {
        const QString name = row.columnName(i);
        seen.insert(name.toLower());
        const bool filled = !row.value(i).isNull();
        const bool wanted = expected.contains(name.toLower());
        if (wanted && !filled)
            missing << name;
        if (!wanted && filled)
            extra << name + QLatin1Char('=') + text(row.value(i));
    }
    QStringList unknown;
    for (const QString &n : named)
        if (!seen.contains(n.toLower()))
            unknown << n;
    EXPECT_TRUE(missing.isEmpty()) << "Null where a value is written: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "written where Null belongs: " << extra.join(u' ').toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << "no such column: " << unknown.join(u' ').toStdString();
}

struct Cell {
    const char *column;
    const char *value; // text(); "<Null>" for Null
};

inline void expectCells(const DbRow &row, std::initializer_list<Cell> cells)
{
    for (const Cell &c : cells) {
        const QString column = QString::fromLatin1(c.column);
        ASSERT_TRUE(row.contains(column)) << c.column;
        EXPECT_EQ(text(row.value(column)).toStdString(), std::string(c.value)) << "column " << c.column;
    }
}

} // namespace StoredColumns
