// CTavrelEngine: the screen base class (see the header).
#include "CTavrelEngine.h"

CTavrelEngine::CTavrelEngine()
    : m_nSelectedCharacter(0)
    , m_nPickedCharacter(-1)
    , m_pControlWheelFocus(NULL)
{
}

CTavrelEngine::~CTavrelEngine() = default;

void CTavrelEngine::SetViewport(const RECT* pRect) { CEngine::SetViewport(pRect); }
void CTavrelEngine::SelectEngine(CEngine* pEngine) { CEngine::SelectEngine(pEngine); }
BOOL CTavrelEngine::CheckMouseWheel() { return m_pControlWheelFocus != NULL; }
void CTavrelEngine::OnMouseWheel(BOOL /*bForward*/, INT /*nLines*/, INT /*nScrollLines*/, WORD /*wKeyFlags*/) { }
void CTavrelEngine::InvalidateScreen() { }
void CTavrelEngine::UpdateTimers() { CEngine::UpdateTimers(); }
CUIManager* CTavrelEngine::GetManager() { return &m_cUIManager; }
LONG CTavrelEngine::GetSelectedCharacter() { return m_nSelectedCharacter; }
LONG CTavrelEngine::GetPickedCharacter() { return m_nPickedCharacter; }
void CTavrelEngine::SetSelectedCharacter(LONG nCharacter) { m_nSelectedCharacter = nCharacter; }
void CTavrelEngine::SetPickedCharacter(LONG nCharacter) { m_nPickedCharacter = nCharacter; }
void CTavrelEngine::SelectCharacter(LONG nCharacter) { m_nSelectedCharacter = nCharacter; }
void CTavrelEngine::OnPortraitLDblClk(LONG /*nCharacter*/) { }
void CTavrelEngine::UpdateContainerStatus(LONG /*nContainer*/, LONG /*nSlot*/) { }
void CTavrelEngine::UpdateCharacterStatus(LONG /*nCharacter*/) { }
void CTavrelEngine::OnRestButtonClick() { }
void CTavrelEngine::SetCursor(BYTE /*nCursor*/) { }
void CTavrelEngine::EnablePortraits(DWORD /*nPanel*/) { }
void CTavrelEngine::UpdateSideBarButtons() { }
void CTavrelEngine::EnablePortrait(DWORD /*nPanel*/, DWORD /*nControl*/, BOOL /*bEnable*/) { }
void CTavrelEngine::CleanUp() { }
void CTavrelEngine::SelectCharacterById(LONG /*nId*/) { }
void CTavrelEngine::UpdatePartyGoldStatus() { }
void CTavrelEngine::GetChatEditBoxStatus(CString& sText, LONG& nState)
{
    sText = "";
    nState = 0;
}
void CTavrelEngine::SetChatEditBoxStatus(const CString& /*sText*/, LONG /*nState*/) { }
BOOL CTavrelEngine::RetainAreaHover() { return FALSE; }

CString CTavrelEngine::FetchString(STRREF /*strref*/) { return CString(); }
void CTavrelEngine::DisplayText(CUIControlTextDisplay* /*pText*/, const char* /*szFormat*/, ...) { }
void CTavrelEngine::SetLabelText(CUIPanel* /*pPanel*/, DWORD /*nControl*/, const char* /*szFormat*/, ...) { }
void CTavrelEngine::SetLabelHighlight(CUIPanel* /*pPanel*/, DWORD /*nControl*/, BOOL /*bHighlight*/) { }
void CTavrelEngine::PlayGUISound(const CResRef& /*sound*/) { }
void CTavrelEngine::SwitchToScreen(BYTE /*nScreen*/) { }
