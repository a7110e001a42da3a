// CTavrelMessage: TEMPORARY stand-in of the session message layer (the messages-and-network issue;
// its message families: a later issue: multiplayer session services; see the header).
#include "CTavrelMessage.h"

#include "CProgressBar.h"
#include "CTessel.h"
#include "CStandInLog.h"
#include "CTessel.h"
#include "win32/Ini.h"

CTavrelMessage::CTavrelMessage()
    : m_bCloseRequested(FALSE)
    , m_bSessionEnded(FALSE)
    , m_sBasicReply("\\gamename\\tk2vesk\\gamever\\1.0\\location\\0")
    , m_sInfoReply("\\hostname\\Tavrel\\hostport\\0\\mapname\\AR0001\\")
    , m_sRulesReply("\\FrameRate\\30\\PartyReputation\\10\\")
    , m_sPlayersReply("\\player_0\\Tavrel\\team_0\\0")
    , m_sLocalPlayerName("Player")
{
}

CTavrelMessage::~CTavrelMessage() = default;

void CTavrelMessage::SendVersion(const CString& sPlayerName)
{
    CStandInLog::Add("CTavrelMessage::SendVersion %s", static_cast<const char*>(sPlayerName));
}

void CTavrelMessage::SendSettings(const CString& sPlayerName)
{
    CStandInLog::Add("CTavrelMessage::SendSettings %s", static_cast<const char*>(sPlayerName));
}

void CTavrelMessage::MarkPlayerDeparted(DWORD dwPlayerId)
{
    CStandInLog::Add("CTavrelMessage::MarkPlayerDeparted %lu", dwPlayerId);
}

void CTavrelMessage::SendProgressBarStatus(const CProgressBar& cProgress)
{
    CStandInLog::Add("CTavrelMessage::SendProgressBarStatus %ld %ld",
        static_cast<long>(cProgress.m_nActionProgress.load()), static_cast<long>(cProgress.m_nActionTarget.load()));
}

void CTavrelMessage::SendSignal(BYTE nSignalType, BYTE nSignal)
{
    CStandInLog::Add("CTavrelMessage::SendSignal %c %c", nSignalType, nSignal);
}

void CTavrelMessage::SendChatMessage(const CString& sLine)
{
    CStandInLog::Add("CTavrelMessage::SendChatMessage %s", static_cast<const char*>(sLine));
    m_cChatBuffer.AddMessage(m_sLocalPlayerName, sLine);
}

void CTavrelMessage::GetBasicQueryReply(CString& sReply)
{
    sReply = m_sBasicReply;
}

void CTavrelMessage::GetInfoQueryReply(CString& sReply)
{
    sReply = m_sInfoReply;
}

void CTavrelMessage::GetRulesQueryReply(CString& sReply)
{
    sReply = m_sRulesReply;
}

void CTavrelMessage::GetPlayersQueryReply(CString& sReply)
{
    sReply = m_sPlayersReply;
}

// ---- areas (area loading) ----
void CTavrelMessage::SendLoadAreaNotice(const CString& sArea, WORD nType, WORD nCode)
{
    CStandInLog::Add("CTavrelMessage::SendLoadAreaNotice %s %u %u", static_cast<const char*>(sArea),
        static_cast<unsigned>(nType), static_cast<unsigned>(nCode));
}

BOOL CTavrelMessage::DemandResourceFromServer(const CString& sName, WORD nType, BOOL bSend, BOOL bWait)
{
    CStandInLog::Add("CTavrelMessage::DemandResourceFromServer %s %u %d %d", static_cast<const char*>(sName),
        static_cast<unsigned>(nType), bSend ? 1 : 0, bWait ? 1 : 0);
    if (g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen() || g_pTessel->cNetwork.GetSessionHosting()) {
        return FALSE;
    }
    if (m_aDemandAnswers.empty()) {
        return TRUE;
    }
    const BOOL bAnswer = m_aDemandAnswers.front();
    m_aDemandAnswers.pop_front();
    return bAnswer;
}
// ---- end areas ----

void CTavrelMessage::LoadClientTimeout()
{
    if (g_pTessel == nullptr) {
        return;
    }
    const UINT nTimeout = GetPrivateProfileInt("Multiplayer", "Client Timeout", 200, g_pTessel->GetIniFileName());
    m_nClientTimeout = (nTimeout <= 30 || nTimeout >= 10000) ? 200 : nTimeout;
}
// ---- world clock ----

void CTavrelMessage::RequestTimeChange(DWORD nDelta)
{
    CStandInLog::Add("CTavrelMessage::RequestTimeChange %u", static_cast<unsigned>(nDelta));
}

void CTavrelMessage::TimeSynchronize(DWORD nTime, BOOL bAdvanced)
{
    CStandInLog::Add("CTavrelMessage::TimeSynchronize %u %d", static_cast<unsigned>(nTime), bAdvanced ? 1 : 0);
}

// ---- end world clock ----
