/*
 * Keeps at most one Qt translator installed, replacing or removing it whenever Apply runs.
 */
#include "shared/QtTranslation.h"

#include "shared/modMainTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>

#include <memory>

namespace QtTranslation {
namespace {
std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void takeBack()
{
    if (!installed())
        return;
    // Qt is told to drop the translator before it is destroyed, so it never holds a dangling
    // pointer.
    QCoreApplication::removeTranslator(installed().get());
    installed().reset();
}
} // namespace

bool Apply()
{
    takeBack();
    if (modMain::CurrentTextLanguage() != modMain::TextLanguage::Japanese)
        return true;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
        qWarning("Qt's Japanese translation (qtbase_ja.qm) is not in %s; Qt's own buttons stay English",
                 qUtf8Printable(folder));
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // Installing does not pass ownership to Qt; the static pointer keeps the translator alive
    // after this function returns.
    installed() = std::move(translator);
    return true;
}

} // namespace QtTranslation
