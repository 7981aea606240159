#include "ui/panels/browse/BrowseCatMenu.h"

#include "shared/LogDatabase.h"
#include "shared/modMainLocale.h"

namespace BrowseCatMenu {

namespace {

constexpr double kNoValue = -10000, kInvalid = -10253, kNotUsed = -10254;
const QString kStars = QStringLiteral("*****");

// A stored value that counts: a number other than the no-value codes. A gas
// the instrument marks "not used" has no ratio either, though the header's
// rule names only the other two: it would otherwise make every oxygen slot
// stored that way the combustible gas.
bool hasValue(const QVariant &v, double *out, bool notUsedIsValue)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d == kNoValue || d == kInvalid || (!notUsedIsValue && d == kNotUsed))
        return false;
    *out = d;
    return true;
}

} // namespace

Captions InitialCaptions()
{
    return {QStringLiteral("CAT"),    QStringLiteral("Ratio"),  QStringLiteral("lel1st"),
            QStringLiteral("lel2nd"), QStringLiteral("ppm1st"), QStringLiteral("ppm2nd"),
            QStringLiteral("vol1st"), QStringLiteral("vol2nd")};
}

QString RightJustified10(const QString &text)
{
    return (QString(10, QLatin1Char(' ')) + text).right(10);
}

bool KindHasMenu(int types)
{
    return types == 1 || types == 2 || types == 9;
}

bool Fill(LogDatabase &db, const QString &logName, Captions &captions, QString *error)
{
    DbRow row;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT * FROM Log_head WHERE Names = ?"), {logName}, row, found)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    if (!found)
        return false;
    captions[0].clear();
    int cat = 0;
    double ratio = 0;
    for (int n = 1; n <= 6 && !cat; ++n)
        if (hasValue(row.value(QStringLiteral("Gas%1Ratio").arg(n)), &ratio, false))
            cat = n;
    if (!cat)
        return false;
    captions[0] = QStringLiteral(">>> ") + row.value(QStringLiteral("Gas%1Name").arg(cat)).toString() +
                  QStringLiteral(" <<<");
    captions[1] = QStringLiteral("Ratio ") + RightJustified10(modMain::SingleText(float(ratio)));
    static const struct {
        const char *column, *label;
        bool vol;
    } kPoints[] = {{"LEL_lo", "LEL 1st ", false}, {"LEL_hi", "LEL 2nd ", false},
                   {"ppm_lo", "ppm 1st ", false}, {"ppm_hi", "ppm 2nd ", false},
                   {"vol_lo", "vol 1st ", true},  {"vol_hi", "vol 2nd ", true}};
    for (int i = 0; i < 6; ++i) {
        const auto &p = kPoints[i];
        double v = 0;
        QString text = kStars;
        // The database keeps no alarm points of its own: a missing column
        // reads as no value.
        if (row.contains(QLatin1String(p.column)) && hasValue(row.value(QLatin1String(p.column)), &v, true))
            text = p.vol ? modMain::FormatFixed(v / 100.0, 2) : modMain::FormatFixed(v, 0);
        captions[size_t(2 + i)] = QLatin1String(p.label) + RightJustified10(text);
    }
    return true;
}

} // namespace BrowseCatMenu
