// MessageFamilyWire: object access, references, the action layout and refusals of the action,
// movement and effect messages.
#include "MessageFamilyWire.h"


#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageAppendAction.h"
#include "CMessageApplyDeath.h"
#include "CMessageClearActions.h"
#include "CMessageClearFormationMove.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageDemandServerStore.h"
#include "CMessageFacePoint.h"
#include "CMessageGiveItem.h"
#include "CMessageHalt.h"
#include "CMessageHandler.h"
#include "CMessageInsertResponse.h"
#include "CMessagePartyGold.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageRemoveEffects.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageSetContainerItem.h"
#include "CMessageSetDirection.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetImmunities.h"
#include "CMessageSetImmunityList.h"
#include "CMessageSetPartyLocations.h"
#include "CMessageSetPath.h"
#include "CMessageSetPetrification.h"
#include "CMessageSetSoundSetEntry.h"
#include "CMessageStartStore.h"
#include "CMessageStopAndAct.h"
#include "CMessageStopMoving.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "CMessageUseItemCharge.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace MessageFamilyWire {

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

BOOL GetDeny(LONG id, CGameObject** ppObject)
{
    *ppObject = NULL;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    return pGame->m_cObjectArray.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, ppObject)
        == CGameObjectArray::SUCCESS;
}

void ReleaseDeny(LONG id)
{
    Game()->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

BOOL GetShare(LONG id, CGameObject** ppObject)
{
    *ppObject = NULL;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    return pGame->m_cObjectArray.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, ppObject)
        == CGameObjectArray::SUCCESS;
}

void ReleaseShare(LONG id)
{
    Game()->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

BOOL GetRemoteIds(LONG id, LONG& nPlayer, LONG& nObject)
{
    return CMessageWire::GetReference(id, nPlayer, nObject);
}

BOOL WriteTarget(CWriteStream& out, LONG target)
{
    LONG nPlayer = 0;
    LONG nObject = 0;
    if (!GetRemoteIds(target, nPlayer, nObject)) {
        return FALSE;
    }
    out.WriteInt32LE(nPlayer);
    out.WriteInt32LE(nObject);
    return TRUE;
}

void WriteReference(CWriteStream& out, LONG id)
{
    CMessageWire::WriteReference(out, id);
}

BOOL FindLocal(LONG nPlayer, LONG nObject, LONG& nLocal)
{
    return CMessageWire::FindLocalId(nPlayer, nObject, nLocal);
}

BOOL IsControlledHere(const CGameObject* pObject)
{
    return g_pTavrelTessel == NULL || g_pTavrelTessel->m_cMessageHandler.ControlsObject(pObject);
}

BOOL IsSessionOpen()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_cMessageHandler.Network().GetSessionOpen();
}

namespace {
DWORD s_dwDispatchSender = 0;
} // namespace

DWORD DispatchSender() { return s_dwDispatchSender; }

void SetDispatchSender(DWORD dwPlayerId) { s_dwDispatchSender = dwPlayerId; }

BOOL Refuse(const char* szClass, const char* szReason)
{
    CMessageWire::Drop(szClass, szReason);
    return FALSE;
}

BOOL ReadTarget(CReadStream& in, const char* szClass, LONG& nTarget)
{
    if (!in.Seek(3)) {
        return Refuse(szClass, "read past the end");
    }
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    return FindLocal(nPlayer, nObject, nTarget);
}

BOOL Finish(const CReadStream& in, const char* szClass)
{
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    if (in.Remaining() != 0) {
        return Refuse(szClass, "trailing bytes");
    }
    return TRUE;
}

void Emit(const CWriteStream& out, BYTE** pData, DWORD* dwSize)
{
    CMessageWire::Finish(out, pData, dwSize);
}

void WriteAction(CWriteStream& out, const CAIAction& action)
{
    CMessageWire::WriteAction(out, action);
}

BOOL ReadAction(CReadStream& in, const char* szClass, CAIAction& action)
{
    if (!CMessageWire::ReadAction(in, action)) {
        return Refuse(szClass,
            in.Good() ? "Bogus Instance object or negative length in an action" : "read past the end");
    }
    return TRUE;
}

CMessage* CreateMessage(BYTE nSubtype)
{
    switch (nSubtype) {
    case CMessageAddAction::SUBTYPE:
        return new CMessageAddAction();
    case CMessageAddEffect::SUBTYPE:
        return new CMessageAddEffect();
    case CMessageAppendAction::SUBTYPE:
        return new CMessageAppendAction();
    case CMessageApplyDeath::SUBTYPE:
        return new CMessageApplyDeath();
    case CMessageClearActions::SUBTYPE:
        return new CMessageClearActions();
    case CMessageClearFormationMove::SUBTYPE:
        return new CMessageClearFormationMove();
    case CMessageFacePoint::SUBTYPE:
        return new CMessageFacePoint();
    case CMessageGiveItem::SUBTYPE:
        return new CMessageGiveItem();
    case CMessageHalt::SUBTYPE:
        return new CMessageHalt();
    case CMessageInsertResponse::SUBTYPE:
        return new CMessageInsertResponse();
    case CMessagePartyGold::SUBTYPE:
        return new CMessagePartyGold();
    case CMessageRemoveEffects::SUBTYPE:
        return new CMessageRemoveEffects();
    case CMessageRemoveItem::SUBTYPE:
        return new CMessageRemoveItem();
    case CMessageReplaceItem::SUBTYPE:
        return new CMessageReplaceItem();
    case CMessageSetDirection::SUBTYPE:
        return new CMessageSetDirection();
    case CMessageSetEquipment::SUBTYPE:
        return new CMessageSetEquipment();
    case CMessageSetFormationMove::SUBTYPE:
        return new CMessageSetFormationMove();
    case CMessageSetImmunities::SUBTYPE:
        return new CMessageSetImmunities();
    case CMessageSetImmunityList::SUBTYPE:
        return new CMessageSetImmunityList();
    case CMessageSetPartyLocations::SUBTYPE:
        return new CMessageSetPartyLocations();
    case CMessageSetPath::SUBTYPE:
        return new CMessageSetPath();
    case CMessageSetPetrification::SUBTYPE:
        return new CMessageSetPetrification();
    case CMessageSetSoundSetEntry::SUBTYPE:
        return new CMessageSetSoundSetEntry();
    case CMessageStopAndAct::SUBTYPE:
        return new CMessageStopAndAct();
    case CMessageStopMoving::SUBTYPE:
        return new CMessageStopMoving();
    case CMessageUseItemCharge::SUBTYPE:
        return new CMessageUseItemCharge();
    case CMessageContainerItems::SUBTYPE:
        return new CMessageContainerItems();
    case CMessageContainerStatus::SUBTYPE:
        return new CMessageContainerStatus();
    case CMessageDemandServerStore::SUBTYPE:
        return new CMessageDemandServerStore();
    case CMessageReleaseServerStore::SUBTYPE:
        return new CMessageReleaseServerStore();
    case CMessageSetContainerItem::SUBTYPE:
        return new CMessageSetContainerItem();
    case CMessageStartStore::SUBTYPE:
        return new CMessageStartStore();
    case CMessageStoreAddItem::SUBTYPE:
        return new CMessageStoreAddItem();
    case CMessageStoreRemoveItem::SUBTYPE:
        return new CMessageStoreRemoveItem();
    default:
        return NULL;
    }
}

BOOL PointInArea(const CGameArea* pArea, LONG x, LONG y)
{
    if (pArea == NULL || x < 0 || y < 0) {
        return FALSE;
    }
    return pArea->m_search.IsInside(
        x / CSearchBitmap::GRID_SQUARE_SIZEX, y / CSearchBitmap::GRID_SQUARE_SIZEY);
}

} // namespace MessageFamilyWire
