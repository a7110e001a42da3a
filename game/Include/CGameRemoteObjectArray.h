// CGameRemoteObjectArray: the map from a remote machine's object ids to local ones.
//
// In a session every machine keeps its own object table, so one creature has a different id on
// each machine. This table maps the pair (controlling player id, object id on the controlling
// machine) to the local object id. A pair's bucket is the entry index of its remote object id,
// (remote object id >> 16) & 0x7FFF; the bucket array grows to the highest index added. The
// newest mapping of a pair is the one Find meets first.
//
// TEMPORARY in part (the area-objects issue): control changes, deletions, the departed player's
// hand-over and the two load hand-overs record their calls in CStandInLog
// ("CGameRemoteObjectArray::ChangeControl <p> <o> <newP> <newO> <local>",
// "CGameRemoteObjectArray::AddDeletion <p> <o>", "CGameRemoteObjectArray::RemovePlayer <p>",
// "CGameRemoteObjectArray::ChangeControlOnLoadArea <area>",
// "CGameRemoteObjectArray::ChangeControlOnLoadGame"); the packets they feed come with that issue.
//
// Threads: the mapping is used on the game-loop thread only and takes no lock.
#pragma once

#include <vector>

#include "PlTypes.h"

class CGameArea;

class CGameRemoteObjectArray {
public:
    static constexpr INT DEFAULT_BUCKETS = 100;

    explicit CGameRemoteObjectArray(INT nBuckets = DEFAULT_BUCKETS);

    // Maps (remotePlayerId, remoteObjectId) to localObjectId, growing the buckets as needed. With
    // bSetObject the local object's remote ids become the pair (FALSE when it cannot be taken).
    BOOL Add(LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId, BOOL bSetObject);
    // TRUE and the local id when the pair is mapped. An index beyond the buckets answers FALSE
    // without growing them.
    BOOL Find(LONG remotePlayerId, LONG remoteObjectId, LONG* localObjectId) const;
    // Maps an object created on this machine; while hosting also under the host's own id (the
    // local id as the remote object id), so that the host finds its own objects under its id.
    BOOL AddLocal(LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId);
    // Drops every mapping to the local id.
    BOOL RemoveLocal(LONG localObjectId);
    // Frees every mapping; the bucket array keeps its size.
    void Clean();

    // Recorded (see above).
    BOOL ChangeControl(
        LONG remotePlayerId, LONG remoteObjectId, LONG newPlayerId, LONG newObjectId, BYTE bLocal);
    BOOL AddDeletion(LONG remotePlayerId, LONG remoteObjectId);
    BOOL RemovePlayer(LONG playerId);
    // While hosting: the area joins the list of areas whose objects change control (recorded).
    BOOL ChangeControlOnLoadArea(CGameArea* pArea);
    // After a multiplayer game was loaded on the host: each object goes to the player that now
    // controls it (recorded).
    BOOL ChangeControlOnLoadGame();

    INT GetBucketCount() const { return static_cast<INT>(m_pBuckets.size()); }

private:
    struct SMapping {
        LONG remotePlayerId;
        LONG remoteObjectId;
        LONG localObjectId;
    };
    static INT BucketOf(LONG remoteObjectId) { return (remoteObjectId >> 16) & 0x7FFF; }

    // Each bucket holds its mappings oldest first; lookups walk it from the back.
    std::vector<std::vector<SMapping>> m_pBuckets;
};
