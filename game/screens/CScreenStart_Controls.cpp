// The control classes of the start screen (see CScreenStartControls.h).
#include "CScreenStartControls.h"

#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"

namespace {

// Looks up the start screen through the global game object and gives NULL when either is missing.
// The click handlers test the result, so without a screen a click raises the assertion and does
// nothing more.
CScreenStart* StartScreen()
{
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    if (pStart == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pStart != NULL", NULL);
    }
    return pStart;
}

void SetButtonText(CUIControlButton* pButton, STRREF strref)
{
    // This is a free function, so FetchString is called as a static of CTavrelEngine; building a
    // button needs no screen object.
    pButton->SetText(CTavrelEngine::FetchString(strref));
}

} // namespace

// Writes a class's constructor, destructor and click handler. TEXT is a string number, and -1
// leaves the label for the screen to set. CALL is pasted after pStart->, so it runs at each click
// and may use the button's own members, such as m_nID.
#define START_BUTTON_BODY(T, TEXT, CALL)                                                                     \
    T::T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                           \
        : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)                                           \
    {                                                                                                        \
        if ((TEXT) != static_cast<STRREF>(-1)) {                                                             \
            SetButtonText(this, (TEXT));                                                                     \
        }                                                                                                    \
    }                                                                                                        \
    T::~T() = default;                                                                                       \
    void T::OnLButtonClick(int /*x*/, int /*y*/)                                                             \
    {                                                                                                        \
        if (CScreenStart* pStart = StartScreen()) {                                                          \
            pStart->CALL;                                                                                    \
        }                                                                                                    \
    }

// These two classes pass their control number because the screen decides by it together with its
// current page or popup: control 3 on the first page becomes OnMenuButtonClick(3), which quits.
// The other four each stand for one action and pass nothing.
START_BUTTON_BODY(CUIControlButtonStartMenu, static_cast<STRREF>(-1), OnMenuButtonClick(m_nID))
START_BUTTON_BODY(CUIControlButtonStartError, static_cast<STRREF>(-1), OnPopupButtonClick(m_nID))
START_BUTTON_BODY(CUIControlButtonStartDone, static_cast<STRREF>(11973), OnPopupDone())
START_BUTTON_BODY(CUIControlButtonStartBaseGame, CScreenStart::CAMPAIGN_BASE, OnBaseGameButtonClick())
START_BUTTON_BODY(CUIControlButtonStartExpansion, CScreenStart::CAMPAIGN_EXPANSION, OnExpansionButtonClick())
START_BUTTON_BODY(CUIControlButtonStartExit, CScreenStart::CAMPAIGN_EXIT, OnExitButtonClick())

#undef START_BUTTON_BODY

void RegisterStartUIControls()
{
    RegisterMoviesUIControls();
    // Each call ties a class name to the function that builds that class from its control record.
    // The name must match the class in the template argument, or a panel would get the wrong kind
    // of button.
    RegisterUIControlCreator(
        "CUIControlButtonStartMenu", &CreateUIControlFromRecord<CUIControlButtonStartMenu>);
    RegisterUIControlCreator(
        "CUIControlButtonStartError", &CreateUIControlFromRecord<CUIControlButtonStartError>);
    RegisterUIControlCreator(
        "CUIControlButtonStartDone", &CreateUIControlFromRecord<CUIControlButtonStartDone>);
    RegisterUIControlCreator(
        "CUIControlButtonStartBaseGame", &CreateUIControlFromRecord<CUIControlButtonStartBaseGame>);
    RegisterUIControlCreator(
        "CUIControlButtonStartExpansion", &CreateUIControlFromRecord<CUIControlButtonStartExpansion>);
    RegisterUIControlCreator(
        "CUIControlButtonStartExit", &CreateUIControlFromRecord<CUIControlButtonStartExit>);
}
