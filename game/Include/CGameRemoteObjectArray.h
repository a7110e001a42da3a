// CGameRemoteObjectArray: the map from a remote machine's object ids to local ones, and the host's
// queues of control changes and deletions for the other machines.
//
// In a session every machine keeps its own object table, so one creature has a different id on
// each machine. This table maps the pair (controlling player id, object id on the controlling
// machine) to the local object id. A pair's bucket is the entry index of its remote object id,
// (remote object id >> 16) & 0x7FFF; the bucket array grows to the highest index added. The
// newest mapping of a pair is the one Find meets first. Player id 0 marks objects registered while
// a game was loaded or started; negative player ids are the placeholders of area loads.
//
// On the host the table also queues the control changes and deletions that the other machines must
// learn, and the areas whose loads made objects under a placeholder; MarshalControlChanges and
// MarshalDeletions pack them into the bodies of the 'O','C' and 'O','D' packets:
//
//   control changes: WORD n areas (0..6); n x (BYTE name length L <= 8, L name bytes, DWORD
//                    placeholder player id, WORD host's first check id of the load); WORD m;
//                    m x (DWORD old player, DWORD old object, DWORD new player, DWORD new object,
//                    BYTE bLocal)
//   deletions:       WORD n; n x (DWORD player, DWORD object)
//
// The two readers take the whole packet, the 3-byte game packet header included, and refuse a
// packet that does not add up (one log line, nothing applied).
//
// Threads: the buckets are used on the game-loop thread only and take no lock. m_critSect guards
// the two queues and the changed-area list, which the host's message pass packs while the game
// update adds to them; it is re-entrant. Lock order: the object table's lock, then m_critSect.
#pragma once

#include <vector>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"

class CGameArea;

class CGameRemoteObjectArray {
public:
    static constexpr INT DEFAULT_BUCKETS = 100;
    // Area loads that one control-change packet can announce.
    static constexpr INT MAX_AREAS_CHANGED = 6;
    // The longest area name a control-change packet carries.
    static constexpr INT MAX_AREA_NAME = 8;
    // Bytes of one control change and one deletion in their packets; the game packet header.
    static constexpr DWORD CONTROL_CHANGE_SIZE = 17;
    static constexpr DWORD DELETION_SIZE = 8;
    static constexpr DWORD PACKET_HEADER_SIZE = 3;

    explicit CGameRemoteObjectArray(INT nBuckets = DEFAULT_BUCKETS);
    ~CGameRemoteObjectArray();
    CGameRemoteObjectArray(const CGameRemoteObjectArray&) = delete;
    CGameRemoteObjectArray& operator=(const CGameRemoteObjectArray&) = delete;

    // Maps (remotePlayerId, remoteObjectId) to localObjectId, growing the buckets as needed. With
    // bSetObject the local object's remote ids become the pair, and a creature is made ready to
    // send everything again (FALSE when the object cannot be taken).
    BOOL Add(LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId, BOOL bSetObject);
    // TRUE and the local id when the pair is mapped. An index beyond the buckets answers FALSE
    // without growing them.
    BOOL Find(LONG remotePlayerId, LONG remoteObjectId, LONG* localObjectId) const;
    // Maps an object created on this machine; while hosting also under the host's own id (the
    // local id as the remote object id), so that the host finds its own objects under its id.
    BOOL AddLocal(LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId);
    // Drops every mapping to the local id.
    BOOL RemoveLocal(LONG localObjectId);

    // Maps the object of an existing pair under a new pair (bLocal: under this machine's own id,
    // the local id as object id); the old pair keeps working. While hosting the change is queued
    // for the other machines. FALSE, nothing queued, when the old pair is not mapped.
    BOOL ChangeControl(
        LONG remotePlayerId, LONG remoteObjectId, LONG newPlayerId, LONG newObjectId, BYTE bLocal);
    // Only while hosting: queues the deletion of a pair for the other machines. Always TRUE.
    BOOL AddDeletion(LONG remotePlayerId, LONG remoteObjectId);
    // On the host when a player left: every object still controlled by that player becomes the
    // host's, and the others are told.
    BOOL RemovePlayer(LONG playerId);
    // On the host after an area load: the area joins the changed-area list and every object the
    // load made under its placeholder becomes the host's. FALSE when not hosting.
    BOOL ChangeControlOnLoadArea(CGameArea* pArea);
    // On the host after a saved game was loaded: the objects of the game (player 0) become the
    // host's, then each character goes to the player controlling its slot. FALSE when not hosting.
    BOOL ChangeControlOnLoadGame();

    // The body of the control-change packet (the caller frees *ppData with delete[]); the queue
    // and the changed-area list are emptied. FALSE, areas kept, when no change is queued.
    BOOL MarshalControlChanges(BYTE** ppData, DWORD* pnSize);
    // Applies a control-change packet from the host (header included). A change whose old player
    // is an announced area's placeholder is applied to the object made at the same place of this
    // machine's load of that area. FALSE, nothing applied, for a packet with more than 6 areas, a
    // name above 8 bytes or a length that does not add up.
    BOOL UnmarshalControlChanges(const BYTE* pData, DWORD nSize);
    // The body of the deletion packet (the caller frees *ppData with delete[]); the queue is
    // emptied. FALSE when no deletion is queued.
    BOOL MarshalDeletions(BYTE** ppData, DWORD* pnSize);
    // Applies a deletion packet from the host (header included): each mapped pair's object leaves
    // its area, or is deleted when it is in none. FALSE, nothing applied, when the count does not
    // fit the bytes.
    BOOL UnmarshalDeletions(const BYTE* pData, DWORD nSize);

    // Frees every mapping (the bucket array keeps its size) and both queues.
    void Clean();
    // Empties the control-change queue and the changed-area list.
    void ClearControlChanges();
    // Empties the deletion queue.
    void ClearDeletions();

    INT GetBucketCount() const { return static_cast<INT>(m_pBuckets.size()); }
    SHORT GetControlsChangedCount();
    SHORT GetDeletionsCount();
    SHORT GetAreasChangedCount();

private:
    struct SMapping {
        LONG remotePlayerId;
        LONG remoteObjectId;
        LONG localObjectId;
    };
    struct SControlChange {
        LONG oldPlayerId;
        LONG oldObjectId;
        LONG newPlayerId;
        LONG newObjectId;
        BYTE bLocal;
    };
    struct SDeletion {
        LONG remotePlayerId;
        LONG remoteObjectId;
    };
    static INT BucketOf(LONG remoteObjectId) { return (remoteObjectId >> 16) & 0x7FFF; }

    // Each bucket holds its mappings oldest first; lookups walk it from the back.
    std::vector<std::vector<SMapping>> m_pBuckets;
    // Under m_critSect: the queues (oldest first) and the changed-area list.
    std::vector<SControlChange> m_controlsChanged;
    std::vector<SDeletion> m_deletions;
    SHORT m_nControlsAreaChanged;
    CResRef m_areaChangedResRef[MAX_AREAS_CHANGED];
    LONG m_areaChangedPlayerId[MAX_AREAS_CHANGED];
    SHORT m_areaChangedFirstCheckId[MAX_AREAS_CHANGED];
    CCriticalSection m_critSect;
};
