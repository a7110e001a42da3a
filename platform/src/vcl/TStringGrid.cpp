// String grids: a scrolling area that draws its cells itself, as the original's grid does.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

// The grid's widget. The fixed rows stay at the top; the other rows scroll by whole rows, the
// columns by pixels. Each cell is followed by a line one pixel wide (drawn when the options ask).
class VclGridWidget : public QAbstractScrollArea {
public:
    explicit VclGridWidget(TStringGrid* pOwner)
        : m_pOwner(pOwner)
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setFocusPolicy(Qt::StrongFocus);
        // Focus given to the viewport goes to the grid widget, whose keyPressEvent moves the
        // current row.
        viewport()->setFocusProxy(this);
        viewport()->setAutoFillBackground(true);
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Base, VclQColor(clWindow));
        viewport()->setPalette(palette);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The vertical bar counts rows and the horizontal one pixels, so one step is a row or 8
        // pixels.
        verticalScrollBar()->setSingleStep(1);
        horizontalScrollBar()->setSingleStep(8);
    }

    // Null once ~TStringGrid has run. The helpers below use it untested, so event handlers must
    // test it before calling them.
    TStringGrid* m_pOwner;
    // Set while UpdateScrollBars runs: its layout event can resize the viewport and come back
    // through resizeEvent.
    bool m_bUpdating = false;

    // A row's height with its line: 20 gives 21. SetDefaultRowHeight allows no height below 1, so
    // the step it leads to is at least 2 and can be divided by.
    int RowStep() const { return m_pOwner->m_nRowHeight + 1; }
    // SetFixedRows sets no upper limit, so the count is capped here at the rows that exist.
    int FixedRows() const { return std::min(m_pOwner->m_nFixedRows, m_pOwner->RowCount()); }
    int FixedHeight() const { return FixedRows() * RowStep(); }
    // Each column adds its line's pixel: three columns of 64 make 195.
    int TotalWidth() const
    {
        int nWidth = 0;
        for (int c = 0; c < m_pOwner->ColCount(); ++c)
            nWidth += m_pOwner->ColWidths(c) + 1;
        return nWidth;
    }
    // Rows below the fixed ones that fit whole in the viewport (at least one).
    int VisibleRows() const
    {
        // A row cut off at the bottom is not counted: a viewport of 200 with 21 fixed and a step
        // of 21 gives 179 / 21 = 8.
        return std::max((viewport()->height() - FixedHeight()) / std::max(RowStep(), 1), 1);
    }
    // The bar's value counts the rows scrolled away: with 1 fixed row and value 3, row 4 comes
    // first below it.
    int TopRow() const { return FixedRows() + verticalScrollBar()->value(); }

    void UpdateScrollBars()
    {
        if (m_bUpdating)
            return;
        m_bUpdating = true;
        int nScrolling = m_pOwner->RowCount() - FixedRows();
        // At the end of the range the last row is shown whole: 50 rows with 1 fixed and 8 visible
        // give a maximum of 41, so rows 42 to 49 show.
        verticalScrollBar()->setRange(0, std::max(nScrolling - VisibleRows(), 0));
        verticalScrollBar()->setPageStep(VisibleRows());
        horizontalScrollBar()->setRange(0, std::max(TotalWidth() - viewport()->width(), 0));
        horizontalScrollBar()->setPageStep(std::max(viewport()->width(), 1));
        // The scroll bars show or hide now, not at the next turn of the event loop; the
        // viewport's new size gives the ranges once more.
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &layout);
        verticalScrollBar()->setRange(0, std::max(nScrolling - VisibleRows(), 0));
        verticalScrollBar()->setPageStep(VisibleRows());
        horizontalScrollBar()->setRange(0, std::max(TotalWidth() - viewport()->width(), 0));
        horizontalScrollBar()->setPageStep(std::max(viewport()->width(), 1));
        m_bUpdating = false;
    }

    // Scrolls no further than needed to show the row whole. With 1 fixed row, 8 visible and value
    // 0, row 10 has nFirst 9 and the value becomes 2. Fixed rows are always in view and need no
    // scrolling.
    void ScrollToRow(int nRow)
    {
        if (nRow < FixedRows())
            return;
        int nFirst = nRow - FixedRows();
        QScrollBar* pBar = verticalScrollBar();
        if (nFirst < pBar->value())
            pBar->setValue(nFirst);
        else if (nFirst >= pBar->value() + VisibleRows())
            pBar->setValue(nFirst - VisibleRows() + 1);
    }

    // The cell under a viewport point; false outside the cells.
    bool CellAt(const QPoint& point, int* pnCol, int* pnRow) const
    {
        int nRow = -1;
        // The fixed rows do not scroll, so only points below them count from TopRow(). With 21
        // fixed pixels, a step of 21 and TopRow() 4, y = 50 gives 4 + 29 / 21 = row 5.
        if (point.y() < FixedHeight())
            nRow = point.y() / RowStep();
        else
            nRow = TopRow() + (point.y() - FixedHeight()) / RowStep();
        if (nRow < 0 || nRow >= m_pOwner->RowCount())
            return false;
        // All columns scroll, fixed ones included, so the walk starts left of the viewport by the
        // scrolled pixels. A cell's line counts as part of it, and the outputs are written only on
        // a hit.
        int x = -horizontalScrollBar()->value();
        for (int c = 0; c < m_pOwner->ColCount(); ++c) {
            int nWidth = m_pOwner->ColWidths(c) + 1;
            if (point.x() >= x && point.x() < x + nWidth) {
                *pnCol = c;
                *pnRow = nRow;
                return true;
            }
            x += nWidth;
        }
        return false;
    }

protected:
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QAbstractScrollArea::resizeEvent(pEvent);
        if (m_pOwner)
            UpdateScrollBars();
    }
    // Repaints everything instead of shifting the pixels, because the fixed rows must stay where
    // they are while the others move.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void paintEvent(QPaintEvent*) override
    {
        if (m_pOwner == nullptr)
            return;
        QPainter painter(viewport());
        painter.setFont(font());
        // Also covers the space beyond the last column and below the last row.
        painter.fillRect(viewport()->rect(), VclQColor(clWindow));
        int nFixed = FixedRows();
        int y = 0;
        for (int r = 0; r < nFixed; ++r, y += RowStep())
            PaintRow(painter, r, y);
        // y continues below the fixed rows. The loop stops at the viewport's bottom, so the cost
        // follows the visible rows and not RowCount(), and a partly visible last row is painted
        // too.
        for (int r = TopRow(); r < m_pOwner->RowCount() && y < viewport()->height(); ++r, y += RowStep())
            PaintRow(painter, r, y);
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (m_pOwner == nullptr)
            return;
        // Any button takes the focus, even outside the cells; only a left click on a cell goes
        // further.
        setFocus(Qt::MouseFocusReason);
        int nCol = 0;
        int nRow = 0;
        if (pEvent->button() != Qt::LeftButton || !CellAt(pEvent->position().toPoint(), &nCol, &nRow))
            return;
        TStringGrid* pOwner = m_pOwner;
        VclGuard([&] { pOwner->ClickCell(nCol, nRow); });
    }
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        if (m_pOwner == nullptr)
            return;
        int nRow = m_pOwner->m_nRow;
        switch (pEvent->key()) {
        case Qt::Key_Up:
            --nRow;
            break;
        case Qt::Key_Down:
            ++nRow;
            break;
        case Qt::Key_PageUp:
            nRow -= VisibleRows();
            break;
        case Qt::Key_PageDown:
            nRow += VisibleRows();
            break;
        default:
            // Other keys keep the base class's handling.
            QAbstractScrollArea::keyPressEvent(pEvent);
            return;
        }
        nRow = std::clamp(nRow, m_pOwner->m_nFixedRows, m_pOwner->RowCount() - 1);
        // A key that leads nowhere, such as Up on the first movable row, does not run OnClick.
        if (nRow >= m_pOwner->m_nFixedRows && nRow != m_pOwner->m_nRow) {
            TStringGrid* pOwner = m_pOwner;
            VclGuard([&] { pOwner->MoveTo(pOwner->m_nCol, nRow); });
        }
        pEvent->accept();
    }

private:
    // Paints one row with its top at y, from the first column until the viewport's right edge is
    // passed.
    void PaintRow(QPainter& painter, int nRow, int y)
    {
        TGridOptions nOptions = m_pOwner->m_nOptions;
        bool bFixedRow = nRow < m_pOwner->m_nFixedRows;
        int nHeight = m_pOwner->m_nRowHeight;
        int x = -horizontalScrollBar()->value();
        for (int c = 0; c < m_pOwner->ColCount(); ++c) {
            int nWidth = m_pOwner->ColWidths(c);
            bool bFixed = bFixedRow || c < m_pOwner->FixedCols;
            QRect cell(x, y, nWidth, nHeight);
            // With goRowSelect the whole current row is marked, otherwise only the current cell;
            // fixed cells never are.
            bool bSelected = !bFixed && nRow == m_pOwner->m_nRow
                && ((nOptions & goRowSelect) != 0 || c == m_pOwner->m_nCol);
            // The Active colours are asked for by name, so the selection looks the same when the
            // window is inactive.
            QColor face = bFixed ? VclQColor(clBtnFace)
                : bSelected      ? palette().color(QPalette::Active, QPalette::Highlight)
                                 : VclQColor(clWindow);
            painter.fillRect(cell, face);
            if (bFixed && nWidth > 1 && nHeight > 1) {
                // The fixed cells' raised edge.
                painter.setPen(VclQColor(clBtnHighlight));
                painter.drawLine(cell.left(), cell.top(), cell.right(), cell.top());
                painter.drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
                painter.setPen(VclQColor(clBtnShadow));
                painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
                painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            }
            painter.setPen(bSelected ? palette().color(QPalette::Active, QPalette::HighlightedText)
                                     : VclQColor(clWindowText));
            QRect text = cell.adjusted(2, 2, -2, 0);
            painter.save();
            // Long text is cut at the cell's edge. The clip must be gone again before the lines
            // are drawn, as they lie just outside the cell.
            painter.setClipRect(cell);
            painter.drawText(
                text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, VclToQt(m_pOwner->Cells(c, nRow)));
            painter.restore();
            // The lines right of and below the cell.
            bool bVert = (nOptions & (bFixed ? goFixedVertLine : goVertLine)) != 0;
            bool bHorz = (nOptions & (bFixed ? goFixedHorzLine : goHorzLine)) != 0;
            painter.setPen(bFixed ? VclQColor(clBlack) : VclQColor(clSilver));
            // The line takes the pixel after the cell: at x = 0 and width 64 the cell covers 0 to
            // 63, the line is at 64 and the next cell starts at 65.
            if (bVert)
                painter.drawLine(x + nWidth, y, x + nWidth, y + nHeight);
            if (bHorz)
                painter.drawLine(x, y + nHeight, x + nWidth, y + nHeight);
            x += nWidth + 1;
            if (x >= viewport()->width())
                break;
        }
    }
};

TStringGrid::TStringGrid(TComponent* pOwner)
    : TWinControl(pOwner)
{
    SetWidget(new VclGridWidget(this));
    // Comes after SetWidget so that the Refresh inside it finds the widget.
    SetRowCount(5);
}

TStringGrid::~TStringGrid()
{
    if (auto* pGrid = static_cast<VclGridWidget*>(Widget()))
        pGrid->m_pOwner = nullptr;
}

void TStringGrid::SetColCount(int nCount)
{
    // At least one column remains. Texts in removed columns are lost, and new columns start empty.
    m_nColCount = std::max(nCount, 1);
    for (auto& row : m_lRows)
        row.resize(static_cast<size_t>(m_nColCount));
    m_nCol = std::clamp(m_nCol, 0, m_nColCount - 1);
    Refresh();
}

void TStringGrid::SetRowCount(int nCount)
{
    // Keeps m_lRows rectangular: a new row gets m_nColCount cells, which Cells and SetCells rely
    // on when they index. At least one row remains.
    m_lRows.resize(
        static_cast<size_t>(std::max(nCount, 1)), std::vector<AnsiString>(static_cast<size_t>(m_nColCount)));
    // std::clamp needs a low bound not above the high one, so the current row is left as it is
    // when no row lies below the fixed ones.
    if (RowCount() > m_nFixedRows)
        m_nRow = std::clamp(m_nRow, m_nFixedRows, RowCount() - 1);
    Refresh();
}

void TStringGrid::SetFixedRows(int nCount)
{
    m_nFixedRows = std::max(nCount, 0);
    // Pushes the current row out of the fixed ones: row 0 becomes row 1 when one row is fixed.
    // OnClick does not run for this.
    if (RowCount() > m_nFixedRows)
        m_nRow = std::clamp(m_nRow, m_nFixedRows, RowCount() - 1);
    Refresh();
}

AnsiString TStringGrid::Cells(int nCol, int nRow) const
{
    if (nCol < 0 || nCol >= m_nColCount || nRow < 0 || nRow >= RowCount())
        return "";
    return m_lRows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
}

void TStringGrid::SetCells(int nCol, int nRow, const AnsiString& sText)
{
    // Text for a cell outside the grid is dropped; the grid does not grow to take it.
    if (nCol < 0 || nCol >= m_nColCount || nRow < 0 || nRow >= RowCount())
        return;
    m_lRows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = sText;
    // Text never changes the sizes, so a repaint is enough and the scroll bars stay as they are.
    if (Widget())
        static_cast<VclGridWidget*>(Widget())->viewport()->update();
}

int TStringGrid::ColWidths(int nCol) const
{
    // The list reaches only as far as the last column given a width; columns beyond it are 64
    // wide.
    return nCol >= 0 && nCol < static_cast<int>(m_lColWidths.size()) ? m_lColWidths[static_cast<size_t>(nCol)]
                                                                     : 64;
}

void TStringGrid::SetColWidths(int nCol, int nWidth)
{
    if (nCol < 0)
        return;
    // Fills the gap with the default: setting column 3 first gives columns 0 to 2 a width of 64.
    // The column need not exist yet, and its width is kept until it does.
    if (nCol >= static_cast<int>(m_lColWidths.size()))
        m_lColWidths.resize(static_cast<size_t>(nCol + 1), 64);
    m_lColWidths[static_cast<size_t>(nCol)] = std::max(nWidth, 0);
    Refresh();
}

void TStringGrid::SetDefaultRowHeight(int nHeight)
{
    m_nRowHeight = std::max(nHeight, 1);
    Refresh();
}

void TStringGrid::SetOptions(TGridOptions nOptions)
{
    m_nOptions = nOptions;
    Refresh();
}

void TStringGrid::SetRow(int nRow)
{
    // Setting the current row again is ignored, so OnClick does not run for it.
    if (nRow < m_nFixedRows || nRow >= RowCount() || nRow == m_nRow)
        return;
    MoveTo(m_nCol, nRow);
}

// Unlike SetRow, a click on the current row goes through and runs OnClick again. Clicks on fixed
// rows do nothing.
void TStringGrid::ClickCell(int nCol, int nRow)
{
    if (nRow < m_nFixedRows || nRow >= RowCount())
        return;
    MoveTo(nCol, nRow);
}

// Moves the current cell and then reports it. The row is taken as given, since SetRow, ClickCell
// and keyPressEvent check it first.
void TStringGrid::MoveTo(int nCol, int nRow)
{
    m_nRow = nRow;
    // A click in a fixed column moves the row but keeps the current column.
    if (nCol >= FixedCols && nCol < m_nColCount)
        m_nCol = nCol;
    if (auto* pGrid = static_cast<VclGridWidget*>(Widget())) {
        pGrid->ScrollToRow(nRow);
        pGrid->viewport()->update();
    }
    // Runs last, so the handler already sees the new row and column.
    if (OnClick)
        OnClick(this);
}

// For changes that can alter the layout: the scroll ranges are worked out before the repaint,
// which depends on them.
void TStringGrid::Refresh()
{
    if (auto* pGrid = static_cast<VclGridWidget*>(Widget())) {
        pGrid->UpdateScrollBars();
        pGrid->viewport()->update();
    }
}
