// Replace self, destroy self, imprisonment, the hold out of play and the release.
//
// Replace self builds the creature of its file and takes it under the object table's deny before
// anything happens to the old creature: a replacement that cannot be built or held ends the effect
// with one log line and leaves the old creature where it is, instead of a creature gone and an
// effect waiting for ever on a new one that is in no area. The old creature leaves its area at its
// next update (or dies, with gore on), and the new one enters where it stood.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area; the new creature is held under its own deny while it is placed.
#include "CGameEffect_Replace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "C2DArray.h"
#include "CAIAction.h"
#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffectDeath.h"
#include "CGameEffect_LiveStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessagePlaySound.h"
#include "CMessageSetActive.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "EffectOpcodeSupport.h"
#include "EffectTiming.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "TsUtil.h"

namespace {

constexpr SHORT ACTION_LEAVE_PARTY = 21;
constexpr SHORT SCRIPT_LEVEL_OVERRIDE = 7;
// Creature flag of a creature that lies down when it enters an area.
constexpr DWORD CREATURE_FLAG_LIES_DOWN = 0x800;
// The ways replace self takes the old creature out: plainly, or by a death (with gore on).
constexpr LONG REPLACE_PLAIN = 0;
constexpr LONG REPLACE_GORY = 1;
constexpr LONG REPLACE_NORMAL_DEATH = 2;
// The hold (213) and its mark (312) of a postponed release, in seconds.
constexpr DWORD POSTPONED_HOLD_SECONDS = 4;
constexpr DWORD POSTPONED_MARK_SECONDS = 6;
constexpr DWORD EFFECT_ID_MARK = 312;
// INTMOD columns of the hold's dice: their number and their sides; the number is a dice counter
// of 8 bits.
constexpr INT INTMOD_DICE_COUNT = 3;
constexpr INT INTMOD_DICE_SIDES = 4;
constexpr LONG MAX_DICE = 255;
constexpr LONGLONG TICKS_PER_HOLD_POINT = 100;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void LogEnds(const CGameEffect& effect, const char* szWhy)
{
    CString sLine;
    sLine.Format("CGameEffect: effect %lu ends: %s", static_cast<unsigned long>(effect.m_effectId), szWhy);
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// A new effect of the id from a cleared record with the second parameter, timing and duration,
// from the maker's source.
ITEM_EFFECT MadeRecord(WORD nId, LONG nParam2, DWORD nTiming, DWORD nDuration)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, nId);
    item.param2 = nParam2;
    item.timing = static_cast<WORD>(nTiming);
    item.duration = nDuration;
    return item;
}

// The maker's source point, source and extra id on a new effect, which the creature takes.
void HandOver(CGameSprite& sprite, const CGameEffect& maker, CGameEffect* pEffect)
{
    if (pEffect == nullptr) {
        return;
    }
    pEffect->m_sourceX = maker.m_sourceX;
    pEffect->m_sourceY = maker.m_sourceY;
    pEffect->m_sourceId = maker.m_sourceId;
    pEffect->m_sourceTarget = maker.m_sourceTarget;
    sprite.AddEffect(pEffect, 1, TRUE, TRUE);
}

// A death of the kind (parameter 1 of 1 hides the death's text).
void HandDeath(CGameSprite& sprite, const CGameEffect& maker, LONG nKind, LONG nParam1)
{
    ITEM_EFFECT item = MadeRecord(static_cast<WORD>(CGameEffectDeath::EFFECT_ID), nKind, 0, 0);
    item.param1 = nParam1;
    HandOver(sprite, maker, CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
}

// The party member leaves the party: here when no other machine controls it, else by the action
// sent to the machine that does.
void LeavePartyWhereControlled(CGameSprite& sprite)
{
    if (!SessionServices::InSession() || sprite.IsControlledHere()) {
        sprite.LeaveParty();
    } else {
        EffectOpcodeSupport::Send(
            new CMessageAddAction(CAIAction(ACTION_LEAVE_PARTY), sprite.m_id, sprite.m_id));
    }
}

// A party member that leaves for good: its post-dialog, and no override script.
void DismissFromParty(CGameSprite& sprite, COmnGame* pGame)
{
    if (pGame != nullptr) {
        sprite.m_dialog = CResRef(pGame->GetRuleTables().GetPostDialogFile(sprite.GetScriptName()));
    }
    sprite.SetScript(SCRIPT_LEVEL_OVERRIDE, new CAIScript());
}

BOOL IsProtagonist(const CGameSprite& sprite, COmnGame* pGame)
{
    return pGame != nullptr && pGame->GetCharacterId(0) == sprite.m_id;
}

// Replace self: the old creature is taken out as its party position and the effect's way ask.
void TakeOut(CGameSprite& sprite, const CGameEffect& effect, COmnGame* pGame)
{
    const BOOL bMember = pGame != nullptr && pGame->GetCharacterPortraitNum(sprite.m_id) != -1;
    const BOOL bGore = pGame != nullptr && pGame->GetOptions().m_gore != 0;
    // Without gore the two deaths are plain removals; any other way stays what it is.
    const BOOL bDeath = effect.m_param2 == REPLACE_GORY || effect.m_param2 == REPLACE_NORMAL_DEATH;
    const LONG nWay = bDeath && !bGore ? REPLACE_PLAIN : effect.m_param2;
    switch (nWay) {
    case REPLACE_PLAIN:
        if (bMember) {
            LeavePartyWhereControlled(sprite);
        }
        sprite.SetRemoveFromArea(TRUE);
        break;
    case REPLACE_GORY:
        // A party member's death shows its text.
        HandDeath(sprite, effect, CGameEffectDeath::KIND_GORY, bMember ? 0 : 1);
        break;
    case REPLACE_NORMAL_DEATH:
        if (bMember) {
            LeavePartyWhereControlled(sprite);
        }
        HandDeath(sprite, effect, bMember ? CGameEffectDeath::KIND_GORY : CGameEffectDeath::KIND_NORMAL, 1);
        break;
    default:
        // Any other way leaves the old creature where it is.
        break;
    }
}

// The new creature in the area at the point, on the list it lies on, and under its script name
// in the area's table of names.
void PlaceReplacement(CGameSprite& sprite, CGameArea& area, const CPoint& pos)
{
    CAnimationBase* pAnimation = sprite.GetAnimation();
    const BOOL bLies
        = (sprite.m_baseStats.m_flags & CREATURE_FLAG_LIES_DOWN) != 0 && pAnimation->CanLieDown();
    sprite.AddToArea(&area, pos, 0, bLies ? CGameObject::LIST_BACK : pAnimation->GetListType());
    CVariable record;
    const CString sName = sprite.GetScriptName();
    const char* szName = static_cast<LPCTSTR>(sName);
    memcpy(record.m_name, szName, strnlen(szName, sizeof(record.m_name)));
    record.m_nValue = sprite.m_id;
    area.m_namedObjects.AddKey(record);
}

// The INTMOD cell as a number (the table's default when the cell is absent; 0 when it is no number).
LONG IntModCell(COmnGame* pGame, INT nColumn, LONG nRow)
{
    const CString& sCell = pGame->GetRuleTables().m_tINTMOD.GetAtPoint(CPoint(nColumn, nRow));
    int nValue = 0;
    return sscanf(static_cast<LPCTSTR>(sCell), "%d", &nValue) == 1 ? nValue : 0;
}

} // namespace

// ---- CGameEffectReplaceSelf (151) ----

CGameEffectReplaceSelf::CGameEffectReplaceSelf(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectReplaceSelf::Copy()
{
    return CopyAs<CGameEffectReplaceSelf>();
}

BOOL CGameEffectReplaceSelf::ApplyEffect(CGameSprite* pSprite)
{
    // Tried again at every pass until the creature is in an area.
    CGameArea* pArea = pSprite->GetArea();
    COmnGame* pGame = Game();
    if (pArea == nullptr || pGame == nullptr) {
        return TRUE;
    }
    std::vector<BYTE> data;
    if (!EffectOpcodeSupport::ReadCreatureFile(m_resource, data)) {
        m_done = TRUE;
        return TRUE;
    }
    const CPoint pos = pSprite->m_pos;
    auto* pNew = new CGameSprite(data.data(), static_cast<LONG>(data.size()));
    if (!pNew->IsValid()) {
        // Construction took the creature out of the object table again.
        delete pNew;
        LogEnds(*this, "the replacement cannot be built");
        m_done = TRUE;
        return TRUE;
    }
    pNew->SetResRef(m_resource);
    CGameObjectArray& objects = pGame->m_cObjectArray;
    const LONG nNewId = pNew->m_id;
    CGameObject* pHeld = nullptr;
    if (objects.GetDenyWhileBusy(nNewId, CGameObjectArray::THREAD_ASYNCH, &pHeld)
        != CGameObjectArray::SUCCESS) {
        // Refused for good: the creature would stay in the table in no area.
        objects.Delete(nNewId, CGameObjectArray::THREAD_ASYNCH, nullptr, -1);
        delete pNew;
        LogEnds(*this, "the replacement cannot be held");
        m_done = TRUE;
        return TRUE;
    }
    TakeOut(*pSprite, *this, pGame);
    PlaceReplacement(*pNew, *pArea, pos);
    objects.ReleaseDeny(nNewId, CGameObjectArray::THREAD_ASYNCH, -1);
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectDestroySelf (168) ----

CGameEffectDestroySelf::CGameEffectDestroySelf(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDestroySelf::Copy()
{
    return CopyAs<CGameEffectDestroySelf>();
}

// The effect stays: it leaves the area with the creature at its next update.
BOOL CGameEffectDestroySelf::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1
        && !IsProtagonist(*pSprite, pGame)) {
        DismissFromParty(*pSprite, pGame);
        pSprite->LeaveParty();
    }
    pSprite->SetRemoveFromArea(TRUE);
    return TRUE;
}

// ---- CGameEffectOp211 (211) ----

CGameEffectOp211::CGameEffectOp211(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp211::Copy()
{
    return CopyAs<CGameEffectOp211>();
}

// While it lasts, every application counts the kill again and keeps the creature inactive.
BOOL CGameEffectOp211::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame != nullptr && pGame->m_gameSave.m_bArenaMode != 0) {
        HandDeath(*pSprite, *this, CGameEffectDeath::KIND_NORMAL, 0);
        m_done = TRUE;
        return TRUE;
    }
    CGameEffectDeath::RecordKill(pSprite, m_sourceId, FALSE);
    const BOOL bMember = pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1;
    if (IsProtagonist(*pSprite, pGame)) {
        pGame->StartDeathSequence();
    } else if (bMember) {
        DismissFromParty(*pSprite, pGame);
        EffectOpcodeSupport::Send(new CMessageSetVariable(
            CString("LOCALS"), CString("KickedOut"), 1, FALSE, pSprite->m_id, pSprite->m_id));
        pSprite->LeaveParty();
    }
    if (!bMember) {
        pSprite->DropItems(TRUE, FALSE);
    }
    if (m_firstCall) {
        m_firstCall = FALSE;
        pSprite->ReleaseAreaCounters(TRUE);
    }
    EffectOpcodeSupport::Send(new CMessageSetActive(FALSE, pSprite->m_id, pSprite->m_id));
    return TRUE;
}

// ---- CGameEffectOp212 (212) ----

CGameEffectOp212::CGameEffectOp212(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp212::Copy()
{
    return CopyAs<CGameEffectOp212>();
}

BOOL CGameEffectOp212::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    CGameArea* pArea = pSprite->GetArea();
    if (m_param2 != 0 && pArea != nullptr) {
        // The area's release counts: this period, the one before and the one before that; the
        // postponements of this period.
        LONG* aReleases = pArea->m_tickHistoryA;
        LONG& nPostponed = pArea->m_nTickCounterB;
        const BOOL bPostpone = aReleases[1] + aReleases[2] - nPostponed > RELEASES_BEFORE_POSTPONING
            && pArea->m_nBattleCountdown > 0;
        aReleases[0]++;
        if (bPostpone) {
            nPostponed++;
            ITEM_EFFECT hold = MadeRecord(
                static_cast<WORD>(CGameEffectOp213::EFFECT_ID), 1, TIMING_DURATION, POSTPONED_HOLD_SECONDS);
            HandOver(
                *pSprite, *this, CGameEffect::CreateEffect(&hold, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
            ITEM_EFFECT mark
                = MadeRecord(static_cast<WORD>(EFFECT_ID_MARK), 1, TIMING_DURATION, POSTPONED_MARK_SECONDS);
            HandOver(*pSprite, *this, new CGameEffectStat198(&mark, CPoint(-1, -1), -1, -1, -1));
            return TRUE;
        }
    }
    if (pSprite->m_timedEffects.HasEffectType(static_cast<WORD>(CGameEffectOp211::EFFECT_ID))
        || pSprite->m_equipedEffects.HasEffectType(static_cast<WORD>(CGameEffectOp211::EFFECT_ID))) {
        CGameEffectDeath::RecordKill(pSprite, m_sourceId, TRUE);
    }
    EffectOpcodeSupport::RemoveFromBothLists(
        *pSprite, static_cast<WORD>(CGameEffectOp211::EFFECT_ID), -1, CResRef());
    EffectOpcodeSupport::RemoveFromBothLists(
        *pSprite, static_cast<WORD>(CGameEffectOp213::EFFECT_ID), -1, CResRef());
    EffectOpcodeSupport::Send(new CMessageSetActive(TRUE, pSprite->m_id, pSprite->m_id));
    return TRUE;
}

// ---- CGameEffectOp213 (213) ----

CGameEffectOp213::CGameEffectOp213(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectOp213::Copy()
{
    return CopyAs<CGameEffectOp213>();
}

BOOL CGameEffectOp213::ApplyEffect(CGameSprite* pSprite)
{
    if (m_firstCall) {
        m_firstCall = FALSE;
        m_timing = TIMING_PERMANENT;
        // The release when the time is up: a delayed effect of the remaining seconds.
        ITEM_EFFECT item
            = MadeRecord(static_cast<WORD>(CGameEffectOp212::EFFECT_ID), m_param2, TIMING_DELAY_PERMANENT,
                static_cast<DWORD>(EffectTiming::RemainingSeconds(m_duration, EffectTiming::Now())));
        HandOver(*pSprite, *this, CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
    }
    EffectOpcodeSupport::AddPortraitIcon(*pSprite, ICON_HELD);
    EffectOpcodeSupport::Send(new CMessageSetActive(FALSE, pSprite->m_id, pSprite->m_id));
    return TRUE;
}

void CGameEffectOp213::OnAddSpecific(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (m_param2 != 0 || pGame == nullptr) {
        return;
    }
    const CDerivedStats& last = pSprite->m_tempStats;
    const LONG nDice = std::clamp<LONG>(IntModCell(pGame, INTMOD_DICE_COUNT, last.m_nINT), 0, MAX_DICE);
    const LONG nSides = IntModCell(pGame, INTMOD_DICE_SIDES, last.m_nINT);
    LONGLONG nTotal = 0;
    for (LONG n = 0; n < nDice; n++) {
        nTotal += 1 + RandomWithBias(static_cast<int>(nSides), -last.m_nLuck);
    }
    const LONGLONG nEnd = static_cast<LONGLONG>(EffectTiming::Now()) + TICKS_PER_HOLD_POINT * nTotal;
    m_duration = static_cast<DWORD>(std::min<LONGLONG>(nEnd, 0xFFFFFFFFLL));
    // The end tick stands: a fresh timed mode would read it as seconds from now.
    if (m_timing == TIMING_DURATION || m_timing == TIMING_DURATION_TICKS) {
        m_timing = TIMING_ABSOLUTE;
    }
}

void CGameEffectOp213::OnRemove(CGameSprite* pSprite)
{
    EffectOpcodeSupport::Send(new CMessagePlaySound(CResRef("EFF_E02"), TRUE, pSprite->m_id, pSprite->m_id));
}
