// The simulator's own answers, checked on the bytes it puts on the line.
#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimInstrument.h"
#include "link/uclZnif.h"
#include "support/SimLinkSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {
QByteArray command(const QByteArray &text)
{
    QByteArray f = QByteArray(1, SimFrame::STX) + "0000" + text + SimFrame::ETX;
    return f + SimFrame::Checksum(f) + SimFrame::EOT;
}

struct Sim : ::testing::Test {
    InstrumentSimulator sim;
    QList<QByteArray> out;
    void SetUp() override
    {
        QObject::connect(&sim, &InstrumentSimulator::transmit, [this](const QByteArray &b) { out << b; });
    }
    QByteArray ask(const QByteArray &text)
    {
        out.clear();
        sim.receive(command(text));
        return out.isEmpty() ? QByteArray() : out.join();
    }
};
} // namespace

TEST_F(Sim, AnswersAndKeepsWrites)
{
    EXPECT_EQ(ask("RC,R,"), SimFrame::Reply("RC,R", SimFrame::ACK, "MORVEX\rSIM0000001"));
    EXPECT_EQ(ask("ZZ,R,"), SimFrame::Reply("ZZ,R", SimFrame::NAK, ""));
    EXPECT_EQ(ask("XP,W,3C"), SimFrame::Reply("XP,W", SimFrame::ACK, ""));
    EXPECT_EQ(ask("XC,C,"), SimFrame::Reply("XC,C", SimFrame::ACK, ""));
    EXPECT_EQ(sim.instrument().writes, (QList<QByteArray>{"XP,W,3C"}));

    sim.instrument().fram[2 * 128] = char(0xAB);
    const QByteArray page = ask("EF,R,0002");
    EXPECT_TRUE(page.contains("0002,AB" + QByteArray(254, 'F')));

    const QByteArray block = ask("EP,R,1FFF");
    EXPECT_EQ(block.size(), 531);
    EXPECT_EQ(block.mid(5, 10), QByteArray("EP,R,\x06"
                                           "1FFF"));
    EXPECT_EQ(ask("EP,R,2000"), SimFrame::Reply("EP,R", SimFrame::NAK, ""));

    // A damaged command is refused and never run.
    QByteArray damaged = command("XC,W,");
    damaged[damaged.size() - 2] = damaged.at(damaged.size() - 2) == '0' ? '1' : '0';
    out.clear();
    sim.receive(damaged);
    EXPECT_EQ(out.join(), SimFrame::Reply("XC,W", SimFrame::NAK, ""));
    EXPECT_FALSE(sim.commands().contains("XC,W,"));
    // Acknowledgement frames from the program are noted, not answered.
    out.clear();
    sim.receive(command(QByteArray("RC,R,") + SimFrame::NAK));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(sim.acks().size(), 1);
}

TEST_F(Sim, FaultsHitOnlyTheirCommand)
{
    sim.injectFault(InstrumentSimulator::Fault::Nak, 2, "IN,R,");
    EXPECT_EQ(ask("VP,R,"), SimFrame::Reply("VP,R", SimFrame::ACK, "70123"));
    EXPECT_EQ(ask("IN,R,"), SimFrame::Reply("IN,R", SimFrame::NAK, ""));
    EXPECT_EQ(ask("IN,R,"), SimFrame::Reply("IN,R", SimFrame::NAK, ""));
    EXPECT_EQ(ask("IN,R,"), SimFrame::Reply("IN,R", SimFrame::ACK, "SIM0000001"));
    sim.injectFault(InstrumentSimulator::Fault::Silence, 1);
    EXPECT_TRUE(ask("VP,R,").isEmpty());
    sim.injectFault(InstrumentSimulator::Fault::ExtraBytes, 1);
    EXPECT_TRUE(ask("VP,R,").startsWith(SimFrame::Reply("VP,R", SimFrame::ACK, "70123")));
}

// A reply lost on the line after the command ran; busy, the instrument
// answers the same command sent again with NAK and runs nothing more.
TEST_F(Sim, AReplyLostAndTheResendAnsweredBusy)
{
    sim.injectFault(InstrumentSimulator::Fault::Lost, 1, "XP,W,");
    EXPECT_TRUE(ask("XP,W,3C").isEmpty());
    EXPECT_EQ(sim.instrument().writes, (QList<QByteArray>{"XP,W,3C"})) << "run, its reply lost";
    EXPECT_EQ(ask("XP,W,3C"), SimFrame::Reply("XP,W", SimFrame::ACK, ""));

    sim.instrument().writes.clear();
    sim.injectFault(InstrumentSimulator::Fault::LostThenBusy, 1, "LK,W,");
    EXPECT_TRUE(ask("LK,W,03,01").isEmpty());
    EXPECT_EQ(sim.instrument().lk[3], 1);
    EXPECT_EQ(ask("LK,W,03,01"), SimFrame::Reply("LK,W", SimFrame::NAK, ""));
    EXPECT_EQ(sim.instrument().writes, (QList<QByteArray>{"LK,W,03,01"})) << "the resend ran nothing";
    EXPECT_EQ(ask("LK,W,03,01"), SimFrame::Reply("LK,W", SimFrame::ACK, ""));
}

// Every range-tagged field the simulator answers with is its range letter and
// 8 characters, a count right-aligned by blanks as the instrument writes it:
// the instrument as it comes, then instruments generated at random (a fixed
// seed) through the simulator's own writer of such fields, each asked every
// command of a full settings read and every other read the simulator answers.
TEST_F(Sim, EveryRangeTaggedFieldIsALetterAndEightCharacters)
{
    // A range letter, then a count or a mark of stars or dashes, however
    // wide. A count of the 16-bit range never fills the field, so blanks
    // stand before it (which tells it from a gas name such as "H2"); a
    // generated count the pattern misses is still looked for below.
    static const QRegularExpression rangeTagged(QStringLiteral("^[A-Za-z]( +-?[0-9.]+|\\*+|-+)$"));
    std::mt19937 random(84);
    const uclZnif link;
    qsizetype fieldsChecked = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(::testing::Message() << "instrument " << round);
        SimInstrument &in = sim.instrument();
        // Each generated count once in the instrument, so that every one of
        // them can be looked for in the answers: its letter and number.
        std::set<QByteArray> unmet;
        auto generate = [&](QByteArray &field) {
            const char letter = random() % 3 == 0 ? char('A' + random() % 26) : random() % 2 ? 'H' : 'L';
            if (random() % 8 == 0) {
                field = QByteArray(1, letter) + QByteArray(8, random() % 2 ? '*' : '-');
                return;
            }
            QByteArray key;
            int count = 0;
            do {
                count = int(random() % 65536) - 32768;
                key = letter + QByteArray::number(count);
            } while (unmet.count(key));
            unmet.insert(key);
            field = SimInstrument::Tagged(letter, count);
        };
        if (round > 0) {
            for (SimGasSlot &g : in.gasSlots)
                for (QByteArray *f :
                     {&g.s4HiLower, &g.s4HiUpper, &g.s4LoLower, &g.s4LoUpper, &g.saHi, &g.saLo, &g.b9Lower,
                      &g.b9Upper, &g.a7First, &g.a7Second, &g.a7Stel, &g.a7Twa})
                    generate(*f);
            for (auto *results : {&in.calResults, &in.bumpResults})
                for (SimResult &r : *results)
                    for (QByteArray *f : {&r.hiFirst, &r.hiSecond, &r.loFirst, &r.loSecond})
                        generate(*f);
            for (QByteArray *f : {&in.ojLower, &in.ojUpper, &in.oj})
                generate(*f);
        }
        QList<QByteArray> reads = simlink::readTableCommands(link, in);
        for (const QByteArray &head : sim.handledCommands())
            if (head.mid(2, 3) != ",W,")
                reads << head;
        for (const QByteArray &read : reads) {
            const SimFrame::Command reply = SimFrame::ParseCommand(ask(read));
            // The head, ',', the status, then the fields.
            if (!reply.valid || reply.text.size() < 6 || reply.text.at(5) != SimFrame::ACK)
                continue;
            for (const QByteArray &field : reply.text.mid(6).split(',')) {
                if (!rangeTagged.match(QString::fromLatin1(field)).hasMatch())
                    continue;
                ++fieldsChecked;
                EXPECT_EQ(field.size(), 9) << read.toStdString() << ": \"" << field.toStdString() << "\"";
                unmet.erase(field.left(1) + field.mid(1).trimmed());
            }
        }
        // The generated counts were all answered.
        EXPECT_TRUE(unmet.empty()) << QByteArrayList(unmet.begin(), unmet.end()).join(' ').toStdString();
    }
    EXPECT_GT(fieldsChecked, 0);
}
