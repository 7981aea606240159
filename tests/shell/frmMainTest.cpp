// The main window shell: menu switching, language captions, the information
// box, grid rows and the layout pass applied to the controls.
#include "ui/shell/frmMain.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modMain.h"
#include "support/LocaleRuns.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include <QTemporaryDir>

#include "link/uclZnif.h"
#include "support/LanguageScope.h"
#include "support/LinkTestSupport.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Answers the window's message boxes through a handler while the scope lives. The destructor
// installs an empty handler and does not bring back an earlier one, so where two scopes overlap,
// the end of the inner one leaves the outer one without effect.
struct MsgScope {
    explicit MsgScope(MsgBox::Handler h) { MsgBox::SetHandler(std::move(h)); }
    ~MsgScope() { MsgBox::SetHandler({}); }
};

// The caption as shown: a doubled "&" of a button or frame shows one "&".
QString captionOf(QWidget *w)
{
    // Turns "A && B" back into "A & B", so that the caption of a button or frame can be compared
    // directly with the plain text from LoadResText.
    const auto shown = [](QString t) { return t.replace(QStringLiteral("&&"), QStringLiteral("&")); };
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return shown(g->title());
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return shown(b->text());
    // A label's text is returned unchanged, so a label that holds "&&" fails the comparison with a
    // text that holds one "&".
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    // Other widgets give a null string, which the search for bare numbers over the whole window
    // passes over.
    return {};
}

// Every control that takes its caption from the numbered texts, with its number.
std::vector<std::pair<QWidget *, int>> textControls(frmMain &m)
{
    // The pointers belong to the live window, so the list is good only as long as m and has to be
    // built again for each window. A number is no unique key: 5161, for example, serves three
    // buttons.
    std::vector<std::pair<QWidget *, int>> v = {
        {m.cmdInst[0], 5002},
        {m.cmdInst[1], 5003},
        {m.cmdInst[2], 5004},
        {m.cmdInst[3], 5009},
        {m.cmdInst[4], 5006},
        {m.cmdInst[5], 5007},
        {m.fraMenu[0], 5002},
        {m.downloadPanel()->fraDown[0], 5021},
        {m.downloadPanel()->lblStatus[0], 5022},
        {m.downloadPanel()->lblStatus[1], 5023},
        {m.downloadPanel()->lblTitle, 5012},
        {m.downloadPanel()->fraDown[3], 5025},
        {m.downloadPanel()->lblStatus[2], 5026},
        {m.downloadPanel()->lblStatus[3], 5027},
        {m.downloadPanel()->lblStatus[4], 5028},
        {m.downloadPanel()->lblStatus[11], 5048},
        {m.downloadPanel()->fraDown[1], 5032},
        {m.downloadPanel()->chkAutoLoad[0], 5033},
        {m.downloadPanel()->chkAutoLoad[1], 5034},
        {m.downloadPanel()->chkAutoLoad[2], 5063},
        {m.downloadPanel()->fraDown[2], 5035},
        {m.downloadPanel()->cmdDown[0], 5036},
        {m.downloadPanel()->cmdDown[1], 5037},
        {m.downloadPanel()->cmdDown[2], 5038},
        {m.downloadPanel()->cmdDown[3], 5040},
        {m.downloadPanel()->cmdDown[4], 5041},
        {m.downloadPanel()->cmdDown[5], 5047},
        {m.fraMenu[1], 5051},
        {m.instrumentPanel()->fraInst, 5052},
        {m.instrumentPanel()->lblInst[0], 5053},
        {m.instrumentPanel()->lblInst[1], 5054},
        {m.instrumentPanel()->lblInst[2], 5055},
        {m.instrumentPanel()->lblInst[6], 5056},
        {m.instrumentPanel()->lblInst[8], 5060},
        {m.fraMenu[2], 5101},
        {m.dataPanel()->chkLog[0], 5102},
        {m.dataPanel()->chkLog[1], 5104},
        {m.dataPanel()->chkLog[2], 5103},
        {m.dataPanel()->cmdDetail, 5005},
        {m.dataPanel()->cmdLogInst, 5025},
        {m.fraMenu[3], 5151},
        {m.browsePanel()->optBrowse[0], 5152},
        {m.browsePanel()->optBrowse[1], 5153},
        {m.browsePanel()->chkBrowse[7], 5154},
        {m.browsePanel()->chkBrowse[8], 5155},
        {m.browsePanel()->lblTitle, 5156},
        {m.browsePanel()->cmdBrowse[0], 5161},
        {m.browsePanel()->cmdBrowse[1], 5157},
        {m.browsePanel()->cmdBrowse[2], 5158},
        {m.browsePanel()->cmdBrowse[3], 5159},
        {m.browsePanel()->cmdBrowse[4], 9101},
        {m.browsePanel()->chkEvent, 5160},
        {m.browsePanel()->chkOutline, 5164},
        {m.fraMenu[4], 5254},
        {m.historyPanel()->fraMenu41, 5254},
        {m.historyPanel()->optHistory[0], 5251},
        {m.historyPanel()->optHistory[1], 5252},
        {m.historyPanel()->optHistory[2], 5253},
        {m.historyPanel()->cmdLastCal, 5161},
        {m.historyPanel()->fraMenu42, 5258},
        {m.historyPanel()->optBumpHistory[0], 5255},
        {m.historyPanel()->optBumpHistory[1], 5256},
        {m.historyPanel()->optBumpHistory[2], 5257},
        {m.historyPanel()->cmdLastBump, 5161},
        {m.fraMenu[5], 5201},
        {m.optionPanel()->fraOption[0], 5202},
        {m.optionPanel()->cmdOptionDisp[7], 5226},
        {m.optionPanel()->fraOption[1], 5208},
        {m.optionPanel()->lblOption[0], 5209},
        {m.optionPanel()->lblOption[1], 5210},
        {m.optionPanel()->lblOption[2], 5211},
        {m.optionPanel()->lblOption[3], 5212},
        {m.optionPanel()->lblOption[4], 5213},
        {m.optionPanel()->lblOption[7], 5223},
        {m.optionPanel()->lblOption[8], 5224},
        {m.optionPanel()->cmdOption[0], 5214},
        {m.optionPanel()->cmdOption[1], 5215},
        {m.optionPanel()->cmdOption[2], 5216},
        {m.optionPanel()->cmdOption[3], 5221},
        {m.optionPanel()->fraOption[2], 5216},
        {m.optionPanel()->cmdCal[0], 5218},
        {m.optionPanel()->cmdCal[1], 5219},
        {m.optionPanel()->cmdCal[2], 5220},
        {m.optionPanel()->lblOption[10], 8071},
        {m.optionPanel()->lblO4, 5237},
        {m.optionPanel()->lblOption[13], 8139},
        {m.optionPanel()->lblOption[14], 8140},
    };
    // Buttons 1 to 6 share one text; 7 has its own number in the list above, and 8 keeps a
    // designed caption that the caption test checks separately.
    for (int i = 1; i <= 6; ++i)
        v.emplace_back(m.optionPanel()->cmdOptionDisp[i], 5204);
    return v;
}

// One character from U+3000 up is enough, which takes in kana, kanji and full-width forms, so a
// caption that mixes Latin letters with a single kana counts as Japanese.
bool hasJapanese(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x3000)
            return true;
    return false;
}
} // namespace

MORVEX_NO_LOCALE_RUNS(frmMain, "checks the captions and column widths of the English texts the C "
                               "locale brings; the Japanese captions it checks by their texts");

// Goes through the menu and compares the hidden flag of all seven frames after each step, so a
// frame left over from the step before is noticed as well as a missing one.
TEST(frmMain, MenuShowsExactlyItsPanel)
{
    // The history boards report an empty or missing database when shown.
    MsgScope answers([](const MsgBox::Request &) { return QMessageBox::Ok; });
    frmMain m;
    m.ApplyLanguageTexts();
    m.show();
    m.ShowStartPanel();
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelDownload);
    // The frame expected for each menu index. The two numberings part at 3, where the menu passes
    // over frame 3: index 3 shows frame 4 and index 4 shows frame 5. Index 5 is Exit and has no
    // frame, hence -1.
    const int frameOf[7] = {0, 1, 2, 4, 5, -1, 6};
    // 0 comes last so that the calls with a bad index below start from the download panel. 5 is
    // left out because it asks to end the program.
    for (int index : {1, 2, 3, 4, 6, 0}) {
        m.SelectMenuPanel(index);
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(!m.fraMenu[f]->isHidden(), f == frameOf[index]) << index << " " << f;
    }
    // Out of range: nothing at all happens.
    m.SelectMenuPanel(7);
    m.SelectMenuPanel(-1);
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelDownload);

    // Exit asks "End ?"; No leaves the current panel on screen.
    int asked = 0;
    // Takes the place of the handler set at the top of the test and counts the questions from here
    // on.
    MsgScope answer([&](const MsgBox::Request &r) {
        ++asked;
        EXPECT_EQ(r.text, modMain::LoadResText(5373));
        EXPECT_EQ(r.title, "MORVEX");
        return QMessageBox::No;
    });
    // Leaves the start panel first, so that the check after the refused exit can tell a panel that
    // stayed from one that was set back to the first.
    m.SelectMenuPanel(1);
    m.SelectMenuPanel(5);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelInstrument);
    // While an operation runs (Exit disabled) the close is refused without a question.
    m.cmdInst[5]->setEnabled(false);
    m.close();
    // The handler would still answer No and keep the window open, so it is the unchanged count
    // that proves no question came up.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(m.isVisible());
}

// Sets the stale flag by hand and expects the Data button to clear it, to end up enabled and to
// leave the data panel on screen.
TEST(frmMain, DataButtonRebuildsTheTreeOnlyWhenStale)
{
    // The tree is read from a log database (an empty one here).
    QTemporaryDir dir;
    const QString before = AppGlobals::DatabasePath;
    // The path is shared by the whole process. It has to point to the new database before the Data
    // button is used, and it is put back right after that call, ahead of the checks.
    AppGlobals::DatabasePath = dir.filePath(QStringLiteral("MORVEX.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    frmMain m;
    m.show();
    m.LogTreeStale = true;
    m.SelectMenuPanel(2);
    AppGlobals::DatabasePath = before;
    EXPECT_FALSE(m.LogTreeStale);
    EXPECT_TRUE(m.cmdInst[2]->isEnabled());
    EXPECT_EQ(m.VisiblePanel(), frmMain::PanelData);
}

// Builds a new window for each language and compares the listed controls with LoadResText under
// the same language. This checks which number each control takes, not the wording; that the
// Japanese texts really are Japanese is tested by their characters.
TEST(frmMain, CaptionsInEnglishAndJapanese)
{
    for (auto lang : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        // Declared before the window, so the language is in force while the window is built and
        // captioned, and the scope outlives it.
        LanguageScope scope(lang);
        const bool jp = lang == modMain::TextLanguage::Japanese;
        frmMain m;
        m.ApplyLanguageTexts();
        EXPECT_EQ(m.windowTitle(), modMain::LoadResText(5001) + " [P.No.03217]");
        for (const auto &[w, number] : textControls(m)) {
            const QString caption = captionOf(w);
            EXPECT_EQ(caption, modMain::LoadResText(number)) << w->objectName().toStdString();
            EXPECT_FALSE(caption.trimmed().isEmpty()) << w->objectName().toStdString();
            // Japanese wherever the text has words (a few captions are names).
            if (jp && number != 5060 && number != 5204 + 100000) {
                EXPECT_TRUE(hasJapanese(caption)) << w->objectName().toStdString();
            }
        }
        // One text holds all three column headings, parted by "|". Joining the header cells the
        // same way compares them in a single step.
        EXPECT_EQ(m.optionPanel()->vfgCal->TextMatrix(0, 0) + "|" +
                      m.optionPanel()->vfgCal->TextMatrix(0, 1) + "|" +
                      m.optionPanel()->vfgCal->TextMatrix(0, 2),
                  modMain::LoadResText(5217));
        // No caption anywhere on the window is a bare number.
        static const QRegularExpression bareNumber(QStringLiteral("^\\s*\\d+\\s*$"));
        // findChildren goes down through all levels, so controls outside the list above are
        // covered too. The pattern needs at least one digit and allows only spaces around the
        // digits: "5021" would be reported, an empty caption or "Page 2" would not.
        for (QWidget *w : m.findChildren<QWidget *>())
            EXPECT_FALSE(bareNumber.match(captionOf(w)).hasMatch()) << w->objectName().toStdString();
        // Designed captions that stay the same in both languages.
        EXPECT_EQ(m.cmdInst[6]->text(), "Time");
        EXPECT_EQ(m.fraMenu[6]->title(), "Time");
        EXPECT_EQ(m.optionPanel()->cmdOptionDisp[8]->text(), "FRAM DUMP");
        // The range frames take their captions from the texts.
        EXPECT_EQ(m.browsePanel()->fraUnit->title(), modMain::LoadResText(5166));
        EXPECT_EQ(m.browsePanel()->fraIr->title(), modMain::LoadResText(5167));
        EXPECT_EQ(m.downloadPanel()->lblStatus[8]->text(), "Cal.Unit");
    }
    // Read after the loop, outside both language scopes, so it also depends on English being the
    // language in force by then.
    EXPECT_EQ(modMain::LoadResText(5001), "MORVEX  - Data Logger Management Program");
}

TEST(frmMain, AddInfoAppendsColouredLinesAndKeepsTheLastInView)
{
    frmMain m;
    m.show();
    m.ShowStartPanel();
    m.AddInfo("first", VbRgb(0, 192, 0));
    m.AddInfo("", VbRgb(255, 0, 0));
    for (int i = 0; i < 200; ++i)
        m.AddInfo(QString("line %1").arg(i), VbRgb(0, 0, 255));
    // Lets waiting events run before the text and the scroll bar are read.
    QCoreApplication::processEvents();
    const QStringList lines = m.rtbLog->Lines();
    ASSERT_GE(lines.size(), 203);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], ""); // an empty text is an empty line
    EXPECT_EQ(lines[201], "line 199");
    EXPECT_EQ(lines.last(), ""); // the text after the last line break
    // Each line keeps its own colour.
    const QTextBlock b0 = m.rtbLog->document()->findBlockByNumber(0);
    EXPECT_EQ(b0.begin().fragment().charFormat().foreground().color(), QColor(0, 192, 0));
    const QTextBlock b2 = m.rtbLog->document()->findBlockByNumber(2);
    EXPECT_EQ(b2.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));
    QScrollBar *sb = m.rtbLog->verticalScrollBar();
    // If everything fitted into the box, value and maximum would both be 0 and the next check
    // would pass without showing anything.
    EXPECT_GT(sb->maximum(), 0);
    EXPECT_EQ(sb->value(), sb->maximum());
}

// Each case writes into row 1 of a fresh grid of five columns whose cells hold ".", so a cell the
// call left alone can be told from one it emptied.
TEST(frmMain, PutGridRowCases)
{
    struct Case {
        const char *name;
        int startCol;
        bool fill;
        QVariantList values;
        QStringList expect; // the row after the call; "." = untouched
    } cases[] = {
        {"three from 1", 1, false, {"a", "b", "c"}, {".", "a", "b", "c", "."}},
        {"three from 1, fill", 1, true, {"a", "b", "c"}, {".", "a", "b", "c", "c"}},
        {"four from 3 drop the rest", 3, false, {"a", "b", "c", "d"}, {".", ".", ".", "a", "b"}},
        {"start at the count", 5, true, {"a"}, {".", ".", ".", ".", "."}},
        {"empty with fill empties", 2, true, {}, {".", ".", "", "", ""}},
        {"numbers as text", 0, false, {1, 2.5, qint64(7)}, {"1", "2.5", "7", ".", "."}},
    };
    // Fill repeats the last value up to the end of the row: a, b, c from column 1 reach column 3,
    // and column 4 gets c again. With no values the cells from the start column on are emptied.
    // Values that find no column are dropped, and the call still returns true.
    for (const auto &c : cases) {
        VsGrid g;
        g.setCols(5);
        g.setRows(3);
        for (int col = 0; col < 5; ++col)
            g.setTextMatrix(1, col, ".");
        EXPECT_TRUE(frmMain::PutGridRow(g, 1, c.startCol, c.fill, c.values)) << c.name;
        QStringList row;
        for (int col = 0; col < 5; ++col)
            row << g.TextMatrix(1, col);
        EXPECT_EQ(row, c.expect) << c.name;
        // The test puts nothing into row 0, so a text here would mean that the call wrote into the
        // wrong row.
        EXPECT_EQ(g.TextMatrix(0, 0), "") << c.name;
    }
    // Errors go back to the caller: a row outside the grid, a value without text.
    VsGrid g;
    g.setCols(3);
    g.setRows(2);
    // With two rows the highest valid index is 1, so 2 is the first one outside.
    EXPECT_FALSE(frmMain::PutGridRow(g, 2, 0, false, {"x"}));
    EXPECT_FALSE(frmMain::PutGridRow(g, -1, 0, false, {"x"}));
    EXPECT_FALSE(frmMain::PutGridRow(g, 0, 0, true, {"x", QVariant(), "z"}));
    // A failure undoes nothing: "x" stays in column 0, while "z" behind the value without text
    // does not arrive.
    EXPECT_EQ(g.TextMatrix(0, 0), "x");
    EXPECT_EQ(g.TextMatrix(0, 2), "");
}

// The expected rectangles come from the modLayout functions, fed with the size of the central
// widget in twips and turned into pixels. The test thus checks that the window applies the layout,
// not the figures of the layout itself.
TEST(frmMain, LayoutPassPlacesTheVisiblePanelOnly)
{
    frmMain m;
    m.ApplyLanguageTexts();
    m.show();
    m.ShowStartPanel();
    m.resize(m.px(13000), m.px(9500));
    QCoreApplication::processEvents();
    const double sw = m.twips(m.centralWidget()->width()), sh = m.twips(m.centralWidget()->height());
    const modLayout::Frame f = modLayout::PanelFrame(sw, sh);
    auto geometryOf = [&](const modLayout::TwipRect &r) {
        // Each value is converted by itself; taking the width from two converted edges could
        // differ by a pixel through rounding.
        return QRect(m.px(r.left), m.px(r.top), m.px(r.width), m.px(r.height));
    };
    EXPECT_EQ(m.fraMenu[0]->geometry(), geometryOf(f.panel));
    EXPECT_EQ(m.cmdInst[3]->geometry(), geometryOf(modLayout::MenuButtons(sw, sh)[3]));
    modLayout::DownloadSizes ds;
    ds.lblTitle0Height =
        m.twips(m.downloadPanel()->lblTitle->sizeHint().height()); // sizes itself to its text
    // The title height goes in as an input, so these rectangles hold only if it was measured on
    // this same window with its captions already set.
    const modLayout::DownloadLayout d = modLayout::LayoutDownload(f.panel.width, f.panel.height, ds);
    EXPECT_EQ(m.rtbLog->geometry(), geometryOf(d.rtbLog));
    EXPECT_EQ(m.downloadPanel()->cmdDown[4]->geometry(), geometryOf(d.cmdDown[4]));
    EXPECT_TRUE(m.downloadPanel()->cmdDown[5]->isHidden());
    EXPECT_TRUE(m.downloadPanel()->picOptionToSovar->isHidden());

    // The data panel is hidden: resizing leaves its controls where they were.
    const QRect tree = m.dataPanel()->tvwLog->geometry();
    m.resize(m.px(15000), m.px(11000));
    // Without this the resize might still be waiting, and the unchanged geometry below would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(m.dataPanel()->tvwLog->geometry(), tree);
    // Shown through the menu it is laid out at the current size.
    m.SelectMenuPanel(2);
    // The size is read again because the window has been resized since f was computed.
    const modLayout::Frame f2 =
        modLayout::PanelFrame(m.twips(m.centralWidget()->width()), m.twips(m.centralWidget()->height()));
    EXPECT_EQ(m.dataPanel()->tvwLog->geometry(),
              geometryOf(modLayout::LayoutLog(f2.panel.width, f2.panel.height).tvwLog));

    // A window smaller than the minimum is brought back to it.
    m.setMinimumSize(0, 0);
    // With the minimum size lifted, Qt itself no longer holds the resize back, so the window's own
    // correction has to do it. The checks take the outer size, title bar and borders included.
    m.resize(m.px(9000), m.px(6000));
    QCoreApplication::processEvents();
    EXPECT_GE(m.frameGeometry().width(), m.px(modLayout::MinWindowWidth));
    EXPECT_GE(m.frameGeometry().height(), m.px(modLayout::MinWindowHeight));
}

// The cases share one window and build on each other: the second switches off what the first
// switched on, the third switches it on again with Alt held as well, and the fourth expects that
// state to remain. Their order therefore matters.
TEST(frmMain, CtrlShiftLAndNSwitchTheLinkLog)
{
    linktest::LogFolder log; // the link log lines go to a folder of the test's own
    frmMain m;
    struct Case {
        Qt::KeyboardModifiers mods;
        int key;
        bool expect;
    } cases[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L, true},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_N, false},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_L, true},
        {Qt::ControlModifier, Qt::Key_N, true}, // Ctrl alone does nothing
    };
    for (const auto &c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        // Sent straight to the window, so no keyboard focus is needed, and handled before the call
        // returns.
        QCoreApplication::sendEvent(&m, &press);
        EXPECT_EQ(m.uclZN5840->LOGEnable(), c.expect) << c.key << " " << int(c.mods);
    }
}
