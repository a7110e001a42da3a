// Check boxes and radio buttons: when OnClick runs, for changes by code and for a user's clicks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include <functional>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

// Reads the state from the Qt widget and not from the control, so a control that changes its own
// state without updating the screen is noticed. The cast is unchecked and relies on the widget
// being a QCheckBox.
Qt::CheckState Shown(TCheckBox* pBox)
{
    return static_cast<QCheckBox*>(pBox->Widget())->checkState();
}

TEST(TCheckBoxTest, OnClickRunsExactlyWhenTheStateChanges)
{
    const auto user = [](TCheckBox* p) { VclSendClick(p, mbLeft, 3, 3); };
    // Each case gives the state before the action, the action, the state after it and the number
    // of OnClick calls. Setting the state a box already has gives no call, and a click on a grayed
    // box ticks it.
    struct {
        const char* pszCase;
        TCheckBoxState nStart;
        std::function<void(TCheckBox*)> act;
        TCheckBoxState nEnd;
        int nClicks;
    } const aCases[] = {
        { "code ticks", cbUnchecked, [](TCheckBox* p) { p->SetChecked(true); }, cbChecked, 1 },
        { "code ticks a ticked box", cbChecked, [](TCheckBox* p) { p->SetChecked(true); }, cbChecked, 0 },
        { "code unticks", cbChecked, [](TCheckBox* p) { p->SetChecked(false); }, cbUnchecked, 1 },
        { "code unticks an unticked box", cbUnchecked, [](TCheckBox* p) { p->SetChecked(false); },
            cbUnchecked, 0 },
        { "code grays", cbChecked, [](TCheckBox* p) { p->SetState(cbGrayed); }, cbGrayed, 1 },
        { "code unticks a grayed box", cbGrayed, [](TCheckBox* p) { p->SetChecked(false); }, cbUnchecked, 1 },
        { "code grays a grayed box", cbGrayed, [](TCheckBox* p) { p->SetState(cbGrayed); }, cbGrayed, 0 },
        { "user clicks an unticked box", cbUnchecked, user, cbChecked, 1 },
        { "user clicks a ticked box", cbChecked, user, cbUnchecked, 1 },
        { "user clicks a grayed box", cbGrayed, user, cbChecked, 1 },
        { "user clicks twice", cbUnchecked,
            [&](TCheckBox* p) {
                // The box goes from unticked to ticked and back, so it ends as it began. Only the
                // count of 2 shows that both clicks took effect.
                user(p);
                user(p);
            },
            cbUnchecked, 2 },
        { "user presses Space", cbUnchecked, [](TCheckBox* p) { VclSendKey(p, VK_SPACE); }, cbChecked, 1 },
        { "right click", cbUnchecked, [](TCheckBox* p) { VclSendClick(p, mbRight, 3, 3); }, cbUnchecked, 0 },
        { "user clicks a disabled box", cbUnchecked,
            [&](TCheckBox* p) {
                // The box is disabled here, after OnClick was assigned, so the click really is
                // tried against a box with a live handler.
                p->SetEnabled(false);
                user(p);
            },
            cbUnchecked, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        TForm form(nullptr);
        auto* pBox = new TCheckBox(&form);
        pBox->SetParent(&form);
        pBox->SetBounds(10, 10, 120, 17);
        pBox->SetCaption("Tick");
        // The starting state is set before OnClick is assigned, so reaching it is not counted as a
        // click.
        pBox->SetState(c.nStart);
        int nClicks = 0;
        // Starts as the initial state because some cases never run the handler. In those the start
        // and end states are equal, and the comparison with nEnd below still holds.
        TCheckBoxState nSeen = c.nStart;
        pBox->OnClick = [&](TObject* pSender) {
            EXPECT_EQ(pSender, pBox);
            ++nClicks;
            nSeen = pBox->State(); // the new state is in place when OnClick runs
        };
        c.act(pBox);
        EXPECT_EQ(pBox->State(), c.nEnd);
        // Checked() is true for cbChecked only; a grayed box reads as not checked.
        EXPECT_EQ(pBox->Checked(), c.nEnd == cbChecked);
        EXPECT_EQ(nClicks, c.nClicks);
        EXPECT_EQ(nSeen, c.nEnd);
        EXPECT_EQ(Shown(pBox),
            c.nEnd == cbChecked      ? Qt::Checked
                : c.nEnd == cbGrayed ? Qt::PartiallyChecked
                                     : Qt::Unchecked);
        EXPECT_EQ(VclShownText(pBox), "Tick");
    }
}

// Two groups: the radio buttons of the form and those of a group box.
struct Radios {
    // The form must stay the first member: the initialisers of the group box and its button
    // already use its address.
    TForm form { nullptr };
    // Unset until the constructor's loop fills it.
    TRadioButton* aForm[3];
    TGroupBox* pGroup = new TGroupBox(&form);
    TRadioButton* pInGroup = new TRadioButton(&form);
    std::vector<int> lClicks; // indices 0-2, 3 for the one in the group box

    Radios()
    {
        pGroup->SetParent(&form);
        pGroup->SetBounds(200, 10, 150, 80);
        // The form owns this button too, but its parent is the group box, and it is the parent
        // that decides which buttons exclude each other.
        pInGroup->SetParent(pGroup);
        pInGroup->SetBounds(5, 5, 100, 20);
        pInGroup->OnClick = [this](TObject*) { lClicks.push_back(3); };
        for (int i = 0; i < 3; ++i) {
            aForm[i] = new TRadioButton(&form);
            aForm[i]->SetParent(&form);
            aForm[i]->SetBounds(10, 10 + 20 * i, 100, 20);
            // i is captured by value, so each handler keeps its own index after the loop has
            // ended.
            aForm[i]->OnClick = [this, i](TObject*) { lClicks.push_back(i); };
        }
    }
    // The order is the three buttons of the form, then the one in the group box, matching the
    // indices 0 to 3 in lClicks.
    std::vector<bool> Checked() const
    {
        std::vector<bool> l;
        for (TRadioButton* p : aForm)
            l.push_back(p->Checked());
        l.push_back(pInGroup->Checked());
        return l;
    }
    // The same list in the same order, taken from the Qt widgets. The test compares both lists
    // with one expected value, so control and widget must agree.
    std::vector<bool> Shown() const
    {
        std::vector<bool> l;
        for (TRadioButton* p : aForm)
            l.push_back(static_cast<QRadioButton*>(p->Widget())->isChecked());
        l.push_back(static_cast<QRadioButton*>(pInGroup->Widget())->isChecked());
        return l;
    }
};

TEST(TRadioButtonTest, TheButtonsOfOneParentFormAGroup)
{
    const auto user = [](TRadioButton* p) { VclSendClick(p, mbLeft, 3, 3); };
    // A user's click on the ticked button runs OnClick although nothing changes, while ticking it
    // again by code does not. Unticking by code leaves the group with no button ticked and runs no
    // handler.
    struct {
        const char* pszCase;
        std::function<void(Radios&)> act;
        std::vector<bool> lChecked;
        std::vector<int> lClicks;
    } const aCases[] = {
        { "code ticks one", [](Radios& r) { r.aForm[1]->SetChecked(true); }, { false, true, false, true },
            { 1 } },
        { "code ticks the ticked one", [](Radios& r) { r.aForm[0]->SetChecked(true); },
            { true, false, false, true }, {} },
        { "code unticks the ticked one", [](Radios& r) { r.aForm[0]->SetChecked(false); },
            { false, false, false, true }, {} },
        { "user clicks another", [&](Radios& r) { user(r.aForm[2]); }, { false, false, true, true }, { 2 } },
        { "user clicks the ticked one", [&](Radios& r) { user(r.aForm[0]); }, { true, false, false, true },
            { 0 } },
        { "user clicks the one in the group box", [&](Radios& r) { user(r.pInGroup); },
            { true, false, false, true }, { 3 } },
        { "Space on another", [](Radios& r) { VclSendKey(r.aForm[1], VK_SPACE); },
            { false, true, false, true }, { 1 } },
        { "right click", [](Radios& r) { VclSendClick(r.aForm[1], mbRight, 3, 3); },
            { true, false, false, true }, {} },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        Radios r;
        // Both groups start with one button ticked. The last expected value is true in every case,
        // as choices among the form's buttons must not untick the one in the group box.
        r.aForm[0]->SetChecked(true);
        r.pInGroup->SetChecked(true);
        // Ticking by code runs OnClick as well, so the entries made by the two lines above are
        // dropped before the action.
        r.lClicks.clear();
        c.act(r);
        EXPECT_EQ(r.Checked(), c.lChecked);
        EXPECT_EQ(r.Shown(), c.lChecked);
        EXPECT_EQ(r.lClicks, c.lClicks);
    }
}

} // namespace
