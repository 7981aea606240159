#pragma once
// Helpers of the download panel's window tests: information-box lines and
// their colours, and the process-wide values the window changes, put back
// after each test.

#include "download/DownloadPanelState.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/InfoColours.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>

namespace panelwindow {

// A numbered text as the information box shows it: its own line, without
// the line break a trailing "~c" gives.
inline QString line(int number, const QVariantList &args = {})
{
    QString t = modMain::LoadResText(number, args);
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}

// The colour of the last line that reads text; invalid when there is none.
inline QColor colourOf(const InfoBox &box, const QString &text)
{
    QColor found;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            found = b.begin().fragment().charFormat().foreground().color();
    return found;
}

// How often the box holds the line.
inline qsizetype timesShown(const InfoBox &box, const QString &text)
{
    return box.Lines().count(text);
}

// Saves what the window's commands and settings file change, restores it.
struct GlobalsScope {
    bool debug = AppGlobals::DebugMode;
    QString appFolder = AppGlobals::AppFolder;
    QString databasePath = AppGlobals::DatabasePath;
    QString dataLocation = AppGlobals::DataLocation;
    bool autoLoad = modSettings::AutoLoad;
    bool autoRemove = modSettings::AutoRemoveData;
    bool autoTerminate = modSettings::AutoTerminate;
    bool completelyRead = modSettings::CompletelyRead;
    QString suffix = modSettings::FactoryRecordSuffix;
    qint16 clearDelay = modSettings::ClearPollDelay;
    qint16 timeout = modSettings::LinkTimeout;
    qint16 retry = modSettings::LinkRetry;
    modSettings::FontSetting font = modSettings::AppFont;
    QString commSettings = modSettings::CommSettings;
    QString commPort = modSettings::CommPortNo;
    qint32 runState = DownloadPanelState::RunState;

    ~GlobalsScope()
    {
        AppGlobals::DebugMode = debug;
        AppGlobals::AppFolder = appFolder;
        AppGlobals::DatabasePath = databasePath;
        AppGlobals::DataLocation = dataLocation;
        modSettings::AutoLoad = autoLoad;
        modSettings::AutoRemoveData = autoRemove;
        modSettings::AutoTerminate = autoTerminate;
        modSettings::CompletelyRead = completelyRead;
        modSettings::FactoryRecordSuffix = suffix;
        modSettings::ClearPollDelay = clearDelay;
        modSettings::LinkTimeout = timeout;
        modSettings::LinkRetry = retry;
        modSettings::AppFont = font;
        modSettings::CommSettings = commSettings;
        modSettings::CommPortNo = commPort;
        DownloadPanelState::RunState = runState;
    }
};

} // namespace panelwindow
