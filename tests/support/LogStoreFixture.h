#pragma once
// A fresh log database in a folder of its own for one store test, with the
// program folder and database path pointed at it, an instrument to hand the
// records, and quick SQL on the database.

#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/StoreDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class LogStoreFixture : public ::testing::Test {
protected:
    explicit LogStoreFixture(qint32 romNumber) : m_romNumber(romNumber) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppGlobals::AppFolder = dir.path();
        dbPath = dir.filePath(QStringLiteral("MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(dbPath));
        AppGlobals::DatabasePath = dbPath;
        instrument.setRomNumber(m_romNumber);
    }
    void TearDown() override
    {
        AppGlobals::DatabasePath.clear();
        AppGlobals::AppFolder.clear();
    }

    // The rows of a query; a failing query fails the test.
    QList<DbRow> rows(const QString &sql, const QVariantList &params = {})
    {
        return queryRows(dbPath, sql, params);
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(dbPath));
        ASSERT_TRUE(db.exec(sql, params)) << db.lastError().toStdString();
    }

    QTemporaryDir dir;
    QString dbPath;
    clsInstrument instrument;

private:
    qint32 m_romNumber;
};
