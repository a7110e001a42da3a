// String grids.
#pragma once

#include <vector>

#include "vcl/Controls.h"

enum TGridOption {
    goFixedVertLine = 0x01,
    goFixedHorzLine = 0x02,
    goVertLine = 0x04,
    goHorzLine = 0x08,
    goColSizing = 0x10,
    goRowSelect = 0x20,
};
using TGridOptions = unsigned;

// A grid of texts: ColCount columns by RowCount rows, the first FixedRows rows fixed (a header
// that does not scroll and cannot be selected). Cells keep their text when the grid shrinks and
// grows again only while their row still exists (removed rows lose their cells). The current row
// (Row) is always a row below the fixed ones while there is one. A user's click on a cell (or Up,
// Down, Page Up, Page Down), and setting Row by code to another row, make it current, scroll it
// into view and run OnClick; a click takes the focus. Keys pressed in the grid reach OnKeyDown
// (vcl/Controls.h) before the grid acts on them. Each cell is followed by a one-pixel line (drawn
// as the options say): row r of a grid without scrolling starts at r * (DefaultRowHeight + 1).
class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* pOwner);
    ~TStringGrid() override;

    AnsiString ClassName() const override { return "TStringGrid"; }

    int ColCount() const { return m_nColCount; }
    void SetColCount(int nCount);
    int RowCount() const { return static_cast<int>(m_lRows.size()); }
    void SetRowCount(int nCount);
    int FixedRows() const { return m_nFixedRows; }
    void SetFixedRows(int nCount);
    int FixedCols = 0;

    // The text of a cell; "" (and no change) outside the grid.
    AnsiString Cells(int nCol, int nRow) const;
    void SetCells(int nCol, int nRow, const AnsiString& sText);

    int ColWidths(int nCol) const;
    void SetColWidths(int nCol, int nWidth);
    int DefaultRowHeight() const { return m_nRowHeight; }
    void SetDefaultRowHeight(int nHeight);
    TGridOptions Options() const { return m_nOptions; }
    void SetOptions(TGridOptions nOptions);

    int Row() const { return m_nRow; }
    void SetRow(int nRow);
    TNotifyEvent OnClick;

    // A user's click on a cell (inside VclGuard when it comes from Qt).
    void ClickCell(int nCol, int nRow);

private:
    friend class VclGridWidget;
    // Draws the grid again after a change of its size or contents.
    void Refresh();
    // Makes nRow current (and nCol when it is a column), scrolls it into view and runs OnClick.
    void MoveTo(int nCol, int nRow);

    int m_nColCount = 5;
    std::vector<std::vector<AnsiString>> m_lRows;
    int m_nFixedRows = 1;
    std::vector<int> m_lColWidths;
    int m_nRowHeight = 24;
    TGridOptions m_nOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    int m_nRow = 1;
    int m_nCol = 0;
};
