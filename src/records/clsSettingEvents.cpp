/*
 * Hands each setting block to the shared single-record parser.
 */
#include "records/clsSettingEvents.h"

#include "records/EventBlockScan.h"

bool clsSettingEvents::parseBlock(clsSettingEvent &item, const QByteArray &block, QString &why)
{
    return parseSingleRecordBlock(item, block, why);
}
