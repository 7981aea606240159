// The four event log scans (power, setting, alarm, trouble): the low two bits
// of the first input byte pick the kind, the rest lies in that kind's area.
#include "FuzzSupport.h"

#include "records/clsAlarmEvents.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"
#include "shared/modBinaryDump.h"

namespace {
template <class Events>
void scan(const MemoryMap::Area &a, const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::imageWithArea(data, size, a.base, a.unitSize, a.unitCount);
    Events events;
    events.ReadBinaryLog(path);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    if (size < 1)
        return 0;
    switch (data[0] & 3) {
    case 0: scan<clsPowerEvents>(MemoryMap::PowerEvent, data + 1, size - 1); break;
    case 1: scan<clsSettingEvents>(MemoryMap::SettingEvent, data + 1, size - 1); break;
    case 2: scan<clsAlarmEvents>(MemoryMap::AlarmEvent, data + 1, size - 1); break;
    default: scan<clsTroubleEvents>(MemoryMap::TroubleEvent, data + 1, size - 1); break;
    }
    return 0;
}
