/*
 * Builds and takes apart wire frames as byte arrays; the reply builders and the parser share one
 * checksum, which covers everything from STX through ETX.
 */
#include "SimFrame.h"

QByteArray SimFrame::Checksum(const QByteArray &covered)
{
    int sum = 0;
    for (unsigned char c : covered)
        sum = (sum + c) & 0xFF;
    // The outer mask matters for a sum of 0, where 0x100 would need three digits and becomes "00";
    // a sum of 0x1A gives "E6".
    const int v = (0x100 - sum) & 0xFF;
    static const char digits[] = "0123456789ABCDEF";
    return QByteArray() + digits[v >> 4] + digits[v & 15];
}

QByteArray SimFrame::Reply(const QByteArray &head, char status, const QByteArray &fields, char terminator)
{
    QByteArray f;
    f += STX;
    f += "0000";
    f += head;
    f += ',';
    f += status;
    f += fields;
    f += ETX;
    f += Checksum(f);
    f += terminator;
    return f;
}

QByteArray SimFrame::BlockReply(int blockNumber, const QByteArray &data)
{
    QByteArray f;
    f += STX;
    f += "0000EP,R,";
    f += ACK;
    f += QByteArray::number(blockNumber, 16).toUpper().rightJustified(4, '0');
    f += data;
    f += ETX;
    f += Checksum(f);
    f += EOT;
    return f;
}

SimFrame::Command SimFrame::ParseCommand(const QByteArray &frame)
{
    Command c;
    const qsizetype n = frame.size();
    // Nine bytes make a frame with empty text. For "XS,R,1F" n is 16, with ETX at 12 and the
    // terminator at 15.
    if (n < 9 || frame.at(0) != STX || frame.mid(1, 4) != "0000" || frame.at(n - 4) != ETX)
        return c;
    c.valid = true;
    c.terminator = frame.at(n - 1);
    c.text = frame.mid(5, n - 9);
    // A wrong checksum leaves valid set, so a caller has to look at both flags.
    c.checksumOk = frame.mid(n - 3, 2) == Checksum(frame.left(n - 3));
    return c;
}
