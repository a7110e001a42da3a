// Splitters: dragging resizes the aligned neighbour within its limits.
#include <gtest/gtest.h>

#include "QtInput.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

TEST(TSplitterTest, DraggingResizesTheNeighbourWithinItsLimits)
{
    struct Case {
        const char* pszName;
        TAlign nAlign;
        int nDrag; // pixels right or down
        int nSize; // the neighbour's width or height after the drag
    };
    const Case cases[] = {
        { "left, wider", alLeft, 40, 190 },
        { "left, to MinSize", alLeft, -200, 30 },
        { "left, to the constraint", alLeft, -100, 100 },
        { "left, the rest keeps MinSize", alLeft, 400, 400 - 3 - 30 - 0 },
        { "top, lower", alTop, 30, 130 },
        { "right, to the left", alRight, -40, 190 },
        { "bottom, up", alBottom, -20, 120 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TForm form(nullptr);
        auto* pPanel = new TPanel(&form);
        pPanel->SetParent(&form);
        pPanel->SetBounds(0, 0, 400, 300);
        auto* pSide = new TPanel(&form);
        pSide->SetParent(pPanel);
        bool bVertical = c.nAlign == alTop || c.nAlign == alBottom;
        pSide->SetBounds(0, 0, 150, bVertical ? 100 : 150);
        pSide->SetAlign(c.nAlign);
        if (std::string(c.pszName).find("constraint") != std::string::npos)
            pSide->Constraints.MinWidth = 100;
        auto* pSplitter = new TSplitter(&form);
        pSplitter->SetParent(pPanel);
        pSplitter->SetAlign(c.nAlign);
        auto* pRest = new TPanel(&form);
        pRest->SetParent(pPanel);
        pRest->SetAlign(alClient);
        form.Show();
        ASSERT_NE(pSplitter->Widget(), nullptr);
        // Moved from its first side (left) to another, it keeps its thickness.
        EXPECT_EQ(bVertical ? pSplitter->Height() : pSplitter->Width(), 3);
        QPoint from(1, 1);
        QPoint to = bVertical ? QPoint(1, 1 + c.nDrag) : QPoint(1 + c.nDrag, 1);
        QtDrag(pSplitter->Widget(), from, to);
        int nSize = bVertical ? pSide->Height() : pSide->Width();
        EXPECT_EQ(nSize, c.nSize);
        // The others follow: the splitter beside the neighbour, the rest filling the remainder.
        if (c.nAlign == alLeft) {
            EXPECT_EQ(pSplitter->Left(), nSize);
            EXPECT_EQ(pRest->Left(), nSize + 3);
            EXPECT_EQ(pRest->Width(), 400 - nSize - 3);
        }
    }
}

} // namespace
