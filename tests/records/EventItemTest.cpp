// The four event items: defaults, accessors and their bounds.
#include "records/RecordVariant.h"
#include "records/clsAlarmEvent.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsTroubleEvent.h"
#include "support/LocaleScope.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <memory>

using RecordVariant::isNull;

namespace {

// Texts that stand for an ID not yet set: 16 dashes for kinds 6 and 7 of GasBaseInfo, 20 dashes
// for kind 8.
const QString k16Dashes(16, QLatin1Char('-'));
const QString k20Dashes(20, QLatin1Char('-'));

// Tells an invalid QVariant from the Null that isNull recognises. The getters use both: a slot out
// of reach gives an invalid variant, a kind without a field gives Null.
bool isEmptyVariant(const QVariant &v)
{
    return !v.isValid();
}

// Turns a day number into a date and time. Day 0 is 1899-12-30 00:00, which the row getters return
// for some rows outside the table.
QDateTime dayNumber(double days)
{
    return OaDate(days).toDateTime();
}

} // namespace

TEST(EventItem, NewAlarmItemDefaults)
{
    clsAlarmEvent a;
    EXPECT_EQ(a.DataCount(), 0);
    EXPECT_EQ(a.GasBaseInfo(2).value<OaDate>().toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(a.GasBaseInfo(6).toString(), k16Dashes);
    EXPECT_EQ(a.GasBaseInfo(7).toString(), k16Dashes);
    EXPECT_EQ(a.GasBaseInfo(8).toString(), k20Dashes);
    EXPECT_TRUE(isNull(a.GasBaseInfo(3)));
    EXPECT_TRUE(isNull(a.GasBaseInfo(14)));
    EXPECT_EQ(a.GasListInfo(0, 0).toString(), QString());
    // An invalid variant would also read as an empty text, so the type check is what proves that
    // the field exists.
    EXPECT_EQ(a.GasListInfo(0, 0).typeId(), QMetaType::QString);
    EXPECT_FLOAT_EQ(a.GasListInfo(0, 1).toFloat(), -10000.f);
    EXPECT_EQ(a.GasListInfo(0, 3).toInt(), -10000);
    EXPECT_EQ(a.GasListInfo(0, 22).toString(), QStringLiteral("-10000"));
    // Whether a kind has a field depends on the item class: kind 13 is Null here, but trouble
    // items start it at 0 and power items at -10000.
    EXPECT_TRUE(isNull(a.GasListInfo(0, 13)));
    // Alarm items have slots 0 to 7, so 8 and -1 are the nearest indexes out of reach.
    EXPECT_TRUE(isEmptyVariant(a.GasListInfo(8, 0)));
    EXPECT_TRUE(isEmptyVariant(a.GasListInfo(-1, 0)));
    // Slot 6 is never cleared: the state of a new object.
    EXPECT_EQ(a.GasListInfo(6, 0).toString(), QString());
    EXPECT_FLOAT_EQ(a.GasListInfo(6, 1).toFloat(), 0.f);
    EXPECT_EQ(a.GasListInfo(0, 10).toBool(), false);
    EXPECT_EQ(a.GasListInfo(0, 8).value<OaDate>().toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // Kinds 24 and 26 are missing from this list because alarm items do have fields for them.
    for (int kind : {16, 23, 25, 27, -1})
        EXPECT_TRUE(isNull(a.GasListInfo(0, kind))) << kind;
}

TEST(EventItem, NewTroubleItemDefaults)
{
    // A new trouble item fills its rows with the current time, so the expected value is a window
    // around the constructor call, widened by one second on each side.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    clsTroubleEvent t;
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_FLOAT_EQ(t.GasListInfo(0, 13).toFloat(), 0.f);
    EXPECT_FLOAT_EQ(t.GasListInfo(0, 19).toFloat(), 0.f);
    const QDateTime row0 = t.Dates(0).toDateTime();
    EXPECT_TRUE(row0 >= before && row0 <= after);
    // Row 1024 is the first one past the table. The two getters answer differently there:
    // DateTimes gives day 0, Dates gives the current time.
    EXPECT_EQ(t.DateTimes(1024).toDateTime(), dayNumber(0));
    const QDateTime outside = t.Dates(1024).toDateTime();
    // No upper bound here, because a time taken during the call may already lie past the end of
    // the window.
    EXPECT_TRUE(outside >= before);
}

TEST(EventItem, NewPowerAndSettingItemDefaults)
{
    clsPowerEvent p;
    // Power and setting items have six slots, 0 to 5, so 6 is the first out of reach, while slot 5
    // still gives its cleared value below.
    EXPECT_TRUE(isEmptyVariant(p.GasListInfo(6, 0)));
    EXPECT_FLOAT_EQ(p.GasListInfo(0, 13).toFloat(), -10000.f);
    for (int kind : {19, 20, 21, 22, 24, 26})
        EXPECT_TRUE(isNull(p.GasListInfo(0, kind))) << kind;
    // Unlike a trouble item, a new power item starts its rows at 1900-01-01. A row outside the
    // table gives day 0 instead, so the two cases can be told apart.
    EXPECT_EQ(p.Dates(0).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(p.Flags(-1));
    EXPECT_EQ(p.Dates(1024).toDateTime(), dayNumber(0));

    clsSettingEvent s;
    EXPECT_TRUE(isEmptyVariant(s.GasListInfo(6, 0)));
    EXPECT_FLOAT_EQ(s.GasListInfo(5, 13).toFloat(), -10000.f);
    EXPECT_EQ(s.GasBaseInfo(8).toString(), k20Dashes);
}

// The setter cuts values above the table size, 1024 rows for trouble and power and 512 for
// setting, so 5000 becomes 1024 or 512. There is no lower bound: -1 is kept as it is.
TEST(EventItem, DataCountSetterIsBoundedByTheRowTable)
{
    struct Case {
        int value;
        int trouble, power, setting;
    } cases[] = {{5000, 1024, 1024, 512},
                 {-1, -1, -1, -1},
                 {3, 3, 3, 3},
                 {1024, 1024, 1024, 512},
                 {511, 511, 511, 511}};
    for (const Case &c : cases) {
        // New items for each case, so a count left by the case before cannot hide a setter that
        // did nothing.
        clsTroubleEvent t;
        clsPowerEvent p;
        clsSettingEvent s;
        t.setDataCount(c.value);
        p.setDataCount(c.value);
        s.setDataCount(c.value);
        EXPECT_EQ(t.DataCount(), c.trouble) << c.value;
        EXPECT_EQ(p.DataCount(), c.power) << c.value;
        EXPECT_EQ(s.DataCount(), c.setting) << c.value;
    }
}

TEST(EventItem, RowAccessorsIgnoreRowsOutsideTheTable)
{
    clsAlarmEvent a;
    // Rows run from 0 to 1023. The last one keeps its value, a write to 1024 or -1 is dropped, and
    // reading such a row gives 0.
    a.setEvents(1023, -10002);
    a.setEvents(1024, -10003);
    a.setGasNo(-1, 4);
    EXPECT_EQ(a.Events(1023), -10002);
    EXPECT_EQ(a.Events(1024), 0);
    EXPECT_EQ(a.GasNo(-1), 0);

    clsPowerEvent p;
    p.setLogCnt(3, 77);
    p.setFlags(3, true);
    p.setLogCnt(1024, 5);
    EXPECT_EQ(p.LogCnt(3), 77);
    EXPECT_TRUE(p.Flags(3));
    EXPECT_EQ(p.LogCnt(1024), 0);

    clsTroubleEvent t;
    // Written through DateTimes and read through Dates: inside the table both reach the same
    // value. 45000.5 is noon on day 45000, and the half day is exact in binary, so comparing for
    // equality is sound.
    t.setDateTimes(2, OaDate(45000.5));
    EXPECT_EQ(t.Dates(2), OaDate(45000.5));
}

// The setter returns false only for a value that fails to convert. True does not prove that
// something was stored, so the checks read the field back after the call.
TEST(EventItem, GasListInfoSetterGuardsAndConversions)
{
    clsAlarmEvent a;
    // Not numeric: ignored without notice.
    EXPECT_TRUE(a.setGasListInfo(0, 1, QStringLiteral("abc")));
    EXPECT_FLOAT_EQ(a.GasListInfo(0, 1).toFloat(), -10000.f);
    // No guard: a value that does not convert is an error and changes nothing.
    EXPECT_FALSE(a.setGasListInfo(0, 17, QStringLiteral("abc")));
    EXPECT_EQ(a.GasListInfo(0, 17).toInt(), 0);
    // 40000 does not fit the 16-bit field, whose largest value is 32767. The call fails and the
    // cleared -10000 stays.
    EXPECT_FALSE(a.setGasListInfo(0, 3, 40000));
    EXPECT_EQ(a.GasListInfo(0, 3).toInt(), -10000);
    EXPECT_TRUE(a.setGasListInfo(0, 1, 12.5));
    EXPECT_FLOAT_EQ(a.GasListInfo(0, 1).toFloat(), 12.5f);
    EXPECT_TRUE(a.setGasListInfo(0, 0, QStringLiteral("CH4")));
    EXPECT_EQ(a.GasListInfo(0, 0).toString(), QStringLiteral("CH4"));
    // Dates go in as QDateTime or text and come out as OaDate, to the second.
    EXPECT_TRUE(a.setGasListInfo(1, 8, QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6))));
    EXPECT_EQ(a.GasListInfo(1, 8).value<OaDate>().toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
    EXPECT_TRUE(a.setGasListInfo(1, 9, QStringLiteral("2024-02-03"))); // a text that reads as a date
    EXPECT_EQ(a.GasListInfo(1, 9).value<OaDate>().toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
    EXPECT_TRUE(a.setGasListInfo(1, 9, QStringLiteral("no date"))); // ignored
    EXPECT_EQ(a.GasListInfo(1, 9).value<OaDate>().toDateTime(), QDateTime(QDate(2024, 2, 3), QTime(0, 0)));
    // A slot out of reach and a kind without field: nothing, no error.
    EXPECT_TRUE(a.setGasListInfo(8, 0, QStringLiteral("X")));
    EXPECT_TRUE(a.setGasListInfo(0, 13, 5));
    EXPECT_TRUE(isNull(a.GasListInfo(0, 13)));
    EXPECT_TRUE(a.setGasListInfo(0, 24, 3));
    EXPECT_EQ(a.GasListInfo(0, 24).toInt(), 3);

    // The second-range fields are set only on alarm items.
    clsTroubleEvent t;
    // The call reports success, yet the field keeps its 0. The same call on the alarm item below
    // does store 9.5.
    EXPECT_TRUE(t.setGasListInfo(0, 19, 9.5));
    EXPECT_FLOAT_EQ(t.GasListInfo(0, 19).toFloat(), 0.f);
    EXPECT_TRUE(a.setGasListInfo(0, 19, 9.5));
    EXPECT_FLOAT_EQ(a.GasListInfo(0, 19).toFloat(), 9.5f);
    // Kind 24 is not one of the alarm-only fields: trouble items store it too.
    EXPECT_TRUE(t.setGasListInfo(0, 24, 7));
    EXPECT_EQ(t.GasListInfo(0, 24).toInt(), 7);

    clsPowerEvent p;
    // Power items have no field for kind 24, so the value is dropped without an error and reads as
    // Null. Kind 13, set next, does exist on them.
    EXPECT_TRUE(p.setGasListInfo(0, 24, 7));
    EXPECT_TRUE(isNull(p.GasListInfo(0, 24)));
    EXPECT_TRUE(p.setGasListInfo(2, 13, 4));
    EXPECT_FLOAT_EQ(p.GasListInfo(2, 13).toFloat(), 4.f);
}

TEST(EventItem, DotDecimalFieldsUnderACommaLocale)
{
    // German uses the comma as decimal sign, so a setter that followed the locale would not read
    // "1.5" as 1.5. The guard has to stay in scope for all setters below.
    LocaleScope guard(QLocale(QLocale::German, QLocale::Germany));
    clsAlarmEvent a;
    EXPECT_TRUE(a.setGasListInfo(0, 26, QStringLiteral("1.5")));
    EXPECT_FLOAT_EQ(a.GasListInfo(0, 26).toFloat(), 1.5f);
    // Kind 26 has no check for numeric text, so "x" is an error here, while kind 1 ignores such
    // text and returns true.
    EXPECT_FALSE(a.setGasListInfo(0, 26, QStringLiteral("x")));

    clsTroubleEvent t;
    EXPECT_TRUE(t.setGasListInfo(0, 26, QStringLiteral("1.5")));
    EXPECT_FLOAT_EQ(t.GasListInfo(0, 26).toFloat(), 0.f); // set only on alarm items
    EXPECT_TRUE(t.setGasListInfo(0, 13, QStringLiteral("2.25")));
    EXPECT_FLOAT_EQ(t.GasListInfo(0, 13).toFloat(), 2.25f);
}

TEST(EventItem, GasBaseInfoSetter)
{
    clsSettingEvent s;
    // An empty ID is replaced by the dashes, so the field does not become blank.
    EXPECT_TRUE(s.setGasBaseInfo(6, QString()));
    EXPECT_EQ(s.GasBaseInfo(6).toString(), k16Dashes);
    // Blanks at both ends are removed, the one inside the text is kept.
    EXPECT_TRUE(s.setGasBaseInfo(8, QStringLiteral("  SN 123  ")));
    EXPECT_EQ(s.GasBaseInfo(8).toString(), QStringLiteral("SN 123"));
    EXPECT_TRUE(s.setGasBaseInfo(1, 321));
    EXPECT_EQ(s.GasBaseInfo(1).toInt(), 321);
    EXPECT_FALSE(s.setGasBaseInfo(1, 40000)); // overflow of the 16-bit conversion
    EXPECT_EQ(s.GasBaseInfo(1).toInt(), 321);
    EXPECT_TRUE(s.setGasBaseInfo(10, QStringLiteral("abc"))); // not numeric: ignored
    EXPECT_EQ(s.GasBaseInfo(10).toInt(), 0);
    EXPECT_TRUE(s.setGasBaseInfo(10, 600));
    EXPECT_EQ(s.GasBaseInfo(10).toInt(), 600);
    EXPECT_TRUE(s.setGasBaseInfo(2, QDateTime(QDate(2023, 3, 15), QTime(12, 30))));
    EXPECT_EQ(s.GasBaseInfo(2).value<OaDate>().toDateTime(), QDateTime(QDate(2023, 3, 15), QTime(12, 30)));
    // Kind 4 has no field: the setter accepts the value without an error and the getter still
    // gives Null.
    EXPECT_TRUE(s.setGasBaseInfo(4, 1));
    EXPECT_TRUE(isNull(s.GasBaseInfo(4)));
}

TEST(EventItem, ClearDatasResetsWhatThePartNames)
{
    clsPowerEvent p;
    // Each field first gets a value other than its default; otherwise a field that was reset could
    // not be told from one that was kept.
    p.setKey(QStringLiteral(" L0"));
    p.setModelName(QStringLiteral("M"));
    p.setError(true);
    p.setGasBaseInfo(1, 12);
    p.setSeqNo(9);
    p.ClearDatas();
    EXPECT_EQ(p.Key(), QStringLiteral(" L0"));
    EXPECT_EQ(p.ModelName(), QStringLiteral("M"));
    // Power items drop the error flag along with SeqNo, while the alarm item below keeps it. Code
    // that clears items must not assume one behaviour for all kinds.
    EXPECT_FALSE(p.Error());
    EXPECT_EQ(p.GasBaseInfo(1).toInt(), 12); // LogNo is kept
    EXPECT_EQ(p.SeqNo(), 0);

    // Alarm and trouble items keep Error through ClearDatas.
    clsAlarmEvent a;
    a.setError(true);
    a.ClearDatas();
    EXPECT_TRUE(a.Error());
}
