/*
 * Keeps a list that owns its game effects, so copying clones each effect and clearing or
 * destroying the list deletes them.
 */
#include "CDerivedEffectList.h"

#include "CGameEffect.h"

CDerivedEffectList::CDerivedEffectList()
    : CPtrList(10)
{
}

CDerivedEffectList::~CDerivedEffectList()
{
    ClearAll();
}

CDerivedEffectList& CDerivedEffectList::operator=(const CDerivedEffectList& other)
{
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        CGameEffect* pEntry = static_cast<CGameEffect*>(other.GetNext(pos));
        // Sharing the pointer instead would make both lists delete the same effect.
        AddTail(pEntry->Copy());
    }
    return *this;
}

void CDerivedEffectList::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CGameEffect*>(GetNext(pos));
    }
    RemoveAll();
}
