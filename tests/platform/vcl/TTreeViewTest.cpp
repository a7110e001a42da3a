// Tree views: depth-first indexes, and selection changes that OnChanging may refuse.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <string>
#include <vector>

#include "QtInput.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// Root A (A1, A2 (A2a)), root B, root C (C1).
struct Tree {
    // The form owns the tree view made in the constructor, so the raw pointers below last as long
    // as this struct does, unless a test clears the nodes.
    TForm form { nullptr };
    TTreeView* pTree = nullptr;
    std::vector<TTreeNode*> nodes; // in the order made: A A1 A2 A2a B C C1

    Tree()
    {
        pTree = new TTreeView(&form);
        pTree->SetParent(&form);
        pTree->SetBounds(0, 0, 200, 300);
        TTreeNodes* pItems = pTree->Items();
        TTreeNode* pA = pItems->Add(nullptr, "A");
        TTreeNode* pA1 = pItems->AddChild(pA, "A1");
        // Add puts the new node on the same level as the node it is given, so A2 becomes a child
        // of A next to A1. AddChild goes one level deeper.
        TTreeNode* pA2 = pItems->Add(pA1, "A2");
        TTreeNode* pA2a = pItems->AddChild(pA2, "A2a");
        TTreeNode* pB = pItems->Add(pA, "B");
        // Without a parent AddChild makes a root, just as Add does without a sibling.
        TTreeNode* pC = pItems->AddChild(nullptr, "C");
        TTreeNode* pC1 = pItems->AddChild(pC, "C1");
        // The nodes were made in depth-first order, so the position in this vector is also the
        // expected AbsoluteIndex: A2a is 3, C1 is 6.
        nodes = { pA, pA1, pA2, pA2a, pB, pC, pC1 };
        // An item under a closed parent has no visible rectangle, and UserClick needs one to aim
        // at C1.
        pTree->FullExpand();
        form.Show();
    }
    QTreeWidget* Widget() const { return static_cast<QTreeWidget*>(pTree->Widget()); }
    std::string WidgetSelection() const
    {
        QList<QTreeWidgetItem*> l = Widget()->selectedItems();
        return l.isEmpty() ? "" : l.first()->text(0).toStdString();
    }
    // Finds the widget's item by its text, so the texts in the tree must differ from each other.
    // The click goes to the viewport because visualItemRect gives viewport coordinates. The ASSERT
    // leaves only this helper, not the test that called it.
    void UserClick(TTreeNode* pNode)
    {
        QTreeWidget* pWidget = Widget();
        QTreeWidgetItem* pItem = nullptr;
        for (QTreeWidgetItemIterator it(pWidget); *it; ++it)
            if ((*it)->text(0).toStdString() == static_cast<const char*>(pNode->Text()))
                pItem = *it;
        ASSERT_NE(pItem, nullptr);
        QtClick(pWidget->viewport(), pWidget->visualItemRect(pItem).center());
    }
};

TEST(TTreeViewTest, AbsoluteIndexesAreDepthFirst)
{
    Tree tree;
    TTreeNodes* pItems = tree.pTree->Items();
    ASSERT_EQ(pItems->Count(), 7);
    const char* order[] = { "A", "A1", "A2", "A2a", "B", "C", "C1" };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_NE(pItems->Item(i), nullptr);
        EXPECT_STREQ(static_cast<const char*>(pItems->Item(i)->Text()), order[i]);
        EXPECT_EQ(pItems->Item(i)->AbsoluteIndex(), i);
        EXPECT_EQ(tree.nodes[static_cast<size_t>(i)]->AbsoluteIndex(), i);
    }
    // An index outside the tree gives null and does not throw, unlike the string list.
    EXPECT_EQ(pItems->Item(-1), nullptr);
    EXPECT_EQ(pItems->Item(7), nullptr);
    EXPECT_TRUE(tree.nodes[2]->Expanded());
    EXPECT_EQ(tree.Widget()->topLevelItemCount(), 3);
    // The second child of the first root is A2, the node checked above, so the node and its item
    // agree on being open.
    EXPECT_TRUE(tree.Widget()->topLevelItem(0)->child(1)->isExpanded());

    // Clearing with a node selected shows that the selection goes along with the nodes.
    tree.pTree->SetSelected(tree.nodes[3]);
    pItems->Clear();
    EXPECT_EQ(pItems->Count(), 0);
    EXPECT_EQ(tree.pTree->Selected(), nullptr);
    EXPECT_EQ(tree.Widget()->topLevelItemCount(), 0);
}

TEST(TTreeViewTest, OnChangingMayRefuseAChangeByTheUserOrByCode)
{
    struct Case {
        const char* pszName;
        bool bUser;
        bool bAllow;
        const char* pszSelected;
        std::string sEvents;
    };
    const Case cases[] = {
        { "user, allowed", true, true, "C1", "changing C1 (B), change C1 (C1);" },
        { "user, refused", true, false, "B", "changing C1 (B);" },
        { "code, allowed", false, true, "C1", "changing C1 (B), change C1 (C1);" },
        { "code, refused", false, false, "B", "changing C1 (B);" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Tree tree;
        // B is selected before the handlers are attached, so it adds no event to the text compared
        // below.
        tree.pTree->SetSelected(tree.nodes[4]);
        ASSERT_EQ(tree.WidgetSelection(), "B");
        std::string sEvents;
        // Reads the selection at the moment of the call. Inside OnChanging it still gives the old
        // node, and inside OnChange already the new one, which is the name in brackets in the
        // expected text.
        auto selected = [&] {
            TTreeNode* p = tree.pTree->Selected();
            return std::string(p ? static_cast<const char*>(p->Text()) : "-");
        };
        tree.pTree->OnChanging = [&](TObject*, TTreeNode* pNode, bool& bAllow) {
            sEvents += "changing " + std::string(pNode->Text()) + " (" + selected() + "), ";
            // The answer goes back through the reference, and the selection moves only if it is
            // true.
            bAllow = c.bAllow;
        };
        tree.pTree->OnChange = [&](TObject*, TTreeNode* pNode) {
            sEvents += "change " + std::string(pNode->Text()) + " (" + selected() + "), ";
        };
        if (c.bUser)
            tree.UserClick(tree.nodes[6]);
        else
            tree.pTree->SetSelected(tree.nodes[6]);
        // Turns the last ", " into ";", so "changing C1 (B), " ends as "changing C1 (B);". At
        // least one event must have run, since an empty string has no two characters to replace.
        sEvents.replace(sEvents.size() - 2, 2, ";");
        EXPECT_EQ(sEvents, c.sEvents);
        EXPECT_EQ(selected(), c.pszSelected);
        // The widget shows the tree's selection, also after a refusal.
        EXPECT_EQ(tree.WidgetSelection(), c.pszSelected);
        // Qt keeps the current item apart from the selected ones, so a refusal has to put both
        // back.
        EXPECT_EQ(tree.Widget()->currentItem()->text(0).toStdString(), c.pszSelected);
        EXPECT_TRUE(tree.nodes[c.bAllow ? 6 : 4]->Selected());
        // Choosing the selected node again runs nothing.
        sEvents.clear();
        tree.pTree->SetSelected(tree.pTree->Selected());
        EXPECT_EQ(sEvents, "");
    }
}

} // namespace

namespace {

// A parent's widget may go before the controls in it (their owner deletes them later): they stay
// usable components without a window.
TEST(TTreeViewTest, ControlsOutliveTheirWidgets)
{
    TForm form(nullptr);
    // The form owns all these controls while the panel is only the parent of four of them, so
    // deleting the panel takes their widgets but not the objects.
    auto* pTree = new TTreeView(&form);
    auto* pBar = new TTrackBar(&form);
    auto* pEdit = new TEdit(&form);
    auto* pUpDown = new TUpDown(&form);
    auto* pPanel = new TPanel(&form);
    pPanel->SetParent(&form);
    pTree->SetParent(pPanel);
    pBar->SetParent(pPanel);
    pEdit->SetParent(pPanel);
    pUpDown->SetParent(pPanel);
    pUpDown->SetAssociate(pEdit);
    TTreeNode* pRoot = pTree->Items()->Add(nullptr, "Root");
    TTreeNode* pChild = pTree->Items()->AddChild(pRoot, "Child");
    // Selected before the handlers are attached, so the later move to the root is a real change
    // and the first one counted.
    pTree->SetSelected(pChild);
    int nChanges = 0;
    pTree->OnChange = [&](TObject*, TTreeNode*) { ++nChanges; };
    pBar->OnChange = [&](TObject*) { ++nChanges; };

    delete pPanel;
    EXPECT_EQ(pTree->Widget(), nullptr);
    // The edit and the up-down both still exist, yet the tie between them is gone.
    EXPECT_EQ(pUpDown->Associate(), nullptr);
    pChild->SetText("Renamed");
    pChild->Expand(true);
    TTreeNode* pMore = pTree->Items()->AddChild(pChild, "More");
    // Indexes are still counted without a widget: Root 0, Child 1, More 2.
    EXPECT_EQ(pMore->AbsoluteIndex(), 2);
    pTree->SetSelected(pRoot);
    pTree->FullExpand();
    pBar->SetPosition(4);
    pUpDown->SetPosition(3);
    // One from selecting the root and one from the track bar. The up-down has no handler here, and
    // renaming, expanding and adding nodes count for nothing.
    EXPECT_EQ(nChanges, 2);
    pTree->Items()->Clear();
    EXPECT_EQ(pTree->Selected(), nullptr);
}

} // namespace
