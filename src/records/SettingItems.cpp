/*
 * Builds the two tables that tell where each setting lies in a setting-change record, one for each
 * arrangement of the bytes. The builders append rows to a Table in record order, and its vector is
 * then moved out. RecordItems and BlockItems run their builder on the first call and hand out the
 * same constant vector from then on. Slot and range tie a value to its scale: a row that sets a
 * step stands before the rows scaled by it, and that order has to survive a change.
 */
#include "records/SettingItems.h"

namespace SettingItems {

namespace {
using F = Form;

// The index is added to the first slot of a CAT unit, so the order has to match StepSlot: index 1,
// IEC, gives SlotCatPpm + 1.
const char *const kCurves[] = {"ISO", "IEC", "STN"};
// The trailing blank separates the level from the name behind it. The index is also the position
// of the level's word: R1 to F3 use all seven, CAT the first four.
const char *const kLevels[] = {"W ", "A ", "S ", "T ", "M ", "O ", "R "};
constexpr int kCurveCount = 3;

// Rows are appended in walk order.
class Table {
public:
    // The reference points into m_items and holds until the next row is appended, since the vector
    // may then move its elements; callers set an extra field at once and do not keep it. The casts
    // cut silently, so size has to stay within 255 and slot within -128 to 127, where -1 means no
    // slot.
    Item &add(int offset, int size, Form form, const QString &name, int slot = -1, int range = 0)
    {
        Item item;
        item.offset = quint16(offset);
        item.size = quint8(size);
        item.form = form;
        item.name = name;
        item.slot = qint8(slot);
        item.range = quint8(range);
        m_items.push_back(item);
        return m_items.back();
    }
    Item &add(int offset, int size, Form form, const char *name, int slot = -1, int range = 0)
    {
        return add(offset, size, form, QString::fromUtf8(name), slot, range);
    }
    Item &step(int offset, const char *name, int slot, int range = 0)
    {
        return add(offset, 2, F::Step, name, slot, range);
    }
    // Hands the rows over without copying them, so it has to be the last call on the table.
    std::vector<Item> take() { return std::move(m_items); }

private:
    std::vector<Item> m_items;
};

QString joined(const char *a, const char *b, const char *c = "")
{
    return QString::fromUtf8(a) + QString::fromUtf8(b) + QString::fromUtf8(c);
}

QString numbered(const char *name, int n, const char *after = "")
{
    return QString::fromUtf8(name) + QString::number(n) + QString::fromUtf8(after);
}

// The rows lie end to end: offset plus size gives the offset of the next row, from 12 to 504,
// except for the gap at 256 to 267. Changing a size therefore means moving the rows behind it.
std::vector<Item> recordItems()
{
    Table t;
    // General settings and gas enable flags.
    t.add(12, 1, F::Byte, "ブザーの音量");
    t.add(13, 1, F::Byte, "ステルス設定");
    t.add(14, 2, F::Word, "バックライト時間");
    t.add(16, 1, F::Byte, "キー操作音");
    t.add(17, 1, F::Byte, "ﾕｰｻﾞID選択位置");
    t.add(18, 1, F::Byte, "ｽﾃｰｼｮﾝID選択位置");
    for (int i = 0; i < 7; ++i)
        t.add(19 + i, 1, F::Byte, "ガス有効フラグ");
    // R1, R2, R3: first range only; R1 and R2 have three-byte names, R2 and R3
    // a CP adjustment value.
    struct RChannel {
        int base;
        int nameBytes;
        bool cp;
    };
    // The bases follow from the widths, 8 bytes plus the name, plus 2 with a CP value: R1 takes 11
    // bytes and ends at 37, R2 takes 13 and ends at 50, R3 takes 20 and ends at 70, where F1
    // starts.
    const RChannel rChannels[] = {{26, 3, false}, {37, 3, true}, {50, 10, true}};
    for (int r = 0; r < 3; ++r) {
        const RChannel &c = rChannels[r];
        const QString ch = QStringLiteral("R") + QString::number(r + 1);
        const int slot = SlotR1 + r;
        const auto name = [&](const char *rest) { return ch + QString::fromUtf8(rest); };
        const int n = c.nameBytes;
        t.add(c.base, 2, F::Word, name("ガス番号"));
        t.add(c.base + 2, 1, F::OnOff, name("追尾ONOFF"));
        t.add(c.base + 3, n, F::Name, name("ガス名"));
        // What follows the name moves with its length: the step word lies at 26 + 3 + 3 = 32 for
        // R1 and at 50 + 3 + 10 = 63 for R3.
        t.add(c.base + 3 + n, 2, F::Step, name("digit濃度"), slot);
        t.add(c.base + 5 + n, 1, F::OnOff, name("サプレスONOFF"));
        t.add(c.base + 6 + n, 2, F::Concentration, name("調整濃度(LOG濃度)"), slot);
        if (c.cp)
            t.add(c.base + 8 + n, 2, F::Concentration, name("調整濃度CP(LOG濃度)"), slot);
    }
    // F1, F2, F3: the same 25 bytes each, with a second range.
    for (int f = 0; f < 3; ++f) {
        // F1 starts at 70, F2 at 95 and F3 at 120; F3 ends at 145, where the CAT items begin.
        const int b = 70 + 25 * f;
        const QString ch = QStringLiteral("F") + QString::number(f + 1);
        const int slot = SlotF1 + f;
        const auto name = [&](const char *rest) { return ch + QString::fromUtf8(rest); };
        t.add(b, 2, F::Word, name("ガス番号"));
        t.add(b + 2, 1, F::OnOff, name("追尾ONOFF"));
        t.add(b + 3, 1, F::OnOff, name("代替調整ONOFF"));
        t.add(b + 4, 10, F::Name, name("ガス名"));
        // Hi and Lo are the steps of the first and second range of one slot; the range argument
        // alone tells them apart.
        t.add(b + 14, 2, F::Step, name("digit濃度Hi"), slot, 0);
        t.add(b + 16, 2, F::Step, name("digit濃度Lo"), slot, 1);
        t.add(b + 18, 1, F::OnOff, name("サプレスONOFF"));
        t.add(b + 19, 1, F::OnOff, name(" N2調整ONOFF"));
        t.add(b + 20, 1, F::OnOff, name(" AIR調整ONOFF"));
        t.add(b + 21, 2, F::Concentration, name(" SPAN調整濃度Hi(LOG濃度)"), slot);
        t.add(b + 23, 2, F::Concentration, name(" SPAN調整濃度Lo(LOG濃度)"), slot);
    }
    // CAT
    t.add(145, 2, F::Word, "CATガス番号");
    t.add(147, 10, F::Name, "CATガス名");
    t.add(157, 1, F::OnOff, "CAT追尾ONOFF");
    // Step words per curve: five ppm, one %LEL, two vol%. The value column of
    // the browse table shows the curve, a TAB and the step.
    const auto curveStep = [&](int offset, const char *name, int slot, int curve) {
        // step returns the row just appended, so the prefix has to be set before another row is
        // added. A step of the second curve is then shown behind "IEC" and a TAB.
        t.step(offset, name, slot + curve).valuePrefix =
            QString::fromUtf8(kCurves[curve]) + QLatin1Char('\t');
    };
    // The five words of a curve lie side by side and share one slot: ISO from 158, IEC from 168,
    // STN from 178.
    for (int k = 0; k < kCurveCount; ++k)
        for (int j = 0; j < 5; ++j)
            curveStep(158 + 10 * k + 2 * j, "CAT 1digitppm濃度", SlotCatPpm, k);
    for (int k = 0; k < kCurveCount; ++k)
        curveStep(188 + 2 * k, "CAT 1digit%LEL濃度", SlotCatLel, k);
    for (int k = 0; k < kCurveCount; ++k)
        for (int j = 0; j < 2; ++j)
            curveStep(194 + 4 * k + 2 * j, "CAT 1digitvol%濃度", SlotCatVol, k);
    t.add(206, 1, F::OnOff, "CATサプレスONOFF");
    // Unlike the LEL and vol% values below, the ppm adjustment is not scaled by the step of its
    // curve, so all three curves take the slot of the fixed factor.
    for (int k = 0; k < kCurveCount; ++k)
        t.add(207 + 2 * k, 2, F::Concentration, joined("CAT 調整ppm(LOG濃度)", kCurves[k]), SlotFactorFive);
    for (int k = 0; k < kCurveCount; ++k)
        t.add(213 + 2 * k, 2, F::Concentration, joined("CAT 調整LEL(LOG濃度)", kCurves[k]), SlotCatLel + k);
    for (int k = 0; k < kCurveCount; ++k)
        t.add(219 + 2 * k, 2, F::Concentration, joined("CAT 調整vol%(LOG濃度)", kCurves[k]), SlotCatVol + k);
    t.add(225, 1, F::Byte, "CAT測定電圧");
    t.add(226, 2, F::BytePairDigits, "CAT検量線番号");
    t.add(228, 1, F::Byte, "ﾍﾞｰｽｶﾞｽ選択");
    t.add(229, 1, F::OnOff, "暖気補正ONOFF");
    t.add(230, 1, F::Byte, "メタンエリミネーション");
    t.add(231, 1, F::OnOff, "CO2AIR校正ONOFF");
    // Alarm points of R1..F3, seven levels each; offsets 256 to 267 hold no
    // alarm point, so from level "O " of R2 on everything sits 12 further.
    for (int c = 0; c < 6; ++c) {
        for (int l = 0; l < 7; ++l) {
            const bool pastGap = c > 1 || (c == 1 && l > 4);
            // Level index 4 of R2 lies at 232 + 14 + 8 = 254, the last word before the gap; index
            // 5 lies at 232 + 14 + 10 + 12 = 268. The last point, index 6 of F3, lies at 326.
            const int offset = 232 + 14 * c + 2 * l + (pastGap ? 12 : 0);
            // The number in the name counts from 0, so "ch0" is R1 and "ch5" is F3. Added to
            // SlotR1 it picks the step, which needs the slots R1 to F3 to stay consecutive.
            t.add(offset, 2, F::Concentration,
                  QString::fromUtf8(kLevels[l]) + numbered("警報点(LOG濃度) ch", c), SlotR1 + c);
        }
    }
    // Each curve has four words, W, A, S and T, and scales them by its own ppm step, not by the
    // fixed factor of the ppm adjustment.
    for (int k = 0; k < kCurveCount; ++k)
        for (int l = 0; l < 4; ++l)
            t.add(328 + 8 * k + 2 * l, 2, F::Concentration,
                  joined(kLevels[l], "CAT警報点(LOG濃度)", kCurves[k]), SlotCatPpm + k);
    for (int i = 0; i < 7; ++i)
        t.add(352 + 2 * i, 2, F::Word, "INERT警報点");
    t.add(366, 1, F::Byte, "アラームサイレンス");
    t.add(367, 1, F::Byte, "自己保持");
    t.add(368, 1, F::OnOff, "ガス警報機能ONOFF");
    t.add(369, 1, F::Byte, "寿命警告表示設定");
    // Two bytes per channel under the same name; the offset is what tells them apart.
    for (int n = 0; n < 7; ++n) {
        t.add(370 + 2 * n, 1, F::Byte, numbered("ガスシリンダー設定 ch", n));
        t.add(371 + 2 * n, 1, F::Byte, numbered("ガスシリンダー設定 ch", n));
    }
    t.add(384, 2, F::Word, "圧力センサ設定");
    t.add(386, 2, F::Word, "圧力センサ設定");
    t.add(388, 2, F::Word, "流量低下出力");
    t.add(390, 2, F::Word, "流量低下出力");
    t.add(392, 1, F::Byte, "搭載ポンプ設定");
    t.add(393, 1, F::Byte, "詰り検知設定");
    t.add(394, 1, F::Byte, "バンプ時間秒");
    t.add(395, 1, F::Byte, "バンプ許容差％");
    t.add(396, 1, F::Byte, "バンプ失敗後の校正時間秒");
    t.add(397, 1, F::Byte, "バンプ失敗後校正");
    t.add(398, 1, F::Byte, "コンファメーションビープ選択");
    t.add(399, 1, F::Byte, "NCIリセットに最終BUMP履歴取得");
    t.add(400, 2, F::Word, "コンファメーションビープ時間設定");
    t.add(402, 1, F::OnOff, "BUMP期限表示ONOFF設定");
    t.add(403, 1, F::Byte, "BUMP期限切れ動作設定");
    t.add(404, 2, F::Word, "BUMP期限日数設定");
    // Due dates, PID, options, passwords, display channels, BLE, LCD, VEL/AIR.
    t.add(406, 1, F::OnOff, "調整期限表示ONOFF設定");
    t.add(407, 1, F::Byte, "調整期限切れ動作設定");
    t.add(408, 2, F::Word, "調整期限日数設定");
    for (int i = 0; i < 3; ++i)
        t.add(410 + 2 * i, 2, F::Word, "PIDガス番号");
    for (int i = 0; i < 3; ++i)
        t.add(416 + 2 * i, 2, F::Word, "PID換算係数(100倍)");
    t.add(422, 1, F::Byte, "LEL選択値");
    t.add(423, 1, F::Byte, "言語");
    t.add(424, 1, F::Byte, "オートAIR調整");
    t.add(425, 1, F::OnOff, "デマンドAIR");
    t.add(426, 1, F::Byte, "バーホール測定時間設定");
    t.add(427, 1, F::Byte, "BUMPテスト後通常起動する");
    t.add(428, 1, F::Byte, "ログ残量表示設定");
    t.add(429, 1, F::Byte, "ログクリア表示設定");
    t.add(430, 1, F::Byte, "日時フォーマットタイプ");
    t.add(431, 1, F::OnOff, "GPS設定表示ONOFF");
    t.add(432, 1, F::Byte, "読替機能表示");
    t.add(433, 1, F::Byte, "MEモード表示");
    t.add(434, 1, F::OnOff, "ID表示ONOFF");
    t.add(435, 1, F::Byte, "リークCO表示設定");
    t.add(436, 1, F::Byte, "リークブザー設定");
    t.add(437, 1, F::Byte, "モード選択");
    // Marks the row just added so that the password is masked when shown; a new password item
    // needs the same mark.
    t.add(438, 2, F::Word, "CALパスワード").secret = true;
    t.add(440, 2, F::Word, "SETUPパスワード").secret = true;
    t.add(442, 1, F::OnOff, "CALパスワードONOFF");
    t.add(443, 1, F::OnOff, "SETUPパスワードONOFF");
    t.add(444, 1, F::Byte, "SPAN調整後通常起動する");
    t.add(445, 1, F::OnOff, "余力値表示ONOFF設定");
    t.add(446, 1, F::OnOff, "ロゴ設定用タイプ");
    for (int n = 0; n < 6; ++n)
        t.add(447 + n, 1, F::Byte, numbered("表示ch", n, "センサ設定"));
    t.add(453, 1, F::Byte, "表示単位変更設定");
    t.add(454, 1, F::OnOff, "BLE機能ONOFF");
    t.add(455, 1, F::OnOff, "BLE自動停止");
    t.add(456, 1, F::Byte, "BLEロール");
    t.add(457, 1, F::Byte, "BLE動作モード");
    t.add(458, 10, F::Name, "SPE番号");
    t.add(468, 1, F::Byte, "LCDコントラスト");
    t.add(469, 1, F::Byte, "LCDバックグラウンド反転");
    t.add(470, 1, F::OnOff, "濃度バー表示");
    t.add(471, 1, F::OnOff, "MEマーク表示");
    t.add(472, 4, F::Float, "VEL設定用2400mV設定値");
    t.add(476, 4, F::Float, "VEL設定用1300mV設定値");
    t.add(480, 4, F::Float, "VEL設定用1100mV設定値");
    t.add(484, 4, F::Float, "AIR設定値");
    t.add(488, 4, F::Float, "AIR1000倍調整値");
    t.add(492, 4, F::Float, "AIR100倍調整値");
    t.add(496, 4, F::Float, "AIR10倍調整値");
    t.add(500, 1, F::Enabled, "GPS有効無効");
    t.add(501, 2, F::Word, "インターバル周期");
    t.add(503, 1, F::Byte, "オーバーライト");
    t.add(504, 1, F::OnOff, "ランチブレーク");
    return t.take();
}

// Blocks start at 12 + 41 * n: channel 0 at 12, channel 5 at 217.
constexpr int kBlockStart = 12;
constexpr int kBlockSize = 41;
// The last block stops after its span cylinders (block offset 38).
constexpr int kLastBlockEnd = 38;

// Here slot is the channel number, 0 to 5, and not a StepSlot, so these rows must not be looked up
// among the step slots of the item layout. The instrument-wide settings keep slot -1.
std::vector<Item> blockItems()
{
    Table t;
    for (int n = 0; n < kBlockChannels; ++n) {
        const int b = kBlockStart + kBlockSize * n;
        const auto add = [&](int blockOffset, int size, Form form, const char *name, int range = 0) {
            t.add(b + blockOffset, size, form, numbered(name, n), n, range);
        };
        add(0, 1, F::Byte, "★ガス有効フラグ");
        add(1, 2, F::GasNumber, "ガス番号");
        add(3, 1, F::Unit, "単位HI");
        add(4, 1, F::Unit, "単位LO");
        // Decimals, steps and concentrations build on each other and have to stay in this order:
        // with 1 decimal and a step word of 5, the step is 5 / 10 = 0.5, by which value codes of
        // the channel are then multiplied.
        add(5, 1, F::Decimals, "小数桁HI", 0);
        add(6, 1, F::Decimals, "小数桁LO", 1);
        add(7, 2, F::ScaledStep, "デジットHI", 0);
        add(9, 2, F::ScaledStep, "デジットLO", 1);
        add(11, 10, F::Name, "ガス名");
        add(21, 2, F::ChannelConcentration, "1st警報点/digit");
        add(23, 2, F::ChannelConcentration, "2nd警報点/digit");
        add(25, 2, F::ChannelConcentration, "3rd警報点/digit");
        add(27, 2, F::ChannelConcentration, "STEL警報点/digit");
        add(29, 2, F::ChannelConcentration, "TWA警報点/digit");
        add(31, 2, F::ChannelConcentration, "CAL濃度HI/digit");
        add(33, 2, F::ChannelConcentration, "CAL濃度LO/digit");
        add(35, 1, F::OnOff, "サプレスONOFF");
        add(36, 1, F::OnOff, "ゼロ追尾ONOFF");
        add(37, 1, F::Byte, "SPANシリンダーHI");
        add(kLastBlockEnd, 1, F::Byte, "SPANシリンダーLO");
        // In the last block, offsets 39 and 40 would fall on 256 and 257, which carry no item.
        if (n < kBlockChannels - 1) {
            add(39, 1, F::Byte, "代替調整ONOFF");
            add(40, 1, F::Byte, "AIR調整ONOFF");
        }
    }
    // The last channel's two bytes lie here, behind the gap at 256 to 267. They are added without
    // a slot and with their number written into the name.
    t.add(268, 1, F::Byte, "代替調整ONOFF6");
    t.add(269, 1, F::Byte, "AIR調整ON/OFF6");
    t.add(270, 1, F::Byte, "ブザー音圧のLOW/HI");
    t.add(271, 1, F::Byte, "キー操作音ON/OFF");
    t.add(272, 10, F::Name, "SPE番号");
    t.add(282, 1, F::Byte, "ユーザーID");
    t.add(283, 1, F::Byte, "ステーションID");
    t.add(284, 2, F::SignedWord, "点灯時間設定");
    t.add(286, 2, F::SignedWord, "圧力センサ設定1");
    t.add(288, 2, F::SignedWord, "圧力センサ設定2");
    t.add(290, 2, F::SignedWord, "流量低下出力1");
    t.add(292, 2, F::SignedWord, "流量低下出力2");
    t.add(294, 1, F::Byte, "搭載ポンプ設定");
    t.add(295, 1, F::Byte, "配管タイプ設定");
    t.add(296, 1, F::Byte, "(ダミー)");
    t.add(297, 1, F::Byte, "バンプ時間秒");
    t.add(298, 1, F::Byte, "バンプ許容差％");
    t.add(299, 1, F::Byte, "バンプ失敗後の校正時間秒");
    t.add(300, 1, F::Byte, "バンプ失敗後校正ONOFF");
    t.add(301, 1, F::Byte, "デマンドAIR設定");
    t.add(302, 1, F::Byte, "オートAIR設定");
    t.add(303, 1, F::Byte, "コンファメーションビープ選択");
    t.add(304, 1, F::Byte, "NCIリセットに最終BUMP履歴取得を含めるか");
    t.add(305, 2, F::SignedWord, "コンファメーションビープ時間");
    t.add(307, 6, F::DigitRun, "濃度表示位置");
    t.add(313, 11, F::DigitRun, "DISPモード設定項目");
    t.add(324, 27, F::DigitRun, "交換日時");
    t.add(351, 1, F::Byte, "TENCコンボ設定");
    t.add(352, 1, F::Byte, "ベースガスタイプ");
    t.add(353, 1, F::Language, "言語設定");
    t.add(354, 1, F::Byte, "中国語(SC)のON/OFF");
    t.add(355, 1, F::Byte, "BUMP期限表示");
    t.add(356, 1, F::Byte, "BUMP期限切れ動作");
    t.add(357, 2, F::SignedWord, "BUMP期限日数");
    t.add(359, 6, F::DigitRun, "BUMP期限確認対象ガス種");
    t.add(365, 1, F::Byte, "校正期限表示");
    t.add(366, 1, F::Byte, "校正期限切れ動作");
    t.add(367, 2, F::SignedWord, "校正期限日数");
    t.add(369, 6, F::DigitRun, "校正期限確認対象ガス種");
    for (int i = 0; i < 6; ++i)
        t.add(375 + 6 * i, 6, F::Date, numbered("メンテお知らせ用日時", i));
    t.add(411, 1, F::Byte, "メンテ期限表示");
    t.add(412, 1, F::Byte, "メンテ期限切れ動作");
    t.add(413, 2, F::SignedWord, "メンテ期限日数");
    t.add(415, 6, F::DigitRun, "メンテ期限確認対象ガス種");
    t.add(421, 1, F::Byte, "仕向け先設定");
    // Each group takes 5 bytes, one for the type and two words, so the groups start at 422, 427
    // and 432.
    for (int i = 0; i < 3; ++i) {
        t.add(422 + 5 * i, 1, F::Byte, numbered("PIDセンサタイプ#", i));
        t.add(423 + 5 * i, 2, F::SignedWord, numbered("PIDガス番号#", i));
        t.add(425 + 5 * i, 2, F::SignedWord, numbered("換算係数(100倍)#", i));
    }
    t.add(437, 1, F::Byte, "ユーザーパスワードON/OFF");
    t.add(438, 1, F::Byte, "メンテナンスパスワードON/OFF");
    // The form keeps leading zeros: 42 is put behind "0000", and the last four characters give
    // "0042".
    t.add(439, 2, F::FourDigits, "ユーザーパスワード番号").secret = true;
    t.add(441, 2, F::FourDigits, "メンテナンスパスワード番号").secret = true;
    t.add(443, 1, F::Byte, "パスワード保護ON/OFF");
    t.add(444, 1, F::Byte, "日時フォーマット設定");
    t.add(445, 1, F::Byte, "BLE機能ONOFF");
    t.add(446, 1, F::Byte, "BLEモード");
    t.add(447, 1, F::Byte, "BLEモードCentral設定許可フラグ");
    t.add(448, 1, F::Byte, "BLE自動リセット5分後遷移フラグ");
    t.add(449, 1, F::Byte, "LCDコントラスト設定");
    t.add(450, 1, F::Byte, "LCDバックグラウンド反転");
    t.add(451, 2, F::SignedWord, "インターバルトレンド周期");
    t.add(453, 2, F::SignedWord, "読替ガス番号");
    t.add(455, 1, F::Byte, "LEL値設定");
    t.add(456, 1, F::Byte, "余力値表示非表示設定");
    t.add(457, 1, F::Byte, "CO2AIR校正ON");
    t.add(458, 1, F::Byte, "SPAN調整後通常起動");
    t.add(459, 1, F::Byte, "BUMPテスト後通常起動");
    t.add(460, 1, F::Byte, "ガス警報機能");
    t.add(461, 1, F::Byte, "ガス警報自己保持");
    return t.take();
}
} // namespace

const std::vector<Item> &RecordItems()
{
    // Built once, at the first call; C++ makes threads that arrive together wait for that one
    // build. The reference stays valid until the program ends.
    static const std::vector<Item> items = recordItems();
    return items;
}

const std::vector<Item> &BlockItems()
{
    // Also built on first use, so a program that meets one arrangement does not build the other.
    static const std::vector<Item> items = blockItems();
    return items;
}

} // namespace SettingItems
