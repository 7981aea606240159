#pragma once
// The calibration reports of the log database, without widgets: finding the
// report of one calibration (or the defaults of a new one), its number, the
// instrument's judgement of each gas, and storing a printed report.
//
// A report is identified by the pair (RelNo, SeqNo): the Log_head row of the
// browsed calibration history and the cHistory row of the calibration. Report
// numbers run per database: M_RIGHTUSE's CERTIFICATE_COUNT row holds, as
// text, the number of the last issued report. Storing a report is one
// transaction: the next number is taken inside it, the T_CERTIFICATE row
// inserted (or its texts updated) and the counter advanced together, so a
// failure leaves both as they were and the number stays free.

#include <QString>

#include <array>

class LogDatabase;

namespace CertificateStore {

// The operator's texts of a report, lines separated by CR LF.
struct Texts {
    QString laboName, laboAddress, standard, traceability, environmental, observations, executor;
    bool operator==(const Texts &) const = default;
};

// What the report window shows before the operator types.
struct Prepared {
    // A report of this calibration is stored already: its number and texts.
    bool existing = false;
    // The identity part of the number: the stored row's CERTIFICATE for an
    // existing report, else empty (the caller uses the database's identity).
    QString certificate;
    // The stored number, or the number a new report would take now.
    qint64 number = 0;
    // The stored texts, or those of the highest-numbered report as defaults
    // (empty in a database without reports).
    Texts texts;
};

// The result of a store.
struct Stored {
    bool existing = false; // the texts of an earlier report were updated
    QString certificate;
    qint64 number = 0;
};

// Reads the stored report of (relNo, seqNo) or, for a new one, the defaults
// and the number it would take. Nothing is written. False with the cause on a
// database failure or when no number is left.
bool Prepare(LogDatabase &db, qint64 relNo, qint64 seqNo, Prepared &out, QString *error = nullptr);

// Stores the report of (relNo, seqNo) in one transaction: an existing row
// gets the texts (number and counter unchanged); otherwise the next number is
// taken, the row inserted with certificateId and the counter advanced. False
// with the cause when anything failed; then nothing is changed.
bool Store(LogDatabase &db, qint64 relNo, qint64 seqNo, const QString &certificateId, const Texts &texts,
           Stored &out, QString *error = nullptr);

// The number a new report takes: the counter plus 1. A counter that is
// missing, not a whole number or negative stands for the highest stored
// number. False when the numbers are used up (the counter at the largest
// 32-bit value) or the database could not be read.
bool NextNumber(LogDatabase &db, qint64 &number, QString *error = nullptr);

// What a report takes from the stored calibration itself (cHistory row
// seqNo), per gas slot 0..5: whether the instrument recorded the calibration
// of that gas as failed (judgement 1), and the gas's header, name and full
// scale with its unit ("CH4(100%LEL)", "----(---)" for no gas). A missing
// row leaves every gas not failed and without a header.
struct Calibration {
    std::array<bool, 6> failed{};
    std::array<QString, 6> headers;
};
bool ReadCalibration(LogDatabase &db, qint64 seqNo, Calibration &out, QString *error = nullptr);

// "<identity>-<number>", as the report shows and prints it.
QString NumberText(const QString &certificate, qint64 number);

} // namespace CertificateStore
