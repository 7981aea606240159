#pragma once
// An interval trend of one hour at ten seconds on six gases (CH4, O2, CO,
// H2S, NH3, SO2) and the temperature, from 08:00:00, with one alarm episode
// on CO: a warning at 08:32:30, an alarm and its STEL alarm at 08:32:57, an
// over-range at 08:35:42 and the return to normal at 08:40:32; and an alarm
// on CH4 at 08:37:18. The warning stands 27 seconds, a few points on a page,
// before the alarm: its triangle lies under the alarm's caption.

#include "IntervalEncoder.h"
#include "support/SixGasTrend.h"

#include <algorithm>
#include <vector>

namespace alarmepisode {

inline constexpr int kSamples = 361;
inline constexpr int kMethane = 0, kCo = 2;
// Event bytes.
inline constexpr quint8 kWarning = 1, kAlarm = 2, kStel = 4, kOver = 7, kNormal = 16;

struct LoggedEvent {
    int slot;
    int seconds; // after 08:00:00
    quint8 event;
};

// The episode; without the CO alarm where `coAlarm` is false.
inline std::vector<LoggedEvent> events(bool coAlarm = true)
{
    std::vector<LoggedEvent> e = {{kCo, 32 * 60 + 30, kWarning},
                                  {kCo, 32 * 60 + 57, kAlarm},
                                  {kCo, 32 * 60 + 57, kStel},
                                  {kCo, 35 * 60 + 42, kOver},
                                  {kMethane, 37 * 60 + 18, kAlarm},
                                  {kCo, 40 * 60 + 32, kNormal}};
    if (!coAlarm)
        e.erase(e.begin() + 1);
    return e;
}

// The log, starting on day `day` of March 2026 (the day tells logs apart
// after a reload).
inline IntervalEncoder::Log log(quint16 logNo, quint8 day, bool coAlarm = true)
{
    using namespace IntervalEncoder;
    const auto gas = [](int slot, const char *name, quint16 full, quint8 pointUnit, quint16 ratio) {
        return sixgas::gas(slot, name, full, pointUnit, full, pointUnit, ratio);
    };
    HeaderA a;
    a.logNo = logNo;
    a.userId = "Episode";
    a.stationId = "Tank 4";
    a.serialNo = "SN-EPISODE";
    a.gases = {gas(0, "CH4", 100, 0x10, 50000),  gas(1, "O2", 250, 0x01, 0xFEFE),
               gas(2, "CO", 500, 0x20, 0xFEFE),  gas(3, "H2S", 1000, 0x21, 0xFEFE),
               gas(4, "NH3", 100, 0x20, 0xFEFE), gas(5, "SO2", 2000, 0x22, 0xFEFE)};
    a.start = {26, 3, day, 8, 0, 0};
    a.interval = 10;
    Log l;
    l.headerA = headerA(a);
    l.headerB = headerB(sixgas::levels(logNo));
    const std::vector<LoggedEvent> logged = events(coAlarm);
    for (int i = 0; i < kSamples; ++i) {
        // CO rises through its alarm and falls back; the others wander.
        const int co = i < 190 ? 5 + i % 4 : i < 250 ? 30 + (i - 190) * 4 : std::max(8, 270 - (i - 250) * 6);
        const quint16 values[6] = {quint16(3 + i % 7), 209, quint16(co), quint16(20 + i % 5), 3,
                                   quint16(40 + i % 9)};
        for (int slot = 0; slot < 6; ++slot)
            l.words << runWord(quint8(slot), values[slot], 1);
        l.words << runWord(6, 215, 1); // 21.5 degrees
        // An event is logged in seconds after the last sample written.
        for (const LoggedEvent &e : logged)
            if (e.seconds / 10 == i)
                l.words << eventWord(quint8(e.slot), quint16(e.seconds - 10 * i), e.event);
    }
    return l;
}

} // namespace alarmepisode
