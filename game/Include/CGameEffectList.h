// CGameEffectList: the ordered list in which effects act on an object: a creature's timed list
// and its equipped list, and the effects a projectile carries to its target.
//
// A pass (Process) runs every effect's timing in list order and removes the finished ones. While
// a pass runs, m_posCurrent is the node of the running effect and m_posNext the node the pass
// visits next, so a running effect may append effects (the same pass reaches them, unless the last
// node is running) and may remove other effects through the protected operations, which take the
// list's current position (GetPosCurrent) as posProtected and never touch it.
//
// Ownership: the list's elements are effects created with new. An operation that takes an effect
// out unlinks it, calls its OnRemove with the creature, then deletes it. The owner empties the
// list (ClearAll: deleted without OnRemove); the destructor does the same for what is left.
//
// Threads: the game-loop thread only, as the object that holds the list; no lock.
#pragma once

#include <vector>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameEffect;
class CGameSprite;

class CGameEffectList : public CPtrList {
public:
    CGameEffectList();
    ~CGameEffectList() override;

    CGameEffectList(const CGameEffectList&) = delete;
    CGameEffectList& operator=(const CGameEffectList&) = delete;

    // The node of the effect being processed; NULL outside a pass.
    POSITION GetPosCurrent() const { return m_posCurrent; }

    // An effect of the id is in the list.
    BOOL HasEffectType(WORD effectId);
    // Every effect of the id (and the second parameter with bMatchParam2, timing 9 only with
    // bOnlyTiming9) gets value added to its m_param1 (bAdd) or set there. TRUE when one matched.
    BOOL ModifyEffects(WORD effectId, LONG value, BOOL bAdd, LONG param2, BOOL bMatchParam2, BOOL bOnlyTiming9);

    // ---- removal (CGameEffectList_Removal.cpp) ----
    // Removes the first effect that pEffect->Compare(effect, bCheckSource) accepts; TRUE when one
    // went. pEffect stays with the caller. Not for a list in a pass.
    BOOL RemoveEffect(CGameEffect* pEffect, CGameSprite* pSprite, BOOL bCheckSource);
    // Every effect of the id, with the second parameter (-1: any) and the resource (empty: any),
    // not of timing 9 with bKeepTiming9; an effect of id 177 whose EFF resource holds a matching
    // effect goes too.
    void RemoveAllOfType(CGameSprite* pSprite, WORD effectId, POSITION posProtected, LONG param2 = -1,
        const CResRef& resource = CResRef(), BOOL bKeepTiming9 = FALSE);
    // The first such effect (no timing test); TRUE when one went.
    BOOL RemoveOneOfType(
        CGameSprite* pSprite, WORD effectId, POSITION posProtected, LONG param2, const CResRef& resource);
    // Every effect of the school (secondary type) with a power up to maxPower, not of timing 9.
    // *pRemoved tells whether one went; TRUE when a removed effect had id 112.
    BOOL RemoveAllOfSchool(CGameSprite* pSprite, LONG school, POSITION posProtected, DWORD maxPower, BOOL* pRemoved);
    BOOL RemoveAllOfSecondaryType(
        CGameSprite* pSprite, LONG secondaryType, POSITION posProtected, DWORD maxPower, BOOL* pRemoved);
    // The effects of the strongest spell or item of the school (secondary type): the first effect
    // with the greatest power in 1 ... maxPower names the source; every effect of that source and
    // school with a power up to maxPower goes. As above for *pRemoved and the answer.
    BOOL RemoveStrongestOfSchool(
        CGameSprite* pSprite, LONG school, POSITION posProtected, DWORD maxPower, BOOL* pRemoved);
    BOOL RemoveStrongestOfSecondaryType(
        CGameSprite* pSprite, LONG secondaryType, POSITION posProtected, DWORD maxPower, BOOL* pRemoved);
    // Dispels (with bRoll, against the caster levels) the effects but the protected one; with
    // bDispellableOnly only those marked dispellable (m_effectFlags bit 0). A running pass stops
    // after the effect that called it.
    void DispelEffects(
        CGameSprite* pSprite, POSITION posProtected, BOOL bDispellableOnly, BOOL bRoll, BYTE roll, BYTE level);
    // As DispelEffects with its own roll; effects of timing 9 stay.
    void RemoveAllEffects(
        CGameSprite* pSprite, POSITION posProtected, BOOL bDispellableOnly, BOOL bRoll, BYTE roll, BYTE level);
    // Every effect of the source spell or item but the protected one; ends a running pass.
    void RemoveAllOfSource(CGameSprite* pSprite, POSITION posProtected, const CResRef& source);
    // Effects of timing 6 or 0x1000 whose tick comes within nTicks of now. Not for a list in a pass.
    void RemoveExpiredEffects(CGameSprite* pSprite, DWORD nTicks);
    // ---- end removal ----

    // One pass over the creature: the timing of each effect (only id 212 while the creature is
    // inactive; none after an effect answered FALSE), the finished ones removed. m_repass tells
    // whether an effect asked for another pass. FALSE when an effect answered FALSE.
    BOOL Process(CGameSprite* pSprite);
    // An effect's timing is due (IsTimingDue of each effect up to the first due one).
    BOOL HasDueEffect();

    // ---- records (CGameEffectList_Marshal.cpp) ----
    // A new array (the caller frees it with delete[]) of the effects' 264-byte records in list
    // order: only those of timing 9 with bOnlyTiming9, else without those of timing 2 with
    // bSkipTiming2, and never an effect that is over (done, or timed and at its end tick);
    // *ppData NULL and 0 for none. Returns the byte size.
    LONG Marshal(BYTE** ppData, BOOL bOnlyTiming9, BOOL bSkipTiming2);
    // Appends one effect per whole record of pData: 264-byte blocks with bEffV2, else 48-byte
    // item-effect records, each of which gets OnLoad with pSprite when one is given. Bytes past
    // the last whole record are left out and a record of an id without a class is skipped, each
    // with one log line; at most 32,767 records are read.
    void Unmarshal(const BYTE* pData, DWORD nSize, CGameSprite* pSprite, BOOL bEffV2);
    // ---- end records ----

    // Deletes every effect without OnRemove (the owner's clean-up; not during a pass).
    void ClearAll();

    // What the last pass found: an effect asked for another pass.
    BOOL m_repass;

    // Calls of RemoveEffect and RemoveAllEffects, for tests.
    INT m_nRemoveEffectCalls;
    INT m_nRemoveAllEffectsCalls;

private:
    // Unlinks the node, calls OnRemove, deletes the effect. A nested pass leaves an effect that
    // an outer pass runs to that pass (marked done) instead.
    void RemoveNode(POSITION pos, CGameSprite* pSprite);
    // The protected walk's end: the pass goes on after the protected node.
    void ResumeAfter(BOOL bPassedProtected, POSITION posProtected);
    // The walks shared by the school and secondary-type forms.
    BOOL RemoveAllOfKind(
        CGameSprite* pSprite, LONG kind, BOOL bSecondary, POSITION posProtected, DWORD maxPower, BOOL* pRemoved);
    BOOL RemoveStrongestOfKind(
        CGameSprite* pSprite, LONG kind, BOOL bSecondary, POSITION posProtected, DWORD maxPower, BOOL* pRemoved);
    // The effect is running in a pass of this list (at any depth).
    BOOL IsRunning(const CGameEffect* pEffect) const;

    POSITION m_posNext;
    POSITION m_posCurrent;
    // The effects whose timing a pass of this list is running, outermost first: a pass nested
    // inside one of them, or a removal it starts, never deletes them.
    std::vector<CGameEffect*> m_aRunning;
};
