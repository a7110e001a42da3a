// CGameSprite: small movement handlers. Random walks and wandering put moves, waits and turns at
// the head of the queue with the handler's own action behind them, so that they run for ever
// until a script response interrupts them; following keeps a cell offset from a leader; the
// facing handlers turn the creature; the formation move walks and has the party group follow.
// A creature also waits here for a formation signal, plans and walks wander moves (a straight
// line or an arc that ends inside the area, planned again after each move) and drops an item by
// name from its slots or its bags.
#include "CGameSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

constexpr LONG WANDER_CELL_X = 16;
constexpr LONG WANDER_CELL_Y = 12;
constexpr SHORT WANDER_ACTION_MOVE = 23;
constexpr SHORT WANDER_ACTION_WAIT = 63;
constexpr SHORT WANDER_ACTION_FACE = 84;
constexpr SHORT WANDER_ACTION_TURN_ONLY = 130;
// A move without retries.
constexpr LONG WANDER_NO_RETRIES = -2;
constexpr INT WANDER_TRIES = 20;
constexpr INT WANDER_CANDIDATES = 100;
constexpr LONG WANDER_GIVE_UP_WAIT = 255;
// Bits 24-30 of the creature flags: drift toward creatures sharing these fields of its type.
constexpr DWORD WANDER_DRIFT_EA = 1u << 24;
constexpr DWORD WANDER_DRIFT_GENERAL = 1u << 25;
constexpr DWORD WANDER_DRIFT_RACE = 1u << 26;
constexpr DWORD WANDER_DRIFT_CLASS = 1u << 27;
constexpr DWORD WANDER_DRIFT_SPECIFIC = 1u << 28;
constexpr DWORD WANDER_DRIFT_GENDER = 1u << 29;
constexpr DWORD WANDER_DRIFT_ALIGN = 1u << 30;
constexpr DWORD WANDER_DRIFT_ANY = 0x7F000000u;
// A follower asks for a path every 8th pass.
constexpr SHORT WANDER_FOLLOW_PACE = 8;

COmnGame* WanderGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CPoint WanderCellOf(const CPoint& pt)
{
    return CPoint(pt.x / WANDER_CELL_X, pt.y / WANDER_CELL_Y);
}

LONG WanderDraw(LONG nSpan)
{
    return (static_cast<LONG>(std::rand()) * nSpan) >> 15;
}

void WanderLogFirstPass(CGameSprite& sprite, CGameObject* pTarget)
{
    if (sprite.m_actionCount != 0 || !g_bLoggingOn) {
        return;
    }
    g_logLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()),
        static_cast<int>(sprite.m_curAction.m_actionID),
        pTarget != nullptr ? static_cast<const char*>(pTarget->GetAIType().GetName()) : "-");
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

// The handler's own action again, behind what it inserts next.
void WanderRequeue(CGameSprite& sprite)
{
    sprite.InsertAction(CAIAction(sprite.m_curAction.m_actionID, CPoint(-1, -1), 0, -1));
}

void WanderInsertWait(CGameSprite& sprite, LONG nSeconds)
{
    sprite.InsertAction(CAIAction(WANDER_ACTION_WAIT, CPoint(-1, -1), nSeconds, 0));
}

// The bias toward the nearest visible creature of the chosen fields, at most half of W and H.
CPoint WanderDrift(CGameSprite& sprite, LONG nWidth, LONG nHeight)
{
    const DWORD dwFlags = sprite.m_baseStats.m_flags;
    if ((dwFlags & WANDER_DRIFT_ANY) == 0 || sprite.m_pArea == nullptr) {
        return CPoint(0, 0);
    }
    const CAIObjectType& own = sprite.GetAIType();
    CAIObjectType kin = CAIObjectType::ANYONE;
    if (dwFlags & WANDER_DRIFT_EA) {
        kin.m_ea = own.m_ea;
    }
    if (dwFlags & WANDER_DRIFT_GENERAL) {
        kin.m_general = own.m_general;
    }
    if (dwFlags & WANDER_DRIFT_RACE) {
        kin.m_race = own.m_race;
    }
    if (dwFlags & WANDER_DRIFT_CLASS) {
        kin.m_class = own.GetClass();
    }
    if (dwFlags & WANDER_DRIFT_SPECIFIC) {
        kin.m_specific = own.m_specific;
    }
    if (dwFlags & WANDER_DRIFT_GENDER) {
        kin.m_gender = own.m_gender;
    }
    if (dwFlags & WANDER_DRIFT_ALIGN) {
        kin.m_align = own.m_align;
    }
    const LONG id = sprite.m_pArea->GetNearest(sprite.m_id, kin, sprite.GetVisualRange(), sprite.GetTerrainTable(),
        TRUE, sprite.GetCanSeeInvisible(), FALSE, 0);
    COmnGame* pGame = WanderGame();
    if (id == CGameObjectArray::INVALID_INDEX || pGame == nullptr) {
        return CPoint(0, 0);
    }
    CGameObject* pKin = nullptr;
    BYTE nShare;
    do {
        nShare = pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pKin, static_cast<INT>(INFINITE));
    } while (nShare == CGameObjectArray::SHARED || nShare == CGameObjectArray::DENIED);
    if (nShare != CGameObjectArray::SUCCESS) {
        return CPoint(0, 0);
    }
    const CPoint at = pKin->GetPos();
    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    const LONG dx = at.x - sprite.m_pos.x;
    const LONG dy = at.y - sprite.m_pos.y;
    const LONG bx = std::min<LONG>(std::labs(dx), nWidth / 2);
    const LONG by = std::min<LONG>(std::labs(dy), nHeight / 2);
    return CPoint(dx < 0 ? -bx : bx, dy < 0 ? -by : by);
}

// A random point near the creature or its home point; FALSE when the 20 tries ended outside the
// radius (the last candidate is in pt then).
BOOL WanderRandomPoint(CGameSprite& sprite, CPoint& pt)
{
    CGameArea& area = *sprite.m_pArea;
    // 1.
    const CRect& rView = area.m_cOmnara.rViewPort;
    LONG nWidth = rView.right - rView.left;
    LONG nHeight = rView.bottom - rView.top;
    const LONG nRadius = sprite.m_nMoveRestrictDistance;
    if (nRadius != 0 && 2 * nRadius < nWidth) {
        nWidth = nRadius;
    }
    if (nRadius != 0 && 2 * nRadius < nHeight) {
        nHeight = nRadius;
    }
    // 2.
    const CPoint bias = WanderDrift(sprite, nWidth, nHeight);
    // 3. A creature without a home point wanders around itself.
    const CPoint home = sprite.m_homePoint;
    const BOOL bNoHome = home.x == -1 && home.y == -1;
    const LONGLONG hx = static_cast<LONGLONG>(sprite.m_pos.x) - home.x;
    const LONGLONG hy = static_cast<LONGLONG>(sprite.m_pos.y) - home.y;
    const BOOL bAroundSelf = nRadius == 0 || bNoHome || hx * hx + hy * hy < nRadius;
    const CPoint base = bAroundSelf ? sprite.m_pos : home;
    const LONG nAreaWidth = static_cast<LONG>(area.m_cOmnara.nAreaX);
    const LONG nAreaHeight = static_cast<LONG>(area.m_cOmnara.nAreaY);
    const BYTE nSize = sprite.GetFootprintSize();
    for (INT nTry = 0; nTry < WANDER_TRIES; nTry++) {
        LONG d2 = 0;
        for (INT n = 0; n < WANDER_CANDIDATES; n++) {
            const LONG ox = WanderDraw(nWidth) - nWidth / 2;
            const LONG oy = WanderDraw(nHeight) - nHeight / 2;
            d2 = ox * ox + oy * oy;
            pt.x = std::clamp<LONG>(base.x + ox + bias.x, 0, std::max<LONG>(0, nAreaWidth - 1));
            pt.y = std::clamp<LONG>(base.y + oy + bias.y, 0, std::max<LONG>(0, nAreaHeight - 1));
            SHORT nCode = 0;
            if (area.m_search.GetCostForSize(WanderCellOf(pt), sprite.GetVisibleTerrainTable(), nSize, nCode, TRUE)
                != CSearchBitmap::COST_IMPASSABLE) {
                break;
            }
        }
        if (nRadius == 0 || bNoHome || d2 <= nRadius * nRadius) {
            return TRUE;
        }
    }
    return FALSE;
}

void WanderMarkUpdate(CGameSprite& sprite)
{
    const BOOL bPlaced = !(sprite.m_pos.x == -1 && sprite.m_pos.y == -1) || sprite.m_pArea != nullptr;
    if (bPlaced && sprite.IsControlledHere()) {
        sprite.m_bSpriteUpdatePending = TRUE;
    }
}

} // namespace

SHORT CGameSprite::RandomWalk()
{
    WanderLogFirstPass(*this, nullptr);
    // 1.
    const LONG nDirection = WanderDraw(16);
    // 2.
    if (m_bInterruptPending) {
        return ACTION_INTERRUPTABLE;
    }
    if (m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    // 3.
    WanderRequeue(*this);
    // 4. Unseen, it only waits.
    if (!IsOnScreen(FALSE)) {
        WanderInsertWait(*this, 1 + WanderDraw(40));
        return ACTION_DONE;
    }
    // 5.
    LONG nCoin = WanderDraw(2);
    if (m_curAction.m_actionID == WANDER_ACTION_TURN_ONLY) {
        nCoin = 1;
    }
    // 6.
    if (nCoin == 1) {
        InsertAction(CAIAction(WANDER_ACTION_FACE, CPoint(-1, -1), nDirection, -1));
        WanderInsertWait(*this, 1 + WanderDraw(10));
        return ACTION_DONE;
    }
    // 7.
    CPoint pt;
    if (!WanderRandomPoint(*this, pt)) {
        WanderInsertWait(*this, WANDER_GIVE_UP_WAIT);
        return ACTION_ERROR;
    }
    InsertAction(CAIAction(WANDER_ACTION_MOVE, pt, WANDER_NO_RETRIES, -1));
    return ACTION_DONE;
}

SHORT CGameSprite::Wander()
{
    WanderLogFirstPass(*this, nullptr);
    // 1.
    if (m_bInterruptPending) {
        return ACTION_INTERRUPTABLE;
    }
    // 2. Not during a cut scene or the party's death.
    COmnGame* pGame = WanderGame();
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if ((pGame != nullptr && pGame->m_nDeathCountdown > 0)
        || (pWorld != nullptr && pWorld->m_bWorldFlagD != 0 && pWorld->m_nWorldFlagC <= 0)) {
        return ACTION_DONE;
    }
    if (m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    // 3.
    WanderRequeue(*this);
    CPoint pt;
    WanderRandomPoint(*this, pt);
    InsertAction(CAIAction(WANDER_ACTION_MOVE, pt, WANDER_NO_RETRIES, -1));
    return ACTION_DONE;
}

SHORT CGameSprite::FollowAtOffset(CGameObject* pLeader)
{
    // 1. Only a present creature is followed.
    if (pLeader == nullptr || pLeader->GetObjectType() != TYPE_SPRITE) {
        return ACTION_ERROR;
    }
    auto* pSprite = static_cast<CGameSprite*>(pLeader);
    if (!pSprite->m_bScheduled || !pSprite->m_bEnabled || !pSprite->m_bActive || m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    WanderLogFirstPass(*this, pLeader);
    // 2.
    const CPoint leaderGoal = pSprite->m_ptGoal;
    const CPoint base = (leaderGoal.x == -1 || leaderGoal.y == -1) ? pSprite->m_pos : leaderGoal;
    const CPoint offset = m_curAction.m_dest;
    const CPoint target(base.x + offset.x * WANDER_CELL_X, base.y + offset.y * WANDER_CELL_Y);
    // 3.
    if (target == m_ptGoal && m_bGoalRequested) {
        m_nMovePasses = 0;
        return ACTION_INTERRUPTABLE;
    }
    // 4. Close enough: within the two creatures' reach of each other.
    const BYTE nSizeTerm
        = static_cast<BYTE>(((GetFootprintSize() - 1) >> 1) + ((pSprite->GetFootprintSize() - 1) >> 1) - 1);
    const CPoint ownCell = WanderCellOf(m_pos);
    const CPoint targetCell = WanderCellOf(target);
    const LONG nBox = std::max(std::labs(ownCell.x - targetCell.x), std::labs(ownCell.y - targetCell.y));
    if ((nSizeTerm + 1) * (nSizeTerm + 1) >= nBox * nBox) {
        m_nMovePasses = 0;
        m_bGoalRequested = FALSE;
        return ACTION_INTERRUPTABLE;
    }
    // 5.
    m_bGoalRequested = FALSE;
    m_ptGoal = target;
    if (m_nMovePasses % WANDER_FOLLOW_PACE == 0) {
        CSearchRequest* pRequest = new (std::nothrow) CSearchRequest();
        if (pRequest == nullptr) {
            return ACTION_ERROR;
        }
        pRequest->m_pSearchBitmap = &m_pArea->m_search;
        const BYTE* pTerrain = GetVisibleTerrainTable();
        std::copy(pTerrain, pTerrain + 16, pRequest->m_terrainTable);
        pRequest->m_bSmooth = m_animation.m_animation != nullptr ? m_animation.GetMoveType() : 0;
        pRequest->m_sourceId = m_id;
        pRequest->m_nEA = m_typeAI.m_ea;
        COmnGame* pGame = WanderGame();
        if (pGame != nullptr && pGame->GetGroup()->InList(m_id)) {
            LONG* pIds = pGame->GetGroup()->GetGroupList();
            const BYTE nIds = static_cast<BYTE>(std::min<SHORT>(pGame->GetGroup()->GetCount(), 255));
            const BOOL bOk = pIds == nullptr || pRequest->SetGroupIds(pIds, nIds);
            delete[] pIds;
            if (!bOk) {
                delete pRequest;
                return ACTION_ERROR;
            }
        }
        const CPoint goals[2] = { target, base };
        if (!pRequest->SetTargetPoints(goals, 2)) {
            delete pRequest;
            return ACTION_ERROR;
        }
        SubmitSearchRequest(pRequest, FALSE, FALSE);
        m_bGoalRequested = TRUE;
    }
    // 6.
    m_nMovePasses++;
    return ACTION_INTERRUPTABLE;
}

SHORT CGameSprite::FaceDirection()
{
    WanderLogFirstPass(*this, nullptr);
    // SetDirection takes the facing modulo 16.
    SetDirection(static_cast<SHORT>(m_curAction.m_specificID));
    WanderMarkUpdate(*this);
    return ACTION_DONE;
}

SHORT CGameSprite::FaceObject(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_ERROR;
    }
    WanderLogFirstPass(*this, pTarget);
    SetDirection(GetDirectionTo(pTarget->GetPos()));
    WanderMarkUpdate(*this);
    return ACTION_DONE;
}

SHORT CGameSprite::FormationMoveToPoint()
{
    WanderLogFirstPass(*this, nullptr);
    m_bGroupPathPending = TRUE;
    m_nGroupPathArg = m_curAction.m_specificID;
    InsertAction(CAIAction(WANDER_ACTION_MOVE, m_curAction.m_dest, 0, -1));
    return ACTION_DONE;
}

// ---- the formation wait, wander moves and drops by name ----

namespace {

constexpr SHORT WANDER_ACTION_PLAN = 100;
constexpr SHORT WANDER_ACTION_WANDER_MOVE = 101;
constexpr INT WANDER_PLAN_TRIES = 1000;
// A move that found no end inside the area: the last candidate this far inside the border.
constexpr LONG WANDER_BORDER_PULL = 10;
constexpr double WANDER_PI = 3.1415926535;
// The creature may not be interrupted.
constexpr DWORD WANDER_FLAG_NO_INTERRUPT = 0x80000000u;
// PlaceItemInBlankSlot's "any slot", and the ability type of a launcher.
constexpr SHORT WANDER_ANY_SLOT = 0x7FFF;
constexpr BYTE WANDER_ABILITY_LAUNCHER = 4;
constexpr INT WANDER_FIRST_AMMO_SLOT = 11;
constexpr INT WANDER_LAST_AMMO_SLOT = 13;
constexpr WORD WANDER_ITEM_TYPE_BAG = 36;

// The ground pile at the creature's cell held exclusively while the object lives.
class CWanderPile {
public:
    CWanderPile(COmnGame* pGame, LONG idOwner)
    {
        if (pGame == nullptr) {
            return;
        }
        const LONG idPile = pGame->GetGroundPile(idOwner);
        if (idPile == CGameObjectArray::INVALID_INDEX) {
            return;
        }
        CGameObject* pObject = nullptr;
        if (pGame->m_cObjectArray.GetDenyWhileBusy(idPile, CGameObjectArray::THREAD_ASYNCH, &pObject)
            != CGameObjectArray::SUCCESS) {
            return;
        }
        m_pGame = pGame;
        m_idPile = idPile;
        if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
            m_pPile = dynamic_cast<CGameContainer*>(pObject);
        }
    }
    ~CWanderPile()
    {
        if (m_pGame != nullptr) {
            m_pGame->m_cObjectArray.ReleaseDeny(m_idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    CWanderPile(const CWanderPile&) = delete;
    CWanderPile& operator=(const CWanderPile&) = delete;

    CGameContainer* Pile() const { return m_pPile; }

private:
    COmnGame* m_pGame = nullptr;
    LONG m_idPile = CGameObjectArray::INVALID_INDEX;
    CGameContainer* m_pPile = nullptr;
};

} // namespace

SHORT CGameSprite::WaitForFormationMove()
{
    if (m_bFormationMoveSignal) {
        m_bFormationMoveSignal = FALSE;
        return ACTION_DONE;
    }
    return ACTION_INTERRUPTABLE;
}

BOOL CGameSprite::WanderMoveEnd(
    const CPoint& pos, SHORT nFacing, LONG nCurve, LONG nSide, LONG nLength, CPoint& end)
{
    if (nFacing != 0 && nFacing != 4 && nFacing != 8 && nFacing != 12) {
        return FALSE;
    }
    LONG x = pos.x;
    LONG y = pos.y;
    const LONG d = nLength;
    if (nCurve == 0) {
        switch (nFacing) {
        case 0:
            y += d * 3 / 4;
            break;
        case 4:
            x -= d;
            break;
        case 8:
            y -= d * 3 / 4;
            break;
        default:
            x += d;
            break;
        }
    } else {
        // The arc's centre lies one length to the side; the end is a quarter turn per curvature
        // step round it.
        const LONG sd = nSide * d;
        switch (nFacing) {
        case 0:
            x += sd;
            break;
        case 4:
            y += sd * 3 / 4;
            break;
        case 8:
            x -= sd;
            break;
        default:
            y -= sd * 3 / 4;
            break;
        }
        double a0 = (8 - nFacing) * WANDER_PI / 8;
        if (nSide == -1) {
            a0 += WANDER_PI;
        }
        const double a = nSide * nCurve * WANDER_PI / 2 + a0;
        x += static_cast<LONG>(std::trunc(std::cos(a) * d));
        y -= static_cast<LONG>(std::trunc(std::sin(a) * d * 3 / 4));
    }
    end = CPoint(x, y);
    return TRUE;
}

BOOL CGameSprite::WanderMoveInside(
    const CPoint& pos, SHORT nFacing, LONG nCurve, LONG nSide, LONG nLength, LONG nWidth, LONG nHeight)
{
    const auto inside = [nWidth, nHeight](const CPoint& pt) {
        return pt.x >= 0 && pt.x < nWidth && pt.y >= 0 && pt.y < nHeight;
    };
    CPoint end;
    if (!WanderMoveEnd(pos, nFacing, nCurve, nSide, nLength, end) || !inside(end)) {
        return FALSE;
    }
    // A straight move lies between its two ends, both inside.
    constexpr LONG SAMPLES_PER_QUARTER = 16;
    for (LONG n = 1; n < nCurve * SAMPLES_PER_QUARTER; n++) {
        // The point after n / 16 of a quarter turn is the end of a move of that curvature.
        const double fTurns = static_cast<double>(n) / SAMPLES_PER_QUARTER;
        CPoint centre = pos;
        const LONG sd = nSide * nLength;
        switch (nFacing) {
        case 0:
            centre.x += sd;
            break;
        case 4:
            centre.y += sd * 3 / 4;
            break;
        case 8:
            centre.x -= sd;
            break;
        default:
            centre.y -= sd * 3 / 4;
            break;
        }
        double a0 = (8 - nFacing) * WANDER_PI / 8;
        if (nSide == -1) {
            a0 += WANDER_PI;
        }
        const double a = nSide * fTurns * WANDER_PI / 2 + a0;
        const CPoint pt(centre.x + static_cast<LONG>(std::trunc(std::cos(a) * nLength)),
            centre.y - static_cast<LONG>(std::trunc(std::sin(a) * nLength * 3 / 4)));
        if (!inside(pt)) {
            return FALSE;
        }
    }
    return TRUE;
}

SHORT CGameSprite::PlanWanderMove()
{
    // Outside an area there is nothing to stay inside of.
    if (m_pArea == nullptr) {
        return ACTION_FAILED;
    }
    // Wandering goes on after the move planned here.
    InsertAction(CAIAction(WANDER_ACTION_PLAN, CPoint(-1, -1), 0, -1));
    const SHORT nFacing = static_cast<SHORT>(((m_nDirection + 2) / 4 * 4) % 16);
    m_nDirection = nFacing;
    m_nTargetDirection = nFacing;
    const LONG nWidth = static_cast<LONG>(m_pArea->m_cOmnara.nAreaX);
    const LONG nHeight = static_cast<LONG>(m_pArea->m_cOmnara.nAreaY);
    CPoint end = m_pos;
    for (INT nTry = 0; nTry < WANDER_PLAN_TRIES; nTry++) {
        const LONG c = WanderDraw(5);
        const LONG s = WanderDraw(2) == 1 ? 1 : -1;
        const LONG d = WanderDraw(896) + 128;
        if (!WanderMoveEnd(m_pos, nFacing, c, s, d, end)) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        if (WanderMoveInside(m_pos, nFacing, c, s, d, nWidth, nHeight)) {
            CAIAction move(WANDER_ACTION_WANDER_MOVE, CPoint(-1, -1), d, -1);
            move.m_target.m_ea = static_cast<BYTE>(s);
            move.m_target.m_general = static_cast<BYTE>(c);
            InsertAction(move);
            return ACTION_DONE;
        }
    }
    // Nowhere to go from here: the creature stands at the last candidate, pulled inside.
    if (end.x < 0) {
        end.x = WANDER_BORDER_PULL;
    } else if (end.x >= nWidth) {
        end.x = nWidth - WANDER_BORDER_PULL;
    }
    if (end.y < 0) {
        end.y = WANDER_BORDER_PULL;
    } else if (end.y >= nHeight) {
        end.y = nHeight - WANDER_BORDER_PULL;
    }
    JumpToPoint(end.x, end.y, FALSE, FALSE, FALSE);
    return ACTION_DONE;
}

SHORT CGameSprite::WanderMove()
{
    if (m_actionCount == 0) {
        const CAIObjectType& plan = m_curAction.m_target;
        StartScriptedMove(plan.m_general, plan.m_ea, static_cast<SHORT>(m_curAction.m_specificID));
        return ACTION_NORMAL;
    }
    if (m_nSequence == SEQ_READY) {
        m_baseStats.m_flags &= ~WANDER_FLAG_NO_INTERRUPT;
        return ACTION_DONE;
    }
    return ACTION_NORMAL;
}

SHORT CGameSprite::DropItemByName()
{
    const CResRef name(m_curAction.GetString1());
    const SHORT nSlot = FindItem(name, 0, FALSE, FALSE);
    if (nSlot != -1) {
        return DropItemFromSlot(nSlot);
    }
    // The first bag, in slot order, that holds it. Whether the item may be dropped is asked
    // before it leaves the bag, and the pile is held first: an item that cannot go to the ground
    // stays where it is.
    COmnGame* pGame = WanderGame();
    if (pGame == nullptr) {
        return ACTION_FAILED;
    }
    for (CItem* pBag : m_equipment.m_items) {
        if (pBag == nullptr || pBag->GetItemType() != WANDER_ITEM_TYPE_BAG) {
            continue;
        }
        CItem probe;
        if (!pGame->PeekItemInBag(pBag->GetResRef(), name, probe)) {
            continue;
        }
        if (!IsMovableItem(&probe)) {
            return ACTION_DONE;
        }
        CWanderPile pile(pGame, m_id);
        if (pile.Pile() == nullptr) {
            return ACTION_FAILED;
        }
        CItem* pItem = pGame->RemoveItemFromBag(pBag->GetResRef(), name);
        if (pItem != nullptr) {
            pile.Pile()->PlaceItemInBlankSlot(pItem, TRUE, WANDER_ANY_SLOT, TRUE);
        }
        return ACTION_DONE;
    }
    return ACTION_FAILED;
}

SHORT CGameSprite::DropItemFromSlot(SHORT nSlot)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT) {
        return ACTION_FAILED;
    }
    CWanderPile pile(WanderGame(), m_id);
    if (pile.Pile() == nullptr) {
        return ACTION_FAILED;
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    if (nSlot == SLOT_FIST || !IsMovableItem(pItem)) {
        return ACTION_DONE;
    }
    pItem->Demand();
    const SHORT nWielded = static_cast<SHORT>(m_equipment.m_selectedWeapon);
    const BOOL bWieldedAmmunition = nWielded >= WANDER_FIRST_AMMO_SLOT && nWielded <= WANDER_LAST_AMMO_SLOT;
    if (nSlot == nWielded
        || (bWieldedAmmunition && pItem->GetAbilityCount() > 0
            && pItem->GetAbility(0).GetType() == WANDER_ABILITY_LAUNCHER)) {
        SelectWeaponAbility(SLOT_FIST, 0, FALSE, TRUE);
    }
    pItem->Release();
    UnequipSlot(nSlot);
    m_equipment.m_items[nSlot] = nullptr;
    // The slot is empty before the pile takes the item: the pile may merge it into a stack.
    pile.Pile()->PlaceItemInBlankSlot(pItem, TRUE, WANDER_ANY_SLOT, TRUE);
    return ACTION_DONE;
}

SHORT CGameSprite::DropItemObject(CItem* pItem, BOOL* pbPlaced)
{
    if (pbPlaced != nullptr) {
        *pbPlaced = FALSE;
    }
    if (pItem == nullptr) {
        return ACTION_FAILED;
    }
    CWanderPile pile(WanderGame(), m_id);
    if (pile.Pile() == nullptr) {
        return ACTION_FAILED;
    }
    if (IsMovableItem(pItem)) {
        pile.Pile()->PlaceItemInBlankSlot(pItem, TRUE, WANDER_ANY_SLOT, TRUE);
        if (pbPlaced != nullptr) {
            *pbPlaced = TRUE;
        }
    }
    return ACTION_DONE;
}
