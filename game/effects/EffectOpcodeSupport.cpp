// The services shared by the opcode families (see the header).
#include "EffectOpcodeSupport.h"

#include <algorithm>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace EffectOpcodeSupport {

namespace {

// The stone skin: its portrait icon, the colour ranges and gradient of its body, its end sound.
constexpr SHORT STONE_SKIN_ICON = 80;
// ShowStoneSkin counts up to this bound without reaching it, so ranges 0 to 6 are coloured.
constexpr BYTE STONE_SKIN_RANGES = 7;
constexpr BYTE STONE_SKIN_GRADIENT = 72;
constexpr const char* STONE_SKIN_END_SOUND = "EFF_E02";

} // namespace

// The linear search keeps each icon in the list at most once, so two effects that show the same
// icon in one pass add one entry. New icons go to the end, and the order of first showing is kept.
void AddPortraitIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    if (std::find(icons.begin(), icons.end(), nIcon) == icons.end()) {
        icons.push_back(nIcon);
    }
}

// std::remove moves the kept icons to the front in their old order and erase cuts off the tail. An
// icon that is absent leaves the list as it was.
void RemovePortraitIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    icons.erase(std::remove(icons.begin(), icons.end(), nIcon), icons.end());
}

void ShowStoneSkin(CGameSprite& sprite)
{
    // The icon is added before the animation is looked at, so it shows even for a creature without
    // an animation or with one that takes no colours.
    AddPortraitIcon(sprite, STONE_SKIN_ICON);
    CAnimationBase* pAnimation = sprite.GetAnimation();
    if (pAnimation != nullptr && pAnimation->IsFalseColor()) {
        sprite.m_bColorRangesDirty = TRUE;
        for (BYTE nRange = 0; nRange < STONE_SKIN_RANGES; nRange++) {
            // Each range is written twice: to the list in the derived statistics and directly to
            // the animation. Change both together, or the two disagree about the skin.
            sprite.m_derivedStats.m_colorRanges.AddRange(nRange, STONE_SKIN_GRADIENT);
            pAnimation->SetColorRange(nRange, STONE_SKIN_GRADIENT);
        }
    }
}

void EndStoneSkin(CGameSprite& sprite)
{
    Send(new CMessagePlaySound(CResRef(STONE_SKIN_END_SOUND), TRUE, sprite.m_id, sprite.m_id));
    // No colour is written here. The flag alone asks for the rebuild, and it is set without
    // testing the animation, unlike in ShowStoneSkin.
    sprite.m_bColorRangesDirty = TRUE;
}

// The caller gives up the pointer in both branches and must not use or delete the message after
// the call.
void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel == nullptr) {
        delete pMessage;
        return;
    }
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

// The effect is const here: this only writes the line, and m_done is left to the caller. The text
// is built in the shared g_logLine, so its earlier content is lost.
void LogUnhandled(const CGameEffect& effect, const char* szWhat, LONG nValue)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CGameEffect: effect %ld ends: %s %ld is not handled\n",
            static_cast<long>(effect.m_effectId), szWhat, static_cast<long>(nValue));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

void RemoveFromBothLists(CGameSprite& sprite, WORD nEffectId, LONG nParam2, const CResRef& resource)
{
    // Each list is given its own current position, because the running effect of one list means
    // nothing to the other.
    sprite.m_timedEffects.RemoveAllOfType(
        &sprite, nEffectId, sprite.m_timedEffects.GetPosCurrent(), nParam2, resource);
    sprite.m_equipedEffects.RemoveAllOfType(
        &sprite, nEffectId, sprite.m_equipedEffects.GetPosCurrent(), nParam2, resource);
}

// Repeats the request while the table answers SHARED or DENIED, with no limit on the number of
// tries. Any other answer ends the loop, and only SUCCESS yields the object, so a NULL result must
// not be passed to ReleaseObject.
CGameObject* ShareObject(COmnGame* pGame, LONG nId)
{
    CGameObject* pObject = nullptr;
    BYTE nResult = 0;
    do {
        nResult = pGame->GetObjectArray().GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    return nResult == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

// Uses the same thread index as ShareObject, so the two calls pair up; call it once for each
// object that was obtained.
void ReleaseObject(COmnGame* pGame, LONG nId)
{
    pGame->GetObjectArray().ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, -1);
}

BOOL ReadCreatureFile(const CResRef& name, std::vector<BYTE>& data)
{
    constexpr WORD RES_CRE = 1009;
    // Emptied first, so a FALSE result leaves no bytes of an earlier file in the caller's vector.
    data.clear();
    if (g_pTessel != nullptr && g_pTessel->cDimm.GetKeyTable()->FindKey(name, RES_CRE) != nullptr) {
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(name, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData != nullptr) {
            // The copy must come before ReleaseData, since pData is only used while the resource
            // is demanded.
            data.assign(pData, pData + res.GetDataSize());
            res.ReleaseData();
            return TRUE;
        }
    }
    // Both failures arrive here, the missing key and the unreadable data, so one line covers
    // either.
    if (g_bLoggingOn) {
        g_logLine.Format("CGameEffect: creature file %s.CRE cannot be read\n", static_cast<LPCTSTR>(name.GetResRefStr()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    return FALSE;
}

// The two tests are independent: a NULL game skips only the countdown, and the world screen is
// still asked. With m_bWorldFlagD at 1, an m_nWorldFlagC of 0 gives TRUE and one of 3 gives FALSE.
BOOL GameIsEnding(COmnGame* pGame)
{
    if (pGame != nullptr && pGame->m_nDeathCountdown > 0) {
        return TRUE;
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_bWorldFlagD != 0 && pWorld->m_nWorldFlagC <= 0;
}

void LogEnds(const CGameEffect& effect, const CString& sWhy)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CGameEffect: effect %ld ends: %s\n", static_cast<long>(effect.m_effectId),
            static_cast<LPCTSTR>(sWhy));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

CGameSprite* NewCreatureFromResource(const CResRef& name)
{
    constexpr WORD RES_CREATURE = 1009;
    // The order matters: g_pTessel is tested before its key table is used, and an empty name is
    // turned away before the lookup.
    if (g_pTessel == nullptr || name.IsEmpty()
        || g_pTessel->cDimm.GetKeyTable()->FindKey(name, RES_CREATURE, FALSE) == nullptr) {
        return nullptr;
    }
    // Declared outside the block so that the creature outlives the resource helper, which is gone
    // before the creature is checked.
    CGameSprite* pSprite = nullptr;
    {
        CResHelper<CResCreature, RES_CREATURE> res;
        res.SetResRef(name, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData == nullptr) {
            return nullptr;
        }
        // The constructor reads straight from the resource's bytes, so ReleaseData has to wait
        // until it has returned.
        pSprite = new CGameSprite(pData, static_cast<LONG>(res.GetDataSize()), 0, CGameSprite::EXPIRY_NEVER,
            0, 0, 0x7FFFFFFF, -1, -1, 0);
        res.ReleaseData();
    }
    // A refused creature is deleted here, so a non-NULL result is one that passed IsValid. The
    // name is set only after this test.
    if (!pSprite->IsValid()) {
        delete pSprite;
        return nullptr;
    }
    pSprite->SetResRef(name);
    return pSprite;
}

void SetNewCreatureEA(CGameSprite& sprite, BYTE nEA)
{
    CAIObjectType type = sprite.GetAIType();
    type.SetEA(nEA);
    sprite.SetAllAITypes(type, FALSE, FALSE);
    // The live type is changed before it is copied; in the other order m_typeAIPersistent would
    // keep the old EA.
    sprite.m_typeAIOriginal.SetEA(nEA);
    sprite.m_typeAIPersistent = sprite.m_typeAIOriginal;
}

// Works in cells of 16 by 12 pixels. Point (100, 50) lies in cell (6, 4); if that cell is the one
// found, the result is (96, 48), so even an open point is moved to its cell's corner.
CPoint NearestOpenPoint(CGameArea& area, const CPoint& pt, CGameSprite& searcher)
{
    constexpr LONG CELL_W = 16;
    constexpr LONG CELL_H = 12;
    CAnimationBase* pAnimation = searcher.GetAnimation();
    // A searcher without an animation is searched for with size 0.
    const BYTE nSize = pAnimation != nullptr ? pAnimation->GetSize() : 0;
    const CPoint cell = area.m_search.GetNearestOpenSquare(
        CPoint(pt.x / CELL_W, pt.y / CELL_H), searcher.GetVisibleTerrainTable(), nSize, -1);
    return CPoint(cell.x * CELL_W, cell.y * CELL_H);
}

void EnterAreaOnItsList(CGameSprite& sprite, CGameArea* pArea, const CPoint& pos)
{
    CAnimationBase* pAnimation = sprite.GetAnimation();
    const BOOL bDead = (sprite.m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0;
    // A dead creature whose animation cannot lie down takes the same path as a living one, the
    // animation's own list.
    const BYTE listType
        = bDead && pAnimation->CanLieDown() ? CGameObject::LIST_BACK : pAnimation->GetListType();
    sprite.AddToArea(pArea, pos, 0, listType);
}

} // namespace EffectOpcodeSupport
