// The shared test main puts every process-wide value back before each test
// from a list of names; a value added to one of the process-wide namespaces
// and missing from that list would leak from one test into the next.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
QString sourceText(const QString &path)
{
    QFile file(QStringLiteral(MORVEX_SOURCE_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The variables a header defines at namespace scope ("inline T Name = ...;"),
// not its constants and functions.
QStringList processWideVariables(const QString &header)
{
    static const QRegularExpression variable(
        QStringLiteral(R"(^inline\s+(?!constexpr\b|const\b)[^(;=]*?\b(\w+)\s*(?:=|;|\{))"),
        QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = variable.globalMatch(sourceText(header)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}
} // namespace

TEST(ProcessStateReset, EveryProcessWideVariableIsPutBackBeforeEachTest)
{
    const QString main = sourceText(QStringLiteral("tests/support/test_main.cpp"));
    ASSERT_FALSE(main.isEmpty());
    const QSet<QString> namesInMain = [&] {
        QSet<QString> names;
        static const QRegularExpression word(QStringLiteral(R"(\w+)"));
        for (auto it = word.globalMatch(main); it.hasNext();)
            names.insert(it.next().captured(0));
        return names;
    }();
    int seen = 0;
    for (const char *header : {"src/shared/modSettings.h", "src/shared/AppGlobals.h", "src/link/LinkGlobals.h",
                               "src/download/DownloadPanelState.h", "src/records/TrendViewFlags.h"}) {
        const QStringList names = processWideVariables(QString::fromLatin1(header));
        EXPECT_FALSE(names.isEmpty()) << header;
        for (const QString &name : names) {
            ++seen;
            EXPECT_TRUE(namesInMain.contains(name)) << header << ": " << name.toStdString();
        }
    }
    // The settings alone are three dozen values: the pattern still finds them.
    EXPECT_GT(seen, 45);
}
