#pragma once
// The progress window: a small window in front of the main window while a
// long instrument operation or a file write runs. A looping animation, one
// line of text and, for the transfers that can be stopped, a Cancel button.
// Its texts come from the transfer state when it loads; the caller may change
// caption and line afterwards, and the link's transfer progress replaces the
// line.
//
// It is modeless and shown without waiting: the operation that opened it
// goes on, and the operator may look at the panels meanwhile. It holds no
// one back: the commands that could start a second operation are locked by
// the operation's caller. It never takes the focus by itself.
// Its Canceled flag belongs to the object, not to its time on screen: it
// keeps its value after the window has closed until the next load.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class uclZnif;

// The window's layout in twips, from the screen's twips per pixel. The label
// keeps its design height; the window's height follows whether the Cancel
// button is shown, not the text.
struct UploadLayout {
    struct Rect {
        double left, top, width, height;
    };
    double width, height; // client size
    Rect animation, label, cancel;
};
UploadLayout ComputeUploadLayout(double twipsPerPixelX, double twipsPerPixelY, bool cancelVisible);

class frmUpload : public QDialog {
    Q_OBJECT
public:
    // Design height of the label, in twips.
    static constexpr double LabelHeight = 612;

    // The link whose cancel request Cancel raises and whose log it writes;
    // info adds the operator's line to the main window's information box.
    frmUpload(QWidget *parent, uclZnif *link, std::function<void(const QString &, qint32)> info);

    // Loads the window (when it is not loaded: texts by the transfer state,
    // Canceled cleared, animation started), then shows it without waiting.
    void Open();
    // Opens it as Open does and gives it the caption.
    void Open(const QString &caption);
    // Closes (unloads) it; closing a closed window does nothing.
    void Unload();
    bool Loaded() const { return m_loaded; }

    bool Canceled() const { return m_canceled; }
    void setCanceled(bool on) { m_canceled = on; }

    // The line of text; shown at once. Ignored while the window is not loaded.
    void setLabel(const QString &text);
    QString Label() const;

    QLabel *lblUpload = nullptr;
    QPushButton *cmdUpload = nullptr;
    QWidget *amnUpload = nullptr;

    // Click of the Cancel button (also Esc while it is shown and enabled).
    void cmdUpload_Click();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void Load();
    void LayoutWindow();

    uclZnif *m_link;
    std::function<void(const QString &, qint32)> m_info;
    QTimer *m_animationTimer = nullptr;
    bool m_loaded = false;
    bool m_canceled = false;
    bool m_unloading = false;
};
