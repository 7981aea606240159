#pragma once
// The process-wide settings that the settings file MORVEX.ini carries across
// runs. The main window sets their built-in values, the settings file reader
// (modMainSettings.h) overrides them at start-up, the user interface changes
// them, and the writer saves them when the main window closes. The data folder
// lives in AppGlobals::DataLocation. The default instrument is the model's
// InstrumentDefaults(); DefaultInstrument below is only the file's copy of it,
// handed over by the download layer's SettingsApply around each read and write.

#include <QString>
#include <QtGlobal>

#include <array>

namespace modSettings {

// Number of settings-file writes; 1 after the first read means a first run.
inline qint32 ExecuteCount = 0;
// Keep (rotate) the previous communication log at start-up instead of deleting it.
inline bool SerialLogOn = false;
// Suffix used in the name of the instrument settings export file.
inline QString FactoryRecordSuffix;
// Ticks of the link's 100 ms clock between two completion polls of a log or
// power data clear (the key "DELAY"); the link reads it through ClearPollTicks.
inline qint16 ClearPollDelay = 0;
// ClearPollDelay, or 100 ticks while it holds no positive value.
inline int ClearPollTicks()
{
    return ClearPollDelay > 0 ? ClearPollDelay : 100;
}
// Reply time-out in seconds and attempts, given to the link at start-up.
inline qint16 LinkTimeout = 0;
inline qint16 LinkRetry = 0;
// Device name of the converter's serial port (empty: none found; the port
// finder fills it). Holds the device path where a COM number would be elsewhere.
inline QString CommPortNo;
// Serial settings text given to the link when the port opens.
inline constexpr char kDefaultCommSettings[] = "921600,e,8,1";
inline QString CommSettings = QString::fromLatin1(kDefaultCommSettings);
// Automatic mode: download on connection, remove the data afterwards, end the program.
inline bool AutoLoad = false;
inline bool AutoRemoveData = false;
inline bool AutoTerminate = false;

// The application font, kept without a widget dependency; windows turn it
// into their font when they load.
struct FontSetting {
    QString Name;
    float Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};
inline FontSetting AppFont;
// The largest application font the program offers: every window holds its
// captions whole up to this size. A larger size from the settings file or
// the font button is taken as this one.
inline constexpr float kLargestFontSize = 12;
// The smallest the font dialog offers: below it the captions are no longer
// read (dots at 1 pt, no font at all at 0 or less). A smaller size from the
// settings file or the font button is taken as this one.
inline constexpr float kSmallestFontSize = 6;

// Colours are kept as the numbers the file holds (0x00BBGGRR).
inline std::array<qint32, 8> GraphColors{};
// Scale, background and cursor colours of the main window's trend graph.
inline qint32 GraphScaleColor = 1;
inline qint32 GraphBackColor = 0xF0F0F0;
inline qint32 GraphCursorColor = 0xFF4040;

// Days before a due date from which the due state counts as near.
inline qint16 DueLimitDays = 0;
// Largest deviation the calibration grid accepts per gas (the file carries 0..5).
inline std::array<float, 7> CalibRange{};
// "Locked" and "Fact AutoCal." columns of the default gas table.
inline std::array<bool, 8> GasLocked{};
inline std::array<float, 7> FactAutoCal{};

// The default instrument as the file carries it: the "DefaultValue1" and
// "DefaultValue2" lines and the gas table of the "Gas Inst" lines (whose
// "Locked", "Fact AutoCal." and colour columns are GasLocked, FactAutoCal and
// GraphColors above).
struct DefaultGasSetting {
    QString Name;
    qint16 Enabled = 0; // the instrument's flag values: -1 on, 0 off
    qint16 Points = 0;
    QString Unit;
    float Warning = 0;
    float Alarm = 0;
    float Stel = 0;
    float Twa = 0;
    float Digit = 0;
    float FullScale = 0;
    float AutoCal = 0;
};
struct DefaultInstrumentSetting {
    qint16 CalLimit = 0;
    qint16 LcdBackLight = 0;
    qint16 AlarmMode = 0;
    qint16 Intervals = 0;
    qint16 DispCalLimit = 0;
    qint16 CalCheck = 0;
    qint16 LogOverWrite = 0;
    qint16 FlowValue = 0;
    qint16 AlarmO2 = 0;
    qint16 AutoZero = 0;
    qint16 DemandZero = 0;
    std::array<DefaultGasSetting, 7> Gases{};
};
inline DefaultInstrumentSetting DefaultInstrument;

// One entry of the lists of alternative gas settings per gas.
struct GasListEntry {
    bool Enabled = false;
    QString Name;
    bool Locked = false;
    QString Unit;
    float FullScale = 0;
    float Digit = 0;
    qint16 Points = 0;
    float Warning = 0;
    float Alarm = 0;
    float STEL = 0;
    float TWA = 0;
    float ratio = 0;
    float AutoCal = 0;
    qint16 Zero = 0;
};
inline constexpr int kChangedGasCount = 7;
inline constexpr int kChangedGasEntries = 9;
inline constexpr int kChangedGasEntriesInFile = 8;
inline std::array<std::array<GasListEntry, kChangedGasEntries>, kChangedGasCount> ChangedGasLists{};

// Printing data line width and printing scale line width.
inline std::array<float, 2> PrintLineWidth{};

// The program password in its stored form (a salted hash, see modPassword);
// empty until the defaults or the settings file give it one.
inline QString ProgramPassword;
// Set by the password window when the entry matched; callers clear it first.
inline bool PasswordAccepted = false;

// The three calibration timers.
inline qint16 CalUnitOnWait = 0;
inline qint16 CalSpanOnWait = 0;
inline qint16 CalSpanOffWait = 0;
// Options of the log navigator's detail command and of the download.
inline bool CompletelyView = false;
inline bool CompletelyRead = false;
// Seconds before and after an event that the trend search shows.
inline qint16 TrendSearchBefore = 0;
inline qint16 TrendSearchAfter = 0;

// Main window values the file carries: the "Serial No.", "Station ID" and
// "User ID" check boxes (1 checked, 0 clear), the window state (written only)
// and the window size in twips.
inline std::array<int, 3> DataSelect{};
inline qint32 WindowState = 0;
inline float WindowWidth = 0;
inline float WindowHeight = 0;

} // namespace modSettings
