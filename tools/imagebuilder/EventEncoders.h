#pragma once
// Encoders of the four event blocks of the memory image, written from the
// block layouts (header A, alarm and trouble event records, power and setting
// records), so that the scanners and parsers are checked against an
// independent writer.

#include <QByteArray>

#include <array>
#include <vector>

namespace EventEncoders {

// Areas and block sizes of the event logs in the memory image.
constexpr int kPowerArea = 0x00000;
constexpr int kSettingArea = 0x10000;
constexpr int kAlarmEventArea = 0x60000;
constexpr int kTroubleEventArea = 0x70000;
constexpr int kAreaSize = 0x10000;
constexpr int kEventBlockSize = 256; // alarm, trouble and power blocks
constexpr int kSettingBlockSize = 512;

// Year - 2000, month, day, hours, minutes, seconds.
using PackedDate = std::array<quint8, 6>;

struct GasEntry {
    quint8 code = 2;         // 2..7, 34..39, 50..55, 66..71 (bar hole)
    QByteArray name;         // up to 10 characters, padded with blanks
    quint16 fullCode = 0;    // value code of the full scale
    quint16 fullCode_l = 0;  // value code of the second range's full scale
    quint16 desit = 1;       // resolution steps
    quint16 desit_l = 1;
    quint8 pointUnit = 0;    // decimals (low nibble) and unit code (high nibble)
    quint8 pointUnit_l = 0;
    quint16 ratio = 0xFEFE;  // raw ratio word, FE FE for none
    quint8 pos = 0;
};

struct HeaderA {
    quint16 logNo = 1;
    quint8 headerKind = 0x00;
    QByteArray userId;       // 16 characters, padded with 0 bytes
    QByteArray stationId;    // 16
    quint8 byte37 = 0;
    QByteArray serialNo;     // 20
    std::vector<GasEntry> gases;
    quint8 endCode = 9;
    PackedDate date{23, 1, 1, 0, 0, 0};
    quint8 lunchBreak = 0;
    quint16 interval = 60;
};

struct AlarmRecord {
    quint8 channel = 0;   // 0..8 gas channels, 15 the instrument body
    quint8 eventByte = 1; // event code -10000 - eventByte
    quint16 valueCode = 0xFFFF;
};

struct TroubleRecord {
    quint8 channel = 0;
    quint8 eventByte = 0;
};

// Header A alone, from the mark to the interval field.
QByteArray headerA(const HeaderA &header);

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
