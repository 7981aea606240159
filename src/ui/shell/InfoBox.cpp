#include "ui/shell/InfoBox.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

InfoBox::InfoBox(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false); // the box grows without limit; keep no undo history
    setLineWrapMode(QTextEdit::WidgetWidth);
}

void InfoBox::AddInfo(const QString &text, qint32 colour)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(VbColorToQColor(colour));
    // Line breaks inside the text (CR LF from "~c") become paragraph breaks.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(t + QLatin1Char('\n'), f);
    setTextCursor(c);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void InfoBox::AddInfoAgain(const QString &was, const QString &text, qint32 colour)
{
    // The line said last as `was`, wherever other lines came after it (one
    // paragraph: a line said with a break inside it is never replaced).
    QTextBlock line = document()->lastBlock();
    while (line.isValid() && line.text() != was)
        line = line.previous();
    if (was.isEmpty() || !line.isValid()) {
        AddInfo(text, colour);
        return;
    }
    QTextCursor c(line);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(VbColorToQColor(colour));
    c.insertText(text, f);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList InfoBox::Lines() const
{
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

QColor VbColorToQColor(qint32 colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

qint32 QColorToVbColor(const QColor &c)
{
    return VbRgb(c.red(), c.green(), c.blue());
}
