// Scroll boxes: scroll bars while the children do not fit.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

// Moves a single child panel out of a borderless box's visible area and back, checking after each
// step which scroll bars Qt shows and how large the box's inner widget, the child's Qt parent, has
// become.
TEST(TScrollBoxTest, ScrollBarsShowWhileTheChildrenDoNotFit)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 400);
    auto* pBox = new TScrollBox(&form);
    pBox->SetParent(&form);
    pBox->SetBounds(0, 0, 200, 150);
    pBox->SetBorderStyle(bsNone);
    auto* pChild = new TPanel(&form);
    pChild->SetParent(pBox);
    pChild->SetBounds(10, 20, 100, 50);
    form.Show();
    auto* pArea = static_cast<QScrollArea*>(pBox->Widget());
    EXPECT_FALSE(pArea->verticalScrollBar()->isVisibleTo(pArea));
    EXPECT_FALSE(pArea->horizontalScrollBar()->isVisibleTo(pArea));
    EXPECT_EQ(pBox->ClientWidth(), 200);
    EXPECT_EQ(pChild->Widget()->parentWidget(), pBox->ClientWidget());
    EXPECT_EQ(pChild->Widget()->pos(), QPoint(10, 20));

    pChild->SetBounds(10, 300, 100, 50); // below the bottom
    EXPECT_TRUE(pArea->verticalScrollBar()->isVisibleTo(pArea));
    EXPECT_FALSE(pArea->horizontalScrollBar()->isVisibleTo(pArea));
    // The inner widget grows to the child's lower edge, 300 + 50 = 350, against a box height of
    // 150. The vertical bar then takes some of the 200 pixels of width.
    EXPECT_EQ(pBox->ClientWidget()->height(), 350);
    EXPECT_LT(pBox->ClientWidth(), 200);

    pChild->SetBounds(10, 20, 100, 50); // fits again
    EXPECT_FALSE(pArea->verticalScrollBar()->isVisibleTo(pArea));
    pBox->SetBounds(0, 0, 250, 150);
    EXPECT_EQ(pBox->ClientWidget()->width(), 250);
}

} // namespace
