#pragma once
// The information box of the download panel: a read-only rich text box whose
// lines keep their own colours and which always shows its last line.

#include <QTextEdit>

class InfoBox : public QTextEdit {
    Q_OBJECT
public:
    explicit InfoBox(QWidget *parent = nullptr);
    // Appends the text and a line break in the colour (red in the low byte)
    // and scrolls to the end.
    void AddInfo(const QString &text, qint32 colour);
    // The line `was` (added by AddInfo) said again as text, in its place
    // (the latest line that says `was`, whatever lines came after it);
    // appended as AddInfo does where no line says it.
    void AddInfoAgain(const QString &was, const QString &text, qint32 colour);
    // Lines of the box (the text after the last line break is the empty last line).
    QStringList Lines() const;
};

// A colour value with red in the low byte, as the settings file stores them.
QColor VbColorToQColor(qint32 colour);
qint32 QColorToVbColor(const QColor &c);
constexpr qint32 VbRgb(int r, int g, int b)
{
    return qint32((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
