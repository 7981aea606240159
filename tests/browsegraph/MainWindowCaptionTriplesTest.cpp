// Marks of three gases logged at one second on adjacent rows of an interval
// trend (rows 0, 1 and 2, then rows 2, 3 and 4), a triple every 120 samples
// and some of them in clusters of triples two samples apart, in the running
// main window at its first size and at the size a first start gives it on a
// 1366 x 768 screen (1091 x 525), at zoom 1, in English and in Japanese at 9
// and 12 pt: the graph's picture is drawn again from the graph's own data,
// recording each mark, and judged by the pixels its captions and triangles
// cover (CaptionInkJudge.h): every caption shown stands at least a pixel
// nearer its own triangle than any triangle of another row, across the rows
// as along them. The picture drawn again is the one the window shows, pixel
// for pixel. With MORVEX_SHOTS set to a folder the graph is saved there.
#include "IntervalEncoder.h"
#include "graph/CaptionInkJudge.h"
#include "graph/RedrawnGraph.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/panels/browse/BrowseGraph.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QSize>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// 2,400 samples ten seconds apart on six gases (HC, CO and O2 first), the
// readings changing every two samples. Every 120 samples three gases on
// adjacent rows log an event at the same second: HC an alarm, CO a STEL
// alarm and O2 a warning (rows 0 to 2), then CO, O2 and H2S (rows 2 to 4 of
// the graph's order: O2 an alarm, H2S a STEL alarm, CH4 a warning), in turn;
// every third triple has a second one two samples after it.
QByteArray triplesImage()
{
    using namespace IntervalEncoder;
    const auto gas = [](int slot, const char *name, quint16 full, quint8 pointUnit, quint16 ratio) {
        return sixgas::gas(slot, name, full, pointUnit, full, pointUnit, ratio);
    };
    constexpr quint16 kLogNo = 4;
    constexpr int kBlocks = 1200, kBlock = 2;
    HeaderA a;
    a.logNo = kLogNo;
    a.userId = "Triple";
    a.stationId = "Tank 9";
    a.serialNo = "SN-TRIPLE";
    a.gases = {gas(0, "HC", 100, 0x10, 50000),  gas(1, "CO", 500, 0x20, 0xFEFE),
               gas(2, "O2", 250, 0x01, 0xFEFE), gas(3, "H2S", 1000, 0x21, 0xFEFE),
               gas(4, "CH4", 100, 0x10, 50000), gas(5, "SO2", 2000, 0x22, 0xFEFE)};
    a.start = {26, 4, 7, 8, 0, 0};
    a.interval = 10;
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(sixgas::levels(kLogNo));
    constexpr quint8 kWarning = 1, kAlarm = 2, kStel = 4;
    for (int block = 0; block < kBlocks; ++block) {
        for (int slot = 0; slot < 6; ++slot)
            log.words << runWord(quint8(slot), quint16(20 + (block + 7 * slot) % 30), kBlock);
        // A triple every 60 blocks (120 samples), every third one again a
        // block (two samples) later.
        const int triple = block / 60, at = block % 60;
        if (at == 0 || (at == 1 && triple % 3 == 0)) {
            const int first = triple % 2 == 0 ? 0 : 2;
            const quint16 second = quint16(triple % 10);
            log.words << eventWord(quint8(first), second, kAlarm);
            log.words << eventWord(quint8(first + 1), second, kStel);
            log.words << eventWord(quint8(first + 2), second, kWarning);
        }
    }
    storeimage::Counts c;
    c.intervals = 0;
    QByteArray bytes = storeimage::image(c);
    writeLogs(bytes, kRingBase, {log});
    return bytes;
}

// The text table, the application font's size and the window's size (none:
// its own first size).
class MainWindowCaptionTriples
    : public ::testing::TestWithParam<std::tuple<modMain::TextLanguage, int, QSize>> {
protected:
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points())); }
    modMain::TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    QSize windowSize() const { return std::get<2>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
};

MORVEX_LOCALE_RUNS(MainWindowCaptionTriples, JapaneseAndSecondFont);

TEST_P(MainWindowCaptionTriples, EveryCaptionStandsNearerItsOwnTriangleThanAnotherRowsAtZoom1)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), triplesImage()));
    m.show(); // no size in the settings file: the window's own first size
    QApplication::processEvents();
    if (!windowSize().isEmpty()) {
        m.resize(windowSize());
        QApplication::processEvents();
    }
    mainwindowtest::openFirstStoredLogOf(m, u'I');
    ASSERT_EQ(m.State().SelectedLog.Types, 1);
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.qtzGraph->isVisible());
    if (!browse.chkBrowse[7]->isChecked())
        browse.chkBrowse[7]->click();
    QApplication::processEvents();
    ASSERT_EQ(browse.qtzGraph->Zoom(), 1);

    const std::string tag = std::string(language() == modMain::TextLanguage::Japanese ? "jp" : "en") + "-" +
                            std::to_string(points()) + "pt-" + std::to_string(m.width()) + "x" +
                            std::to_string(m.height());
    const captionink::JudgedGraph judged = captionink::judgeShownGraph(*browse.qtzGraph, tag);
    // 20 triples and 7 more two samples after them.
    EXPECT_EQ(judged.given.size(), size_t(3 * 27)) << tag;
    EXPECT_EQ(judged.tally.faults, 0) << tag;
    EXPECT_GT(judged.tally.shown, 0) << tag;

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        judged.shown.save(
            QDir(folder).filePath(QString::fromStdString(tag) + QStringLiteral("-caption-triples.png")));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, MainWindowCaptionTriples,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12),
                                            ::testing::Values(QSize(), QSize(1091, 525))));

} // namespace
