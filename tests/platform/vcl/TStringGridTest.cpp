// String grids: cells as the grid shrinks and grows, the current row and its OnClick.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <string>

#include "QtInput.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"

namespace {

std::string Cell(const TStringGrid* pGrid, int nCol, int nRow)
{
    return static_cast<const char*>(pGrid->Cells(nCol, nRow));
}

TEST(TStringGridTest, CellsLiveWhileTheirRowAndColumnExist)
{
    struct Case {
        const char* pszName;
        int nCols;
        int nRows;
        const char* pszR1C1; // Cells(1, 1) after shrinking to the size and growing back to 3 x 4
        const char* pszR3C2;
        int nRow; // Row after the shrink
    };
    const Case cases[] = {
        { "same size", 3, 4, "b1", "c3", 3 },
        { "rows removed", 3, 2, "b1", "", 1 },
        { "columns removed", 1, 4, "", "", 3 },
        { "grown", 6, 9, "b1", "c3", 3 },
        { "header only", 3, 1, "", "", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TForm form(nullptr);
        auto* pGrid = new TStringGrid(&form);
        pGrid->SetParent(&form);
        pGrid->SetColCount(3);
        pGrid->SetRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 3; ++col)
                pGrid->SetCells(
                    col, r, std::string(1, static_cast<char>('a' + col)).append(std::to_string(r)).c_str());
        pGrid->SetRow(3);
        int nClicks = 0;
        pGrid->OnClick = [&](TObject*) { ++nClicks; };
        pGrid->SetColCount(c.nCols);
        pGrid->SetRowCount(c.nRows);
        EXPECT_EQ(pGrid->ColCount(), c.nCols);
        EXPECT_EQ(pGrid->RowCount(), c.nRows);
        EXPECT_EQ(pGrid->Row(), c.nRow);
        EXPECT_EQ(Cell(pGrid, c.nCols, 0), ""); // outside
        EXPECT_EQ(Cell(pGrid, 0, c.nRows), "");
        pGrid->SetCells(c.nCols, 0, "x"); // ignored
        pGrid->SetCells(-1, -1, "x");
        pGrid->SetColCount(3);
        pGrid->SetRowCount(4);
        EXPECT_EQ(Cell(pGrid, 1, 1), c.pszR1C1);
        EXPECT_EQ(Cell(pGrid, 2, 3), c.pszR3C2);
        EXPECT_EQ(Cell(pGrid, 0, 0), "a0"); // the header row always stays
        EXPECT_EQ(nClicks, 0); // size changes click nothing
    }
}

TEST(TStringGridTest, AClickOrAnotherRowByCodeRunsOnClick)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* pGrid = new TStringGrid(&form);
    pGrid->SetParent(&form);
    pGrid->SetBounds(0, 0, 300, 200);
    pGrid->SetColCount(2);
    pGrid->SetRowCount(20);
    pGrid->SetColWidths(0, 100);
    pGrid->SetColWidths(1, 150);
    pGrid->SetDefaultRowHeight(18);
    pGrid->SetOptions(pGrid->Options() | goRowSelect);
    std::string sClicks;
    pGrid->OnClick = [&](TObject*) { sClicks += std::to_string(pGrid->Row()) + " "; };
    form.Show();
    EXPECT_EQ(pGrid->Row(), 1);
    EXPECT_EQ(pGrid->ColWidths(1), 150);
    EXPECT_EQ(pGrid->ColWidths(5), 64); // the default

    auto* pArea = static_cast<QAbstractScrollArea*>(pGrid->Widget());
    QWidget* pViewport = pArea->viewport();
    // Row r's cells start at r * 19 (18 pixels and the line); the header cannot be chosen.
    QtClick(pViewport, QPoint(120, 3 * 19 + 5)); // row 3
    QtClick(pViewport, QPoint(120, 5)); // the header
    QtClick(pViewport, QPoint(280, 3 * 19 + 5)); // right of the columns
    pGrid->SetRow(3); // the same row
    pGrid->SetRow(7);
    pGrid->SetRow(0); // a fixed row
    pGrid->SetRow(20); // past the end
    pGrid->ClickCell(1, 7); // the same row, by the user
    EXPECT_EQ(sClicks, "3 7 7 ");
    EXPECT_EQ(pGrid->Row(), 7);
    // The grid takes the focus for its keys; Down moves the row as a click does.
    EXPECT_EQ(pArea->focusPolicy(), Qt::StrongFocus);
    QtKey(pArea, Qt::Key_Down);
    EXPECT_EQ(pGrid->Row(), 8);
    pGrid->SetRow(19); // scrolled into view
    EXPECT_GT(pArea->verticalScrollBar()->value(), 0);
    QtClick(pViewport, QPoint(5, 5));
    EXPECT_EQ(sClicks, "3 7 7 8 19 ");
}

} // namespace
