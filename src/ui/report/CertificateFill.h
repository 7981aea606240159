#pragma once
// Filling a calibration report from the browse panel's grids, without a
// window: the issue date, the detector's identity from the summary grid and
// the six gas columns of the chosen calibration group of the browse table.
//
// The browse table shows each calibration in three rows: the header row
// (date, gas headers), the before row (readings before calibration, the
// calibration's record number in the hidden column 10) and the after row.

#include "records/CertificateStore.h"
#include "ui/report/CertificateFields.h"

#include <QString>

#include <array>
#include <optional>

class VsGridModel;

namespace CertificateFill {

// A reading the table shows for a gas that was not calibrated.
inline const QString kNoReading = QStringLiteral("-----");
inline const QString kManufacturer = QStringLiteral("SOVAR MELTO");
inline const QString kModel = QStringLiteral("MORVEX");
// Columns of the browse table.
inline constexpr int kDateColumn = 1;
inline constexpr int kFirstGasColumn = 3;
inline constexpr int kRecordColumn = 10;

// The calibration's record number (its cHistory SeqNo) in the before row;
// none when the cell holds no whole number of at least 1.
std::optional<qint64> RecordNumber(const VsGridModel &browse, int beforeRow);

// The issue date of a date cell: the date part of the table's general date
// text, read through the locale's date form whatever its order and blanks
// ("11 Mar 2024 07:41:50" gives "11 Mar 2024"). A cell that does not read as
// a date gives the text before its first blank when that blank is not the
// first character, else the whole text.
QString IssueDate(const QString &dateCell);

// The GAS and Range texts of a gas header: "CH4(100%LEL)" gives "CH4(%LEL)"
// and "0-100%LEL".
void SplitGasHeader(const QString &header, QString &gas, QString &range);

// Fills the date, the detector data and the gas columns of the group whose
// before row is beforeRow. A gas whose after reading is "-----" leaves its
// column empty; the others read "PASS", or "FAIL" where the stored
// calibration says the instrument failed that gas. A gas cell of the table
// that names the gas without its full scale takes the stored calibration's
// header (keeping the table's life-warning mark).
void FromGrids(CertificateFields &fields, const VsGridModel &browse, const VsGridModel &summary,
               int beforeRow, const CertificateStore::Calibration &calibration);

// The operator's texts of the fields, and back.
CertificateStore::Texts TextsOf(const CertificateFields &fields);
void SetTexts(CertificateFields &fields, const CertificateStore::Texts &texts);

} // namespace CertificateFill
