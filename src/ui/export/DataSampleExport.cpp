/*
 * Turns one stored log into a Data Sample text: a title, identity or period lines, then a table in
 * the layout of the log's kind. Write picks the section writer by log.Types; the writers read the
 * loaded record, the database or the panel's grids and hand rows of cells to Out, which joins them
 * and passes each line to the caller's sink. Out keeps the first error and takes no line after a
 * refused one, so Write can judge the whole run at its end. MakeText and SaveFile collect the text
 * in memory first, so a failed run leaves neither half a text nor half a file.
 */
#include "ui/export/DataSampleExport.h"

#include "records/BrowseDatasType.h"
#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsSnapShot.h"
#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/CsvText.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGridModel.h"
#include "ui/panels/browse/BrowseEventTables.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <array>
#include <cmath>

namespace DataSampleExport {

namespace {

using modMain::LoadResText;
namespace RV = RecordVariant;
using GasValueFormat::Channel;

// Log kinds (Log_head Types).
enum Kind {
    // Write compares these numbers with the stored log.Types; changing one would send existing
    // logs to another writer or to none.
    kInterval = 1,
    kAlarm = 2,
    kCalibration = 3,
    kAlarmEvents = 5,
    kTroubleEvents = 6,
    kPowerEvents = 7,
    kSensorHistory = 8,
    kBarHole = 9,
    kBumpTest = 10,
    kSnapshot = 11,
    kLeakCheck = 13,
    kSettingChanges = 14,
    kBenzene = 16,
};

// Marks a maximum that was never taken. The value is exact in a float, so writeInterval can
// compare with != directly.
constexpr float kNoValue = -10000.0f;
// Replaces an empty event cell in writeInterval. The test for a real event there is "below this
// value", so an empty cell does not count as one.
constexpr int kNoEvent = -10000;
// Slots 0 to 5 are gases, 6 is the temperature and 7 the service channel. The same number indexes
// the headers and channels and names the slot's bit in a sample's flags, so the order cannot
// change in one place alone.
constexpr int kTemperatureSlot = 6;
constexpr int kServiceSlot = 7;
constexpr int kGasSlots = 6; // the gas channels of a trend, 0 to 5
constexpr qint64 kProgressStep = 2048;
const QString kDashes = QStringLiteral("-----");
const QString kTemperature = QStringLiteral("Temperature");
const QString kTitlePrefix = QStringLiteral("MORVEX Data Sample (");
// Why no file was written, shown to the operator in the export failure box.
constexpr int kTextNotWritten = 19763;     // "The text could not be written."
constexpr int kTextLogNotStored = 19764;   // "The log ~1 of ~2 is not in the database."
constexpr int kTextNoSettingGrids = 19765; // "The setting changes are not shown."
constexpr int kTextNoLeakTable = 19766;    // "The leak checks are not shown."
constexpr int kTextLogNotLoaded = 19767;   // "The log is not loaded."
constexpr int kTextNoLog = 19768;          // "No log is selected."

QString dateText(OaDate d)
{
    return modMain::FormatDateTimeText(d, QStringLiteral("General Date"));
}

// "General Date" texts of a trend's rows, the same as dateText gives: the
// locale and its time format are looked up once and a day's text is made
// once per day, which halves the time a long trend takes. Midnight and
// day 0, which have forms of their own, go to the one formatter.
class RowDates {
public:
    RowDates() : m_timeFormat(modMain::GetLocaleText(modMain::kLocaleTimeFormat)) {}
    QString text(OaDate d)
    {
        QDate day;
        QTime time;
        d.split(day, time);
        if (time == QTime(0, 0) || std::trunc(d.days()) == 0)
            return dateText(d);
        // m_day starts as a null date, so the first valid day always differs and fills m_dayText.
        // Trend rows usually follow one another within a day; only a change of day costs a new
        // date text.
        if (day != m_day) {
            m_day = day;
            m_dayText = m_locale.toString(day, QLocale::ShortFormat) + QLatin1Char(' ');
        }
        return m_dayText + m_locale.toString(time, m_timeFormat);
    }

private:
    QLocale m_locale;
    QString m_timeFormat;
    QDate m_day;
    QString m_dayText;
};

OaDate dateOf(const QVariant &v)
{
    // A cell that holds no date becomes the missing date, which callers can test with isMissing().
    return RV::toDate(v).value_or(OaDate::missing());
}

bool isUnitCode(int code)
{
    // In an event row these three codes stand for a change of range, not for an alarm or trouble;
    // writeInterval hides them from the operator.
    return code == modGasCommon::kUnitCodeLel || code == modGasCommon::kUnitCodePpm ||
           code == modGasCommon::kUnitCodeVol;
}

// Lines out: every line is its cells joined by the separator, quoted where a
// cell needs it, and CR LF.
class Out {
public:
    Out(const Options &options, const std::function<bool(const QString &)> &sink)
        : m_options(options), m_sink(sink)
    {
    }
    QChar separator() const { return m_options.separator; }
    bool unitColumns() const { return m_options.unitColumns; }

    bool line(const QStringList &cells)
    {
        if (m_stopped)
            return false;
        // The sink decides whether the run goes on. Once it has returned false it is not called
        // again, and each later line fails at the test above.
        if (!m_sink(CsvText::JoinRow(cells, m_options.separator))) {
            m_stopped = true;
            return fail(LoadResText(kTextNotWritten));
        }
        return true;
    }
    bool empty() { return line({QString()}); }
    bool pair(int label, const QString &value) { return line({LoadResText(label), value}); }

    void progress(qint64 done, qint64 total) const
    {
        if (m_options.progress)
            m_options.progress(done, total);
    }

    bool fail(const QString &why)
    {
        // Only the first reason is kept, since later failures are mostly its consequences. The
        // constant false result lets a writer fail and return in one statement.
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }
    QString error() const { return m_error; }

private:
    // References, not copies: the options and the sink must outlive this object. In Write all
    // three last for the one call.
    const Options &m_options;
    const std::function<bool(const QString &)> &m_sink;
    bool m_stopped = false;
    QString m_error;
};

template <class Record>
std::array<QString, 8> gasHeaders(const Record &log, int count)
{
    // count may be at most 8. Entries from count on stay null strings, so a caller that asks for 7
    // must not look at the service slot; writeAlarm therefore calls dataHead without the service
    // channel.
    std::array<QString, 8> h;
    for (int s = 0; s < count; ++s)
        h[size_t(s)] = modGasCommon::LogGasHeader(&log, s);
    return h;
}

bool shown(const QString &header)
{
    return header != modGasCommon::kEmptyGasHeader;
}

// Row of the trend gas table: a level formatted in the range its bit of the
// summary's range mask names.
QString levelText(const Channel &c, const QVariant &value, int rangeMask, int bit)
{
    // With mask 65 (64 + 1) the levels asked for with bit 64 or bit 1 get the range flag, the one
    // asked for with bit 128 does not.
    return GasValueFormat::RangeText(c, value.toFloat(), (rangeMask & bit) != 0);
}

// "No", "Date/Time", the gas headers with an empty unit cell before each but
// the first, then the temperature (and the service channel).
QStringList dataHead(const std::array<QString, 8> &header, bool unitColumns, bool withService)
{
    QStringList cells{LoadResText(5620), LoadResText(5621)};
    for (int s = 0; s < kGasSlots; ++s) {
        if (!shown(header[size_t(s)]))
            continue;
        if (s > 0 && unitColumns)
            cells << QString();
        cells << header[size_t(s)];
    }
    if (unitColumns)
        cells << QString();
    cells << kTemperature;
    if (withService) {
        if (unitColumns)
            cells << QString();
        cells << header[kServiceSlot];
    }
    return cells;
}

// One gas cell of a sample row: the number and its unit, in one cell or two.
void appendValue(QStringList &cells, const GasValueFormat::ValueParts &parts, bool unitColumns)
{
    // A value of 12 ppm gives the one cell "12 ppm", or the two cells "12" and " ppm"; the blank
    // stays with the unit in both forms.
    if (unitColumns)
        cells << parts.number << QLatin1Char(' ') + parts.unit;
    else
        cells << parts.number + QLatin1Char(' ') + parts.unit;
}

// ---- interval trend and bar hole ----

bool writeInterval(clsInterval &log, bool barHole, const Source &source, Out &out)
{
    // A bar hole log ends after the summary table; a trend goes on with a row for each sample and
    // event. All eight slots are read here, because the trend may also show the service channel.
    const auto header = gasHeaders(log, 8);
    std::array<Channel, 8> channel;
    for (int s = 0; s < 8; ++s)
        channel[size_t(s)] = GasValueFormat::channelOf(log, s);
    channel[kServiceSlot].decimals = 0;

    const QString lunch = RV::toInt32(log.GasBaseInfo(13)).value_or(0) != 0
                              ? QLatin1Char(' ') + LoadResText(5674) + QLatin1Char(' ')
                              : QString();
    QString span = dateText(dateOf(log.GasBaseInfo(2))) + lunch + LoadResText(5676);
    // The period always has its start and text 5676; the end is added only when the log has one,
    // so a log without it shows an open period.
    const OaDate end = dateOf(log.GasBaseInfo(3));
    if (!end.isMissing())
        span += dateText(end);

    // The results of the summary lines are dropped on purpose. After a refusal Out rejects
    // everything that follows, so the first checked line, the table heading, ends the function.
    out.line({TitleLine(barHole ? kBarHole : kInterval)});
    out.pair(5604, LoadResText(5605));
    out.pair(5606, RV::toText(log.GasBaseInfo(0)));
    out.pair(5607, span);
    out.pair(5608, RV::toText(log.GasBaseInfo(8)));
    out.pair(5609, RV::toText(log.GasBaseInfo(7)));
    out.pair(5610, RV::toText(log.GasBaseInfo(6)));
    // A bar hole log gives no count of records; the dashes hold the line's place so that the
    // summary keeps its number of lines.
    if (barHole)
        out.line({kDashes, kDashes});
    else
        out.pair(5611, QString::number(log.DataCount() + log.EventCount()));
    out.pair(5612, RV::toText(log.GasBaseInfo(10)));

    QStringList head{LoadResText(5750)};
    // The order has to match the cells built in the loop below: a trend row has the gas name and 9
    // values, a bar hole row the name and the maximum and minimum with their times, 5 cells in
    // all.
    const std::initializer_list<int> intervalHead{5613, 5614, 5663, 5615, 5664, 5642, 5643, 5644, 5645};
    const std::initializer_list<int> barHoleHead{5614, 5663, 5615, 5664};
    for (int t : barHole ? barHoleHead : intervalHead)
        head << LoadResText(t);
    out.line(head);

    for (int s = 0; s < kGasSlots; ++s) {
        if (!shown(header[size_t(s)]))
            continue;
        const Channel &c = channel[size_t(s)];
        const int mask = RV::toInt32(log.GasListInfo(s, 17)).value_or(0);
        const QVariant max = log.GasListInfo(s, 6), min = log.GasListInfo(s, 7);
        // The maximum decides for both times: without one, the time of the minimum is dashed out
        // too.
        const bool hasMax = max.toFloat() != kNoValue;
        const QString maxTime =
            hasMax ? modMain::FormatDateNoYear(max.toFloat(), dateOf(log.GasListInfo(s, 8))) : kDashes;
        const QString minTime =
            hasMax ? modMain::FormatDateNoYear2(min.toFloat(), dateOf(log.GasListInfo(s, 9))) : kDashes;
        QStringList cells{header[size_t(s)]};
        if (!barHole)
            cells << levelText(c, log.GasListInfo(s, 5), mask, 32);
        // Each level has its own bit in the mask, so one row can mix ranges: the maximum may be in
        // one range while the minimum is in the other.
        cells << levelText(c, max, mask, 64) << maxTime << levelText(c, min, mask, 128) << minTime;
        if (!barHole)
            cells << levelText(c, log.GasListInfo(s, 11), mask, 1)
                  << levelText(c, log.GasListInfo(s, 12), mask, 2)
                  << levelText(c, log.GasListInfo(s, 14), mask, 8)
                  << levelText(c, log.GasListInfo(s, 15), mask, 16);
        out.line(cells);
    }
    out.empty();
    if (barHole)
        return out.empty();

    // The service channel appears only in hidden mode and when the log has it. lastSlot carries
    // that choice into the sample and event rows, which keeps them in line with the heading.
    const bool withService = source.hiddenMode && shown(header[kServiceSlot]);
    const int lastSlot = withService ? kServiceSlot : kTemperatureSlot;
    if (!out.line(dataHead(header, out.unitColumns(), withService)))
        return false;

    const qint64 total = log.DataCount() + log.EventCount();
    qint64 n = 0, done = 0;
    RowDates dates;
    log.setGetOrder(0);
    // getOrder() merges samples and events into one sequence and ends with 0. A positive number is
    // a sample, a negative one an event, both counted from 1 so that 0 stays free: 5 is sample 4,
    // -3 is event 2. The walk's position lives in the record, which is why log is not const here.
    for (qint64 k = log.getOrder(); k != 0; k = log.getOrder()) {
        // done counts the rows left out as well, so it stays comparable with total; n numbers only
        // the rows written.
        if (++done % kProgressStep == 0)
            out.progress(done, total);
        QStringList cells;
        cells.reserve(2 * (lastSlot + 1) + 2);
        if (k > 0) {
            const qint64 i = k - 1;
            // One bit per slot: flags of 5 (binary 101) mark the values of slots 0 and 2, and only
            // those, for the other range.
            const qint16 flags = log.LoFlag(i);
            cells << QString::number(++n) << dates.text(log.DateTimes(i));
            int lastShown = -1;
            for (int s = 0; s <= lastSlot; ++s) {
                if (!shown(header[size_t(s)]))
                    continue;
                lastShown = s;
                appendValue(cells,
                            GasValueFormat::SampleParts(channel[size_t(s)], log.GasValue(s, i).toFloat(),
                                                        ((flags >> s) & 1) != 0),
                            out.unitColumns());
            }
            // The cell of a slot other than the last is followed by the separator.
            if (lastShown < lastSlot)
                cells << QString();
        } else {
            const qint64 e = -k - 1;
            std::array<int, 8> codes{};
            bool rangeChange = false, otherEvent = false;
            for (int s = 0; s <= kServiceSlot; ++s) {
                const QVariant code = log.GasEvent(s, e);
                // qRound brings the stored number back to the whole code, so the comparisons below
                // are exact.
                codes[size_t(s)] = code.isValid() && !code.isNull() ? qRound(code.toFloat()) : kNoEvent;
            }
            for (int s = 0; s < kGasSlots; ++s) {
                const int code = codes[size_t(s)];
                // Three outcomes for a gas slot: a unit code is a range change, a code below
                // -10000 is an event, and the rest, the empty cell included, is neither. A row
                // with one range change and five empty cells is therefore left out below, unless
                // debug mode is on.
                if (isUnitCode(code))
                    rangeChange = true;
                else if (code < kNoEvent)
                    otherEvent = true;
            }
            // A range change alone is no event of the operator's.
            if (!source.debugMode && rangeChange && !otherEvent)
                continue;
            // Numbered after the test above, so a row left out makes no gap in the numbering.
            cells << QString::number(++n) << dates.text(log.EventDateTimes(e));
            for (int s = 0; s <= lastSlot; ++s) {
                if (!shown(header[size_t(s)]))
                    continue;
                // With unit columns a slot has two cells. The number cell stays empty and the
                // status goes into the unit cell.
                if (out.unitColumns())
                    cells << QString();
                const int code = codes[size_t(s)];
                // In a row kept for another slot's event, a range change is shown as dashes; debug
                // mode gives its text.
                cells << (isUnitCode(code) && !source.debugMode
                              ? kDashes
                              : modGasCommon::StatusText(float(code), channel[size_t(s)].decimals));
            }
        }
        if (!out.line(cells))
            return false;
    }
    // The loop reports only at multiples of 2048, so the end has to be reported here; a log of 100
    // rows has no other report.
    out.progress(total, total);
    return true;
}

// ---- alarm trend ----

bool writeAlarm(const clsAlarm &log, const Source &source, Out &out)
{
    // An alarm trend has no service channel and no event rows: seven slots, one row per stored
    // sample, numbered straight from its index.
    const auto header = gasHeaders(log, 7);
    std::array<Channel, 7> channel;
    for (int s = 0; s < 7; ++s)
        channel[size_t(s)] = GasValueFormat::channelOf(log, s);

    out.line({TitleLine(kAlarm)});
    out.pair(5604, LoadResText(5605));
    out.pair(5606, RV::toText(log.GasBaseInfo(0)));
    out.pair(5616, dateText(dateOf(log.GasBaseInfo(2))));
    out.pair(5608, RV::toText(log.GasBaseInfo(8)));
    out.pair(5609, RV::toText(log.GasBaseInfo(7)));
    out.pair(5610, RV::toText(log.GasBaseInfo(6)));
    out.pair(5611, QString::number(log.DataCount()));
    out.pair(5612, RV::toText(log.GasBaseInfo(10)));
    // These four headings belong to list entries 11, 12, 14 and 15 below, with mask bits 1, 2, 8
    // and 16, the same pairs as in writeInterval.
    out.line({LoadResText(5750), LoadResText(5642), LoadResText(5643), LoadResText(5644), LoadResText(5645)});
    for (int s = 0; s < kGasSlots; ++s) {
        if (!shown(header[size_t(s)]))
            continue;
        const Channel &c = channel[size_t(s)];
        const int mask = RV::toInt32(log.GasListInfo(s, 17)).value_or(0);
        out.line({header[size_t(s)], levelText(c, log.GasListInfo(s, 11), mask, 1),
                  levelText(c, log.GasListInfo(s, 12), mask, 2),
                  levelText(c, log.GasListInfo(s, 14), mask, 8),
                  levelText(c, log.GasListInfo(s, 15), mask, 16)});
    }
    out.empty();
    // The first checked line; it also catches a refusal among the summary lines above.
    if (!out.line(dataHead(header, out.unitColumns(), false)))
        return false;

    RowDates dates;
    for (qint64 i = 0; i < log.DataCount(); ++i) {
        const qint16 flags = log.LoFlag(i);
        QStringList cells{QString::number(i + 1), dates.text(log.DateTimes(i))};
        int lastShown = -1;
        for (int s = 0; s <= kTemperatureSlot; ++s) {
            if (!shown(header[size_t(s)]))
                continue;
            lastShown = s;
            appendValue(cells,
                        GasValueFormat::SampleParts(channel[size_t(s)], log.Value(s, i),
                                                    ((flags >> s) & 1) != 0, source.tableCatUnit),
                        out.unitColumns());
        }
        // The same closing cell as in writeInterval: it is added when the temperature, the last
        // slot, is not shown.
        if (lastShown < kTemperatureSlot)
            cells << QString();
        if (!out.line(cells))
            return false;
    }
    return true;
}

// ---- calibration history and bump test ----

Channel historyChannel(const clsHistory &h, int gas, int entry)
{
    // Decimals, scales and units are stored with each history entry, so the channel is built anew
    // for every gas and entry. A sensor changed between two calibrations keeps the format it had
    // at each.
    Channel c;
    c.decimals = h.Points(gas, entry);
    c.lowerLimit = h.LowerLimit(gas, entry);
    c.fullScale = h.FullScale(gas, entry);
    c.decimalsLo = h.Point_l(gas, entry);
    c.fullScaleLo = h.FullScale_l(gas, entry);
    c.unit = h.unit(gas, entry);
    c.unitLo = h.unit_l(gas, entry);
    return c;
}

template <class Record>
void identityLines(const Record &r, Out &out)
{
    // Works for any record whose GasBaseInfo uses the same numbering; headIdentityLines writes the
    // same labels from a database row.
    out.pair(5608, RV::toText(r.GasBaseInfo(8)));
    out.pair(5609, RV::toText(r.GasBaseInfo(7)));
    out.pair(5610, RV::toText(r.GasBaseInfo(6)));
    out.pair(5668, dateText(dateOf(r.GasBaseInfo(2))));
    out.empty();
}

bool writeHistory(const clsHistory &h, bool bump, Out &out)
{
    // Each entry takes three lines: names, before and after; a bump test adds a fourth with the
    // verdict. Only the first line carries number and date, the others start with two empty cells,
    // and the third column holds the line's label.
    const int channels = bump ? 6 : 7;
    out.line({TitleLine(bump ? kBumpTest : kCalibration)});
    identityLines(h, out);
    QStringList head{LoadResText(5620), LoadResText(5621), QString()};
    for (int s = 0; s < channels; ++s)
        head << QStringLiteral("Ch%1").arg(s + 1);
    if (!out.line(head))
        return false;

    for (int e = 0; e < h.DataCount(); ++e) {
        QStringList names{QString::number(e + 1), dateText(h.Dates(e)), LoadResText(5631)};
        QStringList before{QString(), QString(), LoadResText(bump ? 5682 : 5633)};
        QStringList after{QString(), QString(), LoadResText(bump ? 5681 : 5634)};
        QStringList judge{QString(), QString(), LoadResText(5683)};
        for (int s = 0; s < channels; ++s) {
            const Channel c = historyChannel(h, s, e);
            // Bit 1 belongs to the value before, bit 2 to the value after: 2 means that only the
            // later value is in the other range, 3 that both are.
            const int flags = qRound(h.LoFlag(s, e));
            names << h.gasName(s, e);
            QString test = GasValueFormat::RangeText(c, h.Before(s, e), (flags & 1) != 0);
            if (bump) {
                // A number without a unit is completed with the gas's unit.
                bool numeric = false;
                // Only the numeric result matters; the parsed number is dropped. A text such as an
                // over-range mark is no number and stays without a unit.
                modMain::ParseNumberText(test, &numeric);
                if (numeric)
                    test +=
                        modGasCommon::UnitSuffix(modGasCommon::kUnitCodeLel, h.ratio(s, e), h.Before(s, e),
                                                 h.FullScale(s, e), QString(), h.unit(s, e));
                // 0 is a pass and 1 a fail; any other value, such as that of a gas not tested,
                // gives dashes.
                const float verdict = h.Judge(s, e);
                judge << (verdict == 0   ? QStringLiteral("PASS")
                          : verdict == 1 ? QStringLiteral("FAIL")
                                         : kDashes);
            }
            before << test;
            after << GasValueFormat::RangeText(c, h.After(s, e), (flags & 2) != 0);
        }
        // The || chain writes the lines in reading order and stops at the first refusal; the
        // verdict line is reached only for a bump test.
        if (!out.line(names) || !out.line(before) || !out.line(after) || (bump && !out.line(judge)))
            return false;
    }
    return true;
}

// ---- event kinds and sensor history: read from the database ----

struct Database {
    // The connection and the head row travel together: the row gives the identity lines and the
    // SeqNo by which the callers select their event rows.
    LogDatabase db;
    DbRow head;
};

bool openLogHead(const Source &source, Database &d, Out &out)
{
    // A path given by the caller wins over the application's own database.
    const QString path = source.databasePath.isEmpty() ? AppGlobals::DatabasePath : source.databasePath;
    if (!d.db.open(path))
        return out.fail(d.db.lastError());
    // A query that fails and a log that is not there are told apart: the first reports the
    // database's error, the second names the log. Model and SeqNo together identify it.
    bool found = false;
    if (!d.db.selectFirst(QStringLiteral("SELECT * FROM Log_head WHERE Model = ? AND SeqNo = ?"),
                          {source.log->ModelName(), source.log->SeqNo}, d.head, found))
        return out.fail(d.db.lastError());
    if (!found)
        return out.fail(LoadResText(kTextLogNotStored, source.log->SeqNo, source.log->ModelName()));
    return true;
}

void headIdentityLines(const DbRow &head, Out &out)
{
    out.pair(5608, head.value(QStringLiteral("SerialNo")).toString());
    out.pair(5609, head.value(QStringLiteral("StationID")).toString());
    out.pair(5610, head.value(QStringLiteral("UserID")).toString());
    out.pair(5668, dateText(DbValue::toDate(head.value(QStringLiteral("Dates")))));
    out.empty();
}

bool writeEvents(int types, const Source &source, Out &out)
{
    Database d;
    if (!openLogHead(source, d, out))
        return false;
    // The event tables point back to their log through RelNo, which is matched with this number.
    const QVariant relNo = d.head.value(QStringLiteral("SeqNo")).toLongLong();
    out.line({TitleLine(types)});
    headIdentityLines(d.head, out);

    const bool power = types == kPowerEvents;
    // Alarm events head their first two columns with the numbered texts;
    // trouble and power events with the fixed English words.
    QStringList head = types == kAlarmEvents ? QStringList{LoadResText(5620), LoadResText(5621)}
                                             : QStringList{QStringLiteral("No"), QStringLiteral("Date/Time")};
    // A power row has three cells, the other two kinds have five; the row loop below has to follow
    // the same split.
    if (power)
        head << QStringLiteral("Power");
    else
        head << QStringLiteral("Ch")
             << (types == kAlarmEvents ? QStringLiteral("Gas") : QStringLiteral("Gas/Body"))
             << QStringLiteral("Event");
    if (!out.line(head))
        return false;

    // Newest first; events of one moment in the order they were stored.
    const QString sql =
        power ? QStringLiteral(
                    "SELECT Dates, Power_Type FROM Power_Event WHERE RelNo = ? ORDER BY Dates DESC, SeqNo")
        : types == kAlarmEvents
            ? QStringLiteral("SELECT Dates, GasNo, GasName, Alarm_Type FROM Alarm_Event WHERE RelNo = ? "
                             "ORDER BY Dates DESC, SeqNo")
            : QStringLiteral("SELECT Dates, GasNo, GasName, Alarm_Type FROM Trouble_Event WHERE RelNo = ? "
                             "ORDER BY Dates DESC, SeqNo");
    DbCursor rows = d.db.cursor(sql, {relNo});
    if (!rows.ok())
        return out.fail(rows.lastError());
    constexpr qint64 kBody = 15;
    for (qint64 n = 1; rows.next(); ++n) {
        QStringList cells{QString::number(n), dateText(DbValue::toDate(rows.value(0)))};
        if (power) {
            cells << (DbValue::toYesNo(rows.value(1)) ? QStringLiteral("ON") : QStringLiteral("OFF"));
        } else {
            // Gas numbers are stored from 0 and shown from 1, so 0 becomes "1". The number 15
            // stands for the instrument's body, which has no channel, and becomes "-".
            const qint64 gasNo = rows.value(1).toLongLong();
            cells << (gasNo == kBody ? QStringLiteral("-") : QString::number(gasNo + 1))
                  << rows.value(2).toString() << modGasCommon::EventCodeText(rows.value(3).toInt());
        }
        if (!out.line(cells))
            return false;
    }
    // next() returns false both at the end and on a read error, so only this second check tells a
    // complete table from one cut short.
    if (!rows.ok())
        return out.fail(rows.lastError());
    return true;
}

bool writeSensorHistory(const Source &source, Out &out)
{
    Database d;
    if (!openLogHead(source, d, out))
        return false;
    out.line({TitleLine(kSensorHistory)});
    headIdentityLines(d.head, out);
    // The heading goes out before the table is looked for, so a database without it still gives a
    // complete text with no rows.
    if (!out.line({LoadResText(5620), LoadResText(5621), QStringLiteral("SensorNO"), QStringLiteral("Gas"),
                   QStringLiteral("FullScale")}))
        return false;
    // The program never makes this table: without it the log has no rows.
    // A check that cannot run is a failure, not an empty history.
    bool exists = false;
    if (!d.db.tableExists(QStringLiteral("SensorHistory"), exists))
        return out.fail(d.db.lastError());
    if (!exists)
        return true;
    DbCursor rows = d.db.cursor(
        QStringLiteral("SELECT Dates, SensorNo, gasName, FullScale FROM SensorHistory WHERE RelNo = ? "
                       "ORDER BY Dates DESC"),
        {d.head.value(QStringLiteral("SeqNo")).toLongLong()});
    if (!rows.ok())
        return out.fail(rows.lastError());
    for (qint64 n = 1; rows.next(); ++n) {
        const QVariant date = rows.value(0);
        // A null date stays an empty cell instead of going through the date formatter.
        if (!out.line({QString::number(n), date.isNull() ? QString() : dateText(DbValue::toDate(date)),
                       RV::toText(rows.value(1)), RV::toText(rows.value(2)), RV::toText(rows.value(3))}))
            return false;
    }
    if (!rows.ok())
        return out.fail(rows.lastError());
    return true;
}

// ---- setting changes: the panel's grids as shown ----

bool writeSettingChanges(const Source &source, Out &out)
{
    // This kind is written from the two grids alone, so the panel must have filled them before the
    // export starts.
    if (!source.summary || !source.table)
        return out.fail(LoadResText(kTextNoSettingGrids));
    out.line({TitleLine(kSettingChanges)});
    // Rows 1 to 4 of the summary grid, with the label in column 0 and its value in column 1.
    for (int r = 1; r <= 4; ++r)
        out.line({source.summary->TextMatrix(r, 0), source.summary->TextMatrix(r, 1)});
    out.empty();
    const VsGridModel &t = *source.table;
    // Starts at row 0, so the grid's first row is written along with the others.
    for (int r = 0; r < t.Rows(); ++r)
        if (!out.line(BrowseEventTables::SettingRowForFiles(t, r)))
            return false;
    return true;
}

// ---- snapshot kinds ----

template <class Record>
void periodLines(const Record &r, int types, Out &out)
{
    out.line({TitleLine(types)});
    out.pair(5604, LoadResText(5605));
    out.pair(5607,
             dateText(dateOf(r.GasBaseInfo(4))) + QStringLiteral(" - ") + dateText(dateOf(r.GasBaseInfo(5))));
    out.pair(5608, RV::toText(r.GasBaseInfo(8)));
    out.empty();
}

QString snapStatus(const QVariant &bits, int decimals)
{
    // The value is limited to 16 bits before rounding, because a float outside the range of int
    // has no defined conversion: 40000 becomes 32767 and -40000 becomes -32768.
    const float v = bits.toFloat();
    const int word = v < -32768.0f ? -32768 : v > 32767.0f ? 32767 : qRound(v);
    return modGasCommon::StatusText(modGasCommon::StatusCodeFromBits(word), decimals);
}

bool writeSnapshot(const clsSnapShot &snap, Out &out)
{
    periodLines(snap, kSnapshot, out);
    const auto header = gasHeaders(snap, 7);
    std::array<Channel, 7> channel;
    for (int s = 0; s < 7; ++s)
        channel[size_t(s)] = GasValueFormat::channelOf(snap, s);
    // The temperature is listed whatever its header says; a gas only when it is shown. Heading,
    // values and status all follow this one list, which keeps their columns in line.
    std::array<bool, 7> inList{};
    for (int s = 0; s < 7; ++s)
        inList[size_t(s)] = s == kTemperatureSlot || shown(header[size_t(s)]);

    QStringList head{LoadResText(5620), LoadResText(5610), LoadResText(5609), LoadResText(5621)};
    for (int s = 0; s < kGasSlots; ++s)
        if (inList[size_t(s)])
            head << header[size_t(s)];
    head << kTemperature;
    if (!out.line(head))
        return false;

    for (int r = 0; r < snap.SnapCount(); ++r) {
        QStringList values{QString::number(r + 1), snap.UserID(r), snap.StationID(r),
                           dateText(snap.GasDate(r))};
        // Each record takes two lines. The four empty cells stand below number, user, station and
        // date, so that a status falls under its value.
        QStringList status{QString(), QString(), QString(), QString()};
        const qint16 flags = snap.LoFlag(r);
        for (int s = 0; s < 7; ++s) {
            if (!inList[size_t(s)])
                continue;
            values << GasValueFormat::RangeText(channel[size_t(s)], snap.GasValue(s, r),
                                                ((flags >> s) & 1) != 0);
            status << snapStatus(snap.GasEvent(s, r), channel[size_t(s)].decimals);
        }
        if (!out.line(values) || !out.line(status))
            return false;
    }
    return true;
}

bool writeBenzene(const clsSnapShot &snap, Out &out)
{
    periodLines(snap, kBenzene, out);
    // The first gas marked in list entry 10 is the one written. When none is marked the slot stays
    // at 6, the temperature.
    int slot = kTemperatureSlot;
    for (int s = 0; s < kGasSlots; ++s)
        if (RV::toYesNo(snap.GasListInfo(s, 10)).value_or(false)) {
            slot = s;
            break;
        }
    const Channel c = GasValueFormat::channelOf(snap, slot);
    constexpr int kLowRangeBit = 0x40;
    if (!out.line({LoadResText(5620), LoadResText(5610), LoadResText(5609), LoadResText(5621),
                   LoadResText(5690), modGasCommon::LogGasHeader(&snap, slot)}))
        return false;
    for (int r = 0; r < snap.SnapCount(); ++r) {
        // The test for a positive number comes first because a negative one has high bits set in
        // two's complement: -10000 would match 0x40 although it is no bit pattern, while 96 (0x60)
        // matches rightly.
        const int bits = qRound(snap.GasEvent(slot, r).toFloat());
        constexpr int kConcentrationMode = 4;
        if (!out.line(
                {QString::number(r + 1), snap.UserID(r), snap.StationID(r), dateText(snap.GasDate(r)),
                 LoadResText(snap.LunchBreak(r) == kConcentrationMode ? 5691 : 5692),
                 GasValueFormat::RangeText(c, snap.GasValue(slot, r), bits > 0 && (bits & kLowRangeBit))}))
            return false;
    }
    return true;
}

// ---- leak checks: the panel's table as shown ----

bool writeLeak(const clsLeak &leak, const Source &source, Out &out)
{
    // The record supplies only the period, the serial line and the number of checks; the cells are
    // copied from the panel's table.
    if (!source.table)
        return out.fail(LoadResText(kTextNoLeakTable));
    periodLines(leak, kLeakCheck, out);
    const VsGridModel &t = *source.table;
    constexpr int kFirstGasCol = 5;
    // A gas column is written when shown; the first one also needs a gas
    // name, and its cells go with its heading so the columns stay in line.
    QList<int> gasCols;
    for (int c = kFirstGasCol; c < t.Cols(); ++c)
        if (!t.ColHidden(c) && (c > kFirstGasCol || shown(t.TextMatrix(0, c))))
            gasCols << c;

    // The first five headings stand over grid columns 0 to 4, which are copied whether hidden or
    // not; the fourth has no text.
    QStringList head{LoadResText(5620), LoadResText(5610), LoadResText(5609), QString(), LoadResText(5621)};
    for (int c : gasCols)
        head << t.TextMatrix(0, c);
    if (!out.line(head))
        return false;
    // Row 0 of the grid is the heading. The smaller count wins, so 12 checks in a grid of 11 rows
    // give 10 lines and no row beyond the grid is read.
    const int rows = qMin(leak.LeakCount(), t.Rows() - 1);
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 0; c < kFirstGasCol; ++c)
            cells << t.TextMatrix(r, c);
        for (int c : gasCols)
            cells << t.TextMatrix(r, c);
        cells << QString(); // every cell is followed by the separator
        if (!out.line(cells))
            return false;
    }
    return true;
}

template <class T>
bool need(const std::shared_ptr<T> &record, Out &out)
{
    // Write calls this on the left of &&, so the writer's dereference of the record is reached
    // only when there is one.
    return record ? true : out.fail(LoadResText(kTextLogNotLoaded));
}

} // namespace

Options OptionsForFilter(int filterIndex)
{
    Options o;
    constexpr int kTabFilter = 2, kUnitFilter = 4;
    // Filter 2 separates with tabs, every other one with the local CSV separator. Only its first
    // character is taken, so that text must not be empty.
    o.separator = filterIndex == kTabFilter ? QChar(QLatin1Char('\t')) : modMain::CsvSeparator().at(0);
    // Filter 4 and those above it put units into cells of their own; 1 to 3 keep number and unit
    // together.
    o.unitColumns = filterIndex >= kUnitFilter;
    return o;
}

QString TitleLine(int types)
{
    // Some names are fixed English and others come from the text resources, so only those follow
    // the language. An unknown kind gives a null string.
    switch (types) {
    case kInterval:
        return kTitlePrefix + QStringLiteral("Interval Trend)");
    case kBarHole:
        return kTitlePrefix + QStringLiteral("Bar Hole)");
    case kAlarm:
        return kTitlePrefix + QStringLiteral("Alarm Trend)");
    case kCalibration:
        return kTitlePrefix + QStringLiteral("Cal. History)");
    case kBumpTest:
        return kTitlePrefix + QStringLiteral("Bump Test)");
    case kAlarmEvents:
        return kTitlePrefix + QStringLiteral("Alarm Events)");
    case kTroubleEvents:
        return kTitlePrefix + QStringLiteral("Trouble Events)");
    case kPowerEvents:
        return kTitlePrefix + QStringLiteral("Power Events)");
    case kSettingChanges:
        return kTitlePrefix + QStringLiteral("Change Setting Events)");
    case kSnapshot:
        return kTitlePrefix + LoadResText(5679) + QLatin1Char(')');
    case kBenzene:
        return kTitlePrefix + LoadResText(5689) + QLatin1Char(')');
    case kSensorHistory:
        return kTitlePrefix + QStringLiteral("Sensor History)");
    case kLeakCheck:
        return kTitlePrefix + LoadResText(5720) + QLatin1Char(')');
    default:
        return QString();
    }
}

bool Write(const Source &source, const Options &options, const std::function<bool(const QString &)> &line,
           QString *error)
{
    Out out(options, line);
    bool ok = true;
    // Checked before the switch, because each case reads the log, and openLogHead takes model and
    // number from it without a test of its own.
    if (!source.log) {
        ok = out.fail(LoadResText(kTextNoLog));
    } else {
        const BrowseDatasType &log = *source.log;
        switch (log.Types) {
        case kInterval:
        case kBarHole:
            ok = need(log.Interval, out) && writeInterval(*log.Interval, log.Types == kBarHole, source, out);
            break;
        case kAlarm:
            ok = need(log.Alarm, out) && writeAlarm(*log.Alarm, source, out);
            break;
        case kCalibration:
        case kBumpTest:
            ok = need(log.History, out) && writeHistory(*log.History, log.Types == kBumpTest, out);
            break;
        case kAlarmEvents:
        case kTroubleEvents:
        case kPowerEvents:
            ok = writeEvents(log.Types, source, out);
            break;
        case kSettingChanges:
            ok = writeSettingChanges(source, out);
            break;
        case kSnapshot:
            ok = need(log.Snap, out) && writeSnapshot(*log.Snap, out);
            break;
        case kBenzene:
            ok = need(log.Benzene, out) && writeBenzene(*log.Benzene, out);
            break;
        case kLeakCheck:
            ok = need(log.Leak, out) && writeLeak(*log.Leak, source, out);
            break;
        case kSensorHistory:
            ok = writeSensorHistory(source, out);
            break;
        default:
            break; // a kind without a Data Sample: nothing at all
        }
    }
    // A line refused on the way counts even where the section went on.
    ok = ok && out.error().isEmpty();
    // On success *error is left as the caller had it, so the returned value decides, not the text.
    if (!ok && error)
        *error = out.error();
    return ok;
}

QString MakeText(const Source &source, const Options &options, QString *error)
{
    QString text;
    // The collecting sink never refuses a line, so a failure here comes from the log, the database
    // or a missing grid.
    const bool ok = Write(
        source, options,
        [&text](const QString &line) {
            text += line;
            return true;
        },
        error);
    // Whatever was collected before a failure is thrown away. An empty text can also come from a
    // kind that writes nothing, so a caller who must know the difference has to pass error.
    return ok ? text : QString();
}

bool SaveFile(const QString &path, const Source &source, const Options &options, QString *error)
{
    QString text;
    const bool ok = Write(
        source, options,
        [&text](const QString &line) {
            text += line;
            return true;
        },
        error);
    // Nothing reaches the disk unless the whole text was made.
    return ok && AtomicFile::Write(path, CsvText::Utf8WithBom(text), error);
}

} // namespace DataSampleExport
