/*
 * Checks the framing functions on fixed bytes and on replies built by SimFrame, then the text form
 * of the serial settings. Commands go through BuildFrame, and the frames it returns are fed to
 * CommandText, AckFrame, IsAcknowledgement, CheckTextChecksum and IsNeverResent. Blocks and
 * instrument replies come from SimFrame, so those checksum checks do not rest on BuildFrame. The
 * tests share no state and can run in any order.
 */
#include "link/WireFrame.h"
#include "link/SerialSettings.h"

#include "SimFrame.h"

#include <gtest/gtest.h>

using namespace WireFrame;

TEST(WireFrame, ChecksumsOfKnownCommands)
{
    // The sums noted below run from STX through ETX, header included, and the digits are the
    // negated sum modulo 256 in upper-case hex. For "RC,R,": 516 mod 256 is 4, and 256 - 4 = 252,
    // or FC.
    struct Case {
        QByteArray command;
        const char *digits;
    };
    const Case cases[] = {
        {"RC,R,", "FC"},     // sum 516
        {"DN,R,", "FF"},     // sum 513
        {"XC,W,", "F1"},     // sum 527
        {"EP,R,0000", "3C"}, // sum 708
        {"iii", "00"},       // sum 512: a multiple of 256 gives two digits
    };
    for (const Case &c : cases) {
        const QByteArray frame = BuildFrame(c.command);
        SCOPED_TRACE(c.command.constData());
        EXPECT_EQ(frame, QByteArray("\x02"
                                    "0000") +
                             c.command + ETX + c.digits + EOT);
        EXPECT_TRUE(CheckTextChecksum(frame));
    }
    // The second argument sets the frame's last byte, which is otherwise EOT.
    EXPECT_EQ(BuildFrame("RC,R,", ETB).back(), ETB);
}

TEST(WireFrame, AcknowledgementFrames)
{
    // The negative acknowledgement after "GJ,R,0" on the serial line.
    const QByteArray nak = AckFrame(BuildFrame("GJ,R,0"), false, false);
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
    // and "EB" would become part of it.
    EXPECT_EQ(nak, QByteArray("\x02"
                              "0000GJ,R,\x15\x03"
                              "EB\x04"));
    // Only the item code, letter and commas are echoed.
    EXPECT_EQ(AckFrame(BuildFrame("XS,R,**"), false, false).mid(5, 6), QByteArray("XS,R,\x15"));
    // Infrared: ETB ends it; a last frame holding "IH" echoes seven characters.
    const QByteArray ih = AckFrame(BuildFrame("IH,R,0012"), true, true);
    // Eight bytes from offset 5, past STX and the four zeros: the seven echoed characters, then
    // the status.
    EXPECT_EQ(ih.mid(5, 8), QByteArray("IH,R,00\x06"));
    EXPECT_EQ(ih.back(), ETB);
    EXPECT_EQ(AckFrame(BuildFrame("IH,R,0012"), true, false).mid(5, 6), QByteArray("IH,R,\x06"));
}

TEST(WireFrame, CommandTextAndAcknowledgements)
{
    // The blanks that end the XS command are part of its data and must come back untrimmed.
    for (const char *c : {"RC,R,", "HC,W,261231235959", "XS,W,05,NAME            ", "IH,R,0012"}) {
        EXPECT_EQ(CommandText(BuildFrame(c)), QByteArray(c)) << c;
        EXPECT_EQ(CommandText(BuildFrame(c, ETB)), QByteArray(c)) << c;
        EXPECT_FALSE(IsAcknowledgement(BuildFrame(c))) << c;
        for (bool positive : {true, false})
            for (bool infrared : {true, false})
                EXPECT_TRUE(IsAcknowledgement(AckFrame(BuildFrame(c), positive, infrared))) << c;
    }
    EXPECT_EQ(CommandText(BuildFrame("")), QByteArray());
    // Three bytes cannot hold STX and the four-digit header, so the text is empty.
    EXPECT_EQ(CommandText("\x02"
                          "00"),
              QByteArray());
    EXPECT_FALSE(IsAcknowledgement(QByteArray()));
}

TEST(WireFrame, BlockChecksum)
{
    // 7 is odd, so i * 7 takes each byte value twice in 512 bytes. The data therefore contains
    // STX, ETX and EOT values, which must not be taken for framing.
    QByteArray data(512, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    const QByteArray good = SimFrame::BlockReply(0x12, data);
    // Fatal on failure, because the lines below index by BlockReplySize.
    ASSERT_EQ(good.size(), BlockReplySize);
    EXPECT_TRUE(CheckBlockChecksum(good));

    QByteArray wrongEnd = good;
    wrongEnd[BlockReplySize - 1] = 'x';
    EXPECT_TRUE(CheckBlockChecksum(wrongEnd)) << "the terminator is not examined";

    QByteArray flipped = good;
    // Flipping the lowest bit moves the byte sum by exactly one, so the old digits no longer fit.
    flipped[100] = char(flipped[100] ^ 0x01);
    EXPECT_FALSE(CheckBlockChecksum(flipped));
    EXPECT_FALSE(CheckBlockChecksum(QByteArray("\x02")));
}

TEST(WireFrame, BlockChecksumLowerCaseDigits)
{
    // A block whose checksum has letters: find one and write them in lower case.
    for (int fill = 0; fill < 256; ++fill) {
        QByteArray data(512, '\0');
        // Each fill raises the byte sum by one, so the digits change from one try to the next.
        data[0] = char(fill);
        const QByteArray block = SimFrame::BlockReply(1, data);
        const QByteArray digits = block.mid(BlockReplySize - 3, 2);
        if (digits.toLower() == digits)
            continue;
        QByteArray lower = block;
        // Same length and same hex value: letter case alone causes the refusal.
        lower.replace(BlockReplySize - 3, 2, digits.toLower());
        EXPECT_FALSE(CheckBlockChecksum(lower));
        return;
    }
    // Keeps the test from passing without having checked a block.
    FAIL() << "no block with letters in its checksum";
}

TEST(WireFrame, StripControlChars)
{
    const QByteArray reply = QByteArray("\x02"
                                        "0000XS,R,\x06"
                                        "00,ABC\x03"
                                        "8E\x04");
    EXPECT_EQ(StripControlChars(reply), QByteArray("0000XS,R,00,ABC8E"));
    // 0x7F stays, while bytes from 0x80 up go along with CR and LF.
    EXPECT_EQ(StripControlChars(QByteArray("a\x7F\x80\xFF\rb\n")), QByteArray("a\x7F"
                                                                              "b"));
}

TEST(WireFrame, TextChecksumAndFrameEnd)
{
    const QByteArray reply = SimFrame::Reply("RC,R", ACK, "MORVEX");
    EXPECT_TRUE(CheckTextChecksum(reply));
    QByteArray bad = reply;
    // The second-to-last byte is the low checksum digit, and the swap picks a different one
    // whatever it was.
    bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
    EXPECT_FALSE(CheckTextChecksum(bad));
    EXPECT_FALSE(CheckTextChecksum(QByteArray("\x02"
                                              "0000RC,R,\x06MORVEX\x04")));

    // Zero means no end was found, so it must not win as the smallest: 30, 12, 0 gives 12, and 0,
    // 7, 0 gives 7.
    EXPECT_EQ(FindFrameEnd(0, 0, 0), 0);
    EXPECT_EQ(FindFrameEnd(30, 12, 0), 12);
    EXPECT_EQ(FindFrameEnd(0, 7, 0), 7);
    EXPECT_EQ(FindFrameEnd(5, 5, 0), 5);
}

TEST(WireFrame, NeverResentCommands)
{
    // A command may have run although its reply was lost, so sending it again could run it twice.
    for (const char *c : {"UX,W,", "XC,W,", "SZ,W,", "S1,W,01"})
        EXPECT_TRUE(IsNeverResent(BuildFrame(c))) << c;
    // XC,C may be resent though XC,W may not, so the item code alone does not decide, nor does the
    // letter W.
    for (const char *c : {"XC,C,", "RC,R,", "XS,W,01,NAME", "HC,W,260101000000"})
        EXPECT_FALSE(IsNeverResent(BuildFrame(c))) << c;
}

TEST(SerialSettings, ParseTable)
{
    struct Case {
        const char *text;
        bool ok;
        qint32 baud;
        QSerialPort::Parity parity;
        int data;
        QSerialPort::StopBits stop;
    };
    const Case cases[] = {
        {"921600,e,8,1", true, 921600, QSerialPort::EvenParity, 8, QSerialPort::OneStop},
        {"921600,n,8,1", true, 921600, QSerialPort::NoParity, 8, QSerialPort::OneStop},
        {"9600,N,7,2", true, 9600, QSerialPort::NoParity, 7, QSerialPort::TwoStop},
        {" 19200 , o , 8 , 1.5 ", true, 19200, QSerialPort::OddParity, 8, QSerialPort::OneAndHalfStop},
        {"9600,x,8,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"9600,n,9,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"9600,n,8", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"fast,n,8,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"0,n,8,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"9600,n,8,3", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SerialSettings s;
        // A wrong result ends the whole test here, before fields of a failed parse are compared.
        ASSERT_EQ(SerialSettings::Parse(QString::fromLatin1(c.text), &s), c.ok);
        // The values in refused rows are only fillers and say nothing about what Parse leaves in
        // s.
        if (!c.ok)
            continue;
        EXPECT_EQ(s.baud, c.baud);
        EXPECT_EQ(s.parity, c.parity);
        EXPECT_EQ(int(s.dataBits), c.data);
        EXPECT_EQ(s.stopBits, c.stop);
    }
    SerialSettings s;
    SerialSettings::Parse(QStringLiteral("921600,E,8,1"), &s);
    // The parity letter is read in either case but written in lower case.
    EXPECT_EQ(s.ToText(), QStringLiteral("921600,e,8,1"));
}
