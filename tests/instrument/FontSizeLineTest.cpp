// A FONT line of the settings file written by hand takes a size the font
// dialog would allow: a size below the smallest the dialog offers is read as
// that smallest, one above the largest as that largest, a size between them
// (a fraction too) as it is, a text that is no number as the default size,
// and a number no font has (not finite, beyond a single) leaves the font as
// it was; what is read is written back and read again unchanged. The sizes
// come from the size list of the dialog the Font command opens, the values
// around them are generated from it.

#include "download/SettingsApply.h"
#include "shared/AppGlobals.h"
#include "shared/modMainSettings.h"
#include "shared/modSettings.h"
#include "support/FontDialogParts.h"
#include "support/LanguageScope.h"
#include "ui/panels/option/OptionPanelControls.h"

#include <QApplication>
#include <QFile>
#include <QFontDialog>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The sizes the font dialog offers for the application's family.
QList<int> offeredFontSizes()
{
    const std::unique_ptr<QFontDialog> dialog =
        OptionPanelControls::MakeFontDialog(QFont(QApplication::font().family(), 9), nullptr);
    for (QListView *list : dialog->findChildren<QListView *>()) {
        const auto *model = qobject_cast<QStringListModel *>(list->model());
        QList<int> sizes;
        bool numbers = model && !model->stringList().isEmpty();
        for (const QString &entry : model ? model->stringList() : QStringList{}) {
            bool number = false;
            sizes << entry.toInt(&number);
            numbers = numbers && number;
        }
        if (numbers)
            return sizes; // the family and style lists hold names
    }
    return {};
}

struct FontLine {
    QString written;
    std::optional<float> read; // none: the line leaves the font as it was
};

} // namespace

TEST(FontSizeLine, TakesASizeTheFontDialogOffers)
{
    const LanguageScope english{modMain::TextLanguage::English};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppGlobals::AppFolder = dir.path();
    const QList<int> offered = offeredFontSizes();
    ASSERT_FALSE(offered.isEmpty()) << "no size list in the font dialog";
    const float smallest = float(*std::min_element(offered.begin(), offered.end()));
    const float largest = float(*std::max_element(offered.begin(), offered.end()));
    const float kDefault = 9; // the size a FONT line without a number gives
    ASSERT_TRUE(offered.contains(int(kDefault)));

    std::vector<FontLine> lines;
    const auto number = [&](double v) {
        lines.push_back({QString::number(v, 'g', 12), std::clamp(float(v), smallest, largest)});
    };
    for (int s : offered)
        for (double d : {0.0, -0.5, 0.25, 0.5})
            number(s + d);
    // Below the list: just below it, down to 0 and past it.
    for (double d : {0.01, 0.5})
        number(smallest - d);
    for (int d = 1; d <= int(smallest) + 4; ++d)
        number(smallest - d);
    for (double v : {0.01, -0.01, -0.5, -1e6})
        number(v);
    // Above it.
    for (double d : {0.01, 0.5, 1.0, 4.0, 60.0, 1e6})
        number(largest + d);
    for (const char *text : {"x", "nine", "#", "..", "-", "six pt"})
        lines.push_back({QString::fromLatin1(text), kDefault});
    for (const char *text : {"nan", "inf", "-inf", "1e40"})
        lines.push_back({QString::fromLatin1(text), std::nullopt});

    const float before = 10.5f;
    for (const FontLine &c : lines) {
        const std::string what = "\"" + c.written.toStdString() + "\"";
        modSettings::AppFont = {QStringLiteral("Before"), before, false, false, false};
        {
            QFile ini(modMain::SettingsFilePath());
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(
                QStringLiteral("Font\t'Sans Serif'\t%1\tFalse\tTrue\tFalse\r\n").arg(c.written).toUtf8());
        }
        SettingsApply::Read();
        const float read = modSettings::AppFont.Size;
        if (!c.read) {
            EXPECT_EQ(read, before) << what;
            continue;
        }
        EXPECT_EQ(read, *c.read) << what;
        EXPECT_EQ(modSettings::AppFont.Name, QStringLiteral("Sans Serif")) << what;
        EXPECT_TRUE(modSettings::AppFont.Italic) << what;
        EXPECT_GE(read, smallest) << what;
        EXPECT_LE(read, largest) << what;
        // Written back as it was taken, and read so again.
        ASSERT_TRUE(SettingsApply::Write()) << what;
        bool ok = false;
        EXPECT_EQ(fontdialogtest::fontLineFields(modMain::SettingsFilePath()).value(1).toFloat(&ok), read)
            << what;
        EXPECT_TRUE(ok) << what;
        modSettings::AppFont.Size = before;
        SettingsApply::Read();
        EXPECT_EQ(modSettings::AppFont.Size, read) << what;
    }
    AppGlobals::AppFolder.clear();
}
