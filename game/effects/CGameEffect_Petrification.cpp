// Petrification, stone to flesh and defrost.
//
// Petrification counts as a kill, leaves the creature at 0 hit points in stone grey with GENERAL 6,
// and takes it out of the party (the character of slot 0 stays, and its loss starts the party's
// death sequence). The machine that controls the creature does the party and colour work itself;
// the others repeat what the messages tell them. Stone to flesh undoes the state, the colours and
// the kill (in an arena game it kills instead); defrost revives a frozen creature.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect_Petrification.h"

#include "CAIAction.h"
#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffectDeath.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetPetrification.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "EffectStates.h"
#include "SessionServices.h"

namespace {

constexpr DWORD STATE_FROZEN = 0x40;
constexpr DWORD STATE_STONE = 0x80;
// Creature flags: a joinable creature whose dialog becomes "MULTIJ" in stone, and a creature whose
// time of death is kept.
constexpr DWORD CREATURE_FLAG_KEEP_DEATH_TIME = 0x2;
constexpr DWORD CREATURE_FLAG_MULTIJ = 0x800;
constexpr BYTE GENERAL_STONE = 6;
// The stone-grey gradient over the seven colour ranges.
constexpr BYTE GRADIENT_STONE = 72;
constexpr BYTE COLOR_RANGES = 7;
constexpr SHORT ACTION_LEAVE_PARTY = 21;
// The script level a petrified creature loses.
constexpr SHORT SCRIPT_LEVEL_OVERRIDE = 7;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The party's reactions to the loss, queued by the world screen as for a death.
void TellWorldScreenOfLoss(CGameSprite& sprite)
{
    if (CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr) {
        pWorld->AddDeathReactions(sprite.GetScriptName());
    }
}

// The stone steps of the machine that controls the creature: the joinable's dialog, and the grey.
void TurnGreyHere(CGameSprite& sprite, BOOL bPartyMember)
{
    if (bPartyMember && (sprite.m_baseStats.m_flags & CREATURE_FLAG_MULTIJ) != 0) {
        sprite.m_dialog = CResRef("MULTIJ");
        SessionServices::SendGameMessage(new CMessageSetDialogResRef(sprite.m_dialog, sprite.m_id, sprite.m_id));
    }
    CAnimationBase* pAnimation = sprite.GetAnimation();
    if (pAnimation != nullptr && !pAnimation->IsFalseColor()) {
        return;
    }
    sprite.m_bColorRangesDirty = TRUE;
    for (BYTE nRange = 0; nRange < COLOR_RANGES; nRange++) {
        sprite.m_derivedStats.m_colorRanges.AddRange(nRange, GRADIENT_STONE);
        if (pAnimation != nullptr) {
            pAnimation->SetColorRange(nRange, GRADIENT_STONE);
        }
    }
}

// A creature other than the character of slot 0 loses its override script, is told it was kicked
// out, and a party member leaves the party with its post-dialog.
void KickOutOfParty(CGameSprite& sprite, COmnGame* pGame, BOOL bPartyMember, BOOL bLocal)
{
    sprite.SetScript(SCRIPT_LEVEL_OVERRIDE, new CAIScript());
    SessionServices::SendGameMessage(
        new CMessageSetVariable(CString("LOCALS"), CString("KickedOut"), 1, FALSE, sprite.m_id, sprite.m_id));
    if (!bPartyMember) {
        return;
    }
    if (pGame != nullptr) {
        sprite.m_dialog = CResRef(pGame->GetRuleTables().GetPostDialogFile(sprite.GetScriptName()));
    }
    if (bLocal) {
        sprite.LeaveParty();
    } else {
        SessionServices::SendGameMessage(
            new CMessageAddAction(CAIAction(ACTION_LEAVE_PARTY), sprite.m_id, sprite.m_id));
    }
}

} // namespace

// ---- CGameEffectDefrost (14) ----

CGameEffectDefrost::CGameEffectDefrost(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDefrost::Copy()
{
    return CopyAs<CGameEffectDefrost>();
}

BOOL CGameEffectDefrost::ApplyEffect(CGameSprite* pSprite)
{
    if ((pSprite->m_derivedStats.m_generalState & STATE_FROZEN) != 0) {
        pSprite->m_derivedStats.m_generalState &= ~STATE_FROZEN;
        pSprite->RestoreGeneral();
        pSprite->m_baseStats.m_hitPoints = 1;
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectStoneToFlesh (43) ----

CGameEffectStoneToFlesh::CGameEffectStoneToFlesh(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStoneToFlesh::Copy()
{
    return CopyAs<CGameEffectStoneToFlesh>();
}

BOOL CGameEffectStoneToFlesh::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    // In an arena game the stone dies instead.
    if (pGame != nullptr && pGame->m_gameSave.m_bArenaMode != 0) {
        ITEM_EFFECT item;
        ClearItemEffect(&item, static_cast<WORD>(CGameEffectDeath::EFFECT_ID));
        item.param2 = CGameEffectDeath::KIND_NORMAL;
        CGameEffect* pDeath = CreateEffect(
            &item, CPoint(m_sourceX, m_sourceY), m_sourceId, CPoint(m_targetX, m_targetY), m_sourceTarget);
        if (pDeath != nullptr) {
            pSprite->AddEffect(pDeath, 1, TRUE, TRUE);
        }
        m_done = TRUE;
        return TRUE;
    }
    const BOOL bLocal = pSprite->IsControlledHere();
    if (!bLocal) {
        pSprite->m_bPendingRemoteUpdate = TRUE;
    }
    if (((pSprite->m_derivedStats.m_generalState | pSprite->m_baseStats.m_generalState) & STATE_STONE) != 0) {
        if (bLocal && SessionServices::InSession()) {
            SessionServices::SendGameMessage(new CMessageApplyEffectLists(0, pSprite->m_id, pSprite->m_id));
        }
        // The creature's own colours back.
        pSprite->m_bColorEffectsDirty = TRUE;
        if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
            for (BYTE nRange = 0; nRange < COLOR_RANGES; nRange++) {
                pAnimation->SetColorRange(nRange, pSprite->m_baseStats.m_colors[nRange]);
            }
        }
        EffectStates::ClearState(*pSprite, STATE_STONE);
        pSprite->RestoreGeneral();
        pSprite->m_baseStats.m_hitPoints = 1;
        CGameEffectDeath::RecordKill(pSprite, m_sourceId, TRUE);
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectPetrification (134) ----

CGameEffectPetrification::CGameEffectPetrification(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectPetrification::Copy()
{
    return CopyAs<CGameEffectPetrification>();
}

BOOL CGameEffectPetrification::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    const SHORT nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(pSprite->m_id) : -1;
    const BOOL bPartyMember = nPortrait != -1;
    const BOOL bFirst = pGame != nullptr && pGame->GetCharacterId(0) == pSprite->m_id;
    const BOOL bLocal = pSprite->IsControlledHere();
    const BOOL bSession = SessionServices::InSession();

    // 1 - 4. The party's reaction, the death sequence, the other machines, the kill.
    if (bPartyMember) {
        TellWorldScreenOfLoss(*pSprite);
    }
    if (bFirst && (!bSession || SessionServices::IsHost())) {
        pGame->StartDeathSequence();
    }
    if (bLocal && bSession) {
        SessionServices::SendGameMessage(new CMessageApplyEffectLists(1, pSprite->m_id, pSprite->m_id));
    }
    CGameEffectDeath::RecordKill(pSprite, m_sourceId, FALSE);
    // 5 - 7. Stone: no hit points, the state bit in both words, grey, GENERAL 6.
    pSprite->m_baseStats.m_hitPoints = 0;
    EffectStates::SetState(*pSprite, STATE_STONE, TRUE);
    pSprite->m_bPendingRemoteUpdate = FALSE;
    if (bLocal) {
        TurnGreyHere(*pSprite, bPartyMember);
    }
    CAIObjectType type = pSprite->GetAIType();
    type.m_general = GENERAL_STONE;
    pSprite->SetAllAITypes(type, FALSE, FALSE);
    pSprite->m_typeAIPersistent.m_general = GENERAL_STONE;
    // 8, 9. Out of the party; the time of death of a creature that keeps one.
    if (!bFirst) {
        KickOutOfParty(*pSprite, pGame, bPartyMember, bLocal);
    }
    if (!bPartyMember && (pSprite->m_baseStats.m_flags & CREATURE_FLAG_KEEP_DEATH_TIME) != 0 && pGame != nullptr) {
        pSprite->m_deathTime = pGame->m_worldTime.m_gameTime.load();
    }
    // 10. The area no longer sees through its eyes.
    CGameArea* pArea = pSprite->GetArea();
    if (pArea != nullptr && pArea->m_visibility.IsCharacterIdOnMap(pSprite->m_id) && bLocal) {
        pSprite->UpdateVisibility(FALSE);
    }
    // 11. Everything it was doing stops.
    pSprite->ClearAllActions(FALSE);
    pSprite->SetCurrAction(CAIAction::EMPTY);
    pSprite->ClearPath();
    if (pGame != nullptr && bPartyMember) {
        pGame->UpdatePortrait(nPortrait, 1);
    }
    if (bLocal) {
        pSprite->m_bRefreshState = TRUE;
    }
    m_done = TRUE;
    return TRUE;
}
