// CGameAIBase: the actions on an area's spawn points and static animations (see the header's
// "spawn points and statics" lines). They change nothing themselves: each reads the target's
// present state, decides whether a change is needed, and sends the one message that makes it on
// every machine that must see it. Each finishes in one pass, on the game-loop thread inside the
// caster's pass, with the target share-held by the dispatcher.
#include "CGameAIBase.h"

#include <cstring>

#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "CGameStatic.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSetStaticFrame.h"
#include "CMessageSetStaticHidden.h"
#include "CMessageSpawnNow.h"
#include "CMessageStaticAnimation.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

CGameSpawning* StaticActionSpawning(CGameObject* pTarget)
{
    return pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPAWNING
        ? static_cast<CGameSpawning*>(pTarget)
        : nullptr;
}

CGameStatic* StaticActionStatic(CGameObject* pTarget)
{
    return pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_STATIC
        ? static_cast<CGameStatic*>(pTarget)
        : nullptr;
}

BOOL StaticActionSpawnActive(CGameSpawning& spawning)
{
    return spawning.GetWord(CGameSpawning::OFFSET_ENABLED) != 0;
}

} // namespace

SHORT CGameAIBase::ActivateSpawnPoint(CGameObject* pTarget)
{
    CGameSpawning* pSpawning = StaticActionSpawning(pTarget);
    if (pSpawning == nullptr) {
        return ACTION_ERROR;
    }
    if (!StaticActionSpawnActive(*pSpawning)) {
        SessionServices::SendGameMessage(new CMessageSetSpawnActive(1, m_id, pSpawning->m_id));
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::DeactivateSpawnPoint(CGameObject* pTarget)
{
    CGameSpawning* pSpawning = StaticActionSpawning(pTarget);
    if (pSpawning == nullptr) {
        return ACTION_ERROR;
    }
    if (StaticActionSpawnActive(*pSpawning)) {
        SessionServices::SendGameMessage(new CMessageSetSpawnActive(0, m_id, pSpawning->m_id));
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::SpawnNow(CGameObject* pTarget)
{
    CGameSpawning* pSpawning = StaticActionSpawning(pTarget);
    if (pSpawning == nullptr) {
        return ACTION_ERROR;
    }
    if (StaticActionSpawnActive(*pSpawning)) {
        SessionServices::SendGameMessage(new CMessageSpawnNow(m_pos, m_id, pSpawning->m_id));
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::SetStaticHidden(CGameObject* pTarget, BYTE bShow)
{
    CGameStatic* pStatic = StaticActionStatic(pTarget);
    if (pStatic == nullptr) {
        return ACTION_ERROR;
    }
    // Bit 0x08 freezes the static (it stays drawn); the message clears it to let it run again.
    const BOOL bFrozen = (pStatic->GetFlags() & CGameStatic::FLAG_FROZEN) != 0;
    const BOOL bWantFrozen = bShow == 0;
    if (bFrozen != bWantFrozen) {
        SessionServices::SendGameMessage(new CMessageSetStaticHidden(bShow, m_id, pStatic->m_id));
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::SetStaticFrame(CGameObject* pTarget)
{
    CGameStatic* pStatic = StaticActionStatic(pTarget);
    if (pStatic == nullptr) {
        return ACTION_ERROR;
    }
    // The message switches the static's sequence, so the sequence is what is compared.
    const SHORT nSequence = static_cast<SHORT>(m_curAction.m_specificID);
    if (static_cast<SHORT>(pStatic->GetSequence()) != nSequence) {
        SessionServices::SendGameMessage(new CMessageSetStaticFrame(nSequence, m_id, pStatic->m_id));
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::SetStaticAnimation(CGameObject* pTarget)
{
    CGameStatic* pStatic = StaticActionStatic(pTarget);
    if (pStatic == nullptr) {
        return ACTION_ERROR;
    }
    // The message gives the static another palette, so the palette is what is compared.
    const CResRef wanted(m_curAction.m_string1);
    const CResRef current = pStatic->GetPalette();
    if (std::memcmp(wanted.GetBuffer(), current.GetBuffer(), 8) != 0) {
        SessionServices::SendGameMessage(
            new CMessageStaticAnimation(wanted.GetResRefStr(), m_id, pStatic->m_id));
    }
    return ACTION_DONE;
}

BOOL CGameAIBase::ExecuteStaticAction(SHORT nActionId, SHORT& nResult)
{
    BYTE nType = TYPE_NONE;
    switch (nActionId) {
    case 209:
    case 210:
    case 211:
        nType = TYPE_SPAWNING;
        break;
    case 213:
    case 214:
    case 340:
    case 341:
        nType = TYPE_STATIC;
        break;
    default:
        return FALSE;
    }
    CGameObject* pTarget = GetTargetShareOfType(nType);
    switch (nActionId) {
    case 209:
        nResult = ActivateSpawnPoint(pTarget);
        break;
    case 210:
        nResult = DeactivateSpawnPoint(pTarget);
        break;
    case 211:
        nResult = SpawnNow(pTarget);
        break;
    case 213:
        nResult = SetStaticHidden(pTarget, 1);
        break;
    case 214:
        nResult = SetStaticHidden(pTarget, 0);
        break;
    case 340:
        nResult = SetStaticFrame(pTarget);
        break;
    default:
        nResult = SetStaticAnimation(pTarget);
        break;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pTarget != nullptr && pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return TRUE;
}
