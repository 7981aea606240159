// Stored counts read without the locale must give what the locale's reading
// gives, in every locale.
#include "shared/modMainValues.h"
#include "support/LocaleScope.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The reading through the locale, as every text went before.
float viaLocale(const QString &text, int decimals)
{
    // The default locale is asked first, and text it refuses gets a second try under the C rules;
    // only text that both refuse ends as 0.
    const QString t = text.trimmed();
    bool ok = false;
    double number = QLocale().toDouble(t, &ok);
    if (!ok)
        number = QLocale::c().toDouble(t, &ok);
    // Scaling is done in double and narrowed to float once, at the end. Another order could change
    // the last bit, which the comparison of bytes below would report.
    return ok ? float(number * std::pow(0.1, decimals)) : 0.0f;
}

} // namespace

TEST(ScaledText, PlainCountsReadAsTheLocaleReadsThem)
{
    for (const char *locale : {"C", "de_DE", "ja_JP", "fr_FR"}) {
        LocaleScope scope{QLocale(QLatin1String(locale))};
        for (const char *text : {"00500", "0", "-0", "-250", " 42 ", "123456789012345", "1234567890123456",
                                 "07", "+5", "1.5", "1,5"}) {
            for (const int decimals : {0, 1, 2, 3}) {
                const float got = modMain::ScaledTextToValue(QLatin1String(text), decimals);
                const float expected = viaLocale(QLatin1String(text), decimals);
                // Bytes are compared because == holds -0.0f and 0.0f equal, and the text "-0" is
                // among the inputs.
                EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                    << locale << " '" << text << "' " << decimals << ": " << got << " vs " << expected;
            }
        }
    }
    qint64 v = 0;
    EXPECT_TRUE(modMain::PlainIntegerText(u"-0250", v));
    EXPECT_EQ(v, -250);
    // "-0" is refused because an integer cannot keep its sign, and sixteen digits are refused
    // although a qint64 would hold them.
    for (const char16_t *refused : {u"", u"-", u"-0", u"+5", u"1.5", u"12a", u"1234567890123456"})
        EXPECT_FALSE(modMain::PlainIntegerText(QStringView(refused), v))
            << QString::fromUtf16(refused).toStdString();
}
