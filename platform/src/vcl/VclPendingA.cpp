// TEMPORARY (issue 25): plain stand-ins of the new controls' members until their widgets exist;
// each is replaced by its control's own source.
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/VclTestHooks.h"

#include <string>
#include <vector>

namespace {
// Models several controls with plain members instead of widgets: setters store a value and, where
// a handler is set, call it directly. The input functions near the top bypass event delivery and
// call the handler fields themselves, so callers see just the order of assignments and callbacks
// coded here. Program arguments sit in one function-local list that VclSetArguments replaces and
// ParamCount and ParamStr read.
std::vector<std::string>& Arguments()
{
    static std::vector<std::string> l;
    return l;
}
} // namespace

void VclSetArguments(int argc, const char* const* argv)
{
    Arguments().assign(argv, argv + argc);
}
// The first entry is not counted, so three stored entries give 2. The empty list has its own case
// because the subtraction would give -1.
int ParamCount() { return Arguments().empty() ? 0 : static_cast<int>(Arguments().size()) - 1; }
AnsiString ParamStr(int n)
{
    return n >= 0 && n < static_cast<int>(Arguments().size()) ? AnsiString(Arguments()[n].c_str()) : AnsiString();
}
void VclSendMouseMove(TControl* pControl, int x, int y, TShiftState nShift)
{
    if (pControl->OnMouseMove)
        pControl->OnMouseMove(pControl, nShift, x, y);
}
void VclSendClick(TControl*, TMouseButton, int, int) { }
void VclSendKey(TWinControl* pControl, unsigned short nKey, TShiftState nShift)
{
    if (pControl->OnKeyDown)
        pControl->OnKeyDown(pControl, nKey, nShift);
}
// Controls other than TEdit are left alone. The text is stored before OnChange and OnExit run, so
// both handlers can read it.
void VclTypeText(TWinControl* pEdit, const AnsiString& sText, bool bLeave)
{
    if (auto* p = dynamic_cast<TEdit*>(pEdit)) {
        p->SetText(sText);
        if (p->OnChange)
            p->OnChange(p);
        if (bLeave && p->OnExit)
            p->OnExit(p);
    }
}

void TControl::Repaint() { }
void TControl::Invalidate() { }
void TWinControl::SetFocus() { }
bool TWinControl::Focused() const { return false; }

TStringList* TMemo::Lines()
{
    static TStringList l;
    return &l;
}

TCheckBox::TCheckBox(TComponent* pOwner) : TWinControl(pOwner) { }
void TCheckBox::SetState(TCheckBoxState nState)
{
    // Setting the current state again ends here, which keeps OnClick from firing twice and stops a
    // handler that repeats the state from recursing.
    if (nState == m_nState)
        return;
    m_nState = nState;
    if (OnClick)
        OnClick(this);
}
void TCheckBox::Click() { SetChecked(!Checked()); }
void TCheckBox::CaptionChanged() { }

TRadioButton::TRadioButton(TComponent* pOwner) : TWinControl(pOwner) { }
void TRadioButton::SetChecked(bool bChecked)
{
    if (bChecked == m_bChecked)
        return;
    m_bChecked = bChecked;
    // Unchecking stays silent and leaves the siblings as they are.
    if (!bChecked)
        return;
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* p = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            // The siblings' field is written directly: only the newly checked button raises
            // OnClick.
            if (p && p != this)
                p->m_bChecked = false;
        }
    }
    if (OnClick)
        OnClick(this);
}
void TRadioButton::Click()
{
    // SetChecked would return early for a checked button, so the click is reported here.
    if (m_bChecked) {
        if (OnClick)
            OnClick(this);
    } else
        SetChecked(true);
}
void TRadioButton::CaptionChanged() { }

TComboBox::TComboBox(TComponent* pOwner) : TWinControl(pOwner) { }
TComboBox::~TComboBox() = default;
// With three items, index 2 is kept while 3 or -5 becomes -1, meaning no selection.
void TComboBox::SetItemIndex(int nIndex) { m_nItemIndex = nIndex >= 0 && nIndex < m_items.Count() ? nIndex : -1; }
AnsiString TComboBox::Text() const { return m_nItemIndex >= 0 ? m_items[m_nItemIndex] : AnsiString(); }
void TComboBox::SetText(const AnsiString& sText) { m_nItemIndex = sText.IsEmpty() ? -1 : m_items.IndexOf(sText); }
void TComboBox::SetSorted(bool bSorted) { m_items.Sorted = bSorted; if (bSorted) m_items.Sort(); }
bool TComboBox::DroppedDown() const { return false; }
// OnChange fires even if the index is unchanged or was rejected; SetItemIndex alone stays silent.
void TComboBox::Choose(int nIndex)
{
    SetItemIndex(nIndex);
    if (OnChange)
        OnChange(this);
}
void TComboBox::ItemsChanged() { }

TGroupBox::TGroupBox(TComponent* pOwner) : TWinControl(pOwner) { }
TGroupBox::~TGroupBox() = default;
QWidget* TGroupBox::ClientWidget() const { return Widget(); }
void TGroupBox::CaptionChanged() { }

TSpeedButton::TSpeedButton(TComponent* pOwner) : TControl(pOwner) { }
TSpeedButton::~TSpeedButton() = default;
void TSpeedButton::SetGroupIndex(int nIndex) { m_nGroupIndex = nIndex; }
void TSpeedButton::SetAllowAllUp(bool bAllow) { m_bAllowAllUp = bAllow; }
void TSpeedButton::SetDown(bool bDown)
{
    // A button in group 0 cannot stay down.
    if (m_nGroupIndex == 0)
        bDown = false;
    if (bDown == m_bDown)
        return;
    // A pressed button is released only if m_bAllowAllUp is set.
    if (m_bDown && !m_bAllowAllUp)
        return;
    m_bDown = bDown;
}
void TSpeedButton::Click()
{
    // SetDown may refuse the toggle, but OnClick still follows.
    if (m_nGroupIndex != 0)
        SetDown(!m_bDown);
    if (OnClick)
        OnClick(this);
}
void TSpeedButton::CaptionChanged() { }
