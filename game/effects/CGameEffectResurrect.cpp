// CGameEffectResurrect: effect 32, raise dead.
//
// A dead creature loses the dead bit, its death counters go down by one (through messages, so that
// every machine applies them), and it stands up with 1 hit point where it lies; a party member in
// no area is put into the area of the character of slot 0, on the free cell nearest to it, turned
// toward it. A creature outside the party whose body is gone (-10 hit points or less, or a special
// death) is not raised.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held
// exclusively; the character of slot 0 is read under a share, released before the call returns.
#include "CGameEffectResurrect.h"

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "EffectStates.h"
#include "SessionServices.h"
#include "SpriteShare.h"

namespace {

constexpr DWORD STATE_DEAD = 0x800;
// Frozen, stone, and the exploding, flame and acid deaths.
constexpr DWORD STATE_SPECIAL_DEATHS = 0x40 | 0x80 | 0x100 | 0x200 | 0x400;
constexpr SHORT HP_BODY_GONE = -10;
// Search-map cells.
constexpr LONG CELL_WIDTH = 16;
constexpr LONG CELL_HEIGHT = 12;

// The death counter of the name goes down by one on every machine when it is above 0.
void TakeBackCounter(COmnGame& game, CGameSprite& sprite, const CString& sName)
{
    const CVariable* pVariable = game.GetVariables().FindKey(sName);
    if (pVariable != nullptr && pVariable->m_nValue > 0) {
        SessionServices::SendGameMessage(
            new CMessageSetVariable(CString("GLOBAL"), sName, -1, TRUE, sprite.m_id, sprite.m_id));
    }
}

// A party member in no area enters the area of the character of slot 0 (held by the caller's
// share) at the free cell nearest to it, facing it.
void StandUpBeside(CGameSprite& sprite, CGameSprite& first)
{
    CGameArea* pArea = first.GetArea();
    const CPoint firstPos = first.m_pos;
    if (pArea != nullptr) {
        CAnimationBase* pAnimation = sprite.GetAnimation();
        const BYTE nSize = pAnimation != nullptr ? pAnimation->GetSize() : 1;
        const CPoint firstCell(firstPos.x / CELL_WIDTH, firstPos.y / CELL_HEIGHT);
        const CPoint cell = pArea->m_search.GetNearestOpenSquare(firstCell, sprite.GetTerrainTable(), nSize, -1);
        const CPoint pos(cell.x * CELL_WIDTH + CELL_WIDTH / 2, cell.y * CELL_HEIGHT + CELL_HEIGHT / 2);
        sprite.AddToArea(pArea, pos, 0, CGameObject::LIST_FRONT);
    }
    sprite.SetSequence(CGameSprite::SEQ_READY);
    sprite.SetFacing(sprite.GetDirectionTo(firstPos));
}

} // namespace

CGameEffectResurrect::CGameEffectResurrect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectResurrect::Copy()
{
    return CopyAs<CGameEffectResurrect>();
}

BOOL CGameEffectResurrect::ApplyEffect(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const SHORT nSlot = pGame != nullptr ? pGame->GetCharacterSlotFromId(pSprite->m_id) : -1;
    const DWORD nLastState = pSprite->m_tempStats.m_generalState;

    // 1. A body that is gone, outside the party.
    if ((pSprite->m_baseStats.m_hitPoints <= HP_BODY_GONE || (nLastState & STATE_SPECIAL_DEATHS) != 0) && nSlot == -1) {
        m_done = TRUE;
        return TRUE;
    }
    // 2. The dead stand up.
    if ((nLastState & STATE_DEAD) != 0) {
        // A party member in no area stands up beside the character of slot 0. That character is
        // taken first: while it cannot be had the effect waits for the next pass with the
        // creature unchanged (the dead bit and the counters are taken back once).
        const BOOL bPartyMember = pGame != nullptr && pGame->GetCharacterPortraitNum(pSprite->m_id) != -1;
        const LONG idFirst = pGame != nullptr ? pGame->GetCharacterId(0) : -1;
        CGameSprite* pFirst = nullptr;
        if (pSprite->GetArea() == nullptr && bPartyMember) {
            pFirst = ShareSprite(pGame->GetObjectArray(), idFirst);
            if (pFirst == nullptr) {
                return FALSE;
            }
        }
        EffectStates::ClearState(*pSprite, STATE_DEAD);
        if (pGame != nullptr) {
            TakeBackCounter(*pGame, *pSprite, CString(CGameAIBase::SPRITE_IS_DEAD) + pSprite->GetScriptName());
            if (nSlot != -1) {
                CString sName;
                sName.Format("%sPLAYER%d", CGameAIBase::SPRITE_IS_DEAD, static_cast<int>(nSlot));
                TakeBackCounter(*pGame, *pSprite, sName);
            }
        }
        pSprite->RestoreGeneral();
        if (pFirst != nullptr) {
            StandUpBeside(*pSprite, *pFirst);
            pGame->GetObjectArray().ReleaseShare(idFirst, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            pSprite->m_bMoveToBackList = FALSE;
            pSprite->m_bMoveToFrontList = TRUE;
            pSprite->SetSequence(CGameSprite::SEQ_READY);
            CGameArea* pArea = pSprite->GetArea();
            if (pArea != nullptr && !pArea->m_visibility.IsCharacterIdOnMap(pSprite->m_id)
                && pSprite->IsControlledHere()) {
                pSprite->UpdateVisibility(TRUE);
            }
        }
        pSprite->m_baseStats.m_hitPoints = 1;
    }
    // 3. The portrait and the statistics.
    if (pGame != nullptr) {
        const SHORT nPortrait = pGame->GetCharacterPortraitNum(pSprite->m_id);
        if (nPortrait != -1) {
            pGame->UpdatePortrait(nPortrait, 1);
        }
    }
    if (pSprite->IsControlledHere()) {
        pSprite->m_bRefreshState = TRUE;
    }
    m_done = TRUE;
    return TRUE;
}
