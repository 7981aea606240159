// The history scan over an image whose history area holds the input.
#include "FuzzSupport.h"

#include "records/clsHistorys.h"
#include "shared/modBinaryDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    const MemoryMap::Area a = MemoryMap::History;
    const QString path = fuzzsupport::imageWithArea(data, size, a.base, a.unitSize, a.unitCount);
    clsHistorys logs;
    logs.ReadBinaryLog(path);
    return 0;
}
