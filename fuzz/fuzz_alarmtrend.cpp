// The alarm trend scan over an image whose alarm trend ring holds the input.
#include "FuzzSupport.h"

#include "records/clsAlarms.h"
#include "shared/modBinaryDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    fuzzsupport::clearTrendFiles();
    const MemoryMap::Area a = MemoryMap::AlarmTrend;
    // Units of 256 bytes so the input can start anywhere in a block; the
    // ring itself is the area's ten blocks.
    const ImageFile image =
        fuzzsupport::imageWithArea(data, size, a.base, 256, a.unitCount * a.unitSize / 256);
    clsAlarms logs;
    logs.ReadBinaryLog(image);
    return 0;
}
