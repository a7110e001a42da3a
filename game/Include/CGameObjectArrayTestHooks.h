// Test hooks of the object handle table: answers that tests inject in place of the table's, and
// a count of its GetShare calls. Production code never calls these.
#pragma once

#include <deque>
#include <initializer_list>

#include "CGameObjectArray.h"
#include "PlTypes.h"

struct SGameObjectArrayTestHooks {
    // Answers that GetShare and GetDeny give first, one per call, oldest first, before they look
    // at the table; a SUCCESS entry lets that call go on to the table.
    std::deque<BYTE> aAnswers;
    // GetShare calls since the hooks were installed or reset.
    INT nGetShareCalls = 0;
    INT nGetDenyCalls = 0;
};

// Installs the hooks on the table (when not yet installed) and appends the answers.
void GameObjectArrayInjectAnswers(CGameObjectArray& objects, std::initializer_list<BYTE> answers);
// Installs the hooks with no answers and the call counts at 0 (when installed already, only the
// counts go back to 0).
void GameObjectArrayCountCalls(CGameObjectArray& objects);
// GetShare / GetDeny calls since the counts were set to 0 (0 without hooks).
INT GameObjectArrayGetShareCalls(const CGameObjectArray& objects);
INT GameObjectArrayGetDenyCalls(const CGameObjectArray& objects);
// Removes the hooks: the table answers by itself again.
void GameObjectArrayResetTestHooks(CGameObjectArray& objects);
