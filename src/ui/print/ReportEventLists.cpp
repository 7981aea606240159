// The event list reports: the log's identity from its Log_head row, then
// every event of the log newest first, numbered on across as many pages as
// the list needs, read from the database with bound values.

#include "ui/print/frmPrint.h"

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"

namespace {

QString listText(int number)
{
    return modMain::LoadResText(number);
}

// A stored value as printed: Null prints empty.
QString valueText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString dateText(const QVariant &v)
{
    if (v.isNull())
        return {};
    return modMain::FormatDateTimeText(DbValue::toDate(v), QStringLiteral("General Date"));
}

struct ListKind {
    const char *table;
    QStringList header;
    std::vector<int> headerAlign; // -1: all twelve codes 1
    // Power rows: the codes of cells 0 to 2; the others: the one centred
    // cell beside the number (all other cells left-aligned).
    std::vector<int> rowAlign;
};

} // namespace

void frmPrint::PrintEventLists(ReportSurface &s)
{
    const double w = s.ScaleWidth();
    SetStops(s, {0.02, 0.10, 0.25, 0.55, 0.70, 0.85, 1.00}, w);
    SetAlign(3);
    s.ForeColor = Qt::black;
    BlankRow(s);
    BlankRow(s);
    const int kind = Request.DataType;
    if (kind < 5 || kind > 8)
        return;

    LogDatabase db;
    const QString path = Request.DatabasePath.isEmpty() ? AppGlobals::DatabasePath : Request.DatabasePath;
    if (!db.open(path))
        throw ReportError(modMain::LoadResText(ReportTexts::kNoDatabase, db.lastError()));

    DbRow head;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT SeqNo, SerialNo, StationID, UserID, Dates FROM Log_head "
                                       "WHERE SeqNo = ? AND Model = ?"),
                        {Request.SeqNo, Request.ModelName}, head, found))
        throw ReportError(db.lastError());
    if (!found)
        throw ReportError(modMain::LoadResText(ReportTexts::kLogGone));
    const qint64 relNo = head.value(QStringLiteral("SeqNo")).toLongLong();

    // Identity block: labels at 0.02, values at 0.25 of the width.
    SetAlign(3);
    ColAlign[0] = ColAlign[1] = ColAlign[2] = 1;
    PrintRow(s, {listText(5604), QString(), listText(5605)});
    ColAlign[0] = ColAlign[1] = ColAlign[2] = 0;
    Rule(s, 1);
    BlankRow(s);
    PrintRow(s, {listText(5608), QString(), valueText(head.value(QStringLiteral("SerialNo")))});
    PrintRow(s, {listText(5609), QString(), valueText(head.value(QStringLiteral("StationID")))});
    PrintRow(s, {listText(5610), QString(), valueText(head.value(QStringLiteral("UserID")))});
    PrintRow(s, {listText(5668), QString(), dateText(head.value(QStringLiteral("Dates")))});
    BlankRow(s);
    BlankRow(s);

    const ListKind lists[] = {
        {"Alarm_Event",
         {listText(5620), listText(5621), QStringLiteral("Ch"), QStringLiteral("Gas"),
          QStringLiteral("Event")},
         {-1},
         {2}},
        {"Trouble_Event",
         {listText(5620), listText(5621), QStringLiteral("Ch"), QStringLiteral("Gas/Body"),
          QStringLiteral("Event")},
         {-1},
         {2}},
        {"Power_Event", {listText(5620), listText(5621), QStringLiteral("Power")}, {1, 1, 1}, {1, 0, 1}},
        {"SensorHistory",
         {listText(5620), listText(5621), QStringLiteral("SensorNO"), QStringLiteral("Gas"),
          QStringLiteral("FullScale")},
         {-1},
         {4}},
    };
    const ListKind &list = lists[kind - 5];

    // The program never makes the sensor history table: without it the log
    // has no rows, and its identity block is the whole report. A check that
    // cannot run is a failure, not an empty history.
    if (kind == 8) {
        bool exists = false;
        if (!db.tableExists(QLatin1String(list.table), exists))
            throw ReportError(db.lastError());
        if (!exists)
            return;
    }
    DbCursor rows = db.cursor(
        QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC").arg(QLatin1String(list.table)),
        {relNo});
    if (!rows.ok())
        throw ReportError(rows.lastError());
    if (!rows.next()) {
        if (!rows.ok())
            throw ReportError(rows.lastError());
        return;
    }

    // A date with its time is wider than its column on a portrait page.
    const FittedCells fitted(*this);
    auto header = [&] {
        if (list.headerAlign.front() == -1) {
            SetAlign(1);
        } else {
            for (size_t i = 0; i < list.headerAlign.size(); ++i)
                ColAlign[i] = list.headerAlign[i];
        }
        PrintRow(s, list.header);
        if (kind == 7) {
            for (size_t i = 0; i < list.rowAlign.size(); ++i)
                ColAlign[i] = list.rowAlign[i];
        } else {
            // Alarm, trouble and sensor rows: left, with the number and one
            // more column centred.
            SetAlign(0);
            ColAlign[0] = 1;
            ColAlign[size_t(list.rowAlign[0])] = 1;
        }
        Rule(s, 1);
    };
    header();

    qint64 number = 0;
    bool more = true;
    while (more) {
        const DbRow row = rows.row();
        ++number;
        QStringList cells{QString::number(number), dateText(row.value(QStringLiteral("Dates")))};
        if (kind == 5 || kind == 6) {
            const QVariant gasNo = row.value(QStringLiteral("GasNo"));
            QString ch;
            if (!gasNo.isNull())
                ch = gasNo.toLongLong() == 15 ? QStringLiteral("-") : QString::number(gasNo.toLongLong() + 1);
            const QVariant code = row.value(QStringLiteral("Alarm_Type"));
            cells << ch << valueText(row.value(QStringLiteral("GasName")))
                  << (code.isNull() ? QString() : modGasCommon::EventCodeText(qint32(code.toLongLong())));
        } else if (kind == 7) {
            const QVariant on = row.value(QStringLiteral("Power_Type"));
            cells << (on.isNull()            ? QString()
                      : DbValue::toYesNo(on) ? QStringLiteral("ON")
                                             : QStringLiteral("OFF"));
        } else {
            cells << valueText(row.value(QStringLiteral("SensorNo")))
                  << valueText(row.value(QStringLiteral("GasName")))
                  << valueText(row.value(QStringLiteral("FullScale")));
        }
        PrintRow(s, cells);
        more = rows.next();
        if (!more && !rows.ok())
            throw ReportError(rows.lastError());
        if (more && s.CurrentY > 0.95 * s.ScaleHeight()) {
            s.NewPage();
            if (!s.Failure.isEmpty())
                throw ReportError(s.Failure);
            PrintTitle(s);
            s.CurrentY = 0.1 * s.ScaleWidth();
            header();
        }
    }
}
