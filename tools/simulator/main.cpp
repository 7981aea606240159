// The instrument simulator as a program: serves a pseudo-terminal that the
// MORVEX program (or any serial tool) opens as its instrument port.
//
//   morvex_simulator [--link PATH] [--pace] [--image FILE] [--fault KIND[:COMMAND]]...
//
// --image serves the memory image FILE (4 MiB, e.g. from morvex-imagebuilder)
// to the program's download; without it the log memory is erased.
// --link makes PATH a symbolic link to the terminal; --pace sends at the real
// line rate; --fault (nak, silence, checksum, split, extra, disconnect, lost,
// busy) hits every answer, or those to commands starting with COMMAND ("lost":
// the command is run and its answer lost; "busy": as lost, and the command
// sent again is answered NAK, as a busy instrument does): a memory block
// that fails every time is "--fault checksum:EP,R,0BB8" (block 0BB8, the
// block number as the download asks for it, four hexadecimal digits).
#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>

namespace {
bool faultByName(const QString &name, InstrumentSimulator::Fault *fault)
{
    using F = InstrumentSimulator::Fault;
    static const QHash<QString, F> names = {
        {QStringLiteral("nak"), F::Nak},
        {QStringLiteral("silence"), F::Silence},
        {QStringLiteral("checksum"), F::BadChecksum},
        {QStringLiteral("split"), F::Split},
        {QStringLiteral("extra"), F::ExtraBytes},
        {QStringLiteral("disconnect"), F::Disconnect},
        {QStringLiteral("lost"), F::Lost},
        {QStringLiteral("busy"), F::LostThenBusy},
    };
    const auto it = names.constFind(name.toLower());
    if (it == names.constEnd())
        return false;
    *fault = it.value();
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvex_simulator"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("MORVEX instrument simulator on a pseudo-terminal"));
    parser.addHelpOption();
    QCommandLineOption linkOpt(QStringLiteral("link"),
                               QStringLiteral("Symbolic link to create for the terminal."),
                               QStringLiteral("path"));
    QCommandLineOption paceOpt(QStringLiteral("pace"), QStringLiteral("Send at the real line rate."));
    QCommandLineOption faultOpt(
        QStringLiteral("fault"),
        QStringLiteral("Fault on every answer: nak, silence, checksum, split, extra, disconnect, lost, "
                       "busy[:COMMAND]."),
        QStringLiteral("kind"));
    QCommandLineOption imageOpt(QStringLiteral("image"), QStringLiteral("Memory image (4 MiB) to serve."),
                                QStringLiteral("file"));
    parser.addOptions({linkOpt, paceOpt, faultOpt, imageOpt});
    parser.process(app);

    InstrumentSimulator sim;
    SimMemory memory(sim);
    SimOperations operations(&memory);
    operations.attach(sim);
    if (parser.isSet(imageOpt)) {
        QString error;
        if (!memory.loadImage(parser.value(imageOpt), &error)) {
            QTextStream(stderr) << "cannot load the image: " << error << "\n";
            return 1;
        }
    }
    if (parser.isSet(paceOpt))
        sim.setLineRate(InstrumentSimulator::RealLineRate);
    for (const QString &f : parser.values(faultOpt)) {
        const QString kind = f.section(QLatin1Char(':'), 0, 0);
        const QString command = f.section(QLatin1Char(':'), 1);
        InstrumentSimulator::Fault fault;
        if (!faultByName(kind, &fault)) {
            QTextStream(stderr) << "unknown fault: " << kind << "\n";
            return 2;
        }
        sim.injectFault(fault, -1, command.toLatin1());
    }
    SimPty pty(&sim);
    if (!pty.isOpen()) {
        QTextStream(stderr) << "cannot open a pseudo-terminal\n";
        return 1;
    }
    const QString link = parser.value(linkOpt);
    if (!link.isEmpty()) {
        QFile::remove(link);
        if (!QFile::link(pty.slavePath(), link)) {
            QTextStream(stderr) << "cannot create " << link << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << pty.slavePath() << Qt::endl;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, [](const QByteArray &text) {
        QTextStream(stderr) << "> " << QString::fromLatin1(text) << "\n";
    });
    // Unplugged by a fault: the terminal is gone, and so is the instrument.
    QObject::connect(&sim, &InstrumentSimulator::unplug, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    const int rc = app.exec();
    if (!link.isEmpty())
        QFile::remove(link);
    return rc;
}
