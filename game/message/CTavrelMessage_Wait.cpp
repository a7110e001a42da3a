// CTavrelMessage: the requests of the scripts' wait for every player (TEMPORARY (the
// multiplayer-session-services issue): recorded in CStandInLog, nothing sent; see the header).
#include "CStandInLog.h"
#include "CTavrelMessage.h"

void CTavrelMessage::RequestSignalFromHost()
{
    if (!Network().GetSessionOpen() || Network().GetSessionHosting()) {
        return;
    }
    CStandInLog::Add("CTavrelMessage::RequestSignalFromHost");
}
