// CAIGroup: the selection group of party members.
//
// TEMPORARY stand-in (replaced by issue 23): it keeps its member ids and changed flag, and
// records its orders in CStandInLog:
// "CAIGroup::SortMembers", "CAIGroup::ClearActions",
// "CAIGroup::GroupMove <x> <y> <additive> <formation> <facing x> <facing y>",
// "CAIGroup::GroupActionAtPoint <x> <y> <formation> <facing x> <facing y> <number>",
// "CAIGroup::GroupAction <action> <string1> <number1> <number2> <dest x> <dest y> <clear>",
// "CAIGroup::ShowFormationMarkers <x> <y> <formation> <facing x> <facing y>",
// "CAIGroup::ClearFormationMarkers".
#pragma once

#include <algorithm>
#include <vector>

#include "CAIAction.h"
#include "CStandInLog.h"
#include "PlTypes.h"

class CAIGroup {
public:
    // Rebuilds the member list in party order (after two portraits were swapped; recorded).
    void SortMembers() { CStandInLog::Add("CAIGroup::SortMembers"); }

    // The number of members.
    INT GetCount() const { return static_cast<INT>(m_aMembers.size()); }
    // TRUE when the id is a member.
    BOOL InList(LONG id) const { return std::find(m_aMembers.begin(), m_aMembers.end(), id) != m_aMembers.end(); }

    // Orders and markers (recorded).
    void ClearActions() { CStandInLog::Add("CAIGroup::ClearActions"); }
    void GroupMove(LONG x, LONG y, BOOL bAdditive, SHORT formation, LONG facingX, LONG facingY)
    {
        CStandInLog::Add("CAIGroup::GroupMove %ld %ld %d %d %ld %ld", static_cast<long>(x), static_cast<long>(y),
            bAdditive ? 1 : 0, static_cast<int>(formation), static_cast<long>(facingX), static_cast<long>(facingY));
    }
    void GroupActionAtPoint(LONG x, LONG y, SHORT formation, LONG facingX, LONG facingY, LONG nNumber)
    {
        CStandInLog::Add("CAIGroup::GroupActionAtPoint %ld %ld %d %ld %ld %ld", static_cast<long>(x),
            static_cast<long>(y), static_cast<int>(formation), static_cast<long>(facingX),
            static_cast<long>(facingY), static_cast<long>(nNumber));
    }
    void GroupAction(CAIAction action, BOOL bClearActions, const CAIAction* /*pLeaderAction*/)
    {
        CStandInLog::Add("CAIGroup::GroupAction %d %s %ld %ld %ld %ld %d", static_cast<int>(action.m_actionID),
            static_cast<const char*>(action.m_string1), static_cast<long>(action.m_specificID),
            static_cast<long>(action.m_specificID2), static_cast<long>(action.m_dest.x),
            static_cast<long>(action.m_dest.y), bClearActions ? 1 : 0);
    }
    void ShowFormationMarkers(LONG x, LONG y, SHORT formation, LONG facingX, LONG facingY)
    {
        CStandInLog::Add("CAIGroup::ShowFormationMarkers %ld %ld %d %ld %ld", static_cast<long>(x),
            static_cast<long>(y), static_cast<int>(formation), static_cast<long>(facingX), static_cast<long>(facingY));
    }
    void ClearFormationMarkers() { CStandInLog::Add("CAIGroup::ClearFormationMarkers"); }

    // The member ids in order, and the flag set when the selection changed.
    std::vector<LONG> m_aMembers;
    BOOL m_bChanged = FALSE;
};
