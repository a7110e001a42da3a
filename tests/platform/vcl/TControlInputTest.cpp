// Mouse, key and focus events of controls, as a user's input gives them through the widgets; size
// events and constraints.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/VclTestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

// What the mouse handlers of the controls saw, one line per event.
struct MouseLog {
    // A button event reads as name, action, button, position and shift state, as in "check up 1
    // 7,8 0". A move has no button number.
    std::vector<std::string> lLines;

    // The handlers keep a pointer to this log, so it must stay at its address while they can run.
    // The name is copied into each of them.
    void Watch(TControl* pControl, const char* pszName)
    {
        std::string sName = pszName;
        pControl->OnMouseMove = [this, sName](TObject*, TShiftState nShift, int x, int y) {
            lLines.push_back(sName + " move " + std::to_string(x) + "," + std::to_string(y) + " "
                + std::to_string(nShift));
        };
        // Builds a handler for one action. The inner lambda copies all it needs, so it stays valid
        // after this local is gone; pszWhat points to a literal, which lasts.
        auto button = [this, sName](const char* pszWhat) {
            return [this, sName, pszWhat](TObject*, TMouseButton nButton, TShiftState nShift, int x, int y) {
                // The button is written as its number; the expected lines have 0 for left, 1 for
                // right and 2 for middle.
                lLines.push_back(sName + " " + pszWhat + " " + std::to_string(nButton) + " "
                    + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(nShift));
            };
        };
        pControl->OnMouseDown = button("down");
        pControl->OnMouseUp = button("up");
    }
};

// A form with a panel (with a border) holding a label, a check box and an edit, and a group box
// holding a radio button.
struct Window {
    // Declared first, as the initialisers of the controls below take its address.
    TForm form { nullptr };
    TPanel* pPanel = new TPanel(&form);
    TLabel* pLabel = new TLabel(&form);
    TCheckBox* pCheck = new TCheckBox(&form);
    TEdit* pEdit = new TEdit(&form);
    TGroupBox* pGroup = new TGroupBox(&form);
    TRadioButton* pRadio = new TRadioButton(&form);
    MouseLog log;

    Window()
    {
        form.SetBounds(0, 0, 400, 300);
        pPanel->SetParent(&form);
        pPanel->SetBounds(10, 10, 200, 100);
        pPanel->SetBorderStyle(bsSingle);
        pLabel->SetParent(pPanel);
        // Switched off before the bounds and caption are set, so the label keeps its 60 by 20
        // pixels and the test points stay inside it.
        pLabel->SetAutoSize(false);
        pLabel->SetBounds(10, 10, 60, 20);
        pLabel->SetCaption("Label");
        pCheck->SetParent(pPanel);
        pCheck->SetBounds(10, 40, 100, 20);
        pEdit->SetParent(pPanel);
        pEdit->SetBounds(10, 70, 100, 21);
        pGroup->SetParent(&form);
        pGroup->SetBounds(220, 10, 150, 100);
        pGroup->SetCaption("Group");
        pRadio->SetParent(pGroup);
        pRadio->SetBounds(5, 5, 100, 20);
        log.Watch(&form, "form");
        log.Watch(pPanel, "panel");
        log.Watch(pLabel, "label");
        log.Watch(pCheck, "check");
        log.Watch(pGroup, "group");
        log.Watch(pRadio, "radio");
    }
};

// The events go to the control under the pointer, in its client coordinates, with or without a
// button held; a disabled control's events go to the control around it.
TEST(TControlInputTest, MouseEventsReachTheControlUnderThePointer)
{
    // The shift values are turned into text from the constants, so the expected lines hold no
    // copied numbers.
    const std::string sLeft = std::to_string(ssLeft);
    const std::string sRight = std::to_string(ssRight);
    // The shift state of a press includes the button itself, while that of the release no longer
    // does: a right click gives ssRight on "down" and 0 on "up".
    struct {
        const char* pszCase;
        std::function<void(Window&)> act;
        std::vector<std::string> lExpected;
    } const aCases[] = {
        { "move without a button over a label on a panel",
            [](Window& w) { VclSendMouseMove(w.pLabel, 5, 6); }, { "label move 5,6 0" } },
        { "move with the left button and Ctrl",
            [](Window& w) { VclSendMouseMove(w.pCheck, 3, 4, ssLeft | ssCtrl); },
            { "check move 3,4 " + std::to_string(ssLeft | ssCtrl) } },
        { "move over the panel's own area", [](Window& w) { VclSendMouseMove(w.pPanel, 150, 50); },
            { "panel move 150,50 0" } },
        { "move over the form's client area", [](Window& w) { VclSendMouseMove(&w.form, 300, 200); },
            { "form move 300,200 0" } },
        { "right click on a check box", [](Window& w) { VclSendClick(w.pCheck, mbRight, 7, 8); },
            { "check down 1 7,8 " + sRight, "check up 1 7,8 0" } },
        { "left click on a label", [](Window& w) { VclSendClick(w.pLabel, mbLeft, 1, 2); },
            { "label down 0 1,2 " + sLeft, "label up 0 1,2 0" } },
        { "middle click on a radio button in a group box",
            [](Window& w) { VclSendClick(w.pRadio, mbMiddle, 2, 3); },
            { "radio down 2 2,3 " + std::to_string(ssMiddle), "radio up 2 2,3 0" } },
        { "move over a disabled check box",
            [](Window& w) {
                // The panel gets the event in its own client coordinates: the box is at (10, 40),
                // so (3, 4) in it becomes (13, 44). The panel's border adds nothing, as children
                // are placed inside it.
                w.pCheck->SetEnabled(false);
                VclSendMouseMove(w.pCheck, 3, 4);
            },
            { "panel move 13,44 0" } },
        { "move over a disabled group box's radio button",
            [](Window& w) {
                // Disabling the group box also shuts out the radio button in it, so the event
                // passes both and reaches the form. Only the start of the line is expected here,
                // because the position depends on the size of the group's frame.
                w.pGroup->SetEnabled(false);
                VclSendMouseMove(w.pRadio, 1, 1);
            },
            { "form move " } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        Window w;
        c.act(w);
        // This must be an assertion that stops the case: the loop below indexes the log by the
        // expected count. It also catches events that reach an extra control.
        ASSERT_EQ(w.log.lLines.size(), c.lExpected.size());
        // Compares only as many characters as the expected line has, which is how "form move "
        // matches whatever position follows.
        for (size_t i = 0; i < c.lExpected.size(); ++i)
            EXPECT_EQ(w.log.lLines[i].substr(0, c.lExpected[i].size()), c.lExpected[i]);
    }
}

// Key codes are virtual keys with the Ctrl, Shift and Alt state; a handler that sets the key to 0
// keeps it from the control.
TEST(TControlInputTest, KeysArriveAsVirtualKeysWithTheirShiftState)
{
    Window w;
    std::vector<std::pair<unsigned, TShiftState>> lKeys;
    // The key is passed by reference and left unchanged here, so it goes on to the edit and types
    // its character.
    w.pEdit->OnKeyDown = [&](TObject* pSender, unsigned short& nKey, TShiftState nShift) {
        EXPECT_EQ(pSender, w.pEdit);
        lKeys.emplace_back(nKey, nShift);
    };
    // The order of the cases matters, as they all type into one edit. A, Shift+Z, 0 and Space give
    // "aZ0 "; Left steps back before the space, Delete removes it, and the numpad 5 makes "aZ05".
    // Shift and Ctrl pressed alone report their own bit, though none was passed in.
    struct {
        unsigned short nKey;
        TShiftState nShift;
        TShiftState nExpectedShift;
    } const aCases[] = {
        { 'Q', ssCtrl, ssCtrl },
        { 'A', 0, 0 },
        { 'Z', ssShift, ssShift },
        { '0', 0, 0 },
        { '9', ssAlt, ssAlt },
        { VK_F1, 0, 0 },
        { VK_F12, 0, 0 },
        { VK_SPACE, 0, 0 },
        { VK_RETURN, 0, 0 },
        { VK_SHIFT, 0, ssShift },
        { VK_CONTROL, 0, ssCtrl },
        { VK_CAPITAL, 0, 0 },
        { VK_ESCAPE, 0, 0 },
        { VK_LEFT, 0, 0 },
        { VK_DELETE, 0, 0 },
        { VK_NUMPAD5, 0, 0 },
        { VK_OEM_1, 0, 0 },
        { VK_OEM_2, 0, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nKey);
        // Only the log is emptied between cases; the text of the edit goes on growing.
        lKeys.clear();
        VclSendKey(w.pEdit, c.nKey, c.nShift);
        ASSERT_EQ(lKeys.size(), 1u);
        EXPECT_EQ(lKeys[0].first, c.nKey);
        EXPECT_EQ(lKeys[0].second, c.nExpectedShift);
    }
    // Left and Delete took the space away again.
    EXPECT_EQ(w.pEdit->Text(), "aZ05");

    // A swallowed key never reaches the edit; the others do.
    w.pEdit->SetText("");
    // Replaces the logging handler. A typed "x" arrives as the virtual key 'X', so the comparison
    // is with the capital; with both of them dropped, "axbx" leaves "ab".
    w.pEdit->OnKeyDown = [](TObject*, unsigned short& nKey, TShiftState) {
        if (nKey == 'X')
            nKey = 0;
    };
    VclTypeText(w.pEdit, "axbx");
    EXPECT_EQ(w.pEdit->Text(), "ab");
    // A disabled control gets no keys.
    int nCalls = 0;
    // The handler would count any key that got through, so a count of 0 shows that the disabled
    // edit is cut off before its handler and not just unable to change its text.
    w.pEdit->OnKeyDown = [&](TObject*, unsigned short&, TShiftState) { ++nCalls; };
    w.pEdit->SetEnabled(false);
    VclSendKey(w.pEdit, 'A');
    EXPECT_EQ(nCalls, 0);
}

TEST(TControlInputTest, FocusMovesRunExitThenEnter)
{
    Window w;
    // This edit sits on the form itself, outside the panel, so the focus also moves between
    // different parents.
    auto* pOther = new TEdit(&w.form);
    pOther->SetParent(&w.form);
    pOther->SetBounds(10, 200, 100, 21);
    // One list for all the controls, as the test is about the order of their events: the old
    // control's exit comes before the new one's enter.
    std::vector<std::string> lEvents;
    w.pEdit->OnEnter = [&](TObject*) { lEvents.push_back("edit enter"); };
    w.pEdit->OnExit = [&](TObject*) { lEvents.push_back("edit exit"); };
    pOther->OnEnter = [&](TObject*) { lEvents.push_back("other enter"); };
    pOther->OnExit = [&](TObject*) { lEvents.push_back("other exit"); };

    w.pEdit->SetFocus();
    EXPECT_TRUE(w.pEdit->Focused());
    w.pEdit->SetFocus(); // no change
    pOther->SetFocus();
    EXPECT_FALSE(w.pEdit->Focused());
    EXPECT_TRUE(pOther->Focused());
    // Typing needs the focus, so the helper gives it to the edit and then hands it back. This adds
    // "other exit", "edit enter", "edit exit" and "other enter" to the list.
    VclTypeText(w.pEdit, "typed");
    EXPECT_FALSE(w.pEdit->Focused());
    // A left click focuses; a right click does not.
    VclSendClick(pOther, mbRight);
    // The second edit already has the focus, so this click adds no event. The next entries are its
    // exit and the enter of the check box.
    VclSendClick(pOther);
    EXPECT_TRUE(pOther->Focused());
    w.pCheck->OnEnter = [&](TObject*) { lEvents.push_back("check enter"); };
    VclSendClick(w.pCheck);
    EXPECT_TRUE(w.pCheck->Focused());
    EXPECT_EQ(lEvents,
        (std::vector<std::string> { "edit enter", "edit exit", "other enter", "other exit", "edit enter",
            "edit exit", "other enter", "other exit", "check enter" }));
    // Disabling the focused control, or hiding what holds it, takes the focus away; a disabled
    // control cannot take it.
    int nCheckExits = 0;
    // Counted apart, as the list of events has already been compared.
    w.pCheck->OnExit = [&](TObject*) { ++nCheckExits; };
    w.pCheck->SetEnabled(false);
    EXPECT_FALSE(w.pCheck->Focused());
    EXPECT_EQ(nCheckExits, 1);
    w.pCheck->SetFocus();
    EXPECT_FALSE(w.pCheck->Focused());
    w.pEdit->SetFocus();
    // The panel is the edit's parent, so hiding it takes the focus from the edit, although the
    // edit itself was not hidden.
    w.pPanel->SetVisible(false);
    EXPECT_FALSE(w.pEdit->Focused());
}

TEST(TControlInputTest, ResizeRunsAfterEverySizeChangeAndConstraintsHold)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* pPanel = new TPanel(&form);
    pPanel->SetParent(&form);
    auto* pChild = new TPanel(&form);
    pChild->SetParent(pPanel);
    pChild->SetHeight(20);
    std::vector<std::string> lEvents;
    // Records the size as read inside the handler, which shows that the new size is in place when
    // OnResize runs.
    pPanel->OnResize = [&](TObject*) {
        lEvents.push_back(
            "panel " + std::to_string(pPanel->Width()) + "x" + std::to_string(pPanel->Height()));
    };
    pChild->OnResize = [&](TObject*) { lEvents.push_back("child " + std::to_string(pChild->Width())); };
    pChild->SetAlign(alTop);
    // The child is fitted to the new width before the panel's own handler runs, so "child 100"
    // comes ahead of "panel 100x50".
    pPanel->SetBounds(0, 0, 100, 50);
    pPanel->SetBounds(5, 5, 100, 50); // moved only
    // The new minimum takes effect at the next SetBounds, where 10 by 10 becomes 80 by 40.
    pPanel->Constraints.MinWidth = 80;
    pPanel->Constraints.MinHeight = 40;
    pPanel->SetBounds(0, 0, 10, 10);
    EXPECT_EQ(pPanel->Width(), 80);
    EXPECT_EQ(pPanel->Height(), 40);
    pPanel->SetBounds(0, 0, 50, 20); // still the minimum: no change
    // Four calls of SetBounds give just two pairs of lines: the pure move and the request for 50
    // by 20, raised again to 80 by 40, change no size and run no handler.
    EXPECT_EQ(lEvents, (std::vector<std::string> { "child 100", "panel 100x50", "child 80", "panel 80x40" }));

    // A form's window cannot be made smaller than its constraints.
    form.Constraints.MinWidth = 250;
    form.Constraints.MinHeight = 150;
    // The minimum is read from the widget after this call, since it is the window itself that has
    // to stop a user from dragging it smaller.
    form.SetBounds(0, 0, 260, 160);
    EXPECT_EQ(form.Widget()->minimumWidth(), 250);
    EXPECT_EQ(form.Widget()->minimumHeight(), 150);
    // Nothing is compared after these two calls; they only have to run without failing.
    form.Repaint();
    form.Invalidate();
}

TEST(TControlInputTest, GroupBoxesHoldTheirChildrenInsideTheFrame)
{
    Window w;
    // A group box has a separate widget for its client area. Children belong to that one, so their
    // positions count from inside the frame.
    QWidget* pClient = w.pGroup->ClientWidget();
    ASSERT_NE(pClient, nullptr);
    EXPECT_EQ(w.pRadio->Widget()->parentWidget(), pClient);
    EXPECT_GT(pClient->y(), 0); // under the caption
    // Narrower than the group box, which leaves room for the frame at the sides.
    EXPECT_LT(pClient->width(), w.pGroup->Width());
    EXPECT_EQ(w.pGroup->ClassName(), "TGroupBox");
    EXPECT_EQ(VclShownText(w.pGroup), "Group");
}

} // namespace
