#pragma once
// The link on the simulator's pseudo-terminal, the commands of a full
// settings read, and whole-file reads and writes, as the link's and the
// download road's tests use them.

#include "InstrumentSimulator.h"
#include "SimInstrument.h"
#include "SimPty.h"
#include "link/SerialTransport.h"
#include "link/uclZnif.h"
#include "support/LinkTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace simlink {

// Opens the link on the pseudo-terminal with a one-second time-out and
// `retry` retries, and lets the connect handling run to its end; false when
// it did not connect after three connection polls.
inline bool connectLink(uclZnif &link, const SimPty &pty, int retry = 1)
{
    if (!pty.isOpen()) {
        std::fprintf(stderr, "connectLink: the simulator's pseudo-terminal did not open\n");
        return false;
    }
    link.setTimeout(1);
    link.setRetry(retry);
    link.setSerialComm(true);
    link.setCommPort(pty.slavePath());
    link.setSettings(QStringLiteral("921600,n,8,1"));
    link.setPortOpen(true);
    if (!link.PortOpen()) {
        const auto *serial = qobject_cast<const SerialTransport *>(link.serialTransport());
        std::fprintf(stderr, "connectLink: %s did not open: %s\n", qPrintable(pty.slavePath()),
                     serial ? qPrintable(serial->lastError()) : "(no serial transport)");
        return false;
    }
    // A starved test process can miss the one-second connect reply; the
    // program's watchdog would simply poll again, and so do we (three tries).
    bool connected = false;
    for (int attempt = 0; attempt < 3 && !connected; ++attempt) {
        link.setConnectStatus(uclZnif::Connecting);
        connected = linktest::waitUntil([&] { return link.Connected(); }, 5000);
    }
    if (!connected) {
        std::fprintf(stderr, "connectLink: no connection on %s after three polls\n", qPrintable(pty.slavePath()));
        return false;
    }
    if (!linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }, 5000)) {
        std::fprintf(stderr, "connectLink: connected on %s but the instrument was not accepted (status %d)\n",
                     qPrintable(pty.slavePath()), int(link.Status()));
        return false;
    }
    return true;
}

// The commands a full settings read sends to the simulator, in order: the
// link's read table, each library row of every channel up to the end of its
// list (the row past the last, which the instrument refuses).
inline QList<QByteArray> readTableCommands(const uclZnif &link, const SimInstrument &instrument)
{
    QList<QByteArray> out;
    for (const auto &entry : link.ReadCommandTable().mid(0, uclZnif::ReadTableWalked)) {
        if (entry.Command.isEmpty())
            continue;
        if (entry.Expansion.isEmpty()) {
            out << entry.Command;
            continue;
        }
        for (int c = 0; c < SimInstrument::Channels; ++c)
            for (int r = 0; r <= instrument.libraries[size_t(c)].size(); ++r)
                out << entry.Command + QByteArray::number(c).rightJustified(2, '0') + ',' +
                           QByteArray::number(r, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// The heads ("XS,W,") of the write commands the simulator took, in order.
inline QStringList writeCommands(const InstrumentSimulator &sim)
{
    QStringList out;
    for (const QByteArray &c : sim.commands())
        if (c.mid(2, 3) == ",W,")
            out << QString::fromLatin1(c.left(5));
    return out;
}

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's content; false when not all of it was written.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace simlink
