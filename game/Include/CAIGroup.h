// CAIGroup: the selection group: the creatures that the player has selected, one member of the
// game object (COmnGame::GetGroup). Every order the player gives to the selection goes through it:
// one action for every member, a halt, an attack, a trigger or an effect for every member, and the
// formation moves with their destination previews.
//
// Members are object ids in party order: party members first by portrait position (0 to 5), then
// the others in the order they joined. Each creature keeps the list position of its own entry
// (m_groupPosition) so that unselecting it needs no search. The group owns only its list nodes; the
// ids name objects of the object handle table, which every order reaches by id (THREAD_ASYNCH,
// unlimited wait: deny where it writes a member, share where it reads; SHARED and DENIED are asked
// again at once, any other failure skips the member). Members are held one at a time.
//
// Formations: 0 is the follow-the-leader march, 1 to 11 fixed shapes (whole search cells, facing
// up the screen, one entry for each of the first seven members), 12 the members' present layout
// around the first member; members from the eighth on always keep their present layout. Offsets
// come back in thousandths of a cell, turned by a heading angle (whole degrees, clockwise).
//
// Threads: the game-loop thread only (the world screen's input, the area's click handlers and the
// creatures' walking code). The group has no lock of its own.
#pragma once

#include <vector>

#include "CAIAction.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAITrigger;
class CGameEffect;
class CMessage;
class CGameSprite;
class COmnGame;

class CAIGroup {
public:
    // The formation of a group of one member, and the march.
    static constexpr SHORT FORMATION_FOLLOW = 0;
    static constexpr SHORT FORMATION_PRESENT = 12;
    // Members that have an entry of their own in the formation tables.
    static constexpr INT TABLE_MEMBERS = 7;
    // The countdown that every group order gives a member (m_nPlayerOrderTimer).
    static constexpr SHORT PLAYER_ORDER_TICKS = 75;
    // The sound-set entry that acknowledges an order; the feedback codes of a refused move.
    static constexpr BYTE SOUND_ACKNOWLEDGE = 22;
    static constexpr WORD FEEDBACK_MOVE_HINDERED = 14;
    static constexpr WORD FEEDBACK_MOVE_REFUSED = 15;
    // The active statistic that hinders (1) or forbids (2) a move order.
    static constexpr SHORT STAT_MOVE_BLOCK = 71;
    // The attack on one object, and on any object of a kind.
    static constexpr SHORT ACTION_ATTACK = 3;
    static constexpr SHORT ACTION_ATTACK_KIND = 94;

    CAIGroup();
    ~CAIGroup();
    CAIGroup(const CAIGroup&) = delete;
    CAIGroup& operator=(const CAIGroup&) = delete;

    // ---- membership ----
    // Places the id by party order (a party member before the first member whose portrait number
    // is -1 or greater than its own; anyone else at the tail) and answers its list position.
    POSITION Add(LONG id);
    // Adds the selected creature, taking it out first when it is a member already, and keeps the
    // position in the creature.
    void AddSprite(CGameSprite& sprite);
    // Takes the unselected creature out (when it is a member) and clears its position.
    void Remove(CGameSprite& sprite);
    // Takes out an id whose object may be gone (no creature is touched); FALSE when absent.
    BOOL RemoveId(LONG id);
    // Takes every member out (the game's teardown); positions kept by creatures are not touched.
    void RemoveAll();
    // Restores party order after the portraits were rearranged; ids whose object cannot be
    // reached are dropped.
    void SortMembers();
    BOOL InList(LONG id) const;
    // A party group: the first member has a portrait or is a familiar. FALSE when empty.
    BOOL IsPartyGroup();
    // The first member's id, -1 for an empty group.
    LONG GetGroupLeader() const;
    // A new array of every member id in list order (GetCount entries; the caller deletes it).
    LONG* GetGroupList() const;
    SHORT GetCount() const { return static_cast<SHORT>(m_lMembers.GetCount()); }
    // The member ids in list order.
    std::vector<LONG> GetMembers() const;

    // ---- orders ----
    // One action for every member, carried by a CMessageAddAction to the machine that controls
    // it; the first member reached receives pFirstMemberAction instead when it is given.
    void GroupAction(CAIAction action, BOOL bClearActions, const CAIAction* pFirstMemberAction);
    // Halts every member.
    void ClearActions();
    // The attack on a clicked creature.
    void GroupAttack(LONG targetId);
    // A copy of the trigger for every member's pending triggers.
    void AddTriggerToAll(const CAITrigger& trigger);
    // A copy of the effect for every member; the given effect is deleted.
    void AddEffectToAll(CGameEffect* pEffect);
    // Every member's travel region.
    void SetTravelRegion(LONG regionId);

    // ---- formations ----
    // The number of offsets that GetOffsets answers.
    INT GetOffsetCount(BOOL bFormationMove) const;
    // One offset per place (GetOffsetCount entries, in thousandths of a cell, turned by nAngle);
    // a new array the caller deletes.
    CPoint* GetOffsets(SHORT nFormation, SHORT nAngle, BOOL bFormationMove);
    // One facing (0 to 15) per member (GetCount entries); a new array the caller deletes.
    SHORT* GetFacings(SHORT nFormation, SHORT nAngle);
    // Turns the points about the origin by nAngle degrees, clockwise on the screen.
    static void RotateOffsets(CPoint* pOffsets, INT nCount, SHORT nAngle);

    // ---- moves ----
    // The move order to (x, y); facing point (-1, -1) for none; bQueue appends behind what the
    // members do (the Shift key) instead of replacing it.
    void GroupMove(LONG x, LONG y, BOOL bQueue, SHORT nFormation, LONG nFacingX, LONG nFacingY);
    // The move order with a range (the targeting mode with a range): always replacing.
    void GroupMoveRange(LONG x, LONG y, SHORT nFormation, LONG nFacingX, LONG nFacingY, LONG nRange);
    // Shows every member's destination marker where GroupMoveRange's layout would send it.
    void ShowDestinations(LONG x, LONG y, SHORT nFormation, LONG nFacingX, LONG nFacingY);
    // Hides every member's destination marker and puts it at (-1, -1).
    void HideDestinations();
    // Every member's footprint off its area's search map, and back.
    void LiftFromSearchMap();
    void PutOnSearchMap();
    // Formation 0: the leader marches to (x, y) and, once its path is found, hands it to the others.
    void FollowLeaderMove(LONG x, LONG y, BOOL bQueue);
    // Called by the leader's walking code when the path of its march is found: every later member
    // walks the same path behind it, each released by the one ahead.
    void HandPathToFollowers(
        const DWORD* pPath, SHORT nNodes, LONG destX, LONG destY, LONG startX, LONG startY, BOOL bQueue);

    // Test hook: when set, each order and SortMembers first pass it one line naming the operation
    // and its arguments ("CAIGroup::GroupMove 100 100 0 3 -1 -1"). Production code never sets it.
    static void (*s_pfnTrace)(const char* szLine);

    // Test record: while the trace hook is set, GroupAction also keeps each order it was given
    // (the action whole, the clear flag and the first-member action).
    struct RecordedOrder {
        CAIAction action;
        BOOL bClearActions;
        BOOL bFirstMemberAction;
        CAIAction firstMemberAction;
    };
    static std::vector<RecordedOrder> GetRecordedOrders();
    static void ClearRecordedOrders();

    // Set by every change of membership; the click handlers clear it when they give an order.
    BOOL m_bChanged;
    // The member ids (stored as the pointer values, LONG), in party order.
    CPtrList m_lMembers;

    // ---- game session ----
    // Takes the id out of the member list when present and marks the group changed.
    void RemoveById(LONG id) { RemoveId(id); }
    // The group id (-1 for the selection group) and the group's DWORD field (1 after a teardown).
    SHORT m_nGroupId = -1;
    DWORD m_dwField = 0;
    // ---- end game session ----

private:
    // What a formation move works out once from its leader.
    struct SLayout;
    enum class MoveKind { MOVE, RANGE, SHOW };
    // The game whose object table holds the members (NULL before there is one).
    static COmnGame* Game();
    // The member as a creature under a deny (bDeny) or a share, retried while SHARED or DENIED;
    // NULL (nothing held) when it cannot be taken or is no creature.
    static CGameSprite* Take(LONG id, BOOL bDeny);
    static void Release(LONG id, BOOL bDeny);
    // The member's statistic 71 on a move: FALSE (feedback 15) when it may not move; feedback 14
    // when it is hindered but goes.
    static BOOL MayMove(CGameSprite& member);
    // Hands the message to the game's message handler (deleted when there is none).
    static void Send(CMessage* pMessage);
    void Trace(const char* szFormat, ...) const;
    // The heading angle of an order (facing point already tested).
    static SHORT HeadingAngle(const CPoint& dest, const CPoint& reference);
    // The anchor of an order for its leader: FALSE when the order is dropped.
    static BOOL FindAnchor(CGameSprite& leader, const CPoint& dest, BOOL bCorner, CPoint& anchor);
    // A member's destination: the target when it can reach toward it, else the anchor.
    static CPoint MemberDestination(
        CGameSprite& member, const CPoint& anchor, const CPoint& offset, BOOL bCorner);
    void MoveSeveral(MoveKind kind, LONG x, LONG y, BOOL bQueue, SHORT nFormation, LONG nFacingX,
        LONG nFacingY, LONG nRange);
    void MoveOne(LONG x, LONG y, BOOL bQueue);
    void MoveOneRange(LONG x, LONG y, LONG nRange);
};
