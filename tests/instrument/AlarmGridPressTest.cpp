// A mouse press on the settings panel's alarm grid opens the sensor dialog of
// the gas row's channel, with any button; header rows and the gas column open
// nothing, and while the empty layout shows (no instrument read) no row opens
// anything, whatever the instrument object still holds. The dialog is
// answered here.

#include "support/LanguageScope.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"

#include <QCoreApplication>
#include <QHeaderView>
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

// A press on a cell where the grid draws it: a fixed row in its band of the
// header, which stays in view above the values.
void press(VsGrid *grid, int row, int col, Qt::MouseButton button)
{
    QWidget *target = grid->viewport();
    QPoint at = grid->visualRect(grid->gridModel()->index(grid->gridModel()->toViewRow(row), col)).center();
    if (row < grid->FixedRows()) {
        QHeaderView *header = grid->horizontalHeader();
        target = header->viewport();
        const int band = header->height() / grid->FixedRows();
        at = QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2,
                    band * row + band / 2);
    }
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), target->mapToGlobal(QPointF(at)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), target->mapToGlobal(QPointF(at)), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Every gas slot named and on but channel 3's.
void gasesOn(clsInstrument &in)
{
    for (int s = 0; s < 9; ++s) {
        in.setgasName(s, QStringLiteral("GAS%1").arg(s));
        in.setGasFullScale(s, 100);
        in.setGasEnabled(s, s == 3 ? 0 : kFlagTrue);
    }
}

TEST(AlarmGridPress, OpensTheSensorDialogOfTheRowsChannel)
{
    LanguageScope english(modMain::TextLanguage::English);
    Host host;
    gasesOn(host.instrument);
    host.instrument.setCommFlags(kFlagTrue);
    OptionPanel panel(host, nullptr);
    panel.resize(900, 600);
    panel.vfgOption->setGeometry(0, 0, 800, 400);
    // The connected layout, as a fill after a settings read shows it.
    panel.controls->Fill(uclZnif::StatusIdle, true, host.instrument);
    ASSERT_EQ(panel.vfgOption->Rows(), 11);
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

// The empty layout shows no instrument: the instrument object may still hold
// the gases of one read earlier (its link lost, another instrument not read
// yet), and none of its rows opens the dialog on them.
TEST(AlarmGridPress, NoRowOfTheEmptyLayoutOpensAnything)
{
    LanguageScope english(modMain::TextLanguage::English);
    struct Case {
        const char *what;
        qint16 commFlags;
        int linkStatus;
    };
    const Case cases[] = {
        {"settings not read", 0, uclZnif::StatusIdle},
        {"no instrument on the link", kFlagTrue, uclZnif::StatusNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        gasesOn(host.instrument);
        host.instrument.setCommFlags(c.commFlags);
        OptionPanel panel(host, nullptr);
        panel.resize(900, 600);
        panel.vfgOption->setGeometry(0, 0, 800, 400);
        panel.controls->Fill(c.linkStatus, c.linkStatus != uclZnif::StatusNone, host.instrument);
        ASSERT_EQ(panel.vfgOption->Rows(), 9);
        panel.show();
        QCoreApplication::processEvents();

        int opened = 0;
        DialogRunner::SetHandler([&opened](QDialog &) {
            ++opened;
            return 0;
        });
        for (int row = 2; row < panel.vfgOption->Rows(); ++row)
            for (int col = 1; col < panel.vfgOption->Cols(); ++col)
                press(panel.vfgOption, row, col, Qt::LeftButton);
        DialogRunner::SetHandler({});
        EXPECT_EQ(opened, 0);
    }
}

} // namespace
