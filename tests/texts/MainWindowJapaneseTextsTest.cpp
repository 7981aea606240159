// The Japanese texts in the running main window at its first-start size: the
// instrument panel, the settings panel, both history boards and the bump and
// calibration tables of the data view show their texts, and every character
// of every visible caption and cell has a glyph in the fonts the window uses.
// With MORVEX_SHOTS set to a folder each view is saved there as a picture.

#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QAbstractButton>
#include <QDir>
#include <QGlyphRun>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The characters of text that no font at hand can draw: laid out alone, a
// character gets glyph 0 of the font the text engine fell back to.
QString missingGlyphs(const QString &text, const QFont &font)
{
    // Kept between calls, since the same characters return in many captions and views. The font is
    // part of the key because a character may have a glyph in one font and none in another.
    static QHash<QPair<QString, QString>, bool> drawable;
    QString missing;
    // Going by code points keeps a surrogate pair together. Walking the QChars would lay out each
    // half alone, and neither half is a character.
    for (const uint ucs4 : text.toUcs4()) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&ucs4), 1);
        // Blanks and line breaks have nothing to draw, so a missing glyph for them doesn't count.
        if (ch.trimmed().isEmpty())
            continue;
        const auto key = qMakePair(ch, font.key());
        auto it = drawable.constFind(key);
        if (it == drawable.cend()) {
            // The layout goes through the text engine's font fallback, as a painted caption does,
            // so a character counts as missing only if the fallback fonts lack it too. Glyph runs
            // exist only once a line has been created.
            QTextLayout layout(ch, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            bool ok = true;
            for (const QGlyphRun &run : layout.glyphRuns())
                for (const quint32 glyph : run.glyphIndexes())
                    ok = ok && glyph != 0;
            // insert() returns the new entry's iterator, so the test below reads cached and fresh
            // results alike.
            it = drawable.insert(key, ok);
        }
        if (!*it)
            missing += ch;
    }
    return missing;
}

// Every caption and grid cell on screen in the window, with its widget's font.
QStringList textsWithoutGlyphs(QWidget &window)
{
    QStringList problems;
    const auto check = [&problems](const QString &text, const QFont &font, const QString &where) {
        const QString missing = missingGlyphs(text, font);
        if (!missing.isEmpty())
            problems << where + QStringLiteral(": \"") + text + QStringLiteral("\" lacks ") + missing;
    };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // isVisible() is also false when a parent is hidden. A call therefore covers just the
        // panel on show, and the walk has to repeat it after each change of view.
        if (!w->isVisible())
            continue;
        // The cast to QAbstractButton takes in push buttons, radio buttons and check boxes. Grid
        // cells are no widgets of their own, so they are read through TextMatrix, up to 60 rows of
        // each grid, which bounds the work on a long table.
        if (auto *label = qobject_cast<QLabel *>(w))
            check(label->text(), label->font(), w->objectName());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            check(button->text(), button->font(), w->objectName());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            check(box->title(), box->font(), w->objectName());
        else if (auto *grid = qobject_cast<VsGrid *>(w))
            for (int r = 0; r < std::min(grid->Rows(), 60); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    check(grid->TextMatrix(r, c), grid->font(), QStringLiteral("grid %1,%2").arg(r).arg(c));
    }
    return problems;
}

QString jp(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList row(const VsGrid &grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(r, c);
    return cells;
}

// Matches a whole cell, not a part of one: "SN-1" is not found in a cell that reads "SN-10".
bool gridHolds(const VsGrid &grid, const QString &text)
{
    for (int r = 0; r < grid.Rows(); ++r)
        if (row(grid, r).contains(text))
            return true;
    return false;
}

// Two instruments on each board: one overdue, one due within the warning days.
void insertBoards(const OaDate &now)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath)) << db.lastError().toStdString();
    for (const char *table : {"cLatestHist", "cLatestBumpHist"}) {
        // Both tables share one statement. For cLatestHist the names become CalLimit and
        // Gas1HiCalDate, for the other BumpLimit and Gas1HiBumpDate. %3 stands in it twice, once
        // for each gas.
        const bool cal = QLatin1String(table) == QLatin1String("cLatestHist");
        const QString sql =
            QStringLiteral("INSERT INTO %1 (SeqNo, SerialNo, UserID, StationID, WriteDates, %2, "
                           "Gas1Name, Gas1Enable, Gas1LoEnable, Gas1%3, Gas2Name, Gas2Enable, Gas2LoEnable, "
                           "Gas2%3) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                .arg(QLatin1String(table), cal ? QStringLiteral("CalLimit") : QStringLiteral("BumpLimit"),
                     cal ? QStringLiteral("HiCalDate") : QStringLiteral("HiBumpDate"));
        // The fourteen values follow the column order above. With a limit of 30 days, O2 of SN-1
        // was last done 40 days ago and is 10 days over, while O2 of SN-2, done 28 days ago, has 2
        // days left. CO, done 3 days ago, has 27 left on both.
        for (int k = 1; k <= 2; ++k)
            ASSERT_TRUE(
                db.exec(sql, {k, QStringLiteral("SN-%1").arg(k), jp("作業者"), jp("第2工場"),
                              DbValue::date(now.addDays(-k)), 30, QStringLiteral("O2"), DbValue::yesNo(true),
                              DbValue::yesNo(false), DbValue::date(now.addDays(k == 1 ? -40 : -28)),
                              QStringLiteral("CO"), DbValue::yesNo(true), DbValue::yesNo(false),
                              DbValue::date(now.addDays(-3))}))
                << db.lastError().toStdString();
    }
}

// A read instrument with a calibration and a bump test on two gases.
void readInstrument(clsInstrument &in, const OaDate &now)
{
    in.setCommFlags(-1);
    in.setSerialNo(QStringLiteral("SN-1"));
    in.setStationID(jp("第2工場"));
    in.setUserID(jp("作業者"));
    in.setCalLimit(30);
    in.setBumpLimit(30);
    // All nine slots get the dashes first; the loop over gases then names slots 0 and 1, and the
    // other seven keep the dashes.
    for (int c = 0; c < 9; ++c)
        in.setgasName(c, QStringLiteral("----------"));
    const struct {
        int slot;
        const char *name, *unit;
        float full;
        qint16 decimals;
    } gases[] = {{0, "O2", "vol%", 25, 1}, {1, "CO", "ppm", 500, 0}};
    for (const auto &g : gases) {
        in.setgasName(g.slot, QLatin1String(g.name));
        in.setGasUnit(g.slot, QLatin1String(g.unit));
        in.setGasFullScale(g.slot, g.full);
        in.setGasPoint(g.slot, g.decimals);
        in.setGasEnabled(g.slot, -1);
        in.setSO_Hi_Before(g.slot, QStringLiteral("H     200"));
        in.setSO_Hi_After(g.slot, QStringLiteral("H     209"));
        in.setBO_Hi_Result(g.slot, QStringLiteral("H     180"));
        in.setBO_Hi_Conc(g.slot, QStringLiteral("H     180"));
    }
    // Measured against the 30-day limits set above: the O2 calibration and bump test are both 10
    // days over, the CO calibration has 3 days left and the CO bump test 28. The test expects its
    // due cells from these distances, so change them together.
    in.setSO_Hi_Date(0, now.addDays(-40));
    in.setSO_Hi_Date(1, now.addDays(-27));
    in.setBO_Hi_Date(0, now.addDays(-40));
    in.setBO_Hi_Date(1, now.addDays(-2));
}

void shoot(QWidget &window, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty())
        return;
    QDir().mkpath(shots);
    window.grab().save(QDir(shots).filePath(QStringLiteral("jp-") + name + QStringLiteral(".png")));
}

MORVEX_LOCALE_RUNS(MainWindowJapaneseTexts, Japanese);

TEST(MainWindowJapaneseTexts, EveryViewShowsItsTextsWithAGlyphForEachCharacter)
{
    // Declared before the window, so it is destroyed after it. Its folder also takes the store
    // image written further down.
    mainwindowtest::WindowScope scope{modMain::TextLanguage::Japanese};
    // The check sees a character that no font has.
    EXPECT_EQ(missingGlyphs(QString(QChar(0xE000)) + QStringLiteral("A"), QFont()), QString(QChar(0xE000)));

    // No view of this walk asks or reports anything.
    QStringList messages;
    // Each message box is answered with OK instead of waiting for a user, and its title and text
    // are noted. The list is compared with an empty one at the end, so an unexpected box fails the
    // test by name.
    const mainwindowtest::AnsweredBoxes boxes([&messages](const MsgBox::Request &r) {
        messages << r.title + QLatin1Char('|') + r.text;
        return QMessageBox::Ok;
    });

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready); // a first start: the default window size
    m.show();
    // One moment serves the instrument, the panel fill and the board rows, so day counts can't
    // differ when the test runs across midnight.
    const OaDate now = OaDate::now();

    // Instruments: the read instrument's grids with their due cells.
    clsInstrument instrument;
    readInstrument(instrument, now);
    m.SelectMenuPanel(1); // the menu's Instruments button
    InstrumentPanel &inst = *m.instrumentPanel();
    InstrumentPanelFill::Fill(inst, {instrument, InstrumentDefaults(), 2, now, 7});
    // mid(3) takes everything from column 3 on, so this also fixes the number of columns at six.
    EXPECT_EQ(row(*inst.vfgBump, 1).mid(3),
              (QStringList{jp("試験結果濃度"), jp("試験ガス濃度"), jp("期限まで(日)")}));
    EXPECT_EQ(inst.vfgInst->TextMatrix(1, 6), jp("期限まで(日)"));
    // Row 2 is O2, calibrated 40 days ago under a limit of 30.
    EXPECT_EQ(inst.vfgInst->TextMatrix(2, 6), jp("要実施"));
    EXPECT_EQ(inst.vfgBump->TextMatrix(2, 5), jp("要実施"));
    // Row 3 is CO: 30 days less the 27 since its calibration leaves 3.
    EXPECT_EQ(inst.vfgInst->TextMatrix(3, 6), jp("残り 3 日"));
    // Comparing with an empty list, rather than asking isEmpty(), prints the offending captions
    // when it fails.
    EXPECT_EQ(textsWithoutGlyphs(m), QStringList{});
    shoot(m, QStringLiteral("instruments"));

    // Settings: Update is a write.
    m.SelectMenuPanel(4); // Option
    EXPECT_EQ(m.optionPanel()->cmdOption[0]->text(), jp("書き込み"));
    EXPECT_EQ(textsWithoutGlyphs(m), QStringList{});
    shoot(m, QStringLiteral("option"));

    // Both boards in each layout.
    insertBoards(now);
    // The rows are in the database before the panel is chosen and its layouts are clicked.
    m.SelectMenuPanel(3); // History
    HistoryPanel &boards = *m.historyPanel();
    const char *layouts[] = {"need", "date", "record"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Both boards are switched to the same layout, so one glyph check and one picture cover
        // the pair.
        boards.optHistory[size_t(k)]->click();
        boards.optBumpHistory[size_t(k)]->click();
        EXPECT_TRUE(gridHolds(*boards.vfgHistory, QStringLiteral("SN-1")));
        EXPECT_TRUE(gridHolds(*boards.vfgBumpHistory, QStringLiteral("SN-1")));
        // Headings and due cells are compared in the "record" layout. There the bump board's cells
        // from column 4 to the end must be exactly these four, which makes eight columns.
        if (k == 2) {
            EXPECT_EQ(row(*boards.vfgHistory, 0).value(4), jp("ガス"));
            EXPECT_EQ(row(*boards.vfgHistory, 0).value(8), jp("期限まで(日)"));
            EXPECT_EQ(row(*boards.vfgBumpHistory, 0).mid(4),
                      (QStringList{jp("ガス"), jp("試験結果濃度"), jp("試験ガス濃度"), jp("期限まで(日)")}));
            EXPECT_TRUE(gridHolds(*boards.vfgHistory, jp("要実施")));
            EXPECT_TRUE(gridHolds(*boards.vfgBumpHistory, jp("要実施")));
        }
        EXPECT_EQ(textsWithoutGlyphs(m), QStringList{});
        shoot(m, QStringLiteral("boards-") + QLatin1String(layouts[k]));
    }

    // The data view's bump and calibration tables of stored logs.
    imagebuilder::ImageBuilder image;
    image.bytes() = storeimage::image({});
    const QString imagePath = scope.dir.filePath(QStringLiteral("MORVEX.DAT"));
    ASSERT_TRUE(image.save(imagePath));
    clsInstrument stored;
    LogStore::Options o;
    o.commLog = [](const QString &) {};
    // The same database the window uses; stored elsewhere, the logs would not turn up in its tree.
    o.databasePath = AppGlobals::DatabasePath;
    ASSERT_TRUE(LogStore::Run(imagePath, &stored, o).ok());
    // The logs were stored without going through the window, so the navigator is marked stale
    // before the tree is made again.
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    for (const auto &[letter, name] :
         {std::pair{u'N', "browse-bump-test"}, std::pair{u'D', "browse-calibration"}}) {
        SCOPED_TRACE(name);
        mainwindowtest::openFirstLogOf(m, QChar(letter));
        const VsGrid &table = *m.browsePanel()->vfgBrowse;
        // Needed before the glyph check, which skips hidden widgets and would pass without having
        // read this table.
        ASSERT_TRUE(table.isVisible());
        if (letter == u'N') {
            EXPECT_TRUE(gridHolds(table, jp("試験結果濃度")));
            EXPECT_TRUE(gridHolds(table, jp("試験ガス濃度")));
        }
        EXPECT_EQ(textsWithoutGlyphs(m), QStringList{});
        shoot(m, QLatin1String(name));
    }
    // Checked after the last view, so it covers boxes raised anywhere in the walk.
    EXPECT_EQ(messages, QStringList{});
    m.Unload();
}

} // namespace
