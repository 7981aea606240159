/*
 * Numbers, loads and stores calibration reports through a LogDatabase the caller has opened.
 * Prepare and Store both look for an existing row with findReport first, and only when there is
 * none do they ask NextNumber for a number. Prepare reserves nothing, so the number it shows can
 * differ from the one Store takes later inside its transaction. The counter row is moved on only
 * by Store, after the new report has been inserted. ReadCalibration stands apart and turns a
 * calibration's row into the per-gas judgements and headers.
 */
#include "records/CertificateStore.h"

#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"

#include <limits>

namespace CertificateStore {

namespace {

// Shared by the reading in readCounter and the writing in Store; both must address the same
// M_RIGHTUSE row.
const QString kCounterKey = QStringLiteral("CERTIFICATE_COUNT");
// "No report number is left: ~1 reports have been issued."
constexpr int kNoNumberLeft = 19701;
constexpr qint64 kLargestNumber = std::numeric_limits<qint32>::max();

// Both report queries select this list, so textsOf finds its columns whichever of them filled the
// row. A further text field has to be added here, in textsOf and in both the UPDATE and the INSERT
// of Store, with the bound values in the order of their placeholders.
const QString kReportColumns =
    QStringLiteral("C_NUMBER, CERTIFICATE, LABO_NAME, LABO_ADDRESS, STANDARD, TRACEABILITY, ENVIRONMENTAL, "
                   "OBSERVATIONS, EXECUTOR");

bool fail(LogDatabase &db, QString *error)
{
    if (error)
        *error = db.lastError();
    return false;
}

// For refusals that are not database errors, where lastError would have no matching words.
bool failWith(const QString &text, QString *error)
{
    if (error)
        *error = text;
    return false;
}

Texts textsOf(const DbRow &row)
{
    // A Null field reads as the empty text.
    Texts t;
    t.laboName = row.value(QStringLiteral("LABO_NAME")).toString();
    t.laboAddress = row.value(QStringLiteral("LABO_ADDRESS")).toString();
    t.standard = row.value(QStringLiteral("STANDARD")).toString();
    t.traceability = row.value(QStringLiteral("TRACEABILITY")).toString();
    t.environmental = row.value(QStringLiteral("ENVIRONMENTAL")).toString();
    t.observations = row.value(QStringLiteral("OBSERVATIONS")).toString();
    t.executor = row.value(QStringLiteral("EXECUTOR")).toString();
    return t;
}

// False means the query failed; a report that does not exist is true with found false. Callers
// have to test both.
bool findReport(LogDatabase &db, qint64 relNo, qint64 seqNo, DbRow &row, bool &found)
{
    return db.selectFirst(
        QStringLiteral("SELECT %1 FROM T_CERTIFICATE WHERE RelNo = ? AND SeqNo = ?").arg(kReportColumns),
        {relNo, seqNo}, row, found);
}

// The counter row's text; found is false when the row is missing.
bool readCounter(LogDatabase &db, QString &text, bool &found)
{
    DbRow row;
    if (!db.selectFirst(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE OBJECT = ?"), {kCounterKey}, row,
                        found))
        return false;
    // A missing row and a Null ADMIN both give an empty text; found tells them apart.
    text = found ? row.value(QStringLiteral("ADMIN")).toString() : QString();
    return true;
}

} // namespace

QString NumberText(const QString &certificate, qint64 number)
{
    return certificate + QLatin1Char('-') + QString::number(number);
}

bool NextNumber(LogDatabase &db, qint64 &number, QString *error)
{
    QString text;
    bool found = false;
    if (!readCounter(db, text, found))
        return fail(db, error);
    bool numeric = false;
    // An empty or non-numeric text such as "12a" leaves numeric false, which leads to the fallback
    // below, as does "-3".
    qint64 last = text.trimmed().toLongLong(&numeric);
    if (!found || !numeric || last < 0) {
        // A counter that cannot be read continues after the reports that exist.
        QVariant highest;
        if (!db.scalar(QStringLiteral("SELECT MAX(C_NUMBER) FROM T_CERTIFICATE"), {}, highest))
            return fail(db, error);
        // MAX over an empty table is Null, so the first report of a database gets number 1.
        last = highest.isNull() ? 0 : highest.toLongLong();
    }
    // The limit is tested before adding: a last number of 2147483646 still yields 2147483647,
    // after which no more are given.
    if (last >= kLargestNumber)
        return failWith(modMain::LoadResText(kNoNumberLeft, last), error);
    number = last + 1;
    return true;
}

bool Prepare(LogDatabase &db, qint64 relNo, qint64 seqNo, Prepared &out, QString *error)
{
    out = Prepared();
    DbRow row;
    bool found = false;
    if (!findReport(db, relNo, seqNo, row, found))
        return fail(db, error);
    // An existing report keeps its own number and identity, so the counter is not consulted.
    if (found) {
        out.existing = true;
        out.certificate = row.value(QStringLiteral("CERTIFICATE")).toString();
        out.number = row.value(QStringLiteral("C_NUMBER")).toLongLong();
        out.texts = textsOf(row);
        return true;
    }
    // A new report starts from the texts of the last one issued.
    if (!db.selectFirst(QStringLiteral("SELECT %1 FROM T_CERTIFICATE WHERE C_NUMBER = "
                                       "(SELECT MAX(C_NUMBER) FROM T_CERTIFICATE)")
                            .arg(kReportColumns),
                        {}, row, found))
        return fail(db, error);
    // Only the texts are carried over; existing stays false and certificate empty, since the row
    // belongs to another calibration.
    if (found)
        out.texts = textsOf(row);
    return NextNumber(db, out.number, error);
}

bool Store(LogDatabase &db, qint64 relNo, qint64 seqNo, const QString &certificateId, const Texts &texts,
           Stored &out, QString *error)
{
    out = Stored();
    // Opened before the lookup, so that the search for an existing row, the choice of the number
    // and the writes belong to one transaction. The early returns below leave without a commit,
    // and each copies its error text before tx is destroyed.
    DbTransaction tx(db);
    if (!tx.isActive())
        return fail(db, error);
    DbRow row;
    bool found = false;
    if (!findReport(db, relNo, seqNo, row, found))
        return fail(db, error);
    if (found) {
        if (!db.exec(QStringLiteral("UPDATE T_CERTIFICATE SET LABO_NAME = ?, LABO_ADDRESS = ?, STANDARD = ?, "
                                    "TRACEABILITY = ?, ENVIRONMENTAL = ?, OBSERVATIONS = ?, EXECUTOR = ? "
                                    "WHERE RelNo = ? AND SeqNo = ?"),
                     {texts.laboName, texts.laboAddress, texts.standard, texts.traceability,
                      texts.environmental, texts.observations, texts.executor, relNo, seqNo}))
            return fail(db, error);
        // Taken from the stored row, not from certificateId, because the UPDATE leaves the
        // report's identity as it was.
        out.existing = true;
        out.certificate = row.value(QStringLiteral("CERTIFICATE")).toString();
        out.number = row.value(QStringLiteral("C_NUMBER")).toLongLong();
    } else {
        qint64 n = 0;
        // NextNumber has already filled error; calling fail here would replace its "no number
        // left" text with the database's last error.
        if (!NextNumber(db, n, error))
            return false;
        if (!db.exec(QStringLiteral("INSERT INTO T_CERTIFICATE (RelNo, SeqNo, C_NUMBER, CERTIFICATE, "
                                    "LABO_NAME, LABO_ADDRESS, STANDARD, TRACEABILITY, ENVIRONMENTAL, "
                                    "OBSERVATIONS, EXECUTOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {relNo, seqNo, n, certificateId, texts.laboName, texts.laboAddress, texts.standard,
                      texts.traceability, texts.environmental, texts.observations, texts.executor}))
            return fail(db, error);
        // Read again because NextNumber does not tell whether the counter row exists. An UPDATE of
        // a missing row succeeds without changing anything, and the number would not be recorded;
        // hence the INSERT in that case.
        QString counter;
        bool counterFound = false;
        if (!readCounter(db, counter, counterFound))
            return fail(db, error);
        const bool counted =
            counterFound ? db.exec(QStringLiteral("UPDATE M_RIGHTUSE SET ADMIN = ? WHERE OBJECT = ?"),
                                   {QString::number(n), kCounterKey})
                         : db.exec(QStringLiteral("INSERT INTO M_RIGHTUSE (OBJECT, ADMIN) VALUES (?, ?)"),
                                   {kCounterKey, QString::number(n)});
        if (!counted)
            return fail(db, error);
        out.certificate = certificateId;
        out.number = n;
    }
    // out is filled before this point, so its content counts only when Store returns true.
    if (!tx.commit())
        return fail(db, error);
    return true;
}

bool ReadCalibration(LogDatabase &db, qint64 seqNo, Calibration &out, QString *error)
{
    out = Calibration();
    DbRow row;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT * FROM cHistory WHERE SeqNo = ?"), {seqNo}, row, found))
        return fail(db, error);
    // No row is not an error: out keeps the defaults set above.
    if (!found)
        return true;
    for (int g = 0; g < int(out.failed.size()); ++g) {
        // Slots count from 0 but columns from 1: slot 0 reads Gas1Judge, Gas1Name, Gas1Unit,
        // Gas1Full and Gas1Point.
        const QString p = QStringLiteral("Gas%1").arg(g + 1);
        const QVariant judge = row.value(p + QStringLiteral("Judge"));
        // Only a stored 1 means failed; Null and every other value count as not failed.
        out.failed[size_t(g)] = !judge.isNull() && judge.toLongLong() == 1;
        out.headers[size_t(g)] = modGasCommon::GasHeaderText(row.value(p + QStringLiteral("Name")).toString(),
                                                             row.value(p + QStringLiteral("Unit")).toString(),
                                                             row.value(p + QStringLiteral("Full")).toFloat(),
                                                             row.value(p + QStringLiteral("Point")).toInt());
    }
    return true;
}

} // namespace CertificateStore
