// CPersistentEffectList and CPersistentEffectVisualList: the two owning lists of periodic objects.
#include "CPersistentEffectList.h"

#include "CPersistentEffect.h"

namespace {

// Both lists own heap objects kept as untyped pointers, and these helpers do their shared work:
// emptying, marking by type, and the walk that steps objects and frees finished ones. Removal by
// type only sets a flag; node and object go in the next walk, so marking never disturbs a walk
// under way.
void PersistentClear(CPtrList& list)
{
    while (!list.IsEmpty()) {
        delete static_cast<CPersistentEffect*>(list.RemoveHead());
    }
}

void PersistentRemoveByType(CPtrList& list, SHORT nType)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        CPersistentEffect* pEffect = static_cast<CPersistentEffect*>(list.GetNext(pos));
        if (pEffect->m_type == nType) {
            pEffect->m_removed = TRUE;
        }
    }
}

// The walk of both lists; pPass, when given, is stamped into each object before its step.
void PersistentWalk(CPtrList& list, CGameSprite* pSprite, LONG nTicks, const LONG* pPass)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on before the step, so the node's own position is kept for RemoveAt,
        // and removing it leaves pos valid.
        const POSITION posCurrent = pos;
        CPersistentEffect* pEffect = static_cast<CPersistentEffect*>(list.GetNext(pos));
        if (!pEffect->m_removed) {
            if (pPass != nullptr) {
                pEffect->m_tick = *pPass;
            }
            pEffect->Update(pSprite, nTicks);
        }
        // Tested after the step: an object that ends during its own Update goes in this walk, and
        // one marked earlier goes without being stepped.
        if (pEffect->m_removed || pEffect->m_done) {
            list.RemoveAt(posCurrent);
            delete pEffect;
        }
    }
}

} // namespace

CPersistentEffectList::CPersistentEffectList()
    : CPtrList(10)
    , m_nPass(0)
{
}

CPersistentEffectList::~CPersistentEffectList()
{
    ClearAll();
}

CPersistentEffectList& CPersistentEffectList::operator=(const CPersistentEffectList& other)
{
    // Assigning a list to itself would otherwise delete the very objects about to be copied.
    if (this != &other) {
        ClearAll();
        POSITION pos = other.GetHeadPosition();
        while (pos != nullptr) {
            AddTail(static_cast<const CPersistentEffect*>(other.GetNext(pos))->Copy());
        }
    }
    return *this;
}

void CPersistentEffectList::ClearAll()
{
    PersistentClear(*this);
}

void CPersistentEffectList::RemoveByType(SHORT nType)
{
    PersistentRemoveByType(*this, nType);
}

void CPersistentEffectList::Process(CGameSprite* pSprite, LONG nTicks)
{
    PersistentWalk(*this, pSprite, nTicks, &m_nPass);
    // Raised after the walk, so objects stepped in one call share a number, the first being 0.
    m_nPass++;
}

CPersistentEffectVisualList::CPersistentEffectVisualList()
    : CPtrList(10)
{
}

CPersistentEffectVisualList::~CPersistentEffectVisualList()
{
    ClearAll();
}

void CPersistentEffectVisualList::ClearAll()
{
    PersistentClear(*this);
}

void CPersistentEffectVisualList::RemoveByType(SHORT nType)
{
    PersistentRemoveByType(*this, nType);
}

void CPersistentEffectVisualList::Process(CGameSprite* pSprite, LONG nTicks)
{
    PersistentWalk(*this, pSprite, nTicks, nullptr);
}
