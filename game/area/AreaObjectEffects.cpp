// The effects that doors, containers and region triggers answer alike; see the header.
#include "AreaObjectEffects.h"

#include <cstdlib>

#include "CAIAction.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffectOpcodes.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAppendAction.h"
#include "CMessageAreaUpdate.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSetTrigger.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResEffect.h"
#include "CResHelper.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "SummonSequence.h"
#include "TsLog.h"

namespace {

// The effect ids that ApplyCommonEffect tells apart.
constexpr DWORD EFFECT_SUMMON = 67;
constexpr DWORD EFFECT_RANDOM_SUMMON = 127;
constexpr DWORD EFFECT_CAST_SPELL = 146;
constexpr DWORD EFFECT_CLEAR_AIR = 273;
constexpr SHORT ACTION_CAST_SPELL = 113;
constexpr SHORT TRIGGER_TRAP_FOUND = 84;
constexpr STRREF STR_TRAP_FOUND = 16519;
constexpr STRREF STR_AUTOPAUSE_TRAP = 58225;

// The depth of nested effect files being applied on this thread.
thread_local INT t_nEffectFileDepth = 0;

// Answers null while there is no application object, so callers check the result before using the
// game.
COmnGame* EffectsGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

} // namespace

namespace AreaObjectEffects {

void LogUnknownPointerState(const char* szObject, const char* szWhere, INT nMode, INT nCursor)
{
    if (g_bLoggingOn) {
        CString sLine;
        sLine.Format(
            "%s::%s: targeting mode %d with cursor %d not handled\n", szObject, szWhere, nMode, nCursor);
        LogLine(sLine);
    }
}

void SetTrapHighlightTime(CGameAIBase& owner, std::atomic<SHORT>& nCountdown, SHORT nTicks)
{
    // The comparison must come before the store, or no change would ever be seen. Setting 100 over
    // 0 sends one message; setting 100 again sends none. While a peer's message is applied nothing
    // is sent, so the announcement does not echo between machines.
    if (nTicks != nCountdown.load(std::memory_order_relaxed) && !CMessageSetTrapHighlightTime::IsApplyingRemote()) {
        SessionServices::SendGameMessage(
            new CMessageSetTrapHighlightTime(static_cast<WORD>(nTicks), owner.m_id, owner.m_id));
    }
    nCountdown.store(nTicks, std::memory_order_relaxed);
}

void QueueEffectText(CGameAIBase& owner, STRREF text)
{
    CMessageDisplayTextRef* pText = new CMessageDisplayTextRef(
        static_cast<STRREF>(-1), text, 0, RGB_EFFECT_TEXT, -1, owner.m_id, owner.m_id);
    // Set before sending, because the message is handed over and must not be touched afterwards.
    pText->m_bPlaySound = 1;
    SessionServices::SendGameMessage(pText);
}

BOOL ApplyEffectFile(CGameAIBase& owner, const CGameEffect& effect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    // The depth counts the files being applied on this thread, across all owners. Depths 0 to 7 go
    // on and depth 8 is refused, which gives eight nested files.
    if (t_nEffectFileDepth >= MAX_EFFECT_FILE_DEPTH) {
        if (g_bLoggingOn) {
            CString sLine;
            sLine.Format("Effect file %s on object %ld not followed beyond %d files\n",
                effect.m_resource.GetTerminated().c_str(), static_cast<long>(owner.m_id),
                MAX_EFFECT_FILE_DEPTH);
            LogLine(sLine);
        }
        return FALSE;
    }
    // The resource helper lives only in the inner block, so it is gone before AddEffect runs and a
    // nested file does not pile up helpers. The effect it gave is used beyond the block.
    CGameEffect* pFile = nullptr;
    {
        CResHelper<CResEffect, CResEffect::RES_TYPE> file;
        file.SetResRef(effect.m_resource, TRUE, FALSE);
        pFile = file.GetEffect();
    }
    if (pFile == nullptr) {
        return FALSE;
    }
    // Who caused the effect, where, and for how long come from the applied effect. What the effect
    // does, with its id and parameters, stays as the file gave it.
    pFile->m_sourceX = effect.m_sourceX;
    pFile->m_sourceY = effect.m_sourceY;
    pFile->m_sourceId = effect.m_sourceId;
    pFile->m_sourceTarget = effect.m_sourceTarget;
    pFile->m_targetX = effect.m_targetX;
    pFile->m_targetY = effect.m_targetY;
    pFile->m_duration = effect.m_duration;
    // Keeps the low 16 bits: 0x00010003 becomes 3.
    pFile->m_timing = effect.m_timing & 0xFFFF;
    // Adding the effect can lead straight back into ApplyEffectFile, so the counter is raised for
    // just the length of this call. A return placed between the two steps would leave it too high
    // for good.
    t_nEffectFileDepth++;
    owner.AddEffect(pFile, list, bFlag, bImmediate);
    t_nEffectFileDepth--;
    return TRUE;
}

void QueueCastSpell(CGameAIBase& owner, const CGameEffect& effect)
{
    CAIAction cast(ACTION_CAST_SPELL, owner.GetAIType(), effect.m_param1, 0, 0);
    cast.SetString1(effect.m_resource.GetResRefStr());
    // The action goes to the effect's source, which casts; the owner appears in the action as its
    // target.
    SessionServices::SendGameMessage(new CMessageAppendAction(cast, owner.m_id, effect.m_sourceId));
}

void QueueClearAir(const CGameAIBase& owner)
{
    if (owner.m_pArea != nullptr) {
        SessionServices::SendGameMessage(new CMessageAreaUpdate(owner.m_pArea->m_resRef, -1, -1));
    }
}

void Summon(CGameAIBase& owner, const CGameEffect& effect)
{
    CGameArea* pArea = owner.m_pArea;
    // Checked before anything is allocated, so this return has nothing to free.
    if (EffectsGame() == nullptr || pArea == nullptr) {
        return;
    }
    // 1. The creature's lifetime: the seconds from now to the end of the summoning effect; an end
    // already past gives 0 (the unsigned difference would make the creature permanent).
    CGameEffect* pLifetime = SummonSequence::NewEndTimer(effect);
    // 2.-3. The creature, held exclusively while it is set up (a creature the object table will
    // not give is deleted there, never left in no area).
    CGameSprite* pSprite = nullptr;
    // Any answer but HELD means there is no creature to set up. The timer has not been handed to
    // anyone yet and is deleted here.
    if (SummonSequence::BuildHeld(effect, effect.m_resource, &pSprite) != SummonSequence::EBuilt::HELD) {
        delete pLifetime;
        return;
    }
    // 4. Placed at the nearest open cell to the target point.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    // The creature has to exist by now, since its animation's size decides which cells are open
    // enough. The terrain costs are the owner's.
    const CPoint open = SummonSequence::NearestOpenCell(*pArea,
        SummonSequence::CellOf(effect.m_targetX, effect.m_targetY), owner.GetTerrainTable(), pAnimation->GetSize());
    SummonSequence::PlaceAndShow(*pSprite, pArea, open, effect.m_resource2);
    // 5. Allegiance.
    const LONG nAllegiance = effect.m_param2;
    // 5 gives EA 4, while 0, 1 and 3 give 255. Other values, such as 2 or 4, leave the creature
    // with the allegiance of its own data.
    if (nAllegiance == 0 || nAllegiance == 1 || nAllegiance == 3 || nAllegiance == 5) {
        CAIObjectType type = pSprite->GetAIType();
        type.SetEA(nAllegiance == 5 ? 4 : 255);
        pSprite->SetAllAITypes(type, TRUE, TRUE);
    }
    // 6. The lifetime, unless the summon is permanent.
    if (effect.m_timing != 1 && pLifetime != nullptr) {
        // The creature takes over the timer. Clearing the pointer keeps the delete below from
        // freeing an effect in use.
        pSprite->AddEffect(pLifetime, 1, TRUE, 1);
        pLifetime = nullptr;
    }
    // Frees the timer of a permanent summon (timing 1); after a hand-over the pointer is null and
    // this does nothing.
    delete pLifetime;
    // 7.
    pSprite->SetSequence(1);
    pSprite->SetFacing(SummonSequence::RandomFacing());
    // Must stay last: the creature is held until here, and each path after a successful build has
    // to reach this release.
    SummonSequence::Release(*pSprite);
}

void ApplyCommonEffect(CGameAIBase& owner, CGameEffect* pEffect)
{
    switch (pEffect->m_effectId) {
    case EFFECT_CAST_SPELL:
        QueueCastSpell(owner, *pEffect);
        break;
    case EFFECT_CLEAR_AIR:
        QueueClearAir(owner);
        break;
    case EFFECT_SUMMON:
        Summon(owner, *pEffect);
        break;
    case EFFECT_RANDOM_SUMMON:
        // An effect that carries this id but is of another class gives null and is passed over.
        if (auto* pRandom = dynamic_cast<CGameEffectRandomSummon*>(pEffect)) {
            pRandom->ApplyToObject(&owner);
        }
        break;
    default:
        break;
    }
}

BOOL SetLockAndTrapCursor(const char* szObject, COmnGame* pGame, COmnCursor* pCursor, BOOL bForceable,
    BOOL bPickable, BOOL bTrapFound)
{
    // Read as a BYTE, so a stored -1 also lands in case 255.
    const BYTE nButton = pGame->m_nActionButtonMode;
    switch (nButton) {
    case 12:
        if (!bForceable) {
            return FALSE;
        }
        pCursor->SetCursor(12, FALSE, -1);
        return TRUE;
    case 20:
        pCursor->SetCursor(20, FALSE, pGame->m_nTargetsRemaining);
        return TRUE;
    case 36:
        // A found trap goes before the lock: an object both trapped and pickable shows 38, and 26
        // once the trap is no longer reported. With neither, the caller's base cursor is used.
        if (bTrapFound) {
            pCursor->SetCursor(38, FALSE, -1);
        } else if (bPickable) {
            pCursor->SetCursor(26, FALSE, -1);
        } else {
            return FALSE;
        }
        return TRUE;
    // Known buttons without a cursor of their own here. They answer FALSE like the default case,
    // but without filling the log.
    case 18:
    case 40:
    case 255:
        return FALSE;
    default:
        LogUnknownPointerState(szObject, "SetCursor", pGame->m_nState, nButton);
        return FALSE;
    }
}

void AnnounceTrapFound(CGameAIBase& owner)
{
    // Sent before the game and its options are looked at, so scripts get the trigger even when
    // text and auto-pause are switched off.
    SessionServices::SendGameMessage(
        new CMessageSetTrigger(CAITrigger(TRIGGER_TRAP_FOUND, owner.GetAIType(), 0), owner.m_id, owner.m_id));
    COmnGame* pGame = EffectsGame();
    if (pGame == nullptr) {
        return;
    }
    if ((pGame->m_cOptions.m_nEffectTextLevel & 0x10) != 0) {
        QueueEffectText(owner, STR_TRAP_FOUND);
    }
    // The application pointer needs no check here: EffectsGame answered a game, which it does only
    // when the pointer is set.
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld != nullptr && (pGame->m_cOptions.m_nAutoPauseState & 0x400) != 0
        && (SessionServices::InSession()
            || g_pTavrelTessel->m_pActiveEngine == static_cast<CEngine*>(pWorld))) {
        // Nothing is paused here. The fields only record the request: the object, the text to
        // show, and -1 as the name reference.
        pWorld->m_nAutoPauseObjectId = owner.m_id;
        pWorld->m_nAutoPauseTextRef = STR_AUTOPAUSE_TRAP;
        pWorld->m_nAutoPauseNameColor = 0;
        pWorld->m_nAutoPauseNameRef = static_cast<STRREF>(-1);
    }
}

} // namespace AreaObjectEffects
