// The simulator's own answers, checked on the bytes it puts on the line.
#include "InstrumentSimulator.h"
#include "SimFrame.h"

#include <gtest/gtest.h>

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
