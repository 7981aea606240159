// The item layout of setting-change records: which field changes give which
// entries, with which names and value texts, in walk order.
#include "SettingImage.h"

#include "records/clsSettingChange.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *what;
    Patches both;     // laid into both images (steps a value needs)
    Patches oldBytes; // only into the old image
    Patches newBytes; // only into the new image
    QStringList expected;
};

void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SettingImage oldImage = Patched(0x00, c.both), newImage = Patched(0x00, c.both);
        for (const Patch &p : c.oldBytes)
            oldImage.set(p.offset, p.bytes);
        for (const Patch &p : c.newBytes)
            newImage.set(p.offset, p.bytes);
        EXPECT_EQ(Entries(oldImage.text(), newImage.text()), c.expected) << c.what;
    }
}

} // namespace

TEST(SettingRecordItems, FirstRowAgainstAllF)
{
    // Only the buzzer volume differs from FF; the byte at 11 is no setting.
    EXPECT_EQ(Entries(AllF(), SettingImage().set(12, {0x03}).text()), QStringList{t("ブザーの音量\t3")});
    EXPECT_TRUE(Entries(AllF(), SettingImage().set(11, {0x00}).text()).isEmpty());
    EXPECT_TRUE(Entries(AllF(), AllF()).isEmpty());

    // An image of zeros differs from FF in every field: every setting is
    // listed once, the walk starting at the buzzer and ending at the lunch break.
    const QStringList all = Entries(AllF(), SettingImage(0x00).text());
    ASSERT_EQ(all.size(), 263);
    EXPECT_EQ(all.first(), t("ブザーの音量\t0"));
    EXPECT_EQ(all.last(), t("ランチブレーク\tOFF"));
    // Stretch boundaries: the last general setting before F3, the first of
    // the due-date settings after the bump due period.
    EXPECT_EQ(all.indexOf(t("F2 SPAN調整濃度Lo(LOG濃度)\t0")) + 1, all.indexOf(t("F3ガス番号\t0")));
    EXPECT_EQ(all.indexOf(t("BUMP期限日数設定\t0")) + 1, all.indexOf(t("調整期限表示ONOFF設定\tOFF")));
}

TEST(SettingRecordItems, GeneralSettingsAndForms)
{
    runCases({
        {"ON/OFF 1 to 2", {}, {{28, {1}}}, {{28, {2}}}, {t("R1追尾ONOFF\tOFF")}},
        {"ON/OFF 0 to 2", {}, {}, {{28, {2}}}, {t("R1追尾ONOFF\tOFF")}},
        {"ON/OFF 0 to 5", {}, {}, {{113, {5}}}, {t("F2サプレスONOFF\tOFF")}},
        {"ON/OFF to 1", {}, {}, {{72, {1}}}, {t("F1追尾ONOFF\tON")}},
        {"word, low byte first",
         {},
         {{14, {0x34, 0x12}}},
         {{14, {0x35, 0x12}}},
         {t("バックライト時間\t4661")}},
        {"backlight 300", {}, {}, {{14, {0x2C, 0x01}}}, {t("バックライト時間\t300")}},
        {"gas enable flags in offset order",
         {},
         {},
         {{20, {1}}, {23, {7}}},
         {t("ガス有効フラグ\t1"), t("ガス有効フラグ\t7")}},
        {"name text, 0 as blank", {}, {}, {{29, {0x43, 0x4F, 0x00}}}, {t("R1ガス名\tCO ")}},
        {"name that only prints alike",
         {},
         {{29, {0x41, 0x00, 0x42}}},
         {{29, {0x41, 0x20, 0x42}}},
         {t("R1ガス名\tA B")}},
        {"R3 name is ten bytes", {}, {}, {{62, {0x5A}}}, {t("R3ガス名\t         Z")}},
        {"R1 name ends before the step", {}, {}, {{32, {0x01}}}, {t("R1digit濃度\t1")}},
    });
}

TEST(SettingRecordItems, ConcentrationsUseTheirChannelsSteps)
{
    const Patches r1Step5{{32, {5, 0}}};
    const Patches f1Steps{{84, {2, 0}}, {86, {10, 0}}};
    runCases({
        {"R1 first range", r1Step5, {}, {{35, {0x14, 0x00}}}, {t("R1調整濃度(LOG濃度)\t100")}},
        // R1 has no second-range step: a code of that range takes the first.
        {"R1 second range falls back", r1Step5, {}, {{35, {0x14, 0x80}}}, {t("R1調整濃度(LOG濃度)\t100")}},
        {"F1 first range", f1Steps, {}, {{91, {0x05, 0x00}}}, {t("F1 SPAN調整濃度Hi(LOG濃度)\t10")}},
        {"F1 second range in the Hi item",
         f1Steps,
         {},
         {{91, {0x05, 0x80}}},
         {t("F1 SPAN調整濃度Hi(LOG濃度)\t50")}},
        {"F1 second range in the Lo item",
         f1Steps,
         {},
         {{93, {0x05, 0x80}}},
         {t("F1 SPAN調整濃度Lo(LOG濃度)\t50")}},
        {"F1 second range step 0",
         {{84, {2, 0}}},
         {},
         {{93, {0x05, 0x80}}},
         {t("F1 SPAN調整濃度Lo(LOG濃度)\t0")}},
        {"F3 Hi",
         {{134, {5, 0}}, {136, {3, 0}}},
         {},
         {{141, {0x14, 0x00}}},
         {t("F3 SPAN調整濃度Hi(LOG濃度)\t100")}},
        {"F3 Lo",
         {{134, {5, 0}}, {136, {3, 0}}},
         {},
         {{143, {0x14, 0x80}}},
         {t("F3 SPAN調整濃度Lo(LOG濃度)\t60")}},
        {"off", {}, {}, {{141, {0xFD, 0xFD}}}, {t("F3 SPAN調整濃度Hi(LOG濃度)\tOff")}},
        {"invalid", {}, {}, {{141, {0xFE, 0xFE}}}, {t("F3 SPAN調整濃度Hi(LOG濃度)\tInvalid")}},
        {"erased", {}, {}, {{141, {0xFF, 0xFF}}}, {t("F3 SPAN調整濃度Hi(LOG濃度)\tFFFF")}},
        // A step change alone lists the step, not the values that use it.
        {"step alone", {{91, {5, 0}}}, {{84, {2, 0}}}, {{84, {3, 0}}}, {t("F1digit濃度Hi\t3")}},
        {"step and value",
         {},
         {{84, {2, 0}}, {91, {5, 0}}},
         {{84, {3, 0}}, {91, {6, 0}}},
         {t("F1digit濃度Hi\t3"), t("F1 SPAN調整濃度Hi(LOG濃度)\t18")}},
        // The new image's step counts, even where only the old one held it.
        {"new step",
         {},
         {{32, {9, 0}}},
         {{32, {4, 0}}, {35, {2, 0}}},
         {t("R1digit濃度\t4"), t("R1調整濃度(LOG濃度)\t8")}},
        // Alarm points of R1..F2 use the steps read earlier in the walk.
        {"alarm point R2 level O", {{43, {3, 0}}}, {}, {{268, {7, 0}}}, {t("O 警報点(LOG濃度) ch1\t21")}},
        {"alarm point R2 level R", {{43, {3, 0}}}, {}, {{270, {1, 0}}}, {t("R 警報点(LOG濃度) ch1\t3")}},
        {"alarm point F3 last", {{134, {2, 0}}}, {}, {{326, {4, 0}}}, {t("R 警報点(LOG濃度) ch5\t8")}},
        {"alarm point R1 second range",
         {{32, {5, 0}}},
         {},
         {{232, {2, 0x80}}},
         {t("W 警報点(LOG濃度) ch0\t10")}},
        {"no alarm point in 256 to 267", {}, {}, {{256, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}, {}},
    });
}

TEST(SettingRecordItems, CatCurvesKeepTheirOwnSteps)
{
    // Step words: ppm ISO 158..166, IEC 168..176, STN 178..186; %LEL 188,
    // 190, 192; vol% 194/196, 198/200, 202/204.
    const Patches steps{{166, {2, 0}}, {176, {3, 0}}, {186, {4, 0}}, {188, {5, 0}}, {190, {6, 0}},
                        {192, {7, 0}}, {196, {8, 0}}, {200, {9, 0}}, {204, {10, 0}}};
    runCases({
        {"ppm step IEC", {}, {}, {{170, {7, 0}}}, {t("CAT 1digitppm濃度\tIEC\t7")}},
        {"%LEL step ISO alone", {}, {}, {{188, {1, 0}}}, {t("CAT 1digit%LEL濃度\tISO\t1")}},
        {"vol% step STN", {}, {}, {{202, {1, 1}}}, {t("CAT 1digitvol%濃度\tSTN\t257")}},
        {"ppm adjustment, factor 5 in both ranges",
         steps,
         {},
         {{207, {3, 0}}, {211, {3, 0x80}}},
         {t("CAT 調整ppm(LOG濃度)ISO\t15"), t("CAT 調整ppm(LOG濃度)STN\t15")}},
        {"%LEL adjustments",
         steps,
         {},
         {{213, {2, 0}}, {215, {2, 0}}, {217, {2, 0}}},
         {t("CAT 調整LEL(LOG濃度)ISO\t10"), t("CAT 調整LEL(LOG濃度)IEC\t12"),
          t("CAT 調整LEL(LOG濃度)STN\t14")}},
        {"vol% adjustment, second range falls back",
         steps,
         {},
         {{221, {2, 0x80}}},
         {t("CAT 調整vol%(LOG濃度)IEC\t18")}},
        {"CAT alarm points per curve",
         steps,
         {},
         {{328, {1, 0}}, {338, {1, 0}}, {350, {1, 0}}},
         {t("W CAT警報点(LOG濃度)ISO\t2"), t("A CAT警報点(LOG濃度)IEC\t3"), t("T CAT警報点(LOG濃度)STN\t4")}},
        {"curve number pairs", {}, {{226, {12, 1}}}, {{226, {2, 11}}}, {t("CAT検量線番号\t112")}},
        {"curve number order", {}, {}, {{226, {5, 1}}}, {t("CAT検量線番号\t15")}},
        {"INERT and cylinders",
         {},
         {},
         {{364, {1, 0}}, {370, {1}}, {371, {2}}, {383, {3}}},
         {t("INERT警報点\t1"), t("ガスシリンダー設定 ch0\t1"), t("ガスシリンダー設定 ch0\t2"),
          t("ガスシリンダー設定 ch6\t3")}},
        {"repeated names",
         {},
         {},
         {{386, {1, 0}}, {390, {2, 0}}},
         {t("圧力センサ設定\t1"), t("流量低下出力\t2")}},
    });
}

TEST(SettingRecordItems, DueDatesOptionsAndFloats)
{
    runCases({
        {"due display to 2", {}, {}, {{406, {2}}}, {t("調整期限表示ONOFF設定\tOFF")}},
        {"due display 2 to 1", {}, {{406, {2}}}, {{406, {1}}}, {t("調整期限表示ONOFF設定\tON")}},
        {"logo type", {}, {}, {{446, {1}}}, {t("ロゴ設定用タイプ\tON")}},
        {"logo type 2", {}, {}, {{446, {2}}}, {t("ロゴ設定用タイプ\tOFF")}},
        {"GPS enabled", {}, {}, {{500, {1}}}, {t("GPS有効無効\t有効")}},
        {"GPS 1 to 2", {}, {{500, {1}}}, {{500, {2}}}, {t("GPS有効無効\t無効")}},
        {"interval high byte",
         {},
         {{501, {0x3C, 0x00}}},
         {{501, {0x3C, 0x01}}},
         {t("インターバル周期\t316")}},
        {"PID numbers", {}, {}, {{412, {1, 0}}, {414, {2, 0}}}, {t("PIDガス番号\t1"), t("PIDガス番号\t2")}},
        {"display channel 2", {}, {}, {{449, {4}}}, {t("表示ch2センサ設定\t4")}},
        {"SPE keeps its blanks", {}, {}, {{458, {0x41, 0x42}}}, {t("SPE番号\tAB        ")}},
        {"SPE 0 against blank", {}, {}, {{467, {0x20}}}, {t("SPE番号\t          ")}},
        {"float 2400", {}, {}, {{472, {0x00, 0x00, 0x16, 0x45}}}, {t("VEL設定用2400mV設定値\t2400")}},
        {"float fraction", {}, {}, {{496, {0xCD, 0xCC, 0xCC, 0x3D}}}, {t("AIR10倍調整値\t0.1")}},
        {"lunch break last",
         {},
         {},
         {{12, {1}}, {504, {1}}},
         {t("ブザーの音量\t1"), t("ランチブレーク\tON")}},
        {"nothing after 504", {}, {}, {{505, {1, 2, 3, 4, 5, 6, 7}}}, {}},
    });
    // Negative zero differs from zero in its bits, so it is listed.
    const QStringList negativeZero =
        Entries(SettingImage(0x00).text(), SettingImage(0x00).set(488, {0, 0, 0, 0x80}).text());
    ASSERT_EQ(negativeZero.size(), 1);
    EXPECT_TRUE(negativeZero.first().startsWith(t("AIR1000倍調整値\t")));
}
