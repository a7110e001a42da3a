// CGameEffectList: the ordered list of effects that act on a creature (its timed list and its
// equipment list). The list owns its effects and deletes them when they leave it or when it goes.
//
// TEMPORARY stand-in: the effects-and-projectiles issue replaces it with the real list (timing
// passes, protected positions, marshalling). It keeps the two removals the game records use:
// RemoveEffect (the first equal effect) and RemoveAllEffects (every effect), each counted for
// tests, and RemoveAllOfType (every effect of one opcode).
//
// Threads: game-loop thread only, as the creature that holds it.
#pragma once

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

    // Unlinks and deletes the first effect of the list that pEffect->Compare(effect, bCheckSource)
    // accepts; TRUE when one went. pEffect stays with the caller.
    BOOL RemoveEffect(CGameEffect* pEffect, CGameSprite* pSprite, BOOL bCheckSource);
    // Removes and deletes every effect (the stand-in removes all of them, whatever the roll and
    // level arguments say; the effect at posProtected stays).
    void RemoveAllEffects(
        CGameSprite* pSprite, POSITION posProtected, BOOL bDispellableOnly, BOOL bRoll, BYTE roll, BYTE level);

    // Removes and deletes every effect of the opcode, except the one at posProtected; nParam -1
    // matches any first parameter, an empty resource any resource.
    void RemoveAllOfType(CGameSprite* pSprite, WORD nOpcode, POSITION posProtected, LONG nParam = -1,
        const CResRef& resource = CResRef());

    // Deletes every effect (the owner's clean-up).
    void ClearAll();

    // ---- creature file ----
    // TEMPORARY (the effects-and-projectiles issue): the creature file's effect section.
    // Unmarshal appends one effect per whole record of pData: 264-byte saved blocks with bV2
    // (CGameEffect::CreateFromRecord), else 48-byte item-effect records (CGameEffect::CreateEffect
    // with no source point, source id or target); a record of an id the factory refuses is
    // skipped, bytes past the last whole record are ignored. The creature is not told (recorded
    // in m_nUnmarshalCalls only).
    void Unmarshal(const BYTE* pData, DWORD nSize, CGameSprite* pSprite, BOOL bV2);
    // A new array (the caller frees it with delete[]) of the list's effects in list order as
    // 264-byte saved blocks (bV2) or 48-byte item-effect records, only those of timing mode 9
    // with bOnlyTiming9, leaving out those of timing mode 2 with bSkipTiming2; *ppData NULL and
    // 0 for none. Returns the byte size.
    DWORD Marshal(BYTE** ppData, BOOL bV2, BOOL bOnlyTiming9, BOOL bSkipTiming2);
    // TRUE when the list holds an effect of that id.
    BOOL HasEffectType(DWORD effectId);
    INT m_nUnmarshalCalls = 0;
    // ---- end creature file ----

    // ---- pass ----
    // TEMPORARY (the effects-and-projectiles issue): the timing pass and its query.
    // One pass over the creature: each effect (only effect 212 while the creature is inactive)
    // gets its timing step; one that is done then is removed (OnRemove) and deleted. m_bRepass
    // tells whether an effect asked for another pass (m_forceRepass, cleared). The AND of the
    // timing results.
    BOOL ProcessEffects(CGameSprite* pSprite);
    // Whether an effect asks for a pass: any effect does.
    BOOL NeedsPass() const { return !IsEmpty(); }
    BOOL m_bRepass = FALSE;
    // ---- end pass ----

    // Stand-in counters: calls of the two removals.
    INT m_nRemoveEffectCalls;
    INT m_nRemoveAllEffectsCalls;
};
