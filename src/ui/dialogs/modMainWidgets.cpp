/*
 * Moves font settings between the stored setting, QFont and live widgets, and converts lengths
 * between twips and pixels. ApplyAppFont builds the font with AppFontToQFont and lays it over each
 * child's own font with CopyFont; FontCaption shows the size found by DrawnPointSize. The
 * conversions share dotsPerInch, so both directions use the same scale for a widget.
 */
#include "ui/dialogs/modMainWidgets.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

#include <cmath>

namespace {
double dotsPerInch(const QWidget *widget)
{
    // The fallback to 96 also keeps the divisor in PixelsToTwips from being zero.
    const double dpi = widget ? widget->logicalDpiX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

namespace modMain {

void CopyFont(QFont &destination, const QFont &source)
{
    destination.setBold(source.bold());
    destination.setItalic(source.italic());
    destination.setFamilies(source.families());
    // A font sized in pixels reports -1 here; the destination then keeps its own size.
    if (source.pointSizeF() > 0)
        destination.setPointSizeF(source.pointSizeF());
    destination.setStrikeOut(source.strikeOut());
    destination.setUnderline(source.underline());
    destination.setWeight(source.weight());
}

QFont AppFontToQFont(const modSettings::FontSetting &setting, const QFont &base)
{
    QFont f = base;
    if (!setting.Name.isEmpty())
        f.setFamily(setting.Name);
    if (setting.Size > 0)
        f.setPointSizeF(setting.Size);
    f.setBold(setting.Bold);
    f.setItalic(setting.Italic);
    f.setUnderline(setting.Underline);
    return f;
}

modSettings::FontSetting QFontToAppFont(const QFont &font)
{
    return {font.family(), float(font.pointSizeF()), font.bold(), font.italic(), font.underline()};
}

double DrawnPointSize(const QFont &font)
{
    const QFontInfo drawn(font);
    if (drawn.styleName().isEmpty() || QFontDatabase::isScalable(drawn.family(), drawn.styleName()))
        return font.pointSizeF();
    // The sizes the face holds, as the font dialog lists them; the one the
    // platform drew is the nearest to what it reports.
    double nearest = drawn.pointSizeF();
    // -1 marks that no size has been compared yet; an equal distance later in the list does not
    // replace the one found first.
    double apart = -1;
    for (const int size : QFontDatabase::smoothSizes(drawn.family(), drawn.styleName())) {
        const double d = std::abs(size - drawn.pointSizeF());
        if (apart < 0 || d < apart) {
            apart = d;
            nearest = size;
        }
    }
    return nearest;
}

QString FontCaption(const QString &name, const QFont &font)
{
    return QStringLiteral("%1(%2)").arg(name).arg(DrawnPointSize(font));
}

void ApplyAppFont(QWidget *window)
{
    if (!window)
        return;
    const QFont font = AppFontToQFont(modSettings::AppFont, window->font());
    window->setFont(font);
    // findChildren also descends into nested children, so one call on the window reaches the whole
    // tree.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        QFont f = child->font();
        CopyFont(f, font);
        child->setFont(f);
    }
}

int TwipsToPixels(double twips, const QWidget *widget)
{
    // An inch has 1440 twips: 4560 twips at 96 dpi give 304 pixels, at 120 dpi 380.
    return int(std::lround(twips * dotsPerInch(widget) / 1440.0));
}

double PixelsToTwips(int pixels, const QWidget *widget)
{
    return pixels * 1440.0 / dotsPerInch(widget);
}

void GetClientSizeTwips(const QWidget *window, qint32 &width, qint32 &height)
{
    if (!window) {
        width = height = 0;
        return;
    }
    width = qint32(std::nearbyint(PixelsToTwips(window->width(), window)));
    height = qint32(std::nearbyint(PixelsToTwips(window->height(), window)));
}

} // namespace modMain
