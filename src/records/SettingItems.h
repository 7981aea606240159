#pragma once
// The settings part of a setting-change record (bytes 11 to 511 of the
// 512-byte block) as tables of items: where each setting lies, how wide it
// is, how it is compared and shown, and its display name. The names are the
// instrument maker's fixed Japanese texts, shown as they are whatever the
// language in force. Two arrangements of the record are known: the item
// layout, which the setting-change logs use, and the channel-block layout
// (six blocks of 41 bytes, one per measuring channel, then the
// instrument-wide settings). The decoder walks a table in its order, so the
// order of the rows is the order of the changes it lists.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace SettingItems {

// First record offset of the settings image; the byte there belongs to no item.
inline constexpr int kImageOffset = 11;
// The record block, and so the largest settings image, in bytes.
inline constexpr int kRecordSize = 512;

enum class Form : quint8 {
    // Both layouts.
    Byte,  // unsigned decimal
    OnOff, // "ON" for 1, "OFF" for anything else
    Name,  // text in the instrument's code page, 0 bytes as blanks
    // Item layout.
    Word,           // 16-bit, low byte first, unsigned decimal
    Enabled,        // "有効" for 1, "無効" for anything else
    Step,           // word; also the resolution step of its slot and range
    Concentration,  // value code times the resolution step of its slot
    Float,          // IEEE single, low byte first
    BytePairDigits, // byte at o + 1 in decimal, then the byte at o
    // Channel-block layout.
    GasNumber,            // two bytes compared, the second one shown
    Unit,                 // unit name by code
    Decimals,             // byte; also the decimals of its channel and range
    ScaledStep,           // word / 10^decimals; also the step of its channel and range
    ChannelConcentration, // value code times the channel's step, with its decimals
    SignedWord,           // 16-bit signed
    FourDigits,           // signed word, the last four characters of "0000" and it
    DigitRun,             // the decimal text of each byte, joined
    Date,                 // six bytes: year in the century, month, day, h, m, s
    Language,             // language name by code
};

// Resolution step slots of the item layout. Each CAT curve keeps its own step
// per unit, so the CAT adjustment values and alarm points of a curve use the
// step words of that curve. Only F1 to F3 carry a second-range step; the
// fixed factor 5 of the CAT ppm adjustment serves both ranges.
enum StepSlot : qint8 {
    SlotR1 = 0,
    SlotR2,
    SlotR3,
    SlotF1,
    SlotF2,
    SlotF3,
    SlotCatPpm,                  // + curve (ISO, IEC, STN)
    SlotCatLel = SlotCatPpm + 3, // + curve
    SlotCatVol = SlotCatLel + 3, // + curve
    SlotFactorFive = SlotCatVol + 3,
    SlotCount,
};
constexpr bool SlotHasSecondRange(int slot)
{
    return (slot >= SlotF1 && slot <= SlotF3) || slot == SlotFactorFive;
}
inline constexpr float kCatPpmFactor = 5.0f;

// Channels of the channel-block layout.
inline constexpr int kBlockChannels = 6;

struct Item {
    quint16 offset = 0; // record offset of the first byte
    quint8 size = 0;    // bytes
    Form form = Form::Byte;
    qint8 slot = -1;     // step slot (item layout) or channel (block layout)
    quint8 range = 0;    // 0 first range, 1 second range
    bool secret = false; // a password: its value is masked when shown
    QString name;        // entry name, with its level, curve or number
    QString valuePrefix; // put before the value text (a CAT step's curve and a TAB)
};

// The item layout, in walk order: offsets 12 to 504.
const std::vector<Item> &RecordItems();
// The channel-block layout, in walk order: offsets 12 to 461.
const std::vector<Item> &BlockItems();

} // namespace SettingItems
