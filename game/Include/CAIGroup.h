// CAIGroup: the selection group of party members.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue: group moves): it keeps the member
// ids (in the order they joined) and the changed flag, and records its orders and markers in
// CStandInLog:
// "CAIGroup::SortMembers", "CAIGroup::ClearActions",
// "CAIGroup::GroupMove <x> <y> <additive> <formation> <facing x> <facing y>",
// "CAIGroup::GroupActionAtPoint <x> <y> <formation> <facing x> <facing y> <number>",
// "CAIGroup::ShowFormationMarkers <x> <y> <formation> <facing x> <facing y>",
// "CAIGroup::ClearFormationMarkers". GroupAction also keeps a copy of each order it was given
// (the action whole, the clear flag and whether a first-member action came with it).
#pragma once

#include <algorithm>
#include <vector>

#include "CAIAction.h"
#include "CStandInLog.h"
#include "PlTypes.h"

class CAIGroup {
public:
    // Rebuilds the member list in party order (after two portraits were swapped; recorded): the
    // members at portrait positions first, in portrait order, then the others as they were.
    void SortMembers();

    // Members: add (once), remove, remove all; each sets the changed flag.
    void Add(LONG id)
    {
        if (!InList(id)) {
            m_aMembers.push_back(id);
        }
        m_bChanged = TRUE;
    }
    void Remove(LONG id)
    {
        m_aMembers.erase(std::remove(m_aMembers.begin(), m_aMembers.end(), id), m_aMembers.end());
        m_bChanged = TRUE;
    }
    void RemoveAll()
    {
        m_aMembers.clear();
        m_bChanged = TRUE;
    }
    SHORT GetCount() const { return static_cast<SHORT>(m_aMembers.size()); }
    // A new array of every member id (NULL for an empty group); the caller frees it with delete[].
    LONG* GetGroupList() const
    {
        if (m_aMembers.empty()) {
            return nullptr;
        }
        LONG* pList = new LONG[m_aMembers.size()];
        std::copy(m_aMembers.begin(), m_aMembers.end(), pList);
        return pList;
    }
    BOOL InList(LONG id) const
    {
        return std::find(m_aMembers.begin(), m_aMembers.end(), id) != m_aMembers.end();
    }
    // The first member, -1 for an empty group.
    LONG GetGroupLeader() const { return m_aMembers.empty() ? -1 : m_aMembers.front(); }

    // Orders and markers (recorded).
    void ClearActions() { CStandInLog::Add("CAIGroup::ClearActions"); }
    // Records the order, then, as a stand-in for the group's formation moves
    // (TEMPORARY (the scripts-and-dialogs issue)), gives each member under a deny its target point
    // and starts its walk there: the point moved 32 pixels right per party position (the member's
    // place in the group for one outside the party), with the member's m_bGroupMove set while
    // it starts.
    void GroupMove(LONG x, LONG y, BOOL bAdditive, SHORT nFormation, LONG nFacingX, LONG nFacingY);
    // Derives the followers' moves from the leader's path.
    // TEMPORARY stand-in (the scripts-and-dialogs issue): recorded as "CAIGroup::PlanFollowerPaths
    // <nodes> <dest x> <dest y> <leader x> <leader y> <argument>".
    void PlanFollowerPaths(const DWORD* pPath, SHORT nPath, LONG nDestX, LONG nDestY, LONG nLeaderX,
        LONG nLeaderY, LONG nArgument);
    void GroupActionAtPoint(LONG x, LONG y, SHORT nFormation, LONG nFacingX, LONG nFacingY, LONG nNumber)
    {
        CStandInLog::Add("CAIGroup::GroupActionAtPoint %ld %ld %d %ld %ld %ld", static_cast<long>(x),
            static_cast<long>(y), static_cast<int>(nFormation), static_cast<long>(nFacingX),
            static_cast<long>(nFacingY), static_cast<long>(nNumber));
    }
    void ShowFormationMarkers(LONG x, LONG y, SHORT nFormation, LONG nFacingX, LONG nFacingY)
    {
        CStandInLog::Add("CAIGroup::ShowFormationMarkers %ld %ld %d %ld %ld", static_cast<long>(x),
            static_cast<long>(y), static_cast<int>(nFormation), static_cast<long>(nFacingX),
            static_cast<long>(nFacingY));
    }
    void ClearFormationMarkers() { CStandInLog::Add("CAIGroup::ClearFormationMarkers"); }
    // "CAIGroup::GroupAction <action> <string1> <number1> <number2> <dest x> <dest y> <clear>".
    // TEMPORARY stand-in (the scripts-and-dialogs issue): nobody gets the
    // action; the order is recorded and kept (GetRecordedOrders).
    void GroupAction(CAIAction action, BOOL bClearActions, const CAIAction* pFirstMemberAction);
    // An order GroupAction was given.
    struct RecordedOrder {
        CAIAction action;
        BOOL bClearActions;
        BOOL bFirstMemberAction;
        CAIAction firstMemberAction;
    };
    // The orders given to any group since the last ClearRecordedOrders, oldest first.
    static std::vector<RecordedOrder> GetRecordedOrders();
    static void ClearRecordedOrders();

    // Set when the membership changed since the last ground order; the object base clears it.
    BOOL m_bChanged = FALSE;
    std::vector<LONG> m_aMembers;

    // ---- game session ----
    // Takes the id out of the member list when present and marks the group changed.
    void RemoveById(LONG id) { Remove(id); }
    // The group id (-1 for the selection group) and the group's DWORD field (1 after a teardown).
    SHORT m_nGroupId = -1;
    DWORD m_dwField = 0;
    // ---- end game session ----
};
