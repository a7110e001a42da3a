// The connection screen's controls (see UIControlsConnection.h) and their creators.
#include "UIControlsConnection.h"

#include <new>

#include "COmnGame.h"
#include "CScreenConnection.h"
#include "CScreenLoad.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

constexpr BYTE MOUSE_LBUTTON = CUIControlButton::MOUSE_LBUTTON;
// The entry for a control is its id minus 4, so id 9 is entry 5, 115200. The caption and the
// stored rate both come from this table, so its order has to follow the control ids 4 to 11, and
// adding a rate means widening the id checks that guard it.
const DWORD BAUD_RATES[] = { 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };

// Looks the screen up through the global game object on each call, so no control keeps a pointer
// to it. A missing game object and a missing screen both end as NULL and trip the same assertion.
CScreenConnection* Connection()
{
    CScreenConnection* pConnection = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineConnection : NULL;
    TESSEL_ASSERT(pConnection != NULL);
    return pConnection;
}

// A NULL panel gives 0xFFFFFFFF, which no Place in this file lists, so a control without a panel
// fails its place check and is not taken for one on panel 0.
DWORD PanelId(CUIPanel* pPanel)
{
    return pPanel != NULL ? pPanel->m_nID : static_cast<DWORD>(-1);
}

// The place (panel, control) is one of the pairs listed.
struct Place {
    DWORD nPanel;
    // Both ends of the range are inclusive: { 1, 0, 3 } stands for controls 0, 1, 2 and 3 of panel
    // 1, and a single control repeats its id, as in { 1, 10, 10 }.
    DWORD nFirst;
    DWORD nLast;
};

// The constructors call this inside their assertions to pin each class to the panels and ids it
// was written for. The click handlers then calculate with the control id, so placing a class on a
// new control means extending its list and checking that arithmetic as well.
BOOL IsAt(CUIPanel* pPanel, DWORD nId, std::initializer_list<Place> places)
{
    const DWORD nPanel = PanelId(pPanel);
    for (const Place& p : places) {
        if (p.nPanel == nPanel && p.nFirst <= nId && nId <= p.nLast) {
            return TRUE;
        }
    }
    return FALSE;
}

// A NULL record gives 0xFFFFFFFF. That lies above every listed range, and the constructors that
// choose a caption by id then fall through to their default.
DWORD IdOf(const CHU_CONTROL* p)
{
    return p != NULL ? p->nId : static_cast<DWORD>(-1);
}

// Without a g_pTessel the answer is FALSE, so the join goes ahead with no question.
BOOL ConfirmQuestions()
{
    return g_pTessel != NULL && g_pTessel->m_bConfirmQuestions;
}

} // namespace

// ---- main panel ---------------------------------------------------------------------------------

CUIControlButtonConnectionProtocol::CUIControlButtonConnectionProtocol(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 0, 0, 0 } }));
    SetText(CTavrelEngine::FetchString(13962));
}

CUIControlButtonConnectionProtocol::~CUIControlButtonConnectionProtocol() = default;

void CUIControlButtonConnectionProtocol::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    // TRUE makes the lock take m_csRender at once, and its destructor releases it on return. The
    // popup is therefore summoned as one step for code that takes the same section, such as
    // rendering. The other handlers that lock follow this pattern.
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->SummonPopup(CScreenConnection::PANEL_PROTOCOL);
}

CUIControlButtonConnectionBack::CUIControlButtonConnectionBack(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 0, 1, 1 } }));
    SetText(CTavrelEngine::FetchString(13727));
}

CUIControlButtonConnectionBack::~CUIControlButtonConnectionBack() = default;

void CUIControlButtonConnectionBack::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->OnBackButtonClick();
}

CUIControlButtonConnectionCreateGame::CUIControlButtonConnectionCreateGame(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 0, 2, 2 } }));
    SetText(CTavrelEngine::FetchString(13963));
}

CUIControlButtonConnectionCreateGame::~CUIControlButtonConnectionCreateGame() = default;

void CUIControlButtonConnectionCreateGame::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->SummonPopup(CScreenConnection::PANEL_CREATE_GAME);
}

CUIControlButtonConnectionJoinGame::CUIControlButtonConnectionJoinGame(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 0, 3, 3 } }));
    SetText(CTavrelEngine::FetchString(13964));
}

CUIControlButtonConnectionJoinGame::~CUIControlButtonConnectionJoinGame() = default;

void CUIControlButtonConnectionJoinGame::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    // When questions are on, the click does not join: it only puts up a message popup with two
    // buttons, and the join is left to whatever the answer triggers in the screen.
    if (ConfirmQuestions()) {
        // The state, the text and both captions are stored before SummonPopup, so the popup comes
        // up with its own contents and not those of an earlier message. Button index 0 is control
        // id 1, because CUIControlButtonConnectionError subtracts 1 from its id before reporting a
        // click.
        pScreen->m_nErrorState = 7;
        pScreen->m_strErrorText = 20624;
        pScreen->SetErrorButtonText(0, 20625);
        pScreen->SetErrorButtonText(1, 13727);
        pScreen->SummonPopup(CScreenConnection::PANEL_MESSAGE_2);
    } else {
        pScreen->OnJoinGameButtonClick();
    }
}

// ---- protocol popup -------------------------------------------------------------------------------

CUIControlButtonConnectionProtocolChoice::CUIControlButtonConnectionProtocolChoice(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    const DWORD nId = IdOf(pControlInfo);
    TESSEL_ASSERT(IsAt(pPanel, nId, { { 1, 0, 3 }, { 1, 10, 10 } }));
    static const STRREF CAPTIONS[] = { 13967, 13968, 13969, 13970 };
    // Ids 0 to 3 take their caption from the table. Control 10 of the same panel, and a missing
    // record, take string 8156; the test also keeps the index inside the four entries.
    SetText(CTavrelEngine::FetchString(nId < 4 ? CAPTIONS[nId] : 8156));
}

CUIControlButtonConnectionProtocolChoice::~CUIControlButtonConnectionProtocolChoice() = default;

void CUIControlButtonConnectionProtocolChoice::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Control 10 shares this class but chooses no protocol, so its click is dropped here. Without
    // this test it would store protocol 11.
    if (m_nID > 3) {
        return;
    }
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    // Protocols are numbered from 1 while the controls start at 0: the button with id 2 stores 3.
    // The panel is updated afterwards so that it can reflect the new choice.
    pScreen->m_nProtocol = static_cast<INT>(m_nID) + 1;
    pScreen->UpdatePopupPanel(PanelId(m_pPanel));
}

CUIControlButtonConnectionCancel::CUIControlButtonConnectionCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // One class serves the cancel button of nine popups, each with its own control id. A new popup
    // that reuses it needs its pair added here.
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo),
        { { 1, 5, 5 }, { 3, 5, 5 }, { 4, 14, 14 }, { 5, 2, 2 }, { 6, 6, 6 }, { 7, 0, 0 }, { 8, 6, 6 },
            { 11, 3, 3 }, { 12, 2, 2 } }));
    SetText(CTavrelEngine::FetchString(13727));
}

CUIControlButtonConnectionCancel::~CUIControlButtonConnectionCancel() = default;

void CUIControlButtonConnectionCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    // No id is handed over, so the screen has to work out from its own state which popup is being
    // cancelled. This handler does not take m_csRender, so OnCancelButtonClick must not count on
    // the caller holding it.
    Connection()->OnCancelButtonClick();
}

CUIControlButtonConnectionDone::CUIControlButtonConnectionDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // These are the popups of the cancel button except panel 6, which has no done button; that
    // panel goes on through the new game and load game buttons instead.
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo),
        { { 1, 6, 6 }, { 3, 6, 6 }, { 4, 15, 15 }, { 5, 3, 3 }, { 7, 1, 1 }, { 8, 7, 7 }, { 11, 4, 4 },
            { 12, 3, 3 } }));
    SetText(CTavrelEngine::FetchString(11973));
}

CUIControlButtonConnectionDone::~CUIControlButtonConnectionDone() = default;

void CUIControlButtonConnectionDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    // As with cancel, the screen is not told which popup the click came from, and the call is made
    // without m_csRender held by this handler.
    Connection()->OnDoneButtonClick();
}

CUIControlButtonConnectionProtocolOptions::CUIControlButtonConnectionProtocolOptions(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 1, 9, 9 } }));
    SetText(CTavrelEngine::FetchString(17385));
}

CUIControlButtonConnectionProtocolOptions::~CUIControlButtonConnectionProtocolOptions() = default;

void CUIControlButtonConnectionProtocolOptions::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    // A protocol without options makes the click do nothing; the button itself does not look at
    // m_nProtocol.
    if (pScreen->HasProtocolOptions()) {
        pScreen->SummonProtocolOptions();
    }
}

// ---- serial popup ---------------------------------------------------------------------------------

CUIControlButtonConnectionSerialPort::CUIControlButtonConnectionSerialPort(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    const DWORD nId = IdOf(pControlInfo);
    TESSEL_ASSERT(IsAt(pPanel, nId, { { 4, 0, 3 } }));
    CString sCaption;
    // The caption and the stored port use the same id plus 1, so the button with id 2 reads COM3
    // and stores 3. Change one and the other has to follow.
    sCaption.Format("COM%d", static_cast<int>(nId) + 1);
    SetText(sCaption);
}

CUIControlButtonConnectionSerialPort::~CUIControlButtonConnectionSerialPort() = default;

void CUIControlButtonConnectionSerialPort::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->m_nSerialPort = static_cast<INT>(m_nID) + 1;
    // The refresh goes to the popup on top, found anew here, and is skipped when no popup is open;
    // the chosen port is stored either way.
    if (CUIPanel* pTop = pScreen->GetTopPopup()) {
        pScreen->UpdatePopupPanel(pTop->m_nID);
    }
}

CUIControlButtonConnectionBaudRate::CUIControlButtonConnectionBaudRate(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    const DWORD nId = IdOf(pControlInfo);
    TESSEL_ASSERT(IsAt(pPanel, nId, { { 4, 4, 11 } }));
    CString sCaption;
    // The range test comes before the subtraction because the id is unsigned: id 3 minus 4 would
    // wrap to a huge index. An id outside 4 to 11 gets the caption 0.
    sCaption.Format("%d", static_cast<int>(nId >= 4 && nId <= 11 ? BAUD_RATES[nId - 4] : 0));
    SetText(sCaption);
}

CUIControlButtonConnectionBaudRate::~CUIControlButtonConnectionBaudRate() = default;

void CUIControlButtonConnectionBaudRate::OnLButtonClick(int /*x*/, int /*y*/)
{
    // The same range as in the constructor, tested before the table is read, so a stray id leaves
    // the stored rate as it was.
    if (m_nID < 4 || m_nID > 11) {
        return;
    }
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->m_nSerialBaudRate = static_cast<INT>(BAUD_RATES[m_nID - 4]);
    if (CUIPanel* pTop = pScreen->GetTopPopup()) {
        pScreen->UpdatePopupPanel(pTop->m_nID);
    }
}

// ---- host popup -----------------------------------------------------------------------------------

CUIControlButtonConnectionNewGame::CUIControlButtonConnectionNewGame(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 6, 10, 10 } }));
    SetText(CTavrelEngine::FetchString(13728));
}

CUIControlButtonConnectionNewGame::~CUIControlButtonConnectionNewGame() = default;

void CUIControlButtonConnectionNewGame::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->OnNewGameButtonClick();
}

CUIControlButtonConnectionLoadGame::CUIControlButtonConnectionLoadGame(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 6, 11, 11 } }));
    SetText(CTavrelEngine::FetchString(13729));
}

CUIControlButtonConnectionLoadGame::~CUIControlButtonConnectionLoadGame() = default;

void CUIControlButtonConnectionLoadGame::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    // The load screen's two filters are set before OnLoadGameButtonClick, so they are in place
    // when the screen moves on to loading. They are opposites: with an expansion game only
    // expansion saves are asked for, otherwise those are hidden. No game object counts as no
    // expansion.
    if (CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad) {
        COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
        const BOOL bExpansion = pGame != NULL && pGame->m_bExpansion != 0;
        pLoad->m_bExpansionGamesOnly = bExpansion;
        pLoad->m_bHideExpansionGames = !bExpansion;
    }
    pScreen->OnLoadGameButtonClick();
}

CUIControlButtonConnectionLoadOtherGame::CUIControlButtonConnectionLoadOtherGame(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 6, 15, 15 } }));
    SetText(CTavrelEngine::FetchString(66198));
}

CUIControlButtonConnectionLoadOtherGame::~CUIControlButtonConnectionLoadOtherGame() = default;

void CUIControlButtonConnectionLoadOtherGame::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    if (CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad) {
        // The filters are fixed here and do not depend on the current game. During an expansion
        // game this gives the reverse of the load game button; without the expansion both buttons
        // set the same pair.
        pLoad->m_bExpansionGamesOnly = FALSE;
        pLoad->m_bHideExpansionGames = TRUE;
    }
    pScreen->OnLoadGameButtonClick();
}

// ---- message popups and popup 21 ------------------------------------------------------------------

CUIControlButtonConnectionError::CUIControlButtonConnectionError(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // Panel 23 has three buttons, the other message panels two. No caption is set here, since the
    // texts change with each message; the screen receives them through SetErrorButtonText.
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 19, 1, 2 }, { 20, 1, 2 }, { 22, 1, 2 }, { 23, 1, 3 } }));
}

CUIControlButtonConnectionError::~CUIControlButtonConnectionError() = default;

void CUIControlButtonConnectionError::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Turns control ids 1 to 3 into button indexes 0 to 2, the numbering that SetErrorButtonText
    // uses as well. The index alone does not say which message was answered; m_nErrorState holds
    // that.
    Connection()->OnErrorButtonClick(static_cast<INT>(m_nID) - 1);
}

CUIControlButtonConnectionOpenSession::CUIControlButtonConnectionOpenSession(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    const DWORD nId = IdOf(pControlInfo);
    TESSEL_ASSERT(IsAt(pPanel, nId, { { 21, 1, 3 } }));
    // The caption of id 3, and the fallback for any other id that is neither 1 nor 2.
    STRREF strText = 13906;
    if (nId == 1) {
        strText = 13728;
    } else if (nId == 2) {
        CScreenConnection* pScreen = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineConnection : NULL;
        // The mode is read while the button is being built, so m_bArenaMode must be set before the
        // panel is created to get string 4383. The screen is fetched directly and not through
        // Connection(), so a missing one is accepted here without an assertion and gives 13729.
        strText = pScreen != NULL && pScreen->m_bArenaMode ? 4383 : 13729;
    }
    SetText(CTavrelEngine::FetchString(strText));
}

CUIControlButtonConnectionOpenSession::~CUIControlButtonConnectionOpenSession() = default;

void CUIControlButtonConnectionOpenSession::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenConnection* pScreen = Connection();
    // Each id has its own method on the screen, and other ids are ignored. This handler takes no
    // render lock around the calls.
    switch (m_nID) {
    case 1:
        pScreen->OnOpenSessionNewGame();
        break;
    case 2:
        pScreen->OnOpenSessionLoadGame();
        break;
    case 3:
        pScreen->OnOpenSessionCancel();
        break;
    default:
        break;
    }
}

// ---- lists ----------------------------------------------------------------------------------------

CUIControlTextDisplayConnectionModems::CUIControlTextDisplayConnectionModems(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 3, 2, 2 } }));
    SetNeedMouseMove();
}

CUIControlTextDisplayConnectionModems::~CUIControlTextDisplayConnectionModems() = default;

void CUIControlTextDisplayConnectionModems::OnItemSelected(LONG nItemData)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    // The item data is stored as it comes, so the code that fills the list has to attach the modem
    // index to each item. The panel is then updated with the new choice.
    pScreen->m_nModemIndex = nItemData;
    pScreen->UpdatePopupPanel(PanelId(m_pPanel));
}

CUIControlTextDisplayConnectionAddressSessions::CUIControlTextDisplayConnectionAddressSessions(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 5, 6, 6 } }));
    SetNeedMouseMove();
}

CUIControlTextDisplayConnectionAddressSessions::~CUIControlTextDisplayConnectionAddressSessions() = default;

void CUIControlTextDisplayConnectionAddressSessions::OnItemSelected(LONG nItemData)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    // Unlike the modem list, this handler stores nothing and asks for no panel update itself; both
    // are up to SelectAddressSession. The session list on panel 11 works the same way with
    // SelectSession.
    pScreen->SelectAddressSession(nItemData);
}

CUIControlTextDisplayConnectionSessions::CUIControlTextDisplayConnectionSessions(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo), { { 11, 1, 1 } }));
    SetNeedMouseMove();
}

CUIControlTextDisplayConnectionSessions::~CUIControlTextDisplayConnectionSessions() = default;

void CUIControlTextDisplayConnectionSessions::OnItemSelected(LONG nItemData)
{
    CScreenConnection* pScreen = Connection();
    CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
    pScreen->SelectSession(nItemData);
}

// ---- the text field -------------------------------------------------------------------------------

const char* CUIControlEditConnection::IniKeyOf(BYTE nEditType)
{
    // These strings are the key names in the ini file, so renaming one loses the values players
    // have already saved. NULL marks an unknown type, and both callers test for it before touching
    // the file.
    switch (nEditType) {
    case EDIT_SESSION_NAME:
        return "Session Name";
    case EDIT_SESSION_PASSWORD:
        return "Session Password";
    case EDIT_PLAYER_NAME:
        return "Player Name";
    case EDIT_TCPIP_ADDRESS:
        return "TCP/IP Address";
    case EDIT_PHONE_NUMBER:
        return "Phone Number";
    default:
        return NULL;
    }
}

// The edit type comes from the creator's arguments and not from the control id. Fields of the same
// type share one ini key, so text entered in one popup becomes the starting text of a like field
// built later.
CUIControlEditConnection::CUIControlEditConnection(
    CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BYTE nEditType)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
    , m_nEditType(nEditType)
{
    TESSEL_ASSERT(IsAt(pPanel, IdOf(pControlInfo),
        { { 5, 1, 1 }, { 6, 0, 1 }, { 6, 4, 4 }, { 7, 2, 2 }, { 8, 5, 5 }, { 12, 1, 1 } }));
    const char* szKey = IniKeyOf(nEditType);
    TESSEL_ASSERT(szKey != NULL);
    if (szKey == NULL || g_pTessel == NULL) {
        return;
    }
    char szValue[129] = {};
    // The size passed is 128 and counts the terminator, so at most 127 characters of the saved
    // value are used. A missing key gives the empty default.
    GetPrivateProfileString("Multiplayer", szKey, "", szValue, sizeof(szValue) - 1, g_pTessel->GetIniFileName());
    // With nothing saved, the field keeps whatever text the base class gave it.
    if (szValue[0] != '\0') {
        SetText(CString(szValue));
    }
}

CUIControlEditConnection::~CUIControlEditConnection() = default;

void CUIControlEditConnection::OnKeyDown(WORD nKey)
{
    // The base class handles the key first, so the panel update below sees the field's text after
    // the key and not before it.
    CUIControlEdit::OnKeyDown(nKey);
    CScreenConnection* pScreen = Connection();
    if (pScreen == NULL) {
        return;
    }
    // On the address popup any key drops the session picked from the list, whether or not it
    // changes the text. A hand-typed address and a chosen session thus do not stand side by side.
    if (PanelId(m_pPanel) == CScreenConnection::PANEL_ADDRESS) {
        pScreen->m_nSessionIndex = -1;
    }
    pScreen->UpdatePopupPanel(PanelId(m_pPanel));
}

void CUIControlEditConnection::OnEditReturn(CString sText)
{
    const char* szKey = IniKeyOf(m_nEditType);
    TESSEL_ASSERT(szKey != NULL);
    if (szKey != NULL && g_pTessel != NULL) {
        // The value is written only here, when the entry is confirmed, and not on each key. It
        // goes to the section and key the constructor reads.
        WritePrivateProfileString("Multiplayer", szKey, sText, g_pTessel->GetIniFileName());
    }
}

// ---- registration ---------------------------------------------------------------------------------

namespace {

CUIControlBase* CreateEditConnection(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args)
{
    // The record lives on the stack and is gone when this function returns, so the control must
    // not keep the pointer it is constructed with.
    CHU_CONTROL_EDIT record;
    if (!ReadUIControlRecord(controlInfo, record)) {
        return NULL;
    }
    // The template creator has no place for the edit type, hence this function of its own: the
    // type is args.n[0], cut to a byte. Both an unreadable record and a failed allocation give
    // NULL, so the caller has to expect it.
    return new (std::nothrow) CUIControlEditConnection(pPanel, &record, static_cast<BYTE>(args.n[0]));
}

// The name and the type are separate, and the compiler does not check that they agree: a wrong
// string still builds but ties that name to another class.
template <class T> void Register(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

} // namespace

void RegisterConnectionUIControls()
{
    // Has to run before a panel asks for one of these classes by name. A new control class needs
    // its own line here, or its name stays unknown to the creator table.
    Register<CUIControlButtonConnectionProtocol>("CUIControlButtonConnectionProtocol");
    Register<CUIControlButtonConnectionBack>("CUIControlButtonConnectionBack");
    Register<CUIControlButtonConnectionCreateGame>("CUIControlButtonConnectionCreateGame");
    Register<CUIControlButtonConnectionJoinGame>("CUIControlButtonConnectionJoinGame");
    Register<CUIControlButtonConnectionProtocolChoice>("CUIControlButtonConnectionProtocolChoice");
    Register<CUIControlButtonConnectionCancel>("CUIControlButtonConnectionCancel");
    Register<CUIControlButtonConnectionDone>("CUIControlButtonConnectionDone");
    Register<CUIControlButtonConnectionProtocolOptions>("CUIControlButtonConnectionProtocolOptions");
    Register<CUIControlTextDisplayConnectionModems>("CUIControlTextDisplayConnectionModems");
    Register<CUIControlButtonConnectionSerialPort>("CUIControlButtonConnectionSerialPort");
    Register<CUIControlButtonConnectionBaudRate>("CUIControlButtonConnectionBaudRate");
    // The one class here with a creator of its own, because its constructor takes an edit type as
    // a third argument.
    RegisterUIControlCreator("CUIControlEditConnection", &CreateEditConnection);
    Register<CUIControlTextDisplayConnectionAddressSessions>("CUIControlTextDisplayConnectionAddressSessions");
    Register<CUIControlButtonConnectionNewGame>("CUIControlButtonConnectionNewGame");
    Register<CUIControlButtonConnectionLoadGame>("CUIControlButtonConnectionLoadGame");
    Register<CUIControlButtonConnectionLoadOtherGame>("CUIControlButtonConnectionLoadOtherGame");
    Register<CUIControlTextDisplayConnectionSessions>("CUIControlTextDisplayConnectionSessions");
    Register<CUIControlButtonConnectionError>("CUIControlButtonConnectionError");
    Register<CUIControlButtonConnectionOpenSession>("CUIControlButtonConnectionOpenSession");
}
