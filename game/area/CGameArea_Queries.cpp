// CGameArea: the object queries (nearest objects, objects in range or in a polygon), effects
// handed to many objects at once and the clearing of lingering spell clouds.
//
// The area has no spatial index: the queries rely on the y order of the front list. The
// object-centred walks go up and down from the start object's node and stop a direction once the
// vertical distance alone cannot beat the worst kept result; the point-centred walks skip the band
// above the point and stop below it. Squared distances are 64-bit (coordinates from data reach
// 65,535), with each point's y scaled by 4/3 before the difference.
#include "CGameArea.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CGameMovingAnimation.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// Passed to GetShare, ReleaseShare, GetDeny and ReleaseDeny alike, so a lock is given back under
// the same thread value it was taken with.
constexpr BYTE kThread = CGameObjectArray::THREAD_ASYNCH;
// INFINITE is an unsigned value with all bits set; as an INT it becomes -1, hence the explicit
// cast.
constexpr INT kWaitForever = static_cast<INT>(INFINITE);

// Region kind of a travel region, and the region flag that hides an exit from searchers outside
// the party.
constexpr WORD kTriggerTravel = 2;
constexpr DWORD kTriggerFlag200 = 0x200;

// Object type of the projectiles that linger in an area.
constexpr BYTE kTypeAreaProjectile = 0x50;

// Creature state bits read here.
constexpr DWORD kStateSleeping = 0x1;
constexpr DWORD kStateInvisible = 0x10;
constexpr DWORD kStateDead = 0x800;

// The lists hold object ids packed into pointer values, not addresses. Never dereference or delete
// such an entry. The step through intptr_t keeps the sign where pointers are wider than LONG, so
// -1 packed by ListValue comes back from IdOf as -1.
LONG IdOf(void* p) { return static_cast<LONG>(reinterpret_cast<intptr_t>(p)); }
void* ListValue(LONG id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

// y scaled by 4/3 (truncating toward zero), as the queries measure.
int64_t ScaledY(LONG y) { return static_cast<int64_t>(y) * 4 / 3; }

// Takes 64-bit input so the product cannot wrap at 32 bits: a y of 65,535 scales to 87,380, whose
// square is 7,635,264,400.
int64_t Square(int64_t v) { return v * v; }

// Vertical part of the squared distance between two points.
int64_t DySquare(const CPoint& a, const CPoint& b) { return Square(ScaledY(a.y) - ScaledY(b.y)); }

// Full squared distance in the scaled measure. From (0,0) to (30,30) the x part is 900 and the y
// part is 40² = 1,600, which gives 2,500, a distance of 50. Results may only be compared with
// other squared values, such as those of RangeSquare.
int64_t DistanceSquare(const CPoint& a, const CPoint& b)
{
    // x is widened before the subtraction, so the difference itself is formed in 64 bits and not
    // just the square.
    return Square(static_cast<int64_t>(a.x) - b.x) + DySquare(a, b);
}

// The LONG is widened on the way into Square, so a range of 50,000 gives 2,500,000,000 instead of
// overflowing a 32-bit product.
int64_t RangeSquare(LONG range) { return Square(range); }

// A share of one object on the game-loop thread, released when it goes.
class CShare {
public:
    // Blocks until the array answers. Any result other than SUCCESS leaves Get() returning NULL,
    // so each user must test it before touching the object.
    CShare(CGameObjectArray& array, LONG id)
        : m_array(array)
        , m_id(id)
        , m_pObject(NULL)
    {
        if (m_array.GetShare(id, kThread, &m_pObject, kWaitForever) != CGameObjectArray::SUCCESS) {
            m_pObject = NULL;
        }
    }
    ~CShare() { Release(); }
    // Copying is barred because two holders of one share would each release it.
    CShare(const CShare&) = delete;
    CShare& operator=(const CShare&) = delete;

    CGameObject* Get() const { return m_pObject; }
    // May be called early and again by the destructor: clearing m_pObject makes the second call do
    // nothing. After it Get() returns NULL, so copy what is needed from the object first.
    void Release()
    {
        if (m_pObject != NULL) {
            m_array.ReleaseShare(m_id, kThread, kWaitForever);
            m_pObject = NULL;
        }
    }

private:
    CGameObjectArray& m_array;
    LONG m_id;
    // Doubles as the ownership flag: non-NULL exactly while a share is held.
    CGameObject* m_pObject;
};

// The creature rule: all three activity flags set and the animation out of its hole.
BOOL CreatureCounts(CGameSprite* pSprite)
{
    if (!pSprite->m_bScheduled || !pSprite->m_bEnabled || !pSprite->m_bActive) {
        return FALSE;
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    // A creature without an animation passes; only an animation that reports itself as not emerged
    // rules it out.
    return pAnimation == NULL || pAnimation->IsEmerged();
}

// The static_casts to CGameSprite in the queries rest on this exact type test, so it has to come
// before them.
BOOL IsCreature(CGameObject* pObject) { return pObject->GetObjectType() == CGameObject::TYPE_SPRITE; }

// The n-th-nearest result arrays: nNth + 1 squared distances in ascending order with their ids,
// all starting at r² + 1 and -1.
class CNearestTable {
public:
    // nNth counts from 0, so 0 keeps one entry and 2 keeps three. The BYTE is widened before the
    // addition, so 255 gives 256 entries rather than wrapping to none.
    CNearestTable(BYTE nNth, int64_t start)
        : m_aDistance(static_cast<size_t>(nNth) + 1, start)
        , m_aId(static_cast<size_t>(nNth) + 1, CGameObjectArray::INVALID_INDEX)
    {
    }

    // Stays at the start value until nNth + 1 objects have been inserted. Until then a walk is
    // bounded by range alone; afterwards each closer find tightens the limit.
    int64_t Worst() const { return m_aDistance.back(); }

    // Inserts at the first index whose distance is greater (bOrEqual: greater or equal); the last
    // entry falls off.
    void Insert(int64_t d, LONG id, BOOL bOrEqual)
    {
        for (size_t i = 0; i < m_aDistance.size(); i++) {
            // bOrEqual decides who wins a tie. With distances {100, 400}, a new 100 goes to index
            // 1 when it is FALSE, behind the earlier object, and to index 0 when it is TRUE, ahead
            // of it. In both cases 400 drops out. A distance that fits nowhere leaves the table
            // unchanged.
            if (d < m_aDistance[i] || (bOrEqual && d == m_aDistance[i])) {
                // Shifts from the back so no entry is overwritten before it has been copied down.
                // Both arrays move together, since an index must name the same object in each.
                for (size_t j = m_aDistance.size() - 1; j > i; j--) {
                    m_aDistance[j] = m_aDistance[j - 1];
                    m_aId[j] = m_aId[j - 1];
                }
                m_aDistance[i] = d;
                m_aId[i] = id;
                return;
            }
        }
    }

    // Entry nNth, or the farthest one found when fewer were found.
    LONG Answer() const
    {
        // Finds are packed at the front, so stepping back over -1 reaches the farthest one. With
        // nNth 2 and ids {a, b, -1} the answer is b; with nothing found k stops at 0 and the
        // answer is -1.
        size_t k = m_aId.size() - 1;
        while (k > 0 && m_aId[k] == CGameObjectArray::INVALID_INDEX) {
            k--;
        }
        return m_aId[k];
    }

private:
    std::vector<int64_t> m_aDistance;
    std::vector<LONG> m_aId;
};

// Point in polygon: one vertex means equality, two a point on the segment, otherwise crossing
// parity with points on an edge counting as inside.
BOOL OnSegment(const POINT& a, const POINT& b, const CPoint& p)
{
    // The cross product is zero when p lies on the infinite line through a and b. For a (0,0), b
    // (4,2) and p (2,1) it is 4*1 - 2*2 = 0.
    const int64_t cross = (static_cast<int64_t>(b.x) - a.x) * (static_cast<int64_t>(p.y) - a.y)
        - (static_cast<int64_t>(b.y) - a.y) * (static_cast<int64_t>(p.x) - a.x);
    if (cross != 0) {
        return FALSE;
    }
    // Limits the line to the segment, ends included. With a (0,0) and b (4,2), the point (6,3)
    // also has a zero cross product but fails here because 6 > 4.
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y)
        && p.y <= std::max(a.y, b.y);
}

// A missing or empty polygon contains nothing. The polygon need not repeat its first vertex at the
// end, as the loop closes it.
BOOL IsPtInPoly(const POINT* poly, SHORT nPoly, const CPoint& p)
{
    if (poly == NULL || nPoly <= 0) {
        return FALSE;
    }
    if (nPoly == 1) {
        return poly[0].x == p.x && poly[0].y == p.y;
    }
    if (nPoly == 2) {
        return OnSegment(poly[0], poly[1], p);
    }
    BOOL bInside = FALSE;
    // j trails i by one vertex and starts at the last, so the first edge handled is the closing
    // one and each edge is visited once.
    for (SHORT i = 0, j = nPoly - 1; i < nPoly; j = i++) {
        const POINT& a = poly[i];
        const POINT& b = poly[j];
        // Has to come before the parity count: a point on the boundary is settled here and never
        // depends on how crossings are rounded up or down.
        if (OnSegment(a, b, p)) {
            return TRUE;
        }
        // An end level with p counts as not below it in y terms, so a vertex shared by two edges
        // is not counted twice. For p.y = 5, an edge from y 0 to 5 does not cross while one from 5
        // to 10 does. Horizontal edges never cross.
        if ((a.y > p.y) != (b.y > p.y)) {
            // x of the edge at p.y, compared without division.
            const int64_t lhs = (static_cast<int64_t>(p.x) - a.x) * (static_cast<int64_t>(b.y) - a.y);
            const int64_t rhs = (static_cast<int64_t>(b.x) - a.x) * (static_cast<int64_t>(p.y) - a.y);
            // Asks whether the edge lies to the right of p. Both sides were multiplied by b.y -
            // a.y, so a negative value turns the comparison round. In the square (0,0), (10,0),
            // (10,10), (0,10) with p (5,5), the right edge gives 50 > 0 with b.y < a.y and flips;
            // the left gives 50 < 0 with b.y > a.y and does not. One flip means inside.
            if ((b.y > a.y) ? (lhs < rhs) : (lhs > rhs)) {
                bInside = !bInside;
            }
        }
    }
    return bInside;
}

} // namespace

// ---- GetNearest --------------------------------------------------------------------------------

LONG CGameArea::GetNearest(LONG startId, const CAIObjectType& type, SHORT range, const BYTE* terrainTable,
    BOOL bCheckLOS, BOOL bSeeInvisible, BOOL bSkipSleeping, BYTE nNth)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();

    CAIObjectType searcherType;
    CPoint start;
    POSITION node = NULL;
    {
        // The share lives only for this block: type, position and list node are copied out, so the
        // start object is not held while the walk takes shares on others.
        CShare share(objects, startId);
        CGameObject* pStart = share.Get();
        if (pStart == NULL) {
            return CGameObjectArray::INVALID_INDEX;
        }
        searcherType = pStart->GetAIType();
        start = pStart->GetPos();
        // Only an object on the front list has a node there to walk from. For any other the search
        // falls back to its position, and the share is given up before that second walk begins.
        if (pStart->GetVertListType() != CGameObject::LIST_FRONT) {
            share.Release();
            return GetNearestFromPoint(start, type, range, terrainTable, bCheckLOS, bSeeInvisible, nNth);
        }
        node = pStart->GetVertListPos();
    }
    if (node == NULL) {
        return CGameObjectArray::INVALID_INDEX;
    }

    // Starting one above r² lets the strict comparisons admit a squared distance of exactly r².
    // For range 300 the start is 90,001, so 90,000 still counts.
    CNearestTable table(nNth, RangeSquare(range) + 1);

    // Examines the candidate at *pCursor and advances the cursor (up toward smaller y, down toward
    // larger y). FALSE when its share failed: the pass ends.
    auto examine = [&](POSITION* pCursor, BOOL bUp) -> BOOL {
        // GetPrev and GetNext return the current entry and move the cursor in one call. The cursor
        // has therefore advanced even when the share fails, which is what keeps the outer loop
        // from retrying the same node for ever.
        const LONG id = IdOf(bUp ? m_lVertSort.GetPrev(*pCursor) : m_lVertSort.GetNext(*pCursor));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            return FALSE;
        }
        // An object without a list position is passed over before its y is used, so it can neither
        // be an answer nor end a direction.
        if (pObject->GetVertListPos() == NULL) {
            return TRUE;
        }
        const CPoint pos = pObject->GetPos();
        const int64_t dy2 = DySquare(start, pos);
        // Relies on the y order: once one object is too far vertically, those beyond it are at
        // least as far. With range 300, nNth 0 and start.y 0, a find at distance 200 lowers
        // Worst() to 40,000; an object at y 150 scales to 200, giving dy2 = 40,000, and ends its
        // direction. Because this runs before the type tests, objects of any kind can end it.
        if (dy2 >= table.Worst()) {
            *pCursor = NULL; // nothing farther along this direction can be nearer
            return TRUE;
        }
        if (IsCreature(pObject)) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            CDerivedStats* pStats = pSprite->GetActiveStats();
            const DWORD state = pStats->m_generalState;
            CAnimationBase* pAnimation = pSprite->GetAnimation();
            if (bSkipSleeping && (state & kStateSleeping)) {
                return TRUE;
            }
            if (pAnimation != NULL && !pAnimation->IsEmerged()) {
                return TRUE;
            }
            // The protection belongs to the candidate: a creature whose list matches the
            // searcher's type cannot be found by that searcher, though others may still find it.
            if (pStats->m_creatureTypeProtections.OnList(searcherType)) {
                return TRUE;
            }
            if (!pSprite->m_bActive) {
                return TRUE;
            }
            if (!bSeeInvisible && ((state & kStateInvisible) || pStats->m_nStat63 != 0)) {
                return TRUE;
            }
            if (!pSprite->m_bScheduled || !pSprite->m_bEnabled) {
                return TRUE;
            }
        }
        if (!pObject->GetAIType().OfType(type, FALSE, FALSE, FALSE)) {
            return TRUE;
        }
        // Runs only for candidates that passed the state and type tests, but before the horizontal
        // distance is known.
        if (bCheckLOS && !CheckLOS(start, pos, terrainTable, FALSE, 0)) {
            return TRUE;
        }
        // The horizontal part is added only here. A candidate near in y but too far in x finds no
        // place in the table and is dropped by Insert. Equal distances keep the one examined
        // first.
        table.Insert(dy2 + Square(static_cast<int64_t>(start.x) - pos.x), id, FALSE);
        return TRUE;
    };

    POSITION up = node;
    POSITION down = node;
    // Both cursors step off the start node before the walk, so the start object is never a
    // candidate for its own search.
    m_lVertSort.GetPrev(up);
    m_lVertSort.GetNext(down);
    // Takes one step up and one step down per pass, so close objects on both sides tend to tighten
    // the limit early. A direction is finished when its cursor is NULL, either at the end of the
    // list or by the distance cut-off.
    while (up != NULL || down != NULL) {
        if (up != NULL && !examine(&up, TRUE)) {
            continue;
        }
        if (down != NULL && !examine(&down, FALSE)) {
            continue;
        }
    }
    return table.Answer();
}

// ---- Point-centred queries ---------------------------------------------------------------------

LONG CGameArea::GetNearestFromPoint(CPoint pt, const CAIObjectType& type, SHORT range, const BYTE* terrainTable,
    BOOL bCheckLOS, BOOL bSeeInvisible, BYTE nNth)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    // No start object is known here, so nothing is excluded: an object standing exactly on pt
    // takes part with distance 0.
    CNearestTable table(nNth, RangeSquare(range) + 1);
    const int64_t yPoint = ScaledY(pt.y);

    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        const int64_t yObject = ScaledY(where.y);
        // The band is measured in scaled units. With pt.y 300 (scaled 400) and range 100, y 225
        // scales to 300 and stays in, while 224 scales to 298 and is skipped. At the lower side y
        // 375 (500) is in and 376 (501) ends the walk.
        if (yPoint - yObject > range) {
            continue; // above the band
        }
        if (yObject - yPoint > range) {
            break; // below the band: every later object is lower still
        }
        if (IsCreature(pObject)) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            if (!CreatureCounts(pSprite)) {
                continue;
            }
            if (!bSeeInvisible && (pSprite->GetActiveStats()->m_generalState & kStateInvisible)) {
                continue;
            }
        }
        if (!pObject->GetAIType().OfType(type, FALSE, FALSE, FALSE)) {
            continue;
        }
        const int64_t d2 = DistanceSquare(pt, where);
        if (d2 > table.Worst()) {
            continue;
        }
        if (bCheckLOS && !CheckLOS(pt, where, terrainTable, FALSE, 0)) {
            continue;
        }
        // Ties go to the newcomer here, unlike in GetNearest. As the list runs toward larger y,
        // that is the object later in the list.
        table.Insert(d2, id, TRUE);
    }
    return table.Answer();
}

// Same band walk and tie rule as GetNearestFromPoint, with an object type test in place of the AI
// type and creature tests. The type test follows the band tests because an object of any kind can
// mark the end of the band.
LONG CGameArea::GetNearestContainerFromPoint(
    CPoint pt, SHORT range, const BYTE* terrainTable, BOOL bCheckLOS, BYTE nNth)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CNearestTable table(nNth, RangeSquare(range) + 1);
    const int64_t yPoint = ScaledY(pt.y);

    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        const int64_t yObject = ScaledY(where.y);
        if (yPoint - yObject > range) {
            continue;
        }
        if (yObject - yPoint > range) {
            break;
        }
        if (pObject->GetObjectType() != CGameObject::TYPE_CONTAINER) {
            continue;
        }
        const int64_t d2 = DistanceSquare(pt, where);
        if (d2 > table.Worst()) {
            continue;
        }
        if (bCheckLOS && !CheckLOS(pt, where, terrainTable, FALSE, 0)) {
            continue;
        }
        table.Insert(d2, id, TRUE);
    }
    return table.Answer();
}

// ---- Dialogs, exits and doors ------------------------------------------------------------------

LONG CGameArea::GetNearestWithDialog(LONG startId, CResRef dialog, LONG range)
{
    // Walks outward from the start node like GetNearest, but keeps a single best result and looks
    // only at creatures, without any visibility or line of sight test.
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CPoint start;
    POSITION node = NULL;
    {
        CShare share(objects, startId);
        CGameObject* pStart = share.Get();
        if (pStart == NULL) {
            return CGameObjectArray::INVALID_INDEX;
        }
        TESSEL_ASSERT(pStart->GetVertListType() == CGameObject::LIST_FRONT);
        start = pStart->GetPos();
        node = pStart->GetVertListPos();
    }
    if (node == NULL) {
        return CGameObjectArray::INVALID_INDEX;
    }

    int64_t best = RangeSquare(range) + 1;
    LONG answer = CGameObjectArray::INVALID_INDEX;
    auto examine = [&](POSITION* pCursor, BOOL bUp) -> BOOL {
        const LONG id = IdOf(bUp ? m_lVertSort.GetPrev(*pCursor) : m_lVertSort.GetNext(*pCursor));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            return FALSE;
        }
        // Stands before the distance cut-off, so in this walk only creatures that are active and
        // listed can end a direction; other objects are merely stepped over.
        if (!IsCreature(pObject)) {
            return TRUE;
        }
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        if (!pSprite->m_bScheduled || !pSprite->m_bEnabled || !pSprite->m_bActive
            || pObject->GetVertListPos() == NULL) {
            return TRUE;
        }
        const CPoint pos = pObject->GetPos();
        const int64_t dy2 = DySquare(start, pos);
        if (dy2 >= best) {
            *pCursor = NULL;
            return TRUE;
        }
        // A match in either dialog field is enough; a creature is skipped only when both differ.
        if (pSprite->m_dialog != dialog && pSprite->m_secondDialog != dialog) {
            return TRUE;
        }
        const int64_t d2 = dy2 + Square(static_cast<int64_t>(start.x) - pos.x);
        // best also feeds the vertical cut-off above, so each nearer find shortens the rest of the
        // walk. The strict comparison keeps the first of two equally near creatures.
        if (d2 < best) {
            best = d2;
            answer = id;
        }
        return TRUE;
    };

    POSITION up = node;
    POSITION down = node;
    m_lVertSort.GetPrev(up);
    m_lVertSort.GetNext(down);
    while (up != NULL || down != NULL) {
        if (up != NULL && !examine(&up, TRUE)) {
            continue;
        }
        if (down != NULL && !examine(&down, FALSE)) {
            continue;
        }
    }
    return answer;
}

// Scans the whole back list for regions leading to areaName. Since that list is not in y order,
// there is no early stop and range acts only through the starting value of best. Distance is taken
// to the region's position, not to its outline.
LONG CGameArea::GetNearestExitTo(LONG startId, CResRef areaName, LONG range)
{
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CPoint start;
    {
        CShare share(objects, startId);
        CGameObject* pStart = share.Get();
        if (pStart == NULL) {
            return CGameObjectArray::INVALID_INDEX;
        }
        TESSEL_ASSERT(pStart->GetVertListType() == CGameObject::LIST_FRONT);
        start = pStart->GetPos();
    }
    // A portrait number of -1 means the searcher is not in the party.
    const BOOL bParty = GetGame()->GetCharacterPortraitNum(startId) != -1;

    int64_t best = RangeSquare(range) + 1;
    LONG answer = CGameObjectArray::INVALID_INDEX;
    POSITION pos = m_lVertSortBack.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSortBack.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL || pObject->GetObjectType() != CGameObject::TYPE_TRIGGER
            || pObject->GetVertListPos() == NULL) {
            continue;
        }
        CGameTrigger* pTrigger = static_cast<CGameTrigger*>(pObject);
        // The destination name alone selects the region here; the region kind is not tested,
        // unlike in GetNearestExit.
        if (pTrigger->m_destArea != areaName.GetResRefStr()) {
            continue;
        }
        if (!bParty && (pTrigger->m_dwFlags & kTriggerFlag200)) {
            continue;
        }
        const int64_t d2 = DistanceSquare(start, pObject->GetPos());
        if (d2 < best) {
            best = d2;
            answer = id;
        }
    }
    return answer;
}

// Judges only the tile under the given point, not the way to a target. GetNearestExit and
// GetNearestDoor ask it about the searcher's position, and only when bCheckLOS is set.
BOOL CGameArea::FogAllowsSearch(const CPoint& pt, BOOL bParty)
{
    // Outside the party the searcher's tile must be explored, in it someone must see it now.
    const LONG tx = CVisibilityMap::FloorDiv(pt.x, CVisibilityMap::TILE_SIZE);
    const LONG ty = CVisibilityMap::FloorDiv(pt.y, CVisibilityMap::TILE_SIZE);
    return bParty ? m_visibility.IsTileSeen(tx, ty) : m_visibility.IsTileExplored(tx, ty);
}

// Finds the nearest travel region whatever its destination. A start object that is missing or not
// on the front list yields -1, as does a start tile the fog test rejects.
LONG CGameArea::GetNearestExit(LONG startId, SHORT range, const BYTE* terrainTable, BOOL bCheckLOS, BOOL bSkipFlag200)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CPoint start;
    {
        CShare share(objects, startId);
        CGameObject* pStart = share.Get();
        if (pStart == NULL || pStart->GetVertListType() != CGameObject::LIST_FRONT) {
            return CGameObjectArray::INVALID_INDEX;
        }
        start = pStart->GetPos();
    }
    const BOOL bParty = GetGame()->GetCharacterPortraitNum(startId) != -1;
    if (bCheckLOS && !FogAllowsSearch(start, bParty)) {
        return CGameObjectArray::INVALID_INDEX;
    }

    int64_t best = RangeSquare(range) + 1;
    LONG answer = CGameObjectArray::INVALID_INDEX;
    POSITION pos = m_lVertSortBack.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSortBack.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL || pObject->GetObjectType() != CGameObject::TYPE_TRIGGER
            || pObject->GetVertListPos() == NULL) {
            continue;
        }
        CGameTrigger* pTrigger = static_cast<CGameTrigger*>(pObject);
        if (pTrigger->m_triggerType != kTriggerTravel) {
            continue;
        }
        // Regions without the flag are open to everyone. Flagged ones remain only for a party
        // searcher with bSkipFlag200 FALSE, so setting that argument gives a party member the same
        // view as an outsider.
        if ((pTrigger->m_dwFlags & kTriggerFlag200) && (!bParty || bSkipFlag200)) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        // Comes before the distance comparison, so a blocked exit can never replace a farther one
        // that is in sight.
        if (bCheckLOS && !CheckLOS(start, where, terrainTable, FALSE, 0)) {
            continue;
        }
        const int64_t d2 = DistanceSquare(start, where);
        if (d2 < best) {
            best = d2;
            answer = id;
        }
    }
    return answer;
}

// Unlike the table-based queries, this one gathers the doors first and then orders just as many as
// nNth requires. nNth counts from 0.
LONG CGameArea::GetNearestDoor(
    LONG startId, SHORT range, const BYTE* terrainTable, DWORD flagMask, BYTE nNth, BOOL bCheckLOS)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CPoint start;
    {
        CShare share(objects, startId);
        CGameObject* pStart = share.Get();
        if (pStart == NULL || pStart->GetVertListType() != CGameObject::LIST_FRONT) {
            return CGameObjectArray::INVALID_INDEX;
        }
        start = pStart->GetPos();
    }
    const BOOL bParty = GetGame()->GetCharacterPortraitNum(startId) != -1;
    if (bCheckLOS && !FogAllowsSearch(start, bParty)) {
        return CGameObjectArray::INVALID_INDEX;
    }

    // The counted doors grow as needed: an area may hold any number of doors.
    std::vector<std::pair<LONG, int64_t>> aDoors;
    int64_t best = RangeSquare(range) + 1;
    LONG nearest = CGameObjectArray::INVALID_INDEX;
    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL || pObject->GetObjectType() != CGameObject::TYPE_DOOR
            || pObject->GetVertListPos() == NULL) {
            continue;
        }
        // One shared bit is enough to reject a door; a mask of 0 rejects none.
        if (static_cast<CGameDoor*>(pObject)->m_dwFlags & flagMask) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        if (bCheckLOS && !CheckLOS(start, where, terrainTable, FALSE, 0)) {
            continue;
        }
        const int64_t d2 = DistanceSquare(start, where);
        aDoors.emplace_back(id, d2);
        if (d2 < best) {
            best = d2;
            nearest = id;
        }
    }
    // This test also keeps the loop below within bounds, as i runs up to nNth itself.
    if (aDoors.size() > nNth) {
        // Selection order: each position takes the first strictly nearer door after it.
        for (size_t i = 0; i <= nNth; i++) {
            // Settles only the first nNth + 1 places and leaves the rest unordered. For squared
            // distances {9, 4, 1} and nNth 1, the first round gives {1, 9, 4} and the second {1,
            // 4, 9}, so the door at 4 is returned.
            for (size_t j = i + 1; j < aDoors.size(); j++) {
                if (aDoors[j].second < aDoors[i].second) {
                    std::swap(aDoors[i], aDoors[j]);
                }
            }
        }
        return aDoors[nNth].first;
    }
    return nearest;
}

// ---- All in range ------------------------------------------------------------------------------

void CGameArea::GetAllInRangeFromObject(POSITION pos, const CPoint& center, const CAIObjectType& type, SHORT range,
    const BYTE* terrainTable, CPtrList& ids, BOOL bCheckLOS, BOOL bIncludeUntyped)
{
    TESSEL_ASSERT(terrainTable != NULL);
    // pos must be a node of the front list, with center the position of the object there;
    // otherwise the vertical cut-off in each direction would not hold. The cursors step off it
    // first, so that object is not collected.
    if (pos == NULL) {
        return;
    }
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    const int64_t limit = RangeSquare(range) + 1;

    auto examine = [&](POSITION* pCursor, BOOL bUp) -> BOOL {
        const LONG id = IdOf(bUp ? m_lVertSort.GetPrev(*pCursor) : m_lVertSort.GetNext(*pCursor));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            return FALSE;
        }
        if (pObject->GetVertListPos() == NULL) {
            return TRUE;
        }
        const CPoint where = pObject->GetPos();
        const int64_t dy2 = DySquare(center, where);
        // The limit is fixed, unlike in the nearest searches, so every object within range is
        // reached before a direction ends.
        if (dy2 >= limit) {
            *pCursor = NULL;
            return TRUE;
        }
        if (DistanceSquare(center, where) >= limit) {
            return TRUE;
        }
        // The two middle flags are always opposites, so bIncludeUntyped switches one on and the
        // other off.
        if (!pObject->GetAIType().OfType(type, bIncludeUntyped, !bIncludeUntyped, FALSE)) {
            return TRUE;
        }
        if (bCheckLOS && !CheckLOS(center, where, terrainTable, FALSE, range)) {
            return TRUE;
        }
        if (IsCreature(pObject) && !CreatureCounts(static_cast<CGameSprite*>(pObject))) {
            return TRUE;
        }
        // Ids are appended to whatever the caller's list already holds, in the order the two
        // directions alternate and not by distance.
        ids.AddTail(ListValue(id));
        return TRUE;
    };

    POSITION up = pos;
    POSITION down = pos;
    m_lVertSort.GetPrev(up);
    m_lVertSort.GetNext(down);
    while (up != NULL || down != NULL) {
        if (up != NULL && !examine(&up, TRUE)) {
            continue;
        }
        if (down != NULL && !examine(&down, FALSE)) {
            continue;
        }
    }
}

// Point-centred counterpart of GetAllInRangeFromObject: an object at the centre is collected too,
// and the ids come out in list order, from smaller to larger y. They are appended without clearing
// the list.
void CGameArea::GetAllInRange(const CPoint& center, const CAIObjectType& type, SHORT range, const BYTE* terrainTable,
    CPtrList& ids, BOOL bCheckLOS, BOOL bIncludeUntyped)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    const int64_t r2 = RangeSquare(range);
    const int64_t yCenter = ScaledY(center.y);

    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        const int64_t yObject = ScaledY(where.y);
        if (yCenter - yObject > range) {
            continue;
        }
        if (yObject - yCenter > range) {
            break;
        }
        if (DistanceSquare(center, where) > r2) {
            continue;
        }
        if (!pObject->GetAIType().OfType(type, bIncludeUntyped, !bIncludeUntyped, FALSE)) {
            continue;
        }
        // Range is passed on to CheckLOS here, where the nearest-object queries pass 0.
        if (bCheckLOS && !CheckLOS(center, where, terrainTable, FALSE, range)) {
            continue;
        }
        if (IsCreature(pObject) && !CreatureCounts(static_cast<CGameSprite*>(pObject))) {
            continue;
        }
        ids.AddTail(ListValue(id));
    }
}

// Searches the back list instead of the front one and can leave out dead creatures. The vertical
// test is only a quick rejection; each node is still visited.
void CGameArea::GetAllInRangeByType(const CPoint& center, const CAIObjectType& type, SHORT range,
    const BYTE* terrainTable, CPtrList& ids, BOOL bCheckLOS, BOOL bIncludeDead, BOOL bIncludeUntyped)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    const int64_t r2 = RangeSquare(range);
    const int64_t yCenter = ScaledY(center.y);

    POSITION pos = m_lVertSortBack.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSortBack.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        const int64_t dy = yCenter - ScaledY(where.y);
        if (dy > range || -dy > range) {
            continue; // the back list is not sorted by y: never stop
        }
        if (DistanceSquare(center, where) > r2) {
            continue;
        }
        if (!pObject->GetAIType().OfType(type, bIncludeUntyped, !bIncludeUntyped, FALSE)) {
            continue;
        }
        if (bCheckLOS && !CheckLOS(center, where, terrainTable, FALSE, range)) {
            continue;
        }
        if (IsCreature(pObject)) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            if (!CreatureCounts(pSprite)) {
                continue;
            }
            // Applies to creatures alone; the state bits are read only after the type test has
            // allowed the cast.
            if (!bIncludeDead && (pSprite->GetActiveStats()->m_generalState & kStateDead)) {
                continue;
            }
        }
        ids.AddTail(ListValue(id));
    }
}

// bounds must enclose the polygon, since points outside it are dropped before the polygon is
// consulted. The walk covers the whole front list, and ids are appended in its order.
void CGameArea::GetAllInPolygon(const RECT& bounds, const POINT* poly, SHORT nPoly, const BYTE* terrainTable, CPtrList& ids)
{
    TESSEL_ASSERT(terrainTable != NULL);
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            continue;
        }
        const CPoint where = pObject->GetPos();
        // Left and top are inside, right and bottom are not. With left 0 and right 10, x 0 passes
        // and x 10 is rejected even if it lies on a polygon edge.
        if (where.x < bounds.left || where.x >= bounds.right || where.y < bounds.top || where.y >= bounds.bottom) {
            continue;
        }
        if (!IsPtInPoly(poly, nPoly, where)) {
            continue;
        }
        // Every type code but 0x00 and 0x40 shares a bit with the creature's 0x31.
        if ((pObject->GetObjectType() & CGameObject::TYPE_SPRITE) == 0) {
            continue;
        }
        if (IsCreature(pObject) && !CreatureCounts(static_cast<CGameSprite*>(pObject))) {
            continue;
        }
        ids.AddTail(ListValue(id));
    }
}

// ---- Acting on many objects --------------------------------------------------------------------

void CGameArea::ApplyEffectToObjects(
    CGameEffect* pEffect, BOOL bSkipParty, BOOL bCheckSpecific, BYTE specific, CGameObject* pExclude)
{
    // Offers the effect to the objects of the front list by message, so nothing is applied
    // directly while the share is held. The filters are independent, and an object must pass each
    // one in use.
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CNetwork& network = g_pTavrelTessel->cNetwork;
    const BOOL bSession = network.GetSessionOpen();
    const LONG localPlayer = static_cast<LONG>(network.GetLocalPlayerID());

    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        CShare share(objects, id);
        CGameObject* pObject = share.Get();
        if (pObject == NULL) {
            continue;
        }
        // Party members and familiars are skipped together. The exception needs arena mode, an
        // open session and a different owning player all at once; if one is lacking, the object is
        // left out.
        if (bSkipParty
            && (GetGame()->GetCharacterPortraitNum(id) != -1 || GetGame()->m_lstFamiliars.Find(ListValue(id)) != NULL)) {
            // Another player's creature in an arena session is fair game.
            if (!(GetGame()->m_gameSave.m_bArenaMode && bSession && pObject->m_remotePlayerId != localPlayer)) {
                continue;
            }
        }
        if (bCheckSpecific && pObject->GetAIType().m_specific != specific) {
            continue;
        }
        if (pExclude != NULL && pObject == pExclude) {
            continue;
        }
        // Each target gets its own copy, so the messages do not share one effect. The caller's
        // pEffect is neither kept nor deleted here and remains the caller's to dispose of.
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAddEffect(id, id, pEffect->Copy(), 0), FALSE);
    }
}

// Works in two steps per object: decide under a share whether it is a cloud to clear, then take
// the exclusive lock and remove it.
void CGameArea::ClearAir()
{
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    const C2DArray& clearAir = GetGame()->GetRuleTables().m_tClearAir;

    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != NULL) {
        // The cursor moves on before the object is handled, so the walk does not depend on this
        // node once the object has been removed from the area.
        const LONG id = IdOf(m_lVertSort.GetNext(pos));
        BOOL bClear = FALSE;
        {
            // The inner block ends the share before GetDeny is called; the exclusive request below
            // is repeated for as long as the object is reported as shared.
            CShare share(objects, id);
            CGameObject* pObject = share.Get();
            if (pObject == NULL) {
                continue;
            }
            const BYTE objectType = pObject->GetObjectType();
            if (objectType == kTypeAreaProjectile) {
                CString sType;
                // A projectile carries its type less one.
                if (auto* pProjectile = dynamic_cast<CProjectile*>(pObject)) {
                    // The table is searched by decimal text, so a stored type of 40 is looked up
                    // as "41".
                    sType.Format("%d", static_cast<INT>(pProjectile->m_nProjectileType) + 1);
                }
                CPoint pt;
                bClear = clearAir.Find(sType, pt, FALSE);
            } else if (objectType == CGameObject::TYPE_ANIMATION) {
                auto* pAnimation = dynamic_cast<CGameMovingAnimation*>(pObject);
                // The mask ignores bits 4 to 7, so 0x0500, 0x0510 and on to 0x05F0 all match,
                // while 0x0501 does not.
                bClear = pAnimation != nullptr && (pAnimation->GetAnimationId() & 0xFF0F) == 0x0500;
            }
        }
        if (!bClear) {
            continue;
        }
        CGameObject* pObject = NULL;
        BYTE result;
        // SHARED is treated as a passing state and tried again. Any other failure ends the loop
        // and leaves the object where it is.
        do {
            result = objects.GetDeny(id, kThread, &pObject, kWaitForever);
        } while (result == CGameObjectArray::SHARED);
        if (result == CGameObjectArray::SUCCESS) {
            // Done under the exclusive lock, which is then released by id, so the release does not
            // go through the object pointer.
            pObject->RemoveFromArea();
            objects.ReleaseDeny(id, kThread, kWaitForever);
        }
    }
}
