// The command lists the link's tests compare set aside exactly the copies the
// link recorded as its resends: a second send of the same command is a fault,
// order and completeness are exact, and a resend of a command the link must
// never send twice fails. Where the instrument's log began is told, so a
// resend still on its way is counted, never taken for one the instrument has.
#include "support/SentFrames.h"

#include "link/ResendRecord.h"
#include "link/WireFrame.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <random>

namespace {
using Frames = QList<QByteArray>;

// What the link sent, oldest first; a command ending in '*' went as a resend.
ResendRecord recordOfSends(const Frames &linkSent)
{
    ResendRecord record;
    for (QByteArray command : linkSent) {
        const bool resent = command.endsWith('*');
        if (resent)
            command.chop(1);
        record.note(WireFrame::BuildFrame(command), resent);
    }
    return record;
}

// The commands the instrument took of those: all but the first `before` (sent
// before its log was cleared) and the last `notArrived` (still on their way).
Frames takenOf(Frames linkSent, qsizetype before = 0, qsizetype notArrived = 0)
{
    linkSent = linkSent.mid(before, linkSent.size() - before - notArrived);
    for (QByteArray &command : linkSent)
        if (command.endsWith('*'))
            command.chop(1);
    return linkSent;
}
} // namespace

TEST(SentFrames, SetAsideTheLinksResendsAndNothingElse)
{
    const Frames blocksThenRead{"EP,R,0000", "EP,R,0001", "IN,R,"};
    struct Case {
        const char *what;
        Frames linkSent;
        Frames expected;
        bool passes;
        qsizetype before = 0;     // sent before the instrument's log began
        qsizetype notArrived = 0; // the last sent, still on their way
        // Of those sent before the log began, the last ones that came in
        // after it all the same.
        qsizetype cameLate = 0;
    };
    const Case cases[] = {
        {"as expected", blocksThenRead, blocksThenRead, true},
        {"a late read resent", {"EP,R,0000", "EP,R,0001", "IN,R,", "IN,R,*"}, blocksThenRead, true},
        {"resent twice", {"IN,R,", "IN,R,*", "IN,R,*"}, {"IN,R,"}, true},
        {"a read sent twice", {"IN,R,", "IN,R,"}, {"IN,R,"}, false},
        {"a write sent twice", {"BP,W,1", "BP,W,1", "BP,W,0"}, {"BP,W,1", "BP,W,0"}, false},
        {"a write resent", {"BP,W,1", "BP,W,1*", "BP,W,0"}, {"BP,W,1", "BP,W,0"}, true},
        {"a poll more once the instrument is done",
         {"HC,W,261231235959", "HC,C,", "HC,C,", "HC,C,", "HC,R,"},
         {"HC,W,261231235959", "HC,C,", "HC,C,", "HC,R,"},
         false},
        {"three polls, one resent",
         {"XC,W,", "XC,C,", "XC,C,*", "XC,C,", "XC,C,"},
         {"XC,W,", "XC,C,", "XC,C,", "XC,C,"},
         true},
        {"a poll missing", {"XC,W,", "XC,C,", "XC,C,*"}, {"XC,W,", "XC,C,", "XC,C,"}, false},
        {"an image block sent twice",
         {"EP,R,0000", "EP,R,0000", "EP,R,0001", "IN,R,"},
         blocksThenRead,
         false},
        {"a clear start resent", {"XC,W,", "XC,W,*", "XC,C,"}, {"XC,W,", "XC,C,"}, false},
        // A resend the instrument has yet to take is no less a resend: it
        // reaches the instrument after the test has looked.
        {"a clear start resent, the resend on its way", {"XC,W,", "XC,W,*"}, {"XC,W,"}, false, 0, 1},
        {"a zero start resent twice, the second resend on its way",
         {"SZ,W,1111", "SZ,W,1111*", "SZ,W,1111*"},
         {"SZ,W,1111"},
         false,
         0,
         1},
        // The link tells these commands anywhere in the frame, not by its head.
        {"a name holding a calibration start resent",
         {"XS,W,05,SZ,W           ", "XS,W,05,SZ,W           *"},
         {"XS,W,05,SZ,W           "},
         false},
        {"a block missing", {"EP,R,0000", "IN,R,"}, blocksThenRead, false},
        {"out of order", {"EP,R,0001", "EP,R,0000", "IN,R,"}, blocksThenRead, false},
        {"a command more at the end", {"EP,R,0000", "EP,R,0001", "IN,R,", "VP,R,"}, blocksThenRead, false},
        {"a resend not straight after", {"IN,R,", "VP,R,", "IN,R,*"}, {"IN,R,", "VP,R,"}, false},
        {"a resend not straight after, on its way",
         {"IN,R,", "VP,R,", "IN,R,*"},
         {"IN,R,", "VP,R,"},
         false,
         0,
         1},
        {"nothing sent", {}, {"IN,R,"}, false},
        {"a resend of a command sent before the log was cleared",
         {"IN,R,", "IN,R,*", "VP,R,"},
         {"VP,R,"},
         true,
         1},
        {"a resend not yet taken", {"IN,R,", "IN,R,*"}, {"IN,R,"}, true, 0, 1},
        {"two resends not yet taken", {"IN,R,", "IN,R,*", "IN,R,*"}, {"IN,R,"}, true, 0, 2},
        // A second send on purpose looks on the wire as a resend would: the
        // resend still on its way must not be taken for the second copy.
        {"a write sent twice, then resent", {"BP,W,1", "BP,W,1", "BP,W,1*"}, {"BP,W,1"}, false},
        {"a write sent twice, its resend on its way",
         {"BP,W,1", "BP,W,1", "BP,W,1*"},
         {"BP,W,1"},
         false,
         0,
         1},
        {"a poll sent twice, then resent",
         {"HC,W,261231235959", "HC,C,", "HC,C,", "HC,C,*"},
         {"HC,W,261231235959", "HC,C,"},
         false},
        {"a poll sent twice, its resend on its way",
         {"HC,W,261231235959", "HC,C,", "HC,C,", "HC,C,*"},
         {"HC,W,261231235959", "HC,C,"},
         false,
         0,
         1},
        {"a write resent after its time-out", {"BP,W,1", "BP,W,1*"}, {"BP,W,1"}, true},
        {"a write resent after its time-out, the resend on its way",
         {"BP,W,1", "BP,W,1*"},
         {"BP,W,1"},
         true,
         0,
         1},
        {"a poll resent after its time-out",
         {"HC,W,261231235959", "HC,C,", "HC,C,*"},
         {"HC,W,261231235959", "HC,C,"},
         true},
        {"a poll resent after its time-out, the resend on its way",
         {"HC,W,261231235959", "HC,C,", "HC,C,*"},
         {"HC,W,261231235959", "HC,C,"},
         true,
         0,
         1},
        // A log begun while a resend was on its way: the count no longer
        // fits what the instrument took.
        {"a resend sent before the log began, taken after",
         {"IN,R,", "IN,R,*", "VP,R,"},
         {"VP,R,"},
         false,
         2,
         0,
         1},
    };
    for (const Case &c : cases) {
        const Frames taken = takenOf(c.linkSent, c.before - c.cameLate, c.notArrived);
        const ::testing::AssertionResult r =
            sentframes::InOrderAllowingResends(taken, c.expected, recordOfSends(c.linkSent), c.before);
        EXPECT_EQ(bool(r), c.passes) << c.what << ": " << r.message();
    }
}

TEST(SentFrames, AcknowledgementsAreNotCommands)
{
    ResendRecord record;
    record.note(WireFrame::BuildFrame("IH,R,0012"), false);
    const QByteArray ack = WireFrame::AckFrame(WireFrame::BuildFrame("IH,R,0012"), true, true);
    record.note(ack, false);
    record.note(ack, true);
    record.note(WireFrame::BuildFrame("IH,R,0012"), true);
    EXPECT_EQ(record.CommandsSent(), 2);
    ASSERT_EQ(record.Resends().size(), 1);
    EXPECT_EQ(record.Resends().first().number, 1);
    EXPECT_EQ(record.Resends().first().command, QByteArray("IH,R,0012"));
    EXPECT_TRUE(sentframes::InOrderAllowingResends({"IH,R,0012", "IH,R,0012"}, {"IH,R,0012"}, record, 0));
}

TEST(SentFrames, KeepsTheLatestResendsAndSaysWhenTheyNoLongerReachBack)
{
    Frames linkSent;
    for (qsizetype i = 0; i < ResendRecord::Kept + 1; ++i)
        linkSent << "VP,R,"
                 << "VP,R,*";
    linkSent << "IN,R,";
    const ResendRecord record = recordOfSends(linkSent);
    EXPECT_EQ(record.Resends().size(), ResendRecord::Kept);
    EXPECT_EQ(record.CompleteFrom(), 2);
    Frames expected(ResendRecord::Kept, "VP,R,");
    expected << "IN,R,";
    EXPECT_TRUE(sentframes::InOrderAllowingResends(takenOf(linkSent, 2), expected, record, 2));
    expected.prepend("VP,R,");
    EXPECT_FALSE(sentframes::InOrderAllowingResends(takenOf(linkSent), expected, record, 0));
}

// Operations made up at random (a fixed seed), each command resent as the
// link might, the last resends taken or still on their way: they pass; one
// command sent twice (the last one also with its resend taken or on its
// way), one left out or a resend of a command the link never resends fails,
// also when the operation ends on such a command and its resends are all
// still on their way.
TEST(SentFrames, GeneratedSendsPassAndEachFaultFails)
{
    const Frames pool{"IN,R,", "VP,R,", "HC,C,", "XC,C,",     "BP,W,1",      "EP,R,0000",
                      "DW,W,", "XC,W,", "UX,W,", "SZ,W,1111", "S1,W,100000", "XS,W,05,NAME"};
    Frames neverResent;
    for (const QByteArray &command : pool)
        if (WireFrame::IsNeverResent(WireFrame::BuildFrame(command)))
            neverResent << command;
    ASSERT_GE(neverResent.size(), 2);
    std::mt19937 random(79);
    auto below = [&](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
    };
    for (int round = 0; round < 300; ++round) {
        Frames expected;
        QList<Frames> sends; // each expected command with its resends
        const qsizetype length = 1 + below(10);
        for (qsizetype i = 0; i < length; ++i) {
            const QByteArray command = pool[below(pool.size())];
            expected << command;
            Frames send{command};
            if (!WireFrame::IsNeverResent(WireFrame::BuildFrame(command)))
                for (qsizetype r = below(4); r > 0; --r)
                    send << command + '*';
            sends << send;
        }
        auto flat = [](const QList<Frames> &s) {
            Frames all;
            for (const Frames &f : s)
                all << f;
            return all;
        };
        auto judgeAgainst = [&](const Frames &want, const QList<Frames> &s, qsizetype notArrived) {
            const Frames all = flat(s);
            return bool(
                sentframes::InOrderAllowingResends(takenOf(all, 0, notArrived), want, recordOfSends(all), 0));
        };
        auto judge = [&](const QList<Frames> &s, qsizetype notArrived = 0) {
            return judgeAgainst(expected, s, notArrived);
        };
        // Some of the last resends, at random, still on their way.
        auto inFlight = [&](const QList<Frames> &s) {
            const Frames all = flat(s);
            qsizetype trailing = 0;
            while (trailing < all.size() && all[all.size() - 1 - trailing].endsWith('*'))
                ++trailing;
            return below(trailing + 1);
        };
        SCOPED_TRACE(::testing::Message()
                     << "round " << round << ": " << flat(sends).join(' ').toStdString());
        EXPECT_TRUE(judge(sends));
        EXPECT_TRUE(judge(sends, inFlight(sends)));

        const qsizetype at = below(sends.size());
        QList<Frames> twice = sends;
        twice[at].insert(1, sends[at].first());
        EXPECT_FALSE(judge(twice)) << "sent twice: " << sends[at].first().toStdString();
        EXPECT_FALSE(judge(twice, inFlight(twice))) << "sent twice: " << sends[at].first().toStdString();
        // The last command sent twice, then resent, the resend taken or on its way.
        const QByteArray last = sends.last().first();
        if (!WireFrame::IsNeverResent(WireFrame::BuildFrame(last))) {
            QList<Frames> lastTwice = sends;
            lastTwice.last() = {last, last, last + '*'};
            EXPECT_FALSE(judge(lastTwice)) << "sent twice, then resent: " << last.toStdString();
            EXPECT_FALSE(judge(lastTwice, 1)) << "sent twice, the resend on its way: " << last.toStdString();
        }
        // The operation ends on a command the link never sends twice,
        // resent once or twice, none of the resends taken yet.
        QList<Frames> neverResentLast = sends;
        Frames neverResentExpected = expected;
        const QByteArray never = neverResent[below(neverResent.size())];
        neverResentLast.last() = {never};
        neverResentExpected.last() = never;
        ASSERT_TRUE(judgeAgainst(neverResentExpected, neverResentLast, 0));
        const qsizetype resends = 1 + below(2);
        for (qsizetype r = 0; r < resends; ++r)
            neverResentLast.last() << never + '*';
        EXPECT_FALSE(judgeAgainst(neverResentExpected, neverResentLast, resends))
            << "resent " << resends << " times, on its way: " << never.toStdString();
        EXPECT_FALSE(judgeAgainst(neverResentExpected, neverResentLast, 0))
            << "resent " << resends << " times: " << never.toStdString();

        QList<Frames> missing = sends;
        missing.removeAt(at);
        EXPECT_FALSE(judge(missing)) << "left out: " << sends[at].first().toStdString();
        if (WireFrame::IsNeverResent(WireFrame::BuildFrame(sends[at].first()))) {
            QList<Frames> resent = sends;
            resent[at] << sends[at].first() + '*';
            EXPECT_FALSE(judge(resent)) << "resent: " << sends[at].first().toStdString();
        }
    }
}
