// The event captions of a long interval trend whose six gas rows are crowded
// with marks, in the running main window at the size of a first start, at
// zoom 3 with the events shown, in English and in Japanese at 9 and 12 pt:
// the graph's picture is drawn again from the graph's own data at its size,
// recording each mark, and judged by the ink its captions draw
// (CaptionInkJudge.h): no caption is left out where one of its places is
// free. The picture drawn again is the one the window shows, pixel for pixel.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture.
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
#include <QPainter>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// 23,000 samples ten seconds apart on six gases (methane first), the
// readings changing every ten samples; on every gas an event every 80 to 420
// samples, a warning, an alarm, a STEL or TWA alarm or an over-range, so that
// at zoom 3 on the first-start graph the marks of each row stand 5 to 25
// pixels apart.
QByteArray crowdedImage()
{
    using namespace IntervalEncoder;
    // One range per gas: the second range as the first.
    const auto gas = [](int slot, const char *name, quint16 full, quint8 pointUnit, quint16 ratio) {
        return sixgas::gas(slot, name, full, pointUnit, full, pointUnit, ratio);
    };
    constexpr quint16 kLogNo = 3;
    constexpr int kBlocks = 2300, kBlock = 10;
    HeaderA a;
    a.logNo = kLogNo;
    a.userId = "Crowd";
    a.stationId = "Tank 5";
    a.serialNo = "SN-CROWD";
    a.gases = {gas(0, "CH4", 100, 0x10, 50000),  gas(1, "O2", 250, 0x01, 0xFEFE),
               gas(2, "CO", 500, 0x20, 0xFEFE),  gas(3, "H2S", 1000, 0x21, 0xFEFE),
               gas(4, "NH3", 100, 0x20, 0xFEFE), gas(5, "SO2", 2000, 0x22, 0xFEFE)};
    a.start = {26, 3, 5, 8, 0, 0};
    a.interval = 10;
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(sixgas::levels(kLogNo));
    std::mt19937 rng(83);
    std::uniform_int_distribution<int> gap(20, 100), second(0, 9), word(0, 4);
    const quint8 events[] = {1, 2, 4, 5, 7}; // WARNING, ALARM, STEL, TWA, OVER
    std::array<int, 6> nextEvent{};
    for (int slot = 0; slot < 6; ++slot)
        nextEvent[size_t(slot)] = gap(rng) / 4;
    for (int block = 0; block < kBlocks; ++block) {
        for (int slot = 0; slot < 6; ++slot)
            log.words << runWord(quint8(slot), quint16(20 + (block + 7 * slot) % 30), kBlock);
        for (int slot = 0; slot < 6; ++slot) {
            if (block < nextEvent[size_t(slot)])
                continue;
            log.words << eventWord(quint8(slot), quint16(second(rng)), events[word(rng)]);
            nextEvent[size_t(slot)] = block + gap(rng);
        }
    }
    storeimage::Counts c;
    c.intervals = 0;
    QByteArray bytes = storeimage::image(c);
    writeLogs(bytes, kRingBase, {log});
    return bytes;
}

// The text table and the application font's size.
class MainWindowCrowdedCaptions : public ::testing::TestWithParam<std::tuple<modMain::TextLanguage, int>> {
protected:
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points())); }
    modMain::TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
};

MORVEX_LOCALE_RUNS(MainWindowCrowdedCaptions, JapaneseAndSecondFont);

TEST_P(MainWindowCrowdedCaptions, NoCaptionLeftOutWhereAPlaceIsFreeAtZoom3)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), crowdedImage()));
    m.show(); // no size in the settings file: the window's own first size
    QApplication::processEvents();
    mainwindowtest::openFirstStoredLogOf(m, u'I');
    ASSERT_EQ(m.State().SelectedLog.Types, 1);
    BrowsePanel &browse = *m.browsePanel();
    browse.optBrowse[1]->click();
    QApplication::processEvents();
    ASSERT_TRUE(browse.qtzGraph->isVisible());
    if (!browse.chkBrowse[7]->isChecked())
        browse.chkBrowse[7]->click();
    ASSERT_GE(browse.cmbBrowse->count(), 2);
    ASSERT_EQ(browse.cmbBrowse->itemText(1), QStringLiteral("3"));
    browse.cmbBrowse->setCurrentIndex(1);
    browse.Graph->cmbBrowse_Click();
    QApplication::processEvents();
    ASSERT_EQ(browse.qtzGraph->Zoom(), 3);

    const std::string tag = std::string(language() == modMain::TextLanguage::Japanese ? "jp" : "en") + "-" +
                            std::to_string(points()) + "pt";
    // The graph drawn again from its data at its picture's size, its
    // captions judged.
    const captionink::JudgedGraph judged = captionink::judgeShownGraph(*browse.qtzGraph, tag);
    EXPECT_EQ(judged.tally.faults, 0) << tag;
    // A crowded row: some captions shown, others left out.
    EXPECT_GT(judged.tally.shown, 0) << tag;
    EXPECT_GT(judged.tally.leftOut, 0) << tag;

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        m.grab().save(
            QDir(folder).filePath(QString::fromStdString(tag) + QStringLiteral("-crowded-zoom3.png")));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, MainWindowCrowdedCaptions,
                         ::testing::Combine(::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese),
                                            ::testing::Values(9, 12)));

} // namespace
