#pragma once
// The download panel: the link lamps, the connected instrument's identity, the
// automatic-mode boxes and the download commands. The information box lies in
// the panel's area but belongs to the window; the panel only places it.

#include "ui/panels/PanelKit.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusLamp;

class DownloadPanelWidget : public MenuPanel {
    Q_OBJECT
public:
    explicit DownloadPanelWidget(QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    // The window's information box, placed by this panel's layout.
    void SetInfoBox(QWidget *infoBox) { m_infoBox = infoBox; }

    std::array<QGroupBox *, 4> fraDown{};
    std::array<StatusLamp *, 4> shpStatus{};
    std::array<QLabel *, 12> lblStatus{};
    QLabel *lblTitle = nullptr; // the information box's caption
    std::array<QCheckBox *, 3> chkAutoLoad{};
    std::array<QPushButton *, 6> cmdDown{};
    QWidget *fraDown3Ceneter = nullptr;
    QWidget *picOptionToSovar = nullptr;
    QLineEdit *txtSuffix = nullptr;
    QPushButton *cmdInportDat = nullptr;

private:
    QWidget *m_infoBox = nullptr;
};
