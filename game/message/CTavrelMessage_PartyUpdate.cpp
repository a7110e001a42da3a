// CTavrelMessage: the party's character slots and order sent to the other machines.
//
// TEMPORARY (multiplayer session services): the least form. Outside a session nothing is sent
// and FALSE is the answer; in one the call is recorded in CStandInLog
// ("CTavrelMessage::SendPartyUpdate") and nothing travels yet.
#include "CTavrelMessage.h"

#include "CStandInLog.h"
#include "SessionServices.h"

BOOL CTavrelMessage::SendPartyUpdate()
{
    if (!SessionServices::InSession()) {
        return FALSE;
    }
    CStandInLog::Add("CTavrelMessage::SendPartyUpdate");
    return FALSE;
}
