// CAIGroup: the move orders, their destination previews and the follow-the-leader march (see the
// header).
//
// A move order puts each member's actions straight into its queue (no message carries it): a
// short random wait, the move to its own destination and the turn to its formation facing. A
// replacing order inserts them at the head (the running action gives way), a queued one appends
// them. The members' footprints are lifted off the search map while the destinations are tested, so
// that they do not block one another.
#include "CAIGroup.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageClearFormationMove.h"
#include "CMessageSetFormationMove.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// Action ids of the orders.
constexpr SHORT GROUP_ACTION_MOVE = 23;
constexpr SHORT GROUP_ACTION_MOVE_RANGE = 27;
constexpr SHORT GROUP_ACTION_WAIT = 83;
constexpr SHORT GROUP_ACTION_FACE = 84;
constexpr SHORT GROUP_ACTION_LEAD = 88;
constexpr SHORT GROUP_ACTION_FOLLOW = 89;
constexpr SHORT GROUP_ACTION_FOLLOW_PATH = 90;
constexpr SHORT GROUP_ACTION_SIGNAL_WAIT = 99;
// Ticks a follower waits after the signal of the one ahead.
constexpr LONG GROUP_FOLLOW_WAIT = 5;
// Cells a destination may be moved back toward its mover.
constexpr SHORT GROUP_LINE_STEPS = 10;
// Cell size.
constexpr LONG GROUP_CELL_X = 16;
constexpr LONG GROUP_CELL_Y = 12;

// An action that needs no point or second id gets (-1, -1) and -1 from the callers here.
CAIAction GroupMakeAction(SHORT id, LONG specific, const CPoint& dest, LONG specific2, LONG specific3)
{
    CAIAction action(id);
    action.m_specificID = specific;
    action.m_dest = dest;
    action.m_specificID2 = specific2;
    action.m_specificID3 = specific3;
    return action;
}

// Integer division drops the place within the cell: (100, 50) lies in cell (6, 4).
CPoint GroupCellOf(const CPoint& pt)
{
    return CPoint(pt.x / GROUP_CELL_X, pt.y / GROUP_CELL_Y);
}

// Hands the actions over in build order: a replacing order inserts them at the head front to
// back, a queued one appends them back to front; either way the last built runs first.
void GroupHandOver(CGameSprite& member, const std::vector<CAIAction>& aActions, BOOL bQueue)
{
    // Built as face, move, wait, the actions stand in the queue as wait, move, face in both
    // branches. Inserting each at the head reverses the build order by itself; appending needs the
    // reverse loop.
    if (bQueue) {
        for (auto it = aActions.rbegin(); it != aActions.rend(); ++it) {
            member.AddAction(*it);
        }
    } else {
        for (const CAIAction& action : aActions) {
            member.InsertAction(action);
        }
    }
}

// Looks only at the running action, not at those waiting in the queue. Queued orders use it to
// decide whether to interrupt.
BOOL GroupCurrentIs(const CGameSprite& member, std::initializer_list<SHORT> ids)
{
    for (SHORT id : ids) {
        if (member.m_curAction.m_actionID == id) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

// A block of 2 refuses the move, 1 allows it with a warning, and other values allow it silently.
// The call itself gives the feedback, so asking twice in one order would report twice.
BOOL CAIGroup::MayMove(CGameSprite& member)
{
    const LONG nBlock = member.GetActiveStats()->GetAtOffset(STAT_MOVE_BLOCK);
    if (nBlock == 2) {
        member.FeedBack(FEEDBACK_MOVE_REFUSED, TRUE, 0, 0, -1, 0, CString());
        return FALSE;
    }
    if (nBlock == 1) {
        member.FeedBack(FEEDBACK_MOVE_HINDERED, TRUE, 0, 0, -1, 0, CString());
    }
    return TRUE;
}

// Takes ownership in both cases: the message goes to the handler, or is deleted when there is
// none. Callers must not touch it afterwards.
void CAIGroup::Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// ---- geometry ----

SHORT CAIGroup::HeadingAngle(const CPoint& dest, const CPoint& reference)
{
    const double dx = static_cast<double>(dest.x) - reference.x;
    const double dy = static_cast<double>(dest.y) - reference.y;
    // Without a distance there is no direction, and r would be a zero divisor. The result is the
    // same as for a heading straight to the right.
    if (dx == 0.0 && dy == 0.0) {
        return 90;
    }
    const double r = std::sqrt(dx * dx + dy * dy);
    // The same quadrant scheme as in RotateOffsets, with 0 to the right and angles growing
    // clockwise on the screen.
    double theta = std::acos(std::fabs(dx) / r);
    if (dx < 0 && dy >= 0) {
        theta = 3.1415926535 - theta;
    } else if (dx < 0 && dy < 0) {
        theta = theta + 3.1415926535;
    } else if (dx >= 0 && dy < 0) {
        theta = 6.283185307 - theta;
    }
    // The degrees pass through single precision before the truncation: a heading straight up
    // the screen is 270 (and the turn 0), not the 269 that the shortened constant leaves in double.
    const float fDegrees = static_cast<float>(theta * 360.0 / 6.283185307);
    const SHORT nAngle = static_cast<SHORT>(fDegrees);
    // Adds a quarter turn because the formation table faces up the screen: a heading to the right,
    // 0 degrees, becomes a turn of 90, and one straight down, 90, becomes 180.
    return static_cast<SHORT>((nAngle + 90) % 360);
}

// Finds the point the formation is laid around, on behalf of the member that leads. FALSE means
// that the leader has no area or that no place was found on the line, and anchor is then not set.
// The leader should be off the search map during the call, as its own footprint is part of what is
// tested against.
BOOL CAIGroup::FindAnchor(CGameSprite& leader, const CPoint& dest, BOOL bCorner, CPoint& anchor)
{
    const CPoint destCell = GroupCellOf(dest);
    const CPoint leaderCell = GroupCellOf(leader.m_pos);
    // The leader already stands in the destination cell, so no line needs testing and the exact
    // point is kept.
    if (destCell == leaderCell) {
        anchor = dest;
        return TRUE;
    }
    if (leader.m_pArea == nullptr) {
        return FALSE;
    }
    // Passed in as the wanted cell and read back as the cell that was found.
    CPoint cell = destCell;
    if (!leader.m_pArea->GetPointOnLine(
            leaderCell.x, leaderCell.y, &cell, leader.GetFootprintSize(), GROUP_LINE_STEPS)) {
        return FALSE;
    }
    // The exact point survives only if the cell was not moved. Otherwise the anchor comes from the
    // cell: cell (6, 4) gives its corner (96, 48) or its middle (104, 54).
    if (cell == destCell) {
        anchor = dest;
    } else if (bCorner) {
        anchor = CPoint(cell.x * GROUP_CELL_X, cell.y * GROUP_CELL_Y);
    } else {
        anchor = CPoint(cell.x * GROUP_CELL_X + GROUP_CELL_X / 2, cell.y * GROUP_CELL_Y + GROUP_CELL_Y / 2);
    }
    return TRUE;
}

CPoint CAIGroup::MemberDestination(
    CGameSprite& member, const CPoint& anchor, const CPoint& offset, BOOL bCorner)
{
    // Turns thousandths of a cell into pixels: (3000, -2000) is 3 cells right and 2 up, so (48,
    // -24).
    CPoint pixels(offset.x * GROUP_CELL_X / 1000, offset.y * GROUP_CELL_Y / 1000);
    if (!bCorner) {
        // Half a cell is added, (8, 6), when the caller does not work with cell corners.
        pixels += CPoint(GROUP_CELL_X / 2, GROUP_CELL_Y / 2);
    }
    const CPoint target = anchor + pixels;
    // Without an area nothing can be tested, so the member shares the anchor.
    if (member.m_pArea == nullptr) {
        return anchor;
    }
    const CPoint memberCell = GroupCellOf(member.m_pos);
    CPoint cell = GroupCellOf(target);
    if (memberCell == cell) {
        return target;
    }
    // Only a test: the member goes to the target itself when it can stand anywhere toward it.
    if (member.m_pArea->GetPointOnLine(
            memberCell.x, memberCell.y, &cell, member.GetFootprintSize(), GROUP_LINE_STEPS)) {
        return target;
    }
    // A member that cannot stand anywhere toward its own place falls back to the anchor, which was
    // already tested for the leader.
    return anchor;
}

// Must be paired with PutOnSearchMap, and nothing between the two may change a member's cell,
// footprint or stationary flag: both read these values afresh, and the entry put back has to match
// the one lifted.
void CAIGroup::LiftFromSearchMap()
{
    for (LONG id : GetMembers()) {
        if (CGameSprite* pSprite = Take(id, TRUE)) {
            pSprite->RemoveFromSearchMap(pSprite->GetSearchCell(), pSprite->m_typeAI.m_ea,
                pSprite->GetFootprintSize(), pSprite->m_bStationary);
            Release(id, TRUE);
        }
    }
}

void CAIGroup::PutOnSearchMap()
{
    for (LONG id : GetMembers()) {
        if (CGameSprite* pSprite = Take(id, TRUE)) {
            pSprite->AddToSearchMap(pSprite->GetSearchCell(), pSprite->m_typeAI.m_ea,
                pSprite->GetFootprintSize(), pSprite->m_bStationary, TRUE);
            Release(id, TRUE);
        }
    }
}

// ---- the orders ----

void CAIGroup::GroupMove(LONG x, LONG y, BOOL bQueue, SHORT nFormation, LONG nFacingX, LONG nFacingY)
{
    Trace("CAIGroup::GroupMove %ld %ld %d %d %ld %ld", static_cast<long>(x), static_cast<long>(y),
        bQueue ? 1 : 0, static_cast<int>(nFormation), static_cast<long>(nFacingX),
        static_cast<long>(nFacingY));
    // Tested before the member count, so a lone member in this formation also marches as a leader.
    if (nFormation == FORMATION_FOLLOW) {
        FollowLeaderMove(x, y, bQueue);
        return;
    }
    if (m_lMembers.IsEmpty()) {
        return;
    }
    // A lone member needs no formation: MoveOne gives it no wait and no final turn, and the facing
    // point is ignored.
    if (m_lMembers.GetCount() == 1) {
        MoveOne(x, y, bQueue);
        return;
    }
    MoveSeveral(MoveKind::MOVE, x, y, bQueue, nFormation, nFacingX, nFacingY, 0);
}

void CAIGroup::GroupMoveRange(LONG x, LONG y, SHORT nFormation, LONG nFacingX, LONG nFacingY, LONG nRange)
{
    Trace("CAIGroup::GroupMoveRange %ld %ld %d %ld %ld %ld", static_cast<long>(x), static_cast<long>(y),
        static_cast<int>(nFormation), static_cast<long>(nFacingX), static_cast<long>(nFacingY),
        static_cast<long>(nRange));
    // Unlike GroupMove there is no branch for the follow formation and no queueing; a range order
    // always replaces.
    if (m_lMembers.IsEmpty()) {
        return;
    }
    if (m_lMembers.GetCount() == 1) {
        MoveOneRange(x, y, nRange);
        return;
    }
    MoveSeveral(MoveKind::RANGE, x, y, FALSE, nFormation, nFacingX, nFacingY, nRange);
}

void CAIGroup::ShowDestinations(LONG x, LONG y, SHORT nFormation, LONG nFacingX, LONG nFacingY)
{
    Trace("CAIGroup::ShowDestinations %ld %ld %d %ld %ld", static_cast<long>(x), static_cast<long>(y),
        static_cast<int>(nFormation), static_cast<long>(nFacingX), static_cast<long>(nFacingY));
    // In a march only the leader has a destination of its own, so only its mark is shown. An empty
    // group needs no test here: its leader is INVALID_INDEX, for which Take returns null.
    if (nFormation == FORMATION_FOLLOW) {
        const LONG id = GetGroupLeader();
        if (CGameSprite* pLeader = Take(id, TRUE)) {
            pLeader->m_ptTarget.Set(CPoint(x, y), TRUE);
            Release(id, TRUE);
        }
        return;
    }
    if (m_lMembers.IsEmpty()) {
        return;
    }
    // A single member also takes this way, since the preview has no separate routine for one.
    MoveSeveral(MoveKind::SHOW, x, y, FALSE, nFormation, nFacingX, nFacingY, 0);
}

void CAIGroup::HideDestinations()
{
    Trace("CAIGroup::HideDestinations");
    for (LONG id : GetMembers()) {
        if (CGameSprite* pSprite = Take(id, TRUE)) {
            pSprite->m_ptTarget.Set(CPoint(-1, -1), FALSE);
            Release(id, TRUE);
        }
    }
}

void CAIGroup::MoveOne(LONG x, LONG y, BOOL bQueue)
{
    const LONG id = GetGroupLeader();
    CGameSprite* pMember = Take(id, TRUE);
    if (pMember == nullptr) {
        return;
    }
    // Asked before anything is touched, so a refused member keeps its queue, its timer and its
    // entry on the search map.
    if (!MayMove(*pMember)) {
        Release(id, TRUE);
        return;
    }
    // Lifted just for the test, so that the member's own footprint does not block it. It goes back
    // before the result is looked at, so a failed search leaves the map as it was.
    pMember->RemoveFromSearchMap(pMember->GetSearchCell(), pMember->m_typeAI.m_ea,
        pMember->GetFootprintSize(), pMember->m_bStationary);
    CPoint dest;
    const BOOL bFound = FindAnchor(*pMember, CPoint(x, y), FALSE, dest);
    pMember->AddToSearchMap(pMember->GetSearchCell(), pMember->m_typeAI.m_ea,
        pMember->GetFootprintSize(), pMember->m_bStationary, TRUE);
    // Without a reachable place there is no order and no spoken answer.
    if (bFound) {
        const CAIAction move = GroupMakeAction(GROUP_ACTION_MOVE, 0, dest, -1, 0);
        pMember->m_nPlayerOrderTimer = PLAYER_ORDER_TICKS;
        pMember->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
        if (bQueue) {
            pMember->AddAction(move);
            // A member that is already moving finishes that move first and then comes to the
            // queued one; anything else it is doing is interrupted.
            if (!GroupCurrentIs(*pMember, { GROUP_ACTION_MOVE })) {
                pMember->m_bInterruptPending = TRUE;
            }
        } else {
            // The insertion puts the move in front of the queue, and the interrupt makes the
            // running action give way to it.
            pMember->InsertAction(move);
            pMember->m_bInterruptPending = TRUE;
        }
        pMember->PlaySoundSet(SOUND_ACKNOWLEDGE, TRUE, 0, 0);
    }
    Release(id, TRUE);
}

void CAIGroup::MoveOneRange(LONG x, LONG y, LONG nRange)
{
    const LONG id = GetGroupLeader();
    CGameSprite* pMember = Take(id, TRUE);
    if (pMember == nullptr) {
        return;
    }
    pMember->m_nPlayerOrderTimer = PLAYER_ORDER_TICKS;
    pMember->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
    // The clicked point goes in untested, with the range in the first id field. MayMove and the
    // search map are not consulted here.
    pMember->InsertAction(GroupMakeAction(GROUP_ACTION_MOVE_RANGE, nRange, CPoint(x, y), -1, 0));
    pMember->m_bInterruptPending = TRUE;
    pMember->PlaySoundSet(SOUND_ACKNOWLEDGE, TRUE, 0, 0);
    Release(id, TRUE);
}

// Shared by moves, range moves and the preview. The first member that can be taken fixes the
// heading, the anchor and the arrays; each member then gets its own destination, which is either
// shown as a mark or turned into queued actions.
void CAIGroup::MoveSeveral(
    MoveKind kind, LONG x, LONG y, BOOL bQueue, SHORT nFormation, LONG nFacingX, LONG nFacingY, LONG nRange)
{
    const CPoint dest(x, y);
    // A facing point close to the destination counts as none.
    BOOL bFacing = nFacingX != -1 || nFacingY != -1;
    // Less than 12 pixels across and less than 9 down counts as close. For a destination of (200,
    // 100) the point (208, 105) is dropped, while (208, 110) counts, being 10 down.
    if (bFacing && std::abs(x - nFacingX) < 12 && std::abs(y - nFacingY) < 9) {
        bFacing = FALSE;
    }
    // Only plain moves aim at the middle of a cell; range moves and previews work from its corner.
    const BOOL bCorner = kind != MoveKind::MOVE;
    // All members are lifted before the first test and put back at the very end. There must be no
    // return in between, or they would stay off the map.
    LiftFromSearchMap();
    CPoint* pOffsets = nullptr;
    SHORT* pFacings = nullptr;
    INT nOffsets = 0;
    INT nFacings = 0;
    CPoint anchor;
    INT nPlace = 0;
    // The world clock runs: the members set off a few ticks apart.
    COmnGame* pGame = Game();
    // While the world clock stands still, no starting waits are handed out.
    const BOOL bClockRuns = pGame != nullptr && pGame->GetWorldTimer().m_active.load() != 0;
    for (LONG id : GetMembers()) {
        CGameSprite* pMember = Take(id, TRUE);
        if (pMember == nullptr) {
            continue; // takes no place in the formation
        }
        if (nPlace == 0) {
            if (kind != MoveKind::SHOW) {
                pMember->PlaySoundSet(SOUND_ACKNOWLEDGE, TRUE, 0, 0);
            }
            const CPoint reference = bFacing ? CPoint(nFacingX, nFacingY) : pMember->m_pos;
            const SHORT nAngle = HeadingAngle(dest, reference);
            // The flag has to match the one given to GetOffsets, as the count is the bound for
            // reading that array.
            nOffsets = GetOffsetCount(FALSE);
            pOffsets = GetOffsets(nFormation, nAngle, FALSE);
            // The preview needs no facings, so pFacings stays null and its count 0.
            if (kind != MoveKind::SHOW) {
                nFacings = GetCount();
                pFacings = GetFacings(nFormation, nAngle);
            }
            // Without an anchor nobody has a destination, so the whole order ends. It leaves by
            // break, so that the arrays are freed and the members return to the map; only the
            // current hold must be released here.
            if (!FindAnchor(*pMember, dest, bCorner, anchor)) {
                Release(id, TRUE);
                break;
            }
        }
        // The arrays were sized when the first member was handled; the bounds checks give a place
        // beyond them a zero offset and a zero facing.
        const CPoint offset = nPlace < nOffsets ? pOffsets[nPlace] : CPoint(0, 0);
        const CPoint memberDest = MemberDestination(*pMember, anchor, offset, bCorner);
        if (kind == MoveKind::SHOW) {
            pMember->m_ptTarget.Set(memberDest, TRUE);
        } else {
            const SHORT nFacing = nPlace < nFacings ? pFacings[nPlace] : 0;
            std::vector<CAIAction> aActions;
            // The turn is built first because it runs last, as GroupHandOver reverses the build
            // order.
            aActions.push_back(GroupMakeAction(GROUP_ACTION_FACE, nFacing, CPoint(-1, -1), -1, 0));
            // Range moves skip the check, and so its feedback. For a refused member the turn just
            // built is thrown away with the vector and the queue stays as it was.
            const BOOL bMay = kind == MoveKind::RANGE || MayMove(*pMember);
            if (bMay) {
                if (kind == MoveKind::RANGE) {
                    aActions.push_back(GroupMakeAction(GROUP_ACTION_MOVE_RANGE, nRange, memberDest, -1, 0));
                } else {
                    aActions.push_back(GroupMakeAction(GROUP_ACTION_MOVE, 0, memberDest, -1, 0));
                }
                if (bClockRuns) {
                    // Scales rand() to a few ticks. Where rand() goes up to 32767 the wait is 0 to
                    // 6: 32767 * 7 is 229369, and shifted right by 15 bits that is 6.
                    const LONG nWait = (static_cast<LONG>(rand()) * 7) >> 15;
                    aActions.push_back(GroupMakeAction(GROUP_ACTION_WAIT, nWait, CPoint(-1, -1), -1, 0));
                }
                pMember->m_nPlayerOrderTimer = PLAYER_ORDER_TICKS;
                pMember->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
                // A queued order does not interrupt a member that is still carrying out part of an
                // earlier move, including its wait or its turn.
                if (bQueue) {
                    if (!GroupCurrentIs(
                            *pMember, { GROUP_ACTION_MOVE, GROUP_ACTION_FACE, GROUP_ACTION_WAIT })) {
                        pMember->m_bInterruptPending = TRUE;
                    }
                } else {
                    pMember->m_bInterruptPending = TRUE;
                }
                GroupHandOver(*pMember, aActions, bQueue);
            }
            // A real order takes down the mark of the preview, also for a member that was refused.
            pMember->m_ptTarget.SetShown(FALSE);
        }
        Release(id, TRUE);
        // A refused member still uses up its place, so those behind it keep theirs; only members
        // that could not be taken are left out of the count.
        nPlace++;
    }
    // Both pointers are still null if no member could be taken, which delete[] accepts.
    delete[] pOffsets;
    delete[] pFacings;
    PutOnSearchMap();
}

// ---- the follow-the-leader march ----

void CAIGroup::FollowLeaderMove(LONG x, LONG y, BOOL bQueue)
{
    // Starts a march by ordering only the leader. The followers get their actions in
    // HandPathToFollowers, which needs the leader's finished path.
    if (m_lMembers.IsEmpty()) {
        return;
    }
    const LONG idLeader = GetGroupLeader();
    CGameSprite* pLeader = Take(idLeader, TRUE);
    if (pLeader == nullptr) {
        return;
    }
    pLeader->PlaySoundSet(SOUND_ACKNOWLEDGE, TRUE, 0, 0);
    // The queue choice travels in the first id field of the action, so it is still known when the
    // action runs.
    const CAIAction lead = GroupMakeAction(GROUP_ACTION_LEAD, bQueue ? 1 : 0, CPoint(x, y), -1, 0);
    pLeader->m_nPlayerOrderTimer = PLAYER_ORDER_TICKS;
    pLeader->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
    if (bQueue) {
        pLeader->AddAction(lead);
        // Besides the parts of an ordinary move, a running lead action is also left to finish.
        if (!GroupCurrentIs(
                *pLeader, { GROUP_ACTION_MOVE, GROUP_ACTION_FACE, GROUP_ACTION_WAIT, GROUP_ACTION_LEAD })) {
            pLeader->m_bInterruptPending = TRUE;
        }
    } else {
        pLeader->InsertAction(lead);
        pLeader->m_bInterruptPending = TRUE;
    }
    // Released before the loop below; the messages need only ids.
    Release(idLeader, TRUE);
    // Every member's start signal is lowered where the member is controlled.
    for (LONG id : GetMembers()) {
        Send(new CMessageClearFormationMove(id, id));
    }
}

// Gives each follower its actions and its own copy of the path. The march runs as a chain in
// member order: the one behind the leader is signalled here, and the others wait for their own
// signal.
void CAIGroup::HandPathToFollowers(
    const DWORD* pPath, SHORT nNodes, LONG destX, LONG destY, LONG startX, LONG startY, BOOL bQueue)
{
    const std::vector<LONG> aMembers = GetMembers();
    INT nPlace = 0;
    for (size_t n = 0; n < aMembers.size(); n++) {
        const LONG id = aMembers[n];
        // The next id in the list, or INVALID_INDEX for the last member. It is not checked whether
        // that member can be taken.
        const LONG idNext = n + 1 < aMembers.size() ? aMembers[n + 1] : CGameObjectArray::INVALID_INDEX;
        CGameSprite* pMember = Take(id, TRUE);
        if (pMember == nullptr) {
            continue;
        }
        // Place 0 is the first member that can be taken, and it gets no follow action.
        if (nPlace == 0) {
            // The leader has its path: the member behind it may start at once.
            if (idNext != CGameObjectArray::INVALID_INDEX) {
                Send(new CMessageSetFormationMove(id, idNext));
            }
        } else {
            std::vector<CAIAction> aActions;
            aActions.push_back(
                GroupMakeAction(GROUP_ACTION_FOLLOW, nPlace, CPoint(destX, destY), startX, startY));
            pMember->m_nPlayerOrderTimer = PLAYER_ORDER_TICKS;
            pMember->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
            // A replacing order always waits for the signal. A queued one skips the wait if the
            // member is already moving or following, and then simply continues when that ends.
            const BOOL bWaitForSignal = !bQueue
                || !GroupCurrentIs(*pMember,
                    { GROUP_ACTION_MOVE, GROUP_ACTION_FACE, GROUP_ACTION_WAIT, GROUP_ACTION_FOLLOW,
                        GROUP_ACTION_FOLLOW_PATH });
            if (bWaitForSignal) {
                // Built after the follow action and before the signal wait, so the member runs
                // them the other way round: wait for the signal, 5 ticks more, then follow.
                aActions.push_back(
                    GroupMakeAction(GROUP_ACTION_WAIT, GROUP_FOLLOW_WAIT, CPoint(-1, -1), -1, 0));
                aActions.push_back(GroupMakeAction(GROUP_ACTION_SIGNAL_WAIT, 0, CPoint(-1, -1), -1, 0));
                if (idNext != CGameObjectArray::INVALID_INDEX) {
                    // Records who comes next in the column, so that the signal can be passed on.
                    pMember->m_lFollowerId = idNext;
                }
                // Copies of earlier paths must go before the new one is added below, or the new
                // follow action would find an old path first.
                pMember->ClearPathQueue();
                pMember->m_bInterruptPending = TRUE;
            }
            GroupHandOver(*pMember, aActions, bQueue);
            // The member's own copy of the leader's path, consumed by its follow action.
            const SHORT nCopy = nNodes > 0 && pPath != nullptr ? nNodes : 0;
            // At least one element is allocated, and the real length is kept separately, so an
            // empty path still has its entry.
            DWORD* pCopy = new DWORD[static_cast<size_t>(nCopy > 0 ? nCopy : 1)];
            for (SHORT i = 0; i < nCopy; i++) {
                pCopy[i] = pPath[i];
            }
            // Paths and lengths are two parallel lists, so they must be added to and removed from
            // together. The array came from new[] and from here on belongs to the member's path
            // queue.
            pMember->m_pathQueue.m_paths.AddTail(pCopy);
            pMember->m_pathQueue.m_lengths.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(nCopy)));
        }
        Release(id, TRUE);
        nPlace++;
    }
}
