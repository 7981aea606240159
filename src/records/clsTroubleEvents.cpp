#include "records/clsTroubleEvents.h"

#include "records/EventBlockScan.h"

namespace {
constexpr int kTroubleRecordSize = 2;
}

bool clsTroubleEvents::parseBlock(clsTroubleEvent &item, const QByteArray &block, QString &why)
{
    // Not reset first: a second scan appends its rows after the first's.
    return parseEventBlock(item, block, kTroubleRecordSize, why);
}
