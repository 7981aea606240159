#pragma once
// The condition that selects the Log_head rows below one node of the log
// tree: one clause per level from the node up to the level under its model
// root (ID and month texts, the kind code of a kind folder). It is made from
// the node texts as the tree shows them, and compares each column the same
// way the tree grouped it: blanks trimmed, and a blank (or Null) value taken
// as its placeholder ("-" x 20 for serial numbers, "-" x 16 for station and
// user IDs, "*" for months). So every row the tree shows under a node is
// selected by that node's condition, also rows with a blank FolderID.
//
// The texts never become part of the SQL: sql() has "?" placeholders and
// params() the values in order.

#include <QList>
#include <QString>
#include <QVariantList>

class LogFilter {
public:
    enum class Column { SerialNo, StationID, UserID, FolderID };

    // Adds the clause of a group level whose node shows `text`.
    void addText(Column column, const QString &text);
    // Adds the kind code clause of a kind folder.
    void addTypes(int types);

    bool isEmpty() const { return m_clauses.isEmpty(); }
    int clauseCount() const { return int(m_clauses.size()); }
    // The clauses joined by " AND ", in the order they were added.
    QString sql() const;
    QVariantList params() const;

    static QString columnName(Column column);
    // The placeholder the tree shows for a blank value of the column.
    static QString placeholder(Column column);
    // The node text of a stored value: blanks trimmed, placeholder when blank.
    static QString nodeText(Column column, const QString &value);

private:
    struct Clause {
        bool isTypes = false;
        Column column = Column::SerialNo;
        QString text;
        int types = 0;
    };
    QList<Clause> m_clauses;
};
