/*
 * Builds the frames the link sends and checks the ones it receives, with functions that keep no
 * state. BuildFrame puts every frame together, acknowledgements from AckFrame included.
 * CommandText takes the text out again by position alone, and IsAcknowledgement judges by the last
 * character of that text.
 */
#include "link/WireFrame.h"

namespace {
char hexDigit(int v)
{
    return "0123456789ABCDEF"[v & 0x0F];
}
} // namespace

QByteArray WireFrame::Checksum(const QByteArray &covered)
{
    unsigned sum = 0;
    for (char c : covered)
        sum += static_cast<unsigned char>(c);
    // A byte sum of 499 leaves 243, and 256 - 243 = 13 gives "0D". The outer modulo turns 256 into
    // 0 when the low byte of the sum is zero.
    const int value = (256 - static_cast<int>(sum % 256)) % 256;
    QByteArray out(2, '0');
    out[0] = hexDigit(value >> 4);
    out[1] = hexDigit(value);
    return out;
}

QByteArray WireFrame::BuildFrame(const QByteArray &command, char terminator)
{
    QByteArray body;
    body.reserve(command.size() + 10);
    body += STX;
    body += FramePrefix;
    body += command;
    body += ETX;
    return body + Checksum(body) + terminator;
}

bool WireFrame::CheckBlockChecksum(const QByteArray &block)
{
    const qsizetype n = block.size();
    if (n < 4)
        return false;
    const QByteArray expected = Checksum(block.left(n - 3));
    return block.at(n - 3) == expected.at(0) && block.at(n - 2) == expected.at(1);
}

bool WireFrame::CheckTextChecksum(const QByteArray &frame)
{
    const qsizetype n = frame.size();
    if (n < 5 || frame.at(n - 4) != ETX)
        return false;
    return frame.mid(n - 3, 2) == Checksum(frame.left(n - 3));
}

QByteArray WireFrame::StripControlChars(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 127)
            out += c;
    }
    return out;
}

QByteArray WireFrame::AckFrame(const QByteArray &lastFrame, bool positive, bool infrared)
{
    const int echo = (infrared && lastFrame.contains("IH")) ? 7 : 5;
    // Index 5 is the first character after STX and the prefix, so a last frame carrying "RC,R," is
    // echoed as those five characters plus ACK or NAK.
    QByteArray command = lastFrame.mid(5, echo);
    command += positive ? ACK : NAK;
    return BuildFrame(command, infrared ? ETB : EOT);
}

bool WireFrame::IsAcknowledgement(const QByteArray &frame)
{
    const QByteArray command = CommandText(frame);
    return !command.isEmpty() && (command.back() == ACK || command.back() == NAK);
}

QByteArray WireFrame::CommandText(const QByteArray &frame)
{
    // STX, the prefix, the text, ETX, two checksum digits, the terminator.
    constexpr qsizetype head = 1 + sizeof(FramePrefix) - 1;
    // The head comes to 1 + 5 - 1 = 5, since sizeof counts the closing zero of the prefix. A frame
    // of 9 bytes therefore passes the length test and yields an empty text.
    constexpr qsizetype tail = 4;
    if (frame.size() < head + tail)
        return {};
    return frame.mid(head, frame.size() - head - tail);
}

int WireFrame::FindFrameEnd(int a, int b, int c)
{
    // Zero means no position, so 0, 12 and 7 give 7.
    int best = 0;
    for (int v : {a, b, c})
        if (v != 0 && (best == 0 || v < best))
            best = v;
    return best;
}

bool WireFrame::IsNeverResent(const QByteArray &frame)
{
    return frame.contains("UX,W") || frame.contains("XC,W") || frame.contains("SZ,W") ||
           frame.contains("S1,W");
}
