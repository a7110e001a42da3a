// CGameEffectDeath: effect 13 carries a creature's death out, by the death kind of its second
// parameter.
#include "CGameEffectDeath.h"

#include <cstdlib>

#include "CAIAction.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageApplyDeath.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetPetrification.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "CMessageUpdateVisibility.h"
#include "COmnGame.h"
#include "CParticleEffect.h"
#include "CPersistentEffect.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// State bits of the creature record and the live statistics.
constexpr DWORD STATE_EXPLODING_DEATH = 0x100;
constexpr DWORD STATE_FLAME_DEATH = 0x200;
constexpr DWORD STATE_ACID_DEATH = 0x400;
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD STATE_FROZEN_DEATH = 0x40;
constexpr DWORD STATE_STONE_DEATH = 0x80;
constexpr DWORD STATE_CLEARED_BY_DEATH = 0x4000;
// Creature flags: a joinable creature whose dialog becomes "MULTIJ" when it turns to stone, and a
// creature whose time of death is kept.
constexpr DWORD CREATURE_FLAG_KEEP_DEATH_TIME = 0x2;
constexpr DWORD CREATURE_FLAG_MULTIJ = 0x800;

constexpr SHORT HP_BURST = -10;
constexpr BYTE MORALE_DEAD = 10;
constexpr BYTE GENERAL_DEAD = 3;
constexpr BYTE GENERAL_STONE = 6;
// Colour gradients of a stone and a frozen creature, over its seven colour ranges.
constexpr BYTE GRADIENT_STONE = 72;
constexpr BYTE GRADIENT_ICE = 71;
constexpr BYTE COLOR_RANGES = 7;
// Piece kinds of SpawnBouncingPieces, and none.
constexpr SHORT PIECES_NONE = -1;
constexpr SHORT PIECES_ICE = 0;
constexpr SHORT PIECES_STONE = 1;
constexpr SHORT PIECES_GORE = 2;
constexpr SHORT PIECES_COLLAPSE = 3;
// Spark kinds of the shatter explosions.
constexpr SHORT SPARKS_STONE = 10;
constexpr SHORT SPARKS_ICE = 9;
constexpr WORD SPARK_TICKS = 25;
constexpr LONG SPARK_GRAVITY = 100;
// The blood of an ordinary death.
constexpr WORD BLOOD_DEATH = 3;
// The animation answers this for a creature without gore pieces.
constexpr BYTE GORE_KIND_NONE = 0xFF;
// Sound-set lines of a death with gore on and off.
constexpr BYTE SOUNDSET_DEATH_GORE = 13;
constexpr BYTE SOUNDSET_DEATH = 12;
// Auto-pause reason of a party member's death.
constexpr DWORD AUTOPAUSE_DEATH = 16;
// Effects a death takes off, and the portrait icons of effect 142 it takes off.
constexpr WORD EFFECTS_ENDED_BY_DEATH[] = { 109, 175, 185, 45 };
constexpr WORD EFFECT_PORTRAIT_ICON = 142;
constexpr LONG ICONS_ENDED_BY_DEATH[] = { 13, 55 };
// The resurrection effect and the actions a death hands over.
constexpr WORD EFFECT_RESURRECT = 32;
constexpr SHORT ACTION_LEAVE_PARTY = 21;
// The frozen creature shatters this many seconds later.
constexpr DWORD FROZEN_SHATTER_SECONDS = 5;
constexpr SHORT EQUIPMENT_SLOT_MAGIC_WEAPON = 34;

void DeathLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

COmnGame* DeathGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

BOOL IsArenaMode(COmnGame* pGame)
{
    return pGame != nullptr && pGame->m_gameSave.m_bArenaMode != 0;
}

void SetStateBits(CGameSprite* pSprite, DWORD nBits)
{
    pSprite->m_baseStats.m_generalState |= nBits;
    pSprite->m_derivedStats.m_generalState |= nBits;
}

// The animation's gore chunks colour (0xFF: it leaves none, so a gory death bleeds instead).
BYTE GetGoreKind(CAnimationBase* pAnimation)
{
    return pAnimation != nullptr ? pAnimation->GetColorChunks() : GORE_KIND_NONE;
}
// Whether the animation takes colour ranges: stone and ice recolour only such a body. Without an
// animation the ranges still go to the creature's statistics.
BOOL IsColorable(CAnimationBase* pAnimation)
{
    return pAnimation == nullptr || pAnimation->IsFalseColor();
}

// The party's reactions to the death, queued by the world screen.
void TellWorldScreenOfDeath(CGameSprite* pSprite)
{
    if (CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr) {
        pWorld->AddDeathReactions(pSprite->GetScriptName());
    }
}

// A burning or electrocuted body flickers: the burning object joins the creature's own list.
void StartBurningVisual(CGameSprite* pSprite, CPersistentEffectBurn* pBurn)
{
    pBurn->m_sourceId = pSprite->m_id;
    pSprite->m_persistentVisualEffects.AddTail(pBurn);
}

// The creature leaves the party, on the machine that controls it.
void LeavePartyWhereControlled(CGameSprite* pSprite)
{
    if (pSprite->IsControlledHere()) {
        pSprite->LeaveParty();
    } else {
        SessionServices::SendGameMessage(
            new CMessageAddAction(CAIAction(ACTION_LEAVE_PARTY), pSprite->m_id, pSprite->m_id));
    }
}

// "KickedOut" set for the creature's scripts, and a party member leaves the party.
void KickOut(CGameSprite* pSprite, BOOL bPartyMember)
{
    SessionServices::SendGameMessage(new CMessageSetVariable(
        CString("LOCALS"), CString("KickedOut"), 1, FALSE, pSprite->m_id, pSprite->m_id));
    if (bPartyMember) {
        LeavePartyWhereControlled(pSprite);
    }
}

// The end shared by the stone and ice kinds and the other deaths: the time of death of a creature
// outside the party that keeps one, and the other machines' visibility.
void FinishDeathState(CGameSprite* pSprite, COmnGame* pGame, BOOL bPartyMember)
{
    if (!bPartyMember && (pSprite->m_baseStats.m_flags & CREATURE_FLAG_KEEP_DEATH_TIME) != 0
        && pGame != nullptr) {
        pSprite->m_deathTime = pGame->m_worldTime.m_gameTime.load();
    }
    CGameArea* pArea = pSprite->m_pArea;
    if (pArea != nullptr && pArea->m_visibility.IsCharacterIdOnMap(pSprite->m_id)
        && pSprite->IsControlledHere()) {
        SessionServices::SendGameMessage(new CMessageUpdateVisibility(0, pSprite->m_id, pSprite->m_id));
    }
}

// Two spark explosions of the kind, thrown toward the source point and away from it, at half the
// creature's frame height.
void ThrowShatterSparks(CGameSprite* pSprite, SHORT nSparkKind, const CPoint& source)
{
    CGameArea* pArea = pSprite->m_pArea;
    if (pArea == nullptr) {
        return;
    }
    LONG nHeight = 0;
    if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
        RECT rFrame { 0, 0, 0, 0 };
        POINT ptCenter { 0, 0 };
        pAnimation->GetCurrentCenter(rFrame, ptCenter, pSprite->m_posZ);
        nHeight = (rFrame.bottom - rFrame.top) * 5 / 10;
    }
    const CPoint targets[2] = { source, CPoint(-source.x, -source.y) };
    for (const CPoint& target : targets) {
        // The object enters the object table and the area, and deletes itself when it is done (or
        // at once when the table is full); nothing keeps a pointer to it.
        CParticleEffect* pSparks
            = new CParticleEffect(nSparkKind, CParticleEffect::TYPE_EXPLOSION, SPARK_TICKS);
        pSparks->SetExplosionTarget(target);
        pSparks->m_nGravity = SPARK_GRAVITY;
        pSparks->AddToArea(pArea, pSprite->m_pos, nHeight, 1);
    }
}

} // namespace

BOOL CGameEffectDeath::IsGoryKind(LONG nKind)
{
    switch (nKind) {
    case KIND_ACID:
    case KIND_BURNING:
    case KIND_EXPLODING:
    case KIND_GORY:
    case KIND_STONE:
    case KIND_STONE_SHATTER:
    case KIND_FROZEN_SHATTER:
    case KIND_ELECTROCUTION:
    case KIND_COLLAPSING:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CGameEffectDeath::IsKnownKind(LONG nKind)
{
    return nKind == KIND_NORMAL || nKind == KIND_FROZEN || IsGoryKind(nKind);
}

void CGameEffectDeath::OnAddSpecific(CGameSprite* pSprite)
{
    RecordKill(pSprite, m_sourceId, FALSE);
}

void CGameEffectDeath::DisplayFeedback(CGameSprite* pSprite)
{
    if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0 || m_param1 == 1) {
        return;
    }
    CGameEffect::DisplayFeedback(pSprite);
}

BOOL CGameEffectDeath::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = DeathGame();

    // 1. An animation that refuses death.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    if (pAnimation != nullptr && pAnimation->IsInvulnerable()) {
        m_done = TRUE;
        return TRUE;
    }
    // 2. The creature gives up its share of its area's counts and leaves the allies or familiars.
    pSprite->ReleaseAreaCounters(FALSE);
    // 3. Dead already: only the sequence is put right.
    if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0) {
        if (pSprite->m_nSequence == CGameSprite::SEQ_SLEEP) {
            pSprite->SetSequence(CGameSprite::SEQ_TWITCH);
        } else if (pSprite->m_nSequence != CGameSprite::SEQ_DIE
            && pSprite->m_nSequence != CGameSprite::SEQ_TWITCH) {
            pSprite->SetSequence(CGameSprite::SEQ_DIE);
        }
        m_done = TRUE;
        return TRUE;
    }

    // A kind outside the table is carried out as the ordinary death.
    LONG nKind = m_param2;
    if (!IsKnownKind(nKind)) {
        CString sLine;
        sLine.Format("CGameEffectDeath: weird death type %ld on creature %ld, carried out as %ld",
            static_cast<long>(nKind), static_cast<long>(pSprite->m_id), static_cast<long>(KIND_NORMAL));
        DeathLogLine(sLine);
        nKind = KIND_NORMAL;
    }

    // 4. Party membership, and an end to the stone and ice states.
    const LONG nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(pSprite->m_id) : -1;
    const BOOL bPartyMember = nPortrait != -1;
    const BOOL bProtagonist = pGame != nullptr && pGame->GetCharacterId(0) == pSprite->m_id;
    const BOOL bLocal = pSprite->IsControlledHere();
    const BOOL bArena = IsArenaMode(pGame);
    pSprite->m_baseStats.m_generalState &= ~(STATE_STONE_DEATH | STATE_FROZEN_DEATH);
    // 5 - 7. The pause, the other party members' reaction and the protagonist's death sequence.
    pSprite->AutoPause(AUTOPAUSE_DEATH);
    if (bPartyMember) {
        TellWorldScreenOfDeath(pSprite);
    }
    if (bProtagonist && pGame != nullptr && (!SessionServices::InSession() || SessionServices::IsHost())) {
        pGame->StartDeathSequence();
    }
    // 8, 9. The death cry, the colours and the other machines.
    pSprite->m_bColorEffectsDirty = TRUE;
    const BOOL bGore = pGame != nullptr && pGame->m_cOptions.m_gore != 0;
    SessionServices::SendGameMessage(new CMessagePlaySoundSet(
        bGore ? SOUNDSET_DEATH_GORE : SOUNDSET_DEATH, TRUE, FALSE, pSprite->m_id, pSprite->m_id));
    pSprite->m_bPendingRemoteUpdate = TRUE;
    pSprite->m_derivedStats.m_nStat58 = 0;

    // 10. The holds, stuns and their icons end.
    for (CGameEffectList* pList : { &pSprite->m_equipedEffects, &pSprite->m_timedEffects }) {
        for (WORD nEffect : EFFECTS_ENDED_BY_DEATH) {
            pList->RemoveAllOfType(pSprite, nEffect, pList->GetPosCurrent());
        }
        for (LONG nIcon : ICONS_ENDED_BY_DEATH) {
            pList->RemoveAllOfType(pSprite, EFFECT_PORTRAIT_ICON, pList->GetPosCurrent(), nIcon);
        }
    }
    // 11. The side the death came from.
    const CPoint source(m_sourceX, m_sourceY);
    const SHORT nFacing = pSprite->GetDirectionTo(source);

    // 12. A frozen creature shatters five seconds later.
    if (nKind == KIND_FROZEN) {
        ITEM_EFFECT item;
        ClearItemEffect(&item, static_cast<WORD>(EFFECT_ID));
        item.param2 = KIND_FROZEN_SHATTER;
        item.timing = static_cast<WORD>(TIMING_DELAY_PERMANENT);
        item.duration = FROZEN_SHATTER_SECONDS;
        CGameEffect* pShatter = CreateEffect(&item, pSprite->m_pos, pSprite->m_id, CPoint(-1, -1), -1);
        if (pShatter != nullptr) {
            SessionServices::SendGameMessage(
                new CMessageAddEffect(pSprite->m_id, pSprite->m_id, pShatter->Copy(), 0));
            delete pShatter;
        }
    }
    // 13, 14. The other machines carry the kind out; the creature's own death trigger.
    if (bLocal && SessionServices::InSession()) {
        SessionServices::SendGameMessage(
            new CMessageApplyDeath(static_cast<DWORD>(nKind), pSprite->m_id, pSprite->m_id));
    }
    if (bLocal) {
        SessionServices::SendGameMessage(new CMessageSetTrigger(
            CAITrigger(TRIGGER_DIED, pSprite->GetAIType(), 0), pSprite->m_id, pSprite->m_id));
    }
    // 15. Every other timed effect ends, and so do poison and disease.
    pSprite->m_timedEffects.RemoveAllEffects(
        pSprite, pSprite->m_timedEffects.GetPosCurrent(), FALSE, FALSE, 0, 0);
    for (SHORT nType : { CPersistentEffect::TYPE_POISON, CPersistentEffect::TYPE_DISEASE }) {
        pSprite->m_persistentVisualEffects.RemoveByType(nType);
        pSprite->m_derivedStats.m_persistentEffects.RemoveByType(nType);
    }
    // 16, 17. The state and morale of the dead; a creature the player commanded drops out of the
    // selection.
    pSprite->m_derivedStats.m_generalState &= ~STATE_CLEARED_BY_DEATH;
    pSprite->m_baseStats.m_generalState &= ~STATE_CLEARED_BY_DEATH;
    pSprite->m_baseStats.m_morale = MORALE_DEAD;
    if (pSprite->IsControllable(FALSE)) {
        pSprite->Unselect();
        if (pGame != nullptr && bPartyMember) {
            pGame->UpdatePortrait(static_cast<SHORT>(nPortrait), 1);
        }
        pSprite->UpdateButtonArray(255);
        if (bLocal) {
            pSprite->m_bRefreshState = TRUE;
        }
    }

    // 18, 19. The gore option, and the party members' ordinary deaths in the arena and on a
    // negative difficulty.
    BOOL bGoreSuppressed = FALSE;
    if (!bGore && IsGoryKind(nKind)) {
        nKind = KIND_NORMAL;
        bGoreSuppressed = TRUE;
    }
    if (bPartyMember) {
        const LONG nDifficulty = pGame == nullptr ? 0
            : SessionServices::InSession()        ? pGame->m_cOptions.m_nMPDifficultyMultiplier
                                                  : pGame->m_cOptions.m_nDifficultyMultiplier;
        if ((bArena || nDifficulty < 0 || pSprite->GetActiveStats()->m_nStat186 != 0) && IsGoryKind(nKind)) {
            nKind = KIND_NORMAL;
            bGoreSuppressed = FALSE;
        }
    }

    // 20. The kind.
    SHORT nHitPoints = HP_BURST;
    DWORD nState = STATE_EXPLODING_DEATH | STATE_DEAD;
    SHORT nPieces = PIECES_NONE;
    BOOL bOnlyFlaggedItems = FALSE;
    const BOOL bInArea = pSprite->m_pArea != nullptr;
    switch (nKind) {
    case KIND_ACID:
        nState = STATE_ACID_DEATH | STATE_DEAD;
        break;
    case KIND_BURNING:
        nState = STATE_FLAME_DEATH | STATE_DEAD;
        StartBurningVisual(pSprite, new CPersistentEffectFire());
        break;
    case KIND_EXPLODING:
        break;
    case KIND_NORMAL:
        nHitPoints = 0;
        nState = STATE_DEAD;
        pSprite->StartBloodEffect(nFacing, 0, BLOOD_DEATH);
        pSprite->SetSequence(CGameSprite::SEQ_DIE);
        break;
    case KIND_GORY:
        pSprite->SetSequence(CGameSprite::SEQ_DIE);
        if (GetGoreKind(pAnimation) == GORE_KIND_NONE) {
            pSprite->StartBloodEffect(nFacing, 0, BLOOD_DEATH);
        } else {
            PlaySound(CResRef("GORE"), pSprite);
            nPieces = PIECES_GORE;
        }
        break;
    case KIND_STONE:
    case KIND_FROZEN:
        break;
    case KIND_STONE_SHATTER:
        PlaySound(CResRef("SHATTER"), pSprite);
        nPieces = PIECES_STONE;
        bOnlyFlaggedItems = TRUE;
        ThrowShatterSparks(pSprite, SPARKS_STONE, source);
        break;
    case KIND_FROZEN_SHATTER:
        PlaySound(CResRef("SHATTER"), pSprite);
        nPieces = PIECES_ICE;
        bOnlyFlaggedItems = TRUE;
        ThrowShatterSparks(pSprite, SPARKS_ICE, source);
        break;
    case KIND_ELECTROCUTION:
        nState = STATE_FLAME_DEATH | STATE_DEAD;
        StartBurningVisual(pSprite, new CPersistentEffectElectric());
        break;
    case KIND_COLLAPSING:
        pSprite->SetSequence(CGameSprite::SEQ_DIE);
        nPieces = PIECES_COLLAPSE;
        bOnlyFlaggedItems = TRUE;
        break;
    default:
        break;
    }

    // 21. Stone and ice, or death.
    if (nKind == KIND_STONE || nKind == KIND_FROZEN) {
        const BOOL bStone = nKind == KIND_STONE;
        if (bStone && bLocal && SessionServices::InSession()) {
            SessionServices::SendGameMessage(new CMessageSetPetrification(1, pSprite->m_id, pSprite->m_id));
        }
        pSprite->m_baseStats.m_hitPoints = 0;
        SetStateBits(pSprite, bStone ? STATE_STONE_DEATH : STATE_FROZEN_DEATH);
        pSprite->m_bPendingRemoteUpdate = FALSE;
        if (bStone && bPartyMember && (pSprite->m_baseStats.m_flags & CREATURE_FLAG_MULTIJ) != 0) {
            pSprite->m_dialog = CResRef("MULTIJ");
            SessionServices::SendGameMessage(new CMessageSetDialogResRef(pSprite->m_dialog, pSprite->m_id, pSprite->m_id));
        }
        if (IsColorable(pAnimation)) {
            const BYTE nGradient = bStone ? GRADIENT_STONE : GRADIENT_ICE;
            pSprite->m_bColorRangesDirty = TRUE;
            for (BYTE nRange = 0; nRange < COLOR_RANGES; nRange++) {
                pSprite->m_derivedStats.m_colorRanges.AddRange(nRange, nGradient);
                if (pAnimation != nullptr) {
                    pAnimation->SetColorRange(nRange, nGradient);
                }
            }
        }
        CAIObjectType type = pSprite->GetAIType();
        type.m_general = GENERAL_STONE;
        pSprite->SetAllAITypes(type, FALSE, FALSE);
        pSprite->m_typeAIPersistent.m_general = GENERAL_STONE;
        if (!bProtagonist) {
            if (pGame != nullptr) {
                pSprite->m_dialog
                    = CResRef(pGame->GetRuleTables().GetPostDialogFile(pSprite->GetScriptName()));
            }
            pSprite->SetScript(7, new CAIScript());
            KickOut(pSprite, bPartyMember);
        }
        FinishDeathState(pSprite, pGame, bPartyMember);
    } else {
        pSprite->m_bMoveToFrontList = FALSE;
        pSprite->m_bMoveToBackList = TRUE;
        pSprite->m_baseStats.m_hitPoints = nHitPoints;
        SetStateBits(pSprite, nState);
        BOOL bKickOut = bGoreSuppressed;
        if (nPieces != PIECES_NONE || nHitPoints <= HP_BURST) {
            if (nPieces != PIECES_NONE && bInArea) {
                const BOOL bMarked = pSprite->m_bInSearchMap;
                if (bMarked) {
                    pSprite->RemoveFromSearchMap();
                }
                pSprite->SpawnBouncingPieces(static_cast<BYTE>(nPieces));
                if (bMarked) {
                    pSprite->AddToSearchMap();
                }
            }
            bKickOut = TRUE;
        }
        if (bKickOut && !bProtagonist && !bArena) {
            KickOut(pSprite, bPartyMember);
        }
        CAIObjectType type = pSprite->GetAIType();
        type.m_general = GENERAL_DEAD;
        pSprite->SetAllAITypes(type, FALSE, FALSE);
        pSprite->m_typeAIPersistent.m_general = GENERAL_DEAD;
        pSprite->m_nDeathRefreshCount = 30;
        if (bLocal) {
            pSprite->DropItems(bOnlyFlaggedItems, bArena);
        }
        FinishDeathState(pSprite, pGame, bPartyMember);
    }

    // 22. The common end: the equipment's own effects are rebuilt and a created weapon is lost;
    // every action, path and speech stops.
    pSprite->UnequipAll(TRUE);
    DestroyItemInSlot(pSprite, EQUIPMENT_SLOT_MAGIC_WEAPON);
    pSprite->EquipAll(TRUE);
    pSprite->ClearAllActions(FALSE);
    pSprite->SetCurrAction(CAIAction::EMPTY);
    pSprite->ClearPath();
    pSprite->DropSearchRequest();
    pSprite->m_nTalkingTicks = 0;
    if (pGame != nullptr && bPartyMember) {
        pGame->UpdatePortrait(static_cast<SHORT>(nPortrait), 1);
    }
    if (bLocal) {
        pSprite->m_bRefreshState = TRUE;
    }
    pSprite->m_nMoraleHitPoints = 0;
    pSprite->m_baseStats.m_morale = MORALE_DEAD;

    // 23. The arena's resurrection of a party member at the point its variable names.
    if (bArena && bPartyMember && pGame != nullptr) {
        CString sName;
        sName.Format(
            "DEATHMATCH_RESURRECT%d", static_cast<int>(pGame->GetCharacterSlotFromId(pSprite->m_id) + 1));
        CVariableHash* tables[3] = { pSprite->m_pLocalVariables,
            pSprite->m_pArea != nullptr ? &pSprite->m_pArea->m_variables : nullptr, &pGame->GetVariables() };
        const CVariable* pVariable = nullptr;
        for (CVariableHash* pTable : tables) {
            const CVariable* pFound = pTable != nullptr ? pTable->FindKey(sName) : nullptr;
            if (pFound != nullptr && pFound->m_nValue != -1) {
                pVariable = pFound;
                break;
            }
        }
        if (pVariable != nullptr) {
            ITEM_EFFECT item;
            ClearItemEffect(&item, EFFECT_RESURRECT);
            item.timing = static_cast<WORD>(TIMING_PERMANENT);
            CGameEffect* pRaise
                = CreateEffect(&item, pSprite->m_pos, pSprite->m_id, CPoint(m_targetX, m_targetY), -1);
            // The area name, the point and the facing are read before the effect is handed over:
            // its intake may change the tables.
            CString sArea;
            for (size_t n = 0; n < sizeof(pVariable->m_string) && pVariable->m_string[n] != '\0'; n++) {
                sArea += pVariable->m_string[n];
            }
            const CPoint destination(pVariable->m_nValue, static_cast<LONG>(pVariable->m_dwData));
            if (pRaise != nullptr) {
                pSprite->AddEffect(pRaise, 1, FALSE, TRUE);
            }
            CAIAction travel(CAIACTION_LEAVEAREALUA);
            travel.SetString1(sArea);
            travel.m_dest = destination;
            travel.m_specificID = (std::rand() * 16) >> 15;
            SessionServices::SendGameMessage(new CMessageAddAction(travel, pSprite->m_id, pSprite->m_id));
        }
    }

    // 24.
    m_done = TRUE;
    return FALSE;
}

// Construction and copy.

CGameEffectDeath::CGameEffectDeath(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeath::Copy()
{
    return CopyAs<CGameEffectDeath>();
}
