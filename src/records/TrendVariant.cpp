/*
 * Reads and writes single fields of a trend header or gas slot as QVariants, picked by a kind
 * number, and adds seconds to dates. Each getter and its setter share one numbering, so a kind has
 * to be changed in both. An unknown kind reads as null and is ignored when set. Number, date and
 * yes/no fields keep their old value when the new one does not convert, while text fields take
 * whatever text results. The gas setter also follows a dialect, because interval and alarm records
 * read some numbers differently.
 */
#include "records/TrendVariant.h"

#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modTrendFile.h"

#include <QLocale>

namespace RV = RecordVariant;

namespace TrendVariant {

namespace {
// A number written with "." as the decimal point, under any locale.
std::optional<double> dotNumber(const QVariant &v)
{
    // Only text depends on a decimal sign; other types convert directly. "1.5" gives 1.5 here
    // whatever the user's locale is.
    if (v.metaType().id() != QMetaType::QString)
        return RV::toNumber(v);
    bool ok = false;
    const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A number read with the locale's rules alone.
std::optional<double> localeNumber(const QVariant &v)
{
    if (v.metaType().id() != QMetaType::QString)
        return RV::toNumber(v);
    bool ok = false;
    // Follows the program's default locale: where the comma is the decimal sign, "1,5" gives 1.5.
    const double d = QLocale().toDouble(v.toString().trimmed(), &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// An empty optional means that the conversion failed; the field then stays as it was.
void setInt(int &field, std::optional<qint16> v)
{
    if (v)
        field = *v;
}
} // namespace

// Counts in whole seconds, so repeated steps gather no rounding error. Day 10 at 23:59:30 plus 60
// gives second 950430, which is day 11 and 30 seconds.
OaDate addWholeSeconds(OaDate d, qint64 seconds)
{
    const qint64 total = wholeSeconds(d) + seconds;
    // Rounds down for negative totals too, where plain division would round towards zero. A total
    // of -3600 gives day -1 and second 82800, that is 23:00 of the day before the epoch, returned
    // as about -1.958.
    const qint64 day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const qint64 sec = total - day * 86400;
    if (day < 0) // before the epoch the fraction counts forward from a negative day
        return OaDate(double(day) - double(sec) / 86400.0);
    return OaDate(double(day) + double(sec) / 86400.0);
}

// Kinds 3 to 5 have no field and read as null; Last cannot be reached through a kind.
QVariant headerInfo(const TrendHeader &h, int kind)
{
    switch (kind) {
    case 0:
        return RV::fromText(h.Names);
    case 1:
        return RV::fromInt32(h.LogNo);
    case 2:
        return RV::fromDate(h.Dates);
    case 6:
        // The dash rule is applied on reading as well as in the setter, since the ID fields are
        // public and can be filled directly.
        return RV::fromText(modMain::BlankToDashes(h.UserID, 0));
    case 7:
        return RV::fromText(modMain::BlankToDashes(h.StationID, 1));
    case 8:
        return RV::fromText(modMain::BlankToDashes(h.SerialNo, 2));
    case 9:
        return RV::fromText(h.FolderID);
    case 10:
        return RV::fromInt32(h.Interval);
    case 11:
        return RV::fromInt16(h.BarHole);
    case 12:
        // The 64-bit count is narrowed to 32 bits.
        return RV::fromInt32(qint32(h.Dcount));
    case 13:
        return RV::fromInt16(h.LunchBreak);
    case 14:
        return RV::fromSingle(h.H2Full);
    case 15:
        return RV::fromSingle(h.H2Desit);
    case 16:
        return RV::fromInt16(qint16(h.H2Point));
    case 17:
        return RV::fromText(h.H2Unit);
    default:
        return RV::null();
    }
}

// The IDs are stored after the dash rule, so the header may then hold a different text from the
// one passed in.
void setHeaderInfo(TrendHeader &h, int kind, const QVariant &v)
{
    switch (kind) {
    case 0:
        h.Names = RV::toText(v);
        break;
    case 1:
        if (auto x = RV::toInt16(v))
            h.LogNo = *x;
        break;
    case 2:
        if (auto x = RV::toDate(v))
            h.Dates = *x;
        break;
    case 6:
        h.UserID = modMain::BlankToDashes(RV::toText(v), 0);
        break;
    case 7:
        h.StationID = modMain::BlankToDashes(RV::toText(v), 1);
        break;
    case 8:
        h.SerialNo = modMain::BlankToDashes(RV::toText(v), 2);
        break;
    case 9:
        h.FolderID = RV::toText(v);
        break;
    case 10:
        if (auto x = RV::toInt32(v))
            h.Interval = *x;
        break;
    case 11:
        if (auto x = RV::toInt16(v))
            h.BarHole = *x;
        break;
    case 12:
        if (auto x = RV::toInt32(v))
            h.Dcount = *x;
        break;
    case 13:
        if (auto x = RV::toInt16(v))
            h.LunchBreak = *x;
        break;
    case 14:
        if (auto x = RV::toSingle(v))
            h.H2Full = *x;
        break;
    case 15:
        if (auto x = RV::toSingle(v))
            h.H2Desit = *x;
        break;
    case 16:
        setInt(h.H2Point, RV::toInt16(v));
        break;
    case 17:
        h.H2Unit = RV::toText(v);
        break;
    default:
        break;
    }
}

// Takes the base record, so it serves plain Log_head groups as well as slots. Kinds 23 and 25 read
// as null.
QVariant gasInfo(const LogGasRecord &g, int kind)
{
    switch (kind) {
    case 0:
        return RV::fromText(g.Name);
    case 1:
        return RV::fromSingle(g.Full);
    case 2:
        return RV::fromSingle(g.Desit);
    // The field is an int but leaves as 16 bits; the cleared value -10000 still fits.
    case 3:
        return RV::fromInt16(qint16(g.Point));
    case 4:
        return RV::fromText(g.Unit);
    case 5:
        return RV::fromSingle(g.Avr);
    case 6:
        return RV::fromSingle(g.Max);
    case 7:
        return RV::fromSingle(g.Min);
    case 8:
        return RV::fromDate(g.MaxDate);
    case 9:
        return RV::fromDate(g.MinDate);
    case 10:
        return RV::fromYesNo(g.Enable);
    case 11:
        return RV::fromSingle(g.Warning);
    case 12:
        return RV::fromSingle(g.Alarm);
    case 13:
        return RV::fromSingle(g.AlarmH);
    case 14:
        return RV::fromSingle(g.STEL);
    case 15:
        return RV::fromSingle(g.TWA);
    case 16:
        return RV::fromYesNo(g.A1H);
    case 17:
        return RV::fromInt16(qint16(g.LoFlag));
    case 18:
        return RV::fromSingle(g.Ratio);
    case 19:
        return RV::fromSingle(g.Full_l);
    case 20:
        return RV::fromSingle(g.Desit_l);
    case 21:
        return RV::fromInt16(qint16(g.Point_l));
    case 22:
        return RV::fromText(g.Unit_l);
    case 24:
        return RV::fromInt16(qint16(g.Pos));
    case 26:
        return RV::fromSingle(g.LowerLimit);
    default:
        return RV::null();
    }
}

// The dialect matters only for kinds 3, 18, 19 and 20; the other kinds treat both records alike.
void setGasInfo(LogGasSlot &g, int kind, const QVariant &v, GasInfoDialect dialect)
{
    // Kinds guarded by a numeric test take "." as the decimal point.
    auto dotIfNumeric = [&](float &field) {
        // Two tests have to pass: isNumeric decides whether the value is taken at all, dotNumber
        // how its text is read.
        if (!RV::isNumeric(v))
            return;
        if (auto d = dotNumber(v))
            field = float(*d);
    };
    // Kinds 18..20: the interval record reads "." decimals, the alarm record the locale's.
    auto lateNumber = [&](float &field) {
        // There is no isNumeric test here; the conversion alone decides. The text "0.5" is read
        // with a point for an interval record and by the locale's rules for an alarm record.
        const auto d = dialect == GasInfoDialect::Interval ? dotNumber(v) : localeNumber(v);
        if (d)
            field = float(*d);
    };
    switch (kind) {
    case 0:
        g.Name = RV::toText(v);
        break;
    case 1:
        dotIfNumeric(g.Full);
        break;
    case 2:
        dotIfNumeric(g.Desit);
        break;
    case 3:
        if (dialect == GasInfoDialect::Alarm) {
            // The alarm record reads the text with "." first and converts the resulting number to
            // 16 bits; the interval record below hands the value over as it came.
            if (auto d = dotNumber(v); d && RV::isNumeric(v))
                setInt(g.Point, RV::toInt16(QVariant(*d)));
        } else {
            setInt(g.Point, RV::toInt16(v));
        }
        break;
    case 4:
        g.Unit = RV::toText(v);
        break;
    case 5:
        dotIfNumeric(g.Avr);
        break;
    case 6:
        dotIfNumeric(g.Max);
        break;
    case 7:
        dotIfNumeric(g.Min);
        break;
    case 8:
        if (auto x = RV::toDate(v))
            g.MaxDate = *x;
        break;
    case 9:
        if (auto x = RV::toDate(v))
            g.MinDate = *x;
        break;
    case 10:
        if (auto x = RV::toYesNo(v))
            g.Enable = *x;
        break;
    case 11:
        dotIfNumeric(g.Warning);
        break;
    case 12:
        dotIfNumeric(g.Alarm);
        break;
    case 13:
        dotIfNumeric(g.AlarmH);
        break;
    case 14:
        dotIfNumeric(g.STEL);
        break;
    case 15:
        dotIfNumeric(g.TWA);
        break;
    case 16:
        if (auto x = RV::toYesNo(v))
            g.A1H = *x;
        break;
    case 17:
        // Replaces the whole flag word, whereas parseHeaderB only adds bits to it.
        setInt(g.LoFlag, RV::toInt16(v));
        break;
    case 18:
        lateNumber(g.Ratio);
        break;
    case 19:
        lateNumber(g.Full_l);
        break;
    case 20:
        lateNumber(g.Desit_l);
        break;
    case 21:
        setInt(g.Point_l, RV::toInt16(v));
        break;
    case 22:
        g.Unit_l = RV::toText(v);
        break;
    case 24:
        // Pos is the one field that LogGasSlot::clear() keeps, so a value set here outlasts
        // clearing the slot.
        setInt(g.Pos, RV::toInt16(v));
        break;
    case 26:
        // Reads "." decimals in both dialects, without the isNumeric test that the other levels go
        // through.
        if (auto d = dotNumber(v))
            g.LowerLimit = float(*d);
        break;
    default:
        break;
    }
}

} // namespace TrendVariant
