// CTavrelMessage: the session request of starting a conversation.
//
// TEMPORARY (multiplayer session services): the requests answer as on a machine outside a
// session; in one they are recorded in CStandInLog and refused, so that nothing travels or talks
// on one machine alone.
//
// Threads: the game-loop thread.
#include "CTavrelMessage.h"

#include "CStandInLog.h"
#include "SessionServices.h"

BYTE CTavrelMessage::RequestDialog(BYTE nReason)
{
    if (SessionServices::InSession()) {
        CStandInLog::Add("CTavrelMessage::RequestDialog %d", static_cast<int>(nReason));
    }
    return 0;
}
