#pragma once
// What the detail fills share: the Log_head row of the picked key, the
// newest rows of a detail table, the texts of dates, numbers and IDs with
// their Null defaults, one gas's two ranges and the text of a value in them,
// and the identity rows of the Property/Value layouts.

#include "ui/panels/detail/LogDetail.h"

#include "shared/LogDatabase.h"

#include <QList>
#include <QString>

#include <optional>

class DetailGrid;

namespace LogDetail::parts {

// Sends text to the report function; always false, so a fill can return it.
bool fail(const Options &options, const QString &text);

// The Log_head row of the key's payload and the model. found is false when
// the payload is not a sequence number or no row matches. False when the
// query failed (reported).
bool readLogHead(LogDatabase &db, const QString &key, const QString &model, DbRow &row, bool &found,
                 const Options &options);
qint64 seqNoOf(const DbRow &row);

// The rows of a detail table that belong to log relNo, newest first (equal
// dates by SeqNo, the later stored first): the first `keep` rows and the
// count of all. False when the query failed (reported).
bool readNewest(LogDatabase &db, const QString &table, qint64 relNo, int keep, QList<DbRow> &rows,
                qint64 &count, const Options &options);

// The newest row of a log's detail table, if any; a log without a head row
// (found false) asks for log 0, which has none.
bool readNewestRow(LogDatabase &db, const QString &table, const DbRow &head, bool found,
                   std::optional<DbRow> &row, const Options &options);

// Texts of column values; a Null gives an empty text.
QString dateText(const QVariant &v);   // "General Date", midnight time shown
QString numberText(const QVariant &v); // whole number in decimal digits
QString plainText(const QVariant &v);
// A trimmed ID; a blank one as dashes (kind 0 user, 1 station, 2 serial).
QString idText(const QVariant &v, int kind);

// One gas's display settings. Null columns read as 0 or empty text.
struct GasRange {
    QString name;
    QString unit;
    float full = 0;
    int point = 0;
    float fullLo = 0;
    int pointLo = 0;
    QString unitLo;
    float lowerLimit = 0;
    bool enabled = false;
    QString header() const; // "name(full unit)" or "----(---)"
    bool absent() const;
};
// Gas<n> columns of a row, each read where the row has it.
GasRange gasRange(const DbRow &row, int n);

// The text of a stored value in the gas's ranges; unit is the first range's
// unit to show (the row's own, where it differs from the settings'). A Null
// value reads as no data.
QString gasValue(const QVariant &value, const GasRange &g, bool secondRange, bool suppressOver,
                 const QString &unit);
inline QString gasValue(const QVariant &value, const GasRange &g, bool secondRange, bool suppressOver)
{
    return gasValue(value, g, secondRange, suppressOver, g.unit);
}

// Rows 0 to 5 of the Property/Value layouts: "Property"/"Value", then Name,
// the date row with its own label, serial number, station and user, each
// written with the fill flag. Row 0 is written always, the others only with a
// found row (head may then be empty).
void putHeaderRow(DetailGrid &g);
// The start of those layouts: the grid sized, row 0 written, the Log_head
// row read (false when the query failed, reported).
bool startPropertyGrid(DetailGrid &g, int rows, int cols, LogDatabase &db, const QString &key,
                       const QString &model, DbRow &head, bool &found, const Options &options);
void putIdentityRows(DetailGrid &g, const DbRow &head, int dateLabel, const QString &date);

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;
inline const QString kDashes = QStringLiteral("-----");

} // namespace LogDetail::parts
