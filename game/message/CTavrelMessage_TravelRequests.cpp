// CTavrelMessage: the session requests of exit travel and of starting a conversation.
//
// TEMPORARY (multiplayer session services): the requests answer as on a machine outside a
// session; in one they are recorded in CStandInLog and refused, so that nothing travels or talks
// on one machine alone.
//
// Threads: the game-loop thread.
#include "CTavrelMessage.h"

#include "CStandInLog.h"
#include "SessionServices.h"

BYTE CTavrelMessage::SendLeaveAreaNameRequestToServer(LONG id, LONG regionId, const CString& sArea)
{
    if (SessionServices::InSession()) {
        CStandInLog::Add("CTavrelMessage::SendLeaveAreaNameRequestToServer %ld %ld %s", static_cast<long>(id),
            static_cast<long>(regionId), static_cast<const char*>(sArea));
    }
    return 0;
}

void CTavrelMessage::ResetLeaveAreaNameRequest()
{
    if (SessionServices::InSession()) {
        CStandInLog::Add("CTavrelMessage::ResetLeaveAreaNameRequest");
    }
    m_bLeaveAreaNamePending = 0;
    m_bLeaveAreaNameReplied = 0;
    m_nLeaveAreaNameReply = 0;
}

BOOL CTavrelMessage::SendWorldMapRequest(LONG nDirection)
{
    if (SessionServices::InSession()) {
        CStandInLog::Add("CTavrelMessage::SendWorldMapRequest %ld", static_cast<long>(nDirection));
    }
    return FALSE;
}
