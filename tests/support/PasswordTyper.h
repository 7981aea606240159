#pragma once
// Types the program password into its window once the window shows (from
// the event loop the window runs) and presses OK, as the operator does
// before a deletion; once for each life of the typer.

#include "ui/dialogs/frmPassword.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

class PasswordTyper {
public:
    explicit PasswordTyper(const QString &password)
    {
        m_look.setInterval(10);
        QObject::connect(&m_look, &QTimer::timeout, [this, password] {
            auto *dialog = qobject_cast<frmPassword *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_look.stop();
            ++m_typed;
            dialog->txtPass->setText(password);
            dialog->cmdPass[0]->click();
        });
        m_look.start();
    }
    PasswordTyper(const PasswordTyper &) = delete;
    PasswordTyper &operator=(const PasswordTyper &) = delete;
    int typed() const { return m_typed; }

private:
    QTimer m_look;
    int m_typed = 0;
};
