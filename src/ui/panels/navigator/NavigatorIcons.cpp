/*
 * Draws 16-pixel pictures with QPainter and hands them out as icons by key. A key's first request
 * goes through make(), which picks a folder, the instrument or a lettered badge; later requests
 * are answered from a cache. QPixmap needs a running QGuiApplication, so no icon may be asked for
 * before that exists.
 */
#include "ui/panels/navigator/NavigatorIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace NavigatorIcons {

namespace {

constexpr int kSize = 16;

QPixmap folder(bool open)
{
    QPixmap pm(kSize, kSize);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 80));
    // The half coordinates centre the one-pixel pen on whole pixels: an edge at 1.5 fills pixel 1
    // and stays sharp under antialiasing.
    p.drawRect(QRectF(1.5, 3.5, 6, 3));
    if (open) {
        // One unit narrower than the closed body, which leaves room for the lid's upper corner at
        // 15.5. The lid is painted afterwards and covers the lower part.
        p.drawRect(QRectF(1.5, 5.5, 12, 8));
        QPainterPath lid;
        lid.moveTo(3.5, 8.5);
        lid.lineTo(15.5, 8.5);
        lid.lineTo(13.5, 13.5);
        lid.lineTo(1.5, 13.5);
        lid.closeSubpath();
        p.setBrush(QColor(255, 225, 120));
        p.drawPath(lid);
    } else {
        p.drawRect(QRectF(1.5, 5.5, 13, 8));
    }
    return pm;
}

// A rounded badge with a letter, one colour per log kind.
QPixmap badge(const QColor &colour, const QString &letter)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont f = p.font();
    // Sized in pixels, not points, so the letter fits the badge at any screen resolution.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, letter);
    return pm;
}

QPixmap instrument()
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(250, 200, 0));
    p.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 2, 2);
    p.setBrush(QColor(170, 210, 170));
    p.drawRect(QRectF(5.5, 2.5, 5, 5));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(6.5, 10, 3, 3));
    return pm;
}

QPixmap make(const QString &key)
{
    if (key == QLatin1String("CloseFolder"))
        return folder(false);
    if (key == QLatin1String("OpenFolder"))
        return folder(true);
    if (key == QLatin1String("MORVEX"))
        return instrument();
    struct Badge {
        const char *key;
        QColor colour;
        const char *letter;
    };
    // Letters repeat and differ by case, so colour tells the kinds apart: the three Interval keys
    // all show "I", while "Barhole" has "B" and "BumpTest" "b".
    static const Badge badges[] = {
        {"Interval0", QColor(30, 120, 200), "I"}, {"Interval1", QColor(30, 160, 160), "I"},
        {"Interval2", QColor(90, 90, 200), "I"},  {"Alarm0", QColor(210, 40, 40), "A"},
        {"Barhole", QColor(120, 80, 40), "B"},    {"BumpTest", QColor(220, 120, 0), "b"},
        {"SnapShot", QColor(40, 150, 60), "S"},   {"BenzeneMode", QColor(130, 60, 160), "Z"},
        {"Leak", QColor(0, 140, 110), "L"},       {"History", QColor(80, 80, 80), "C"},
        {"AEvent", QColor(200, 60, 90), "E"},     {"TEvent", QColor(170, 120, 0), "T"},
        {"PEvent", QColor(60, 60, 140), "P"},     {"SEvent", QColor(100, 100, 160), "s"},
        {"Change", QColor(120, 120, 120), "X"},
    };
    for (const Badge &b : badges)
        if (key == QLatin1String(b.key))
            return badge(b.colour, QString::fromLatin1(b.letter));
    // A null pixmap marks an unknown key. The comparisons are exact, case included.
    return {};
}

} // namespace

QIcon icon(const QString &key)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QPixmap pm = make(key);
        // Unknown keys are stored too, as empty icons, so a repeated request does not search the
        // table again.
        it = cache.insert(key, pm.isNull() ? QIcon() : QIcon(pm));
    }
    return *it;
}

} // namespace NavigatorIcons
