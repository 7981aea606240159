#pragma once
// The instrument's side of the wire frame: checking the commands it receives
// and building its replies and memory-block answers.

#include <QByteArray>

namespace SimFrame {
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char EOT = 0x04;
inline constexpr char ACK = 0x06;
inline constexpr char CR = 0x0D;
inline constexpr char NAK = 0x15;
inline constexpr char ETB = 0x17;
inline constexpr char SUB = 0x1A;

// Two upper-case hex digits: the two's complement of the low byte of the sum.
QByteArray Checksum(const QByteArray &covered);
// STX "0000" head "," status fields ETX checksum terminator.
QByteArray Reply(const QByteArray &head, char status, const QByteArray &fields, char terminator = EOT);
// A memory-block answer: STX "0000" "EP,R" "," ACK, the block number as four
// hex digits, the data, ETX, checksum and EOT.
QByteArray BlockReply(int blockNumber, const QByteArray &data);

struct Command {
    bool valid = false;      // STX, "0000", text, ETX, two digits, terminator
    bool checksumOk = false; // the digits match
    QByteArray text;         // the command text, e.g. "XS,R,1F"
    char terminator = EOT;
};
// Takes apart one frame (from STX through its terminator).
Command ParseCommand(const QByteArray &frame);
} // namespace SimFrame
