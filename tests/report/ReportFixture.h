/*
 * Each test gets a database opened by the program's own startup code, with its path and report
 * identity put into AppGlobals for the code under test. The fixture keeps a second way in, its own
 * connection db, through which the helpers store histories and read results. TearDown closes that
 * connection and empties the globals, which would otherwise carry over into the next test.
 */
#pragma once
// A log database as the main window opens it (schema, report identity and
// counter rows), in a folder of its own, with stored calibration histories
// made from plain rows and quick SQL on the database.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/ShellStartup.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

#include <vector>

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp, and googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(dir.isValid());
        const ShellStartup::OpenOutcome out = ShellStartup::OpenLogDatabase(dir.filePath("root"), lock);
        ASSERT_EQ(out.state, ShellStartup::OpenOutcome::State::Ready) << out.message.toStdString();
        dbPath = out.databasePath;
        certificateId = out.certificateId;
        AppGlobals::AppFolder = dir.path();
        AppGlobals::DatabasePath = dbPath;
        AppGlobals::CertificateId = certificateId;
        ASSERT_TRUE(db.open(dbPath));
    }
    void TearDown() override
    {
        db.close();
        AppGlobals::DatabasePath.clear();
        AppGlobals::AppFolder.clear();
        AppGlobals::CertificateId.clear();
    }

    // A failed query fails the test with the database's message but does not stop it; the caller
    // goes on with whatever is in the list.
    QList<DbRow> rows(const QString &sql, const QVariantList &params = {})
    {
        QList<DbRow> out;
        EXPECT_TRUE(db.select(sql, params, out)) << db.lastError().toStdString();
        return out;
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        QVariant v;
        EXPECT_TRUE(db.scalar(sql, params, v)) << db.lastError().toStdString();
        return v;
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        // ASSERT only leaves this helper, so the calling test continues after a failed statement.
        ASSERT_TRUE(db.exec(sql, params)) << db.lastError().toStdString();
    }
    QString counter()
    {
        return scalar(QStringLiteral("SELECT ADMIN FROM M_RIGHTUSE WHERE OBJECT = 'CERTIFICATE_COUNT'"))
            .toString();
    }
    qint64 reportCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM T_CERTIFICATE")).toLongLong(); }

    // One gas of one stored calibration: its definition and readings.
    struct Gas {
        QString name; // empty: the slot has no gas
        double full = 0;
        int point = 0; // decimals
        QString unit;
        double before = -10000, after = -10000;
        int judge = 0; // 0 pass, 1 fail
    };
    // Stores a calibration history log (Log_head, Types 3) with one cHistory
    // row per calibration; answers the Log_head SeqNo. seqNos gets the
    // record numbers in the order given.
    qint64 storeHistory(const QString &serial, const QString &station, const QString &user,
                        const std::vector<std::pair<QString, std::vector<Gas>>> &calibrations,
                        std::vector<qint64> *seqNos = nullptr)
    {
        // The head's number is taken first because each calibration row refers to it in RelNo.
        const qint64 head = db.nextSeqNo(QStringLiteral("Log_head"));
        EXPECT_TRUE(
            db.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Model, Types, Names, Dates, SerialNo, "
                                   "StationID, UserID, FolderID) VALUES (?, 'MORVEX', 3, "
                                   "'Calibration History', '2024-03-10 08:00:00', ?, ?, ?, '2024/03')"),
                    {head, serial, station, user}))
            << db.lastError().toStdString();
        for (const auto &cal : calibrations) {
            const qint64 seq = db.nextSeqNo(QStringLiteral("cHistory"));
            // Names and values are built side by side and matched by position alone, so a column
            // added to one list needs its value at the same place in the other.
            QStringList cols{QStringLiteral("SeqNo"),     QStringLiteral("RelNo"),
                             QStringLiteral("Dates"),     QStringLiteral("SerialNo"),
                             QStringLiteral("StationID"), QStringLiteral("UserID")};
            QVariantList values{seq, head, cal.first, serial, station, user};
            // Seven slots are written for each calibration, however many gases are given: with two
            // gases, slots 3 to 7 are filled from a default Gas, and an eighth gas would be
            // ignored.
            for (int g = 0; g < 7; ++g) {
                const QString p = QStringLiteral("Gas%1").arg(g + 1);
                const Gas gas = g < int(cal.second.size()) ? cal.second[size_t(g)] : Gas();
                cols << p + "Name" << p + "Full" << p + "Desit" << p + "Point" << p + "Unit" << p + "Enable"
                     << p + "Before" << p + "After" << p + "Judge" << p + "LoFlag" << p + "LifeWarning";
                // A slot without a gas name gets NULL as its name and 0 in Enable; a named one
                // gets -1 there.
                values << (gas.name.isEmpty() ? QVariant() : QVariant(gas.name)) << gas.full << 1 << gas.point
                       << gas.unit << (gas.name.isEmpty() ? 0 : -1) << gas.before << gas.after << gas.judge
                       << 0 << 0;
            }
            // One mark per column: 6 common ones and 7 times 11 for the gases make 83. The values
            // are bound, so a user name with an apostrophe needs no quoting.
            QString marks;
            for (int i = 0; i < cols.size(); ++i)
                marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            EXPECT_TRUE(db.exec(
                QStringLiteral("INSERT INTO cHistory (%1) VALUES (%2)").arg(cols.join(','), marks), values))
                << db.lastError().toStdString();
            // Added even if the insert failed, so the numbers stay in step with the calibrations
            // given.
            if (seqNos)
                seqNos->push_back(seq);
        }
        return head;
    }

    // Declared before the lock and the connection and so destroyed after them: the folder is
    // removed only when both are gone.
    QTemporaryDir dir;
    // A member, not a local of SetUp, so that it lives as long as the test does.
    ShellStartup::DatabaseLock lock;
    QString dbPath, certificateId;
    LogDatabase db;
};
