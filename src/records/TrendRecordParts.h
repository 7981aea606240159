#pragma once
// What the interval trend and the alarm trend records share: the gas slot and
// header fields, and the parsers of the header A and header B blocks, which
// both kinds read with the same layout and only a few differences (options).

#include "records/LogHead.h"
#include "records/TrendFileJournal.h"
#include "shared/OaDate.h"
#include "shared/modTrendFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <span>

// One slot of a trend record's gas table: the shared gas group of the
// Log_head row, plus the channel the slot answers to (Port, not stored).
struct LogGasSlot : LogGasRecord {
    int Port = -10000;

    LogGasSlot() { clear(); }
    // The cleared state of a trend record's slot; Pos is kept, as the records'
    // ClearDatas keep it.
    void clear()
    {
        const int pos = Pos;
        static_cast<LogGasRecord &>(*this) = LogGasRecord();
        Point = Point_l = PRange = Combi = Port = -10000;
        Pos = pos;
    }
};

// Header fields of a trend record.
struct TrendHeader {
    QString Names;
    qint32 LogNo = 0;
    OaDate Dates = OaDate::missing();
    OaDate Last = OaDate::missing();
    QString UserID;
    QString StationID;
    QString SerialNo;
    QString FolderID;
    qint32 Interval = 0;
    qint16 BarHole = 0; // Log_head Sampling
    qint64 Dcount = 0;
    qint16 LunchBreak = 0;
    float H2Full = 0;
    float H2Desit = 0;
    int H2Point = 0;
    QString H2Unit = QStringLiteral("0");

    // The cleared state; LogNo is kept as both records' ClearDatas keep it.
    void clear();
};

namespace TrendParts {

inline constexpr int kTemperatureSlot = 6;
inline constexpr int kHydrogenSlot = 7;
inline constexpr float kNoData = -10000.0f;

// The instrument's value code: count (low 15 bits) and range flag, or a sentinel.
struct WordValue {
    qint32 value = 0;
    qint16 range = 0;
    bool sentinel = false;
};
WordValue decodeWord(quint8 hi, quint8 lo);

// A value code scaled by the range its bit 15 selects; sentinels unchanged.
// secondRange tells whether the second range was used (false for a sentinel).
float scaledValue(quint8 hi, quint8 lo, float desit, float desitL, bool *secondRange = nullptr);

struct HeaderAOptions {
    QString namePrefix;       // "iv" or "al"
    bool barHole45 = false;   // 45 s accepted for a bar-hole log
    bool debugExempt = false; // the debug switch lifts the interval check
    bool makeFolders = true;  // false: no trend file is written (a store without a database)
};

// Header A into head and gasSlots 0..6 (6: the temperature channel). On failure
// st has moved kFailSkip past where parsing stopped; the fields parsed so far stay.
bool parseHeaderA(const QByteArray &data, int &st, TrendHeader &head, std::span<LogGasSlot> gasSlots,
                  const HeaderAOptions &options);

struct HeaderBOptions {
    bool unlistedInLists = true;        // entries 82-87 take tag 26/27 bytes too
    LogGasSlot *hydrogenSlot = nullptr; // slot the tag 25 item fills, if any
};

bool parseHeaderB(const QByteArray &data, int &st, TrendHeader &head, std::span<LogGasSlot> gasSlots,
                  const HeaderBOptions &options);

// The interval check of header A.
bool intervalAccepted(qint32 interval, bool barHole, bool allow45);

// DataFolder/yy/mm for a FolderID "mm/yy"; empty when the FolderID is not two
// digit pairs (it may come from the database, so it never becomes a path unchecked).
QString trendFolder(const QString &folderId);
// The trend file of a log; empty when folder or name cannot make one.
QString trendFilePath(const QString &folderId, const QString &names);
// Makes DataFolder/yy and DataFolder/yy/mm; false when that fails.
bool makeTrendFolders(const QString &folderId);

// The trend file of one log while the scan writes it: held in memory and
// written back whole, so that a sample costs no file seek. The file is not
// truncated: what it held before stays unless a record is written over.
class TrendFileWriter {
public:
    // Loads the file (an absent one starts empty); false when path is empty or
    // an existing file cannot be read. The journal, when given, learns of the
    // file before anything is written to it.
    bool open(const QString &path, TrendFileJournal *journal = nullptr);
    QIODevice &device() { return m_buffer; }
    // Writes the content back; false when the file cannot be written. A file
    // whose content the scan left as it was is not written again (the same
    // log stored before): a failing disk can then never cut it short. With a
    // journal kept off the disk nothing is written.
    bool commit();
    // The system's error number of the last open or commit that failed (0
    // when none did); the journal, when given, learns it too.
    int systemError() const { return m_systemError; }

private:
    bool failed(int error);

    QString m_path;
    TrendFileJournal *m_journal = nullptr;
    int m_systemError = 0;
    QByteArray m_bytes;
    QByteArray m_before;
    bool m_existed = false;
    QBuffer m_buffer;
};

// The trend file of one log while a reload walks its records: read whole in
// one go, so that a record costs no file seek or size query.
class TrendFileReader {
public:
    // False with a reason when path is empty or the file cannot be read.
    bool open(const QString &path, QString *error = nullptr);
    // Whole records held (a cut last record is not one).
    qint64 count() const;
    // Record 1..count() under the trend file's value rules.
    bool read(qint64 record, modTrendFile::TrendRecord &out, QString *error = nullptr);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

} // namespace TrendParts
