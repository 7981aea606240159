#pragma once
// The instrument's wire frame: STX, "0000", command text, ETX, a two-digit
// checksum and a terminator. Every frame the link sends is built here, and the
// receive side checks text replies and memory blocks with the same rule.

#include <QByteArray>

namespace WireFrame {

inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char EOT = 0x04;
inline constexpr char ACK = 0x06;
inline constexpr char CR = 0x0D;
inline constexpr char NAK = 0x15;
inline constexpr char ETB = 0x17;
inline constexpr char SUB = 0x1A;

// Characters 2-5 of every frame we send.
inline constexpr char FramePrefix[] = "0000";
// Text replies shorter than this are malformed.
inline constexpr int MinReplyLength = 15;
// One memory-block reply: 15-byte head, 512 data bytes, ETX, checksum, terminator.
inline constexpr int BlockHeadSize = 15;
inline constexpr int BlockDataSize = 512;
inline constexpr int BlockReplySize = 531;
// BlockReplySize - BlockDataSize: the bytes around the data of one block reply.
inline constexpr int BlockOverhead = 19;

// Two's complement of the low byte of the byte sum, as two upper-case hex digits.
QByteArray Checksum(const QByteArray &covered);
// STX + "0000" + command + ETX + checksum + terminator.
QByteArray BuildFrame(const QByteArray &command, char terminator = EOT);
// True when the checksum digits at n-3 and n-2 match bytes 0..n-4 of the block.
// The terminator (last byte) is not examined; n comes from the buffer.
bool CheckBlockChecksum(const QByteArray &block);
// True when a text frame (STX .. ETX, two digits, terminator) carries the
// checksum of its STX..ETX part. A frame without ETX in its place fails.
bool CheckTextChecksum(const QByteArray &frame);
// Keeps the characters 32..127 in order; drops control characters and
// everything above the ASCII range.
QByteArray StripControlChars(const QByteArray &text);
// The acknowledgement frame about a received frame: the item code, operation
// letter and their commas of the last frame sent (seven characters instead of
// five on the infrared link when that frame holds "IH"), then ACK or NAK.
// ETB ends it on the infrared link, EOT on the serial link.
QByteArray AckFrame(const QByteArray &lastFrame, bool positive, bool infrared);
// True for a frame AckFrame makes: ACK or NAK right before ETX, where a
// command has its text.
bool IsAcknowledgement(const QByteArray &frame);
// The command text a frame built by BuildFrame carries (what lies between
// "0000" and ETX); empty for anything shorter than a frame.
QByteArray CommandText(const QByteArray &frame);
// The smallest non-zero of three 1-based positions, 0 when all are 0.
int FindFrameEnd(int a, int b, int c);
// Commands whose second execution would do harm (factory defaults, clearing
// the logs, zero and span calibration): the link never sends them twice.
bool IsNeverResent(const QByteArray &frame);

} // namespace WireFrame
