#pragma once
// The splash card shown while the program starts: title, version, maker.

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

class frmOpen : public QWidget {
    Q_OBJECT
public:
    explicit frmOpen(QWidget *parent = nullptr);
    // Shows the card and waits its five ticks of 500 ms (longer while the
    // pause box of a double click is open).
    void ShowAndWait();
    int Ticks() const { return m_ticks; }

    QLabel *lblTitle, *lblTM, *imgMirovant, *lblPCs, *lblVersion, *lblCompany, *lblCopyright;
    QLabel *lblBorder[2];
    QFrame *fraOpen;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void LayoutCard();
    int px(double twips) const;
    QTimer *tmrTimer;
    int m_ticks = 0;
    bool m_paused = false;
};
