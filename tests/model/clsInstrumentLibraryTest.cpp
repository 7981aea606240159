#include "model/clsInstrument.h"

#include <gtest/gtest.h>

TEST(InstrumentLibrary, SizingAndGrowing)
{
    clsInstrument m;
    bool ok = true;
    // A list never sized: reading it is an error, storing into it too.
    m.L9GasSize(0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(m.setL9GasName(0, 0, QStringLiteral("x")));
    ok = true;
    m.L9GasName(0, 0, &ok);
    EXPECT_FALSE(ok);

    // Size 0 creates one empty entry; the bound reads 0, not 1.
    EXPECT_TRUE(m.setL9GasSize(0, 0));
    EXPECT_EQ(m.L9GasSize(0, &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(m.L9GasName(0, 0, &ok), QString());
    EXPECT_TRUE(ok);

    // Rows stored one by one grow the list; a jump leaves empty entries.
    EXPECT_TRUE(m.setL9GasName(0, 0, QStringLiteral("Methane")));
    EXPECT_TRUE(m.setL9GasName3(0, 1, QStringLiteral("C3")));
    EXPECT_TRUE(m.setL9GasRatioIEC(0, 2, 44000));
    EXPECT_EQ(m.L9GasSize(0), 2);
    EXPECT_TRUE(m.setL9GasName(0, 5, QStringLiteral("Hexane")));
    EXPECT_EQ(m.L9GasSize(0), 5);
    EXPECT_EQ(m.L9GasName(0, 3), QString());
    EXPECT_EQ(m.L9GasRatioISO(0, 4), 0);
    EXPECT_EQ(m.L9GasName(0, 0), QStringLiteral("Methane"));
    EXPECT_EQ(m.L9GasName3(0, 1), QStringLiteral("C3"));
    EXPECT_EQ(m.L9GasRatioIEC(0, 2), 44000);

    // Reading beyond the bound, or a negative entry, is an error.
    ok = true;
    m.L9GasName(0, 6, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(m.setL9GasName(0, -1, QStringLiteral("x")));
    EXPECT_EQ(m.L9GasSize(0), 5);

    // Shrinking drops the entries above, keeping entry 0 with its content.
    EXPECT_TRUE(m.setL9GasSize(0, 1));
    EXPECT_EQ(m.L9GasSize(0), 1);
    EXPECT_TRUE(m.setL9GasSize(0, 0));
    EXPECT_EQ(m.L9GasName(0, 0), QStringLiteral("Methane"));
    ok = true;
    m.L9GasName3(0, 1, &ok);
    EXPECT_FALSE(ok);

    // A negative size, or one beyond the 16-bit entry numbers, is refused.
    EXPECT_FALSE(m.setL9GasSize(0, -1));
    EXPECT_FALSE(m.setL9GasSize(0, 40000));
    EXPECT_EQ(m.L9GasSize(0), 0);
}

TEST(InstrumentLibrary, ChannelsOutsideAreIgnored)
{
    clsInstrument m;
    for (int ch : {7, -1}) {
        SCOPED_TRACE(ch);
        bool ok = false;
        EXPECT_EQ(m.L9GasSize(ch, &ok), 0);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(m.setL9GasSize(ch, 3));
        EXPECT_EQ(m.L9GasSize(ch), 0);
        EXPECT_TRUE(m.setL9GasName(ch, 0, QStringLiteral("x")));
        EXPECT_EQ(m.L9GasName(ch, 0, &ok), QString());
        EXPECT_TRUE(ok);
        EXPECT_EQ(m.L9GasRatioSTN(ch, 0), 0);
        // LK and its flag have no such leniency.
        EXPECT_FALSE(m.setLK(ch, 1));
        EXPECT_FALSE(m.setChange_LK(ch, 1));
        ok = true;
        m.LK(ch, &ok);
        EXPECT_FALSE(ok);
    }
}

TEST(InstrumentLibrary, ChoiceAndLinearTables)
{
    clsInstrument m;
    EXPECT_EQ(m.LK(3), 0);
    EXPECT_TRUE(m.setLK(3, 0));
    EXPECT_EQ(m.Change_LK(3), kFlagTrue);
    EXPECT_EQ(m.Change_LK(2), 0);

    EXPECT_TRUE(m.setLI_FullScale(30, 100.0f));
    EXPECT_TRUE(m.setLI_Linear2_d(0, 1e-9));
    EXPECT_FALSE(m.setLI_Name(31, QStringLiteral("x")));
    EXPECT_EQ(m.Change_LSData(0), 0);
    EXPECT_EQ(m.Change_LSData(1), 0);
    EXPECT_TRUE(m.setLS_Point(1, 2));
    EXPECT_EQ(m.Change_LSData(1), kFlagTrue);
    EXPECT_EQ(m.Change_LSData(0), 0);
    EXPECT_FALSE(m.setLS_Point(2, 2));
    EXPECT_FALSE(m.setChange_LSData(2, 0));

    // elem_vol: the LI table exchanges 16 bits (sign-extended), LS the full 32.
    EXPECT_TRUE(m.setLI_elem_vol(4, -2));
    EXPECT_EQ(m.LI_elem_vol(4), -2);
    EXPECT_TRUE(m.setLS_elem_vol(0, 100000));
    EXPECT_EQ(m.LS_elem_vol(0), 100000);
    EXPECT_EQ(m.Change_LSData(0), kFlagTrue);

    // The reset leaves the tables, choices and lists alone.
    m.setL9GasSize(6, 0);
    m.setL9GasName(6, 0, QStringLiteral("Benzene"));
    m.ClearDatas();
    EXPECT_EQ(m.LK(3), 0);
    EXPECT_EQ(m.Change_LK(3), kFlagTrue);
    EXPECT_EQ(m.LI_FullScale(30), 100.0f);
    EXPECT_EQ(m.LS_elem_vol(0), 100000);
    EXPECT_EQ(m.L9GasName(6, 0), QStringLiteral("Benzene"));
    // ... but the bulk flag operation lowers both LS flags.
    EXPECT_EQ(m.Change_LSData(0), 0);
}
