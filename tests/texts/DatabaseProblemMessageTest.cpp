// The message the start shows for a log database with a problem: the example
// name it gives for the file set aside is what the operator types, so it is
// never split between two lines of the box, wherever its label wraps, in
// English and Japanese, at 9 and 12 pt.

#include "shared/CauseTexts.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/ShellStartup.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "ui/shell/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The text's example name: MORVEX, something, .db (the database's own name,
// MORVEX.db, is not an example).
QString exampleNameIn(const QString &text)
{
    return QRegularExpression(QStringLiteral("MORVEX[^\\s./）)]+\\.db")).match(text).captured();
}

// The lines a word-wrapped label of the given width makes of text, as the
// first character of each.
QList<int> lineStarts(const QString &text, const QFont &font, int width)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

// The label widths, from the name's own width up, at which the name of text
// does not stand on one line.
QList<int> widthsSplittingTheName(const QString &text, const QString &name, const QFont &font, int widest)
{
    const int from = text.indexOf(name);
    const int to = from + int(name.size());
    QList<int> split;
    for (int width = QFontMetrics(font).horizontalAdvance(name) + 1; width <= widest; ++width) {
        for (const int start : lineStarts(text, font, width)) {
            if (start > from && start < to) {
                split << width;
                break;
            }
        }
    }
    return split;
}

class ApplicationFontScope {
public:
    explicit ApplicationFontScope(int pointSize) : m_kept(QApplication::font())
    {
        QFont font = m_kept;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFontScope() { QApplication::setFont(m_kept); }
    ApplicationFontScope(const ApplicationFontScope &) = delete;
    ApplicationFontScope &operator=(const ApplicationFontScope &) = delete;

private:
    QFont m_kept;
};

// The last line of each paragraph of text laid out at width, without the
// marks that close it and the joiners, which draw nothing.
QStringList lastLinesWithoutMarks(const QString &text, const QFont &font, int width)
{
    QStringList lasts;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        const QList<int> starts = lineStarts(paragraph, font, width);
        if (starts.size() < 2)
            continue; // on one line whole
        QString last = paragraph.mid(starts.last());
        last.remove(QChar(0x2060));
        last.remove(QRegularExpression(QStringLiteral("[\\s\\p{P}]+$")));
        lasts << last;
    }
    return lasts;
}

// The boxes of a start that goes on without its database, with arguments of
// a short and a long path.
QStringList withoutDatabaseTexts()
{
    QStringList texts;
    for (const QString &root :
         {QStringLiteral("/home/op/logs"),
          QStringLiteral("/media/operator/USB-DISK/gas-detectors/logger-data/site-2")}) {
        const QString db = root + QStringLiteral("/MORVEX.db");
        const QString data = root + QStringLiteral("/Data");
        const QString cause = modMain::LoadResText(CauseTexts::kNoSuchFile);
        texts << modMain::LoadResText(5790, data) << modMain::LoadResText(5800, data)
              << modMain::LoadResText(5801, data, cause) << modMain::LoadResText(5798, db)
              << modMain::LoadResText(5799, db, cause) << modMain::LoadResText(20267, db, cause)
              << modMain::LoadResText(5796, db, modMain::LoadResText(CauseTexts::kFileEmpty));
    }
    return texts;
}

// Runs check with each table of texts and the application font at 9 and
// 12 pt, with a tag naming the pair ("jp-12pt").
void inEachLanguageAndSize(const std::function<void(const std::string &tag, int pointSize)> &check)
{
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const int pointSize : {9, 12}) {
            const std::string tag = std::string(language == modMain::TextLanguage::English ? "en" : "jp") +
                                    "-" + std::to_string(pointSize) + "pt";
            SCOPED_TRACE(tag);
            const LanguageScope shownIn(language);
            const ApplicationFontScope fontScope(pointSize);
            check(tag, pointSize);
        }
}

} // namespace

MORVEX_LOCALE_RUNS(DatabaseProblemMessage, Japanese);

TEST(DatabaseProblemMessage, NoLineOfTheBoxHoldsALoneTail)
{
    // The label's widths on screens from 800 px wide to the widest.
    constexpr int kNarrowest = 200;
    constexpr int kWidest = 900;
    inEachLanguageAndSize([&](const std::string &tag, int pointSize) {
        for (const QString &text : withoutDatabaseTexts()) {
            // The box as the program shows it, and the text its label holds.
            QString shown;
            QFont font;
            QTimer::singleShot(0, [&] {
                // The box the program's call shows, open in its own loop.
                QMessageBox *box = nullptr;
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (auto *shownBox = qobject_cast<QMessageBox *>(window);
                        shownBox && shownBox->isVisible())
                        box = shownBox;
                if (!box)
                    return;
                if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                    shown = label->text();
                    font = label->font();
                }
                const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
                if (!shots.isEmpty() && QDir().mkpath(shots))
                    box->grab().save(QDir(shots).filePath(QStringLiteral("without-database-%1-%2.png")
                                                              .arg(QString::fromStdString(tag))
                                                              .arg(withoutDatabaseTexts().indexOf(text))));
                box->accept();
            });
            MsgBox::Show(nullptr, text, QStringLiteral("MORVEX"), QMessageBox::Ok, QMessageBox::Warning);
            ASSERT_FALSE(shown.isEmpty());
            ASSERT_EQ(font.pointSize(), pointSize);
            // What the box shows reads as the text.
            EXPECT_EQ(QString(shown).remove(QChar(0x2060)), text);
            int lone = 0;
            QString example;
            for (int width = kNarrowest; width <= kWidest; ++width)
                for (const QString &last : lastLinesWithoutMarks(shown, font, width))
                    if (last.size() < 3) {
                        ++lone;
                        example = last;
                    }
            EXPECT_EQ(lone, 0) << "a line holds only \"" << example.toStdString() << "\" in "
                               << text.toStdString();
        }
    });
}

TEST(DatabaseProblemMessage, TheExampleNameStaysOnOneLineOfTheBox)
{
    // Widths up to the widest a message box's label takes on a large screen.
    constexpr int kWidest = 900;
    inEachLanguageAndSize([&](const std::string &tag, int pointSize) {
        // A finding of each kind: a trigger the program did not make, and
        // pages that cannot be read; put together as the start puts them.
        QList<qint64> pages;
        for (qint64 page = 12; page <= 40; ++page)
            pages << page;
        const QString findings = ShellStartup::DamageText(
            {modMain::LoadResText(CauseTexts::kForeignTrigger, QStringLiteral("Log_head"),
                                  QStringLiteral("keep_copy")),
             modMain::LoadResText(CauseTexts::kFilePagesUnreadable, LogDatabaseCheck::PageRuns(pages))});
        const QString text =
            modMain::LoadResText(5796, QStringLiteral("/home/operator/logs/MORVEX.db"), findings);
        const QString name = exampleNameIn(text);
        ASSERT_FALSE(name.isEmpty()) << text.toStdString();

        QMessageBox box(QMessageBox::Warning, QStringLiteral("MORVEX"), text, QMessageBox::Ok);
        box.show();
        QApplication::processEvents();
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->font().pointSize(), pointSize);
        ASSERT_TRUE(label->wordWrap());
        const QFont font = label->font();
        // The widths up to the box's own label, then every other one it may take.
        EXPECT_EQ(widthsSplittingTheName(text, name, font, label->contentsRect().width()).size(), 0);
        const QList<int> split = widthsSplittingTheName(text, name, font, kWidest);
        EXPECT_TRUE(split.isEmpty()) << name.toStdString() << " is split at " << split.size()
                                     << " widths, the first " << split.value(0) << " px";
        // The sweep finds a split where there is one: a hyphen in its
        // place is a point the text may break at.
        QString hyphenated = name;
        hyphenated.replace(QLatin1Char('_'), QLatin1Char('-'));
        QString withHyphen = text;
        withHyphen.replace(name, hyphenated);
        if (hyphenated != name) {
            EXPECT_FALSE(widthsSplittingTheName(withHyphen, hyphenated, font, kWidest).isEmpty());
        }

        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            box.grab().save(QDir(shots).filePath(
                QStringLiteral("database-problem-%1.png").arg(QString::fromStdString(tag))));
        box.hide();
    });
}
