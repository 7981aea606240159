// A mouse press on the settings panel's alarm grid opens the sensor dialog of
// the gas row's channel, with any button; header rows and the gas column open
// nothing. The dialog is answered here.

#include "support/LanguageScope.h"

#include "model/clsInstrument.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Host : OptionPanelHost {
    clsInstrument instrument;
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { std::abort(); }
    void AddInfo(const QString &, qint32) override {}
    frmUpload &UploadWindow() override { std::abort(); }
};

void press(VsGrid *grid, int row, int col, Qt::MouseButton button)
{
    const QRect cell = grid->visualRect(grid->gridModel()->index(grid->gridModel()->toViewRow(row), col));
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(cell.center()),
                      grid->viewport()->mapToGlobal(QPointF(cell.center())), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &event);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(cell.center()),
                        grid->viewport()->mapToGlobal(QPointF(cell.center())), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &release);
}

TEST(AlarmGridPress, OpensTheSensorDialogOfTheRowsChannel)
{
    LanguageScope english(modMain::TextLanguage::English);
    Host host;
    for (int s = 0; s < 9; ++s) {
        host.instrument.setgasName(s, QStringLiteral("GAS%1").arg(s));
        host.instrument.setGasFullScale(s, 100);
        host.instrument.setGasEnabled(s, s == 3 ? 0 : kFlagTrue);
    }
    OptionPanel panel(host, nullptr);
    panel.resize(900, 600);
    panel.vfgOption->setGeometry(0, 0, 800, 400);
    OptionPanelFill::FillAlarmGrid(panel.vfgOption, host.instrument, host.instrument, true);
    panel.show();
    QCoreApplication::processEvents();

    QList<int> opened;
    DialogRunner::SetHandler([&opened](QDialog &d) {
        if (auto *sensor = qobject_cast<frmSensor *>(&d))
            opened << sensor->GasIndex();
        return 0;
    });
    press(panel.vfgOption, 3, 2, Qt::LeftButton);
    press(panel.vfgOption, 10, 1, Qt::RightButton);
    press(panel.vfgOption, 5, 1, Qt::LeftButton); // channel 3 is off
    press(panel.vfgOption, 4, 0, Qt::LeftButton); // the gas column
    press(panel.vfgOption, 1, 3, Qt::LeftButton); // the header row
    DialogRunner::SetHandler({});
    EXPECT_EQ(opened, (QList<int>{1, 6}));
    EXPECT_EQ(panel.controls->sensor()->Update(), 0) << "closed without OK: the panel is not refilled";
}

} // namespace
