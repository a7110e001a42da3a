// The list view: columns, rows with sub-items and icons, and the stable sort.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

// Each row becomes one string of its sub-items joined by commas, so a whole list can be compared
// at once. The tests fill a list view through its columns, items and image list, then check both
// these objects and the QTreeWidget that shows them. Changes reach the widget at once, so it can
// be read straight after each call.
std::vector<std::string> Rows(const TListView& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.ItemCount(); ++i) {
        const TListItem* pItem = list.Item(i);
        std::string sRow;
        for (int j = 0; j < pItem->SubItems()->Count(); ++j)
            sRow += std::string(j ? "," : "") + static_cast<const char*>((*pItem->SubItems())[j]);
        rows.push_back(sRow);
    }
    return rows;
}

TEST(TListViewTest, RowsShowTheirSubItemsAndIcons)
{
    TForm form(nullptr);
    auto* pImages = new TImageList(&form);
    pImages->SetSize(32, 32);
    auto* pList = new TListView(&form);
    pList->SetParent(&form);
    pList->SetBounds(16, 48, 281, 297);
    pList->SetColor(clBtnFace);
    pList->SetSmallImages(pImages);
    // The first column holds the icon; sub-item j is shown in column j + 1, which is why the level
    // is looked for in column 1.
    pList->AddColumn()->SetWidth(33);
    TListColumn* pLevel = pList->AddColumn();
    pLevel->SetAlignment(taCenter);
    TListColumn* pName = pList->AddColumn();
    pName->SetWidth(140);
    pLevel->SetCaption("Level");
    pName->SetCaption("Spell");

    TBitmap icon;
    // Scaling 10 x 4 up to 32 x 32 maps the last pixel to the last: 31 * 10 / 32 gives 9 and 31 *
    // 4 / 32 gives 3, so (31, 31) takes its colour from (9, 3).
    icon.SetSize(10, 4);
    icon.SetPixel(9, 3, clRed);
    EXPECT_EQ(pImages->Add(&icon), 0);
    ASSERT_EQ(pImages->Get(0)->Width(), 32);
    EXPECT_EQ(pImages->Get(0)->GetPixel(31, 31), clRed); // scaled to the list's size

    TListItem* pItem = pList->AddItem();
    pItem->SubItems()->Add("1");
    pItem->SubItems()->Add("#6001");
    pItem->SetImageIndex(0);
    // This row is given no image index, so its icon must stay empty.
    TListItem* pOther = pList->AddItem();
    pOther->SubItems()->Add("2");
    pOther->SubItems()->Add("#6002");

    auto* pTree = static_cast<QTreeWidget*>(pList->Widget());
    // Stops the test on failure, since topLevelItem answers null for a row that is not there.
    ASSERT_EQ(pTree->topLevelItemCount(), 2);
    EXPECT_EQ(pTree->columnCount(), 3);
    EXPECT_EQ(pTree->headerItem()->text(1), QStringLiteral("Level"));
    EXPECT_EQ(pTree->columnWidth(0), 33);
    // The second column was given no width, so 50 is the default.
    EXPECT_EQ(pTree->columnWidth(1), 50);
    EXPECT_EQ(pTree->columnWidth(2), 140);
    EXPECT_EQ(pTree->topLevelItem(0)->text(2), QStringLiteral("#6001"));
    // The mask leaves out the vertical part of the alignment.
    EXPECT_EQ(pTree->topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_FALSE(pTree->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(pTree->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(pTree->iconSize(), QSize(32, 32));
    EXPECT_EQ(pTree->selectionBehavior(), QAbstractItemView::SelectRows);

    // The later row moves up to index 0 and stays the same object, so pOther remains valid.
    pList->DeleteItem(0);
    EXPECT_EQ(pTree->topLevelItemCount(), 1);
    EXPECT_EQ(pList->Item(0), pOther);
    pList->ClearItems();
    pImages->Clear();
    EXPECT_EQ(pTree->topLevelItemCount(), 0);
    EXPECT_EQ(pImages->Count(), 0);
}

TEST(TListViewTest, AlphaSortUsesOnCompareAndKeepsEqualRowsInOrder)
{
    TForm form(nullptr);
    auto* pList = new TListView(&form);
    pList->SetParent(&form);
    pList->AddColumn();
    pList->AddColumn();
    pList->AddColumn();
    // The two rows with "9" and "a" compare equal and differ in the third sub-item alone, which
    // shows whether the sort keeps their order.
    const char* rows[][3] = { { "9", "a", "first" }, { "10", "b", "x" }, { "9", "a", "second" },
        { "Zed", "", "" }, { "apple", "", "" } };
    for (const auto& row : rows) {
        TListItem* pItem = pList->AddItem();
        pItem->SubItems()->Add(row[0]);
        pItem->SubItems()->Add(row[1]);
        pItem->SubItems()->Add(row[2]);
    }
    // Byte order of the first sub-item, then the second; the third is not compared.
    pList->OnCompare = [&](TObject* pSender, TListItem* a, TListItem* b, int, int& nCompare) {
        EXPECT_EQ(pSender, pList);
        // Text is compared, not numbers: "10" comes before "9" because '1' is less than '9', and
        // "Zed" before "apple" because capitals have the lower codes.
        nCompare = (*a->SubItems())[0].Compare((*b->SubItems())[0]);
        if (nCompare == 0)
            nCompare = (*a->SubItems())[1].Compare((*b->SubItems())[1]);
    };
    pList->AlphaSort();
    EXPECT_EQ(
        Rows(*pList), (std::vector<std::string> { "10,b,x", "9,a,first", "9,a,second", "Zed,,", "apple,," }));
    auto* pTree = static_cast<QTreeWidget*>(pList->Widget());
    // The rows of the widget must have moved along with the items.
    EXPECT_EQ(pTree->topLevelItem(0)->text(1), QStringLiteral("10"));
    EXPECT_EQ(pTree->topLevelItem(4)->text(1), QStringLiteral("apple"));
}

} // namespace
