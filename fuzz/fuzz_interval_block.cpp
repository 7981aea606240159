// The interval trend block parsers on one run of records, as the scan meets
// them on a page: at each log block mark the type byte picks header A, header
// B, the trailer, or a data block whose words run to the next mark. The input
// is the run itself (any length), so every parser is also tried on records
// cut short by the end of the buffer. Every call must move the position on.
#include "FuzzSupport.h"

#include "records/TrendLayout.h"
#include "records/clsInterval.h"
#include "shared/modBinaryDump.h"

namespace {
bool markAt(const QByteArray &b, int i)
{
    return i >= 0 && i + 1 < b.size() && quint8(b[i]) == MemoryMap::MarkByte &&
           quint8(b[i + 1]) == MemoryMap::MarkByte;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    const QByteArray run = fuzzsupport::bytes(data, size);
    static clsInterval &item = *new clsInterval;
    item.ClearDatas();
    fuzzsupport::NullTrendDevice trend;
    int pos = 0;
    while (modBinaryDump::FindRecordMark(run, pos)) {
        const int before = pos;
        const quint8 type = pos + MemoryMap::MarkTypeOffset < run.size()
                                ? quint8(run[pos + MemoryMap::MarkTypeOffset])
                                : 0xFF;
        if (TrendLayout::isHeaderA(type)) {
            item.ClearDatas();
            item.SetHeaderA(run, pos);
        } else if (TrendLayout::isHeaderB(type)) {
            item.SetHeaderB(run, pos);
        } else if (TrendLayout::isTrailer(type)) {
            item.SetTrailer(run, pos);
        } else {
            pos += 2;
            while (pos < run.size() && !markAt(run, pos)) {
                const int at = pos;
                item.SetData(run, pos, trend);
                fuzzsupport::require(pos > at, "an interval data word left the position where it was");
            }
        }
        fuzzsupport::require(pos > before, "an interval block parser left the position where it was");
    }
    return 0;
}
