// The global creature and game list messages: CMessageMoveGlobal, CMessageMakeGlobal,
// CMessageUpdateGlobalCreatureList, CMessageRemoveGameListEntry, CMessageAreaCreatureUpdate and
// CMessageFreeGameSlotObject.
//
// Threads: the game-loop thread (THREAD_ASYNCH); each Run holds its creature exclusively for its
// whole work, CMessageMoveGlobal also the creature of character slot 0 (shared) inside it.
#include "CMessageAreaCreatureUpdate.h"
#include "CMessageFreeGameSlotObject.h"
#include "CMessageMakeGlobal.h"
#include "CMessageMoveGlobal.h"
#include "CMessageRemoveGameListEntry.h"
#include "CMessageUpdateGlobalCreatureList.h"

#include <cstring>

#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"

using namespace MessageFamilyWire;

namespace {

// The longest area name a body may carry.
constexpr LONG MAX_AREA_NAME = 8;

// The first of the game's loaded rule tables, in their load order, that has the column; NULL
// when none has it. *ppName names the table found.
const C2DArray* TableWithColumn(CRuleTables& rules, const CString& sColumn, const CString** ppName)
{
    // Searches in load order and stops at the first table that has the column, so a later table
    // with the same column is not reached. The match ignores case. When no table has it, *ppName
    // keeps the value the caller gave it.
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        if (entry.pTable == nullptr) {
            continue;
        }
        const C2DArray& table = rules.*entry.pTable;
        for (const CString& sName : table.m_aColumnNames) {
            if (sName.CompareNoCase(sColumn) == 0) {
                *ppName = entry.pName;
                return &table;
            }
        }
    }
    return nullptr;
}

// Each portrait of the creature that equals the same portrait of the creature in character slot
// 0 takes that portrait's replacement from the rule table that has the column "REPLACEMENT".
void ReplaceSharedPortraits(COmnGame& game, CGameSprite& sprite)
{
    // The caller must hold the sprite exclusively, because its portrait bytes are rewritten in
    // place. The creature of slot 0 itself is turned away before GetShare: it would be compared
    // with itself, and a share would be asked on an object already held exclusively.
    const LONG idLeader = game.GetCharacterSlot(0);
    CGameObject* pLeaderObject = nullptr;
    if (idLeader == sprite.m_id || !GetShare(idLeader, &pLeaderObject)) {
        return;
    }
    if (pLeaderObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        auto* pLeader = static_cast<CGameSprite*>(pLeaderObject);
        BYTE* aMine[2] = { sprite.m_baseStats.m_portraitSmall, sprite.m_baseStats.m_portraitLarge };
        const BYTE* aLeaders[2] = { pLeader->m_baseStats.m_portraitSmall, pLeader->m_baseStats.m_portraitLarge };
        const CString* pName = nullptr;
        const C2DArray* pTable = nullptr;
        // The table is looked up on the first match only, so a creature without a shared portrait
        // costs no search and a missing table is logged at most once per call.
        BOOL bLooked = FALSE;
        for (INT n = 0; n < 2; n++) {
            // All SIZE bytes count here, unlike the column search, which ignores case. The small
            // and large portraits are judged separately, so one may be replaced while the other
            // stays.
            if (memcmp(aMine[n], aLeaders[n], CResRef::SIZE) != 0) {
                continue;
            }
            if (!bLooked) {
                bLooked = TRUE;
                pTable = TableWithColumn(game.GetRuleTables(), CMessageMoveGlobal::REPLACEMENT_COLUMN, &pName);
                if (pTable == nullptr) {
                    LogLineWhenOn(&g_errFile,
                        CString("CMessageMoveGlobal: no rule table has the column REPLACEMENT; the portraits stay\n"));
                }
            }
            // Without a table the second portrait has no replacement either. The break leaves only
            // the loop, so the share is still released below.
            if (pTable == nullptr) {
                break;
            }
            // The present portrait name is the key of the lookup; it is taken before CopyToBytes
            // overwrites the same bytes.
            const CResRef current(aMine[n]);
            CResRef(pTable->GetAt(CMessageMoveGlobal::REPLACEMENT_COLUMN, current.GetResRefStr())).CopyToBytes(aMine[n]);
        }
    }
    ReleaseShare(idLeader);
}

} // namespace

// ---- CMessageMoveGlobal ----

void CMessageMoveGlobal::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // On failure the outputs stay NULL and 0. The senders in CMessageHandler take size 0 as
    // nothing to send.
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    CMessageWire::WriteText8(out, m_sArea);
    out.WriteInt32LE(m_ptDestination.x);
    out.WriteInt32LE(m_ptDestination.y);
    Emit(out, pData, dwSize);
}

// Reads the fields in the order MarshalMessage writes them: target, area name, x, y. A refusal may
// leave some members already overwritten, so the message must then be discarded, as DispatchPacket
// does.
BOOL CMessageMoveGlobal::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char* const CLASS = "CMessageMoveGlobal";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    if (!CMessageWire::ReadText8(in, m_sArea)) {
        return Refuse(CLASS, "read past the end");
    }
    // A name of exactly 8 characters passes, one of 9 is refused.
    if (m_sArea.GetLength() > MAX_AREA_NAME) {
        return Refuse(CLASS, "area name longer than 8 characters");
    }
    // The two reads are not tested singly; the result of Finish decides for the whole body.
    m_ptDestination.x = in.ReadInt32LE();
    m_ptDestination.y = in.ReadInt32LE();
    return Finish(in, CLASS);
}

BOOL CMessageMoveGlobal::Run()
{
    COmnGame* pGame = Game();
    CGameObject* pObject = nullptr;
    // The game is tested first, so nothing is locked without one. Once GetDeny succeeds, each path
    // must reach ReleaseDeny at the end.
    if (pGame == nullptr || !GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    FollowLeaderIfFamiliar(m_targetId, m_sArea, m_ptDestination);
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        auto* pSprite = static_cast<CGameSprite*>(pObject);
        // Portraits are replaced only outside a session, for a living creature without
        // FLAG_KEEP_PORTRAITS for which GetCharacterPortraitNum answers -1. A creature with a
        // portrait number keeps its pictures even if they equal those of slot 0.
        if (!IsSessionOpen() && pSprite->IsAlive() && (pSprite->m_baseStats.m_flags & FLAG_KEEP_PORTRAITS) == 0
            && pGame->GetCharacterPortraitNum(pSprite->m_id) == -1) {
            ReplaceSharedPortraits(*pGame, *pSprite);
        }
        pSprite->m_nExpiryTime = CGameSprite::EXPIRY_NEVER;
        pSprite->LeaveAreaGlobal(m_sArea, m_ptDestination);
        pSprite->m_nUpdateHold = 1;
    }
    // An object that is not a creature also ends here: it is released unchanged and the result is
    // still TRUE.
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessageMakeGlobal ----

void CMessageMakeGlobal::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageMakeGlobal::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageMakeGlobal", pData, dwSize, m_targetId);
}

BOOL CMessageMakeGlobal::Run()
{
    // RunOnCreature does the finding and holding of the creature, so the lambda must neither lock
    // nor release it.
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->MakeGlobal(); });
}

// ---- CMessageUpdateGlobalCreatureList ----

void CMessageUpdateGlobalCreatureList::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // A target that is gone still travels, as the null reference.
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    // There is no early return as in CMessageMoveGlobal: the add flag is written even when the
    // target is gone.
    out.WriteUint8(m_bAdd);
    Emit(out, pData, dwSize);
}

BOOL CMessageUpdateGlobalCreatureList::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char* const CLASS = "CMessageUpdateGlobalCreatureList";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // Run treats 0 as remove and every other value as add.
    m_bAdd = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageUpdateGlobalCreatureList::Run()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // The lambda captures pGame and the message by reference, so it is only good while this Run is
    // on the stack.
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        // A creature that is not global is left alone for add and remove alike; MakeGlobal has to
        // come first.
        if (!pSprite->m_bGlobal) {
            return;
        }
        if (m_bAdd != 0) {
            // Both branches change the creature's type and the familiar list together, so that the
            // two keep agreeing.
            pSprite->SetAllAITypes(CAIObjectType(EA_FAMILIAR, 0, 0, 0, 0, 0, 0, -1), TRUE, FALSE);
            pGame->AddCharacterToFamiliars(pSprite->m_id);
        } else {
            pSprite->SetAllAITypes(CAIObjectType(EA_NEUTRAL, 0, 0, 0, 0, 0, 0, -1), TRUE, FALSE);
            pGame->RemoveCharacterFromFamiliars(pSprite->m_id);
        }
    });
}

// ---- CMessageRemoveGameListEntry ----

void CMessageRemoveGameListEntry::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    CMessageWire::WriteResRefRaw(out, m_resRef);
    out.WriteUint8(m_nAlignment);
    out.WriteUint8(m_nLevelIndex);
    Emit(out, pData, dwSize);
}

BOOL CMessageRemoveGameListEntry::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char* const CLASS = "CMessageRemoveGameListEntry";
    CReadStream in(pData, dwSize);
    // There is no target to read, so the body is opened here directly.
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !CMessageWire::ReadResRefRaw(in, m_resRef)) {
        return Refuse(CLASS, "read past the end");
    }
    m_nAlignment = in.ReadUint8();
    m_nLevelIndex = in.ReadUint8();
    // The body carries no ids. CreateMessage has set both to 0, which could be taken for an object
    // index, so they are marked invalid here.
    m_targetId = CGameObjectArray::INVALID_INDEX;
    m_callerId = CGameObjectArray::INVALID_INDEX;
    return Finish(in, CLASS);
}

BOOL CMessageRemoveGameListEntry::Run()
{
    // The message names a list entry and not an object, so no creature is held. TRUE means that a
    // game was there, not that an entry was removed.
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // Indices above 8 change nothing.
    pGame->RemoveFamiliarResRef(m_resRef, m_nAlignment, m_nLevelIndex);
    return TRUE;
}

// ---- CMessageAreaCreatureUpdate ----

void CMessageAreaCreatureUpdate::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // A target that cannot be written leaves size 0, and nothing is sent.
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    out.WriteInt32LE(m_ptPos.x);
    out.WriteInt32LE(m_ptPos.y);
    out.WriteInt32LE(m_nValue);
    Emit(out, pData, dwSize);
}

BOOL CMessageAreaCreatureUpdate::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char* const CLASS = "CMessageAreaCreatureUpdate";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_ptPos.x = in.ReadInt32LE();
    m_ptPos.y = in.ReadInt32LE();
    m_nValue = in.ReadInt32LE();
    return Finish(in, CLASS);
}

BOOL CMessageAreaCreatureUpdate::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        // A creature that is in no area is skipped; the point and value are then dropped without
        // effect.
        if (CGameArea* pArea = pSprite->GetArea()) {
            pArea->AddTimedVisibility(pSprite, m_ptPos, m_nValue);
        }
    });
}

// ---- CMessageFreeGameSlotObject ----

void CMessageFreeGameSlotObject::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    out.WriteInt16LE(m_nSlot);
    Emit(out, pData, dwSize);
}

BOOL CMessageFreeGameSlotObject::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char* const CLASS = "CMessageFreeGameSlotObject";
    CReadStream in(pData, dwSize);
    if (!CMessageWire::BeginBody(in, pData, dwSize)) {
        return Refuse(CLASS, "read past the end");
    }
    // The slot is signed: the bytes FF FF give -1, which the range test below refuses, as it does
    // 100.
    m_nSlot = in.ReadInt16LE();
    if (!Finish(in, CLASS)) {
        return FALSE;
    }
    if (m_nSlot < 0 || m_nSlot >= COmnGame::GAME_SLOT_OBJECTS) {
        return Refuse(CLASS, "slot outside 0 to 99");
    }
    return TRUE;
}

BOOL CMessageFreeGameSlotObject::Run()
{
    COmnGame* pGame = Game();
    // The range is tested again because a message queued on this machine runs without passing
    // through UnmarshalMessage.
    if (pGame == nullptr || m_nSlot < 0 || m_nSlot >= COmnGame::GAME_SLOT_OBJECTS) {
        return FALSE;
    }
    // A reference to the array element, so that the assignment below empties the slot itself and
    // not a copy of the pointer.
    CGameObject*& pObject = pGame->m_apGameSlotObjects[m_nSlot];
    // Deleting an empty slot does nothing and still gives TRUE. Setting the slot to NULL keeps a
    // second message for it from deleting the object twice.
    delete pObject;
    pObject = nullptr;
    return TRUE;
}
