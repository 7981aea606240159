#pragma once
// Numbers of the numbered texts that the link writes to the communication log.

#include <QString>
#include <QVariantList>

namespace LinkTexts {
inline constexpr int ConnectStarted = 5512;  // "---StartUp Connect Sequence Started---"
inline constexpr int ConnectFinished = 5514; // "---StartUp Connect Sequence Finished---~c"
inline constexpr int BreakSignal = 5542;
inline constexpr int FramingError = 5543;
inline constexpr int PortOverrun = 5544;
inline constexpr int RxOverflow = 5545;
inline constexpr int ParityError = 5546;
inline constexpr int TxOverflow = 5547;
inline constexpr int DeviceControlError = 5548;
inline constexpr int InfraredFrame = 5549; // "R : ~1"
inline constexpr int InfraredPeer = 5550;
inline constexpr int LiveReadingTimeout = 5560;

// The text with its placeholders expanded, from the table in force.
QString Text(int number, const QVariantList &args = {});
} // namespace LinkTexts
