// How the decoder reads the two texts: either case, independent calls,
// passwords masked outside hidden mode, and texts that are short, odd or not
// hexadecimal, which end the list with one entry instead of failing.
#include "SettingImage.h"

#include "records/clsSettingChange.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

namespace {
QString unreadableFrom(int offset)
{
    return t("設定データを読み取れません\t") + QString::number(offset) + t(" バイト目以降");
}
} // namespace

TEST(SettingChangeTexts, CaseAndIndependentCalls)
{
    const QString newText = SettingImage(0x00).set(12, {0xAB}).text();
    EXPECT_EQ(Entries(SettingImage(0x00).text(), newText.toLower()), QStringList{t("ブザーの音量\t171")});

    // The browse table reuses one list for every row: each call replaces it.
    QStringList list;
    qint16 count = 0;
    clsSettingChange::getChangeData(AllF(), SettingImage(0x00).text(), list, count);
    ASSERT_EQ(count, 263);
    clsSettingChange::getChangeData(SettingImage(0x00).text(), newText, list, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(list, QStringList{t("ブザーの音量\t171")});
    clsSettingChange::getChangeData(newText, newText, list, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, QStringList{QString()});
}

TEST(SettingChangeTexts, PasswordsShownOnlyInHiddenMode)
{
    const QString oldText = SettingImage(0x00).text();
    const QString newText =
        SettingImage(0x00).set(438, {0x39, 0x30}).set(440, {0x07, 0x00}).set(442, {1}).text();
    EXPECT_EQ(Entries(oldText, newText), (QStringList{t("CALパスワード\t****"), t("SETUPパスワード\t****"),
                                                      t("CALパスワードONOFF\tON")}));
    EXPECT_EQ(Entries(oldText, newText, clsSettingChange::Layout::Items, PasswordView::Clear),
              (QStringList{t("CALパスワード\t12345"), t("SETUPパスワード\t7"), t("CALパスワードONOFF\tON")}));

    // The structured form keeps the number and says which values are secret,
    // so a view in hidden mode and an export from it can differ.
    const QList<SettingChange> changes = clsSettingChange::Changes(oldText, newText);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_TRUE(changes[0].secret);
    EXPECT_EQ(changes[0].value, QStringLiteral("12345"));
    EXPECT_EQ(changes[0].shownValue(PasswordView::Masked), QStringLiteral("****"));
    EXPECT_FALSE(changes[2].secret);
    EXPECT_EQ(changes[2].shownValue(PasswordView::Masked), QStringLiteral("ON"));
}

TEST(SettingChangeTexts, UnreadableRestEndsTheList)
{
    const QString zeros = SettingImage(0x00).text();
    QString badPair = SettingImage(0x00).set(12, {1}).set(120, {5, 0}).text();
    badPair.replace(2 * (100 - 11), 2, QStringLiteral("G0")); // record offset 100
    QString badLate = zeros;
    badLate.replace(2 * (508 - 11), 1, QStringLiteral("x")); // a byte no item reads
    struct Case {
        const char *what;
        QString oldText, newText;
        QStringList expected;
    };
    const Case cases[] = {
        {"both empty", QString(), QString(), {unreadableFrom(12)}},
        // Bytes 11 to 99 are readable: F2's name (99..108) is the first setting beyond.
        {"non-hexadecimal pair", zeros, badPair, {t("ブザーの音量\t1"), unreadableFrom(99)}},
        {"non-hexadecimal in the old text", badPair, zeros, {t("ブザーの音量\t0"), unreadableFrom(99)}},
        {"bad byte outside every setting", zeros, badLate, {}},
        // A shorter old text: its end ends the comparison, whatever the new text holds beyond.
        {"short old text",
         AllF(100),
         SettingImage(0x00).set(200, {1}).text(),
         {t("ブザーの音量\t0"),        t("ステルス設定\t0"),
          t("バックライト時間\t0"),    t("キー操作音\t0"),
          t("ﾕｰｻﾞID選択位置\t0"),      t("ｽﾃｰｼｮﾝID選択位置\t0"),
          t("ガス有効フラグ\t0"),      t("ガス有効フラグ\t0"),
          t("ガス有効フラグ\t0"),      t("ガス有効フラグ\t0"),
          t("ガス有効フラグ\t0"),      t("ガス有効フラグ\t0"),
          t("ガス有効フラグ\t0"),      t("R1ガス番号\t0"),
          t("R1追尾ONOFF\tOFF"),       t("R1ガス名\t   "),
          t("R1digit濃度\t0"),         t("R1サプレスONOFF\tOFF"),
          t("R1調整濃度(LOG濃度)\t0"), t("R2ガス番号\t0"),
          t("R2追尾ONOFF\tOFF"),       t("R2ガス名\t   "),
          t("R2digit濃度\t0"),         t("R2サプレスONOFF\tOFF"),
          t("R2調整濃度(LOG濃度)\t0"), t("R2調整濃度CP(LOG濃度)\t0"),
          t("R3ガス番号\t0"),          t("R3追尾ONOFF\tOFF"),
          unreadableFrom(53)}},
        {"short new text", zeros, zeros.left(40), {unreadableFrom(29)}}, // bytes 11 to 30
        // A lone last digit is half a byte: the lunch break cannot be read.
        {"odd length", zeros.left(2 * (505 - 11) - 1), zeros.left(2 * (505 - 11) - 1), {unreadableFrom(504)}},
        {"one byte short of the end", zeros.left(2 * (505 - 11)), zeros.left(2 * (505 - 11)), {}},
        {"longer than a record", zeros + QStringLiteral("FFFF"), zeros + QStringLiteral("0000"), {}},
        {"full-width digits", zeros, QString(1002, QChar(0xFF10)), {unreadableFrom(12)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Entries(c.oldText, c.newText), c.expected) << c.what;

    const QList<SettingChange> changes = clsSettingChange::Changes(zeros, badPair);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes[0].unreadable);
    EXPECT_TRUE(changes[1].unreadable);
    // The channel-block layout reads the same way.
    EXPECT_EQ(Entries(zeros, zeros.left(2 * (53 - 11)), clsSettingChange::Layout::ChannelBlocks),
              QStringList{unreadableFrom(53)});
}
