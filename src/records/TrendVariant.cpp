#include "records/TrendVariant.h"

#include "records/TrendDeps.h"

#include <QDateTime>
#include <QLocale>

namespace TrendVariant {

namespace {
bool isNumericType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whole number, halves to even, within 16 bits.
bool toInt16(double d, qint16 &out)
{
    const double r = std::nearbyint(d);
    if (!(r >= -32768 && r <= 32767))
        return false;
    out = qint16(r);
    return true;
}
} // namespace

bool toNumber(const QVariant &v, double &out)
{
    if (isNumericType(v)) {
        out = v.toDouble();
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    bool ok = false;
    const QString t = v.toString().trimmed();
    out = QLocale().toDouble(t, &ok);
    if (!ok)
        out = QLocale::c().toDouble(t, &ok);
    return ok;
}

bool toDotNumber(const QVariant &v, double &out)
{
    if (isNumericType(v)) {
        out = v.toDouble();
        return true;
    }
    bool ok = false;
    out = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    return ok;
}

bool toDate(const QVariant &v, OaDate &out)
{
    if (v.canConvert<OaDate>() && v.metaType() == QMetaType::fromType<OaDate>()) {
        out = v.value<OaDate>();
        return true;
    }
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
        out = OaDate::fromDateTime(v.toDateTime());
        return true;
    }
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        out = OaDate::fromDate(v.toDate());
        return true;
    }
    return false;
}

OaDate addWholeSeconds(OaDate d, qint64 seconds)
{
    const qint64 total = wholeSeconds(d) + seconds;
    const qint64 day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const qint64 sec = total - day * 86400;
    if (day < 0) // before the epoch the fraction counts forward from a negative day
        return OaDate(double(day) - double(sec) / 86400.0);
    return OaDate(double(day) + double(sec) / 86400.0);
}

QVariant headerInfo(const TrendHeader &h, int kind)
{
    switch (kind) {
    case 0: return h.Names;
    case 1: return h.LogNo;
    case 2: return QVariant::fromValue(h.Dates);
    case 6: return trenddeps::blankToDashes(h.UserID, 0);
    case 7: return trenddeps::blankToDashes(h.StationID, 1);
    case 8: return trenddeps::blankToDashes(h.SerialNo, 2);
    case 9: return h.FolderID;
    case 10: return h.Interval;
    case 11: return h.BarHole;
    case 12: return h.Dcount;
    case 13: return h.LunchBreak;
    case 14: return h.H2Full;
    case 15: return h.H2Desit;
    case 16: return h.H2Point;
    case 17: return h.H2Unit;
    default: return null();
    }
}

void setHeaderInfo(TrendHeader &h, int kind, const QVariant &v)
{
    double d = 0;
    qint16 i16 = 0;
    OaDate date;
    switch (kind) {
    case 0: h.Names = v.toString(); break;
    case 1:
        if (toNumber(v, d) && toInt16(d, i16))
            h.LogNo = i16;
        break;
    case 2:
        if (toDate(v, date))
            h.Dates = date;
        break;
    case 6: h.UserID = trenddeps::blankToDashes(v.toString(), 0); break;
    case 7: h.StationID = trenddeps::blankToDashes(v.toString(), 1); break;
    case 8: h.SerialNo = trenddeps::blankToDashes(v.toString(), 2); break;
    case 9: h.FolderID = v.toString(); break;
    case 10: if (toNumber(v, d)) h.Interval = qint32(std::nearbyint(d)); break;
    case 11: if (toNumber(v, d) && toInt16(d, i16)) h.BarHole = i16; break;
    case 12: if (toNumber(v, d)) h.Dcount = qint64(std::nearbyint(d)); break;
    case 13: if (toNumber(v, d) && toInt16(d, i16)) h.LunchBreak = i16; break;
    case 14: if (toNumber(v, d)) h.H2Full = float(d); break;
    case 15: if (toNumber(v, d)) h.H2Desit = float(d); break;
    case 16: if (toNumber(v, d) && toInt16(d, i16)) h.H2Point = i16; break;
    case 17: h.H2Unit = v.toString(); break;
    default: break;
    }
}

QVariant gasInfo(const LogGasSlot &g, int kind)
{
    switch (kind) {
    case 0: return g.Name;
    case 1: return g.Full;
    case 2: return g.Desit;
    case 3: return g.Point;
    case 4: return g.Unit;
    case 5: return g.Avr;
    case 6: return g.Max;
    case 7: return g.Min;
    case 8: return QVariant::fromValue(g.MaxDate);
    case 9: return QVariant::fromValue(g.MinDate);
    case 10: return g.Enable;
    case 11: return g.Warning;
    case 12: return g.Alarm;
    case 13: return g.AlarmH;
    case 14: return g.Stel;
    case 15: return g.Twa;
    case 16: return g.A1H;
    case 17: return g.LoFlag;
    case 18: return g.Ratio;
    case 19: return g.Full_l;
    case 20: return g.Desit_l;
    case 21: return g.Point_l;
    case 22: return g.Unit_l;
    case 24: return g.Pos;
    case 26: return g.LowerLimit;
    default: return null();
    }
}

void setGasInfo(LogGasSlot &g, int kind, const QVariant &v, GasInfoDialect dialect)
{
    double d = 0;
    qint16 i16 = 0;
    OaDate date;
    // Kinds 18..20: the interval record reads them with "." as the decimal point,
    // the alarm record with the locale's rules.
    auto lateNumber = [&](float &field) {
        const bool ok = dialect == GasInfoDialect::Interval ? toDotNumber(v, d) : toNumber(v, d);
        if (ok)
            field = float(d);
    };
    auto singleIfNumeric = [&](float &field) {
        if (toNumber(v, d) && toDotNumber(v, d))
            field = float(d);
    };
    switch (kind) {
    case 0: g.Name = v.toString(); break;
    case 1: singleIfNumeric(g.Full); break;
    case 2: singleIfNumeric(g.Desit); break;
    case 3: {
        const bool ok = dialect == GasInfoDialect::Alarm ? toDotNumber(v, d) : toNumber(v, d);
        if (ok && toInt16(d, i16))
            g.Point = i16;
        break;
    }
    case 4: g.Unit = v.toString(); break;
    case 5: singleIfNumeric(g.Avr); break;
    case 6: singleIfNumeric(g.Max); break;
    case 7: singleIfNumeric(g.Min); break;
    case 8: if (toDate(v, date)) g.MaxDate = date; break;
    case 9: if (toDate(v, date)) g.MinDate = date; break;
    case 10: g.Enable = v.toBool(); break;
    case 11: singleIfNumeric(g.Warning); break;
    case 12: singleIfNumeric(g.Alarm); break;
    case 13: singleIfNumeric(g.AlarmH); break;
    case 14: singleIfNumeric(g.Stel); break;
    case 15: singleIfNumeric(g.Twa); break;
    case 16: g.A1H = v.toBool(); break;
    case 17: if (toNumber(v, d) && toInt16(d, i16)) g.LoFlag = i16; break;
    case 18: lateNumber(g.Ratio); break;
    case 19: lateNumber(g.Full_l); break;
    case 20: lateNumber(g.Desit_l); break;
    case 21: if (toNumber(v, d) && toInt16(d, i16)) g.Point_l = i16; break;
    case 22: g.Unit_l = v.toString(); break;
    case 24: if (toNumber(v, d) && toInt16(d, i16)) g.Pos = i16; break;
    case 26: if (toDotNumber(v, d)) g.LowerLimit = float(d); break;
    default: break;
    }
}

} // namespace TrendVariant
