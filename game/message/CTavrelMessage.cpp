// CTavrelMessage: construction, the network port, the log line and the recorded senders of the
// later families (see the header).
#include "CTavrelMessage.h"

#include <cstdarg>
#include <cstdio>

#include "CProgressBar.h"
#include "CStandInLog.h"
#include "CTessel.h"
#include "TsLog.h"
#include "win32/Ini.h"

CTavrelMessage::CTavrelMessage()
    : m_bCloseRequested(FALSE)
    , m_bSessionEnded(FALSE)
    , m_bCreatingRemoteObject(0)
    , m_bDeletingRemoteObject(0)
    , m_bInRestAnnouncement(0)
    , m_bInJournalAnnouncement(0)
    , m_bInAreaNoteAnnouncement(0)
    , m_bInBiographyAnnouncement(0)
    , m_bInBlockingWait(0)
    , m_bQuitGamePending(0)
    , m_nSignalQueueSize(SIGNAL_QUEUE_SIZE)
    , m_nSignalQueueStart(0)
    , m_nSignalQueueEnd(0)
    , m_bAreaReleaseQuery(0)
    , m_nAreaReleaseDeadline(0)
    , m_bDepartedPlayers(0)
    , m_bDialogRequestPending(0)
    , m_bDialogReplyReturned(0)
    , m_nDialogReplyValue(0)
    , m_nDialogReplyUpdates(0)
    , m_bLeaveAreaLuaPending(0)
    , m_bLeaveAreaLuaReplied(0)
    , m_nLeaveAreaLuaReply(0)
    , m_bLeaveAreaNamePending(0)
    , m_bLeaveAreaNameReplied(0)
    , m_nLeaveAreaNameReply(0)
    , m_bSyncRequested(0)
    , m_bSyncReleased(0)
    , m_bSyncRunning(0)
    , m_bSyncComplete(0)
    , m_nSyncRequester(255)
    , m_bVersionMismatch(0)
    , m_nVersionMismatchReason(0)
    , m_bInReputationMessage(0)
    , m_bInObjectStateMessage(0)
    , m_sBasicReply("\\gamename\\tk2vesk\\gamever\\1.0\\location\\0")
    , m_sInfoReply("\\hostname\\Tavrel\\hostport\\0\\mapname\\AR0001\\")
    , m_sRulesReply("\\FrameRate\\30\\PartyReputation\\10\\")
    , m_sPlayersReply("\\player_0\\Tavrel\\team_0\\0")
{
    for (INT i = 0; i < SIGNAL_QUEUE_SIZE; i++) {
        m_nSignalQueuePlayer[i] = 255;
        m_nSignalQueueType[i] = 0;
        m_nSignalQueueSignal[i] = 0;
    }
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_areaReleaseAnswers[i] = 'e';
        m_areaReleasePlayerIds[i] = 0;
        m_pnDepartedPlayers[i] = 0;
    }
}

CTavrelMessage::~CTavrelMessage() = default;

void CTavrelMessage::LogLine(const char* szFormat, ...)
{
    if (!g_bLoggingOn) {
        return;
    }
    char szLine[512];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    g_logLine.Format("CTavrelMessage: %s\n", szLine);
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

void CTavrelMessage::SendVersion(const CString& sPlayerName)
{
    CStandInLog::Add("CTavrelMessage::SendVersion %s", static_cast<const char*>(sPlayerName));
}

void CTavrelMessage::MarkPlayerDeparted(DWORD dwPlayerId)
{
    CStandInLog::Add("CTavrelMessage::MarkPlayerDeparted %lu", dwPlayerId);
}

void CTavrelMessage::SendProgressBarStatus(const CProgressBar& cProgress)
{
    CStandInLog::Add("CTavrelMessage::SendProgressBarStatus %ld %ld",
        static_cast<long>(cProgress.m_nActionProgress.load()),
        static_cast<long>(cProgress.m_nActionTarget.load()));
}

void CTavrelMessage::SendChapterRequest(BYTE nChapter, const CString& sText)
{
    CStandInLog::Add("CTavrelMessage::SendChapterRequest %d %s", static_cast<int>(nChapter), static_cast<const char*>(sText));
}

void CTavrelMessage::SendTextScreenRequest(const CString& sText)
{
    CStandInLog::Add("CTavrelMessage::SendTextScreenRequest %s", static_cast<const char*>(sText));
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

// ---- end areas ----

void CTavrelMessage::LoadClientTimeout()
{
    if (g_pTessel == nullptr) {
        return;
    }
    const UINT nTimeout
        = GetPrivateProfileInt("Multiplayer", "Client Timeout", 200, g_pTessel->GetIniFileName());
    m_nClientTimeout = (nTimeout <= 30 || nTimeout >= 10000) ? 200 : nTimeout;
}
// ---- world clock ----

void CTavrelMessage::RequestTimeChange(DWORD nDelta)
{
    CStandInLog::Add("CTavrelMessage::RequestTimeChange %u", static_cast<unsigned>(nDelta));
}

void CTavrelMessage::TimeSynchronize(DWORD nTime, BOOL bAdvanced)
{
    CStandInLog::Add(
        "CTavrelMessage::TimeSynchronize %u %d", static_cast<unsigned>(nTime), bAdvanced ? 1 : 0);
}

// ---- end world clock ----
