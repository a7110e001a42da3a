// CTavrelTessel: the multiplayer session, matchmaking and priority-packet hooks.
//
// The network layer, the matchmaking reporter and the voice-chat launcher call these on the
// thread they run on (the network thread for session events and packets). They hold no state of
// their own: they act through the session message layer (which locks itself), the game object's
// multiplayer settings, the reporter, the launcher and the ini file.
#include "CTavrelTessel.h"

#include <cstring>
#include <new>

#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Ini.h"

namespace {

// The name under which the game reports its sessions.
const char* const MATCHMAKING_GAME_NAME = "tk2vesk";

// The chat-history line when voice chat is switched on but its program is not here.
const char* const VOICE_CHAT_MISSING_TEXT = "Voice chat is not available on this system.";

// Talk-table texts the network layer shows for a session.
const STRREF STRREF_SESSION_TEXT1 = 10236;
const STRREF STRREF_SESSION_TEXT2 = 10245;
const STRREF STRREF_SESSION_TEXT3 = 10246;

BYTE* AllocReplyBuffer(DWORD nSize)
{
    return new (std::nothrow) BYTE[nSize];
}

} // namespace

BYTE* (*CTavrelTessel::s_pfnAllocMatchmakingReply)(DWORD nSize) = AllocReplyBuffer;

BOOL CTavrelTessel::IsTcpIpSession()
{
    INT nType = 0;
    return cNetwork.GetServiceProviderType(cNetwork.m_nServiceProvider, &nType)
        && nType == CNetwork::SERVICE_PROVIDER_TCPIP;
}

void CTavrelTessel::BroadcastProgressBar()
{
    // Every player's loading screen shows everybody's progress.
    if (cNetwork.GetSessionOpen()) {
        m_cTavrelMessage.SendProgressBarStatus(m_cProgressBar);
    }
}

void CTavrelTessel::OnMultiplayerSessionOpen(CString& sText1, CString& sText2, CString& sText3)
{
    const char* szIni = GetIniFileName();
    BOOL bTcpIp = IsTcpIpSession();
    BOOL bHosting = cNetwork.GetSessionHosting();

    if (bHosting && bTcpIp && GetPrivateProfileInt("GameSpy", "Enabled", 1, szIni) != 0) {
        cGameSpy.Start();
    }

    // Only the value 1 turns voice chat on.
    BOOL bVoiceChatMissing = FALSE;
    if (GetPrivateProfileInt("RogerWilco", "Enabled", 0, szIni) == 1 && bTcpIp) {
        if (bHosting) {
            bVoiceChatMissing = !cVoiceChat.StartHost();
        } else {
            CString sAddress;
            cNetwork.GetHostPlayerAddress(sAddress);
            if (!sAddress.IsEmpty()) {
                cVoiceChat.SetHostAddress(sAddress);
                bVoiceChatMissing = !cVoiceChat.StartClient();
            }
        }
    }

    STR_RES str;
    m_cTlkTable.Fetch(STRREF_SESSION_TEXT1, str);
    sText1 = str.szText;
    m_cTlkTable.Fetch(STRREF_SESSION_TEXT2, str);
    sText2 = str.szText;
    m_cTlkTable.Fetch(STRREF_SESSION_TEXT3, str);
    sText3 = str.szText;

    ClearChatMessages();
    if (bVoiceChatMissing) {
        // Once per session, after the clear, so the player sees it in the chat history.
        m_cTavrelMessage.m_cChatBuffer.AddMessage(CString(), CString(VOICE_CHAT_MISSING_TEXT));
        if (g_bLoggingOn) {
            g_logLine.Format("CTavrelTessel: %s\n", VOICE_CHAT_MISSING_TEXT);
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
    }
}

void CTavrelTessel::OnMultiplayerSessionClosing()
{
    // The message queue's second step on the game-loop thread closes the session.
    m_cTavrelMessage.m_bCloseRequested = TRUE;
}

void CTavrelTessel::OnMultiplayerSessionClosed()
{
    cGameSpy.SendHeartbeat(TRUE);
    cGameSpy.Stop();
    if (GetPrivateProfileInt("RogerWilco", "Enabled", 0, GetIniFileName()) == 1 && IsTcpIpSession()) {
        cVoiceChat.Stop();
    }
    // The message queue's second step takes the game back from the session.
    m_cTavrelMessage.m_bSessionEnded = TRUE;
}

// The three player hooks run on the network thread: they only record the event, which the
// message pass carries out on the game loop (CTavrelMessage::HandleSessionEvents), where the
// settings and the game's flags are touched.
void CTavrelTessel::OnMultiplayerPlayerJoin(DWORD /*dwPlayerId*/, const CString& sName)
{
    if (!cNetwork.GetSessionOpen() || !cNetwork.GetSessionHosting()) {
        return;
    }
    m_cTavrelMessage.RecordPlayerJoined(sName);
}

void CTavrelTessel::OnMultiplayerPlayerVisible(DWORD dwPlayerId)
{
    if (!cNetwork.GetSessionOpen() || !cNetwork.GetSessionHosting()) {
        return;
    }
    m_cTavrelMessage.RecordPlayerVisible(dwPlayerId);
}

void CTavrelTessel::OnMultiplayerLeave(DWORD dwPlayerId, const CString& sName)
{
    if (!cNetwork.GetSessionOpen()) {
        return;
    }
    // The slot is taken now: the network empties it once the hook returns.
    const INT nSlot = cNetwork.FindPlayerLocationByID(dwPlayerId, FALSE);
    if (cNetwork.GetSessionHosting()) {
        INT nHostLocation = cNetwork.GetLocalPlayerLocation();
        if (nHostLocation == -1 && (!cNetwork.GetSessionOpen() || !cNetwork.GetSessionHosting())) {
            // The game loop closed the session since the checks above: closing marks the session
            // shut before it empties the player table, so the missing slot is the close, not a fault.
            return;
        }
        TESSEL_ASSERT_MSG(
            nHostLocation != -1, "CTavrelTessel::OnMultiplayerLeave: Can't find host player slot!\n");
    }
    m_cTavrelMessage.RecordPlayerLeft(dwPlayerId, sName, nSlot);
}

BOOL CTavrelTessel::IsPriorityMessage(const BYTE* pData, DWORD nSize)
{
    return m_cMessageHandler.IsPriorityMessage(pData, nSize);
}

BYTE CTavrelTessel::OnMatchmakingQuery(BYTE nQuery, BYTE** ppData, DWORD* pnSize)
{
    if (ppData == NULL || pnSize == NULL) {
        return FALSE;
    }
    *ppData = NULL;
    *pnSize = 0;

    CString sReply;
    switch (nQuery) {
    case 0:
        m_cTavrelMessage.BuildQueryBasicReply(sReply);
        break;
    case 1:
        m_cTavrelMessage.BuildQueryInfoReply(sReply);
        break;
    case 2:
        m_cTavrelMessage.BuildQueryRulesReply(sReply);
        break;
    case 3:
        m_cTavrelMessage.BuildQueryPlayersReply(sReply);
        break;
    default:
        return FALSE;
    }

    DWORD nSize = static_cast<DWORD>(sReply.GetLength());
    if (nSize == 0) {
        return TRUE;
    }
    // The reporter owns the buffer and frees it with delete[]. The text goes without its
    // terminating zero. A reply that cannot be allocated is no reply.
    BYTE* pBuffer = s_pfnAllocMatchmakingReply(nSize);
    if (pBuffer == NULL) {
        return FALSE;
    }
    memcpy(pBuffer, static_cast<const char*>(sReply), nSize);
    *ppData = pBuffer;
    *pnSize = nSize;
    return TRUE;
}

WORD CTavrelTessel::GetMatchmakingPort()
{
    const char* szIni = GetIniFileName();
    // "Enabled" is compared as a 16-bit number, so 65537 counts as 1.
    if (static_cast<WORD>(GetPrivateProfileInt("GameSpy", "Enabled", 1, szIni)) == 1) {
        return static_cast<WORD>(GetPrivateProfileInt("GameSpy", "Port", 0, szIni));
    }
    return 0;
}

WORD CTavrelTessel::GetNetworkPort()
{
    return static_cast<WORD>(GetPrivateProfileInt("Multiplayer", "Port", 0, GetIniFileName()));
}

void CTavrelTessel::GetMatchmakingGameName(CString& sName)
{
    sName = MATCHMAKING_GAME_NAME;
}

void CTavrelTessel::GetMatchmakingSecretKey(CString& sKey)
{
    // The key is the player's setting: none is built into the program, and it is never logged
    // nor written back.
    char szKey[128] = { 0 };
    GetPrivateProfileString("GameSpy", "Secret Key", "", szKey, sizeof(szKey), GetIniFileName());
    sKey = szKey;
}

void CTavrelTessel::ClearChatMessages()
{
    m_cTavrelMessage.m_cChatBuffer.ClearMessages();
    // The world screen, the lobby's two chat displays and the world map start their counts
    // again; a screen that does not exist is skipped.
    if (m_pEngineWorld != NULL) {
        m_pEngineWorld->ResetChatLines();
    }
    if (m_pEngineMultiPlayer != NULL) {
        m_pEngineMultiPlayer->ClearChatDisplays();
    }
    if (m_pEngineWorldMap != NULL) {
        m_pEngineWorldMap->ResetChatDisplay();
    }
}
