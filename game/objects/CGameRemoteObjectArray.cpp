// CGameRemoteObjectArray (see the header).
#include "CGameRemoteObjectArray.h"

#include <cstring>
#include <new>

#include "stream/ByteOrder.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "stream/CReadStream.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

// The last miscellaneous equipment slot, from the first; the effect that destroys weapons.
constexpr SHORT LAST_MISC_OFFSET = 19;
constexpr WORD EFFECT_DESTROY_WEAPON = 112;

// Null without g_pTavrelTessel; the methods below test the result before they use it.
COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

BOOL SessionOpen() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen(); }

BOOL Hosting() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionHosting(); }

// Falls back to 0 without g_pTessel, which is also the player id that ChangeControlOnLoadGame
// looks for on objects still to be claimed.
LONG LocalPlayerId()
{
    return g_pTessel != nullptr ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
}

// One line in the error log for a refused packet.
void LogRefused(const char* szPacket, const char* szReason, DWORD nOffset)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("CGameRemoteObjectArray: %s packet refused: %s at offset %lu\n", szPacket, szReason,
        static_cast<unsigned long>(nOffset));
    LogWrite(&g_errFile, &g_logLine);
}

// Takes the object with a share or a deny on the game loop, waiting while another logical thread
// holds it; the table's answer.
BYTE TakeObject(CGameObjectArray& objects, LONG id, BOOL bDeny, CGameObject** ppObject)
{
    BYTE rc;
    // Only SHARED and DENIED are tried again, since they mean another holder that will let go.
    // Other failures end the loop and go back to the caller, who must not release an object it did
    // not get.
    do {
        rc = bDeny ? objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE)
                   : objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc;
}

// The remote ids of a live object (FALSE when it cannot be shared).
BOOL ReadRemoteIds(
    CGameObjectArray& objects, LONG id, LONG* pPlayerId, LONG* pObjectId, BYTE* pListType, BYTE* pObjectType)
{
    CGameObject* pObject = nullptr;
    // On FALSE no output has been written, so callers keep the values they initialised.
    if (TakeObject(objects, id, FALSE, &pObject) != CGameObjectArray::SUCCESS || pObject == nullptr) {
        return FALSE;
    }
    *pPlayerId = pObject->m_remotePlayerId;
    *pObjectId = pObject->m_remoteObjectId;
    if (pListType != nullptr) {
        *pListType = pObject->GetVertListType();
    }
    if (pObjectType != nullptr) {
        *pObjectType = pObject->GetObjectType();
    }
    // The share ends here, so the ids are a snapshot and the caller can go on to take the same
    // object with a deny.
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

// Sets a creature's host-control flag under exclusive access; other objects have none.
void SetHostControl(CGameObjectArray& objects, LONG id, BYTE bHostControl)
{
    CGameObject* pObject = nullptr;
    if (TakeObject(objects, id, TRUE, &pObject) != CGameObjectArray::SUCCESS || pObject == nullptr) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->m_bHostControl = bHostControl;
    }
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

} // namespace

// Mappings tie a remote pair (player id, object id) to a local object id, and the remote object id
// alone picks the bucket. A count of 0 or below still gives one bucket.
CGameRemoteObjectArray::CGameRemoteObjectArray(INT nBuckets)
    : m_pBuckets(static_cast<size_t>(nBuckets > 0 ? nBuckets : 1))
    , m_nControlsAreaChanged(0)
{
    for (INT n = 0; n < MAX_AREAS_CHANGED; n++) {
        m_areaChangedPlayerId[n] = 0;
        m_areaChangedFirstCheckId[n] = -1;
    }
}

CGameRemoteObjectArray::~CGameRemoteObjectArray() { Clean(); }

BOOL CGameRemoteObjectArray::Add(
    LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId, BOOL bSetObject)
{
    // The mapping is filed before the object is touched, so a FALSE from the steps below reports
    // an object that could not be stamped, not a missing mapping. Duplicates are not looked for: a
    // repeated pair is appended and hides the older one, because Find searches from the end.
    const INT nBucket = BucketOf(remoteObjectId);
    // The table grows to reach the bucket: with 4 buckets and index 6 it becomes 7 buckets long.
    if (nBucket >= GetBucketCount()) {
        m_pBuckets.resize(static_cast<size_t>(nBucket) + 1);
    }
    m_pBuckets[static_cast<size_t>(nBucket)].push_back(
        SMapping { remotePlayerId, remoteObjectId, localObjectId });
    if (!bSetObject) {
        return TRUE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    // A deny, not a share, because the ids, the update state and the equipment are all changed
    // below.
    if (TakeObject(objects, localObjectId, TRUE, &pObject) != CGameObjectArray::SUCCESS || pObject == nullptr) {
        return FALSE;
    }
    pObject->m_remoteObjectId = remoteObjectId;
    pObject->m_remotePlayerId = remotePlayerId;
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        // The next update of the creature sends everything.
        pSprite->m_lastUpdate.Reset(TRUE);
        // The creature's update is queued when no session is open or when this machine is the new
        // owner. A creature handed to another player gets no message from here.
        if ((!SessionOpen() || remotePlayerId == LocalPlayerId()) && g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSpriteUpdate(pSprite, localObjectId, localObjectId), FALSE);
        }
        // The item of the last miscellaneous slot does not survive the hand-over unless an
        // effect that destroys weapons (112) is there to take it.
        const SHORT nLastMisc = CGameSprite::SLOT_MISC + LAST_MISC_OFFSET;
        CItem* pItem = pSprite->m_equipment.m_items[nLastMisc];
        if (pItem != nullptr && !pSprite->m_equipedEffects.HasEffectType(EFFECT_DESTROY_WEAPON)
            && !pSprite->m_timedEffects.HasEffectType(EFFECT_DESTROY_WEAPON)) {
            // The slot is unequipped while it still holds the item, then emptied before the item
            // is deleted, so the slot is never left pointing at freed memory.
            pSprite->UnequipSlot(nLastMisc);
            pSprite->m_equipment.m_items[nLastMisc] = nullptr;
            delete pItem;
        }
        pSprite->SetDialogState(0, 1);
    }
    objects.ReleaseDeny(localObjectId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

// Searches the bucket newest first, so the latest of several equal pairs wins: after (7, 40) was
// added for local 12 and later for local 15, the answer is 15. Pass null for localObjectId to ask
// only whether the pair is known; on FALSE the output is left as it was.
BOOL CGameRemoteObjectArray::Find(LONG remotePlayerId, LONG remoteObjectId, LONG* localObjectId) const
{
    const INT nBucket = BucketOf(remoteObjectId);
    // Add is what lengthens the table, so an index past its end means nothing was ever filed
    // there.
    if (nBucket >= GetBucketCount()) {
        return FALSE;
    }
    const std::vector<SMapping>& chain = m_pBuckets[static_cast<size_t>(nBucket)];
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it->remotePlayerId == remotePlayerId && it->remoteObjectId == remoteObjectId) {
            if (localObjectId != nullptr) {
                *localObjectId = it->localObjectId;
            }
            return TRUE;
        }
    }
    return FALSE;
}

// On the host the object is filed a second time under the host's own player id, with the local id
// as its object id, so it can be found by either pair. The ids stored in the object itself are not
// changed.
BOOL CGameRemoteObjectArray::AddLocal(LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId)
{
    Add(remotePlayerId, remoteObjectId, localObjectId, FALSE);
    if (Hosting()) {
        Add(LocalPlayerId(), localObjectId, localObjectId, FALSE);
    }
    return TRUE;
}

BOOL CGameRemoteObjectArray::RemoveLocal(LONG localObjectId)
{
    // Buckets are chosen by the remote object id, which is not known here, and one object can have
    // several mappings after hand-overs, so the whole table is walked.
    for (std::vector<SMapping>& chain : m_pBuckets) {
        std::erase_if(chain, [localObjectId](const SMapping& m) { return m.localObjectId == localObjectId; });
    }
    return TRUE;
}

// ---- control changes ----

BOOL CGameRemoteObjectArray::ChangeControl(
    LONG remotePlayerId, LONG remoteObjectId, LONG newPlayerId, LONG newObjectId, BYTE bLocal)
{
    LONG localObjectId = CGameObjectArray::INVALID_INDEX;
    // A pair that is not in the table changes nothing and queues nothing.
    if (!Find(remotePlayerId, remoteObjectId, &localObjectId)) {
        return FALSE;
    }
    // The old mapping stays, so that messages still naming the old ids keep working. The object
    // is taken (the table's lock) before m_critSect is, never inside it.
    const BOOL bResult = bLocal ? Add(LocalPlayerId(), localObjectId, localObjectId, TRUE)
                                : Add(newPlayerId, newObjectId, localObjectId, TRUE);
    // Only the host queues, so another machine that applies a received change does not send it on.
    // The entry keeps the ids as they were passed, even when bLocal made the table use the local
    // player and local id instead; the receivers need the old pair to find their own copy.
    if (Hosting()) {
        CSingleLock lock(&m_critSect, TRUE);
        m_controlsChanged.push_back(SControlChange { remotePlayerId, remoteObjectId, newPlayerId, newObjectId, bLocal });
    }
    return bResult;
}

// Hands the objects that the player still controls to this machine, one ChangeControl each. The
// player's old mappings stay in the table.
BOOL CGameRemoteObjectArray::RemovePlayer(LONG playerId)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return TRUE;
    }
    // The hand-overs add mappings: the local ids are gathered first.
    std::vector<LONG> aLocal;
    for (const std::vector<SMapping>& chain : m_pBuckets) {
        for (const SMapping& m : chain) {
            if (m.remotePlayerId == playerId) {
                aLocal.push_back(m.localObjectId);
            }
        }
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    for (const LONG local : aLocal) {
        CGameObject* pObject = nullptr;
        if (TakeObject(objects, local, TRUE, &pObject) != CGameObjectArray::SUCCESS || pObject == nullptr) {
            // A mapping whose object went before its mapping did is skipped.
            continue;
        }
        // The owner is read from the object, not from the mapping, because mappings outlive
        // hand-overs. If the player gave local object 12 to someone else earlier, 12 is still in
        // the list but its owner no longer matches and it is left alone.
        const LONG remotePlayerId = pObject->m_remotePlayerId;
        const LONG remoteObjectId = pObject->m_remoteObjectId;
        // Released before ChangeControl, because Add takes the same object with a deny of its own.
        objects.ReleaseDeny(local, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (remotePlayerId == playerId) {
            ChangeControl(playerId, remoteObjectId, LocalPlayerId(), local, FALSE);
        }
    }
    return TRUE;
}

// Host only: takes over the objects that an area load made under the loading player's id. The
// area's name, loading player and first check id are recorded as well, because
// UnmarshalControlChanges uses them on the other machines to match objects by their place in the
// load.
BOOL CGameRemoteObjectArray::ChangeControlOnLoadArea(CGameArea* pArea)
{
    TESSEL_ASSERT(pArea != nullptr);
    if (!Hosting()) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    {
        // The lock covers just the area record and ends with this block, before any object is
        // taken, which keeps the lock order described in ChangeControl.
        CSingleLock lock(&m_critSect, TRUE);
        TESSEL_ASSERT(m_nControlsAreaChanged < MAX_AREAS_CHANGED);
        const INT n = m_nControlsAreaChanged++;
        m_areaChangedResRef[n] = pArea->m_resRef;
        m_areaChangedPlayerId[n] = pArea->m_nLoadPlayerId;
        m_areaChangedFirstCheckId[n] = static_cast<SHORT>(pArea->m_nLoadFirstCheckId);
    }
    if (pGame == nullptr) {
        return TRUE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    // A load that issued no check id leaves -1: nothing to hand over (check id -1 marks free
    // entries, which must not be looked up).
    const WORD nFirst = static_cast<WORD>(pArea->m_nLoadFirstCheckId);
    // Cut to 16 bits so that it compares with the WORD counter of the loop below.
    const WORD nNext = static_cast<WORD>(objects.m_nNextCheckId.load());
    if (nFirst == 0xFFFF) {
        return TRUE;
    }
    // The end is exclusive: a first id of 100 and a next id of 103 visit 100, 101 and 102, and
    // equal ids visit nothing.
    for (WORD c = nFirst; c != nNext && c != 0xFFFF; c++) {
        const LONG id = objects.FindByCheckId(c);
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        LONG remotePlayerId = 0;
        LONG remoteObjectId = 0;
        BYTE nListType = 0;
        BYTE nObjectType = 0;
        if (!ReadRemoteIds(objects, id, &remotePlayerId, &remoteObjectId, &nListType, &nObjectType)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE",
                "CGameRemoteObjectArray::ChangeControlOnLoadGame:  Share not allowed on object.\n");
        }
        // Check ids in this range can also belong to objects with another owner; those keep it.
        if (remotePlayerId != pArea->m_nLoadPlayerId) {
            continue;
        }
        // Set before ChangeControl, so the flag already holds when Add builds the creature's
        // update message.
        SetHostControl(objects, id, TRUE);
        // On this machine both values of bLocal file the same mapping. The difference shows on the
        // receivers: with bLocal set, each one makes itself the owner of its own copy instead of
        // recording the host as owner.
        const BYTE bLocal = nListType == CGameObject::LIST_TOP || nObjectType == CGameObject::TYPE_OBJECT_MARKER;
        ChangeControl(remotePlayerId, remoteObjectId, LocalPlayerId(), id, bLocal);
    }
    return TRUE;
}

// Works in two passes on the host. The first claims objects whose owner is player 0, the second
// gives the creatures in the character slots to the players who control them. The order matters,
// since the second pass skips characters this machine does not own, and the first may be what made
// it their owner.
BOOL CGameRemoteObjectArray::ChangeControlOnLoadGame()
{
    if (!Hosting()) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return TRUE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    std::vector<LONG> aLocal;
    // The local ids are copied out first, because ChangeControl adds mappings, which can move the
    // vectors being walked.
    for (const std::vector<SMapping>& chain : m_pBuckets) {
        for (const SMapping& m : chain) {
            if (m.remotePlayerId == 0) {
                aLocal.push_back(m.localObjectId);
            }
        }
    }
    for (const LONG local : aLocal) {
        LONG remotePlayerId = 0;
        LONG remoteObjectId = 0;
        BYTE nListType = 0;
        if (!ReadRemoteIds(objects, local, &remotePlayerId, &remoteObjectId, &nListType, nullptr)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE",
                "CGameRemoteObjectArray::ChangeControlOnLoadGame:  Share not allowed on object.\n");
        }
        // An object may be listed twice or have changed hands since its mapping was made, so its
        // present owner decides.
        if (remotePlayerId == 0) {
            SetHostControl(objects, local, TRUE);
            ChangeControl(0, remoteObjectId, LocalPlayerId(), local, nListType == CGameObject::LIST_TOP ? 1 : 0);
        }
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    for (INT nSlot = 0; nSlot < COMNGAME_MAXCHARACTERS; nSlot++) {
        const LONG id = pGame->GetCharacterSlot(nSlot);
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        LONG remotePlayerId = 0;
        LONG remoteObjectId = 0;
        if (!ReadRemoteIds(objects, id, &remotePlayerId, &remoteObjectId, nullptr, nullptr)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE",
                "CGameRemoteObjectArray::ChangeControlOnLoadGame:  Deny not allowed on object.\n");
        }
        if (remotePlayerId != LocalPlayerId()) {
            continue;
        }
        // Two lookups: the settings give the player slot that controls this character, and the
        // network turns that slot into a player id.
        const INT nPlayerSlot = settings.GetCharacterControlledByPlayer(nSlot);
        TESSEL_ASSERT(nPlayerSlot >= 0);
        const LONG newPlayerId = static_cast<LONG>(g_pTessel->cNetwork.GetPlayerID(nPlayerSlot));
        // The flag is cleared when the creature goes to another player, so the host keeps control
        // only of its own characters.
        SetHostControl(objects, id, newPlayerId == LocalPlayerId() ? TRUE : FALSE);
        // Only the player id changes; the object id is carried over, so the creature is then known
        // as (newPlayerId, remoteObjectId).
        ChangeControl(remotePlayerId, remoteObjectId, newPlayerId, remoteObjectId, FALSE);
    }
    return TRUE;
}

// Packs the recorded areas and the queued changes into one buffer and empties both under the same
// lock, so a change queued meanwhile goes into the next packet. The buffer comes from new[] and
// passes to the caller. With no change queued the answer is FALSE, the outputs are untouched and
// recorded areas wait for a later call.
BOOL CGameRemoteObjectArray::MarshalControlChanges(BYTE** ppData, DWORD* pnSize)
{
    CSingleLock lock(&m_critSect, TRUE);
    if (m_controlsChanged.empty()) {
        return FALSE;
    }
    DWORD nSize = 2 + 2 + CONTROL_CHANGE_SIZE * static_cast<DWORD>(m_controlsChanged.size());
    DWORD aNameLength[MAX_AREAS_CHANGED] = {};
    for (INT n = 0; n < m_nControlsAreaChanged; n++) {
        // The lengths are kept so that the size sum and the writing below agree. Each area takes
        // its name plus 7 bytes: a length byte, a 4-byte player id and a 2-byte check id, so a
        // 6-letter name adds 13.
        aNameLength[n] = static_cast<DWORD>(strnlen(m_areaChangedResRef[n].GetTerminated().c_str(), MAX_AREA_NAME));
        nSize += aNameLength[n] + 7;
    }
    BYTE* pData = new BYTE[nSize];
    BYTE* p = pData;
    WriteUint16LE(p, static_cast<WORD>(m_nControlsAreaChanged));
    p += 2;
    for (INT n = 0; n < m_nControlsAreaChanged; n++) {
        *p++ = static_cast<BYTE>(aNameLength[n]);
        memcpy(p, m_areaChangedResRef[n].GetTerminated().c_str(), aNameLength[n]);
        p += aNameLength[n];
        WriteUint32LE(p, static_cast<DWORD>(m_areaChangedPlayerId[n]));
        WriteUint16LE(p + 4, static_cast<WORD>(m_areaChangedFirstCheckId[n]));
        p += 6;
    }
    WriteUint16LE(p, static_cast<WORD>(m_controlsChanged.size()));
    p += 2;
    for (const SControlChange& c : m_controlsChanged) {
        WriteUint32LE(p, static_cast<DWORD>(c.oldPlayerId));
        WriteUint32LE(p + 4, static_cast<DWORD>(c.oldObjectId));
        WriteUint32LE(p + 8, static_cast<DWORD>(c.newPlayerId));
        WriteUint32LE(p + 12, static_cast<DWORD>(c.newObjectId));
        p[16] = c.bLocal;
        p += CONTROL_CHANGE_SIZE;
    }
    // The size was worked out separately from the writing, so a field added to one must be added
    // to the other as well as to UnmarshalControlChanges.
    TESSEL_ASSERT(static_cast<DWORD>(p - pData) == nSize);
    m_controlsChanged.clear();
    m_nControlsAreaChanged = 0;
    *ppData = pData;
    *pnSize = nSize;
    return TRUE;
}

// Reads what MarshalControlChanges packed, after a packet header. FALSE means the packet was
// refused and nothing applied. A change whose object is not known here is passed over and the
// result is still TRUE.
BOOL CGameRemoteObjectArray::UnmarshalControlChanges(const BYTE* pData, DWORD nSize)
{
    TESSEL_ASSERT(pData != nullptr);
    // Read and check the whole packet before anything is applied: a peer's bytes never stop the
    // program nor half-apply.
    CReadStream s(pData, nSize);
    s.Skip(PACKET_HEADER_SIZE);
    const WORD nAreas = s.ReadUint16LE();
    if (s.Failed()) {
        LogRefused("control-change", "too short", s.Tell());
        return FALSE;
    }
    // Must come before the loop, whose arrays hold MAX_AREAS_CHANGED entries. The logged offset
    // steps back 2 bytes to point at the count itself.
    if (nAreas > MAX_AREAS_CHANGED) {
        LogRefused("control-change", "more than 6 areas", s.Tell() - 2);
        return FALSE;
    }
    CString aNames[MAX_AREAS_CHANGED];
    LONG aPlayerIds[MAX_AREAS_CHANGED] = {};
    WORD aFirstCheckIds[MAX_AREAS_CHANGED] = {};
    for (INT n = 0; n < nAreas; n++) {
        const DWORD nOffset = s.Tell();
        const BYTE nLength = s.ReadUint8();
        // Tested before the bytes are read, because szName has room for MAX_AREA_NAME characters
        // and the closing NUL.
        if (s.Good() && nLength > MAX_AREA_NAME) {
            LogRefused("control-change", "area name above 8 bytes", nOffset);
            return FALSE;
        }
        char szName[MAX_AREA_NAME + 1] = {};
        s.ReadBytes(szName, nLength);
        aNames[n] = CString(szName);
        aPlayerIds[n] = s.ReadInt32LE();
        aFirstCheckIds[n] = s.ReadUint16LE();
    }
    const WORD nChanges = s.ReadUint16LE();
    // This one test also catches a read that ran short in the loop above. The rest must match the
    // change count exactly, so leftover bytes refuse the packet just as missing ones do.
    if (s.Failed() || s.Remaining() != CONTROL_CHANGE_SIZE * nChanges) {
        LogRefused("control-change", "length does not add up", s.Tell());
        return FALSE;
    }
    COmnGame* pGame = Game();
    for (INT i = 0; i < nChanges; i++) {
        LONG oldPlayerId = s.ReadInt32LE();
        LONG oldObjectId = s.ReadInt32LE();
        const LONG newPlayerId = s.ReadInt32LE();
        const LONG newObjectId = s.ReadInt32LE();
        const BYTE bLocal = s.ReadUint8();
        for (INT j = 0; j < nAreas && pGame != nullptr; j++) {
            // Only areas loaded by the change's old owner can hold the object; the others give no
            // translation.
            if (aPlayerIds[j] != oldPlayerId) {
                continue;
            }
            // Both machines make an area's objects in the same order: the object made at the same
            // place of this machine's load has the same offset from its first check id.
            if (pGame->GetArea(aNames[j]) == nullptr) {
                // The area is loaded if need be, so that this machine has objects of its own to
                // match against.
                pGame->LoadArea(aNames[j]);
            }
            for (INT nArea = 0; nArea < COMNGAME_MAX_AREAS; nArea++) {
                CGameArea* pArea = pGame->m_gameAreas[nArea];
                if (pArea == nullptr || !(pArea->m_resRef == CResRef(aNames[j]))) {
                    continue;
                }
                // With a first check id of 200 on the sender, object 205 and a first check id of
                // 340 here, the match is 205 - 200 + 340 = 345. The casts to WORD keep this right
                // when ids wrap at 65536: 3 - 65530 + 100 gives 109.
                const WORD nCheck = static_cast<WORD>(static_cast<WORD>(oldObjectId) - aFirstCheckIds[j]
                    + static_cast<WORD>(pArea->m_nLoadFirstCheckId));
                CGameObjectArray& objects = pGame->GetObjectArray();
                const LONG id = nCheck != 0xFFFF ? objects.FindByCheckId(nCheck) : CGameObjectArray::INVALID_INDEX;
                LONG remotePlayerId = 0;
                LONG remoteObjectId = 0;
                if (id != CGameObjectArray::INVALID_INDEX
                    && ReadRemoteIds(objects, id, &remotePlayerId, &remoteObjectId, nullptr, nullptr)) {
                    // The ids found on the local object replace those from the packet, because
                    // Find knows the object by them.
                    oldPlayerId = remotePlayerId;
                    oldObjectId = remoteObjectId;
                }
                break;
            }
        }
        // When no area gave a match, the ids go through as they came in the packet.
        ChangeControl(oldPlayerId, oldObjectId, newPlayerId, newObjectId, bLocal);
    }
    return TRUE;
}

// ---- deletions ----

BOOL CGameRemoteObjectArray::AddDeletion(LONG remotePlayerId, LONG remoteObjectId)
{
    // Only the host announces deletions; elsewhere the call does nothing and still answers TRUE.
    if (Hosting()) {
        CSingleLock lock(&m_critSect, TRUE);
        m_deletions.push_back(SDeletion { remotePlayerId, remoteObjectId });
    }
    return TRUE;
}

// Follows the same contract as MarshalControlChanges: the caller owns the new[] buffer, the queue
// is emptied under the lock, and an empty queue gives FALSE with the outputs untouched. The layout
// is a 16-bit count, then a player id and an object id for each deletion, in queue order.
BOOL CGameRemoteObjectArray::MarshalDeletions(BYTE** ppData, DWORD* pnSize)
{
    CSingleLock lock(&m_critSect, TRUE);
    if (m_deletions.empty()) {
        return FALSE;
    }
    const DWORD nSize = 2 + DELETION_SIZE * static_cast<DWORD>(m_deletions.size());
    BYTE* pData = new BYTE[nSize];
    WriteUint16LE(pData, static_cast<WORD>(m_deletions.size()));
    BYTE* p = pData + 2;
    for (const SDeletion& d : m_deletions) {
        WriteUint32LE(p, static_cast<DWORD>(d.remotePlayerId));
        WriteUint32LE(p + 4, static_cast<DWORD>(d.remoteObjectId));
        p += DELETION_SIZE;
    }
    m_deletions.clear();
    *ppData = pData;
    *pnSize = nSize;
    return TRUE;
}

BOOL CGameRemoteObjectArray::UnmarshalDeletions(const BYTE* pData, DWORD nSize)
{
    CReadStream s(pData, nSize);
    s.Skip(PACKET_HEADER_SIZE);
    const WORD nDeletions = s.ReadUint16LE();
    // The exact length is checked before the first deletion, so a bad packet removes nothing.
    if (s.Failed() || s.Remaining() != DELETION_SIZE * nDeletions) {
        LogRefused("deletion", "count does not fit", s.Tell());
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return TRUE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    for (INT i = 0; i < nDeletions; i++) {
        const LONG remotePlayerId = s.ReadInt32LE();
        const LONG remoteObjectId = s.ReadInt32LE();
        LONG local = CGameObjectArray::INVALID_INDEX;
        // An object this machine never had, or has already dropped from the table, is skipped
        // without failing the packet.
        if (!Find(remotePlayerId, remoteObjectId, &local)) {
            continue;
        }
        CGameObject* pObject = nullptr;
        if (TakeObject(objects, local, TRUE, &pObject) != CGameObjectArray::SUCCESS || pObject == nullptr) {
            continue;
        }
        // Marked, so that the table does not announce a deletion the host already made.
        BYTE* pbDeleting = g_pTavrelTessel != nullptr ? &g_pTavrelTessel->m_cTavrelMessage.m_bDeletingRemoteObject
                                                       : nullptr;
        if (pbDeleting != nullptr) {
            *pbDeleting = 1;
        }
        // An object in an area leaves through RemoveFromArea while the deny is held. One that is
        // in no area is deleted from the table directly, and there the deny is released first,
        // because Delete is given the id and gets its own access.
        if (pObject->GetArea() != nullptr) {
            pObject->RemoveFromArea();
            objects.ReleaseDeny(local, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            objects.ReleaseDeny(local, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            CGameObject* pDeleted = nullptr;
            // On success Delete hands the object back and it is freed here; on failure nothing is
            // freed.
            if (objects.Delete(local, CGameObjectArray::THREAD_ASYNCH, &pDeleted, INFINITE) == CGameObjectArray::SUCCESS) {
                delete pDeleted;
            }
        }
        // Cleared after each object, so that deletions made elsewhere are not taken for the
        // host's.
        if (pbDeleting != nullptr) {
            *pbDeleting = 0;
        }
    }
    return TRUE;
}

// ---- clean-up and counts ----

void CGameRemoteObjectArray::Clean()
{
    // The chains are emptied but the buckets stay, so the table keeps its grown size and can be
    // filled again.
    for (std::vector<SMapping>& chain : m_pBuckets) {
        chain.clear();
    }
    ClearDeletions();
    ClearControlChanges();
}

// Changes and area records are dropped together, because the records serve only to translate the
// ids in those changes. Resetting the count is enough: later loads overwrite the old entries.
void CGameRemoteObjectArray::ClearControlChanges()
{
    CSingleLock lock(&m_critSect, TRUE);
    m_controlsChanged.clear();
    m_nControlsAreaChanged = 0;
}

void CGameRemoteObjectArray::ClearDeletions()
{
    CSingleLock lock(&m_critSect, TRUE);
    m_deletions.clear();
}

// A snapshot: the lock covers the reading only, so the queue may have changed by the time the
// caller uses the number.
SHORT CGameRemoteObjectArray::GetControlsChangedCount()
{
    CSingleLock lock(&m_critSect, TRUE);
    return static_cast<SHORT>(m_controlsChanged.size());
}

SHORT CGameRemoteObjectArray::GetDeletionsCount()
{
    CSingleLock lock(&m_critSect, TRUE);
    return static_cast<SHORT>(m_deletions.size());
}

// Can be above 0 while no change is queued, in which case MarshalControlChanges still produces no
// packet.
SHORT CGameRemoteObjectArray::GetAreasChangedCount()
{
    CSingleLock lock(&m_critSect, TRUE);
    return m_nControlsAreaChanged;
}
