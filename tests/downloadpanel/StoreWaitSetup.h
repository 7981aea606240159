#pragma once
// The main window with a store that can wait for the check of the log
// database: the database made at the test's data path, the sample image
// written beside it, and the download panel's hooks aimed at that database;
// made afresh for each language a test runs in.

#include "download/DownloadRoad.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "support/SimLinkSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/frmMain.h"

#include "support/LanguageScope.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>

struct StoreWaitSetup {
    TrendDataScope scope;
    const QString db = AppGlobals::DatabasePath;
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    // Both files made: asserted by the test before it goes on.
    const bool made = modMain::CreateLogDatabase(db) && simlink::writeFile(image, storeimage::image({}));
    frmMain m;
    DownloadRoad::Hooks hooks = aimedHooks(m, db);

private:
    static DownloadRoad::Hooks aimedHooks(frmMain &m, const QString &db)
    {
        DownloadRoad::Hooks h = m.downloadPanel()->DownloadHooks();
        h.databasePath = db;
        return h;
    }
};

// Runs `test` in English, then in Japanese, each time on a setup of its own.
inline void InEachLanguageWithStoreWait(const std::function<void(StoreWaitSetup &)> &test)
{
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        SCOPED_TRACE(language == modMain::TextLanguage::Japanese ? "Japanese" : "English");
        StoreWaitSetup setup;
        ASSERT_TRUE(setup.made);
        test(setup);
    }
}
