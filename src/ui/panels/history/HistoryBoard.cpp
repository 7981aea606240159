/*
 * Turns the latest calibration or bump-test records of a log database into a plain table of texts,
 * colours and row keys, and puts that table into a grid. Load opens the database, ReadInstruments
 * fills a list newest first, Build lays it out, and the caller passes the result to Apply. What
 * differs between the two boards sits in two constant Spec values, so both share one path. Row
 * keys run parallel to the rows and carry the SeqNo that DeleteInstrument later takes. A failed
 * load still gives a table, one that holds only a message.
 */
#include "ui/panels/history/HistoryBoard.h"

#include "records/DueDate.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
#include "ui/grid/VsGrid.h"

#include <QColor>
#include <QHash>

namespace HistoryBoard {

namespace {

// "The calibration history could not be read:~c~1", and the bump test's.
constexpr int kCalibrationReadFailed = 22501;
constexpr int kBumpReadFailed = 23501;
// Title of a failed read: the program's name, as the other panels' failures.
constexpr int kReadFailedTitle = 5001;

// The date and text members are suffixes, not whole column names: gasColumn puts the slot number
// in front. The table and limit column are used as they stand.
struct Spec {
    const char *table, *limitColumn;
    const char *hiDate, *hiText1, *hiText2, *loDate, *loText1, *loText2;
    int recordCaptions; // numbered text of the record layout's captions
    bool againColumn;   // the calibration record repeats After as A.Cal.
    bool lifeWarning;   // the calibration record marks a worn sensor
    bool reportsEmpty;  // the calibration board says when its table is empty
    // Counts only for a board without instruments; otherwise buildDateLayout replaces these blank
    // captions with its own.
    int emptyDateCols;  // columns of the cleared date layouts
    int readFailed;     // numbered text of a failed read, the cause after it
};

constexpr Spec kCalibration{
    "cLatestHist", "CalLimit", "HiCalDate", "HiBefore", "HiAfter", "LoCalDate", "LoBefore",
    "LoAfter",     5662,       true,        true,       true,      12,          kCalibrationReadFailed};
constexpr Spec kBump{
    "cLatestBumpHist", "BumpLimit", "HiBumpDate", "HiResult", "HiConc", "LoBumpDate", "LoResult",
    "LoConc",          5687,        false,        false,      false,    11,           kBumpReadFailed};

const Spec &specOf(Kind kind)
{
    return kind == Kind::Calibration ? kCalibration : kBump;
}

const QString kDashCell = QStringLiteral("-----");

// Slots count from 1 here, while the arrays in memory count from 0: gasColumn(3, "HiCalDate")
// gives "Gas3HiCalDate", which lands in gas[2].
QString gasColumn(int n, const char *suffix)
{
    return QStringLiteral("Gas%1%2").arg(n).arg(QLatin1String(suffix));
}

QString label(int k, bool high)
{
    return QString::number(k) + (high ? QStringLiteral(" (Hi)") : QStringLiteral(" (Lo)"));
}

// The three texts fill grid columns 1 to 3 in this order. The history panel reads the serial
// number back from column 1 when it asks about a deletion, so the order must hold.
QStringList identity(const Instrument &in)
{
    return {modMain::BlankToDashes(in.serialNo, 2), modMain::BlankToDashes(in.userId, 0),
            modMain::BlankToDashes(in.stationId, 1)};
}

// Appends to both lists at once, because the key of grid row r is looked up as rowKeys[r - 1]. A
// key of 0 marks a row that names no instrument, and the panel offers no deletion there.
void addRow(Table &t, QStringList cells, qint64 key = 0)
{
    t.rows.append(std::move(cells));
    t.rowKeys.append(key);
}

// Takes grid coordinates, where row 0 holds the captions, and records nothing for a cell without a
// colour.
void colour(Table &t, int row, int col, std::uint32_t rgb)
{
    if (rgb != DueDate::kNoColour)
        t.colours.append({row, col, rgb});
}

QStringList splitCaptions(const QString &text)
{
    return text.split(QLatin1Char('|'));
}

// ------------------------------------------------------------ date layouts

// The newest record's gas names head the gas columns; an older record whose
// slot holds another gas says so in its cell, so no date stands under a gas
// it does not belong to.
QString dateCell(const GasSlot &g, OaDate date, const QString &caption)
{
    // A disabled slot shows dashes even if a date is stored for it.
    if (!g.enable)
        return kDashCell;
    const QString text = DueDate::GetDateText(date);
    const QString own = DueDate::DashToEmpty(g.name);
    if (text.isEmpty() || own.isEmpty() || own == caption)
        return text;
    // Under the caption CO, a date of a slot that holds H2S reads "H2S: " and then the date.
    return own + QStringLiteral(": ") + text;
}

// Gives each instrument a high-range row and a low-range row, or, with needOnly, just the rows in
// which a gas date has earned a colour. The list must not be empty, since the captions come from
// its first record; Build returns before this call when it is.
void buildDateLayout(Table &t, bool needOnly, const QList<Instrument> &list, OaDate now, int warn)
{
    QVariantList names;
    for (const GasSlot &g : list.first().gas)
        names << DueDate::DashToEmpty(g.name);
    // The seven names are filled into one numbered text, whose bars then separate the columns. The
    // column count follows from that text and sets the width to which the marker rows are padded.
    t.captions = splitCaptions(modMain::LoadResText(5661, names));
    QStringList gasCaptions;
    for (const QVariant &v : names)
        gasCaptions << v.toString();
    const int cols = int(t.captions.size());
    const QString blank;
    // Without the filter each instrument gives exactly two rows: the second is either its low
    // range or the blank marker. With the filter the number is not known beforehand.
    if (!needOnly) {
        t.rows.reserve(2 * list.size());
        t.rowKeys.reserve(2 * list.size());
    }

    int k = 0;
    for (const Instrument &in : list) {
        // Counts before the filter, so an instrument keeps its number in every layout, and the
        // need layout may show gaps such as 2, 5, 6.
        ++k;
        std::array<std::uint32_t, 7> hi{}, lo{};
        bool anyHi = false, anyLo = false, hasLow = false;
        for (int n = 0; n < 7; ++n) {
            const GasSlot &g = in.gas[size_t(n)];
            hi[size_t(n)] = DueDate::GetDueColor(g.hiDate, in.limitDays, g.enable, now, warn);
            lo[size_t(n)] = DueDate::GetDueColor(g.loDate, in.limitDays, g.enable, now, warn);
            anyHi = anyHi || hi[size_t(n)] != 0;
            anyLo = anyLo || lo[size_t(n)] != 0;
            // One slot with a low range is enough to give the whole instrument a low row.
            hasLow = hasLow || g.loEnable;
        }
        const bool showHi = !needOnly || anyHi;
        if (showHi) {
            QStringList cells;
            cells.reserve(cols);
            cells << label(k, true) << identity(in);
            for (int n = 0; n < 7; ++n)
                cells << dateCell(in.gas[size_t(n)], in.gas[size_t(n)].hiDate, gasCaptions[n]);
            cells << DueDate::GetDateText(in.writeDates);
            // The key goes on the high row alone; the low row and the marker keep the default 0.
            addRow(t, std::move(cells), in.seqNo);
            const int row = t.gridRows() - 1;
            // Columns 0 to 3 hold the label and the identity, so the seven gases stand in columns
            // 4 to 10 and the write date in column 11.
            for (int n = 0; n < 7; ++n)
                colour(t, row, 4 + n, hi[size_t(n)]);
            // The write date is measured against the fixed download limit instead of the
            // instrument's own limit. Whichever colour comes back, the cell turns pink.
            const bool stale =
                DueDate::GetDueColor(in.writeDates, DueDate::kDownloadLimitDays, true, now, warn) != 0;
            colour(t, row, 11, stale ? DueDate::kPink : DueDate::kNoColour);
        }
        if (hasLow) {
            // Each range is filtered by its own dates, so in the need layout an instrument with a
            // low range may show both rows, either one or neither.
            if (needOnly && !anyLo)
                continue;
            QStringList cells;
            cells.reserve(cols);
            cells << label(k, false) << blank << blank << blank;
            for (int n = 0; n < 7; ++n)
                cells << dateCell(in.gas[size_t(n)], in.gas[size_t(n)].loDate, gasCaptions[n]);
            cells << blank;
            addRow(t, std::move(cells));
            const int row = t.gridRows() - 1;
            for (int n = 0; n < 7; ++n)
                colour(t, row, 4 + n, lo[size_t(n)]);
        } else if (showHi) {
            // The low-range marker: the record has no low range at all.
            QStringList cells;
            cells.reserve(cols);
            cells << label(k, false);
            while (cells.size() < cols)
                cells << blank;
            addRow(t, std::move(cells));
        }
    }
}

// ---------------------------------------------------------- record layout

// The reading texts of one fill: a board repeats the same few readings
// (the span gases' values) thousands of times, each formatted once.
class ReadingTexts {
public:
    // Looks the finished text up by everything that shapes it and calls ReadingText only on a
    // miss. The gas name is left out of the key because the text does not depend on it.
    QString text(const QString &stored, const GasSlot &g)
    {
        // Only the range the stored letter names plays a part in the text.
        const bool high = stored.startsWith(QLatin1Char('H'));
        const Key key{stored, high ? g.unit : g.unitLow, high ? g.point : g.pointLow};
        auto it = m_texts.constFind(key);
        if (it == m_texts.cend())
            it = m_texts.insert(key, ReadingText(stored, g));
        return *it;
    }

private:
    struct Key {
        QString stored, unit;
        int decimals;
        bool operator==(const Key &o) const
        {
            return decimals == o.decimals && stored == o.stored && unit == o.unit;
        }
    };
    // Must hash the same fields that operator== compares; a field used in only one of them would
    // split equal keys or mix different ones.
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.stored, k.unit, k.decimals); }
    QHash<Key, QString> m_texts;
};

// Gives every instrument fourteen rows, seven for the high range and seven for the low, even where
// a slot has nothing to show. The second instrument therefore starts at grid row 15 and its low
// range at row 22. The rows carry no keys, so nothing can be deleted from this layout.
void buildRecordLayout(Table &t, const Spec &s, const QList<Instrument> &list, OaDate now, int warn)
{
    const int cols = int(t.captions.size());
    const int dueCol = cols - 1;
    ReadingTexts readings;
    DueDate::DueTexts dueTexts;
    const QString blank;
    const QString mark = QStringLiteral(" !");
    t.rows.reserve(14 * list.size());
    t.rowKeys.reserve(14 * list.size());
    int k = 0;
    for (const Instrument &in : list) {
        ++k;
        const QStringList ids = identity(in);
        for (int j = 1; j <= 14; ++j) {
            const bool high = j <= 7;
            // Both halves run over the same seven slots: j = 3 and j = 10 both give n = 3, first
            // for the high range, then for the low.
            const int n = high ? j : j - 7;
            const GasSlot &g = in.gas[size_t(n - 1)];
            // Taken before addRow, when the count of grid rows equals the index the new row is
            // about to get.
            const int row = t.gridRows();
            const bool head = j == 1 || j == 8;
            QStringList cells;
            if (!high && !g.loEnable) {
                // Only the head of the low block carries a label. The other rows without a low
                // range go in with no cells at all, just to keep the block's height.
                if (head) {
                    cells.reserve(cols);
                    cells << label(k, false);
                    while (cells.size() < cols)
                        cells << blank;
                }
                addRow(t, std::move(cells));
                continue;
            }
            cells.reserve(cols);
            // The calibration board names the instrument on its enabled
            // low-range head row only by its label.
            const bool withIdentity = head && (high || !s.lifeWarning || !g.enable);
            cells << (head ? label(k, high) : blank);
            if (withIdentity)
                cells << ids;
            else
                cells << blank << blank << blank;
            // The wear mark belongs to the calibration board; the bump board ignores the flag even
            // when it is set.
            const bool marked = s.lifeWarning && g.lifeWarning;
            if (g.enable) {
                const QString &t1 = high ? g.hiText1 : g.loText1;
                const QString &t2 = high ? g.hiText2 : g.loText2;
                const OaDate date = high ? g.hiDate : g.loDate;
                const QString after = readings.text(t2, g);
                cells << (marked ? g.name + mark : g.name) << readings.text(t1, g) << after;
                if (s.againColumn)
                    cells << after;
                cells << dueTexts.text(date, in.limitDays, now);
                addRow(t, std::move(cells));
                // The enable argument is fixed to true because this branch has already tested it.
                colour(t, row, dueCol, DueDate::GetDueColor(date, in.limitDays, true, now, warn));
            } else {
                // A disabled slot still shows its name and wear mark, but dashes replace its
                // readings and due date, and it gets no colour.
                const QString name = DueDate::DashToEmpty(g.name);
                cells << (marked ? name + mark : name);
                while (cells.size() < cols)
                    cells << kDashCell;
                addRow(t, std::move(cells));
            }
        }
    }
}

} // namespace

// Drops the first character, whatever it is, and takes the high range's decimals and unit if it
// was H, the low range's otherwise. Text that is not a number comes back without its letter and
// without a unit: "HOR" gives "OR".
QString ReadingText(const QString &stored, const GasSlot &gas)
{
    const QString rest = stored.mid(1).trimmed();
    qint64 whole = 0;
    bool numeric = modMain::PlainIntegerText(rest, whole);
    if (!numeric)
        rest.toDouble(&numeric);
    if (!numeric)
        return rest;
    const bool high = stored.startsWith(QLatin1Char('H'));
    const int decimals = high ? gas.point : gas.pointLow;
    // Decimals the instrument cannot have (a gas without a second range
    // carries a large negative placeholder) leave the reading as stored.
    if (decimals < 0 || decimals > 9)
        return rest;
    return modMain::FormatByDecimals(modMain::ScaledTextToValue(rest, decimals), decimals) +
           QLatin1Char(' ') + (high ? gas.unit : gas.unitLow);
}

Table Build(Kind kind, Layout layout, const QList<Instrument> &instruments, OaDate now, int warnDays)
{
    const Spec &s = specOf(kind);
    Table t;
    if (layout == RecordLayout)
        t.captions = splitCaptions(modMain::LoadResText(s.recordCaptions));
    else
        t.captions = QStringList(QVector<QString>(s.emptyDateCols).toList());
    // The captions are already set, so an empty board keeps its columns. Only the calibration
    // board adds a message; an empty bump board stays silent.
    if (instruments.isEmpty()) {
        if (s.reportsEmpty) {
            t.message = modMain::LoadResText(5352);
            t.messageTitle = modMain::LoadResText(5353);
        }
        return t;
    }
    if (layout == RecordLayout)
        buildRecordLayout(t, s, instruments, now, warnDays);
    else
        buildDateLayout(t, layout == NeedLayout, instruments, now, warnDays);
    return t;
}

// Fills out completely or leaves it empty, never in part. The error pointer may be null when the
// caller does not want the reason.
bool ReadInstruments(LogDatabase &db, Kind kind, QList<Instrument> &out, QString *error, bool withReadings)
{
    const Spec &s = specOf(kind);
    out.clear();
    const QString table = QLatin1String(s.table);
    // Only the columns a board shows (an older file may lack some of them):
    // the tables carry eight gas groups of seventeen columns each.
    QStringList wanted{QStringLiteral("SeqNo"),      QStringLiteral("SerialNo"),
                       QStringLiteral("UserID"),     QStringLiteral("StationID"),
                       QStringLiteral("WriteDates"), QLatin1String(s.limitColumn)};
    for (int n = 1; n <= 7; ++n) {
        for (const char *suffix : {"Name", "Enable", "LoEnable", s.hiDate, s.loDate})
            wanted << gasColumn(n, suffix);
        if (withReadings)
            for (const char *suffix : {"LifeWarning", "Point", "Point_l", "Unit", "Unit_l", s.hiText1,
                                       s.hiText2, s.loText1, s.loText2})
                wanted << gasColumn(n, suffix);
    }
    // Names are compared in lower case, so a file that spells a column differently in case still
    // matches. Columns the file lacks are left out of the SELECT, which would otherwise fail as a
    // whole.
    QStringList present;
    for (const QString &col : db.columns(table))
        present << col.toLower();
    QStringList select;
    for (const QString &col : wanted)
        if (present.contains(col.toLower()))
            select << col;
    // With none of the columns found there is nothing to select; if the database gives no reason,
    // the table's name serves as one.
    if (select.isEmpty()) {
        if (error)
            *error = db.lastError().isEmpty() ? table : db.lastError();
        return false;
    }
    // Records with the same write date are ordered by the higher SeqNo. The date layout relies on
    // this order, as its gas captions come from the first record.
    DbReader c = db.reader(QStringLiteral("SELECT %1 FROM %2 ORDER BY WriteDates DESC, SeqNo DESC")
                               .arg(select.join(QStringLiteral(", ")), table));
    if (!c.ok()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    // Columns found by name once, read by position: a board of thousands of
    // rows would otherwise spend its time looking names up.
    QHash<QString, int> index;
    for (int i = 0; i < c.columnCount(); ++i)
        index.insert(c.columnName(i).toLower(), i);
    // Gives -1 for a column that was not selected, which includes the reading columns when
    // withReadings is false.
    auto find = [&index](const QString &name) { return index.value(name.toLower(), -1); };
    // Positions of one slot's columns in the result. The initialiser below fills them by order
    // alone, so a member added or moved here must be added or moved there too.
    struct Gas {
        int name, enable, loEnable, life, point, pointL, unit, unitL, hiDate, loDate, hi1, hi2, lo1, lo2;
    };
    std::array<Gas, 7> gas{};
    const int seq = find(QStringLiteral("SeqNo")), serial = find(QStringLiteral("SerialNo")),
              user = find(QStringLiteral("UserID")), station = find(QStringLiteral("StationID")),
              written = find(QStringLiteral("WriteDates")), lim = find(QLatin1String(s.limitColumn));
    for (int n = 1; n <= 7; ++n)
        gas[size_t(n - 1)] = {
            find(gasColumn(n, "Name")),        find(gasColumn(n, "Enable")),  find(gasColumn(n, "LoEnable")),
            find(gasColumn(n, "LifeWarning")), find(gasColumn(n, "Point")),   find(gasColumn(n, "Point_l")),
            find(gasColumn(n, "Unit")),        find(gasColumn(n, "Unit_l")),  find(gasColumn(n, s.hiDate)),
            find(gasColumn(n, s.loDate)),      find(gasColumn(n, s.hiText1)), find(gasColumn(n, s.hiText2)),
            find(gasColumn(n, s.loText1)),     find(gasColumn(n, s.loText2))};
    const std::pair<int, const char *> required[] = {{serial, "SerialNo"},
                                                     {user, "UserID"},
                                                     {station, "StationID"},
                                                     {written, "WriteDates"},
                                                     {lim, s.limitColumn}};
    while (c.next()) {
        for (const auto &[i, col] : required) {
            // One record without such a value fails the whole read instead of being skipped, and
            // the message names the column and the serial number.
            if (c.isNull(i)) {
                if (error)
                    *error = QStringLiteral("%1: %2 has no value (serial number \"%3\")")
                                 .arg(table, QLatin1String(col), c.text(serial));
                out.clear();
                return false;
            }
        }
        Instrument &in = out.emplaceBack();
        in.seqNo = c.toInt64(seq);
        in.serialNo = c.text(serial);
        in.userId = c.text(user);
        in.stationId = c.text(station);
        in.writeDates = c.toDate(written);
        in.limitDays = c.toInt(lim);
        for (int n = 0; n < 7; ++n) {
            const Gas &x = gas[size_t(n)];
            GasSlot &g = in.gas[size_t(n)];
            g.name = c.text(x.name);
            g.enable = c.toYesNo(x.enable);
            g.loEnable = c.toYesNo(x.loEnable);
            // Only the value 1 counts as a warning; any other number leaves the sensor unmarked.
            g.lifeWarning = c.toInt(x.life) == 1;
            g.point = c.toInt(x.point);
            g.pointLow = c.toInt(x.pointL);
            g.unit = c.text(x.unit);
            g.unitLow = c.text(x.unitL);
            g.hiDate = c.toDate(x.hiDate);
            g.loDate = c.toDate(x.loDate);
            g.hiText1 = c.text(x.hi1);
            g.hiText2 = c.text(x.hi2);
            g.loText1 = c.text(x.lo1);
            g.loText2 = c.text(x.lo2);
        }
    }
    // The loop also ends when reading breaks off, so the reader is asked once more before the list
    // counts as complete.
    if (!c.ok()) {
        if (error)
            *error = c.lastError();
        out.clear();
        return false;
    }
    return true;
}

// A failed open and a failed read both fall through to the table at the end, which has a message
// but no captions or rows. The reading columns are fetched for the record layout alone.
Table Load(const QString &databasePath, Kind kind, Layout layout, OaDate now, int warnDays)
{
    QString error;
    LogDatabase db;
    QList<Instrument> list;
    if (!db.open(databasePath))
        error = db.lastError();
    else if (ReadInstruments(db, kind, list, &error, layout == RecordLayout))
        return Build(kind, layout, list, now, warnDays);
    Table t;
    t.message = modMain::LoadResText(specOf(kind).readFailed, QVariantList{error});
    t.messageTitle = modMain::LoadResText(kReadFailedTitle);
    return t;
}

void Apply(Table t, VsGrid &grid)
{
    grid.setRedraw(false);
    grid.clearMerges();
    // Leaves just the caption row, so nothing of a longer earlier fill remains below the new rows.
    grid.setRows(1);
    grid.Clear();
    if (t.captions.isEmpty()) {
        // A failed load brings no captions, and the board then has no columns at all.
        grid.setCols(0);
    } else {
        grid.setFormatString(t.captions.join(QLatin1Char('|')));
    }
    VsGridModel *m = grid.gridModel();
    // The rows go in whole: a board of tens of thousands of rows.
    m->ReplaceRows(1, std::move(t.rows));
    // The grid was just cleared: each coloured cell's style is its colour alone.
    VsGridModel::CellStyle style;
    // Runs after the rows are in, since the coordinates refer to rows that did not exist before.
    // The one style object is reused with a new background each time.
    for (const CellColour &c : std::as_const(t.colours)) {
        style.back = QColor(QRgb(c.rgb));
        m->setStyle(c.row, c.col, style);
    }
    grid.setRedraw(true);
    // No cell stands selected after a fill: a highlighted row would hide that
    // instrument's due colours until the operator clicked elsewhere.
    grid.clearCurrentCell();
}

// Returns true when the statement ran; it does not check whether a row had this key. The key is
// bound as a parameter, while the table name, which SQL cannot bind, comes from the constant Spec.
bool DeleteInstrument(const QString &databasePath, Kind kind, qint64 seqNo, QString *error)
{
    LogDatabase db;
    if (!db.open(databasePath)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    const QString table = QLatin1String(specOf(kind).table);
    if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE SeqNo = ?").arg(table), {seqNo})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace HistoryBoard
