/*
 * Fills the list shown beside the log tree for the selected node's key. Build classifies the key's
 * letter: a root or group node lists its child nodes straight from the tree, and a kind folder
 * lists logs read from Log_head with the node's condition. In period folders, neighbouring rows
 * with the same serial number and period start are gathered into one entry that carries all their
 * SeqNos. Other folders get one entry per row shown. Folder entries are finally sorted by text,
 * while group entries keep the tree's order.
 */
#include "records/LogList.h"

#include "records/LogHeadQuery.h"
#include "records/LogNodeKey.h"
#include "records/LogTree.h"
#include "shared/LogDatabase.h"
#include "shared/modMainLocale.h"
#include "shared/modMainPowerPeriod.h"
#include "shared/modMainTexts.h"

namespace LogList {

namespace {

// The letters are case-sensitive. The answer decides three things in Build that must agree: the
// columns, the order of the query and the gathering of rows.
bool isPeriodFolder(QChar letter)
{
    return letter == u'O' || letter == u'f' || letter == u'Y';
}

QList<LogListColumn> groupColumns()
{
    return {{QStringLiteral("1 C"), QStringLiteral("DataName"), 0.30},
            {QStringLiteral("2 C"), QStringLiteral("Type"), 0.25},
            {QStringLiteral("3 C"), QStringLiteral("Date/Time"), 0.44}};
}

// The first column shows the entry's text, so subItems[0] belongs to the second one. Build fills
// subItems in this order, and a column moved here has to move there too.
QList<LogListColumn> folderColumns(bool period)
{
    if (period)
        return {{QStringLiteral("1 C"), QStringLiteral("Name"), 0.25},
                {QStringLiteral("2 C"), QStringLiteral("SerialNo"), 0.16},
                {QStringLiteral("3 C"), QStringLiteral("Start Date/Time"), 0.30},
                {QStringLiteral("4 C"), QStringLiteral("End Date/Time"), 0.30}};
    return {{QStringLiteral("1 C"), QStringLiteral("Name"), 0.25},
            {QStringLiteral("2 C"), QStringLiteral("SerialNo"), 0.16},
            {QStringLiteral("3 C"), QStringLiteral("StationID"), 0.16},
            {QStringLiteral("4 C"), QStringLiteral("UserID"), 0.15},
            {QStringLiteral("5 C"), QStringLiteral("Date/Time"), 0.27}};
}

QString cellText(const DbRow &row, const QString &column)
{
    return row.isNull(column) ? QString() : row.value(column).toString();
}

// Takes everything from the tree and reads no database. Every child sets the heading of the first
// column according to its letter, so with mixed children the last recognised one decides.
void buildGroup(const LogTree &tree, int nodeIndex, LogListing &out)
{
    out.kind = LogListing::Kind::Group;
    out.columns = groupColumns();
    out.sorted = false;
    for (int child : tree.node(nodeIndex).children) {
        const LogTreeNode &n = tree.node(child);
        LogListItem item;
        item.key = n.key;
        item.largeIcon = QStringLiteral("CloseFolder");
        item.smallIcon = QStringLiteral("OpenFolder");
        item.subItems = {QString(), QString()};
        item.text = n.text;
        if (n.letter == LogNodeKey::SerialLetter)
            out.columns[0].text = modMain::LoadResText(5608);
        else if (n.letter == LogNodeKey::StationLetter)
            out.columns[0].text = modMain::LoadResText(5609);
        else if (n.letter == LogNodeKey::UserLetter)
            out.columns[0].text = modMain::LoadResText(5610);
        else if (n.letter == LogNodeKey::MonthLetter)
            out.columns[0].text = QStringLiteral("(MM/YY)");
        else if (const LogNodeKey::KindInfo *kind = LogNodeKey::KindByFolderLetter(n.letter)) {
            // A kind folder is shown by its resource text instead of the node's own text.
            out.columns[0].text = modMain::LoadResText(5667);
            item.text = modMain::LoadResText(kind->folderText);
        }
        out.items.append(item);
    }
}

} // namespace

QString TrendIcon(QChar folderLetter, int sampling)
{
    if (folderLetter == u'I') {
        switch (sampling) {
        case 0:
            return QStringLiteral("Interval0");
        case 1:
            return QStringLiteral("Interval1");
        case 2:
            return QStringLiteral("Interval2");
        default:
            return {};
        }
    }
    if (folderLetter == u'A')
        return sampling == 2 ? QStringLiteral("Interval0") : QStringLiteral("Alarm0");
    return {};
}

bool Build(LogDatabase &db, const LogTree &tree, const QString &key, const QString &model, bool debugMode,
           LogListing &out, QString *error)
{
    out = LogListing();
    const QChar letter = LogNodeKey::Letter(key);
    const LogNodeKey::LetterClass cls = LogNodeKey::Classify(letter);
    const int nodeIndex = tree.indexOf(key);
    if (cls == LogNodeKey::LetterClass::Root || cls == LogNodeKey::LetterClass::Group) {
        if (nodeIndex >= 0)
            buildGroup(tree, nodeIndex, out);
        else {
            // A group key the tree does not hold still gets its column headings, but no entries.
            out.kind = LogListing::Kind::Group;
            out.columns = groupColumns();
        }
        return true;
    }
    // Any other key leaves the listing as newly constructed and is no failure.
    if (cls != LogNodeKey::LetterClass::KindFolder)
        return true;

    // Used below without a test, so Classify may answer KindFolder only for letters that
    // KindByFolderLetter knows.
    const LogNodeKey::KindInfo *kind = LogNodeKey::KindByFolderLetter(letter);
    const bool period = isPeriodFolder(letter);
    out.kind = LogListing::Kind::Folder;
    out.columns = folderColumns(period);
    out.sorted = true;
    // A folder the tree does not hold (it was rebuilt meanwhile) lists
    // nothing, rather than every log of the model.
    if (nodeIndex < 0) {
        out.emptyFolder = true;
        return true;
    }

    const LogFilter filter = tree.KeyToWhere(key);
    QList<DbRow> rows;
    // Period entries gather the rows of one instrument that follow each
    // other in time, so those kinds are read by instrument and date.
    const bool ok = LogHeadQuery::OpenLogHead(
        db, QStringLiteral("SeqNo,Names,SerialNo,StationID,UserID,Dates,Sampling"), model, filter,
        period ? QStringLiteral("SerialNo,Dates") : QString(), rows, error);

    bool periodFailed = false;
    // Makes the part common to both folder sorts. The key comes from the SeqNo passed in, so a
    // gathered entry is known by its first row.
    auto newItem = [&](qint64 seqNo, const DbRow &row, const QString &icon) {
        LogListItem item;
        item.key = LogNodeKey::ItemKey(seqNo, kind->itemLetter);
        item.text = row.value(QStringLiteral("Names")).toString().trimmed();
        item.largeIcon = item.smallIcon = icon;
        item.tag = model;
        item.seqNos = {seqNo};
        return item;
    };
    OaDate lastStart(0.0), lastEnd(0.0);
    QString lastSerial;
    // Points into out.items, where an append may move the entries. It is therefore set anew right
    // after each append in the period branch, and nothing reads it once the sort has begun.
    LogListItem *last = nullptr;
    for (const DbRow &row : std::as_const(rows)) {
        const QVariant sampling = row.value(QStringLiteral("Sampling"));
        const int samplingValue = sampling.toInt();
        // Outside debug mode an A folder hides rows whose Sampling is 2 or Null.
        if (letter == u'A' && !debugMode && (sampling.isNull() || samplingValue == 2))
            continue;
        QString icon = QString::fromLatin1(kind->icon);
        if (letter == u'I' || letter == u'A') {
            icon = TrendIcon(letter, sampling.isNull() ? -1 : samplingValue);
            if (icon.isEmpty())
                continue;
        }
        const qint64 seqNo = row.value(QStringLiteral("SeqNo")).toLongLong();
        const QString serial = cellText(row, QStringLiteral("SerialNo"));
        const bool datesNull = row.isNull(QStringLiteral("Dates"));
        const OaDate dates = DbValue::toDate(row.value(QStringLiteral("Dates")));

        if (period) {
            OaDate start = OaDate::missing(), end(0.0);
            if (!datesNull) {
                QString periodError;
                // A failed lookup does not stop the listing. Only the first error text is kept,
                // the remaining rows are still read, and Build returns false at the end.
                if (!modMain::FindPowerPeriod(db, model, row.value(QStringLiteral("SerialNo")).toString(),
                                              dates, start, end, letter == u'Y', &periodError)) {
                    // Keeps the period of the row before, as a failed lookup leaves it.
                    if (!periodFailed && error)
                        *error = periodError;
                    periodFailed = true;
                    if (last) {
                        start = lastStart;
                        end = lastEnd;
                    }
                }
            }
            const QString endText = datesNull ? QString() : modMain::GeneralDateText(end);
            // Compares with the entry before only, which suffices because the query sorts by
            // SerialNo and Dates. If rows 11, 12 and 15 share serial number and start, they become
            // one entry with the key of 11, the SeqNos 11, 12, 15 and the end of row 15.
            if (last && start == lastStart && serial == lastSerial) {
                last->subItems[0] = serial;
                last->subItems[2] = endText;
                last->seqNos.append(seqNo);
                lastEnd = end;
                continue;
            }
            LogListItem item = newItem(seqNo, row, icon);
            item.periodStart = start;
            item.subItems = {serial, datesNull ? QString() : modMain::GeneralDateText(start), endText};
            out.items.append(item);
            last = &out.items.last();
            lastStart = start;
            lastEnd = end;
            lastSerial = serial;
            continue;
        }

        LogListItem item = newItem(seqNo, row, icon);
        item.subItems = {
            serial, cellText(row, QStringLiteral("StationID")), cellText(row, QStringLiteral("UserID")),
            datesNull ? QString() : modMain::FormatDateTimeText(dates, QStringLiteral("General Date"))};
        out.items.append(item);
        last = nullptr;
    }

    // Ascending by the entry text, as the list shows them; equal texts keep
    // the order of the query.
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const LogListItem &a, const LogListItem &b) { return a.text < b.text; });
    // Also true when rows were found but all of them were skipped above.
    out.emptyFolder = out.items.isEmpty();
    // On false the listing still holds the entries gathered so far, so a caller can show them
    // along with the error.
    return ok && !periodFailed;
}

} // namespace LogList
