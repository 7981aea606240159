/*
 * Builds one instrument's event list in two passes: collect, then sort. Build asks a Reader for
 * the Log_head rows of one log kind at a time, then for the detail rows whose RelNo is that head's
 * SeqNo, and each occurrence is appended to the caller's vector. Some kinds need no detail rows
 * and are listed from the head alone. The Reader remembers its first database error, which Build
 * checks once after the last query, so sorting happens only on a complete list. Detail rows are
 * read by column position, so each SELECT and the code that reads it must change together.
 */
#include "records/TimeChronology.h"

#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace TimeChronology {

namespace {

constexpr int kGases = 8;
// Compared with ==, which is reliable here because -10000 has an exact floating-point form.
constexpr double kNoReading = -10000.0;
constexpr qint32 kNoEvent = -10000;
constexpr int kBodyGasNo = 15;

// These numbers are bound against Log_head.Types, so they have to match what the stored logs
// carry; renumbering one would make its logs vanish from the list.
enum Kind {
    Interval = 1,
    AlarmTrend = 2,
    Calibration = 3,
    AlarmEvent = 5,
    Trouble = 6,
    Power = 7,
    Bump = 10,
    Snapshot = 11,
    Leak = 13,
    Setting = 14,
    BenzeneSnapshot = 16
};

void setError(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

// Names of gas columns: Gas1Name, Gas2Name ...
QString gasColumns(const char *suffix, const QString &prefix = {})
{
    QStringList out;
    // gasColumns("Name") gives "Gas1Name, Gas2Name, ... Gas8Name". The fixed count and ascending
    // order are what the positional reads below rely on.
    for (int g = 1; g <= kGases; ++g)
        out << QStringLiteral("%1Gas%2%3").arg(prefix).arg(g).arg(QLatin1String(suffix));
    return out.join(QStringLiteral(", "));
}

// The end stays a raw variant because it may be null or empty, which Build has to tell apart from
// a real date.
struct Head {
    qint64 seqNo = 0;
    OaDate dates;
    QVariant last;
    std::array<QString, kGases> names, units;
};

// Holds references to the database and to the caller's rows, so it must not outlive either.
class Reader {
public:
    Reader(LogDatabase &db, const QString &serial, std::vector<Row> &rows)
        : m_db(db), m_serial(serial), m_rows(rows)
    {
    }

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Every head of the kinds, in storing order. An interval head brings its
    // gas names and units and its end.
    std::vector<Head> heads(std::initializer_list<int> kinds)
    {
        QString sql =
            QStringLiteral("SELECT SeqNo, Dates, Last, %1, %2 FROM Log_head WHERE SerialNo = ? AND (")
                .arg(gasColumns("Name"), gasColumns("Unit"));
        QVariantList params{m_serial};
        // The kinds list must not be empty: the brackets would then close around nothing and the
        // statement would be invalid SQL.
        bool first = true;
        for (int kind : kinds) {
            sql += first ? QStringLiteral("Types = ?") : QStringLiteral(" OR Types = ?");
            params << kind;
            first = false;
        }
        sql += QStringLiteral(") ORDER BY SeqNo");
        std::vector<Head> out;
        // The heads are gathered completely before the function returns, so this reader is closed
        // before a caller starts the detail queries.
        DbReader r = m_db.reader(sql, params);
        while (r.next()) {
            Head h;
            h.seqNo = r.toInt64(0);
            h.dates = r.toDate(1);
            h.last = r.value(2);
            for (int g = 0; g < kGases; ++g) {
                // Columns 0 to 2 are SeqNo, Dates and Last; names follow in 3 to 10 and units in
                // 11 to 18.
                h.names[size_t(g)] = r.text(3 + g);
                h.units[size_t(g)] = modGasCommon::StoredUnit(r.text(3 + kGases + g));
            }
            out.push_back(std::move(h));
        }
        // Heads read before the failure are still returned, but details() then does nothing and
        // Build drops what was collected.
        if (!r.ok())
            fail(r.lastError());
        return out;
    }

    // Runs a detail query of one head and hands each row to `each`. The rows
    // are read by position straight from the engine: a chronology reads tens
    // of thousands of them while the operator waits.
    template <typename Each>
    void details(const QString &sql, qint64 seqNo, Each each)
    {
        if (!ok())
            return;
        // The statement must have exactly one placeholder, the RelNo that receives seqNo.
        DbReader r = m_db.reader(sql, {seqNo});
        while (r.next())
            each(r);
        if (!r.ok())
            fail(r.lastError());
    }

    void add(OaDate when, int column, QString text)
    {
        Row row;
        row.when = when;
        row.column = column;
        row.text = std::move(text);
        m_rows.push_back(std::move(row));
    }
    // Valid only after an add(), and only until the next one, which may move the vector's storage.
    Row &last() { return m_rows.back(); }

private:
    void fail(const QString &why)
    {
        // Keeps the first reason, since later heads() calls still run and could fail with a less
        // useful one.
        if (m_error.isEmpty())
            m_error = why;
    }

    LogDatabase &m_db;
    QString m_serial;
    std::vector<Row> &m_rows;
    QString m_error;
};

// "Body ALARM" for the instrument body, "HC ALARM" for a gas.
QString eventText(DbReader &r, bool body)
{
    const QString code = modGasCommon::EventCodeText(r.toInt(3));
    // Column 1 is GasNo and column 2 GasName. The body test applies only when the caller asks for
    // it, so an alarm event is labelled with its gas name whatever its number.
    return body && r.toInt(1) == kBodyGasNo ? QStringLiteral("Body ") + code
                                            : r.text(2) + QLatin1Char(' ') + code;
}

// "HC(%LEL);O2(vol%)": the gases that took part (their reading before is not
// the no-reading mark), names and units from the same row.
QString gasList(DbReader &r)
{
    QString text;
    for (int g = 0; g < kGases; ++g) {
        // After the date in column 0 come eight names (1 to 8), eight units (9 to 16) and eight
        // readings (17 to 24); gas 0 therefore reads column 17. A reading of zero still counts as
        // taking part.
        const int before = 1 + 2 * kGases + g;
        if (r.isNull(before) || r.value(before).toDouble() == kNoReading)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += r.text(1 + g) + QLatin1Char('(') + r.text(1 + kGases + g) + QLatin1Char(')');
    }
    return text;
}

// The text of one interval event; the last gas written chooses the colour,
// and a trouble code stands alone for the whole event.
void intervalEvent(const Head &h, DbReader &r, Row &row)
{
    QString text;
    for (int g = 0; g < kGases; ++g) {
        const qint32 code = r.isNull(1 + g) ? kNoEvent : r.toInt(1 + g);
        // A gas without a name in the head is left out even when it carries a code.
        if (code == kNoEvent || h.names[size_t(g)].trimmed().isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += h.names[size_t(g)] + QLatin1Char('(') + h.units[size_t(g)] + QStringLiteral(") ") +
                modGasCommon::EventCodeText(code);
        row.eventCode = code;
        row.hasEventCode = true;
        // Drops the text of the gases before it and ends the loop, so a later gas can change
        // neither the text nor the colour.
        if (IsTroubleCode(code)) {
            text = modGasCommon::EventCodeText(code);
            break;
        }
    }
    // With no event on a named gas the text stays empty and hasEventCode false, but the row itself
    // remains in the list.
    row.text = text;
}

qint64 secondsOf(OaDate d)
{
    // Dates count in days, so 1.25 becomes 108000 seconds. Whole seconds keep tiny floating-point
    // differences from deciding the order before the text rules get a say.
    return std::llround(d.days() * 86400.0);
}

void sortRows(std::vector<Row> &rows)
{
    // Sorting these small keys avoids moving whole rows about. The pointers lead into the rows,
    // which must stay untouched until the sort is done.
    struct Key {
        qint64 seconds;
        const QString *interval;
        const QString *power;
        size_t index;
    };
    static const QString none;
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        keys.push_back({secondsOf(r.when), r.column == ColInterval ? &r.text : &none,
                        r.column == ColPower ? &r.text : &none, i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.seconds != b.seconds)
            return a.seconds < b.seconds;
        // Descending text puts "Start" before "End", and both before the empty text that rows of
        // other columns count as.
        if (int c = a.interval->compare(*b.interval); c != 0)
            return c > 0;
        // Ascending here, so within one second rows of other kinds come first, then "OFF", then
        // "ON".
        if (int c = a.power->compare(*b.power); c != 0)
            return c < 0;
        // std::sort is not stable; the unique index keeps the reading order for full ties.
        return a.index < b.index;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const Key &k : keys)
        sorted.push_back(std::move(rows[k.index]));
    rows.swap(sorted);
}

} // namespace

QStringList HeaderTexts()
{
    // One text for each Column value, in the enum's order; a new column needs its text at the same
    // position.
    return {QStringLiteral("No"),
            QStringLiteral("Date Time"),
            QStringLiteral("Power Event"),
            QStringLiteral("Trouble Event"),
            QStringLiteral("Interval Trend"),
            QStringLiteral("Alarm Event"),
            QStringLiteral("Alarm Trend"),
            QStringLiteral("Calibration"),
            QStringLiteral("Bump Test"),
            QStringLiteral("Setting Event"),
            QStringLiteral("Snapshot")};
}

bool IsTroubleCode(qint32 code)
{
    // Both ends of each range count. -10072 lies between the last two ranges and is no trouble
    // code, nor is the no-event mark -10000.
    return (code >= -10142 && code <= -10138) || (code >= -10130 && code <= -10128) ||
           (code >= -10115 && code <= -10112) || (code >= -10099 && code <= -10096) || code == -10094 ||
           code == -10091 || code == -10082 || (code >= -10079 && code <= -10073) ||
           (code >= -10071 && code <= -10064);
}

QString DateText(OaDate when)
{
    return modMain::FormatDateTimeText(when, QStringLiteral("General Date"));
}

bool ListSerials(LogDatabase &db, QStringList &serials, QString *error)
{
    serials.clear();
    QList<DbRow> rows;
    if (!db.select(QStringLiteral("SELECT DISTINCT SerialNo FROM Log_head WHERE SerialNo IS NOT NULL "
                                  "AND SerialNo <> '' ORDER BY SerialNo"),
                   {}, rows)) {
        setError(error, db.lastError());
        return false;
    }
    for (const DbRow &r : rows)
        serials << r.value(0).toString();
    return true;
}

bool Build(LogDatabase &db, const QString &serial, std::vector<Row> &rows, QString *error)
{
    rows.clear();
    Reader rd(db, serial, rows);
    const QString gasNames = gasColumns("Name"), gasUnits = gasColumns("Unit");

    // The order of the blocks from here on shows in the result, because reading order settles the
    // last ties in sortRows.
    for (const Head &h : rd.heads({Power}))
        rd.details(
            QStringLiteral("SELECT Dates, Power_Type FROM Power_Event WHERE RelNo = ? ORDER BY Dates, SeqNo"),
            h.seqNo, [&](DbReader &r) {
                const bool on = r.toYesNo(1);
                rd.add(r.toDate(0), ColPower, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
                rd.last().powerOn = on;
            });

    for (const Head &h : rd.heads({Setting}))
        rd.details(
            QStringLiteral("SELECT ChangeDate FROM Setting_Event WHERE RelNo = ? ORDER BY Dates, SeqNo"),
            h.seqNo, [&](DbReader &r) { rd.add(r.toDate(0), ColSetting, QStringLiteral("Change")); });

    const auto events = [&](int kind, const char *table, int column, bool body) {
        // A table name cannot be bound as a parameter, so it is put into the text; the callers
        // pass fixed literals.
        const QString sql = QStringLiteral("SELECT Dates, GasNo, GasName, Alarm_Type FROM %1 WHERE RelNo = ? "
                                           "ORDER BY Dates, SeqNo")
                                .arg(QLatin1String(table));
        for (const Head &h : rd.heads({kind}))
            rd.details(sql, h.seqNo, [&](DbReader &r) {
                rd.add(r.toDate(0), column, eventText(r, body));
                rd.last().eventCode = r.toInt(3);
                rd.last().hasEventCode = true;
            });
    };
    events(Trouble, "Trouble_Event", ColTrouble, true);

    const QString intervalSql = QStringLiteral("SELECT Datetimes, %1 FROM Interval_Event WHERE RelNo = ? "
                                               "ORDER BY Datetimes, SeqNo")
                                    .arg(gasColumns("Event"));
    for (const Head &h : rd.heads({Interval})) {
        rd.add(h.dates, ColInterval, QStringLiteral("Start"));
        // An interval log whose end is null, empty or a missing date gets a "Start" row but no
        // "End".
        if (!h.last.isNull() && !h.last.toString().isEmpty()) {
            const OaDate end = DbValue::toDate(h.last);
            if (!end.isMissing())
                rd.add(end, ColInterval, QStringLiteral("End"));
        }
        rd.details(intervalSql, h.seqNo, [&](DbReader &r) {
            // The row goes in blank and intervalEvent fills it, taking names and units from the
            // head because this query selects only event codes.
            rd.add(r.toDate(0), ColInterval, {});
            intervalEvent(h, r, rd.last());
        });
    }

    events(AlarmEvent, "Alarm_Event", ColAlarmEvent, false);

    for (const Head &h : rd.heads({AlarmTrend}))
        rd.add(h.dates, ColAlarmTrend, QStringLiteral("Trend"));

    const auto history = [&](int kind, const char *table, int column) {
        // gasList depends on this order: names, units, then readings before.
        const QString sql =
            QStringLiteral("SELECT Dates, %1, %2, %3 FROM %4 WHERE RelNo = ? ORDER BY Dates, SeqNo")
                .arg(gasNames, gasUnits, gasColumns("Before"), QLatin1String(table));
        for (const Head &h : rd.heads({kind}))
            rd.details(sql, h.seqNo, [&](DbReader &r) { rd.add(r.toDate(0), column, gasList(r)); });
    };
    history(Calibration, "cHistory", ColCalibration);
    history(Bump, "Bump", ColBump);

    for (const Head &h : rd.heads({Snapshot, Leak, BenzeneSnapshot}))
        rd.add(h.dates, ColSnapshot, QStringLiteral("Snap"));

    // Rows gathered before a failure are discarded, so a partial chronology is never handed out.
    if (!rd.ok()) {
        rows.clear();
        setError(error, rd.error());
        return false;
    }
    sortRows(rows);
    return true;
}

} // namespace TimeChronology
