// The FRAM dump against the simulator: the listing holds exactly the
// instrument's FRAM; a cancelled or failed dump is reported as such and
// leaves no half listing (an earlier listing stays as it was); the panel's
// lines, the progress window and RunState follow every outcome alike.
#include "download/FramDump.h"
#include "download/DownloadPanelState.h"
#include "shared/modMainTexts.h"
#include "support/FileSizeLimit.h"
#include "support/RoadTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

using Fault = InstrumentSimulator::Fault;

namespace {

using roadtest::text;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of a listing, read back from its address lines.
QByteArray listedBytes(const QString &listing, QList<int> *addresses = nullptr)
{
    static const QRegularExpression line(
        QStringLiteral("^([0-9A-F]{6}) ((?:[0-9A-F]{2} {1,2}){16}) (.{16})$"));
    QByteArray bytes;
    for (const QString &l : QString::fromUtf8(readAll(listing)).split(QStringLiteral("\r\n"))) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        if (addresses)
            *addresses << m.captured(1).toInt(nullptr, 16);
        bytes += QByteArray::fromHex(m.captured(2).remove(QLatin1Char(' ')).toLatin1());
    }
    return bytes;
}

// Every byte value, printable ones included, at irregular places.
QByteArray framPattern()
{
    QByteArray fram(SimInstrument::FramSize, '\0');
    for (int i = 0; i < fram.size(); ++i)
        fram[i] = char((i * 37 + i / 256) & 0xFF);
    return fram;
}

struct FramDumpRun : roadtest::LinkedInstrument {
    QString listing;
    std::unique_ptr<FileSizeLimit> diskFull;
    QList<qint32> runStateAtShow;

    void SetUp() override
    {
        roadtest::LinkedInstrument::SetUp();
        sim.instrument().fram = framPattern();
        listing = FramDump::ListingPath(scope.path());
    }
    // The recorder's hooks, noting RunState when the progress window opens
    // (the window takes its texts from it).
    DownloadRoad::Hooks hooks()
    {
        DownloadRoad::Hooks h = rec.hooks();
        h.showProgress = [this, show = h.showProgress](const QString &caption) {
            runStateAtShow << DownloadPanelState::RunState;
            show(caption);
        };
        return h;
    }
    int pagesAsked() const
    {
        int n = 0;
        for (const QByteArray &c : sim.commands())
            n += c.startsWith("EF,R,");
        return n;
    }
    // The listing files in the program folder (the communication log lies there too).
    QStringList folderFiles() const
    {
        return QDir(scope.path()).entryList({QStringLiteral("DumpEF*")}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST(FramDumpPath, ListingLiesInTheProgramFolder)
{
    EXPECT_EQ(FramDump::ListingPath(QStringLiteral("/opt/morvex")), QStringLiteral("/opt/morvex/DumpEF.DAT"));
    EXPECT_EQ(FramDump::ListingPath(QStringLiteral("/")), QStringLiteral("/DumpEF.DAT"));
}

TEST_F(FramDumpRun, ListingHoldsTheWholeFramAndReplacesTheEarlierOne)
{
    QFile::remove(listing);
    {
        QFile old(listing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier listing\r\n");
    }
    const FramDump::Result r = FramDump::DumpFram(link, scope.path(), hooks());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(pagesAsked(), 256);

    QList<int> addresses;
    const QByteArray bytes = listedBytes(listing, &addresses);
    EXPECT_TRUE(bytes == sim.instrument().fram) << "the listing reads back as the instrument's FRAM";
    ASSERT_EQ(addresses.size(), 2048);
    EXPECT_EQ(addresses.first(), 0);
    EXPECT_EQ(addresses.last(), 0x7FF0);
    const QString whole = QString::fromUtf8(readAll(listing));
    EXPECT_TRUE(whole.startsWith(QLatin1String(";\tMORVEX Data Logger Program\r\n;\tFRAM Dump (EF) List ")));
    EXPECT_EQ(whole.count(QStringLiteral("Adrs   +0 +1")), 128) << "one listing page per 16 lines";
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\r\n\r\n;\tTotal Download Time = \\d\\d:\\d\\d:\\d\\d\r\n$"))
            .match(whole)
            .hasMatch());
    EXPECT_EQ(folderFiles(), QStringList{FramDump::ListingName}) << "no temporary listing is left";

    // The panel's lines: empty parentheses, both in the dump's colour.
    EXPECT_EQ(rec.texts(), (QStringList{"Dump List Download () Start.", "Dump List Download () Finished."}));
    for (const roadtest::Line &l : rec.info)
        EXPECT_EQ(l.severity, Severity::AutoStart);
    EXPECT_EQ(rec.captions, QStringList{"FRAM Dump List"});
    EXPECT_EQ(rec.labels, QStringList{"Data download now"});
    EXPECT_EQ(rec.closed, 1);
    EXPECT_EQ(runStateAtShow, QList<qint32>{DownloadPanelState::RunTransfer});
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    ASSERT_EQ(rec.log.size(), 2);
    EXPECT_TRUE(rec.log[0].startsWith(QLatin1String("--- Dump List Download Started. ---(")));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                "^--- Dump List Download Finished\\. ---\\(.+\\[Time = \\d\\d:\\d\\d:\\d\\d\\]\\)\r\n$"))
            .match(rec.log[1])
            .hasMatch())
        << rec.log[1].toStdString();

    // A second dump replaces the first.
    sim.instrument().fram.fill(char(0x5A));
    rec = roadtest::Recorder();
    runStateAtShow.clear();
    ASSERT_TRUE(FramDump::DumpFram(link, scope.path(), hooks()).ok());
    EXPECT_TRUE(listedBytes(listing) == sim.instrument().fram);
}

TEST_F(FramDumpRun, DumpThatDoesNotCompleteLeavesNoHalfListing)
{
    struct Case {
        const char *name;
        std::function<void(FramDumpRun &)> arrange;
        FramDump::Result::Outcome outcome;
        int infoText;
        Severity severity;
        bool stopsEarly = true;
        bool writeFails = false; // the listing could not be written
    };
    const QList<Case> cases{
        {"cancel after five pages",
         [](FramDumpRun &t) {
             QObject::connect(&t.sim, &InstrumentSimulator::commandReceived, &t.link,
                              [&t](const QByteArray &c) {
                                  if (c == "EF,R,0004") { // as the progress window's Cancel does
                                      t.rec.cancelFlag = true;
                                      t.link.setCancel(true);
                                  }
                              });
         },
         FramDump::Result::Cancelled, 5462, Severity::Cancelled},
        {"refused page", [](FramDumpRun &t) { t.sim.injectFault(Fault::Nak, -1, "EF,R,0007"); },
         FramDump::Result::Failed, 5466, Severity::Failure},
        {"disk full while the listing is written",
         [](FramDumpRun &t) {
             // The limit holds from the first page to the end of the dump.
             QObject::connect(&t.sim, &InstrumentSimulator::commandReceived, &t.link,
                              [&t](const QByteArray &c) {
                                  if (c == "EF,R,0000")
                                      t.diskFull = std::make_unique<FileSizeLimit>(20000);
                              });
         },
         FramDump::Result::Failed, 5466, Severity::Failure, false, true},
        {"page never answered", [](FramDumpRun &t) { t.sim.injectFault(Fault::Silence, -1, "EF,R,0009"); },
         FramDump::Result::Failed, 5466, Severity::Failure},
    };
    const QByteArray earlier = "earlier listing\r\n";
    roadtest::StallClock stall(sim, link); // an unanswered page times out at once
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile old(listing);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write(earlier);
        }
        rec = roadtest::Recorder();
        runStateAtShow.clear();
        c.arrange(*this);
        const FramDump::Result r = FramDump::DumpFram(link, scope.path(), hooks());
        diskFull.reset();
        EXPECT_EQ(r.outcome, c.outcome) << r.error.toStdString();
        if (c.stopsEarly) {
            EXPECT_LT(pagesAsked(), 256);
        }
        EXPECT_EQ(readAll(listing), earlier) << "the earlier listing stays whole";
        EXPECT_EQ(folderFiles(), QStringList{FramDump::ListingName}) << "no temporary listing is left";
        // The closing steps follow every outcome alike, then the failure.
        EXPECT_EQ(rec.texts(), (QStringList{text(5463), text(5464), text(c.infoText)}));
        EXPECT_EQ(rec.info.last().severity, c.severity);
        EXPECT_EQ(rec.closed, 1);
        EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
        EXPECT_TRUE(rec.log.size() >= 2 &&
                    rec.log[1].startsWith(QLatin1String("--- Dump List Download Finished.")));
        if (c.writeFails) {
            // The cause names the listing the operator asked for, which the
            // reader of the log finds (or finds as it was), with the system's
            // reason; never the temporary file it was written to first.
            const QString marker = QStringLiteral("\x01");
            const QString head =
                modMain::LoadResText(25560, QVariantList{listing, marker}).section(marker, 0, 0);
            ASSERT_TRUE(r.error.startsWith(head)) << r.error.toStdString();
            const QString reason = r.error.mid(head.size());
            EXPECT_FALSE(reason.trimmed().isEmpty()) << r.error.toStdString();
            EXPECT_FALSE(r.error.contains(QLatin1String(".part"))) << r.error.toStdString();
            EXPECT_EQ(rec.log.last(), r.error) << "the reason goes to the communication log";
        }

        // The link is usable again for the next dump.
        QObject::disconnect(&sim, &InstrumentSimulator::commandReceived, &link, nullptr);
        sim.clearFaults();
        linktest::pump(50);
        sim.clearLog();
    }
    rec = roadtest::Recorder();
    runStateAtShow.clear();
    ASSERT_TRUE(FramDump::DumpFram(link, scope.path(), hooks()).ok());
    EXPECT_TRUE(listedBytes(listing) == sim.instrument().fram);
}

TEST_F(FramDumpRun, ListingThatCannotBeWrittenAsksForNothing)
{
    const QString missing = scope.file(QStringLiteral("no/such/folder"));
    const FramDump::Result r = FramDump::DumpFram(link, missing, hooks());
    EXPECT_EQ(r.outcome, FramDump::Result::Failed);
    EXPECT_TRUE(r.error.contains(QLatin1String("no/such/folder/DumpEF.DAT"))) << r.error.toStdString();
    EXPECT_EQ(pagesAsked(), 0);
    EXPECT_EQ(rec.texts(), (QStringList{text(5463), text(5464), text(5466)}));
    EXPECT_EQ(rec.log.last(), r.error) << "the reason goes to the communication log";
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
}
