/*
 * Finds the converter's serial port by USB vendor and product numbers and stores its path in
 * modSettings. FindUsbSerialPort decides by how many paths MatchingPorts returns; that function
 * asks the installed lister, or the system when none is set, and then adds paths from an
 * environment variable. The lister and the message hook are process-wide and stay in force until
 * they are set again.
 */
#include "link/modAddLib.h"

#include "link/LinkTexts.h"
#include "shared/CommLog.h"
#include "shared/modSettings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace {
modAddLib::DeviceLister &lister()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static modAddLib::DeviceLister f;
    return f;
}

modAddLib::MessageHook &messageHook()
{
    static modAddLib::MessageHook f;
    return f;
}

QList<modAddLib::SerialDevice> systemDevices()
{
    QList<modAddLib::SerialDevice> out;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        modAddLib::SerialDevice d;
        d.location = info.systemLocation();
        d.hasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        d.vendor = info.vendorIdentifier();
        d.product = info.productIdentifier();
        out << d;
    }
    return out;
}
} // namespace

void modAddLib::SetDeviceLister(DeviceLister f)
{
    lister() = std::move(f);
}

void modAddLib::SetMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

bool modAddLib::ParseHardwareId(const QString &hardwareId, quint16 *vendor, quint16 *product)
{
    // The pattern is anchored at both ends: an ID with anything after the product digits, such as
    // a revision, is refused.
    static const QRegularExpression re(QStringLiteral("^VID_([0-9A-Fa-f]{4})&PID_([0-9A-Fa-f]{4})$"));
    const auto m = re.match(hardwareId.trimmed());
    if (!m.hasMatch())
        return false;
    if (vendor)
        *vendor = quint16(m.captured(1).toUInt(nullptr, 16));
    if (product)
        *product = quint16(m.captured(2).toUInt(nullptr, 16));
    return true;
}

QStringList modAddLib::MatchingPorts(const QString &hardwareId)
{
    QStringList out;
    quint16 vendor = 0;
    quint16 product = 0;
    // An ID that does not parse skips the device list only; the extra ports below are still
    // collected.
    if (ParseHardwareId(hardwareId, &vendor, &product)) {
        const QList<SerialDevice> devices = lister() ? lister()() : systemDevices();
        for (const SerialDevice &d : devices)
            if (d.hasIds && d.vendor == vendor && d.product == product && !out.contains(d.location))
                out << d.location;
    }
    const QString extra = qEnvironmentVariable(ExtraPortsVariable);
    // Paths are compared as text. One listed twice counts once, but a link to a device already
    // found counts as a second converter.
    for (const QString &path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QFileInfo::exists(path) && !out.contains(path))
            out << path;
    return out;
}

void modAddLib::SetDefaultCommSettings()
{
    modSettings::CommSettings = QString::fromLatin1(modSettings::kDefaultCommSettings);
}

void modAddLib::FindUsbSerialPort(const QString &hardwareId, bool quiet)
{
    const QStringList ports = MatchingPorts(hardwareId);
    if (ports.size() == 1) {
        modSettings::CommPortNo = ports.first();
        return;
    }
    if (ports.isEmpty()) {
        modSettings::CommPortNo.clear();
        return;
    }
    if (quiet)
        return;
    const QString text = LinkTexts::Text(TooManyConvertersText);
    const QString caption = LinkTexts::Text(FinderErrorCaptionText);
    if (messageHook())
        messageHook()(text, caption);
    else
        CommLog::Write(caption + QStringLiteral(": ") + text);
    // Cleared only after the hook has returned, so the old port stays in the settings while the
    // message is shown.
    modSettings::CommPortNo.clear();
}
