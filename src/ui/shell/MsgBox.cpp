#include "ui/shell/MsgBox.h"

#include <QChar>
#include <QStringList>

namespace MsgBox {
namespace {
Handler &handler()
{
    static Handler h;
    return h;
}

// The longest run of kana kept with a paragraph's end: a verb's ending with
// its polite form (してください, できません).
constexpr qsizetype kEndingKana = 6;

bool closingMark(QChar c)
{
    return c == QChar(0x3002) || c == QChar(0x3001) || c == QChar(0xFF09) || c == QChar(0x300D) ||
           c == QChar(0xFF1F) || c == QChar(0xFF01) || c == QLatin1Char('.') || c == QLatin1Char(')');
}

bool hiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

// Kanji or katakana: the word a kana ending belongs to.
bool wordCharacter(QChar c)
{
    return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) ||
           (c.unicode() >= 0x30A0 && c.unicode() <= 0x30FF);
}

} // namespace

QString KeepEndsWhole(const QString &text)
{
    const QChar joiner(0x2060);
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString &paragraph : paragraphs) {
        qsizetype end = paragraph.size();
        while (end > 0 && closingMark(paragraph.at(end - 1)))
            --end;
        qsizetype start = end;
        while (start > 0 && end - start < kEndingKana && hiragana(paragraph.at(start - 1)))
            --start;
        if (start == end)
            continue; // no kana ending: English, a path or a number
        if (start > 0 && wordCharacter(paragraph.at(start - 1)))
            --start;
        QString tail;
        for (qsizetype i = start; i < paragraph.size(); ++i) {
            if (i > start)
                tail += joiner;
            tail += paragraph.at(i);
        }
        paragraph = paragraph.left(start) + tail;
    }
    return paragraphs.join(QLatin1Char('\n'));
}

QMessageBox::StandardButton Show(QWidget *parent, const QString &text, const QString &title,
                                 QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (handler())
        return handler()(Request{text, title, icon, buttons});
    QMessageBox box(icon, title, KeepEndsWhole(text), buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void SetHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace MsgBox
