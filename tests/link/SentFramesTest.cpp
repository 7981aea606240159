// The frame lists the link's tests compare allow a late answer's resend and
// nothing else: order, completeness and the frames the link never resends
// stay exact.
#include "support/SentFrames.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

TEST(SentFrames, AllowAResendInPlaceAndNothingElse)
{
    using Frames = QList<QByteArray>;
    const Frames blocksThenRead{"EP,R,0000", "EP,R,0001", "IN,R,"};
    struct Case {
        const char *what;
        Frames sent;
        Frames expected;
        bool passes;
    };
    const Case cases[] = {
        {"as expected", blocksThenRead, blocksThenRead, true},
        {"a late read resent", {"EP,R,0000", "EP,R,0001", "IN,R,", "IN,R,"}, blocksThenRead, true},
        {"resent up to the retry count", {"IN,R,", "IN,R,", "IN,R,"}, {"IN,R,"}, true},
        {"resent beyond it", {"IN,R,", "IN,R,", "IN,R,", "IN,R,"}, {"IN,R,"}, false},
        {"an image block resent", {"EP,R,0000", "EP,R,0000", "EP,R,0001", "IN,R,"}, blocksThenRead, false},
        {"a clear start resent", {"XC,W,", "XC,W,", "XC,C,"}, {"XC,W,", "XC,C,"}, false},
        {"a block missing", {"EP,R,0000", "IN,R,"}, blocksThenRead, false},
        {"out of order", {"EP,R,0001", "EP,R,0000", "IN,R,"}, blocksThenRead, false},
        {"a frame more at the end", {"EP,R,0000", "EP,R,0001", "IN,R,", "VP,R,"}, blocksThenRead, false},
        {"a resend not straight after", {"IN,R,", "VP,R,", "IN,R,"}, {"IN,R,", "VP,R,"}, false},
        {"three polls, one resent",
         {"XC,W,", "XC,C,", "XC,C,", "XC,C,", "XC,C,"},
         {"XC,W,", "XC,C,", "XC,C,", "XC,C,"},
         true},
        {"a poll missing", {"XC,W,", "XC,C,", "XC,C,"}, {"XC,W,", "XC,C,", "XC,C,", "XC,C,"}, false},
        {"nothing sent", {}, {"IN,R,"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bool(sentframes::InOrderAllowingResends(c.sent, c.expected, 2)), c.passes) << c.what;
}
