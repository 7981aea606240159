/*
 * Opens the log database before a test and closes it afterwards, and offers one insert helper for
 * each shape of row a chronology is built from. A test stores a head first and hands the returned
 * SeqNo to the detail helpers, which write it as RelNo. Heads and details are numbered by two
 * separate counters, so numbers follow the order of the calls and tests can name a row by its
 * number.
 */
#pragma once
// A fresh log database for one time-panel test, filled row by row: log heads
// of one serial number and the events under them.

#include "support/LogStoreFixture.h"

#include <vector>

class TimeFixture : public LogStoreFixture {
protected:
    TimeFixture() : LogStoreFixture(0) {}
    void SetUp() override
    {
        // The base comes first because the database is opened at the path it provides; TearDown
        // goes the other way and closes the database before the base clears up.
        LogStoreFixture::SetUp();
        ASSERT_TRUE(db.open(dbPath));
    }
    void TearDown() override
    {
        db.close();
        LogStoreFixture::TearDown();
    }

    // A log head; gases as {name, unit} pairs in gas order.
    qint64 head(const QString &serial, int types, const QString &dates, const QVariant &last = {},
                const std::vector<std::pair<QString, QString>> &gases = {})
    {
        // Counted up before use, so the first head of a test is number 1.
        const qint64 seq = ++m_seq;
        exec(QStringLiteral(
                 "INSERT INTO Log_head (SeqNo, SerialNo, Types, Dates, Last) VALUES (?, ?, ?, ?, ?)"),
             {seq, serial, types, dates, last});
        // Gas columns are numbered from 1, the list from 0. One arg call fills both places of %1.
        // Columns past the end of the list are not written.
        for (size_t g = 0; g < gases.size(); ++g)
            exec(
                QStringLiteral("UPDATE Log_head SET Gas%1Name = ?, Gas%1Unit = ? WHERE SeqNo = ?").arg(g + 1),
                {gases[g].first, gases[g].second, seq});
        return seq;
    }
    void power(qint64 rel, const QString &dates, bool on)
    {
        // Power_Type holds -1 for on and 0 for off.
        exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, ?, ?, ?)"),
             {++m_detail, rel, dates, on ? -1 : 0});
    }
    void setting(qint64 rel, const QString &changeDate, const QString &stored)
    {
        exec(
            QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, ChangeDate, Dates) VALUES (?, ?, ?, ?)"),
            {++m_detail, rel, changeDate, stored});
    }
    void event(const char *table, qint64 rel, const QString &dates, int gasNo, const QString &gasName,
               int code)
    {
        // A table name can't be bound as a parameter, so it is put into the text; the values are
        // all bound.
        exec(QStringLiteral(
                 "INSERT INTO %1 (SeqNo, RelNo, Dates, GasNo, GasName, Alarm_Type) VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(QLatin1String(table)),
             {++m_detail, rel, dates, gasNo, gasName, code});
    }
    // An interval event with the codes of gases 1 to codes.size(); the rest -10000.
    void intervalEvent(qint64 rel, const QString &dates, const std::vector<int> &codes)
    {
        // Three leading values and always eight codes make up the eleven placeholders. Codes past
        // the eighth would be dropped.
        QVariantList params{++m_detail, rel, dates};
        for (int g = 0; g < 8; ++g)
            params << (size_t(g) < codes.size() ? codes[size_t(g)] : -10000);
        exec(QStringLiteral(
                 "INSERT INTO Interval_Event (SeqNo, RelNo, Datetimes, Gas1Event, Gas2Event, Gas3Event, "
                 "Gas4Event, Gas5Event, Gas6Event, Gas7Event, Gas8Event) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?)"),
             params);
    }
    // A calibration or bump test row; gases as {name, unit, before}.
    void history(const char *table, qint64 rel, const QString &dates,
                 const std::vector<std::tuple<QString, QString, double>> &gases)
    {
        // Kept in a variable because the updates below need the same number to find the row again.
        const qint64 seq = ++m_detail;
        exec(
            QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, Dates) VALUES (?, ?, ?)").arg(QLatin1String(table)),
            {seq, rel, dates});
        for (int g = 0; g < 8; ++g) {
            const bool has = size_t(g) < gases.size();
            // Each arg call fills the lowest number still open: the table goes to %1 first, then
            // the gas number to all three places of %2.
            exec(QStringLiteral("UPDATE %1 SET Gas%2Name = ?, Gas%2Unit = ?, Gas%2Before = ? WHERE SeqNo = ?")
                     .arg(QLatin1String(table))
                     .arg(g + 1),
                 {has ? std::get<0>(gases[size_t(g)]) : QString(),
                  has ? std::get<1>(gases[size_t(g)]) : QString(),
                  has ? std::get<2>(gases[size_t(g)]) : -10000.0, seq});
        }
    }

    LogDatabase db;

private:
    qint64 m_seq = 0;
    // Shared by all the detail tables, so a number is used once across them, in the order of
    // storing.
    qint64 m_detail = 0;
};
