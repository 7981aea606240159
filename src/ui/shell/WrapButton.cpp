#include "ui/shell/WrapButton.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>

QStringList WrapButton::CaptionLines(const QString &caption, const QFont &font, int width)
{
    // As a painter takes a text to draw: CR is a blank, LF a line break.
    QString text = caption;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 0));
        lines << caption.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

QStringList WrapButton::CaptionLines() const
{
    return CaptionLines(text(), CaptionFont(), CaptionRect().width());
}

QFont WrapButton::CaptionFont() const
{
    QFont f = font();
    const int width = CaptionRect().width();
    const QStringList words = text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto fits = [&words, width](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        return std::all_of(words.begin(), words.end(),
                           [&](const QString &w) { return metrics.horizontalAdvance(w) <= width; });
    };
    // Half a point at a time, down to a size still read easily.
    constexpr qreal kSmallest = 6;
    for (qreal size = f.pointSizeF(); size > kSmallest && !fits(f);) {
        size = std::max(size - 0.5, kSmallest);
        f.setPointSizeF(size);
    }
    return f;
}

QRect WrapButton::CaptionRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 0, -2, 0);
}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    // The lines are drawn as CaptionLines breaks them, so what a test reads
    // of them is what the operator sees.
    QStringList lines = CaptionLines();
    for (QString &line : lines)
        line = line.trimmed();
    p.setFont(CaptionFont());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(CaptionRect(), Qt::AlignCenter, lines.join(QLatin1Char('\n')));
}
