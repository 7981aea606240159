#pragma once
// Test image builder: the four event blocks of the memory image (alarm and
// trouble event blocks, power and setting-change records) as bytes, written
// from their block layouts, not from the parsers. Header A is the one block
// layout every log kind shares (IntervalEncoder::headerA).

#include "IntervalEncoder.h"
#include "shared/MemoryMap.h"

#include <QByteArray>

#include <vector>

namespace EventEncoders {

using IntervalEncoder::GasEntry;
using IntervalEncoder::HeaderA;
using IntervalEncoder::PackedDate;

// Areas and block sizes of the event logs in the memory image.
constexpr int kPowerArea = 0x00000;
constexpr int kSettingArea = MemoryMap::SettingEvent.base;
constexpr int kAlarmEventArea = MemoryMap::AlarmEvent.base;
constexpr int kTroubleEventArea = MemoryMap::TroubleEvent.base;
constexpr int kEventBlockSize = 256; // alarm, trouble and power blocks
constexpr int kSettingBlockSize = 512;
constexpr int kSettingBytes = 501; // the instrument's settings in a setting block

struct AlarmRecord {
    quint8 channel = 0;   // 0..8 gas channels, 15 the instrument body
    quint8 eventByte = 1; // event code -10000 - eventByte
    quint16 valueCode = 0xFFFF;
};

struct TroubleRecord {
    quint8 channel = 0;
    quint8 eventByte = 0;
};

// A 256-byte alarm event block: header A, two unread bytes, the 4-byte
// records, then 0xFF up to the block end. With runToEnd the records are
// repeated until the block is full, so no end byte follows them.
QByteArray alarmEventBlock(const HeaderA &header, const std::vector<AlarmRecord> &records,
                           bool runToEnd = false);

// A 256-byte trouble event block: header A, two unread bytes, the 2-byte
// records, then 0xFF.
QByteArray troubleEventBlock(const HeaderA &header, const std::vector<TroubleRecord> &records);

// A 256-byte power block: counter, date and the on/off byte (1 = on).
QByteArray powerEventBlock(quint16 counter, const PackedDate &date, quint8 onOff);

// A 512-byte setting block: change date, the 5-character program number and
// the 501 setting bytes (shorter settings are padded with 0x00).
QByteArray settingEventBlock(const PackedDate &date, const QByteArray &pno, const QByteArray &settings);

} // namespace EventEncoders
