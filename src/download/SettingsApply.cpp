/*
 * Moves the default instrument settings between the shared object from InstrumentDefaults() and
 * modSettings::DefaultInstrument, and wraps reading and writing the settings file in those copies.
 * A read copies the instrument's values out, lets modMain read the file, then copies the settings
 * back; a write copies out first and then hands over to modMain. Both sides are shared state, so a
 * value changed in modSettings::DefaultInstrument alone is overwritten by the next read or write.
 * The notice functions turn the outcome of a read or a failed save into text for the user.
 */
#include "download/SettingsApply.h"

#include "model/clsInstrument.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "The settings file ~1 could not be read: ... it keeps your file as ~2."
constexpr int kTextSettingsUnread = 20150;
// "The settings could not be saved in ~1: ~2. ... ~3", ~3 what to do:
constexpr int kTextSettingsNotSaved = 20151;
constexpr int kTextMakeRoom = 20152;       // "Make room on the disk, ..."
constexpr int kTextDiskReadOnly = 20153;   // "The disk is mounted read-only: ..."
constexpr int kTextWritableFile = 20154;   // "Let this user write the settings file, ..."
constexpr int kTextWritableFolder = 20155; // "Let this user write in the folder ~1, ..."

// Calls the setter only for a value that differs from the instrument's.
template <typename T, typename Set>
void put(const T &current, const T &wanted, Set set)
{
    // Floats are compared exactly, so even a tiny rounding difference calls the setter, and a NaN
    // never equals itself and is set again each time.
    if (!(current == wanted))
        set(wanted);
}

} // namespace

namespace SettingsApply {

// Overwrites the settings field by field without comparing. A field added here needs its
// counterpart in GiveToInstrument, or a value read from the file never reaches the instrument.
void TakeFromInstrument()
{
    const clsInstrument &d = InstrumentDefaults();
    modSettings::DefaultInstrumentSetting &s = modSettings::DefaultInstrument;
    s.CalLimit = d.CalLimit();
    s.LcdBackLight = d.LcdBackLight();
    s.AlarmMode = d.AlarmMode();
    s.Intervals = d.Intervals();
    s.DispCalLimit = d.DispCalLimit();
    s.CalCheck = d.CalCheck();
    s.LogOverWrite = d.LogOverWrite();
    s.FlowValue = d.FlowValue();
    s.AlarmO2 = d.AlarmO2();
    s.AutoZero = d.AutoZero();
    s.DemandZero = d.DemandZero();
    // The settings' gas array sets the number of slots, so the instrument must accept every index
    // from 0 to Gases.size() - 1.
    for (int slot = 0; slot < int(s.Gases.size()); ++slot) {
        modSettings::DefaultGasSetting &g = s.Gases[size_t(slot)];
        g.Name = d.gasName(slot);
        g.Enabled = d.GasEnabled(slot);
        g.Points = d.GasPoint(slot);
        g.Unit = d.GasUnit(slot);
        g.Warning = d.Warning(slot);
        g.Alarm = d.Alarm(slot);
        g.Stel = d.Stel(slot);
        g.Twa = d.Twa(slot);
        g.Digit = d.GasDesit(slot);
        g.FullScale = d.GasFullScale(slot);
        g.AutoCal = d.AutoCalib(slot);
    }
}

// The reverse of TakeFromInstrument, but through put, so a setter runs only where the two sides
// differ.
void GiveToInstrument()
{
    clsInstrument &d = InstrumentDefaults();
    const modSettings::DefaultInstrumentSetting &s = modSettings::DefaultInstrument;
    put(d.CalLimit(), s.CalLimit, [&](qint16 v) { d.setCalLimit(v); });
    put(d.LcdBackLight(), s.LcdBackLight, [&](qint16 v) { d.setLcdBackLight(v); });
    put(d.AlarmMode(), s.AlarmMode, [&](qint16 v) { d.setAlarmMode(v); });
    put(d.Intervals(), s.Intervals, [&](qint16 v) { d.setIntervals(v); });
    put(d.DispCalLimit(), s.DispCalLimit, [&](qint16 v) { d.setDispCalLimit(v); });
    put(d.CalCheck(), s.CalCheck, [&](qint16 v) { d.setCalCheck(v); });
    put(d.LogOverWrite(), s.LogOverWrite, [&](qint16 v) { d.setLogOverWrite(v); });
    put(d.FlowValue(), s.FlowValue, [&](qint16 v) { d.setFlowValue(v); });
    put(d.AlarmO2(), s.AlarmO2, [&](qint16 v) { d.setAlarmO2(v); });
    put(d.AutoZero(), s.AutoZero, [&](qint16 v) { d.setAutoZero(v); });
    put(d.DemandZero(), s.DemandZero, [&](qint16 v) { d.setDemandZero(v); });
    for (int slot = 0; slot < int(s.Gases.size()); ++slot) {
        const modSettings::DefaultGasSetting &g = s.Gases[size_t(slot)];
        // The lambdas capture slot by reference, which holds because put calls them before it
        // returns and never keeps them.
        put(d.gasName(slot), g.Name, [&](const QString &v) { d.setgasName(slot, v); });
        put(d.GasEnabled(slot), g.Enabled, [&](qint16 v) { d.setGasEnabled(slot, v); });
        put(d.GasPoint(slot), g.Points, [&](qint16 v) { d.setGasPoint(slot, v); });
        put(d.GasUnit(slot), g.Unit, [&](const QString &v) { d.setGasUnit(slot, v); });
        put(d.Warning(slot), g.Warning, [&](float v) { d.setWarning(slot, v); });
        put(d.Alarm(slot), g.Alarm, [&](float v) { d.setAlarm(slot, v); });
        put(d.Stel(slot), g.Stel, [&](float v) { d.setStel(slot, v); });
        put(d.Twa(slot), g.Twa, [&](float v) { d.setTwa(slot, v); });
        put(d.GasDesit(slot), g.Digit, [&](float v) { d.setGasDesit(slot, v); });
        put(d.GasFullScale(slot), g.FullScale, [&](float v) { d.setGasFullScale(slot, v); });
        put(d.AutoCalib(slot), g.AutoCal, [&](float v) { d.setAutoCalib(slot, v); });
    }
}

modMain::SettingsReadReport Read()
{
    return Read(modMain::SettingsFilePath());
}

modMain::SettingsReadReport Read(const QString &path)
{
    // Seeds the settings with the instrument's present values, so whatever the read leaves
    // untouched goes back unchanged.
    TakeFromInstrument();
    const modMain::SettingsReadReport report = modMain::ReadSettingsFile(path);
    // Runs whatever the report says; the caller learns of an unreadable file only from the
    // returned report.
    GiveToInstrument();
    return report;
}

QString UnreadNotice(const modMain::SettingsReadReport &report)
{
    return UnreadNotice(report, modMain::SettingsFilePath());
}

QString UnreadNotice(const modMain::SettingsReadReport &report, const QString &path)
{
    // An empty string means there is nothing to tell the user.
    if (!report.unreadable)
        return QString();
    // The kept name is worked out from path, not from the report, so path must be the file that
    // was read.
    return modMain::LoadResText(
        kTextSettingsUnread,
        {QDir::toNativeSeparators(path), QDir::toNativeSeparators(modMain::UnreadSettingsKeptName(path))});
}

QString SaveFailureNotice(const QString &cause)
{
    return SaveFailureNotice(cause, modMain::SettingsFilePath());
}

QString SaveFailureNotice(const QString &cause, const QString &path)
{
    // Only the reason is filled in here, so the advice follows from the cause a new
    // SettingsSaveFailure starts with.
    modMain::SettingsSaveFailure failure;
    failure.why = cause;
    return SaveFailureNotice(failure, path);
}

QString SaveFailureNotice(const modMain::SettingsSaveFailure &failure, const QString &path)
{
    using Cause = modMain::SettingsSaveFailure::Cause;
    QString why = failure.why.trimmed();
    // The message puts its own full stop after the reason: "Disk full... " is trimmed, then loses
    // its three dots and becomes "Disk full".
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    QString advice;
    switch (failure.cause) {
    case Cause::DiskFull:
        advice = modMain::LoadResText(kTextMakeRoom);
        break;
    case Cause::DiskReadOnly:
        advice = modMain::LoadResText(kTextDiskReadOnly);
        break;
    case Cause::FileMode:
        advice = modMain::LoadResText(kTextWritableFile);
        break;
    case Cause::Folder:
        advice = modMain::LoadResText(kTextWritableFolder,
                                      {QDir::toNativeSeparators(QFileInfo(path).absolutePath())});
        break;
    case Cause::Unknown:
        break; // the system's words are all that is known
    }
    // With an unknown cause the advice is empty, and trimming removes the blank left at the end of
    // the message.
    return modMain::LoadResText(kTextSettingsNotSaved, {QDir::toNativeSeparators(path), why, advice})
        .trimmed();
}

bool Write(QString *error)
{
    return Write(modMain::SettingsFilePath(), error);
}

bool Write(const QString &path, QString *error)
{
    // Must come before the write, so that the file gets the instrument's current values. The
    // settings stay refreshed even if the write fails.
    TakeFromInstrument();
    return modMain::WriteSettingsFile(path, error);
}

// Same order as above, but the failure keeps its cause, from which SaveFailureNotice picks its
// advice.
bool Write(const QString &path, modMain::SettingsSaveFailure *failure)
{
    TakeFromInstrument();
    return modMain::WriteSettingsFile(path, failure);
}

} // namespace SettingsApply
