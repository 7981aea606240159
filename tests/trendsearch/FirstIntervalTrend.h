#pragma once
// The trend search window's request for the first interval trend stored in
// the test's database: its log number and model, every series checked.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "ui/panels/browse/BrowsePanelHost.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace trendsearchtest {

// Fails the calling test where no interval trend is stored
// (ASSERT_NO_FATAL_FAILURE stops it there).
inline void requestFirstIntervalTrend(TrendSearchRequest &request)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    QList<DbRow> rows;
    ASSERT_TRUE(db.select(
        QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 ORDER BY SeqNo"), {}, rows));
    ASSERT_FALSE(rows.isEmpty());
    request.seqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
    request.modelName = rows[0].value(QStringLiteral("Model")).toString();
    request.seriesChecked = {true, true, true, true, true, true, true, true};
}

} // namespace trendsearchtest
