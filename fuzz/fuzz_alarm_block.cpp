// The alarm trend block parsers on one block: header A from the start, header
// B at the next mark, then the samples, as the scan reads a 16 KiB block. The
// input is the block (any length): samples start where a whole block has them,
// or right after header B when the input ends before that.
#include "FuzzSupport.h"

#include "records/TrendLayout.h"
#include "records/clsAlarm.h"
#include "shared/modBinaryDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    const QByteArray block = fuzzsupport::bytes(data, size);
    static clsAlarm &item = *new clsAlarm;
    item.ClearDatas();
    fuzzsupport::NullTrendDevice trend;
    int pos = 0;
    item.SetHeaderA(block, pos);
    fuzzsupport::require(pos > 0, "alarm trend header A left the position where it was");
    if (modBinaryDump::FindRecordMark(block, pos)) {
        const int before = pos;
        item.SetHeaderB(block, pos);
        fuzzsupport::require(pos > before, "alarm trend header B left the position where it was");
    }
    if (block.size() > TrendLayout::AlarmBlock::kSamples)
        pos = TrendLayout::AlarmBlock::kSamples;
    for (int k = 1; k <= TrendLayout::AlarmBlock::kSampleCount && pos < block.size(); ++k) {
        const int at = pos;
        if (!item.SetData(block, pos, trend, k - TrendLayout::AlarmBlock::kMoment))
            break;
        fuzzsupport::require(pos > at, "an alarm trend sample left the position where it was");
    }
    return 0;
}
