/*
 * Hands each power block to the shared single-record parser.
 */
#include "records/clsPowerEvents.h"

#include "records/EventBlockScan.h"

bool clsPowerEvents::parseBlock(clsPowerEvent &item, const QByteArray &block, QString &why)
{
    return parseSingleRecordBlock(item, block, why);
}
