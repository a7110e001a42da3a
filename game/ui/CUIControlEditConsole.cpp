// CUIControlEditConsole (see the header).
#include "CUIControlEditConsole.h"

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "lua/CPlLua.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "TsUtil.h"
#include "UISharedHelpers.h"
#include "win32/Ini.h"

const char* const CUIControlEditConsole::INI_SECTION = "Lua Edit";
const char* const CUIControlEditConsole::NOT_CONNECTED = "You are not connected to multiplayer.";

namespace {

// The read buffer of one history entry: at most 127 characters come back.
constexpr DWORD HISTORY_READ_SIZE = 128;

// "String0" with its last character replaced by the entry's digit.
CString HistoryKey(int n)
{
    CString sKey("String0");
    sKey.SetAt(sKey.GetLength() - 1, static_cast<char>('0' + n));
    return sKey;
}

const char* IniFile()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetIniFileName() : ".\\Tavrel.ini";
}

BOOL SessionOpen()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
}

void ShowNotConnected(CScreenWorld* pWorld)
{
    if (pWorld != NULL) {
        pWorld->DisplayText(CString(""), CString(CUIControlEditConsole::NOT_CONNECTED), -1, FALSE);
    }
}

} // namespace

CUIControlEditConsole::CUIControlEditConsole(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, TRUE)
    , m_bDebugDump(0)
    , m_nDebugObjectId(CGameObjectArray::INVALID_INDEX)
{
    // Enter keeps the keyboard: the line holds it for as long as it is up.
    m_bDropFocusOnEnter = FALSE;
    m_nHistoryCount = 10;
    for (int n = 0; n < 10; n++) {
        char szEntry[HISTORY_READ_SIZE] = {};
        GetPrivateProfileString(INI_SECTION, HistoryKey(n), "", szEntry, HISTORY_READ_SIZE, IniFile());
        m_aHistory[n] = szEntry;
    }
    if (!m_aHistory[0].IsEmpty()) {
        m_sText = m_aHistory[0];
    }
}

CUIControlEditConsole::~CUIControlEditConsole() = default;

void CUIControlEditConsole::KillFocus()
{
    CUIControlEdit::KillFocus();
    // Closing the line takes the keyboard from it too (StopConsoleInput clears the flag first, so
    // that call ends here).
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
    if (pWorld != NULL && pWorld->m_bConsoleInputActive != 0
        && pWorld->GetTopPopupId() == static_cast<LONG>(CScreenWorld::PANEL_CONSOLE)) {
        pWorld->StopConsoleInput();
    }
}

void CUIControlEditConsole::SaveHistory()
{
    for (int n = 0; n < 10; n++) {
        WritePrivateProfileString(INI_SECTION, HistoryKey(n), m_aHistory[n], IniFile());
    }
}

BOOL CUIControlEditConsole::IsPlayerName(const CString& sName)
{
    if (sName.IsEmpty() || g_pTessel == NULL) {
        return FALSE;
    }
    CNetwork& network = g_pTessel->cNetwork;
    for (INT nSlot = 0; nSlot < CNetwork::MAX_PLAYERS; nSlot++) {
        if (network.GetPlayerID(nSlot) == 0) { // visible players only
            continue;
        }
        CString sPlayer;
        network.GetPlayerName(nSlot, sPlayer);
        if (sPlayer == sName) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CUIControlEditConsole::IsChat(const CString& sLine, CString& sSend)
{
    // The prefix is compared byte for byte over its length; an empty prefix makes every line chat.
    const CString sPrefix = CTavrelEngine::FetchString(STRREF_CHAT_PREFIX);
    if (sLine.GetLength() >= sPrefix.GetLength() && sLine.Left(sPrefix.GetLength()) == sPrefix) {
        sSend = sLine.Mid(sPrefix.GetLength());
        return TRUE;
    }
    const int nColon = DBCSFind(sLine, ':', 0);
    if (nColon >= 0 && IsPlayerName(sLine.Left(nColon))) {
        sSend = sLine;
        return TRUE;
    }
    return FALSE;
}

void CUIControlEditConsole::OnEditReturn(CString sText)
{
    SaveHistory();
    // The line is taken: the field starts empty for the next one (the history keeps it, and the
    // arrow keys bring it back).
    SetText(CString());
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;

    if (m_bDebugDump) {
        COmnGame* pGame = UIShared::Game();
        if (m_nDebugObjectId == CGameObjectArray::INVALID_INDEX) {
            CGameArea* pArea = pGame != NULL ? pGame->GetVisibleArea() : NULL;
            if (pArea != NULL) {
                pArea->DebugDump(sText, TRUE);
            }
        } else {
            if (pGame == NULL) {
                return;
            }
            CGameObject* pObject = NULL;
            const BYTE nResult = pGame->GetObjectArray().GetShare(
                m_nDebugObjectId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
            if (nResult != CGameObjectArray::SUCCESS) {
                // The mode stays on until a line succeeds.
                return;
            }
            if (pObject != NULL) {
                pObject->DebugDump(sText, TRUE);
            }
            pGame->GetObjectArray().ReleaseShare(m_nDebugObjectId, CGameObjectArray::THREAD_ASYNCH, -1);
        }
        m_bDebugDump = 0;
        m_nDebugObjectId = CGameObjectArray::INVALID_INDEX;
        if (pWorld != NULL) {
            pWorld->StopConsoleInput();
        }
        return;
    }

    CString sSend;
    if (IsChat(sText, sSend)) {
        if (SessionOpen() && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->GetTavrelMessage()->SendChatMessage(sSend);
        } else {
            ShowNotConnected(pWorld);
        }
        return;
    }
    if (pWorld != NULL) {
        pWorld->DisplayText(CString(""), sText, -1, FALSE);
    }
    CPlLua::DoString(sText);
}
