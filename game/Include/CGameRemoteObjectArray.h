// CGameRemoteObjectArray: the map from a remote machine's object ids to local ones.
//
// TEMPORARY stand-in (the messages-and-network issue, then the area-objects issue): it keeps its bucket count
// and records the two hand-overs of control in CStandInLog
// ("CGameRemoteObjectArray::ChangeControlOnLoadArea <area>",
// "CGameRemoteObjectArray::ChangeControlOnLoadGame").
#pragma once

#include "PlTypes.h"

class CGameArea;

class CGameRemoteObjectArray {
public:
    static constexpr INT DEFAULT_BUCKETS = 100;

    explicit CGameRemoteObjectArray(INT nBuckets = DEFAULT_BUCKETS);

    // While hosting: the area joins the list of areas whose objects change control (recorded).
    void ChangeControlOnLoadArea(CGameArea* pArea);
    // After a multiplayer game was loaded on the host: each object goes to the player that now
    // controls it (recorded).
    void ChangeControlOnLoadGame();

    INT GetBucketCount() const { return m_nBuckets; }

private:
    INT m_nBuckets;
};
