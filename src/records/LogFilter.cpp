/*
 * Collects the clauses of a node's condition in one list and turns that list into SQL text and
 * bound values in two separate walks. The walks must stay in step: a kind clause yields one "?"
 * and one value, a text clause two of each, placeholder before text. The SQL comparison and the
 * node texts take their placeholder from the same function, which is why a blank column matches
 * its node.
 */
#include "records/LogFilter.h"

#include "shared/modMainKeys.h"

void LogFilter::addText(Column column, const QString &text)
{
    Clause c;
    c.column = column;
    c.text = text;
    m_clauses.append(c);
}

void LogFilter::addTypes(int types)
{
    Clause c;
    c.isTypes = true;
    c.types = types;
    m_clauses.append(c);
}

QString LogFilter::columnName(Column column)
{
    switch (column) {
    case Column::SerialNo:
        return QStringLiteral("SerialNo");
    case Column::StationID:
        return QStringLiteral("StationID");
    case Column::UserID:
        return QStringLiteral("UserID");
    case Column::FolderID:
        return QStringLiteral("FolderID");
    }
    return {};
}

QString LogFilter::placeholder(Column column)
{
    return nodeText(column, QString());
}

QString LogFilter::nodeText(Column column, const QString &value)
{
    // The kinds of BlankToDashes: 2 serial numbers, 1 stations, 0 users, 4 months.
    switch (column) {
    case Column::SerialNo:
        return modMain::BlankToDashes(value, 2);
    case Column::StationID:
        return modMain::BlankToDashes(value, 1);
    case Column::UserID:
        return modMain::BlankToDashes(value, 0);
    case Column::FolderID:
        return modMain::BlankToDashes(value, 4);
    }
    return value;
}

// A StationID clause "AB" followed by types 3 gives two conditions with three "?", bound as
// placeholder, "AB", 3. Without clauses the text is empty, so a caller must then leave out its own
// AND.
QString LogFilter::sql() const
{
    QString out;
    for (const Clause &c : m_clauses) {
        if (!out.isEmpty())
            out += QStringLiteral(" AND ");
        if (c.isTypes)
            out += QStringLiteral("Types = ?");
        else
            // The value as the tree shows it: trimmed, and the placeholder
            // (first parameter) for a blank or Null value.
            out += QStringLiteral("COALESCE(NULLIF(TRIM(%1), ''), ?) = ?").arg(columnName(c.column));
    }
    return out;
}

QVariantList LogFilter::params() const
{
    QVariantList out;
    for (const Clause &c : m_clauses) {
        if (c.isTypes) {
            out << c.types;
        } else {
            out << placeholder(c.column) << c.text;
        }
    }
    return out;
}
