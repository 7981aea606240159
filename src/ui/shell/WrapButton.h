#pragma once
// A command button whose caption wraps onto further lines when the button is
// narrower than its text: the menu column is only 0.12 of the window wide.

#include <QPushButton>
#include <QStringList>

class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The caption's lines as the button draws them, each with the blank or
    // line break it ends in: the text engine may wrap between any two kana or
    // kanji, so a Japanese caption shows here where it would be cut.
    QStringList CaptionLines() const;
    // The font the caption is drawn in: the button's, made smaller when a
    // word of the caption (a run without a blank or line break) is wider than
    // the button, so that a large application font never cuts a word such
    // as ダウンロード in two.
    QFont CaptionFont() const;
    // The same for a caption in a font at a text width in pixels.
    static QStringList CaptionLines(const QString &caption, const QFont &font, int width);
    // Where the caption's lines are drawn, centred.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent *) override;
};
