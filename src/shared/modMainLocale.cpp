#include "shared/modMainLocale.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace {
template <typename T>
QString fixedText(T value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(double(value));
    if (decimals < 0)
        decimals = 0;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const auto dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    bool roundUp = false;
    if (frac.size() > size_t(decimals)) {
        roundUp = frac[size_t(decimals)] >= '5';
        frac.resize(size_t(decimals));
    } else {
        frac.append(size_t(decimals) - frac.size(), '0');
    }
    std::string digits = whole + frac;
    if (roundUp) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
            } else {
                ++digits[size_t(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false; // no "-0.00"
    const size_t wholeLen = digits.size() - size_t(decimals);
    QString out = QString::fromLatin1(digits.data(), qsizetype(wholeLen));
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (decimals > 0)
        out += QLocale().decimalPoint() + QString::fromLatin1(digits.data() + wholeLen, decimals);
    return negative ? QLatin1Char('-') + out : out;
}
} // namespace

namespace modMain {

QString FormatFixed(double value, int decimals)
{
    return fixedText(value, decimals);
}

QString FormatFixed(float value, int decimals)
{
    return fixedText(value, decimals);
}

QString FormatByDecimals(float value, int decimals)
{
    return FormatFixed(value, decimals);
}

} // namespace modMain
