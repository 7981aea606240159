// The full settings read of a fully populated instrument against the
// simulator on a pseudo-terminal, its answers paced at the real line rate
// (921600 baud, 8E1). Counters: the wire time of every frame both ways, and
// the time per command beyond it.
#include "BenchMain.h"
#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "link/LinkClock.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {
void FullRead(benchmark::State &state)
{
    QTemporaryDir logDir;
    AppGlobals::AppFolder = logDir.path();
    InstrumentSimulator sim;
    // Arg 1: answers paced at the line rate (the simulator's timers have
    // millisecond steps, so each answer is late by up to a millisecond);
    // arg 0: unpaced, which leaves the link's own cost per command.
    if (state.range(0))
        sim.setLineRate(InstrumentSimulator::RealLineRate);
    SimPty pty(&sim);
    qint64 replyBytes = 0;
    QObject::connect(&sim, &InstrumentSimulator::transmit,
                     [&](const QByteArray &b) { replyBytes += b.size(); });

    uclZnif link;
    link.setSerialComm(true);
    link.setCommPort(pty.slavePath());
    link.setSettings(QStringLiteral("921600,n,8,1"));
    link.setPortOpen(true);
    link.setConnectStatus(uclZnif::Connecting);
    while (!link.Connected() || link.Status() != uclZnif::StatusAccepted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    clsInstrument model;
    qint64 commands = 0;
    qint64 commandBytes = 0;
    qint64 replies = 0;
    for (auto _ : state) {
        sim.clearLog();
        replyBytes = 0;
        if (!link.GetInstrument(&model))
            state.SkipWithError("read failed");
        commands = sim.commands().size();
        commandBytes = 0;
        for (const QByteArray &c : sim.commands())
            commandBytes += c.size() + 9; // STX, "0000", ETX, checksum, EOT
        replies = replyBytes;
    }
    const double wireSeconds = double(commandBytes + replies) / InstrumentSimulator::RealLineRate;
    state.counters["commands"] = double(commands);
    state.counters["per_command_ms"] = benchmark::Counter(
        double(commands), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["wire_ms"] = wireSeconds * 1000.0;
    state.counters["reply_bytes"] = double(replies);
    state.counters["command_bytes"] = double(commandBytes);
    state.SetLabel("compare real time with wire_ms + commands x margin");
}
BENCHMARK(FullRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
} // namespace

MORVEX_BENCHMARK_MAIN(QCoreApplication)
