// The interval trend scan over an image whose interval page ring holds the input.
#include "FuzzSupport.h"

#include "records/clsIntervals.h"
#include "shared/modBinaryDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    fuzzsupport::clearTrendFiles();
    const MemoryMap::Area a = MemoryMap::IntervalTrend;
    const ImageFile image = fuzzsupport::imageWithArea(data, size, a.base, a.unitSize, a.unitCount);
    clsIntervals logs;
    logs.ReadBinaryLog(image);
    return 0;
}
