// The channel-block layout: six channel blocks with their decimals and steps,
// then the instrument-wide settings with signed numbers, digit runs, dates,
// languages and password numbers.
#include "SettingImage.h"

#include "records/clsSettingChange.h"
#include "shared/OaDate.h"
#include "shared/modMainLocale.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

namespace {

constexpr auto kBlocks = clsSettingChange::Layout::ChannelBlocks;

QStringList blockEntries(const Patches &both, const Patches &oldOnly, const Patches &newOnly,
                         PasswordView view = PasswordView::Masked)
{
    SettingImage oldImage = Patched(0x00, both), newImage = Patched(0x00, both);
    for (const Patch &p : oldOnly)
        oldImage.set(p.offset, p.bytes);
    for (const Patch &p : newOnly)
        newImage.set(p.offset, p.bytes);
    return Entries(oldImage.text(), newImage.text(), kBlocks, view);
}

} // namespace

TEST(SettingChannelBlocks, EveryFieldAgainstAllF)
{
    const QStringList all = Entries(AllF(), SettingImage(0x00).text(), kBlocks);
    // Every field but the six maintenance dates: FF and 00 bytes both make
    // no date, so those compare alike.
    ASSERT_EQ(all.size(), 204);
    for (const QString &entry : all)
        EXPECT_FALSE(entry.startsWith(t("メンテお知らせ用日時"))) << entry.toStdString();
    EXPECT_EQ(all.first(), t("★ガス有効フラグ0\t0"));
    // The last block stops at its span cylinders; the wide settings follow.
    EXPECT_EQ(all.indexOf(t("SPANシリンダーLO5\t0")) + 1, all.indexOf(t("代替調整ONOFF6\t0")));
    EXPECT_EQ(all.last(), t("ガス警報自己保持\t0"));
    EXPECT_TRUE(Entries(AllF(), AllF(), kBlocks).isEmpty());
}

TEST(SettingChannelBlocks, ChannelItems)
{
    struct Case {
        const char *what;
        Patches both, oldOnly, newOnly;
        QStringList expected;
    };
    const Patches ch0Steps{{17, {1}}, {19, {5, 0}}}; // decimals 1, step 5 -> 0.5
    const Case cases[] = {
        {"unit HI of channel 3", {}, {}, {{138, {2}}}, {t("単位HI3\tppm")}},
        {"unit LO of channel 0", {}, {}, {{16, {1}}}, {t("単位LO0\t%LEL")}},
        {"unknown unit", {}, {}, {{16, {7}}}, {t("単位LO0\t ")}},
        {"gas number shows its second byte", {}, {{13, {0, 5}}}, {{13, {1, 5}}}, {t("ガス番号0\t5")}},
        {"scaled step", {{17, {1}}}, {}, {{19, {5, 0}}}, {t("デジットHI0\t0.5")}},
        {"alarm with decimals", ch0Steps, {}, {{33, {0x14, 0x00}}}, {t("1st警報点/digit0\t10.0")}},
        {"alarm second range unset", ch0Steps, {}, {{33, {0x14, 0x80}}}, {t("1st警報点/digit0\t0")}},
        {"alarm second range",
         {{18, {2}}, {21, {25, 0}}},
         {},
         {{45, {0x04, 0x80}}},
         {t("CAL濃度LO/digit0\t1.00")}},
        {"alarm off", ch0Steps, {}, {{33, {0xFD, 0xFD}}}, {t("1st警報点/digit0\tOff")}},
        {"alarm invalid", ch0Steps, {}, {{33, {0xFE, 0xFE}}}, {t("1st警報点/digit0\tInvalid")}},
        {"alarm erased", ch0Steps, {}, {{33, {0xFF, 0xFF}}}, {t("1st警報点/digit0\tFFFF")}},
        // New decimals: only the decimals are listed, but a changed alarm
        // of the channel is shown with them.
        {"decimals alone", {{19, {5, 0}}, {33, {0x14, 0}}}, {{17, {1}}}, {{17, {2}}}, {t("小数桁HI0\t2")}},
        {"decimals and alarm",
         {{19, {5, 0}}},
         {{17, {1}}},
         {{17, {2}}, {35, {0x14, 0}}},
         {t("小数桁HI0\t2"), t("2nd警報点/digit0\t1.00")}},
        {"block offset 39 of channel 0", {}, {}, {{51, {1}}}, {t("代替調整ONOFF0\t1")}},
        {"channel 4 ends at 216", {}, {}, {{216, {1}}}, {t("AIR調整ONOFF4\t1")}},
        {"channel 5 ends at 255", {}, {}, {{255, {1}}}, {t("SPANシリンダーLO5\t1")}},
        {"nothing in 256 to 267", {}, {}, {{256, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}}, {}},
        {"byte 11", {}, {}, {{11, {1}}}, {}},
        {"first wide setting", {}, {}, {{268, {1}}}, {t("代替調整ONOFF6\t1")}},
        {"nothing after 461", {}, {}, {{462, std::vector<int>(50, 1)}}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(blockEntries(c.both, c.oldOnly, c.newOnly), c.expected) << c.what;
}

TEST(SettingChannelBlocks, InstrumentWideItems)
{
    struct Case {
        const char *what;
        Patches oldOnly, newOnly;
        QStringList expected;
    };
    const Case cases[] = {
        {"signed word", {}, {{284, {0xFF, 0xFF}}}, {t("点灯時間設定\t-1")}},
        {"signed word positive", {}, {{413, {0x2C, 0x01}}}, {t("メンテ期限日数\t300")}},
        // Runs that join to the same digits still differ in their bytes.
        {"digit runs alike",
         {{307, {0x01, 0x17, 4, 5, 6, 7}}},
         {{307, {0x0C, 0x03, 4, 5, 6, 7}}},
         {t("濃度表示位置\t1234567")}},
        {"language 1", {}, {{353, {1}}}, {t("言語設定\t日本語")}},
        {"language 9", {}, {{353, {9}}}, {t("言語設定\t")}},
        {"PID index 1", {}, {{428, {3, 0}}}, {t("PIDガス番号#1\t3")}},
        {"PID loop order",
         {},
         {{432, {1}}, {425, {1, 0}}},
         {t("換算係数(100倍)#0\t1"), t("PIDセンサタイプ#2\t1")}},
        // Dates are compared as dates: two invalid ones are the same missing date.
        {"two invalid dates",
         {{381, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}},
         {{381, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}}},
         {}},
        {"an invalid month and an invalid hour",
         {{387, {0x17, 0x0D, 0x05, 0x0A, 0x1E, 0x00}}},
         {{387, {0x17, 0x01, 0x05, 0x19, 0x1E, 0x00}}},
         {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(blockEntries({}, c.oldOnly, c.newOnly), c.expected) << c.what;

    const QStringList date = blockEntries({}, {}, {{375, {0x17, 0x01, 0x05, 0x0A, 0x1E, 0x00}}});
    EXPECT_EQ(date, QStringList{t("メンテお知らせ用日時0\t") +
                                modMain::GeneralDateText(OaDate::fromParts(2023, 1, 5, 10, 30, 0))});
}

TEST(SettingChannelBlocks, PasswordNumbers)
{
    struct Case {
        std::vector<int> word;
        const char *clear;
    };
    // The number is an unsigned word (low byte first), shown as its last four
    // digits: FF FF is 65535, 00 80 is 32768.
    const Case cases[] = {{{7, 0}, "0007"},       {{0xE7, 0x03}, "0999"},       {{0x39, 0x30}, "2345"},
                          {{0x0F, 0x27}, "9999"}, {{0x10, 0x27}, "0000"},       {{0x00, 0x80}, "2768"},
                          {{0xFF, 0xFF}, "5535"}, {{0x39, 0x30 + 0x80}, "5113"}};
    for (const Case &c : cases) {
        EXPECT_EQ(blockEntries({}, {}, {{439, c.word}}, PasswordView::Clear),
                  QStringList{t("ユーザーパスワード番号\t") + QString::fromLatin1(c.clear)});
        EXPECT_EQ(blockEntries({}, {}, {{441, c.word}}), QStringList{t("メンテナンスパスワード番号\t****")});
    }
}
