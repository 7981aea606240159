#pragma once
// Trend records filled in memory for the browse summary and table tests: the
// gas table, the header and the samples and events a reload would give.

#include "support/QStringPrinter.h"
#include "download/LogStoreSequence.h"
#include "model/clsInstrument.h"
#include "records/RecordVariant.h"
#include "shared/AppGlobals.h"
#include "shared/OaDate.h"
#include "shared/modMainLocale.h"

#include "support/StoreImageSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseLoad.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <QFile>
#include <QString>
#include <QVariant>

#include <ostream>

namespace browsetest {

struct Gas {
    QString name;
    float full = 0;
    int decimals = 0;
    QString unit;
    float fullLo = 0;
    int decimalsLo = 0;
    QString unitLo;
    float ratio = 0;
    float lowerLimit = 0;
    bool enabled = true;
};

// One range: the low range the same as the main one.
inline Gas gas(const char *name, float full, int decimals, const char *unit, float ratio = 0)
{
    Gas g;
    g.name = QString::fromUtf8(name);
    g.full = g.fullLo = full;
    g.decimals = g.decimalsLo = decimals;
    g.unit = g.unitLo = QString::fromUtf8(unit);
    g.ratio = ratio;
    return g;
}

template <class TrendLog>
void setGas(TrendLog &log, int ch, const Gas &g)
{
    log.setGasListInfo(ch, 0, g.name);
    log.setGasListInfo(ch, 1, g.full);
    log.setGasListInfo(ch, 3, g.decimals);
    log.setGasListInfo(ch, 4, g.unit);
    log.setGasListInfo(ch, 10, g.enabled);
    log.setGasListInfo(ch, 18, g.ratio);
    log.setGasListInfo(ch, 19, g.fullLo);
    log.setGasListInfo(ch, 21, g.decimalsLo);
    log.setGasListInfo(ch, 22, g.unitLo);
    log.setGasListInfo(ch, 26, g.lowerLimit);
}

template <class TrendLog>
void setHeader(TrendLog &log, const QString &name, OaDate date, int intervalSeconds)
{
    log.setGasBaseInfo(0, name);
    log.setGasBaseInfo(2, RecordVariant::fromDate(date));
    log.setGasBaseInfo(6, QStringLiteral("O'Neil"));
    log.setGasBaseInfo(7, QStringLiteral("Tank 3"));
    log.setGasBaseInfo(8, QStringLiteral("SN-1"));
    log.setGasBaseInfo(10, intervalSeconds);
}

// Writes the builder's image of every log kind to `imagePath` and stores its
// logs into the database at AppGlobals::DatabasePath.
inline bool storeBuilderImage(const QString &imagePath)
{
    return storeimage::storeImage(imagePath, storeimage::image({}));
}

// A load host that keeps the failure a load reports and shows nothing.
class QuietHost : public BrowseLoadHost {
public:
    void ShowMessage(const QString &, const QString &) override {}
    void ReportFailure(const QString &text) override { failure = text; }
    QString failure;
};

// The data view panel's controls without the window.
struct PanelControls {
    PanelControls()
    {
        c.frame = new QGroupBox(&root);
        for (auto &o : c.optBrowse)
            o = new QRadioButton(c.frame);
        c.chkEvent = new QCheckBox(c.frame);
        c.chkOutline = new QCheckBox(c.frame);
        for (auto &b : c.cmdBrowse)
            b = new QPushButton(c.frame);
        c.vfgSummary = new VsGrid(c.frame);
        c.vfgBrowse = new VsGrid(c.frame);
        c.qtzGraph = new QWidget(c.frame);
        for (auto &b : c.chkBrowse)
            b = new QCheckBox(c.frame);
        auto *cat = new QGroupBox(c.frame);
        for (auto &o : c.optHCGrid)
            o = new QRadioButton(cat);
        c.optHCGrid[1]->setChecked(true);
    }
    QWidget root;
    BrowseControls c;
};

inline QString dateText(OaDate d)
{
    return modMain::FormatDateTimeText(d, QStringLiteral("General Date"));
}

} // namespace browsetest
