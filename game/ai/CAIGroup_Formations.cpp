// CAIGroup: formations: each member's offset from the anchor and its facing (see the header).
#include "CAIGroup.h"

#include <cmath>
#include <cstdlib>

#include "CGameSprite.h"

namespace {

// The shortened constants of the rotation: the truncation of the turned values depends on them.
constexpr double FORMATION_PI = 3.1415926535;
constexpr double FORMATION_TWO_PI = 6.283185307;

constexpr INT FORMATION_TABLES = 12; // 0 to 11; 0 shares the offsets of 1

// One member's place in a formation: x and y in search cells from the anchor, and a facing in
// sixteenths of a turn.
struct SFormationEntry {
    SHORT x;
    SHORT y;
    SHORT facing;
};

// Whole search cells, facing up the screen (negative y is the front); one entry per member of the
// first seven. Formation 0 takes formation 1's offsets and faces 0.
const SFormationEntry FORMATION_TABLE[FORMATION_TABLES][CAIGroup::TABLE_MEMBERS] = {
    { { 0, 0, 0 }, { 4, 0, 0 }, { -4, 0, 0 }, { 0, 4, 0 }, { 0, 7, 0 }, { 0, 10, 0 }, { 0, 13, 0 } },
    { { 0, 0, 8 }, { 4, 0, 8 }, { -4, 0, 8 }, { 0, 4, 8 }, { 0, 7, 8 }, { 0, 10, 8 }, { 0, 13, 8 } },
    { { 0, -3, 8 }, { 3, -2, 10 }, { -3, -2, 6 }, { 3, 2, 14 }, { -3, 2, 2 }, { 0, 3, 0 }, { 3, 4, 8 } },
    { { -1, 6, 8 }, { 1, 0, 8 }, { -1, 2, 8 }, { 1, 4, 8 }, { 1, 8, 8 }, { -1, 10, 8 }, { 1, 12, 8 } },
    { { 0, 0, 8 }, { 4, 0, 8 }, { -4, 0, 8 }, { 0, 4, 8 }, { 4, 4, 8 }, { -4, 4, 8 }, { 0, 8, 8 } },
    { { 0, 0, 8 }, { 0, -3, 8 }, { -4, 0, 6 }, { 4, 0, 10 }, { -2, 4, 2 }, { 2, 4, 14 }, { 0, 2, 8 } },
    { { -2, 0, 8 }, { 2, 0, 8 }, { -2, 4, 8 }, { 2, 4, 8 }, { -2, 7, 8 }, { 2, 7, 8 }, { -2, 10, 8 } },
    { { -2, 0, 8 }, { 2, 0, 8 }, { -6, 0, 8 }, { 6, 0, 8 }, { -10, 0, 8 }, { 10, 0, 8 }, { -14, 0, 8 } },
    { { 0, 6, 8 }, { 0, 0, 8 }, { -2, 3, 8 }, { 2, 3, 8 }, { -4, 6, 8 }, { 4, 6, 8 }, { 0, 9, 8 } },
    { { 0, 0, 8 }, { 4, 3, 8 }, { -4, 3, 8 }, { -8, 6, 8 }, { 8, 6, 8 }, { 0, 6, 8 }, { 0, 9, 8 } },
    { { 1, 0, 8 }, { -1, 2, 8 }, { 1, 4, 8 }, { -1, 6, 8 }, { 1, 8, 8 }, { -1, 10, 8 }, { 1, 12, 8 } },
    { { 0, 0, 8 }, { 0, 3, 8 }, { 0, 6, 8 }, { 0, 9, 8 }, { 0, 12, 8 }, { 0, 15, 8 }, { 0, 18, 8 } },
};

} // namespace

// The length of the array that GetOffsets returns for the same flag. Three members need 3 entries,
// but a formation move gets at least the full table of 7; an empty group still gets 1.
INT CAIGroup::GetOffsetCount(BOOL bFormationMove) const
{
    // Held in an int: a byte would wrap for 256 members or more and the moves would index past
    // the array.
    const INT m = m_lMembers.GetCount();
    if (bFormationMove) {
        return m > TABLE_MEMBERS ? m : TABLE_MEMBERS;
    }
    return m > 1 ? m : 1;
}

// Returns thousandths of a cell relative to the anchor, already turned by nAngle, where 0 is up
// the screen. The caller frees the array with delete[] and takes its length from GetOffsetCount
// with the same bFormationMove.
CPoint* CAIGroup::GetOffsets(SHORT nFormation, SHORT nAngle, BOOL bFormationMove)
{
    const INT n = GetOffsetCount(bFormationMove);
    CPoint* pOffsets = new CPoint[static_cast<size_t>(n)];
    // Zeroed first, so that every early return hands out a usable array that puts everyone on the
    // anchor.
    for (INT i = 0; i < n; i++) {
        pOffsets[i] = CPoint(0, 0);
    }
    if (n == 1) {
        return pOffsets; // a lone member stands on the anchor
    }
    const std::vector<LONG> aMembers = GetMembers();
    const INT m = static_cast<INT>(aMembers.size());
    CPoint pos0(0, 0);
    if (m > 0) {
        // Positions in the present layout are measured from member 0, so without it no layout can
        // be built. The needed values are copied and the hold ends before the loop takes members
        // again.
        CGameSprite* pFirst = Take(aMembers[0], FALSE);
        if (pFirst == nullptr) {
            return pOffsets;
        }
        pos0 = pFirst->m_pos;
        const SHORT nDirection = pFirst->m_nDirection;
        Release(aMembers[0], FALSE);
        if (nFormation == FORMATION_PRESENT) {
            // Present layout: turned so that member 0's facing becomes the heading.
            const SHORT nSum = static_cast<SHORT>(nAngle + nDirection * 360 / 16 + 180);
            nAngle = static_cast<SHORT>(nSum % 360);
        }
    } else if (nFormation == FORMATION_PRESENT) {
        // An empty group has no present layout to measure.
        return pOffsets;
    }
    for (INT i = 0; i < n; i++) {
        CPoint entry(0, 0);
        if (i < TABLE_MEMBERS && nFormation >= 0 && nFormation < FORMATION_TABLES) {
            // The first seven members use the table. Formation 0 borrows the row of formation 1.
            const SFormationEntry& e = FORMATION_TABLE[nFormation == FORMATION_FOLLOW ? 1 : nFormation][i];
            entry = CPoint(e.x, e.y);
        } else if ((i < TABLE_MEMBERS && nFormation == FORMATION_PRESENT) || i >= TABLE_MEMBERS) {
            if (i < m) {
                if (CGameSprite* pMember = Take(aMembers[static_cast<size_t>(i)], FALSE)) {
                    // Where the table does not apply, the member keeps its present place relative
                    // to member 0: 32 pixels right and 24 down is (2, 2) cells. Members from the
                    // eighth on do so in every formation. One that cannot be taken keeps (0, 0).
                    entry = CPoint((pMember->m_pos.x - pos0.x) / 16, (pMember->m_pos.y - pos0.y) / 12);
                    Release(aMembers[static_cast<size_t>(i)], FALSE);
                }
            }
        }
        // The scale of 1000 lets the turned values be truncated to thousandths of a cell instead
        // of whole cells.
        pOffsets[i] = CPoint(entry.x * 1000, entry.y * 1000);
    }
    RotateOffsets(pOffsets, n, nAngle);
    return pOffsets;
}

// Turns each offset in place through polar form. As y grows downward, a positive angle turns
// clockwise on the screen: (0, -4000), four cells in front, turned by 90 becomes (4000, 0), four
// cells to the right.
void CAIGroup::RotateOffsets(CPoint* pOffsets, INT nCount, SHORT nAngle)
{
    for (INT i = 0; i < nCount; i++) {
        const double x = pOffsets[i].x;
        const double y = pOffsets[i].y;
        const double r = std::sqrt(x * x + y * y);
        // An offset on the anchor stays there, and its zero length would otherwise be a divisor
        // below.
        if (r == 0.0) {
            continue;
        }
        // The arc cosine of |x| / r gives an angle from 0 to a quarter turn; the signs of x and y
        // then place it in its quadrant. For (0, -4000) it is a quarter turn, which the last case
        // makes three quarters.
        double theta = std::acos(std::fabs(x) / r);
        if (x < 0 && y >= 0) {
            theta = FORMATION_PI - theta;
        } else if (x < 0 && y < 0) {
            theta = theta + FORMATION_PI;
        } else if (x >= 0 && y < 0) {
            theta = FORMATION_TWO_PI - theta;
        }
        const double phi = theta + (2.0 * nAngle) * FORMATION_PI / 360.0;
        // The cast truncates toward zero, so the exact constants and the order of the arithmetic
        // can change the result by one unit.
        pOffsets[i].x = static_cast<LONG>(r * std::cos(phi));
        pOffsets[i].y = static_cast<LONG>(r * std::sin(phi));
    }
}

// Returns one facing per member, from the table or from the member's own direction, turned with
// the formation. The caller frees the array with delete[]; its length is the member count, so it
// can be shorter than the offsets.
SHORT* CAIGroup::GetFacings(SHORT nFormation, SHORT nAngle)
{
    const std::vector<LONG> aMembers = GetMembers();
    const INT m = static_cast<INT>(aMembers.size());
    SHORT* pFacings = new SHORT[static_cast<size_t>(m)];
    for (INT i = 0; i < m; i++) {
        pFacings[i] = 0;
    }
    if (m == 0) {
        return pFacings;
    }
    // Member 0 stays held while the others are read.
    if (Take(aMembers[0], FALSE) == nullptr) {
        return pFacings;
    }
    // Degrees become sixteenths of a turn, rounded down: 90 gives 4, and 30 gives 1.
    const SHORT nTurn = static_cast<SHORT>(nAngle * 16 / 360);
    for (INT i = 0; i < m; i++) {
        SHORT nFacing = 0;
        // Starts at formation 1, unlike the offsets: formation 0 falls through with facing 0, and
        // only the turn is added.
        if (i < TABLE_MEMBERS && nFormation >= 1 && nFormation < FORMATION_TABLES) {
            nFacing = FORMATION_TABLE[nFormation][i].facing;
        } else if ((i < TABLE_MEMBERS && nFormation == FORMATION_PRESENT) || i >= TABLE_MEMBERS) {
            CGameSprite* pMember = Take(aMembers[static_cast<size_t>(i)], FALSE);
            if (pMember == nullptr) {
                continue; // stays 0, without the heading
            }
            nFacing = pMember->m_nDirection;
            Release(aMembers[static_cast<size_t>(i)], FALSE);
        }
        // Wraps within 0 to 15: table facing 14 with a turn of 4 is 18, so 2.
        pFacings[i] = static_cast<SHORT>(static_cast<SHORT>(nFacing + nTurn) % 16);
    }
    Release(aMembers[0], FALSE);
    return pFacings;
}
