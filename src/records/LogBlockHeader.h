#pragma once
// The gas entries of a log block's header A, as the history and snapshot
// blocks carry them: 24 bytes each, opened by an entry code whose group names
// the gas slot (code minus the group's first code) and may set the log's
// bar-hole / bump-test flag. Both records decode an entry the same way; each
// then copies the fields into its own gas record.

#include <QByteArray>
#include <QString>

namespace LogBlockHeader {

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

struct GasEntry {
    int slot = -1;
    QString name;
    float full = 0;
    float desit = 0;
    qint16 point = 0;
    QString unit;
    float fullL = 0;
    float desitL = 0;
    qint16 pointL = 0;
    QString unitL;
    float ratio = 0;
    qint16 pos = 0;
};

// The slot of a gas entry code, -1 when the code ends the gas table. flag is
// set to the new value of the log's flag (0 for codes 2..7, 1 for 66..71) or
// -1 when the code leaves it.
int gasEntrySlot(int code, int &flag);
// Decodes the 24-byte entry at pos; false when it does not lie whole in the block.
bool readGasEntry(const QByteArray &block, int pos, GasEntry &entry);

// The unit of a point/unit byte's high nibble: "vol%", "%LEL", "ppm", "ppb",
// "%", else one blank.
QString unitText(int unitNibble);
// Splits a point/unit byte into its decimals (low nibble) and unit.
void pointUnit(int code, qint16 &decimals, QString &unit);

} // namespace LogBlockHeader
