#include "records/clsAlarmEvents.h"

#include "records/EventBlockScan.h"

namespace {
constexpr int kAlarmRecordSize = 4;
}

bool clsAlarmEvents::parseBlock(clsAlarmEvent &item, const QByteArray &block, QString &why)
{
    // A second scan of the same image parses the block afresh.
    item.ClearDatas();
    return parseEventBlock(item, block, kAlarmRecordSize, why);
}
