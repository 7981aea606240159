#pragma once
// The font dialog's own widgets, as a user works them: its family, style and
// size lists, the size box (the edit that checks what is typed), the
// underline box, the sample and the OK button; the font line of the settings
// file; and the face a font is drawn in, as the platform's font matching
// resolves it.

#include "ui/dialogs/DialogRunner.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QStringListModel>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace fontdialogtest {

struct Parts {
    QListView *familyList = nullptr;
    QListView *styleList = nullptr;
    QListView *sizeList = nullptr;
    QStringListModel *sizes = nullptr;
    QLineEdit *box = nullptr;
    QLineEdit *sample = nullptr;
    QPushButton *ok = nullptr;
};

inline QStringList entries(const QListView *list)
{
    const auto *model = list ? qobject_cast<const QStringListModel *>(list->model()) : nullptr;
    return model ? model->stringList() : QStringList{};
}

inline bool numbers(const QStringList &list)
{
    bool all = !list.isEmpty();
    for (const QString &entry : list)
        all = all && entry.toInt() > 0;
    return all;
}

inline Parts partsOf(QFontDialog &dialog)
{
    Parts p;
    const QFont current = dialog.currentFont();
    const QStringList styles = QFontDatabase::styles(current.family());
    for (QListView *list : dialog.findChildren<QListView *>()) {
        const QStringList listed = entries(list);
        if (numbers(listed)) {
            p.sizeList = list;
            p.sizes = qobject_cast<QStringListModel *>(list->model());
        } else if (!listed.isEmpty() && listed == styles) {
            p.styleList = list;
        } else if (listed.contains(current.family())) {
            p.familyList = list;
        }
    }
    // Besides the size box the dialog has three edits: the family and the
    // style chosen, and the sample.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        if (edit->validator())
            p.box = edit;
        else if (edit->text() != current.family() && !styles.contains(edit->text()))
            p.sample = edit;
    }
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        p.ok = buttons->button(QDialogButtonBox::Ok);
    return p;
}

// Answers the font dialog a command runs with `work`, once the dialog is
// shown and its parts are found; `work` gives the dialog's result. Any other
// dialog is refused. DialogRunner::SetHandler({}) ends it.
inline void answerFontDialog(std::function<int(QFontDialog &, const Parts &)> work)
{
    DialogRunner::SetHandler([work = std::move(work)](QDialog &shown) {
        auto *fonts = qobject_cast<QFontDialog *>(&shown);
        if (!fonts)
            return int(QDialog::Rejected);
        fonts->show();
        QApplication::processEvents();
        return work(*fonts, partsOf(*fonts));
    });
}

// The fields after the key of the settings file's FONT line (name, size,
// bold, italic, underline, as written); none without the file or the line.
inline QStringList fontLineFields(const QString &settingsFile)
{
    QFile ini(settingsFile);
    if (!ini.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromUtf8(ini.readAll()).split(QStringLiteral("\r\n")))
        if (line.startsWith(QStringLiteral("Font\t"), Qt::CaseInsensitive))
            return line.split(QLatin1Char('\t')).mid(1);
    return {};
}

// The entry a list shows selected.
inline QString selected(const QListView *list)
{
    return list && list->currentIndex().isValid() ? list->currentIndex().data().toString() : QString();
}

inline void clickAt(QWidget *widget, QPoint p)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), widget->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &e);
    }
}

// A click on the entry of the list, as a user picks it; false when the list
// has no such entry.
inline bool pick(QListView *list, const QString &entry)
{
    const int row = entries(list).indexOf(entry);
    if (row < 0)
        return false;
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    clickAt(list->viewport(), list->visualRect(index).center());
    return list->currentIndex() == index;
}

inline void press(QAbstractButton *button)
{
    clickAt(button, button->rect().center());
}

// The effect box that underlines: the one whose tick the dialog's font takes
// as its underline (the boxes' captions follow the language).
inline QCheckBox *underlineBox(QFontDialog &dialog)
{
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        const bool before = dialog.currentFont().underline();
        box->click();
        const bool after = dialog.currentFont().underline();
        box->click();
        if (after != before)
            return box;
    }
    return nullptr;
}

// The face a font is drawn in.
struct Face {
    QString family;
    QString style;
    bool italic = false;
    int weight = 0;
    bool underline = false;
    bool operator==(const Face &) const = default;
};

inline std::string describe(const Face &f)
{
    return (f.family + QStringLiteral(" \"") + f.style + QStringLiteral("\"") +
            (f.italic ? QStringLiteral(" italic") : QString()) + QStringLiteral(" weight %1").arg(f.weight) +
            (f.underline ? QStringLiteral(" underlined") : QString()))
        .toStdString();
}

inline void PrintTo(const Face &f, std::ostream *os)
{
    *os << describe(f);
}

inline Face drawnFace(const QFont &font)
{
    const QFontInfo drawn(font);
    return {drawn.family(), drawn.styleName(), drawn.italic(), drawn.weight(), drawn.underline()};
}

} // namespace fontdialogtest
