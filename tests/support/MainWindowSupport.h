#pragma once
// What the tests of the running main window share: a mouse click on a view's
// viewport, and the scope of one window test (its own current folder, no
// serial devices, the text table and the locale of the test's language).

#include "link/modAddLib.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "ui/shell/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <tuple>

namespace mainwindowtest {

// The menu buttons that show the panels, as frmMain::SelectMenuPanel counts
// them (not the panel numbers: the Exit button lies between them).
constexpr int kMenuInstrument = 1, kMenuData = 2, kMenuHistory = 3, kMenuSet = 4;

inline void click(QWidget *viewport, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), viewport->mapToGlobal(QPointF(p)), button,
                      t == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

// The Japanese texts come with a Japanese locale, as a Japanese user runs the
// program (UserScope).
class WindowScope {
public:
    explicit WindowScope(modMain::TextLanguage language) : m_user(language)
    {
        QDir::setCurrent(dir.path());
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
    }
    ~WindowScope()
    {
        modAddLib::SetDeviceLister({});
        QDir::setCurrent(oldCurrent);
    }
    WindowScope(const WindowScope &) = delete;
    WindowScope &operator=(const WindowScope &) = delete;

    QTemporaryDir dir;

private:
    UserScope m_user;
    QString oldCurrent = QDir::currentPath();
};

// Writes the settings file of a window test's folder naming the application
// font, as the operator's choice leaves it; with firstStart the file also says
// that the program never ran, so the window opens at its first-start size.
// The family is the one the platform gives under the test's locale unless
// one is named.
inline bool WriteFontSetting(const QTemporaryDir &dir, int pointSize, bool firstStart = false,
                             const QString &family = QString())
{
    QFile ini(dir.filePath(QStringLiteral("MORVEX.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    const QString line = QStringLiteral("Font\t'%1'\t%2\tFalse\tFalse\tFalse\r\n")
                             .arg(family.isEmpty() ? QApplication::font().family() : family)
                             .arg(pointSize);
    const QString text = firstStart ? QStringLiteral("Execute Count\t0\r\n") + line : line;
    return ini.write(text.toUtf8()) > 0;
}

// Every message box is answered by the handler (OK when none is given) while
// this lives, so a window test never waits on one.
class AnsweredBoxes {
public:
    explicit AnsweredBoxes(MsgBox::Handler handler = [](const MsgBox::Request &) { return QMessageBox::Ok; })
    {
        MsgBox::SetHandler(std::move(handler));
    }
    ~AnsweredBoxes() { MsgBox::SetHandler({}); }
    AnsweredBoxes(const AnsweredBoxes &) = delete;
    AnsweredBoxes &operator=(const AnsweredBoxes &) = delete;
};

// A window test run in each language, point size and window size: its
// parameter is the language, the program font's points and whether the
// window is 1600 x 1000 (else its first-start size).
using LanguageSizePlace = std::tuple<modMain::TextLanguage, int, bool>;
class LanguageSizeWindowTest : public ::testing::TestWithParam<LanguageSizePlace> {
protected:
    modMain::TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    bool large() const { return std::get<2>(GetParam()); }
    WindowScope scope{language()};
    AnsweredBoxes boxes;
};

} // namespace mainwindowtest
