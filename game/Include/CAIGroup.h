// CAIGroup: the selection group of party members.
//
// TEMPORARY stand-in (replaced by issue 23): it records SortMembers in CStandInLog
// ("CAIGroup::SortMembers").
#pragma once

#include "CStandInLog.h"

class CAIGroup {
public:
    // Rebuilds the member list in party order (after two portraits were swapped; recorded).
    void SortMembers() { CStandInLog::Add("CAIGroup::SortMembers"); }
};
