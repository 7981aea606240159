#include "link/LinkTexts.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace {
// The English texts, used until the numbered text tables are compiled in.
const QHash<int, QString> &fallback()
{
    static const QHash<int, QString> table = {
        {5512, QStringLiteral("---StartUp Connect Sequence Started---")},
        {5514, QStringLiteral("---StartUp Connect Sequence Finished---~c")},
        {5542, QStringLiteral("Break Signal Found. Date = ~1")},
        {5543, QStringLiteral("Flame Error. Date = ~1")},
        {5544, QStringLiteral("Port Over Run. Date = ~1")},
        {5545, QStringLiteral("Receive Buffer Over Flow. Date = ~1")},
        {5546, QStringLiteral("Parity Error. Date = ~1")},
        {5547, QStringLiteral("Send Buffer Over Flow. Date = ~1")},
        {5548, QStringLiteral("Device Control Memory Error. Date = ~1")},
        {5549, QStringLiteral("R : ~1")},
        {5550, QStringLiteral("MORVEX ...Conneted. Date = ~1")},
        {5560, QStringLiteral("--- Current reading download time out.Date= ~1 ---~c")},
        {20014, QStringLiteral("More than one USB Serial Converter is connected.")},
        {20015, QStringLiteral("module finder error")},
    };
    return table;
}
} // namespace

QString LinkTexts::Text(int number, const QVariantList &args)
{
    const QString text = fallback().value(number);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('~') || i + 1 >= text.size()) {
            if (c != QLatin1Char('~'))
                out += c;
            continue;
        }
        const QChar n = text.at(++i);
        if (n == QLatin1Char('c') || n == QLatin1Char('C'))
            out += QStringLiteral("\r\n");
        else if (n == QLatin1Char('t') || n == QLatin1Char('T'))
            out += QLatin1Char('\t');
        else if (n.isDigit() && n != QLatin1Char('0')) {
            const int k = n.digitValue() - 1;
            if (k < args.size())
                out += args.at(k).toString();
        } else
            out += n;
    }
    return out;
}

QString LinkTexts::NowText()
{
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}
