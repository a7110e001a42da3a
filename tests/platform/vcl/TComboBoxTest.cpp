// Drop-down lists: items shown as they change, choices by code without OnChange, a user's choice
// with it.
#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

// Takes the texts from the Qt widget, so a change to Items() that was not passed on to the screen
// shows up as a difference.
QStringList ShownItems(TComboBox* pCombo)
{
    auto* pWidget = static_cast<QComboBox*>(pCombo->Widget());
    QStringList l;
    for (int i = 0; i < pWidget->count(); ++i)
        l.append(pWidget->itemText(i));
    return l;
}

// Qt gives -1 when nothing is chosen, the same value that ItemIndex uses, so the two can be
// compared directly.
int ShownIndex(TComboBox* pCombo)
{
    return static_cast<QComboBox*>(pCombo->Widget())->currentIndex();
}

TEST(TComboBoxTest, OnlyAUsersChoiceRunsOnChange)
{
    // Each case starts with "Eastreach" chosen. The list choices emit activated by hand, which
    // does not move the widget's own index, so the control has to set it for ShownIndex to match.
    // Choosing the chosen item again still counts as one change.
    struct {
        const char* pszCase;
        std::function<void(TComboBox*)> act;
        int nIndex;
        const char* pszText;
        int nChanges;
    } const aCases[] = {
        { "ItemIndex by code", [](TComboBox* p) { p->SetItemIndex(2); }, 2, "Ostland", 0 },
        { "ItemIndex outside the list", [](TComboBox* p) { p->SetItemIndex(5); }, -1, "", 0 },
        { "ItemIndex -1", [](TComboBox* p) { p->SetItemIndex(-1); }, -1, "", 0 },
        { "Text of another case", [](TComboBox* p) { p->SetText("westmark"); }, 1, "Westmark", 0 },
        { "Text not in the list", [](TComboBox* p) { p->SetText("Nowhere"); }, -1, "", 0 },
        { "Text empty", [](TComboBox* p) { p->SetText(""); }, -1, "", 0 },
        { "the user's arrow key", [](TComboBox* p) { VclSendKey(p, VK_DOWN); }, 1, "Westmark", 1 },
        { "the user's arrow key at the end",
            [](TComboBox* p) {
                // Goes to the last item by code, which runs no OnChange. The key then has nowhere
                // to go, so the count stays 0.
                p->SetItemIndex(2);
                VclSendKey(p, VK_DOWN);
            },
            2, "Ostland", 0 },
        { "the user's choice in the list",
            [](TComboBox* p) { emit static_cast<QComboBox*>(p->Widget())->activated(2); }, 2, "Ostland", 1 },
        { "the user chooses the chosen item",
            [](TComboBox* p) { emit static_cast<QComboBox*>(p->Widget())->activated(0); }, 0, "Eastreach",
            1 },
        { "items changed: the index stays inside the list",
            [](TComboBox* p) {
                // An item added after the choice must not disturb it: "Westmark" stays chosen at
                // index 1.
                p->SetItemIndex(1);
                p->Items()->Add("Zuid");
            },
            1, "Westmark", 0 },
        { "items cleared", [](TComboBox* p) { p->Items()->Clear(); }, -1, "", 0 },
        { "the chosen item deleted",
            [](TComboBox* p) {
                // Deleting the chosen item leaves nothing chosen; the choice does not pass to a
                // neighbour.
                p->SetItemIndex(2);
                p->Items()->Delete(2);
            },
            -1, "", 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        TForm form(nullptr);
        auto* pCombo = new TComboBox(&form);
        pCombo->SetParent(&form);
        pCombo->SetBounds(10, 10, 145, 21);
        // The items come before the choice, since an index outside the list ends up as -1.
        for (const char* psz : { "Eastreach", "Westmark", "Ostland" })
            pCombo->Items()->Add(psz);
        // Set before OnChange is assigned, so only what the action does can be counted.
        pCombo->SetItemIndex(0);
        int nChanges = 0;
        pCombo->OnChange = [&](TObject* pSender) {
            EXPECT_EQ(pSender, pCombo);
            EXPECT_EQ(pCombo->ItemIndex(), c.nIndex); // the choice is in place
            ++nChanges;
        };
        c.act(pCombo);
        EXPECT_EQ(pCombo->ItemIndex(), c.nIndex);
        // The text follows the choice: it is the item's own spelling, or empty at index -1.
        // "Nowhere" is therefore not kept.
        EXPECT_EQ(pCombo->Text(), c.pszText);
        EXPECT_EQ(ShownIndex(pCombo), c.nIndex);
        EXPECT_EQ(ShownItems(pCombo).size(), pCombo->Items()->Count());
        EXPECT_EQ(nChanges, c.nChanges);
        EXPECT_FALSE(pCombo->DroppedDown());
    }
}

TEST(TComboBoxTest, ItemsShowAtOnceAndSortedListsKeepTheirOrder)
{
    TForm form(nullptr);
    auto* pCombo = new TComboBox(&form);
    pCombo->SetParent(&form);
    pCombo->Items()->Add("beta");
    pCombo->Items()->Add("Alpha");
    EXPECT_EQ(ShownItems(pCombo), (QStringList { "beta", "Alpha" }));
    // Turning sorting on must reorder the items already there, not just place later ones.
    pCombo->SetSorted(true);
    EXPECT_TRUE(pCombo->Sorted());
    EXPECT_EQ(ShownItems(pCombo), (QStringList { "Alpha", "beta" }));
    // The order ignores case. Compared by character code, "Gamma" would come before "alpha2", as
    // capitals sort first.
    pCombo->Items()->Add("Gamma");
    pCombo->Items()->Add("alpha2");
    EXPECT_EQ(ShownItems(pCombo), (QStringList { "Alpha", "alpha2", "beta", "Gamma" }));
    // The match ignores case and gives the index in the sorted order, 3, not the order of adding,
    // which would be 2.
    pCombo->SetText("GAMMA");
    EXPECT_EQ(pCombo->ItemIndex(), 3);
    EXPECT_EQ(ShownIndex(pCombo), 3);
    EXPECT_FALSE(static_cast<QComboBox*>(pCombo->Widget())->isEditable());
}

} // namespace
