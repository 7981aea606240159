// The event log previews: the newest events of a power, setting-change,
// trouble or alarm event log, and a count when there are more than fit.
#include "records/LogNodeKey.h"
#include "shared/modGasCommonCodes.h"
#include "ui/panels/detail/DetailGrid.h"
#include "ui/panels/detail/DetailParts.h"

namespace LogDetail {

using namespace parts;

namespace {

// One kind of event log: its key letter, the table read for it and its header cells. The number of
// header cells is also the grid's column count, so eventCells must return as many cells, in the
// same order.
struct EventKind {
    char16_t letter;
    const char *table;
    QStringList header;
};

const EventKind kKinds[] = {
    {u'P', "Power_Event", {QStringLiteral("DateTime"), QStringLiteral("Power")}},
    {u'z', "Setting_Event", {QStringLiteral("DateTime"), QStringLiteral("Setting")}},
    {u'W',
     "Trouble_Event",
     {QStringLiteral("DateTime"), QStringLiteral("Ch"), QStringLiteral("Gas/Body"), QStringLiteral("Event")}},
    {u'V',
     "Alarm_Event",
     {QStringLiteral("DateTime"), QStringLiteral("Ch"), QStringLiteral("Gas"), QStringLiteral("Event")}},
};

// Also the number of rows readNewest is asked to keep, so it must not be smaller than
// kShownOfMore.
constexpr int kAllShownUpTo = 10; // a log with more shows the newest 8 and a total
constexpr int kShownOfMore = 8;
constexpr int kBodyChannel = 15; // GasNo of the instrument body

QStringList eventCells(char16_t letter, const DbRow &r)
{
    switch (letter) {
    case u'P':
        return {dateText(r.value(QStringLiteral("Dates"))),
                r.isNull(QStringLiteral("Power_Type"))
                    ? QString()
                    : (DbValue::toYesNo(r.value(QStringLiteral("Power_Type"))) ? QStringLiteral("ON")
                                                                               : QStringLiteral("OFF"))};
    case u'z':
        return {dateText(r.value(QStringLiteral("ChangeDate"))), QStringLiteral("Change")};
    default: {
        const QVariant gasNo = r.value(QStringLiteral("GasNo"));
        QString channel;
        // GasNo counts from 0 and is shown from 1, so 0 reads "1"; the body gets "-" and a Null an
        // empty cell.
        if (!gasNo.isNull())
            channel =
                gasNo.toInt() == kBodyChannel ? QStringLiteral("-") : QString::number(gasNo.toInt() + 1);
        const QVariant code = r.value(QStringLiteral("Alarm_Type"));
        return {dateText(r.value(QStringLiteral("Dates"))), channel,
                plainText(r.value(QStringLiteral("GasName"))),
                code.isNull() ? QString() : modGasCommon::EventCodeText(code.toInt())};
    }
    }
}

} // namespace

bool ShowEventDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                     const Options &options)
{
    const QChar letter = LogNodeKey::Letter(key);
    const EventKind *kind = nullptr;
    for (const EventKind &k : kKinds)
        if (letter == QChar(k.letter))
            kind = &k;
    // A letter that is not in the table leaves the grid untouched and counts as success.
    if (!kind)
        return true;
    const bool twoCols = kind->header.size() == 2;

    DetailGrid g(grid);
    // The header and one blank row, which is what remains when the log has no events.
    g.setSize(2, int(kind->header.size()));
    g.put(0, false, kind->header);

    bool ok = true;
    DbRow head;
    bool found = false;
    ok = readLogHead(db, key, model, head, found, options);
    const qint64 seqNo = found ? seqNoOf(head) : 0;

    QList<DbRow> rows;
    qint64 count = 0;
    if (ok)
        ok = readNewest(db, QString::fromLatin1(kind->table), seqNo, kAllShownUpTo, rows, count, options);
    // Ten events fill rows 1 to 10. With 25, rows 1 to 8 hold the newest, row 9 stays blank and
    // row 10 gives the total of 25.
    if (count > kAllShownUpTo) {
        g.setSize(kAllShownUpTo + 1, g.cols());
        g.put(0, false, kind->header);
        for (int i = 0; i < kShownOfMore; ++i)
            g.put(i + 1, false, eventCells(kind->letter, rows.at(i)));
        // In the four-column kinds the total takes two cells, "Total" and "25 Datas", and the last
        // column stays empty.
        if (twoCols)
            g.put(10, false, {QStringLiteral("..."), QStringLiteral("Total %1 Datas").arg(count)});
        else
            g.put(10, false,
                  {QStringLiteral("..."), QStringLiteral("Total"), QStringLiteral("%1 Datas").arg(count)});
    } else if (count > 0) {
        // count is at most the number of rows kept here, so both agree. If the read failed part
        // way, the events read before that are still shown and ok carries the failure.
        g.setSize(int(count) + 1, g.cols());
        g.put(0, false, kind->header);
        for (int i = 0; i < rows.size(); ++i)
            g.put(i + 1, false, eventCells(kind->letter, rows.at(i)));
    }

    // Aligning a column drops the alignments of its single cells, so the columns come first and
    // the centred header row last.
    g.alignAllCols(Left);
    if (!twoCols)
        g.alignCol(1, Centre);
    g.alignBlock(0, 0, 0, -1, Centre);
    return ok;
}

} // namespace LogDetail
