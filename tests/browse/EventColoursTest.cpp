// The event colour table: every run of coloured codes at both of its ends,
// the gaps inside the failure runs, and the grey of a cell without an event.
#include "ui/shell/EventColours.h"
#include "ui/shell/InfoBox.h"

#include <gtest/gtest.h>

using EventColours::EventColor;

// Codes run downwards, so a run's first row holds its highest code: -10017 and -10025 bound one
// run, with the uncoloured -10026 just past it. A run that grows or shrinks needs its edge rows
// here moved too.
TEST(EventColours, TableAtEveryEdge)
{
    struct Case {
        qint32 code;
        qint32 expected;
    };
    const qint32 grey = VbRgb(128, 128, 128), severe = VbRgb(255, 64, 64), ended = VbRgb(160, 160, 0),
                 twa = VbRgb(192, 128, 192);
    // An expected 0 means no colour, not black. Single-code gaps get a row of their own, as -10042
    // between the grey -10041 and -10043.
    const Case cases[] = {
        {-10001, VbRgb(255, 128, 0)},
        {-10002, VbRgb(255, 0, 0)},
        {-10003, severe},
        {-10004, VbRgb(255, 192, 192)},
        {-10005, twa},
        {-10006, severe},
        {-10007, severe},
        {-10008, severe},
        {-10009, twa},
        {-10010, 0},
        {-10015, 0},
        {-10016, VbRgb(64, 192, 128)},
        {-10017, ended},
        {-10025, ended},
        {-10026, 0},
        {-10031, 0},
        {-10032, grey},
        {-10041, grey},
        {-10042, 0},
        {-10043, grey},
        {-10044, 0},
        {-10063, 0},
        {-10064, grey},
        {-10071, grey},
        {-10072, 0},
        {-10073, grey},
        {-10079, grey},
        {-10080, 0},
        {-10095, 0},
        {-10096, severe},
        {-10099, severe},
        {-10100, 0},
        {-10111, 0},
        {-10112, ended},
        {-10115, ended},
        {-10116, 0},
        {-10131, 0},
        {-10140, 0},
        {-10253, 0},
        {-10254, 0},
        {1, 0},
        {65021, 0},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the streamed code tells which row failed.
    for (const Case &c : cases) {
        EXPECT_EQ(EventColor(c.code, 0), c.expected) << c.code;
        // The cell's own colour matters only for the codes without an event.
        EXPECT_EQ(EventColor(c.code, VbRgb(255, 0, 0)), c.expected) << c.code;
    }
}

TEST(EventColours, NoEventTurnsAColouredCellGrey)
{
    // -10000 lies one above -10001, the first coloured code, and must act like 0.
    for (qint32 code : {0, -10000}) {
        EXPECT_EQ(EventColor(code, 0), 0) << code;
        // This grey is lighter than the 128 grey of the table's codes.
        EXPECT_EQ(EventColor(code, VbRgb(255, 0, 0)), VbRgb(192, 192, 192)) << code;
    }
}

TEST(EventColours, NoColourIsAnInvalidQColor)
{
    EXPECT_FALSE(EventColours::toQColor(0).isValid());
    // Three unequal parts would show red and blue swapped in the conversion.
    EXPECT_EQ(EventColours::toQColor(VbRgb(255, 128, 0)), QColor(255, 128, 0));
    EXPECT_EQ(EventColours::fromQColor(QColor()), 0);
    EXPECT_EQ(EventColours::fromQColor(QColor(160, 160, 0)), VbRgb(160, 160, 0));
}
