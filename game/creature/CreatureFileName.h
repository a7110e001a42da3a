// CreatureFileName: the name of the creature file a creature is being built from. A creature is
// built from the file's bytes alone; the caller that demanded the resource names it for the time
// of the construction, so that the reader's refusal line can name the file. The name is the
// calling thread's own.
//
//     CreatureFileName::Scope named(resRef);
//     CGameSprite* pSprite = new CGameSprite(pData, nSize, ...);
#pragma once

#include "CResRef.h"

namespace CreatureFileName {

// The thread's current name (empty outside a Scope).
inline CResRef& Current()
{
    thread_local CResRef name;
    return name;
}

// Names the file for its lifetime; the name before it comes back at its end.
class Scope {
public:
    explicit Scope(const CResRef& name)
        : m_previous(Current())
    {
        Current() = name;
    }
    ~Scope() { Current() = m_previous; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CResRef m_previous;
};

} // namespace CreatureFileName
