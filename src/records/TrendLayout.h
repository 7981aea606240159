#pragma once
// Byte layouts of the trend log blocks in the memory image, as tables of
// offset and width (big-endian numbers). Header A and header B are shared by
// the interval and the alarm trend; the data word and the trailer belong to the
// interval trend, the 16 KiB block and its sample to the alarm trend.

#include "records/BlockReader.h"
#include "records/LogBlockHeader.h"
#include "shared/modBinaryDump.h"

namespace TrendLayout {

inline constexpr quint8 kMark = 0xEE; // log block mark EE EE opens every block

// What an interval trend block is, by the type byte after its mark (mark + 4):
// header A, header B or the trailer; any other type opens a data block.
inline bool isHeaderA(quint8 type)
{
    return type == MemoryMap::HeaderTypeA || type == MemoryMap::HeaderTypeA2;
}
inline bool isHeaderB(quint8 type)
{
    return (type >= 0x12 && type <= 0x17) || (type >= 0x52 && type <= 0x57);
}
inline bool isTrailer(quint8 type)
{
    return type >= 0x22 && type <= 0x27;
}

// Header A and its gas entries: the layout every block kind shares.
namespace HeaderA = LogBlockHeader::HeaderA;
namespace GasEntry = LogBlockHeader::GasEntry;

// Header B, offsets from the mark.
namespace HeaderB {
inline constexpr BlockField LogNo{2, 2};
inline constexpr int kEntries = 4;
inline constexpr int kFailSkip = 24;
inline constexpr int kListedBase = 18;   // 18-23
inline constexpr int kUnlistedBase = 82; // 82-87
inline constexpr quint8 kTagH2 = 25;
inline constexpr quint8 kTagPRange = 26;
inline constexpr quint8 kTagCombi = 27;
} // namespace HeaderB

// One level entry of header B (14 bytes): six value codes and the A1H byte.
namespace LevelEntry {
inline constexpr int kSize = 14;
inline constexpr BlockField Level[6] = {{1, 2}, {3, 2}, {5, 2}, {7, 2}, {9, 2}, {11, 2}};
inline constexpr BlockField A1H{13, 1};
} // namespace LevelEntry

// The tag 25 item: the hydrogen channel's range (6 bytes).
namespace TagH2 {
inline constexpr int kSize = 6;
inline constexpr BlockField Full{1, 2};
inline constexpr BlockField Desit{3, 2};
inline constexpr BlockField PointUnit{5, 1};
} // namespace TagH2

// Interval data word (4 bytes; 20 for a common-data event).
namespace DataWord {
inline constexpr int kSize = 4;
inline constexpr BlockField Code{0, 2};  // run word: value code; event word: seconds
inline constexpr BlockField Kind{2, 1};  // kind in the high bits, channel in the low nibble
inline constexpr BlockField Count{3, 1}; // run word: repeat count; event word: event byte
inline constexpr BlockField Text{4, 16}; // common-data event only
inline constexpr int kRunMin = 0xC0;
inline constexpr int kEventMin = 0xB0;
inline constexpr int kCommonDataEvent = 140;
} // namespace DataWord

// Trailer, offsets from the mark.
namespace Trailer {
inline constexpr int kEntries = 4;
inline constexpr int kFailSkip = 27;
inline constexpr BlockField EndDate{1, 6}; // after the end code
inline constexpr quint8 kNoDate = 0xDD;
} // namespace Trailer

// One trailer entry (20 bytes), code 34-39.
namespace TrailerEntry {
inline constexpr int kSize = 20;
inline constexpr int kBase = 34;
inline constexpr BlockField Avr{1, 2};
inline constexpr BlockField Max{3, 2};
inline constexpr BlockField MaxDate{5, 6};
inline constexpr BlockField Min{11, 2};
inline constexpr BlockField MinDate{13, 6};
inline constexpr BlockField Signs{19, 1}; // bit 0 maximum negative, bit 1 minimum negative
} // namespace TrailerEntry

// The alarm trend block (16 KiB): headers, then 720 samples of 16 bytes.
namespace AlarmBlock {
inline constexpr int kSize = 16384;
inline constexpr int kSamples = 2432;
inline constexpr int kSampleCount = 720;
inline constexpr int kMoment = 361; // sample 361 (1-based) lies on the alarm moment
} // namespace AlarmBlock

namespace AlarmPoint {
inline constexpr int kSize = 16;
inline constexpr BlockField Mask{0, 1};
inline constexpr int kValues = 1; // six value codes, channels 0 to 5
inline constexpr BlockField Temperature{13, 2};
inline constexpr BlockField Signs{15, 1};
} // namespace AlarmPoint

namespace AlarmBlock {
// The bytes a recording lies on from the start of its block: the headers and
// every sample. The rest of the block is never written.
inline constexpr int kRecordingSize = kSamples + kSampleCount * AlarmPoint::kSize;
} // namespace AlarmBlock

} // namespace TrendLayout
