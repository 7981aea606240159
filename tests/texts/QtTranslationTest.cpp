// Qt's own buttons follow the table of numbered texts.

#include "shared/QtTranslation.h"

#include "support/LanguageScope.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {
QString buttonText(QMessageBox::StandardButton which)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(which)->text();
}
} // namespace

TEST(QtTranslation, MessageBoxButtonsFollowTheTable)
{
    {
        LanguageScope jp(modMain::TextLanguage::Japanese);
        ASSERT_TRUE(QtTranslation::Apply()) << "Qt's Japanese translation is not installed";
        EXPECT_TRUE(buttonText(QMessageBox::Yes).startsWith(QString::fromUtf8("はい")))
            << buttonText(QMessageBox::Yes).toStdString();
        EXPECT_TRUE(buttonText(QMessageBox::No).startsWith(QString::fromUtf8("いいえ")))
            << buttonText(QMessageBox::No).toStdString();
        EXPECT_TRUE(buttonText(QMessageBox::Cancel).startsWith(QString::fromUtf8("キャンセル")))
            << buttonText(QMessageBox::Cancel).toStdString();
        // Applying again keeps one translation, not a second one on top.
        ASSERT_TRUE(QtTranslation::Apply());
        EXPECT_TRUE(buttonText(QMessageBox::Yes).startsWith(QString::fromUtf8("はい")));
    }
    // Back to English: the Japanese translation is taken back.
    LanguageScope en(modMain::TextLanguage::English);
    EXPECT_TRUE(QtTranslation::Apply());
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("&Yes"));
    EXPECT_EQ(buttonText(QMessageBox::No), QStringLiteral("&No"));
}
