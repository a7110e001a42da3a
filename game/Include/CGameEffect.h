// CGameEffect: an effect instance (one opcode with its parameters) held by a creature, a
// projectile or an immunity list.
//
// TEMPORARY stand-in: a later issue (the effect system) replaces it with the real effect base
// class. It keeps what the statistics lists use: the opcode, both parameters, the resource name,
// the four match flags of an effect-immunity entry, equality (IsSameEffect), the virtual copy and
// the virtual destructor. A process-wide instance count lets tests see that owners free what they
// hold.
//
// Ownership: an effect has exactly one holder, which deletes it through the virtual destructor.
// Copy makes a new effect that the caller owns.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "PlTypes.h"

class CGameEffect {
public:
    CGameEffect();
    virtual ~CGameEffect();

    CGameEffect(const CGameEffect&) = delete;
    CGameEffect& operator=(const CGameEffect&) = delete;

    // A new effect of the same class with the same opcode, parameters and resource name and fresh
    // run-time state: the copy of an immunity entry has no match flags.
    virtual CGameEffect* Copy();

    // TRUE when the opcode and both parameters are equal (the resource names are not compared).
    BOOL IsSameEffect(const CGameEffect& other) const;

    // Effects alive at this moment (constructed and not yet destroyed), for tests.
    static LONG GetInstanceCount();

    DWORD m_effectId;
    LONG m_param1;
    LONG m_param2;
    CResRef m_resource;

    // Match flags of an entry of an effect-immunity list: besides an equal effect the entry also
    // matches any effect with the same opcode; the same opcode and second parameter; the same
    // opcode and first parameter; the same opcode and resource name.
    BOOL m_compareIdOnly;
    BOOL m_compareIdAndParam2;
    BOOL m_compareIdAndParam1;
    BOOL m_compareIdAndResource;

private:
    static std::atomic<LONG> s_nInstances;
};
