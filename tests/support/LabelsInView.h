#pragma once
// What a grid draws at its left edge while its body scrolls sideways: the
// texts drawn whole (nothing of them clipped) between the grid's left frame
// and a width from it, as a paint of the grid with the views over it draws
// them. A summary's labels and a table's row number and time are taken
// there before the grid is scrolled, and must be drawn again, whole and in
// the same places, at every sideways step.

#include "support/DrawnTexts.h"
#include "support/SidewaysArrow.h"
#include "ui/grid/VsGrid.h"

#include <QList>
#include <QRectF>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace labelsinview {

struct Placed {
    QString text;
    QRectF box; // in the grid's coordinates
};

// The texts drawn whole inside the grid's left `width` pixels (from the
// inner edge of its frame), top to bottom.
inline QList<Placed> drawnAtLeft(VsGrid &grid, int width)
{
    drawntexts::Recorder recorder(grid);
    grid.render(&recorder);
    const double left = grid.frameWidth(), right = left + width;
    QList<Placed> placed;
    for (const drawntexts::Drawn &d : recorder.texts()) {
        // Across: a tall face reaches above and below its row, where the
        // row's clip takes nothing of its ink.
        const bool whole = d.shown.left() <= d.box.left() + 0.5 && d.shown.right() >= d.box.right() - 0.5;
        if (whole && !d.text.trimmed().isEmpty() && d.box.left() >= left - 0.5 &&
            d.box.right() <= right + 0.5)
            placed.append({d.text, d.box});
    }
    return placed;
}

// The texts of `before` that `now` does not draw whole at the same place.
inline QStringList missing(const QList<Placed> &before, const QList<Placed> &now)
{
    QStringList gone;
    for (const Placed &b : before) {
        bool found = false;
        for (const Placed &n : now)
            found = found || (n.text == b.text && std::abs(n.box.left() - b.box.left()) < 0.5 &&
                              std::abs(n.box.top() - b.box.top()) < 0.5);
        if (!found)
            gone << QStringLiteral("\"%1\" at %2,%3").arg(b.text).arg(b.box.left()).arg(b.box.top());
    }
    return gone;
}

// Whether the text is among those placed.
inline bool holds(const QList<Placed> &placed, const QString &text)
{
    for (const Placed &p : placed)
        if (p.text == text)
            return true;
    return false;
}

// The summary's label column and the table's number and time columns as
// they stand before a scroll, and the check that they stand so again.
class LeftColumns {
public:
    LeftColumns(VsGrid &summary, VsGrid &table)
        : m_summary(summary), m_table(table), m_summaryWidth(summary.columnWidth(0)),
          m_tableWidth(table.columnWidth(0) + table.columnWidth(1)),
          m_labels(drawnAtLeft(summary, m_summaryWidth)), m_rowNames(drawnAtLeft(table, m_tableWidth))
    {
    }
    const QList<Placed> &labels() const { return m_labels; }
    const QList<Placed> &rowNames() const { return m_rowNames; }

    // Every label and row name drawn whole where it stood.
    void expectInView(const std::string &what) const
    {
        const QStringList labels = missing(m_labels, drawnAtLeft(m_summary, m_summaryWidth));
        EXPECT_TRUE(labels.isEmpty()) << what << ": the summary's labels not whole at its left: "
                                      << labels.join(QStringLiteral(", ")).toStdString();
        const QStringList names = missing(m_rowNames, drawnAtLeft(m_table, m_tableWidth));
        EXPECT_TRUE(names.isEmpty()) << what << ": the table's number and time not whole at its left: "
                                     << names.join(QStringLiteral(", ")).toStdString();
    }

private:
    VsGrid &m_summary, &m_table;
    int m_summaryWidth, m_tableWidth;
    QList<Placed> m_labels, m_rowNames;
};

} // namespace labelsinview
