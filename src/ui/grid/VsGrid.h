#pragma once
// The program's grid control: a QTableView over its own VsGridModel, addressed
// the way every grid of the main window is filled: cells by (row, column) with
// row 0 the first fixed row, a row and column count, fixed rows and columns,
// colours, fonts, alignment, merged ranges, sorting and edit events.
// Column widths are in twips, as the layout computes them.

#include "ui/grid/VsGridModel.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <QString>

#include <map>
#include <vector>

class QScrollBar;

// Draws a grid's cell with its text where it shows: in the part of the
// cell in view (its end alone would read as another value: ".9 vol%" of
// "20.9 vol%"); a text its room does not hold is written cut between whole
// pieces with a mark (CutText), never clipped unmarked nor cut inside a
// number. Every grid's cells are drawn by it, the fixed columns' own view's
// too: a delegate a column is given derives from it.
class VsGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// A list's header (a tree or table view that is no grid) that writes each
// caption as a grid's heading is written: in the part of its section in
// view, cut between whole pieces with the mark where that part does not hold
// it, never clipped unmarked at the view's edge ("Date/Ti" of "Date/Time").
// The list's cells take a VsGridDelegate for the same rule.
class InViewHeader : public QHeaderView {
public:
    explicit InViewHeader(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

class VsGrid : public QTableView {
    Q_OBJECT
public:
    explicit VsGrid(QWidget *parent = nullptr);

    VsGridModel *gridModel() const { return m_model; }

    int Rows() const { return m_model->Rows(); }
    void setRows(int n);
    int Cols() const { return m_model->Cols(); }
    void setCols(int n);
    int FixedRows() const { return m_model->FixedRows(); }
    void setFixedRows(int n);
    int FixedCols() const { return m_model->FixedCols(); }
    void setFixedCols(int n)
    {
        m_model->setFixedCols(n);
        placeFixedCols();
    }
    // Keeps the fixed columns in view while the body scrolls sideways, as the
    // fixed rows are kept while it scrolls down: for a grid whose first
    // column names what each row holds (the gas of a row). The fixed columns
    // are drawn again over the body's left edge by a view of their own on the
    // same cells and selection; body cells merged within them (after this is
    // switched on) are merged there too, those merged across their edge are
    // not.
    void setFixedColsInView(bool on);
    bool FixedColsInView() const { return m_fixedColsView != nullptr; }
    // Where the body's own cells start to show (pixels from the viewport's
    // left edge): past the fixed columns drawn over it while it is scrolled
    // sideways, else at the edge. A cell partly out of view (a title over
    // the columns, a value over a row's width, a plain value) is written
    // within its part between here and the viewport's right edge, whole
    // where that part holds the text, else cut between whole pieces with a
    // mark (see VsGridDelegate).
    int InViewLeft() const;

    QString TextMatrix(int row, int col) const { return m_model->TextMatrix(row, col); }
    bool setTextMatrix(int row, int col, const QString &text)
    {
        return m_model->setTextMatrix(row, col, text);
    }

    // "A|B|C": one fixed row with these captions, the column count taken from it.
    void setFormatString(const QString &format);

    int ColWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int RowHeight() const; // twips, the same for every row

    // The widest text of each column in pixels, the cell margins included:
    // its caption (a caption drawn over several equal neighbours shares its
    // width out among them) and every shown body cell (a cell merged over
    // several columns is left out). Texts that differ only in their digits
    // are measured once per column where the font sets its digits evenly
    // (each other text once), and the body's widths are kept until a cell, the rows,
    // the columns, the merges, the font or the style change, so a layout
    // pass over a long grid costs no measuring.
    std::vector<int> TextWidths() const;
    // The width the columns have beside each other without scrolling sideways
    // (pixels; the vertical scroll bar taken off when the rows need it).
    int ColumnRoom() const;
    // Widens every column whose texts do not fit it and lets the last shown
    // column take the width left over (see ColumnFit::Fit).
    void FitColumnsToTexts();

    void setCellBackColor(int row, int col, const QColor &c);
    void setCellForeColor(int row, int col, const QColor &c);
    void setCellFont(int row, int col, const QFont &f);
    void setCellAlignment(int row, int col, Qt::Alignment a);
    void setRowBackColor(int row, const QColor &c);
    void setColAlignment(int col, Qt::Alignment a) { m_model->setColAlignment(col, a); }

    // Merges a range of body cells into one (rows and columns of the grid);
    // the fixed rows merge through MergeEqualCells.
    void setMergeRange(int row, int col, int rowSpan, int colSpan);
    void clearMerges()
    {
        clearSpans();
        if (m_fixedColsView)
            m_fixedColsView->clearSpans();
        m_model->clearMergeRows();
        ++m_spanRevision;
        m_spans = false;
    }
    // Shows the equal neighbouring cells of each row firstRow..lastRow as one
    // cell (from their texts as they stand now) and marks the rows as merged.
    void MergeEqualCells(int firstRow, int lastRow);

    // Hidden columns and rows; the model keeps the flags for readers.
    bool ColHidden(int col) const { return m_model->ColHidden(col); }
    void setColHidden(int col, bool hidden);
    bool RowHidden(int row) const { return m_model->RowHidden(row); }
    void setRowHidden(int row, bool hidden);

    // The first body row in view, and the last row at least partly in view
    // (grid rows); -1 when the grid has no body rows.
    int TopRow() const;
    void setTopRow(int row);
    int BottomRow() const;

    void Clear() { m_model->Clear(); }
    // Appends a row (or inserts it before `row`) whose cells are the tab-separated texts.
    void AddItem(const QString &tabbedTexts, int row = -1);
    void RemoveItem(int row);
    void Sort(int col, bool ascending = true) { m_model->Sort(col, ascending); }

    bool Editable() const { return m_model->Editable(); }
    void setEditable(bool on);

    // Off while filling many cells; on again repaints once.
    void setRedraw(bool on) { m_model->setRedraw(on); }

    int Row() const; // current cell, grid coordinates; -1 when none
    int Col() const;
    void setCurrentCell(int row, int col);
    // No current cell and nothing selected (Row() and Col() give -1).
    void clearCurrentCell();

    int twipsToPixels(double twips) const;
    double pixelsToTwips(int px) const;

signals:
    void AfterEdit(int row, int col);
    void CellClicked(int row, int col);
    void CellDoubleClicked(int row, int col);
    void RowColChange(int row, int col);

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the grid was put, down and sideways (a scroll bar's value), by
    // the operator or by the program. A change of the grid's size or of its
    // columns (a maximise, a restore, a new layout pass) may leave its bars
    // less room for a while and move them: once the pass is over, each bar
    // goes back to this place as far as its range now allows, so a grid
    // maximised and restored stands where it stood. A new shape of the
    // contents (other rows or columns) makes the place the one the bar then
    // shows.
    struct KeptPlace {
        int value = 0;
        bool known = false;
    };
    KeptPlace m_keptDown, m_keptSideways;
    // The grid's own layout passes under way: what moves a bar meanwhile
    // is the pass's, not a new place.
    int m_placing = 0;
    void notePlace(const QScrollBar *bar, KeptPlace &kept);
    void putPlaceBack();
    // The widths the operator dragged columns to (pixels), with the caption
    // each column had: a layout pass or a fit to the texts sets the widths
    // of its design again, and a column the operator set keeps the width
    // given while it names the same thing.
    struct OperatorWidth {
        int width = 0;
        QString caption;
    };
    std::map<int, OperatorWidth> m_operatorWidths;
    bool m_headerPressed = false;
    // The operator's width of the column, or 0 where there is none (or it
    // was set for a column that now names something else).
    int operatorWidth(int col) const;
    void keepOperatorWidth(int col, int width);

    void updateHeader();
    // Shows the fixed columns' own view over the body's left edge while the
    // body is scrolled sideways, sized and scrolled as the grid is.
    void placeFixedCols();
    QTableView *m_fixedColsView = nullptr;
    // The view forgets hidden sections when the model resets.
    void applyHidden();
    // The body's part of TextWidths, measured afresh.
    std::vector<int> measureBody() const;
    // Widens `need` (pixels per column) to the texts of the fixed rows below
    // the first, which the header draws.
    void fixedRowWidths(std::vector<int> &need) const;
    VsGridModel *m_model;
    quint64 m_spanRevision = 0;
    // Whether any cells are merged (through setMergeRange): a grid without
    // merges is measured without asking each cell for its span.
    bool m_spans = false;
    // What the body's widths were measured from, and the widths.
    struct BodyWidths {
        bool valid = false;
        quint64 revision = 0, spanRevision = 0;
        QFont font;
        const QStyle *style = nullptr;
        std::vector<const QAbstractItemDelegate *> delegates;
        std::vector<int> need;
    };
    mutable BodyWidths m_body;
};
