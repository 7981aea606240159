#pragma once
// The log collections that a downloaded memory image is handed to. Each kind
// scans its own area of the image with its ReadBinaryLog(path). A kind whose
// collection class exists is added here with one line in the list below (and
// its header in uclZnifDownload.cpp); until then the download cannot hand it
// anything, which is the same as handing it an object of another class.

#include <variant>

class clsIntervals;
class clsHistorys;
class clsAlarms;
class clsAlarmEvents;
class clsTroubleEvents;
class clsPowerEvents;
class clsSettingEvents;
class clsSnapShots;

using BinDumpCollection = std::variant<std::monostate, // not a log collection: nothing is read
                                       clsIntervals *,
                                       clsHistorys *,
                                       clsAlarms *,
                                       clsAlarmEvents *,
                                       clsTroubleEvents *,
                                       clsPowerEvents *,
                                       clsSettingEvents *,
                                       clsSnapShots *>;

// One slot per kind (the monostate slot stays unused).
inline constexpr int BinDumpKinds = int(std::variant_size_v<BinDumpCollection>);
