#pragma once
// Trend cache files: the samples of a trend log live in a file of its own,
// <data folder>/yy/mm/<safe log name>.Das, one 42-byte little-endian record
// per sample time:
//
// | offset | size | field                                                  |
// |--------|------|--------------------------------------------------------|
// | 0      | 8    | sample time: double, days since 1899-12-30             |
// | 8      | 4x8  | values of gases 1..8: float, gas k at 8 + 4 * (k - 1)  |
// | 40     | 2    | flag word: bit k - 1 set = gas k in its second range    |
//
// A stored 0.0 means "never written" (records and gases not written are zero
// bytes); a measured 0 is stored as -20000 so it can be told apart.

#include "shared/OaDate.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>

namespace modTrendFile {

constexpr int RecordSize = 42;
constexpr int GasCount = 8;
constexpr int ValuesOffset = 8;
constexpr int FlagsOffset = 40;
constexpr float StoredZero = -20000.0f; // how a measured 0 is stored
constexpr float NoData = -10000.0f;     // how a never-written value reads

// Writes one value of record (1-based) for gas (1..8) into a file open for
// reading and writing: rewrites the record's date, stores the value (0 as
// -20000) and ORs flagBits into the flag word (bits are never cleared).
// Writing past the end grows the file with zero records. False on a bad
// record or gas number or a file error.
bool WriteTrendValue(QIODevice &file, qint64 record, int gas, float value, OaDate date, int flagBits,
                     QString *error = nullptr);

// Reads one value: a stored 0.0 gives -10000, -20000 gives 0, anything else
// as stored; secondRange is the gas's bit of the flag word. Bytes beyond the
// end of the file read as zero.
bool ReadTrendValue(QIODevice &file, qint64 record, int gas, float &value, bool &secondRange,
                    QString *error = nullptr);

// One whole record, with the value rules applied to every gas.
struct TrendRecord {
    OaDate date;
    std::array<float, GasCount> values{};
    quint16 flags = 0;
    bool secondRange(int gas) const { return gas >= 1 && gas <= GasCount && (flags >> (gas - 1)) & 1; }
};
bool ReadTrendRecord(QIODevice &file, qint64 record, TrendRecord &out, QString *error = nullptr);

// Number of whole records in the file (its length / 42).
qint64 TrendRecordCount(const QIODevice &file);

// The text with each of * < > : \ / ? | " and each character of code 0..19
// replaced by "_"; everything else and the length stay.
QString SafeFileName(const QString &text);

// The trend file of a log: dataFolder/yy/mm/SafeFileName(logName).Das, yy
// and mm taken from the log's folder key "mm/yy". The key comes from the
// database, so anything but two digits, "/" and two digits is refused (an
// empty path then) and can never lead outside the data folder.
QString TrendFilePath(const QString &dataFolder, const QString &folderId, const QString &logName);

// Deletes a folder with all its files and subfolders. Errors do not stop it:
// read-only files and whatever cannot be removed stay, and are returned.
// A folder that does not exist gives an empty list.
QStringList DeleteFolder(const QString &path);

} // namespace modTrendFile
