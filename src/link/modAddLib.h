#pragma once
// Finding the serial port of the USB-to-serial converter by its hardware ID,
// and the default serial settings text. Both are kept in the settings the
// settings file carries (modSettings::CommPortNo, modSettings::CommSettings).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace modAddLib {

// The converter's hardware ID, as both callers pass it.
inline constexpr char ConverterHardwareId[] = "VID_10C4&PID_EA60";
// Device paths separated by ":" that count as converters with any hardware ID
// (the simulator and test rigs); a listed path counts only while it exists.
inline constexpr char ExtraPortsVariable[] = "MORVEX_EXTRA_PORTS";
inline constexpr int TooManyConvertersText = 20014;
inline constexpr int FinderErrorCaptionText = 20015;

struct SerialDevice {
    QString location;    // device path, e.g. /dev/ttyUSB0
    bool hasIds = false; // USB vendor and product known
    quint16 vendor = 0;
    quint16 product = 0;
};
using DeviceLister = std::function<QList<SerialDevice>()>;
using MessageHook = std::function<void(const QString &text, const QString &caption)>;

// Replaces the system's device list (tests); an empty function restores it.
void SetDeviceLister(DeviceLister lister);
// Shows the finder's error message to the operator and returns when it was
// seen. The window layer installs a message box; without one the message
// goes to the communication log.
void SetMessageHook(MessageHook hook);

// "VID_10C4&PID_EA60" -> vendor and product; false for another form.
bool ParseHardwareId(const QString &hardwareId, quint16 *vendor, quint16 *product);
// Device paths of the ports whose device has the hardware ID, plus the extra
// ports of MORVEX_EXTRA_PORTS that exist.
QStringList MatchingPorts(const QString &hardwareId);

// CommSettings := "921600,e,8,1".
void SetDefaultCommSettings();
// One converter: CommPortNo := its device path. None: CommPortNo := "".
// Several: quiet keeps CommPortNo; otherwise the operator is told and
// CommPortNo := "".
void FindUsbSerialPort(const QString &hardwareId, bool quiet);

} // namespace modAddLib
