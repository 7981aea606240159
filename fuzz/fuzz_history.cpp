// The history (calibration and bump test) block parsers on one block, as the
// scan walks a 512-byte block: header A, header B at the next mark, two spare
// bytes, then entries up to an end byte. The input is the block (any length).
#include "FuzzSupport.h"

#include "records/clsHistory.h"
#include "shared/modBinaryDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    const QByteArray block = fuzzsupport::bytes(data, size);
    // One record for the whole run, cleared as a second scan clears it: a
    // fresh one per input costs far more than the parse.
    static clsHistory &item = *new clsHistory;
    item.ClearDatas();
    int pos = 0;
    item.SetHeaderA(block, pos);
    fuzzsupport::require(pos > 0, "history header A left the position where it was");
    if (!modBinaryDump::FindRecordMark(block, pos))
        return 0;
    const int before = pos;
    item.SetHeaderB(block, pos);
    fuzzsupport::require(pos > before, "history header B left the position where it was");
    pos += 2;
    while (pos >= 0 && pos < block.size() && quint8(block[pos]) != 0xFF) {
        const int at = pos;
        if (!item.SetData(block, pos))
            break;
        fuzzsupport::require(pos > at, "a history entry left the position where it was");
    }
    return 0;
}
