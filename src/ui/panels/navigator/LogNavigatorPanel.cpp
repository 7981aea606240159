/*
 * Builds the log tree, list, grouping boxes, command and preview grid as children of one widget
 * and places them again at each resize. The constructor collects the controls in a bundle of
 * pointers, hands it to a LogNavigator and then sets the captions. Captions and placeholder rows
 * are read from the program's texts by number.
 */
#include "ui/panels/navigator/LogNavigatorPanel.h"

#include "shared/modMainTexts.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

LogNavigatorPanel::LogNavigatorPanel(LogNavigatorHost &host, BrowseDatasType &selectedLog, QWidget *parent)
    : QWidget(parent)
{
    m_controls.panel = this;
    m_controls.tvwLog = new QTreeWidget(this);
    m_controls.tvwLog->setObjectName(QStringLiteral("tvwLog"));
    m_controls.lvwLog = new QTreeWidget(this);
    m_controls.lvwLog->setObjectName(QStringLiteral("lvwLog"));
    for (int i = 0; i < 3; ++i) {
        m_controls.chkLog[i] = new QCheckBox(this);
        m_controls.chkLog[i]->setObjectName(QStringLiteral("chkLog%1").arg(i));
    }
    m_controls.cmdDetail = new QPushButton(this);
    m_controls.cmdDetail->setObjectName(QStringLiteral("cmdDetail"));
    m_controls.cmdLogInst = new QPushButton(this);
    // Starts hidden, like the raw data box below: resizeEvent gives neither of them a place.
    m_controls.cmdLogInst->hide();
    m_controls.chkRawData = new QCheckBox(QStringLiteral("Export Raw Data"), this);
    m_controls.chkRawData->hide();
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("vfgLog"));
    m_preview->horizontalHeader()->hide();
    m_preview->verticalHeader()->hide();
    // Made only after every control above exists, because the navigator receives their pointers
    // here.
    m_navigator = new LogNavigator(m_controls, host, selectedLog, this);
    applyLanguageTexts();
}

void LogNavigatorPanel::applyLanguageTexts()
{
    // The text numbers do not follow the box index: box 1 takes 5104 and box 2 takes 5103.
    m_controls.chkLog[0]->setText(modMain::LoadResText(5102));
    m_controls.chkLog[1]->setText(modMain::LoadResText(5104));
    m_controls.chkLog[2]->setText(modMain::LoadResText(5103));
    m_controls.cmdDetail->setText(modMain::LoadResText(5005));
}

void LogNavigatorPanel::showFolderPlaceholder()
{
    m_preview->clear();
    // The size is set before the cells are filled, since a cell outside the table takes no item.
    m_preview->setColumnCount(2);
    m_preview->setRowCount(2);
    const int texts[2][2] = {{5604, 5605}, {5622, 5623}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(modMain::LoadResText(texts[r][c])));
}

void LogNavigatorPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The tree takes 35 % of the width and 75 % of the height, the boxes
    // below it; the list and the preview share the rest of the width.
    const int W = width(), H = height(), m = 8;
    // At 810 by 610 pixels the tree is 283 by 457, and the list starts at x 299 and is 503 wide.
    const int treeW = int(0.35 * W), treeH = int(0.75 * H);
    m_controls.tvwLog->setGeometry(m, m, treeW, treeH);
    const int boxH = m_controls.chkLog[0]->sizeHint().height();
    for (int i = 0; i < 3; ++i)
        m_controls.chkLog[i]->setGeometry(m, m + treeH + m + i * (boxH + 2), treeW, boxH);
    const int x = treeW + 2 * m, w = W - x - m;
    const int listH = int(0.42 * H);
    m_controls.lvwLog->setGeometry(x, m, w, listH);
    m_preview->setGeometry(x, m + listH + m, w, listH);
    const int buttonY = 2 * m + 2 * listH + m;
    // Half the column's width, centred under the preview, and at least 24 pixels high.
    m_controls.cmdDetail->setGeometry(x + w / 4, buttonY, w / 2, qMax(24, H - buttonY - m));
}
