// CTavrelMessage: the announcement of a new local object to the peers (TEMPORARY (a later issue:
// multiplayer session services); see the header).
#include "CTavrelMessage.h"

#include "CStandInLog.h"

void CTavrelMessage::SendObjectAdd(LONG id, BYTE nObjectType, const BYTE* /*pData*/, DWORD nSize)
{
    CStandInLog::Add("CTavrelMessage::SendObjectAdd %ld %d %lu", static_cast<long>(id), nObjectType,
        static_cast<unsigned long>(nSize));
}
