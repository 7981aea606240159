#include "ui/panels/history/HistoryBoard.h"

#include "records/DueDate.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
#include "ui/grid/VsGrid.h"

#include <QColor>
#include <QFileInfo>
#include <QHash>

namespace HistoryBoard {

namespace {

struct Spec {
    const char *table, *limitColumn;
    const char *hiDate, *hiText1, *hiText2, *loDate, *loText1, *loText2;
    int recordCaptions; // numbered text of the record layout's captions
    bool againColumn;   // the calibration record repeats After as A.Cal.
    bool lifeWarning;   // the calibration record marks a worn sensor
    bool reportsEmpty;  // the calibration board says when its table is empty
    int emptyDateCols;  // columns of the cleared date layouts
};

constexpr Spec kCalibration{"cLatestHist", "CalLimit", "HiCalDate", "HiBefore", "HiAfter",
                            "LoCalDate",   "LoBefore", "LoAfter",   5662,       true,
                            true,          true,       12};
constexpr Spec kBump{"cLatestBumpHist",
                     "BumpLimit",
                     "HiBumpDate",
                     "HiResult",
                     "HiConc",
                     "LoBumpDate",
                     "LoResult",
                     "LoConc",
                     5687,
                     false,
                     false,
                     false,
                     11};

const Spec &specOf(Kind kind)
{
    return kind == Kind::Calibration ? kCalibration : kBump;
}

const QString kDashCell = QStringLiteral("-----");

QString gasColumn(int n, const char *suffix)
{
    return QStringLiteral("Gas%1%2").arg(n).arg(QLatin1String(suffix));
}

QString label(int k, bool high)
{
    return QString::number(k) + (high ? QStringLiteral(" (Hi)") : QStringLiteral(" (Lo)"));
}

QStringList identity(const Instrument &in)
{
    return {modMain::BlankToDashes(in.serialNo, 2), modMain::BlankToDashes(in.userId, 0),
            modMain::BlankToDashes(in.stationId, 1)};
}

void addRow(Table &t, QStringList cells, qint64 key = 0)
{
    t.rows.append(std::move(cells));
    t.rowKeys.append(key);
}

void colour(Table &t, int row, int col, std::uint32_t rgb)
{
    t.currentRow = row;
    t.currentCol = col;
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
    if (!g.enable)
        return kDashCell;
    const QString text = DueDate::GetDateText(date);
    const QString own = DueDate::DashToEmpty(g.name);
    if (text.isEmpty() || own.isEmpty() || own == caption)
        return text;
    return own + QStringLiteral(": ") + text;
}

void buildDateLayout(Table &t, bool needOnly, const QList<Instrument> &list, OaDate now, int warn)
{
    QVariantList names;
    for (const GasSlot &g : list.first().gas)
        names << DueDate::DashToEmpty(g.name);
    t.captions = splitCaptions(modMain::LoadResText(5661, names));
    QStringList gasCaptions;
    for (const QVariant &v : names)
        gasCaptions << v.toString();
    const int cols = int(t.captions.size());

    int k = 0;
    for (const Instrument &in : list) {
        ++k;
        std::array<std::uint32_t, 7> hi{}, lo{};
        bool anyHi = false, anyLo = false, hasLow = false;
        for (int n = 0; n < 7; ++n) {
            const GasSlot &g = in.gas[size_t(n)];
            hi[size_t(n)] = DueDate::GetDueColor(g.hiDate, in.limitDays, g.enable, now, warn);
            lo[size_t(n)] = DueDate::GetDueColor(g.loDate, in.limitDays, g.enable, now, warn);
            anyHi = anyHi || hi[size_t(n)] != 0;
            anyLo = anyLo || lo[size_t(n)] != 0;
            hasLow = hasLow || g.loEnable;
        }
        const bool showHi = !needOnly || anyHi;
        if (showHi) {
            QStringList cells{label(k, true)};
            cells << identity(in);
            for (int n = 0; n < 7; ++n)
                cells << dateCell(in.gas[size_t(n)], in.gas[size_t(n)].hiDate, gasCaptions[n]);
            cells << DueDate::GetDateText(in.writeDates);
            addRow(t, cells, in.seqNo);
            const int row = t.gridRows() - 1;
            for (int n = 0; n < 7; ++n)
                colour(t, row, 4 + n, hi[size_t(n)]);
            const bool stale =
                DueDate::GetDueColor(in.writeDates, DueDate::kDownloadLimitDays, true, now, warn) != 0;
            colour(t, row, 11, stale ? DueDate::kPink : DueDate::kNoColour);
        }
        if (hasLow) {
            if (needOnly && !anyLo)
                continue;
            QStringList cells{label(k, false), QString(), QString(), QString()};
            for (int n = 0; n < 7; ++n)
                cells << dateCell(in.gas[size_t(n)], in.gas[size_t(n)].loDate, gasCaptions[n]);
            cells << QString();
            addRow(t, cells);
            const int row = t.gridRows() - 1;
            for (int n = 0; n < 7; ++n)
                colour(t, row, 4 + n, lo[size_t(n)]);
        } else if (showHi) {
            // The low-range marker: the record has no low range at all.
            QStringList cells{label(k, false)};
            while (cells.size() < cols)
                cells << QString();
            addRow(t, cells);
        }
    }
}

// ---------------------------------------------------------- record layout

void buildRecordLayout(Table &t, const Spec &s, const QList<Instrument> &list, OaDate now, int warn)
{
    const int cols = int(t.captions.size());
    const int dueCol = cols - 1;
    int k = 0;
    for (const Instrument &in : list) {
        ++k;
        const int first = t.gridRows();
        for (int j = 0; j < 14; ++j)
            addRow(t, QStringList());
        for (int j = 1; j <= 14; ++j) {
            const bool high = j <= 7;
            const int n = high ? j : j - 7;
            const GasSlot &g = in.gas[size_t(n - 1)];
            const int row = first + j - 1;
            QStringList &cells = t.rows[row - 1];
            const bool head = j == 1 || j == 8;
            if (!high && !g.loEnable) {
                if (head) {
                    cells << label(k, false);
                    while (cells.size() < cols)
                        cells << QString();
                    t.currentRow = row;
                    t.currentCol = dueCol;
                }
                continue;
            }
            // The calibration board names the instrument on its enabled
            // low-range head row only by its label.
            const bool withIdentity = head && (high || !s.lifeWarning || !g.enable);
            cells << (head ? label(k, high) : QString());
            cells << (withIdentity ? identity(in) : QStringList{QString(), QString(), QString()});
            const QString mark = s.lifeWarning && g.lifeWarning ? QStringLiteral(" !") : QString();
            if (g.enable) {
                const QString &t1 = high ? g.hiText1 : g.loText1;
                const QString &t2 = high ? g.hiText2 : g.loText2;
                const OaDate date = high ? g.hiDate : g.loDate;
                cells << g.name + mark << ReadingText(t1, g) << ReadingText(t2, g);
                if (s.againColumn)
                    cells << ReadingText(t2, g);
                cells << DueDate::GetDueText(date, in.limitDays, now);
                colour(t, row, dueCol, DueDate::GetDueColor(date, in.limitDays, true, now, warn));
            } else {
                cells << DueDate::DashToEmpty(g.name) + mark;
                while (cells.size() < cols)
                    cells << kDashCell;
                colour(t, row, dueCol, DueDate::kNoColour);
            }
        }
    }
}

} // namespace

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

bool ReadInstruments(LogDatabase &db, Kind kind, QList<Instrument> &out, QString *error)
{
    const Spec &s = specOf(kind);
    out.clear();
    const QString table = QLatin1String(s.table);
    // Only the columns a board shows (an older file may lack some of them):
    // the tables carry eight gas groups of seventeen columns each.
    QStringList wanted{QStringLiteral("SeqNo"),      QStringLiteral("SerialNo"),
                       QStringLiteral("UserID"),     QStringLiteral("StationID"),
                       QStringLiteral("WriteDates"), QLatin1String(s.limitColumn)};
    for (int n = 1; n <= 7; ++n)
        for (const char *suffix : {"Name", "Enable", "LoEnable", "LifeWarning", "Point", "Point_l", "Unit",
                                   "Unit_l", s.hiDate, s.loDate, s.hiText1, s.hiText2, s.loText1, s.loText2})
            wanted << gasColumn(n, suffix);
    QStringList present;
    for (const QString &col : db.columns(table))
        present << col.toLower();
    QStringList select;
    for (const QString &col : wanted)
        if (present.contains(col.toLower()))
            select << col;
    if (select.isEmpty()) {
        if (error)
            *error = db.lastError().isEmpty() ? table : db.lastError();
        return false;
    }
    DbCursor c = db.cursor(QStringLiteral("SELECT %1 FROM %2 ORDER BY WriteDates DESC, SeqNo DESC")
                               .arg(select.join(QStringLiteral(", ")), table));
    if (!c.ok()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    const QString limit = QLatin1String(s.limitColumn);
    // Columns found by name once, read by position: a board of thousands of
    // rows would otherwise spend its time looking names up.
    struct Gas {
        int name, enable, loEnable, life, point, pointL, unit, unitL, hiDate, loDate, hi1, hi2, lo1, lo2;
    };
    std::array<Gas, 7> gas{};
    int seq = -1, serial = -1, user = -1, station = -1, written = -1, lim = -1;
    bool located = false;
    auto at = [&c](int i) { return i < 0 ? QVariant() : c.value(i); };
    while (c.next()) {
        if (!located) {
            const DbRow first = c.row();
            QHash<QString, int> index;
            for (int i = 0; i < first.count(); ++i)
                index.insert(first.columnName(i).toLower(), i);
            auto find = [&](const QString &name) { return index.value(name.toLower(), -1); };
            seq = find(QStringLiteral("SeqNo"));
            serial = find(QStringLiteral("SerialNo"));
            user = find(QStringLiteral("UserID"));
            station = find(QStringLiteral("StationID"));
            written = find(QStringLiteral("WriteDates"));
            lim = find(limit);
            for (int n = 1; n <= 7; ++n)
                gas[size_t(n - 1)] = {find(gasColumn(n, "Name")),     find(gasColumn(n, "Enable")),
                                      find(gasColumn(n, "LoEnable")), find(gasColumn(n, "LifeWarning")),
                                      find(gasColumn(n, "Point")),    find(gasColumn(n, "Point_l")),
                                      find(gasColumn(n, "Unit")),     find(gasColumn(n, "Unit_l")),
                                      find(gasColumn(n, s.hiDate)),   find(gasColumn(n, s.loDate)),
                                      find(gasColumn(n, s.hiText1)),  find(gasColumn(n, s.hiText2)),
                                      find(gasColumn(n, s.loText1)),  find(gasColumn(n, s.loText2))};
            located = true;
        }
        const std::pair<int, const char *> required[] = {{serial, "SerialNo"},
                                                         {user, "UserID"},
                                                         {station, "StationID"},
                                                         {written, "WriteDates"},
                                                         {lim, s.limitColumn}};
        for (const auto &[i, col] : required) {
            if (at(i).isNull()) {
                if (error)
                    *error = QStringLiteral("%1: %2 has no value (serial number \"%3\")")
                                 .arg(table, QLatin1String(col), at(serial).toString());
                out.clear();
                return false;
            }
        }
        Instrument in;
        in.seqNo = at(seq).toLongLong();
        in.serialNo = at(serial).toString();
        in.userId = at(user).toString();
        in.stationId = at(station).toString();
        in.writeDates = DbValue::toDate(at(written));
        in.limitDays = at(lim).toInt();
        for (int n = 0; n < 7; ++n) {
            const Gas &x = gas[size_t(n)];
            GasSlot &g = in.gas[size_t(n)];
            g.name = at(x.name).toString();
            g.enable = DbValue::toYesNo(at(x.enable));
            g.loEnable = DbValue::toYesNo(at(x.loEnable));
            g.lifeWarning = at(x.life).toInt() == 1;
            g.point = at(x.point).toInt();
            g.pointLow = at(x.pointL).toInt();
            g.unit = at(x.unit).toString();
            g.unitLow = at(x.unitL).toString();
            g.hiDate = DbValue::toDate(at(x.hiDate));
            g.loDate = DbValue::toDate(at(x.loDate));
            g.hiText1 = at(x.hi1).toString();
            g.hiText2 = at(x.hi2).toString();
            g.loText1 = at(x.lo1).toString();
            g.loText2 = at(x.lo2).toString();
        }
        out.append(std::move(in));
    }
    return true;
}

Table Load(const QString &databasePath, Kind kind, Layout layout, OaDate now, int warnDays)
{
    QString error;
    LogDatabase db;
    QList<Instrument> list;
    if (!QFileInfo::exists(databasePath))
        error = QStringLiteral("%1: no such database file").arg(databasePath);
    else if (!db.open(databasePath))
        error = db.lastError();
    else if (ReadInstruments(db, kind, list, &error))
        return Build(kind, layout, list, now, warnDays);
    Table t;
    t.message = error;
    t.messageTitle = modMain::LoadResText(5353);
    return t;
}

void Apply(const Table &t, VsGrid &grid)
{
    grid.setRedraw(false);
    grid.clearMerges();
    grid.setRows(1);
    grid.Clear();
    if (t.captions.isEmpty()) {
        grid.setCols(0);
    } else {
        grid.setFormatString(t.captions.join(QLatin1Char('|')));
    }
    grid.setRows(t.gridRows());
    VsGridModel *m = grid.gridModel();
    for (int i = 0; i < t.rows.size(); ++i)
        if (!t.rows[i].isEmpty())
            m->setRowTexts(i + 1, 0, t.rows[i]);
    for (const CellColour &c : t.colours)
        grid.setCellBackColor(c.row, c.col, QColor(QRgb(c.rgb)));
    grid.setRedraw(true);
    if (t.currentRow > 0 && t.currentCol >= 0)
        grid.setCurrentCell(t.currentRow, t.currentCol);
}

bool DeleteInstrument(const QString &databasePath, Kind kind, qint64 seqNo, QString *error)
{
    LogDatabase db;
    if (!QFileInfo::exists(databasePath) || !db.open(databasePath)) {
        if (error)
            *error = db.lastError().isEmpty() ? databasePath : db.lastError();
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
