#include "download/SettingsCsv.h"

#include "model/clsInstrument.h"
#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/CsvText.h"
#include "shared/SystemWords.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "shared/modTrendFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <initializer_list>

namespace SettingsCsv {

namespace {

const QString FileStem = QStringLiteral("MORVEX_Setting");
const QString FileExtension = QStringLiteral(".csv");
const QString RowEnd = QStringLiteral("\r\n");
const QString OverMark = QStringLiteral("*****");

// Header texts of the instrument columns.
constexpr int TextPcDate = 5212;
constexpr int TextInstrumentDate = 5213;
constexpr int TextSerialNo = 5608;
constexpr int TextManufactureNo = 8003;
constexpr int TextStationId = 5609;
constexpr int TextUserId = 5610;
constexpr int TextAlarmPattern = 8004;
constexpr int TextReset = 8005;
constexpr int TextLatch = 8006;
constexpr int TextCalInterval = 5655;
constexpr int TextCalLimitDisplay = 8010;
constexpr int TextCalLimitCheck = 8011;
constexpr int TextConfirmToUse = 8012;
constexpr int TextCantUse = 8013;
constexpr int TextNone = 8014;
constexpr int TextIntervalTime = 5223;
constexpr int TextLogOverWrite = 8009;
constexpr int TextDestination = 8015;
constexpr int TextDomestic = 8016;
constexpr int TextForeign = 8017;
constexpr int TextOxyAlarmType = 8022;
constexpr int TextBackLightTime = 8023;
constexpr int TextAutoZero = 8019;
constexpr int TextDemandZero = 8020;
constexpr int TextAutoBackLight = 8027;
constexpr int TextMinimumFlow = 8026;
constexpr int TextAlarmFunction = 8037;
constexpr int TextStelTwaFunction = 8028;
constexpr int TextBumpTime = 8029;
constexpr int TextBumpThreshold = 8030;
constexpr int TextBumpFailCalTime = 8032;
constexpr int TextBumpFailAfter = 8031;
constexpr int TextLcBhMode = 8033;
constexpr int TextBarHoleTime = 8034;
constexpr int TextLeakBuzzer = 8035;
// Header texts of a gas group, repeated unchanged for every slot.
constexpr int GasGroupTexts[] = {
    5648, // Gas
    5650, // Warning
    5651, // Alarm
    5652, // STEL
    5653, // TWA
    5654, // Auto Cal.
    9001, // Last Calibration Date
    9002, // Before Last Calibration
    9003, // After Last Calibration
};

QString text(int number)
{
    return modMain::LoadResText(number);
}

QString onOff(qint32 value)
{
    return value == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// The entry of `code` in a list of coded values; a code the instrument does
// not define is written as its number, so the row still shows what was read.
QString coded(qint32 code, std::initializer_list<const char *> values)
{
    if (code >= 0 && code < qint32(values.size()))
        return QString::fromLatin1(values.begin()[code]);
    return QString::number(code);
}

QString coded(qint32 code, std::initializer_list<int> texts)
{
    if (code >= 0 && code < qint32(texts.size()))
        return text(texts.begin()[code]);
    return QString::number(code);
}

QString gasValue(float value, int decimals)
{
    return modGasCommon::FixedWidthValue(value, decimals);
}

// A calibration date that was never set holds the no-value day count (or the
// 1900-01-01 that an unreadable date becomes): it is shown as missing rather
// than as a date in the nineteenth century.
QString calibrationDate(OaDate date)
{
    if (date.days() <= OaDate::missing().days())
        return NoValue;
    return DateText(date.toDateTime());
}

// The separator that follows the first field of a locale format ("M/d/yy"
// gives "/", "dd.MM.yyyy" gives "."); fallback when the format has none.
QString separatorOf(const QString &format, const QString &fallback)
{
    qsizetype i = 0;
    while (i < format.size() && !format.at(i).isLetter())
        ++i;
    while (i < format.size() && format.at(i).isLetter())
        ++i;
    QString sep;
    while (i < format.size() && !format.at(i).isLetter() && format.at(i) != QLatin1Char('\''))
        sep += format.at(i++);
    sep = sep.trimmed();
    return sep.isEmpty() ? fallback : sep;
}

void setError(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

} // namespace

QString FilePath(const QString &folder, const QString &suffix)
{
    const QString name = FileStem + modTrendFile::SafeFileName(suffix) + FileExtension;
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString DateText(const QDateTime &dateTime)
{
    const QLocale locale;
    const QString d = separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    const QString t = separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) + d + two(date.month()) + d +
           two(date.day()) + QLatin1Char(' ') + two(time.hour()) + t + two(time.minute()) + t +
           two(time.second());
}

QStringList HeaderFields()
{
    QStringList h;
    h << text(TextPcDate) << text(TextInstrumentDate) << text(TextSerialNo) << text(TextManufactureNo)
      << QStringLiteral("ROM") << QStringLiteral("SUM") << text(TextStationId) << text(TextUserId)
      << text(TextAlarmPattern) << text(TextCalInterval) << text(TextCalLimitDisplay)
      << text(TextCalLimitCheck) << text(TextIntervalTime) << text(TextLogOverWrite) << text(TextDestination)
      << text(TextOxyAlarmType) << text(TextBackLightTime) << text(TextAutoZero) << text(TextDemandZero)
      << text(TextAutoBackLight) << text(TextMinimumFlow) << text(TextAlarmFunction)
      << text(TextStelTwaFunction) << text(TextBumpTime) << text(TextBumpThreshold)
      << text(TextBumpFailCalTime) << text(TextBumpFailAfter) << text(TextLcBhMode) << text(TextBarHoleTime)
      << text(TextLeakBuzzer);
    for (int g = 0; g < ExportedGasSlots; ++g)
        for (int number : GasGroupTexts)
            h << text(number);
    return h;
}

QStringList RowFields(const clsInstrument &in, const QDateTime &pcNow)
{
    const QDateTime instrumentNow =
        OaDate(OaDate::fromDateTime(pcNow).days() - in.SysDateOffset().days()).toDateTime();
    QStringList r;
    r << DateText(pcNow) << DateText(instrumentNow) << in.SerialNo() << in.DummySerial()
      << (QStringLiteral("00000") + QString::number(in.RomNumber())).right(5) << in.SUM() << in.StationID()
      << in.UserID() << text(in.AlarmMode() == 1 ? TextLatch : TextReset) << QString::number(in.CalLimit())
      << onOff(in.DispCalLimit()) << coded(in.CalCheck(), {TextConfirmToUse, TextCantUse, TextNone})
      << QString::number(in.Intervals()) << onOff(in.LogOverWrite())
      << text(in.SpecType() == QLatin1String("0") ? TextDomestic : TextForeign)
      << (in.AlarmO2() == 0 ? QStringLiteral("H-L") : QStringLiteral("L-LL"))
      << QString::number(in.LcdBackLight()) << onOff(in.AutoZero()) << onOff(in.DemandZero())
      << onOff(in.autoBackLight()) << QString::number(in.FlowLevel()) << onOff(in.AlarmOnOff())
      << onOff(in.StelTwaOnOff()) << coded(in.BumpTime(), {"30", "45", "60", "90"})
      << coded(in.BumpThreshold(), {"10", "20", "30", "40", "50"})
      << coded(in.BumpFailCalTime(), {"90", "120"}) << onOff(in.BumpFailAfter()) << onOff(in.LcBhMode())
      << coded(in.BhTime(), {"30", "45", "60"}) << onOff(in.LcBuzzer());
    for (int g = 0; g < ExportedGasSlots; ++g) {
        if (in.GasEnabled(g) == 0) {
            for (int k = 0; k < int(std::size(GasGroupTexts)); ++k)
                r << NoValue;
            continue;
        }
        const int decimals = in.GasPoint(g);
        r << in.gasName(g) << gasValue(in.Warning(g), decimals) << gasValue(in.Alarm(g), decimals)
          << gasValue(in.Stel(g), decimals) << gasValue(in.Twa(g), decimals)
          << gasValue(in.AutoCalib(g), decimals) << calibrationDate(in.CalibDate(g))
          << gasValue(in.CalibBefore(g), decimals) << gasValue(in.CalibAfter(g), decimals);
    }
    return r;
}

QString JoinRow(const QStringList &fields)
{
    return CsvText::JoinRow(fields);
}

bool Export(const clsInstrument &instrument, const QString &folder, const QString &suffix,
            const QDateTime &pcNow, QString *error)
{
    const QString path = FilePath(folder, suffix);
    QByteArray contents;
    const QFileInfo info(path);
    if (info.exists()) {
        // An existing table, even an empty one or one in another language,
        // only receives the new row.
        QFile old(path);
        if (!info.isFile() || !old.open(QIODevice::ReadOnly)) {
            setError(error, modMain::LoadResText(CauseTexts::kFileUnread, path, SystemWords::OfFile(old)));
            return false;
        }
        contents = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            setError(error, modMain::LoadResText(CauseTexts::kFileUnread, path, SystemWords::OfFile(old)));
            return false;
        }
        // A last row without its line end would run into the new one.
        if (!contents.isEmpty() && !contents.endsWith('\n'))
            contents += RowEnd.toLatin1();
    } else {
        contents = CsvText::Utf8WithBom(JoinRow(HeaderFields()));
    }
    contents += JoinRow(RowFields(instrument, pcNow)).toUtf8();

    QString why;
    if (!AtomicFile::Write(path, contents, &why)) {
        setError(error, modMain::LoadResText(CauseTexts::kFileUnwritten, path, why));
        return false;
    }
    return true;
}

} // namespace SettingsCsv

bool ExportSettingsCsv(const clsInstrument &instrument, const QString &folder, QString *error)
{
    QString why;
    const bool ok = SettingsCsv::Export(instrument, folder, modSettings::FactoryRecordSuffix,
                                        QDateTime::currentDateTime(), &why);
    // The operator sees the read's own success line; why the table did not
    // take the row is kept where service looks for it.
    if (!ok)
        CommLog::Write(QStringLiteral("<<< Settings table not written >>> ") + why);
    if (error)
        *error = why;
    return ok;
}
