// Captions from the texts show every character as written: an "&" in a text
// never becomes an underlined letter of a button or frame.
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "ui/panels/PanelKit.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using PanelKit::CaptionText;
using PanelKit::SetCaption;

TEST(CaptionText, AmpersandsAreShownAsWritten)
{
    struct Case {
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {"Get & Save", "Get && Save"}, {"&&", "&&&&"}, {"A&B", "A&&B"}, {"No mark", "No mark"}, {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CaptionText(QString::fromLatin1(c.text)), QString::fromLatin1(c.caption));
    }
}

TEST(CaptionText, ButtonFrameAndLabelFromATextWithAnAmpersand)
{
    LanguageScope english(modMain::TextLanguage::English);
    const QString written = modMain::LoadResText(5047); // "Instrument Information Get & Save"
    ASSERT_TRUE(written.contains(QLatin1Char('&')));

    QPushButton button;
    ASSERT_TRUE(SetCaption(&button, 5047));
    EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty()) << "no underlined letter";
    EXPECT_EQ(button.text(), CaptionText(written));

    QGroupBox frame;
    ASSERT_TRUE(SetCaption(&frame, 5047));
    EXPECT_TRUE(QKeySequence::mnemonic(frame.title()).isEmpty());

    QLabel plain; // a label without a buddy shows "&" as it is
    ASSERT_TRUE(SetCaption(&plain, 5047));
    EXPECT_EQ(plain.text(), written);
}
