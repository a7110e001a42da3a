// The shared summoning steps (see the header).
#include "SummonSequence.h"

#include <cstdlib>

#include "CAIObjectType.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"
#include "EffectTiming.h"
#include "TsLog.h"

namespace {

// Builds a creature for a summoning effect, sets its allegiance, places it in an area and lets it
// go. BuildHeld returns the creature held for exclusive access, and the steps that change or place
// it work under that hold until Finish or Release ends it. A caller that gets HELD must therefore
// end with one of those two, and only once. The end timer is made apart from the creature and
// handed to Finish, which takes it over. Positions travel as search cells and become pixels only
// when the creature is placed.
constexpr WORD RES_CRE = 1009;
constexpr WORD EFFECT_UNSUMMON = 68;
constexpr LONG CELL_W = 16;
constexpr LONG CELL_H = 12;
constexpr BYTE EA_ALLY = 4;
constexpr SHORT TRIGGER_SUMMONED = 151;

// NULL when there is no application object; callers test the result before using the object table.
COmnGame* SummonGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void LogRefusal(const CGameEffect& effect, const CResRef& cre, const char* szWhy)
{
    CString sLine;
    sLine.Format("CGameEffect: effect %ld ends: creature %s %s", static_cast<long>(effect.m_effectId),
        cre.GetTerminated().c_str(), szWhy);
    LogLineEndedWhenOn(&g_errFile, sLine);
}

// The creature built from its file, or NULL (a creature the constructor refused is deleted here:
// it took itself out of the object table).
CGameSprite* BuildFromFile(const CResRef& cre)
{
    // Kept outside the block so that the resource is released and its helper destroyed before the
    // creature is checked.
    CGameSprite* pSprite = nullptr;
    {
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(cre, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData == nullptr) {
            return nullptr;
        }
        pSprite = new CGameSprite(pData, static_cast<LONG>(res.GetDataSize()));
        res.ReleaseData();
    }
    // Two failures meet here. A creature without an id is not in the table and is just deleted;
    // one with an id but no animation is still listed, so its entry goes first, or the table would
    // point at freed memory.
    if (pSprite->m_id == CGameObjectArray::INVALID_INDEX || pSprite->GetAnimation() == nullptr) {
        COmnGame* pGame = SummonGame();
        if (pSprite->m_id != CGameObjectArray::INVALID_INDEX && pGame != nullptr) {
            pGame->m_cObjectArray.Delete(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
        delete pSprite;
        return nullptr;
    }
    // A creature returned from here has an id and an animation; Place relies on the animation.
    return pSprite;
}

} // namespace

namespace SummonSequence {

// Integer division drops the remainder: pixel (100, 50) gives cell (6, 4).
CPoint CellOf(LONG x, LONG y)
{
    return CPoint(x / CELL_W, y / CELL_H);
}

// Undoes CellOf only down to the cell's top-left pixel: cell (6, 4) gives (96, 48), not the (100,
// 50) it may have come from.
CPoint CornerOf(const CPoint& cell)
{
    return CPoint(cell.x * CELL_W, cell.y * CELL_H);
}

// Reads m_duration as an end tick, at 15 ticks a second, and rounds down: 100 ticks left give 6
// seconds. The helper never returns less than 0, so the cast to DWORD cannot wrap.
DWORD SecondsLeft(const CGameEffect& effect)
{
    return static_cast<DWORD>(EffectTiming::RemainingSeconds(effect.m_duration, EffectTiming::Now()));
}

// The new effect belongs to the caller until it is passed to Finish. Its delay is the summoning
// effect's remaining time in whole seconds, counted at the moment of this call.
CGameEffect* NewEndTimer(const CGameEffect& effect)
{
    ITEM_EFFECT item;
    // This has to come before the assignments below, as item is uninitialised until then.
    CGameEffect::ClearItemEffect(&item, EFFECT_UNSUMMON);
    item.param1 = 1;
    item.timing = static_cast<WORD>(CGameEffect::TIMING_DELAY_PERMANENT);
    item.duration = SecondsLeft(effect);
    return CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
}

// HELD hands over a creature that the caller must release; RETRY means a later pass may succeed;
// REFUSED is final and has been logged. *ppSprite is written only for HELD, so it must not be read
// after the other two.
EBuilt BuildHeld(const CGameEffect& effect, const CResRef& cre, CGameSprite** ppSprite)
{
    COmnGame* pGame = SummonGame();
    if (pGame == nullptr || g_pTessel == nullptr) {
        return EBuilt::RETRY;
    }
    // A file that does not exist would be asked for again on every pass.
    if (g_pTessel->cDimm.GetKeyTable()->FindKey(cre, RES_CRE, FALSE) == nullptr) {
        LogRefusal(effect, cre, "has no creature file");
        return EBuilt::REFUSED;
    }
    CGameSprite* pSprite = BuildFromFile(cre);
    // The key table knows the file, so a failed build counts as passing and is not logged.
    if (pSprite == nullptr) {
        return EBuilt::RETRY;
    }
    pSprite->SetResRef(cre);
    const LONG id = pSprite->m_id;
    CGameObject* pObject = nullptr;
    // Taken before the creature is in any area, so the caller can set it up and place it under the
    // hold.
    const BYTE rc = pGame->m_cObjectArray.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject);
    if (rc == CGameObjectArray::SUCCESS) {
        *ppSprite = pSprite;
        return EBuilt::HELD;
    }
    // A creature that cannot be held is never placed: it leaves the table and is deleted, so
    // that no creature stays behind in no area.
    pGame->m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    delete pSprite;
    // SHARED and DENIED mean that another holder is in the way for now, so the effect may try
    // again. Any other code is logged and ends the attempt for good.
    if (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED) {
        return EBuilt::RETRY;
    }
    LogRefusal(effect, cre, "refused by the object table");
    return EBuilt::REFUSED;
}

// The counterpart of GetDenyWhileBusy in BuildHeld, with the same thread index. Without a game
// there is no table, and nothing is done.
void Release(CGameSprite& sprite)
{
    COmnGame* pGame = SummonGame();
    if (pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseDeny(sprite.m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

void SetEA(CGameSprite& sprite, BYTE nEA)
{
    CAIObjectType type = sprite.m_typeAI;
    type.m_ea = nEA;
    sprite.SetAllAITypes(type, FALSE, FALSE);
    sprite.m_typeAIOriginal.m_ea = nEA;
    // Copied after the line above, so that both stored types carry the new EA.
    sprite.m_typeAIPersistent = sprite.m_typeAIOriginal;
}

// Needs the creature held, as it changes its types and record. Without a game, both the ally list
// and the sort are skipped, but the EA and the optional clearing still take effect.
void MakeAlly(CGameSprite& sprite, BOOL bClearValue)
{
    SetEA(sprite, EA_ALLY);
    COmnGame* pGame = SummonGame();
    // The list's own sort of the memorised spells cannot have the creature while it is held here,
    // so the holder sorts them.
    if (pGame != nullptr && !pGame->AddCharacterToAllies(sprite.m_id)) {
        sprite.SortMemorizedSpells();
    }
    if (bClearValue) {
        sprite.m_baseStats.m_xpValue = 0;
    }
}

// Takes and returns cells, not pixels; the result can go to Place unchanged. The caller supplies
// the terrain table and size, so the search can run before a creature exists.
CPoint NearestOpenCell(CGameArea& area, const CPoint& base, const BYTE* pTerrain, BYTE nSize)
{
    return area.m_search.GetNearestOpenSquare(base, pTerrain, nSize, -1);
}

void Place(CGameSprite& sprite, CGameArea* pArea, const CPoint& cell)
{
    CAnimationBase* pAnimation = sprite.GetAnimation();
    const BOOL bDead = (sprite.m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0;
    const BYTE listType = bDead && pAnimation->CanLieDown() ? CGameObject::LIST_BACK : pAnimation->GetListType();
    sprite.AddToArea(pArea, CornerOf(cell), 0, listType);
}

void PlaceAndShow(CGameSprite& sprite, CGameArea* pArea, const CPoint& cell, const CResRef& visual)
{
    // The creature enters the area first, so it is already there when the visual is played on it.
    // The visual gets the cell itself, not the pixel corner.
    Place(sprite, pArea, cell);
    CGameEffect::PlaySummonVisual(visual, cell, &sprite, pArea);
}

// Takes over pEndTimer in every case: it goes to the creature or is deleted, so the caller must
// not touch it afterwards. NULL is accepted and means no timer.
void Finish(CGameSprite& sprite, CGameEffect* pEndTimer, BOOL bPermanent, BOOL bStand, const CAIObjectType& cause)
{
    if (!bPermanent && pEndTimer != nullptr) {
        sprite.AddEffect(pEndTimer, 1, TRUE, TRUE);
    } else {
        delete pEndTimer;
    }
    if (bStand) {
        sprite.SetSequence(1);
    }
    sprite.SetFacing(RandomFacing());
    // The last change to the creature comes before this line, because its hold ends here. The
    // trigger message follows the release and names the creature by id.
    Release(sprite);
    EffectOpcodeSupport::Send(
        new CMessageSetTrigger(CAITrigger(TRIGGER_SUMMONED, cause, 0), sprite.m_id, sprite.m_id));
}

// Scales rand() to 16 directions without a modulo. Where RAND_MAX is 32767 the result is 0 to 15:
// 20000 * 16 = 320000, shifted right by 15, gives 9.
SHORT RandomFacing()
{
    return static_cast<SHORT>((rand() * 16) >> 15);
}

// A portrait number of -1 stands for an id outside the party; without a game the answer is FALSE.
BOOL IsPartyMember(COmnGame* pGame, LONG nId)
{
    return pGame != nullptr && pGame->GetCharacterPortraitNum(nId) != -1;
}

} // namespace SummonSequence
