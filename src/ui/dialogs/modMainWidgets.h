#pragma once
// The window helpers of modMain: fonts, twips and client sizes. Layouts are
// given in twips: 15 twips per pixel at 96 dots per inch, scaled with the
// screen's logical DPI.

#include "shared/modSettings.h"

#include <QFont>
#include <QString>

class QWidget;

namespace modMain {

// Copies Bold, Italic, Name, Size, Strikethrough, Underline and, last,
// Weight, so a weight that contradicts Bold wins.
void CopyFont(QFont &destination, const QFont &source);
// The application font setting as a font; a setting without a name keeps
// the family of `base`, one without a size its size.
QFont AppFontToQFont(const modSettings::FontSetting &setting, const QFont &base);
// What the application font setting keeps of a font: its family, size, bold,
// italic and underline.
modSettings::FontSetting QFontToAppFont(const QFont &font);
// The size in points the font's text is drawn at: the size it asks for in a
// face that scales, the nearest size the face holds in one that does not (a
// bitmap family such as Terminus draws every size it is given at its own).
double DrawnPointSize(const QFont &font);
// The Font button's caption: the family's name and the size drawn, as
// "Name(9)".
QString FontCaption(const QString &name, const QFont &font);
// Puts the application font onto the widget and all its children.
void ApplyAppFont(QWidget *window);

// Twips and pixels of the widget's screen (96 dpi when there is no screen).
int TwipsToPixels(double twips, const QWidget *widget);
double PixelsToTwips(int pixels, const QWidget *widget);
// The client (inner) size of the window in twips, halves to the even number.
void GetClientSizeTwips(const QWidget *window, qint32 &width, qint32 &height);

} // namespace modMain
