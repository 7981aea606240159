#pragma once
// Helpers of the download road's tests: the information box and
// communication log as recorded through the road's hooks, the link connected
// to the simulator on a pseudo-terminal, a link clock that only runs while
// the simulator keeps an answer back, and the whole log database as text rows.

#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "download/DownloadRoad.h"
#include "download/LogStoreSequence.h"
#include "link/LinkClock.h"
#include "link/LinkGlobals.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LinkTestSupport.h"
#include "support/PanelTestSupport.h"
#include "support/SimLinkSupport.h"
#include "support/TrendTestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace roadtest {

// A line of the information box as the road gave it.
struct Line {
    QString text;
    Severity severity;
};

inline QString text(int n, const QVariantList &args = {})
{
    return modMain::LoadResText(n, args);
}

// The store sequence run on the image into the database at
// AppGlobals::DatabasePath, its information box's lines kept in lines (its
// communication log dropped, nothing archived).
inline LogStore::Result storeKeepingLines(const QString &imagePath, QList<Line> &lines)
{
    LogStore::Options o;
    o.archiveOnFailure = false;
    o.databasePath = AppGlobals::DatabasePath;
    o.info = [&lines](const QString &text, Severity severity) { lines << Line{text, severity}; };
    o.commLog = [](const QString &) {};
    clsInstrument instrument;
    return LogStore::Run(imagePath, &instrument, o);
}

// The counts the failure lines of a kind ("~1: ~2 Log(s) Could Not Be
// Stored.") said, in the order said.
inline QList<int> kindFailureCounts(const QList<Line> &lines, LogStore::Kind kind)
{
    QList<int> said;
    for (const Line &l : lines) {
        for (int n = 1; n <= 300; ++n)
            if (l.text == modMain::LoadResText(5493, {LogStore::KindName(kind), QString::number(n)}))
                said << n;
    }
    return said;
}

// The lines, one a line, for a failure's message.
inline std::string boxText(const QList<Line> &lines)
{
    std::string out;
    for (const Line &l : lines)
        out += l.text.toStdString() + "\n";
    return out;
}

// What the road showed and logged, and how often it called each hook.
struct Recorder {
    QList<Line> info;
    QStringList log;
    QStringList labels;
    QStringList captions;
    int shown = 0;
    int closed = 0;
    bool cancelFlag = false;

    DownloadRoad::Hooks hooks()
    {
        DownloadRoad::Hooks h;
        h.info = [this](const QString &t, Severity c) { info << Line{t, c}; };
        // As the information box: in its place while it is the last line.
        h.infoAgain = [this](const QString &was, const QString &t, Severity c) {
            if (!info.isEmpty() && info.last().text == was)
                info.last() = Line{t, c};
            else
                info << Line{t, c};
        };
        h.commLog = [this](const QString &t) { log << t; };
        h.instrumentShown = [this] { ++shown; };
        h.showProgress = [this](const QString &c) { captions << c; };
        h.progressLabel = [this](const QString &l) { labels << l; };
        h.closeProgress = [this] { ++closed; };
        h.cancelled = [this] { return cancelFlag; };
        h.databasePath = AppGlobals::DatabasePath;
        return h;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Line &l : info)
            out << l.text;
        return out;
    }
    bool hasLine(const QString &t, Severity severity) const
    {
        for (const Line &l : info)
            if (l.text == t && l.severity == severity)
                return true;
        return false;
    }
};

// Ticks the link's clock every millisecond, but only while the link waits for
// something that is not coming: the simulator took a command and sent nothing
// back (a silence, an unplugged line), or the line has been quiet for a while
// after an answer the link took and could not use (a refused block). A reply
// time-out then comes at once, and a slow machine never makes one up while an
// answer is on its way: the pseudo-terminal hands the simulator's bytes on
// when the kernel gets to it, which on a loaded machine can be long after they
// were sent, so the clock waits for the link to have seen them (up to
// InFlightMs, for an answer the link never reads).
class StallClock {
public:
    static constexpr int QuietMs = 50;
    static constexpr int InFlightMs = 2000;

    StallClock(InstrumentSimulator &sim, uclZnif &link)
    {
        link.Clock()->setManual(true);
        quiet_.start();
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &timer_, [this] {
            awaiting_ = true;
            inFlight_ = false;
            quiet_.restart();
        });
        QObject::connect(&sim, &InstrumentSimulator::transmit, &timer_, [this] {
            awaiting_ = false;
            inFlight_ = true;
            quiet_.restart();
        });
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, link.Clock(), [this, &link] {
            // The link notes every arrival (and forgets it only when it sends).
            if (inFlight_ && LinkGlobals::ReplySeen) {
                inFlight_ = false;
                quiet_.restart();
            }
            if (awaiting_ || quiet_.elapsed() > (inFlight_ ? InFlightMs : QuietMs))
                link.Clock()->fire();
        });
        timer_.start();
    }

private:
    QTimer timer_;
    QElapsedTimer quiet_;
    bool awaiting_ = false;
    bool inFlight_ = false;
};

// Opens the link on the pseudo-terminal with short time-outs and lets the
// connect handling run to its end; false when it did not connect.
using simlink::connectLink;

// The link connected to the simulator on a pseudo-terminal, as the panel has
// it once the connect handling has run.
struct LinkedInstrument : ::testing::Test {
    TrendDataScope scope; // program folder, data root and database of their own
    InstrumentSimulator sim;
    SimPty pty{&sim};
    uclZnif link;
    clsInstrument instrument;
    Recorder rec;
    QTimer fastClock;

    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(connectLink(link, pty));
        sim.clearLog();
        link.Clock()->setManual(true);
        fastClock.setInterval(1);
        QObject::connect(&fastClock, &QTimer::timeout, link.Clock(), &LinkClock::fire);
    }
};

// Every table's rows as text, in SeqNo order. Rows stamped with the time of
// the store (the event and history kinds' header rows, WriteDates, setting
// rows) would differ between two stores: any date from the test's own run on
// is shown as "<now>".
inline QStringList dumpDatabase(const QString &path, const QDateTime &since)
{
    LogDatabase db;
    EXPECT_TRUE(db.open(path));
    QStringList out;
    for (const LogSchema::Table &t : LogSchema::tables()) {
        QList<DbRow> rows;
        EXPECT_TRUE(
            db.select(QStringLiteral("SELECT * FROM ") + t.name + QStringLiteral(" ORDER BY 1"), {}, rows));
        for (const DbRow &r : rows) {
            QStringList cells{t.name};
            for (int i = 0; i < r.count(); ++i) {
                const QString value = r.value(i).toString();
                const QDateTime when = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                const bool stampedNow = when.isValid() && when >= since;
                cells << r.columnName(i) + QLatin1Char('=') + (stampedNow ? QStringLiteral("<now>") : value);
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The rows of the logs: the database less the history board, which every
// good instrument read replaces (an import reads no instrument).
inline QStringList logRows(const QDateTime &since)
{
    QStringList rows = dumpDatabase(AppGlobals::DatabasePath, since);
    rows.removeIf([](const QString &r) {
        return r.startsWith(QLatin1String("cLatestHist|")) || r.startsWith(QLatin1String("cLatestBumpHist|"));
    });
    return rows;
}

// The rows of the logs the image stores when imported from disk into a
// database of its own, in a data folder of its own.
inline QStringList importedLogRows(const QByteArray &image, clsInstrument &instrument, const QDateTime &since)
{
    TrendDataScope scope;
    const QString source = scope.file(QStringLiteral("source.bin"));
    EXPECT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    EXPECT_TRUE(simlink::writeFile(source, image));
    Recorder quiet;
    EXPECT_TRUE(DownloadRoad::ImportImage(source, scope.file(QStringLiteral("MORVEX.DAT")), &instrument,
                                          quiet.hooks())
                    .ok());
    return logRows(since);
}

// Two lists of rows, row for row.
inline void expectSameRows(const QStringList &got, const QStringList &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i].toStdString(), expected[i].toStdString()) << "row " << i;
}

} // namespace roadtest
