#pragma once
// What the interval trend and the alarm trend records share: the gas slot and
// header fields, and the parsers of the header A and header B blocks, which
// both kinds read with the same layout and only a few differences (options).

#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>

#include <span>

// One slot of a trend record's gas table; the field names are the Log_head gas
// column suffixes (Stel and Twa hold the STEL and TWA columns).
struct LogGasSlot {
    QString Name;
    float Full = -10000;
    float Desit = -10000;
    qint16 Point = -10000;
    QString Unit;
    float Avr = -10000;
    float Max = -10000;
    float Min = -10000;
    OaDate MaxDate = OaDate::missing();
    OaDate MinDate = OaDate::missing();
    bool Enable = false;
    float Warning = -10000;
    float Alarm = -10000;
    float AlarmH = -10000;
    float Stel = -10000;
    float Twa = -10000;
    bool A1H = false;
    qint16 LoFlag = 0;
    float Ratio = -10000;
    float Full_l = -10000;
    float Desit_l = -10000;
    qint16 Point_l = -10000;
    QString Unit_l;
    qint16 Port = -10000;
    qint16 Pos = 0;
    float LowerLimit = -10000;
    qint16 PRange = -10000;
    qint16 Combi = -10000;

    // The cleared state; Pos is kept, as the records' ClearDatas keep it.
    void clear()
    {
        const qint16 pos = Pos;
        *this = LogGasSlot();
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
    qint16 H2Point = 0;
    QString H2Unit = QStringLiteral("0");

    // The cleared state; LogNo is kept as both records' ClearDatas keep it.
    void clear();
};

namespace TrendParts {

inline constexpr int kTemperatureSlot = 6;
inline constexpr int kHydrogenSlot = 7;
inline constexpr float kNoData = -10000.0f;

// The point/unit byte: decimals in the low nibble, the unit code in the high one.
void PointUnit(quint8 dat, qint16 &pt, QString &unit);

// A value code scaled by the range its bit 15 selects; sentinels unchanged.
// secondRange tells whether the second range was used (false for a sentinel).
float scaledValue(quint8 hi, quint8 lo, float desit, float desitL, bool *secondRange = nullptr);

struct HeaderAOptions {
    QString namePrefix;          // "iv" or "al"
    bool barHole45 = false;      // 45 s accepted for a bar-hole log
    bool debugExempt = false;    // the debug switch lifts the interval check
};

// Header A into head and gasSlots 0..6 (6: the temperature channel). On failure
// st has moved kFailSkip past where parsing stopped; the fields parsed so far stay.
bool parseHeaderA(const QByteArray &data, int &st, TrendHeader &head, std::span<LogGasSlot> gasSlots,
                  const HeaderAOptions &options);

struct HeaderBOptions {
    bool unlistedInLists = true; // entries 82-87 take tag 26/27 bytes too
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

} // namespace TrendParts
