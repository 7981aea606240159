// A start that goes on without its log database, whatever stopped the
// opening (the database could not be made, on a full disk or for another
// cause; the file could not be opened; the Data folder or the data root could
// not be made; the file is damaged): the start's box says why and what to
// do, the program keeps no path of a database it does not have and no lock,
// and a store afterwards (the debug import) tells each kind's logs not
// stored and that the program runs without its database, writes nothing in
// the data root and makes nothing in the program's folder.
#include "download/LogStoreSequence.h"
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"
#include "support/FileSizeLimit.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/StoreImageSupport.h"
#include "support/TmpfsDisk.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

enum class NoDbStart {
    DiskFull,        // the database cannot be made: the disk is full (5798)
    NotMade,         // the database cannot be made for another cause (5799)
    NotOpened,       // MORVEX.db is there but cannot be opened (a folder)
    DataFolderAFile, // a file named Data where the Data folder should be
    DataRootMissing, // the data root's parent does not exist
    Damaged,         // MORVEX.db empty (5796), as it was before
};

struct NoDbCase {
    const char *name;
    NoDbStart start;
};

const NoDbCase kNoDbCases[] = {
    {"DiskFull", NoDbStart::DiskFull},
    {"NotMade", NoDbStart::NotMade},
    {"NotOpened", NoDbStart::NotOpened},
    {"DataFolderAFile", NoDbStart::DataFolderAFile},
    {"DataRootMissing", NoDbStart::DataRootMissing},
    {"Damaged", NoDbStart::Damaged},
};

// Every entry under folder with its bytes' digest ("-" for a folder), so
// that a file written, made or removed shows.
QStringList nodbTree(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString digest = QStringLiteral("-");
        if (info.isFile()) {
            QFile f(path);
            digest = f.open(QIODevice::ReadOnly)
                         ? QString::fromLatin1(
                               QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
                         : QStringLiteral("unreadable");
        }
        out << QDir(folder).relativeFilePath(path) + QLatin1Char(' ') + digest;
    }
    out.sort();
    return out;
}

// The part of a numbered text before its first argument, and after its
// second (for a text whose cause is the system's own words).
QString nodbBefore(int number)
{
    const QString mark = QStringLiteral("\x01");
    return modMain::LoadResText(number, {mark, mark}).section(mark, 0, 0);
}
QString nodbAfter(int number)
{
    const QString mark = QStringLiteral("\x01");
    return modMain::LoadResText(number, {mark, mark}).section(mark, 2);
}

// The image the debug import stores: a log or more of every kind but the
// snapshots, as the image builder places them.
storeimage::Counts nodbCounts()
{
    storeimage::Counts c;
    c.intervals = 2;
    c.alarms = 2;
    c.alarmEvents = 3;
    c.troubleEvents = 2;
    c.powerEvents = 4;
    c.settingEvents = 2;
    c.historys = 3;
    return c;
}

class StartWithoutDatabase : public ::testing::TestWithParam<std::tuple<NoDbCase, modMain::TextLanguage>> {};

} // namespace

MORVEX_NO_LOCALE_RUNS(StartWithoutDatabase,
                      "checks the start's box and the store's lines in each language and "
                      "the files left, not how a text is drawn");

TEST_P(StartWithoutDatabase, TheBoxSaysWhyAndAStoreAfterItSaysSoAndWritesNothing)
{
    const NoDbCase c = std::get<0>(GetParam());
    const LanguageScope texts(std::get<1>(GetParam()));
    QTemporaryDir program, data;
    ASSERT_TRUE(program.isValid() && data.isValid());
    std::unique_ptr<TmpfsDisk> disk;
    std::unique_ptr<FileSizeLimit> sizeLimit;
    QString root = data.filePath(QStringLiteral("logs"));
    const auto dbPath = [&root] { return root + QStringLiteral("/MORVEX.db"); };
    switch (c.start) {
    case NoDbStart::DiskFull:
        disk = std::make_unique<TmpfsDisk>(1024 * 1024);
        if (!disk->Mounted())
            GTEST_SKIP() << disk->SkipReason();
        root = disk->Root() + QStringLiteral("/logs");
        break;
    case NoDbStart::NotMade:
    case NoDbStart::Damaged:
    case NoDbStart::DataRootMissing:
        break;
    case NoDbStart::NotOpened:
        ASSERT_TRUE(QDir().mkpath(dbPath()));
        break;
    case NoDbStart::DataFolderAFile: {
        ASSERT_TRUE(QDir().mkpath(root));
        QFile file(root + QStringLiteral("/Data"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("not a folder"), 12);
        break;
    }
    }
    if (c.start == NoDbStart::Damaged) {
        ASSERT_TRUE(QDir().mkpath(root));
        QFile empty(dbPath());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    if (c.start == NoDbStart::DataRootMissing)
        root = data.filePath(QStringLiteral("no such folder/logs"));
    QFile image(program.filePath(QStringLiteral("MORVEX.DAT")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    ASSERT_GT(image.write(storeimage::image(nodbCounts())), 0);
    image.close();

    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(program.path());
    AppGlobals::CommandLineDataPath = root;
    AppGlobals::DebugMode = true;
    modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    std::vector<MsgBox::Request> boxes;
    MsgBox::SetHandler([&boxes](const MsgBox::Request &r) {
        boxes.push_back(r);
        return QMessageBox::Ok;
    });
    frmMain m;
    frmMain::LoadResult loaded = frmMain::LoadResult::EndProgram;
    {
        if (c.start == NoDbStart::DiskFull) {
            EXPECT_TRUE(disk->LeaveRoom(6 * TmpfsDisk::kBlock)); // the folders and the lock, not the tables
        }
        // Room for the lock and the first pages of the new file, not for
        // all of its tables: the file grows past what this process may
        // write, which is no full disk.
        if (c.start == NoDbStart::NotMade)
            sizeLimit = std::make_unique<FileSizeLimit>(3 * 4096);
        loaded = m.Load();
        sizeLimit.reset();
    }
    QDir::setCurrent(oldCurrent);
    ASSERT_EQ(loaded, frmMain::LoadResult::Ready);

    // The start's one box: which file or folder, why, and what to do.
    ASSERT_EQ(boxes.size(), 1u);
    const QString box = boxes[0].text;
    // Every start that goes on without its database shows one icon: the
    // program runs on, so a warning, whatever stopped the opening.
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    switch (c.start) {
    case NoDbStart::DiskFull:
        EXPECT_EQ(box, modMain::LoadResText(5798, dbPath()));
        break;
    case NoDbStart::NotMade:
        EXPECT_TRUE(box.startsWith(nodbBefore(5799) + dbPath())) << box.toStdString();
        EXPECT_TRUE(box.endsWith(nodbAfter(5799))) << box.toStdString();
        break;
    case NoDbStart::NotOpened:
        // Told as the check after the start tells a file it cannot read:
        // what to do, and no engine words.
        // A folder stands where the file should be: the table's words for
        // it in the operator's language, else that the system gave no
        // reason.
        EXPECT_TRUE(
            box == modMain::LoadResText(20267, dbPath(), modMain::LoadResText(CauseTexts::kIsAFolder)) ||
            box == modMain::LoadResText(20267, dbPath(), modMain::LoadResText(CauseTexts::kNoReasonGiven)))
            << box.toStdString();
        break;
    case NoDbStart::DataFolderAFile:
        EXPECT_EQ(box, modMain::LoadResText(5800, root + QStringLiteral("/Data")));
        break;
    case NoDbStart::DataRootMissing:
        EXPECT_EQ(box, modMain::LoadResText(5801, root, modMain::LoadResText(CauseTexts::kNoSuchFile)));
        break;
    case NoDbStart::Damaged:
        EXPECT_EQ(box, modMain::LoadResText(5796, dbPath(), modMain::LoadResText(25601)));
        break;
    }
    // No path of a database the program does not have, and no lock.
    EXPECT_TRUE(AppGlobals::DatabasePath.isEmpty()) << AppGlobals::DatabasePath.toStdString();
    EXPECT_TRUE(AppGlobals::DataFolder.isEmpty()) << AppGlobals::DataFolder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/MORVEX.LCK")));
    EXPECT_FALSE(QFileInfo::exists(dbPath() + QStringLiteral(".LCK")));
    if (c.start == NoDbStart::DiskFull)
        disk->Free();

    const QStringList programBefore = nodbTree(program.path());
    const QStringList dataBefore = nodbTree(disk ? disk->Root() : data.path());
    const qsizetype linesBefore = m.rtbLog->Lines().size();
    QPushButton *import = m.downloadPanel()->cmdInportDat;
    ASSERT_TRUE(import->isEnabled());
    QDir::setCurrent(program.path());
    import->click();
    QDir::setCurrent(oldCurrent);
    // The box's lines, and the texts, without the line ends some carry.
    QStringList shown = m.rtbLog->Lines().mid(linesBefore);
    for (QString &line : shown)
        line = line.trimmed();
    const std::string told = shown.join(QLatin1Char('\n')).toStdString();

    // Each kind's logs, as many as the data panel would have listed, not
    // stored; then why. The image's event and history blocks all come from
    // one instrument: one log of each event kind, and two histories (its
    // calibrations and its bump test).
    const storeimage::Counts counts = nodbCounts();
    const std::pair<LogStore::Kind, int> kinds[] = {
        {LogStore::Kind::Intervals, counts.intervals},
        {LogStore::Kind::Alarms, counts.alarms},
        {LogStore::Kind::AlarmEvents, 1},
        {LogStore::Kind::TroubleEvents, 1},
        {LogStore::Kind::Historys, 2},
        {LogStore::Kind::PowerEvents, 1},
        {LogStore::Kind::SettingEvents, 1},
    };
    const QString noDatabase = modMain::LoadResText(20190).trimmed();
    EXPECT_EQ(shown.count(noDatabase), 1) << told;
    for (const auto &[kind, count] : kinds) {
        const qsizetype at = shown.indexOf(
            modMain::LoadResText(5493, {LogStore::KindName(kind), QString::number(count)}).trimmed());
        EXPECT_GE(at, 0) << LogStore::KindName(kind).toStdString() << "\n" << told;
        EXPECT_LT(at, shown.indexOf(noDatabase)) << "why follows the kinds\n" << told;
    }
    for (const int other : {20182, 20183, 20184}) {
        const QString head = nodbBefore(other);
        for (const QString &line : shown)
            EXPECT_FALSE(line.startsWith(head)) << told;
    }

    // Nothing written where the data would go; nothing made in the program's
    // folder but what a failed store does with the communication log (moved
    // into ErrorLogs, and begun again).
    EXPECT_EQ(nodbTree(disk ? disk->Root() : data.path()).join(QLatin1Char('\n')).toStdString(),
              dataBefore.join(QLatin1Char('\n')).toStdString());
    QStringList programAfter = nodbTree(program.path());
    programAfter.removeIf([](const QString &entry) {
        return entry.startsWith(QLatin1String("SerialLog.log ")) ||
               entry.startsWith(QLatin1String("ErrorLogs"));
    });
    QStringList programExpected = programBefore;
    programExpected.removeIf([](const QString &entry) {
        return entry.startsWith(QLatin1String("SerialLog.log ")) ||
               entry.startsWith(QLatin1String("ErrorLogs"));
    });
    EXPECT_EQ(programAfter.join(QLatin1Char('\n')).toStdString(),
              programExpected.join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(QFileInfo::exists(program.filePath(QStringLiteral("Data"))));
    for (const QString &entry : QDir(program.filePath(QStringLiteral("ErrorLogs")))
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_TRUE(entry.startsWith(QLatin1String("SerialLog_"))) << entry.toStdString();

    m.Unload();
    MsgBox::SetHandler({});
    modAddLib::SetDeviceLister({});
}

INSTANTIATE_TEST_SUITE_P(Starts, StartWithoutDatabase,
                         ::testing::Combine(::testing::ValuesIn(kNoDbCases),
                                            ::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese)),
                         [](const ::testing::TestParamInfo<std::tuple<NoDbCase, modMain::TextLanguage>> &i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) == modMain::TextLanguage::Japanese ? "Japanese"
                                                                                             : "English");
                         });
