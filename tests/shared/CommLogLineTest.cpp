// Each line of the communication log: time stamp, text with CR LF line
// breaks, UTF-8; a log moved away is started anew by the next line.
#include "shared/AppGlobals.h"
#include "shared/CommLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommLogLine, TextsAsWritten)
{
    QTemporaryDir dir;
    AppGlobals::AppFolder = dir.path();
    struct Case {
        QString text;
        QByteArray body;
    };
    const Case cases[] = {
        {QStringLiteral("a\nb"), "a\r\nb"},
        {QStringLiteral("a\r\nb"), "a\r\nb"},
        {QStringLiteral("a\rb"), "a\rb"},
        {QStringLiteral("\u00B0C \u30AC\u30B9"), "\xC2\xB0"
                                                 "C \xE3\x82\xAC\xE3\x82\xB9"},
    };
    QByteArray expected;
    for (const Case &c : cases) {
        CommLog::Write(c.text);
        expected += "hh:mm:ss " + c.body + "\r\n";
    }
    QFile f(CommLog::Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray got = f.readAll();
    f.close();
    // Mask the time stamps, which must be the clock's "hh:mm:ss".
    static const QRegularExpression stamp(QStringLiteral("(^|\\n)\\d\\d:\\d\\d:\\d\\d "));
    QString masked = QString::fromUtf8(got);
    masked.replace(stamp, QStringLiteral("\\1hh:mm:ss "));
    EXPECT_EQ(masked.toUtf8(), expected);

    // Moved away (as the archive does): the next line makes a new log.
    ASSERT_TRUE(QFile::rename(CommLog::Path(), dir.filePath(QStringLiteral("old.log"))));
    CommLog::Write(QStringLiteral("next"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith(" next\r\n"));
    EXPECT_EQ(QFile(dir.filePath(QStringLiteral("old.log"))).size(), got.size());
    AppGlobals::AppFolder.clear();
}
