/*
 * Checks how control bytes are spelled out for the communication log and what bytes CommLog::Write
 * leaves on disk. The file test redirects AppGlobals::AppFolder, which the log's path depends on,
 * to a temporary folder and clears it at the end.
 */
#include "shared/CommLog.h"
#include "shared/AppGlobals.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CommLog, ShowControlCharsTable)
{
    struct Case {
        QByteArray in;
        const char *out;
    };
    // The literals are split after a hex escape because the escape would swallow following hex
    // digits such as "0000". The lengths are given so that the NUL in the second row does not end
    // the array.
    const Case cases[] = {
        {QByteArray("\x02"
                    "0000RC,R,\x03"
                    "FC\x04",
                    14),
         "[STX]0000RC,R,[ETX]FC[EOT]"},
        {QByteArray("a\x00"
                    "b",
                    3),
         "a[00]b"},
        {QByteArray("\x0C\x07\x1F\x15\x06\x05", 6), "[NP][07][1F][NAK][ACK][ENQ]"},
        {QByteArray("\x0A\x0D\x17\x1A\x1B", 5), "[LF][CR][ETB][SUB][ESC]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommLog::ShowControlChars(c.in), QString::fromLatin1(c.out));
}

TEST(CommLog, LinesAndTrailingBreak)
{
    QTemporaryDir dir;
    AppGlobals::AppFolder = dir.path();
    CommLog::Write(QStringLiteral(" > frame"));
    CommLog::Write(QString());
    CommLog::Write(QStringLiteral("done\r\n"));
    QFile f(CommLog::Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5); // three lines, the empty line after "done", and the tail
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  > frame\\r$"))
                    .match(QString::fromUtf8(lines[0]))
                    .hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\r$"))
                    .match(QString::fromUtf8(lines[1]))
                    .hasMatch());
    // The text's own break and the one Write adds leave a line without a stamp.
    EXPECT_EQ(lines[3], QByteArray("\r"));
    AppGlobals::AppFolder.clear();
}
