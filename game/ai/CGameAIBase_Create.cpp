// CGameAIBase: the actions that bring new creatures into an area, at a point (CreateCreature) or
// relative to another object (CreateCreatureObject), optionally off screen, through a door or as a
// copy of another creature's looks. The new creature enters the area on a free search cell and is
// registered under its script name in the area's named-object table. Game-loop thread, inside the
// acting object's pass.
#include <cstdlib>
#include <cstring>

#include "CAnimationBase.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageChangeAnimation.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageHandler.h"
#include "CMessageSetColors.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CResCreature.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVisualEffect.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// Makes a creature from its file and places it in an area, in the same order for both entry
// points: settle the point, build the creature, choose a search cell, enter the area, register the
// name. CreateCreature works in the acting object's area, from the action's point or a variable.
// CreateCreatureObject works in the target's area, and may first have FindOffScreenSpot move the
// point to the edge of the view or have CopyAppearance change the looks. BuildCreature hands over
// a creature that is in no area yet, so door effects and copied looks are applied before
// EnterArea. The action record is also working memory: the off-screen search keeps the creature's
// size in it.
constexpr WORD RES_CRE = 1009;
constexpr SHORT CREATE_IMPASSABLE = 228;
constexpr SHORT CREATE_DOOR = 231;
constexpr SHORT CREATE_AT_VARIABLE = 246;
constexpr SHORT CREATE_OVERLAP = 323;
constexpr SHORT CREATE_OBJECT_DOOR = 232;
constexpr SHORT CREATE_OBJECT_OFFSCREEN = 233;
// The only action here that CreateCreatureObject accepts without a target; it then uses the
// visible area and the middle of the view.
constexpr SHORT CREATE_OFFSCREEN = 238;
constexpr SHORT CREATE_OBJECT_COPY = 250;
constexpr SHORT CREATE_OBJECT_OFFSET = 252;
constexpr SHORT CREATE_COPY_POINT = 295;

// The off-screen action tries again every this many ticks.
constexpr SHORT CREATE_OFFSCREEN_PERIOD = 20;
// The door arrival: its visual, the footprint its cell is found for, the effect that goes with it
// and that effect's life.
constexpr const char* CREATE_DOOR_VISUAL = "SPDIMNDR";
constexpr BYTE CREATE_DOOR_VISUAL_SIZE = 3;
constexpr WORD CREATE_DOOR_EFFECT = 271;
constexpr WORD CREATE_TIMING_ABSOLUTE = 0x1000;
constexpr DWORD CREATE_DOOR_EFFECT_TICKS = 45;
constexpr BYTE CREATE_IMPASSABLE_COST = 255;
// Search cells and visibility tiles in pixels.
constexpr LONG CREATE_CELL_W = 16;
constexpr LONG CREATE_CELL_H = 12;
constexpr LONG CREATE_TILE = 32;
// Covers the low fifteen bits of a visibility entry, so an entry with only its top bit set does
// not count as seen.
constexpr WORD CREATE_SEEN_BITS = 0x7FFF;

COmnGame* CreateGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void CreateSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Whole-number division drops the remainder, so going to a cell and back moves a point to the
// cell's corner: (100, 50) is cell (6, 4), which gives (96, 48).
CPoint CellOf(const CPoint& pt) { return CPoint(pt.x / CREATE_CELL_W, pt.y / CREATE_CELL_H); }
CPoint PixelOf(const CPoint& cell) { return CPoint(cell.x * CREATE_CELL_W, cell.y * CREATE_CELL_H); }

// The creature file is in the key table (the table logs a missing name when logging is on).
BOOL CreatureResourceExists(const CResRef& name)
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    if (g_pTessel->cDimm.GetKeyTable()->FindKey(name, RES_CRE, TRUE) != nullptr) {
        return TRUE;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("Could Not Find Resource: %s.CRE\n", static_cast<LPCTSTR>(name.GetResRefStr()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    return FALSE;
}

// Steps 1-3 of making a creature: the creature built from its file at the point with the facing,
// or NULL. A creature that construction refused is deleted here (it left the table itself).
CGameSprite* BuildCreature(const CResRef& name, const CPoint& pt, WORD nFacing)
{
    if (!CreatureResourceExists(name)) {
        return nullptr;
    }
    CGameSprite* pSprite = nullptr;
    {
        // The inner block keeps the resource only as long as the constructor needs its data; it is
        // let go before the validity test below.
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(name, TRUE, TRUE);
        BYTE* pData = static_cast<BYTE*>(res.GetData());
        if (pData == nullptr) {
            return nullptr;
        }
        pSprite = new CGameSprite(pData, static_cast<LONG>(res.GetDataSize()), 0, static_cast<DWORD>(-1), 0, 0,
            0x7FFFFFFF, pt.x, pt.y, nFacing);
        res.ReleaseData();
    }
    if (!pSprite->IsValid()) {
        COmnGame* pGame = CreateGame();
        // A refused creature that still has an id is taken out of the object array before it is
        // freed, so that its id does not lead to freed memory.
        if (pSprite->m_id != CGameObjectArray::INVALID_INDEX && pGame != nullptr) {
            pGame->m_cObjectArray.Delete(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, -1);
        }
        delete pSprite;
        return nullptr;
    }
    pSprite->SetResRef(name);
    return pSprite;
}

// Step 6: into the area at the cell's corner, on the list the creature's state and animation ask
// for.
void EnterArea(CGameSprite* pSprite, CGameArea* pArea, const CPoint& cell)
{
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    const BOOL bDead = (pSprite->m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0;
    // Both conditions are needed for the back list: a dead creature whose animation cannot lie
    // down goes on the animation's own list, like a living one.
    const BYTE listType = bDead && pAnimation->CanLieDown() ? CGameObject::LIST_BACK : pAnimation->GetListType();
    pSprite->AddToArea(pArea, PixelOf(cell), 0, listType);
}

// Step 7: the named-object record (a record of the same name is overwritten).
void RegisterName(CGameSprite* pSprite, CGameArea* pArea)
{
    CVariable record;
    const CString sName = pSprite->GetScriptName();
    // The key field is 32 bytes without a terminator when full (the record was cleared).
    memcpy(record.m_name, static_cast<LPCTSTR>(sName), strnlen(static_cast<LPCTSTR>(sName), sizeof(record.m_name)));
    // The table holds the object's id rather than a pointer, so a lookup by script name leads to
    // the object array.
    record.m_nValue = pSprite->m_id;
    pArea->m_namedObjects.AddKey(record);
}

// The door arrival visual at the point, here and on the other machines.
void DoorVisual(CGameAIBase& actor, const CPoint& pt)
{
    CVisualEffect::CreateVisualEffect(CREATE_DOOR_VISUAL, actor.GetArea(), pt, actor.m_id, pt, 0, 0, -1);
    // CreateCreature calls this before it has checked its area, so a null area must be allowed for
    // and gives an empty name.
    const CResRef area = actor.GetArea() != nullptr ? actor.GetArea()->m_resRef : CResRef();
    CreateSend(new CMessageCreateVisualEffect(CResRef(CREATE_DOOR_VISUAL), area, pt, pt, 0, actor.m_id, actor.m_id));
}

// The door arrival effect on the new creature: opcode 271 until 45 ticks from now.
void DoorEffect(CGameSprite* pSprite, const CPoint& cell)
{
    COmnGame* pGame = CreateGame();
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, CREATE_DOOR_EFFECT);
    item.timing = CREATE_TIMING_ABSOLUTE;
    // With absolute timing the duration is the game time at which the effect ends, not a length:
    // at time 1000 it is 1045.
    item.duration = (pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0) + CREATE_DOOR_EFFECT_TICKS;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    if (pEffect == nullptr) {
        return;
    }
    pEffect->m_param2 = 1;
    // The source is the creature itself at its coming cell. The position is worked out from the
    // cell because the creature has not entered the area yet.
    const CPoint pt = PixelOf(cell);
    pEffect->m_sourceX = pt.x;
    pEffect->m_sourceY = pt.y;
    pEffect->m_sourceId = pSprite->m_id;
    pEffect->m_sourceTarget = -1;
    pSprite->AddEffect(pEffect, 1, TRUE, TRUE);
}

// The new creature takes the target creature's looks and name.
void CopyAppearance(CGameSprite* pNew, CGameSprite* pTarget)
{
    // The items come off before the animation is exchanged and go back on at the end, so EquipAll
    // works on the new looks.
    pNew->UnequipAll(TRUE);
    CAnimationBase* pTargetAnimation = pTarget->GetAnimation();
    // The animation the target is showing comes first; its stored id is used only when it has no
    // animation object.
    const WORD nId = pTargetAnimation != nullptr ? pTargetAnimation->m_animationID
                                                 : static_cast<WORD>(pTarget->GetAnimationId());
    pNew->m_baseStats.m_animationType = nId;
    CAnimationBase* pLooks = CAnimationBase::Create(nId, pTarget->m_baseStats.m_colors,
        static_cast<WORD>(pTarget->m_nDirection));
    if (pLooks != nullptr) {
        pNew->SetAnimation(pLooks);
    }
    pNew->m_sName = pTarget->GetName();
    pNew->m_baseStats.m_name = pTarget->m_baseStats.m_name;
    // Both name fields are filled from the target's m_name; the target's own m_apparentName is not
    // copied.
    pNew->m_baseStats.m_apparentName = pTarget->m_baseStats.m_name;
    pNew->EquipAll(TRUE);
}

} // namespace

// The off-screen search: a spot on the edge of the view (see CreateCreatureObject). -2 when the
// size must be learnt and the creature cannot be made; 1 when a spot was found or none was
// needed (pt holds the creation point); 0 when no spot was found.
SHORT CGameAIBase::FindOffScreenSpot(const CResRef& name, CGameArea* pArea, CPoint& pt)
{
    BYTE nSize = static_cast<BYTE>(m_curAction.m_specificID2 & 0xFF);
    // A size of 0 means not known yet: a creature is built just to read its size and then thrown
    // away. The size is kept in m_specificID2, so a later try with a nonzero size skips this work.
    if (m_curAction.m_specificID2 == 0) {
        CGameSprite* pTemp = BuildCreature(name, pt, static_cast<WORD>(m_curAction.m_specificID & 0xF));
        if (pTemp == nullptr) {
            return ACTION_FAILED;
        }
        nSize = pTemp->GetAnimation()->GetSize();
        COmnGame* pGame = CreateGame();
        // The trial creature is freed only if the array gave it up; otherwise the array still
        // refers to it.
        if (pGame != nullptr
            && pGame->m_cObjectArray.Delete(pTemp->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, -1)
                == CGameObjectArray::SUCCESS) {
            delete pTemp;
        }
        m_curAction.m_specificID2 = nSize;
    }
    INT vx = 0;
    INT vy = 0;
    pArea->m_cOmnara.GetViewPosition(vx, vy);
    const CRect& rView = pArea->m_cOmnara.rViewPort;
    const LONG w = rView.Width();
    const LONG h = rView.Height();
    const LONG left = rView.left + vx;
    const LONG top = rView.top + vy;
    // A point already out of view is accepted as it stands. The right and bottom limits count as
    // outside: with left 0 and width 800, x = 799 is in view and x = 800 is not.
    if (pt.x < left || pt.x >= left + w || pt.y < top || pt.y >= top + h) {
        return 1;
    }
    const LONG d = w > h ? w : h;
    if (d <= 0) {
        return 0;
    }
    // Scales a 15-bit random number to 0 up to d - 1: 16384 with d = 800 gives 400. The product is
    // 64 bits wide so that it cannot overflow, and the shift comes after the multiplication.
    const LONG start = static_cast<LONG>(static_cast<LONGLONG>(rand()) * d >> 15);
    INT side = static_cast<INT>(static_cast<LONGLONG>(rand()) * 4 >> 15);
    const BOOL bOffscreen238 = m_curAction.m_actionID == CREATE_OFFSCREEN;
    // Tries one offset on the four sides in turn. side lives outside the lambda, but a failed call
    // has gone round all four and leaves it unchanged, so each offset starts from the same random
    // side.
    auto tryPos = [&](LONG pos, CPoint& found) -> BOOL {
        for (INT n = 0; n < 4; n++) {
            CPoint spot;
            BOOL bCandidate = FALSE;
            switch (side) {
            case 0:
                // Offsets run along the longer side of the view, so they may be too long for the
                // shorter one: in a view of 800 by 600, offset 700 is tried only at the top and
                // bottom.
                bCandidate = pos < w;
                spot = CPoint(left + pos, top);
                break;
            case 1:
                bCandidate = pos < w;
                spot = CPoint(left + pos, top + h);
                break;
            case 2:
                bCandidate = pos < h;
                spot = CPoint(left, top + pos);
                break;
            default:
                bCandidate = pos < h;
                spot = CPoint(left + w, top + pos);
                break;
            }
            side = (side + 1) % 4;
            if (!bCandidate) {
                continue;
            }
            BOOL bAccept = FALSE;
            // Action 238 takes a spot on a tile with a seen bit whose cell is not impassable for
            // the size. Action 233 ignores visibility and asks CheckWalkable about the spot and
            // the target's point.
            if (bOffscreen238) {
                const CVisibilityMap& map = pArea->m_visibility;
                const LONG tx = spot.x / CREATE_TILE;
                const LONG ty = spot.y / CREATE_TILE;
                // The pixel signs are tested as well as the tile limits because division rounds
                // towards zero: x = -5 would give tile 0 and pass. A missing map rejects the spot.
                if (map.m_pMap != nullptr && spot.x >= 0 && spot.y >= 0 && tx < map.m_nWidth && ty < map.m_nHeight
                    && (map.m_pMap[ty * map.m_nWidth + tx].load() & CREATE_SEEN_BITS) != 0) {
                    SHORT nCode = 0;
                    bAccept = pArea->m_search.GetCostForSize(CellOf(spot), GetVisibleTerrainTable(), nSize, nCode, TRUE)
                        != CREATE_IMPASSABLE_COST;
                }
            } else {
                bAccept = pArea->CheckWalkable(spot, pt, GetTerrainTable(), nSize, FALSE);
            }
            if (bAccept) {
                found = spot;
                return TRUE;
            }
        }
        return FALSE;
    };
    CPoint found;
    // Goes once round the whole length in steps of 10 from the random start, wrapping at d. With d
    // = 800 and start = 405 it tries 405 to 795, then 5 to 395.
    for (LONG k = 0; k < d; k += 10) {
        if (tryPos((start + k) % d, found)) {
            pt = found;
            return 1;
        }
    }
    // Goes over the part before the start again, now from 0. In the example above that adds 0, 10
    // and so on up to 400, which the wrapped steps missed.
    for (LONG pos = 0; pos < start; pos += 10) {
        if (tryPos(pos, found)) {
            pt = found;
            return 1;
        }
    }
    return 0;
}

SHORT CGameAIBase::CreateCreature()
{
    const SHORT nAction = m_curAction.m_actionID;
    CPoint pt = m_curAction.m_dest;
    CString sName = m_curAction.m_string1;
    if (nAction == CREATE_AT_VARIABLE) {
        // For this action the second string names the creature. The first holds a scope of six
        // characters followed directly by the variable's name.
        sName = m_curAction.m_string2;
        const CString sScope = m_curAction.m_string1.Left(6);
        const CString sVariable = m_curAction.m_string1.GetLength() > 6 ? m_curAction.m_string1.Mid(6) : CString();
        CVariable* pVariable = GetVariable(sScope, sVariable);
        if (pVariable != nullptr) {
            // The variable packs x in the high 16 bits and y in the low 16: 0x00640032 is (100,
            // 50). The unsigned type keeps both between 0 and 65535, so a variable can never give
            // the (-1, -1) tested below.
            const DWORD value = static_cast<DWORD>(pVariable->m_nValue);
            pt = CPoint(static_cast<LONG>(value >> 16), static_cast<LONG>(value & 0xFFFF));
        } else {
            pt = CPoint(0, 0);
        }
    }
    // (-1, -1) stands for no point given; the projectile code then supplies one from the acting
    // object's id.
    if (pt.x == -1 && pt.y == -1) {
        CProjectile::GetLaunchPoint(m_id, &pt, TRUE);
    }
    if (nAction == CREATE_DOOR && m_actionCount == 0) {
        DoorVisual(*this, pt);
    }
    CGameArea* pArea = GetArea();
    if (pArea == nullptr) {
        return ACTION_FAILED;
    }
    // Only the low four bits of m_specificID are the facing, so 18 gives 2.
    CGameSprite* pSprite = BuildCreature(CResRef(sName), pt, static_cast<WORD>(m_curAction.m_specificID & 0xF));
    if (pSprite == nullptr) {
        return ACTION_FAILED;
    }
    const BYTE nSize = pSprite->GetAnimation()->GetSize();
    CPoint cell = CellOf(pt);
    // Action 228 keeps the wanted cell unless it is impassable for the creature's size, and 323
    // keeps it without looking. The others take the nearest open cell.
    if (nAction == CREATE_IMPASSABLE) {
        if (pArea->m_search.GetDynamicCost(cell, GetVisibleTerrainTable(), nSize, TRUE) == CREATE_IMPASSABLE_COST) {
            cell = pArea->m_search.GetNearestOpenSquare(cell, GetVisibleTerrainTable(), nSize, -1);
        }
    } else if (nAction != CREATE_OVERLAP) {
        cell = pArea->m_search.GetNearestOpenSquare(cell, GetVisibleTerrainTable(), nSize, -1);
    }
    if (nAction == CREATE_DOOR) {
        DoorEffect(pSprite, cell);
    }
    EnterArea(pSprite, pArea, cell);
    RegisterName(pSprite, pArea);
    return ACTION_DONE;
}

SHORT CGameAIBase::CreateCreatureObject(CGameAIBase* pTarget)
{
    const SHORT nAction = m_curAction.m_actionID;
    // Works at counts 0, 20, 40 and so on; the passes between only keep the action alive, which
    // spares the search.
    if (nAction == CREATE_OFFSCREEN && m_actionCount % CREATE_OFFSCREEN_PERIOD != 0) {
        return ACTION_NORMAL;
    }
    if ((nAction == CREATE_OBJECT_COPY || nAction == CREATE_COPY_POINT) && pTarget == nullptr) {
        return ACTION_FAILED;
    }
    CPoint pt;
    CGameArea* pArea = nullptr;
    if (pTarget != nullptr) {
        pt = pTarget->GetPos();
        // The creature appears in the target's area, which need not be the acting object's.
        pArea = pTarget->GetArea();
    } else if (nAction == CREATE_OFFSCREEN) {
        COmnGame* pGame = CreateGame();
        pArea = pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
        if (pArea != nullptr) {
            INT vx = 0;
            INT vy = 0;
            pArea->m_cOmnara.GetViewPosition(vx, vy);
            const CRect& rView = pArea->m_cOmnara.rViewPort;
            pt = CPoint(vx + (rView.Width() >> 1), vy + (rView.Height() >> 1));
        }
    } else {
        return ACTION_FAILED;
    }
    if (pt.x == -1 && pt.y == -1) {
        CProjectile::GetLaunchPoint(m_id, &pt, TRUE);
    }
    if (nAction == CREATE_OBJECT_OFFSET) {
        // The action's point is an offset here: a target at (500, 300) with (40, -20) gives (540,
        // 280). For 295 it replaces the position, and the target supplies only the area and the
        // looks.
        pt += m_curAction.m_dest;
    } else if (nAction == CREATE_COPY_POINT) {
        pt = m_curAction.m_dest;
    }
    if (pArea == nullptr) {
        return ACTION_FAILED;
    }
    const CResRef name(m_curAction.m_string1);
    if (nAction == CREATE_OBJECT_OFFSCREEN || nAction == CREATE_OFFSCREEN) {
        CPoint spot = pt;
        const SHORT nFound = FindOffScreenSpot(name, pArea, spot);
        if (nFound == ACTION_FAILED) {
            return ACTION_FAILED;
        }
        if (nFound == 1) {
            // When no spot is found, 238 stops here with ACTION_INTERRUPTABLE, while 233 goes on
            // and creates the creature at the target's position.
            pt = spot;
        } else if (nAction == CREATE_OFFSCREEN) {
            return ACTION_INTERRUPTABLE;
        }
    }
    if (nAction == CREATE_OBJECT_DOOR && m_actionCount == 0) {
        // This cell is found for the visual's footprint and the creature's own cell later for its
        // real size, so the two can differ.
        const CPoint doorCell
            = pArea->m_search.GetNearestOpenSquare(CellOf(pt), GetVisibleTerrainTable(), CREATE_DOOR_VISUAL_SIZE, -1);
        DoorVisual(*this, PixelOf(doorCell));
    }
    CGameSprite* pSprite = BuildCreature(name, pt, static_cast<WORD>(m_curAction.m_specificID & 0xF));
    if (pSprite == nullptr) {
        return ACTION_FAILED;
    }
    // A target that is no creature has no looks to copy; the new one is then made with its own.
    const BOOL bCopy = (nAction == CREATE_OBJECT_COPY || nAction == CREATE_COPY_POINT)
        && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE;
    if (bCopy) {
        CopyAppearance(pSprite, static_cast<CGameSprite*>(pTarget));
    }
    // The size is read after the looks were copied, so the cell fits the animation the creature
    // now has.
    const CPoint cell = pArea->m_search.GetNearestOpenSquare(
        CellOf(pt), GetVisibleTerrainTable(), pSprite->GetAnimation()->GetSize(), -1);
    if (nAction == CREATE_OBJECT_DOOR) {
        DoorEffect(pSprite, cell);
    }
    EnterArea(pSprite, pArea, cell);
    // In a session the copied animation and colours are also sent as messages, under the new
    // creature's id.
    if (bCopy && SessionServices::InSession()) {
        CreateSend(new CMessageChangeAnimation(
            static_cast<WORD>(pSprite->m_baseStats.m_animationType), pSprite->m_id, pSprite->m_id));
        CreateSend(new CMessageSetColors(
            static_cast<CGameSprite*>(pTarget)->m_baseStats.m_colors, 1, pSprite->m_id, pSprite->m_id));
    }
    if (!m_curAction.m_string2.IsEmpty()) {
        CVisualEffect::CreateVisualEffect(m_curAction.m_string2, pArea, PixelOf(cell), -1, CPoint(-1, -1), 0, 0, -1);
    }
    RegisterName(pSprite, pArea);
    return ACTION_DONE;
}
