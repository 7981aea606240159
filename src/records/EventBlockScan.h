#pragma once
#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"
// The record walk of an alarm or trouble event block: header A from the
// block's start, two unread bytes, then one record after another until a
// record would begin with the 0xFF end byte or would not fit the block. A
// block whose records run to its end without an end byte is bounded by the
// block, so its records are kept and the scan goes on.

#include <QByteArray>
#include <QString>

template <class Item>
bool parseEventBlock(Item &item, const QByteArray &block, int recordSize, QString &why)
{
    int position = 0;
    // A header that cannot be read has moved the position on by itself;
    // its records are read from there, as from a good header.
    item.SetHeaderA(block, position);
    position += 2;
    while (position >= 0 && position + recordSize <= block.size() &&
           static_cast<quint8>(block[position]) != 0xFF) {
        if (!item.SetData(block, position)) {
            why = modMain::LoadResText(CauseTexts::kNoRoomForEvents);
            return false;
        }
    }
    return true;
}

// A power or setting block holds one record that fills it.
template <class Item>
bool parseSingleRecordBlock(Item &item, const QByteArray &block, QString &why)
{
    if (item.SetData(block))
        return true;
    why = modMain::LoadResText(CauseTexts::kNoRoomForEvents);
    return false;
}
