// The four event log block parsers (power, setting, alarm, trouble), each on
// one block as the area scan hands it over: the low two bits of the first
// input byte pick the kind, the rest is the block (any length).
#include "FuzzSupport.h"

#include "records/clsAlarmEvents.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"

namespace {
// Opens the collection's block parser to the target. One item per kind for
// the whole run, cleared per input: a fresh one costs far more than the parse.
template <class Events, class Item>
struct Parser : Events {
    static void parse(const QByteArray &block)
    {
        static Parser &events = *new Parser;
        static Item &item = *new Item;
        item.ClearDatas();
        QString why;
        events.parseBlock(item, block, why);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    if (size < 1)
        return 0;
    const QByteArray block = fuzzsupport::bytes(data + 1, size - 1);
    switch (data[0] & 3) {
    case 0:
        Parser<clsPowerEvents, clsPowerEvent>::parse(block);
        break;
    case 1:
        Parser<clsSettingEvents, clsSettingEvent>::parse(block);
        break;
    case 2:
        Parser<clsAlarmEvents, clsAlarmEvent>::parse(block);
        break;
    default:
        Parser<clsTroubleEvents, clsTroubleEvent>::parse(block);
        break;
    }
    return 0;
}
