// A gas the settings file locks on is shown on by the panels, while the
// instrument's own setting stays as read: nothing is uploaded for it and its
// alarm row opens no sensor dialog.

#include "support/LanguageScope.h"

#include "model/clsInstrument.h"
#include "shared/modSettings.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/option/OptionPanelControls.h"

#include <gtest/gtest.h>

namespace {

struct LockScope {
    std::array<bool, 8> saved = modSettings::GasLocked;
    ~LockScope() { modSettings::GasLocked = saved; }
};

TEST(ChannelLocks, ShownOnWithoutChangingTheInstrument)
{
    LanguageScope english(modMain::TextLanguage::English);
    LockScope locks;
    modSettings::GasLocked = {false, false, true, false, false, true, false, false};
    clsInstrument in;
    for (int s = 0; s < 7; ++s) {
        in.setgasName(s, QStringLiteral("GAS%1").arg(s));
        in.setGasFullScale(s, 100);
        in.setGasUnit(s, QStringLiteral("ppm"));
        in.setGasEnabled(s, s == 2 || s == 5 ? 0 : kFlagTrue);
    }
    in.setCommFlags(kFlagTrue);
    in.ClearChangeFlags();

    EXPECT_TRUE(InstrumentPanelFill::ShownEnabled(in, 2));
    EXPECT_FALSE(InstrumentPanelFill::ShownEnabled(in, 5)) << "channels 5 and 6 are never forced";
    VsGrid grid;
    OptionPanelFill::FillAlarmGrid(&grid, in, in, true);
    EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("GAS2(100ppm)"));
    EXPECT_EQ(grid.TextMatrix(7, 0), QString());

    EXPECT_EQ(in.GasEnabled(2), 0);
    EXPECT_EQ(in.Change_GasEnable(2), 0);
    EXPECT_EQ(OptionPanelFill::PressedChannel(in, 4, 1), -1);
    EXPECT_EQ(OptionPanelFill::PressedChannel(in, 3, 1), 1);
    EXPECT_EQ(OptionPanelFill::PressedChannel(in, 10, 1), 6) << "the further ranges open channel 6";
    EXPECT_EQ(OptionPanelFill::PressedChannel(in, 1, 1), -1);
    EXPECT_EQ(OptionPanelFill::PressedChannel(in, 3, 0), -1);
}

} // namespace
