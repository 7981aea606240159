// The snapshot block parsers on one block, as the snapshot area scan reads a
// 256-byte block: header A (the mode byte in it makes the block a snapshot,
// a peak or base leak check or a benzene snapshot), two spare bytes, the data
// record. The input is the block (any length).
#include "FuzzSupport.h"

#include "records/clsSnapShot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    const QByteArray block = fuzzsupport::bytes(data, size);
    // One record for the whole run, cleared per input: a fresh one costs far
    // more than the parse.
    static clsSnapShot &item = *new clsSnapShot;
    item.ClearDatas();
    int pos = 0;
    item.SetHeaderA(block, pos);
    fuzzsupport::require(pos > 0, "snapshot header A left the position where it was");
    pos += 2;
    const int at = pos;
    if (item.SetData(block, pos))
        fuzzsupport::require(pos > at, "a snapshot record left the position where it was");
    return 0;
}
