#pragma once
// The trend search window's request for the first interval trend stored in
// the test's database: its log number and model, every series checked; and
// the window opened on a request by the main window, as the event search
// opens it.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "support/WindowManager.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/frmMain.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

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

// Opens the trend search window modally from the main window; `use` runs
// while it shows (under a window manager once the manager has framed it)
// and the window is closed after it, whatever it found. Fails the calling
// test where the window did not show.
inline void openTrendSearch(frmMain &m, const TrendSearchRequest &request,
                            const std::function<void(frmIntermittence &)> &use)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmIntermittence *>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen = true;
        windowmanager::settle();
        use(*w);
        w->close();
    });
    m.OpenTrendSearch(request);
    EXPECT_TRUE(seen) << "the trend search window did not show";
}

} // namespace trendsearchtest
