// A memory image download from the simulator on a pseudo-terminal, its line
// paced at the real rate (921600 baud, 8E1: both the block requests and the
// 531-byte block answers take their wire time). Counters: the measured time,
// the pure wire time of every frame both ways, and their ratio (the program's
// own share of a download is the ratio above 1). Arg: blocks fetched (8192
// is the whole image, including the link's one-second settling wait).
#include "BenchMain.h"
#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimPty.h"
#include "link/WireFrame.h"
#include "link/uclZnif.h"
#include "shared/AppGlobals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
void ImageDownload(benchmark::State &state)
{
    QTemporaryDir dir;
    AppGlobals::AppFolder = dir.path();
    InstrumentSimulator sim;
    SimMemory memory(sim);
    for (int i = 0; i < SimMemory::ImageSize; i += 3)
        memory.image()[i] = char(i % 251);
    // Second arg 0: unpaced, which leaves the program's own cost.
    if (state.range(1))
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

    const int blocks = int(state.range(0));
    const QString image = dir.filePath(QStringLiteral("MORVEX.DAT"));
    double measured = 0, wire = 0;
    for (auto _ : state) {
        sim.clearLog();
        replyBytes = 0;
        QElapsedTimer clock;
        clock.start();
        if (!link.GetBinDump(image, 0, blocks - 1))
            state.SkipWithError("download failed");
        measured = clock.nsecsElapsed() / 1e9;
        qint64 commandBytes = 0;
        for (const QByteArray &c : sim.commands())
            commandBytes += WireFrame::BuildFrame(c).size();
        wire = double(commandBytes + replyBytes) / InstrumentSimulator::RealLineRate;
        // The settling wait before the first request is part of the program's cost.
    }
    if (blocks == uclZnif::ImageLastBlock + 1 && QFile(image).size() == SimMemory::ImageSize) {
        QFile f(image);
        f.open(QIODevice::ReadOnly);
        if (f.readAll() != memory.image())
            state.SkipWithError("image differs");
    }
    state.counters["measured_s"] = measured;
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = wire > 0 ? measured / wire : 0;
    state.counters["ms_per_block_beyond_wire"] = (measured - wire) * 1000 / blocks;
}
BENCHMARK(ImageDownload)
    ->Args({512, 1})
    ->Args({8192, 1})
    ->Args({8192, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
} // namespace

MORVEX_BENCHMARK_MAIN(QCoreApplication)
