// Numbering and storing calibration reports in a log database.
#include "records/CertificateStore.h"

#include "ReportFixture.h"

#include <limits>

using CertificateStore::Prepared;
using CertificateStore::Stored;
using CertificateStore::Texts;

namespace {

// Seven different texts from one tag, so that two swapped columns show up when the texts are
// compared.
Texts texts(const QString &tag)
{
    return Texts{tag + " lab", tag + " address", tag + " standard", tag + " trace",
                 tag + " env", tag + " obs",     tag + " exec"};
}

class CertificateStoreTest : public ReportFixture {
protected:
    // For calls that have to succeed; tests of a refusal call CertificateStore themselves. On a
    // failure the test is marked as failed and goes on with what Prepare left in p.
    Prepared prepare(qint64 relNo, qint64 seqNo)
    {
        Prepared p;
        QString error;
        EXPECT_TRUE(CertificateStore::Prepare(db, relNo, seqNo, p, &error)) << error.toStdString();
        return p;
    }
    // Passes the current identity each time. The result tells which one the report really carries,
    // and that differs for a report stored under an earlier identity.
    Stored store(qint64 relNo, qint64 seqNo, const Texts &t)
    {
        Stored s;
        QString error;
        EXPECT_TRUE(CertificateStore::Store(db, relNo, seqNo, certificateId, t, s, &error))
            << error.toStdString();
        return s;
    }
};

TEST_F(CertificateStoreTest, FirstReportOfADatabaseIsNumberOneWithEmptyTexts)
{
    EXPECT_EQ(counter(), "0");
    // The next number is the counter plus one, here 0 + 1. Preparing does not write it back; only
    // the store below moves the counter to 1.
    const Prepared p = prepare(7, 11);
    EXPECT_FALSE(p.existing);
    EXPECT_EQ(p.number, 1);
    EXPECT_EQ(p.texts, Texts());

    const Stored s = store(7, 11, texts("A"));
    EXPECT_FALSE(s.existing);
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.certificate, certificateId);
    EXPECT_EQ(counter(), "1");
    const QList<DbRow> r = rows("SELECT * FROM T_CERTIFICATE");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("C_NUMBER").toLongLong(), 1);
    EXPECT_EQ(r[0].value("CERTIFICATE").toString(), certificateId);
    EXPECT_EQ(r[0].value("RelNo").toLongLong(), 7);
    EXPECT_EQ(r[0].value("SeqNo").toLongLong(), 11);
    EXPECT_EQ(r[0].value("LABO_NAME").toString(), "A lab");
    EXPECT_EQ(r[0].value("EXECUTOR").toString(), "A exec");
    EXPECT_EQ(CertificateStore::NumberText(s.certificate, s.number), certificateId + "-1");
}

TEST_F(CertificateStoreTest, PreparedReportsThatAreNotStoredShowTheSameNumber)
{
    store(7, 11, texts("A"));
    EXPECT_EQ(prepare(7, 12).number, 2);
    EXPECT_EQ(prepare(7, 13).number, 2); // nothing was taken by the first
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(reportCount(), 1);
    // Calibration 13 is stored first and so takes number 2, although 12 was prepared before it; 12
    // is offered 3 from then on.
    EXPECT_EQ(store(7, 13, texts("B")).number, 2);
    EXPECT_EQ(prepare(7, 12).number, 3);
}

TEST_F(CertificateStoreTest, ReopenedReportKeepsNumberAndCounterAndTakesNewTexts)
{
    store(7, 11, texts("A"));
    // A report is found by RelNo and SeqNo together, so sharing SeqNo 11 does not make these two
    // the same.
    store(8, 11, texts("B")); // the same calibration record of another log is another report
    const Prepared again = prepare(7, 11);
    EXPECT_TRUE(again.existing);
    EXPECT_EQ(again.number, 1);
    EXPECT_EQ(again.certificate, certificateId);
    EXPECT_EQ(again.texts, texts("A"));

    const Stored s = store(7, 11, texts("C"));
    EXPECT_TRUE(s.existing);
    EXPECT_EQ(s.number, 1);
    // Two new reports brought the counter to 2; storing the first one again changes its texts
    // only.
    EXPECT_EQ(counter(), "2");
    EXPECT_EQ(reportCount(), 2);
    EXPECT_EQ(prepare(7, 11).texts, texts("C"));
    EXPECT_EQ(prepare(8, 11).texts, texts("B"));
}

TEST_F(CertificateStoreTest, ReportOfAnEarlierDatabaseIdentityKeepsItsOwn)
{
    exec("INSERT INTO T_CERTIFICATE (C_NUMBER, CERTIFICATE, RelNo, SeqNo) VALUES (5, 'OLD-ID', 3, 4)");
    const Prepared p = prepare(3, 4);
    EXPECT_TRUE(p.existing);
    EXPECT_EQ(CertificateStore::NumberText(p.certificate, p.number), "OLD-ID-5");
    // The current identity is passed in, but the stored one wins, so a report already given out
    // keeps the number printed on it.
    EXPECT_EQ(store(3, 4, texts("X")).certificate, "OLD-ID");
}

TEST_F(CertificateStoreTest, NewReportTakesTheTextsOfTheHighestNumber)
{
    // These two get numbers 1 and 2. Raising the first to 9 below makes the older row the highest,
    // and the counter follows so that the next number is 10.
    store(1, 1, texts("first"));
    store(1, 2, texts("second"));
    // The highest number, not the newest row nor the calibration's order.
    exec("UPDATE T_CERTIFICATE SET C_NUMBER = 9 WHERE SeqNo = 1");
    exec("UPDATE M_RIGHTUSE SET ADMIN = '9' WHERE OBJECT = 'CERTIFICATE_COUNT'");
    const Prepared p = prepare(2, 1);
    EXPECT_FALSE(p.existing);
    EXPECT_EQ(p.texts, texts("first"));
    EXPECT_EQ(p.number, 10);
}

TEST_F(CertificateStoreTest, ApostrophesAndLineBreaksAreStoredAsTyped)
{
    // A lone apostrophe and a doubled one are both among the texts: quoting by hand could break on
    // the first or turn the second into one.
    const Texts t{
        "O'Brien's lab", "1 King's Road\r\nL'Aquila", "EN 60079-29-1 'gas'", "'", "''", "it's\r\n'x'",
        "D'Arcy"};
    store(4, 4, t);
    EXPECT_EQ(prepare(4, 4).texts, t);
    EXPECT_EQ(prepare(4, 5).texts, t); // and as the next report's defaults
    const Texts u{"a'", "b'", "c'", "d'", "e'", "f'", "g'"};
    // The report exists by now, so this goes through the update of a row, where the first store
    // inserted one.
    store(4, 4, u);
    EXPECT_EQ(prepare(4, 4).texts, u);
}

TEST_F(CertificateStoreTest, NullTextsReadAsEmpty)
{
    // Leaves the text columns out, so they are NULL. They are read once as the report's own texts
    // and once as defaults for the next report.
    exec("INSERT INTO T_CERTIFICATE (C_NUMBER, CERTIFICATE, RelNo, SeqNo) VALUES (1, ?, 2, 3)",
         {certificateId});
    exec("UPDATE M_RIGHTUSE SET ADMIN = '1' WHERE OBJECT = 'CERTIFICATE_COUNT'");
    EXPECT_EQ(prepare(2, 3).texts, Texts());
    EXPECT_EQ(prepare(2, 4).texts, Texts());
}

TEST_F(CertificateStoreTest, CounterBeyondSixteenBitsCountsOn)
{
    // 32767 is the largest signed 16-bit value; the next number has to be 32768 and not wrap to a
    // negative one.
    exec("UPDATE M_RIGHTUSE SET ADMIN = '32767' WHERE OBJECT = 'CERTIFICATE_COUNT'");
    EXPECT_EQ(prepare(1, 1).number, 32768);
    EXPECT_EQ(store(1, 1, texts("A")).number, 32768);
    EXPECT_EQ(counter(), "32768");
}

TEST_F(CertificateStoreTest, UnreadableCounterContinuesAfterTheHighestStoredNumber)
{
    store(1, 1, texts("A"));
    store(1, 2, texts("B"));
    // Letters, nothing, a blank, a negative number and a fraction are all no usable count. The
    // highest stored number is 2, so each of them leads to 3.
    for (const char *bad : {"abc", "", " ", "-4", "1.5"}) {
        SCOPED_TRACE(bad);
        exec("UPDATE M_RIGHTUSE SET ADMIN = ? WHERE OBJECT = 'CERTIFICATE_COUNT'", {QString(bad)});
        EXPECT_EQ(prepare(1, 3).number, 3);
    }
    // The counter still holds the last bad value, 1.5; storing replaces it with the number just
    // taken.
    EXPECT_EQ(store(1, 3, texts("C")).number, 3);
    EXPECT_EQ(counter(), "3");

    // A missing counter row is made again.
    exec("DELETE FROM M_RIGHTUSE WHERE OBJECT = 'CERTIFICATE_COUNT'");
    EXPECT_EQ(store(1, 4, texts("D")).number, 4);
    EXPECT_EQ(counter(), "4");

    // Without any report the unreadable counter starts at 1.
    exec("DELETE FROM T_CERTIFICATE");
    exec("UPDATE M_RIGHTUSE SET ADMIN = 'x' WHERE OBJECT = 'CERTIFICATE_COUNT'");
    EXPECT_EQ(prepare(1, 1).number, 1);
}

TEST_F(CertificateStoreTest, UsedUpNumbersAreRefusedAndNothingIsWritten)
{
    // 2147483647, the largest 32-bit value: one more would overflow, so both calls refuse instead
    // of counting on.
    const QString last = QString::number(std::numeric_limits<qint32>::max());
    exec("UPDATE M_RIGHTUSE SET ADMIN = ? WHERE OBJECT = 'CERTIFICATE_COUNT'", {last});
    Prepared p;
    QString error;
    EXPECT_FALSE(CertificateStore::Prepare(db, 1, 1, p, &error));
    EXPECT_FALSE(error.isEmpty());
    Stored s;
    // Emptied so that the text checked next can only come from Store.
    error.clear();
    EXPECT_FALSE(CertificateStore::Store(db, 1, 1, certificateId, texts("A"), s, &error));
    EXPECT_TRUE(error.contains(last)) << error.toStdString();
    EXPECT_EQ(reportCount(), 0);
    EXPECT_EQ(counter(), last);
}

TEST_F(CertificateStoreTest, FailedStoreRollsBackAndKeepsTheNumberFree)
{
    // A row that already holds the next number makes the insert fail.
    exec("INSERT INTO T_CERTIFICATE (C_NUMBER, CERTIFICATE, RelNo, SeqNo) VALUES (1, 'X', 90, 90)");
    // The counter is at 0, so the new report would get number 1, which the row of calibration 90
    // already has. That row is the one report counted below.
    Stored s;
    QString error;
    EXPECT_FALSE(CertificateStore::Store(db, 1, 1, certificateId, texts("A"), s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(counter(), "0");
    EXPECT_EQ(reportCount(), 1);
    // No transaction may stay open after the failure, or later writes would become part of it.
    EXPECT_EQ(db.transactionDepth(), 0);

    // Once the obstacle is gone the same number is taken.
    exec("DELETE FROM T_CERTIFICATE");
    EXPECT_EQ(store(1, 1, texts("A")).number, 1);
}

TEST_F(CertificateStoreTest, FailedCounterUpdateUndoesTheInsertedReport)
{
    // The counter cannot be written: the report row goes with it.
    exec("CREATE TRIGGER no_count BEFORE UPDATE ON M_RIGHTUSE BEGIN SELECT RAISE(ABORT, 'counter locked'); "
         "END");
    // The insert itself succeeds here and only the counter's update fails, so a count of 0 reports
    // proves that both steps share one transaction.
    Stored s;
    QString error;
    EXPECT_FALSE(CertificateStore::Store(db, 1, 1, certificateId, texts("A"), s, &error));
    EXPECT_TRUE(error.contains("counter locked")) << error.toStdString();
    EXPECT_EQ(reportCount(), 0);
    EXPECT_EQ(counter(), "0");
}

TEST_F(CertificateStoreTest, CalibrationGivesJudgementsAndGasHeaders)
{
    std::vector<qint64> seqNos;
    // The three gases carry the judgements 0, 1 and 2. Only 1 counts as failed, so slot 1 alone is
    // true below.
    Gas co{"CO", 500, 0, "ppm", 0, 100, 0};
    Gas h2s{"H2S", 100, 1, "ppm", 0, 25, 1};
    Gas o2{"O2", 25, 1, "vol%", 20.9, 20.9, 2};
    storeHistory("SN", "ST", "US", {{"2024-03-01 09:00:00", {co, h2s, o2}}}, &seqNos);
    CertificateStore::Calibration cal;
    ASSERT_TRUE(CertificateStore::ReadCalibration(db, seqNos[0], cal));
    EXPECT_EQ(cal.failed, (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_EQ(cal.headers[0], "CO(500ppm)");
    EXPECT_EQ(cal.headers[1], "H2S(100.0ppm)");
    // A slot without a gas in a stored calibration has this placeholder as its header, unlike the
    // empty header of an unknown record.
    EXPECT_EQ(cal.headers[2], "O2(25.0vol%)");
    EXPECT_EQ(cal.headers[3], "----(---)");
    // An unknown record fails no gas and names none.
    ASSERT_TRUE(CertificateStore::ReadCalibration(db, 999, cal));
    // cal still held the failed H2S from the first read, so this also shows that reading an
    // unknown record clears the old result.
    EXPECT_EQ(cal.failed, (std::array<bool, 6>{}));
    EXPECT_EQ(cal.headers[0], "");
}

} // namespace
