#pragma once
// The cell store behind VsGrid: a flat row-major table of texts with sparse
// cell styles. The fixed rows of a grid are drawn by the view's horizontal
// header, one band each, so that all of them (a title above the column names,
// say) stay in view while the body scrolls; the rows below them are the body
// rows of the view.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class VsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VsGridModel(QObject *parent = nullptr);

    struct CellStyle {
        std::optional<QColor> back, fore;
        std::optional<QFont> font;
        std::optional<Qt::Alignment> alignment;
    };

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    // A cell's text without a copy; row and column must lie inside the grid.
    const QString &CellText(int row, int col) const { return m_cells[size_t(row) * m_cols + col]; }
    // False when the cell lies outside the grid (nothing is written).
    bool setTextMatrix(int row, int col, const QString &text);

    CellStyle Style(int row, int col) const;
    // True when some cell was given a font of its own.
    bool HasCellFonts() const;
    // The font a cell was given, or null when it shows in the grid's own font.
    const QFont *CellFont(int row, int col) const
    {
        const auto st = m_styles.constFind(key(row, col));
        return st != m_styles.cend() && st->font ? &*st->font : nullptr;
    }
    void setStyle(int row, int col, const CellStyle &style);
    void setColAlignment(int col, Qt::Alignment a);
    Qt::Alignment ColAlignment(int col) const;
    void setEditable(bool on) { m_editable = on; }
    bool Editable() const { return m_editable; }
    void setFixedBackColor(const QColor &c) { m_fixedBack = c; }

    // Counts every change of a text, a style, the rows, the columns or the
    // hidden flags as it is made: a reader keeping something computed from
    // the cells (the grid's measured text widths) knows it is still good,
    // even before the queued change signal has gone out.
    quint64 Revision() const { return m_revision; }

    // While redraw is off, cell writes signal nothing; switching it on
    // announces one change of the whole table.
    void setRedraw(bool on);
    bool Redraw() const { return m_redraw; }

    void Clear(); // empties every cell, keeps the size and the fixed rows and columns
    // Writes one row from startCol in one step, the texts moved in; texts
    // beyond the last column are dropped. False when the row lies outside.
    bool setRowTexts(int row, int startCol, QStringList texts);
    // Replaces every row from firstRow on (never a fixed row) with these rows
    // in one step, the grid ending after them: their texts are moved in, a
    // short row leaves its other cells empty, a long one is cut at the last
    // column; the styles, values and hidden flags of the rows replaced go.
    // The view hears of one removal and one insertion, not of each cell.
    void ReplaceRows(int firstRow, QList<QStringList> rows);

    // Hidden columns and rows, kept here so that printing and export read
    // them without a view; VsGrid shows them.
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // Rows whose equal neighbouring cells are shown as one cell.
    bool MergeRow(int row) const { return m_mergeRows.contains(row); }
    void setMergeRow(int row, bool on);
    void clearMergeRows() { m_mergeRows.clear(); }
    bool HasMergeRows() const { return !m_mergeRows.isEmpty(); }
    // A value kept with a row for its filler's own use (the grid shows
    // nothing of it), such as the date and time a row stands for; it moves
    // with its row in a sort and goes with Clear. Invalid when none was set.
    QVariant RowData(int row) const { return m_rowData.value(row); }
    void setRowData(int row, const QVariant &value);
    // Sorts the body rows (below the fixed rows) by one column: numbers by value
    // ahead of texts, texts by their order in the current locale.
    void Sort(int col, bool ascending);

    // Model <-> grid coordinates: the fixed rows are the header's, so view
    // row 0 is the first row below them.
    bool headerRow() const { return m_fixedRows > 0; }
    int toGridRow(int viewRow) const { return viewRow + m_fixedRows; }
    int toViewRow(int gridRow) const { return gridRow - m_fixedRows; }
    // What the header draws for a cell of a fixed row (text, colours, font,
    // alignment roles); the title row's cells are centred.
    QVariant FixedCellData(int row, int col, int role) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void cellEdited(int row, int col);

private:
    QVariant cellRole(int row, int col, int role) const;
    void touch(int row, int col);
    void flush();
    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

    int m_rows = 0, m_cols = 0, m_fixedRows = 0, m_fixedCols = 0;
    quint64 m_revision = 0;
    std::vector<QString> m_cells;
    QHash<quint64, CellStyle> m_styles;
    std::vector<Qt::Alignment> m_colAlign;
    std::vector<bool> m_colHidden;
    QSet<int> m_rowHidden, m_mergeRows;
    QHash<int, QVariant> m_rowData;
    bool m_editable = false;
    bool m_redraw = true;
    bool m_flushQueued = false;
    bool m_headerDirty = false;
    QColor m_fixedBack{0xE4, 0xE4, 0xE4};
};
