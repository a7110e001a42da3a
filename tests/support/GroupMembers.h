// Test helper: puts ids into the selection group's member list exactly as given (no party-order
// placing, no creature positions), for tests of code that reads the group.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "CAIGroup.h"

inline void SetGroupMembers(CAIGroup& group, const std::vector<LONG>& aIds)
{
    group.RemoveAll();
    for (LONG id : aIds) {
        group.m_lMembers.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
    }
}
