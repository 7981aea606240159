// The causes that the storage and download layers give after a failure text
// are worded by the table in force: under the Japanese table a failure never
// ends in an English cause of the program's own, while a cause from the file
// system is passed on as it comes.

#include "shared/CauseTexts.h"
#include "download/DownloadRoad.h"
#include "records/TrendStoreParts.h"
#include "shared/LogDatabase.h"
#include "shared/ResTextTable.h"
#include "support/LanguageScope.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Latin words of three letters or more: what an English cause leaves in a
// Japanese text. A file name's extension (".DAT") is no word, nor the
// instrument's name, which the Japanese texts write as it is ("MORVEX").
bool hasEnglishWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("(?<![.A-Za-z])[A-Za-z]{3,}"));
    return word.match(QString(text).remove(QStringLiteral("MORVEX"))).hasMatch();
}

} // namespace

TEST(CauseTexts, EveryCauseHasItsJapaneseAndKeepsItsArguments)
{
    const ResTextTable en = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    int causes = 0;
    for (int n : en.numbers()) {
        if ((n < 25501 || n > 25599) && (n < 25700 || n > 25729))
            continue;
        ++causes;
        ASSERT_TRUE(jp.numbers().contains(n)) << n;
        EXPECT_FALSE(hasEnglishWords(jp.text(n))) << n << " " << jp.text(n).toStdString();
        EXPECT_TRUE(hasEnglishWords(en.text(n))) << n;
        for (const char *arg : {"~1", "~2", "~3"})
            EXPECT_EQ(en.text(n).contains(QLatin1String(arg)), jp.text(n).contains(QLatin1String(arg)))
                << n << " " << arg;
    }
    EXPECT_GE(causes, 50);
}

TEST(CauseTexts, StorageAndDownloadCausesFollowTheTableInForce)
{
    const QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.DAT"));
    struct Run {
        modMain::TextLanguage language;
        const char *folder;
    } runs[] = {{modMain::TextLanguage::English, ":/texts/EN"},
                {modMain::TextLanguage::Japanese, ":/texts/JP"}};
    for (const Run &r : runs) {
        const LanguageScope scope(r.language);
        const ResTextTable table = ResTextTable::fromFolder(QString::fromLatin1(r.folder));
        const auto expand = [&table](int n, const QString &arg = {}) {
            return table.text(n).replace(QStringLiteral("~1"), arg);
        };
        QString why;
        EXPECT_FALSE(TrendStore::writeRawData(QString(), {}, &why));
        EXPECT_EQ(why, expand(CauseTexts::kLogNoName)) << r.folder;

        why.clear();
        EXPECT_FALSE(DownloadRoad::CheckImageFile(missing, &why));
        EXPECT_EQ(why, expand(CauseTexts::kFileMissing, missing)) << r.folder;

        LogDatabase db;
        EXPECT_FALSE(db.open(dir.filePath(QStringLiteral("none.db"))));
        EXPECT_EQ(db.lastError(),
                  expand(CauseTexts::kDatabaseMissing, dir.filePath(QStringLiteral("none.db"))))
            << r.folder;
    }
}
