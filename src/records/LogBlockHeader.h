#pragma once
// The gas entries of a log block's header A, as the history and snapshot
// blocks carry them: 24 bytes each, opened by an entry code whose group names
// the gas slot (code minus the group's first code) and may set the log's
// bar-hole / bump-test flag. Both records decode an entry the same way; each
// then copies the fields into its own gas record.

#include "records/TrendRecordParts.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace LogBlockHeader {

// Header A, from the block's first byte.
namespace HeaderA {
constexpr int LogNo = 2;         // 2 bytes, big-endian
constexpr int UserId = 5;        // 16 text bytes
constexpr int StationId = 21;    // 16 text bytes
constexpr int SerialNo = 38;     // 20 text bytes
constexpr int IdLength = 16;
constexpr int SerialLength = 20;
constexpr int GasEntries = 58;   // first gas entry
constexpr int DateSize = 6;
constexpr int FailureSkip = 92;  // a header that fails moves the position this far on
} // namespace HeaderA

constexpr int kGasEntrySize = 24;
constexpr float kNotUsedRatio = -10254.0f;

// Gas entry layout, offsets from the entry code.
namespace GasEntryField {
constexpr int Name = 1;          // 10 text bytes
constexpr int NameLength = 10;
constexpr int Full = 11;         // value code
constexpr int FullL = 13;        // value code, second range
constexpr int Desit = 15;        // step count
constexpr int DesitL = 17;       // step count, second range
constexpr int PointUnit = 19;
constexpr int PointUnitL = 20;
constexpr int Ratio = 21;        // extended value code, FE FE = not used
constexpr int Pos = 23;
} // namespace GasEntryField

// Bounds-checked reads of a block.
inline bool has(const QByteArray &b, int pos, int count)
{
    return pos >= 0 && count >= 0 && qint64(pos) + count <= b.size();
}
inline int u8(const QByteArray &b, int pos) { return quint8(b[pos]); }
inline int u16(const QByteArray &b, int pos) { return quint8(b[pos]) * 256 + quint8(b[pos + 1]); }

// The identity fields of header A at base: the log number and the user,
// station and serial texts (a blank one becomes its row of dashes). False
// when they do not lie in the block; the outputs are then not all set.
bool readIdentity(const QByteArray &b, int base, qint32 &logNo, QString &userId, QString &stationId,
                  QString &serialNo);

// The slot of a gas entry code, -1 when the code ends the gas table. flag is
// set to the new value of the log's flag (0 for codes 2..7, 1 for 66..71) or
// -1 when the code leaves it.
int gasEntrySlot(int code, int &flag);
// Decodes the 24-byte entry at pos into the gas slot it names (Port = the
// slot, Enable set); false, with nothing changed, when the entry does not lie
// whole in the block. slot is the entry code's slot (-1: not a gas entry code).
bool readGasEntry(const QByteArray &block, int pos, LogGasSlot &gas);

// The unit of a point/unit byte's high nibble: "vol%", "%LEL", "ppm", "ppb",
// "%", else one blank.
QString unitText(int unitNibble);
// Splits a point/unit byte into its decimals (low nibble) and unit.
void pointUnit(int code, qint16 &decimals, QString &unit);

// The first slot of gas whose Port is port; -1 when none is.
inline int portSlot(std::span<const LogGasSlot> gas, int port)
{
    for (size_t s = 0; s < gas.size(); ++s)
        if (gas[s].Port == port)
            return int(s);
    return -1;
}

} // namespace LogBlockHeader
