// CSpell: the holder through which creatures, screens and effects reach one spell resource
// (CResSpell): its name and the shared object. Each header accessor demands the resource, reads
// one field and releases it; callers that read ability records demand around their reads.
//
// A held SPL whose demand yields nothing (wrong version, refused by the parse) answers each
// accessor's "none" value and logs one line naming the resource.
//
// Threads: none of its own; loading and parsing the SPL run under the resource's own lock.
#pragma once

#include "CResHelper.h"
#include "CResRef.h"
#include "CResSpell.h"
#include "PlTypes.h"
#include "STR_RES.h"

class CGameAIBase;
class CGameEffect;

class CSpell {
public:
    // Empty name, no object.
    CSpell();
    // Names the spell and requests its resource.
    explicit CSpell(const CResRef& cResRef);
    ~CSpell();

    CSpell(const CSpell&) = delete;
    CSpell& operator=(const CSpell&) = delete;

    // Holds the SPL object of that name instead (none for an empty or unknown name), requested.
    void SetResRef(const CResRef& cResRef, BOOL bRequest = TRUE);
    CResRef GetResRef() const { return m_res.GetResRef(); }
    CResSpell* GetRes() const { return m_res.GetRes(); }
    // FALSE for an empty name or no object; else CResSpell::Demand and TRUE.
    BOOL Demand();
    // FALSE without an object; else CResSpell::Release and TRUE.
    BOOL Release();

    // ---- header accessors (0 / empty for an empty name, no object or an unreadable SPL) -------
    int GetAbilityCount();
    // The icon into *pIcon; FALSE only for an empty name (*pIcon unchanged without an object).
    BOOL GetIcon(CResRef* pIcon);
    WORD GetLevel();
    DWORD GetExclusionFlags();
    STRREF GetNameStrRef();
    STRREF GetDescriptionStrRef();
    WORD GetSpellType();
    int GetCastingEffectCount();
    WORD GetCastingGraphics();
    CResRef GetCompletionSound();
    DWORD GetFlags();
    BYTE GetSchool();

    // The 40-byte ability record n (empty for an empty name, no object or n out of range). The
    // caller holds a demand (asserted).
    CSpellAbilityView GetAbility(int n);
    // The ability a caster of that level uses: the walk from the first record while the level is
    // at least the record's minimum level; the last record passed, or -1 when even the first
    // needs a higher level (or the spell cannot be read).
    int GetAbilityForCasterLevel(int nCasterLevel);
    // A new effect from feature block m of ability n (the caller owns it), stamped as the
    // spell's: school, secondary type, source type 1, source name, source flags; a creature
    // caster gives its caster level for this spell (and lowers the save bonus by 2 when its mage
    // kit school is the spell's school), any other caster level 1, no caster leaves the factory's
    // value. Null for m out of range or an effect id the factory refuses.
    CGameEffect* GetAbilityEffect(int n, int m, CGameAIBase* pCaster);
    // A new effect from casting block n, nothing added (null when n is not below the count).
    CGameEffect* GetCastingEffect(int n);

    CResHelper<CResSpell, CResSpell::RES_TYPE> m_res;

private:
    CResSpell* DemandHeader();
    template <class T, class F> T ReadHeader(T none, F read)
    {
        CResSpell* pRes = DemandHeader();
        if (pRes == nullptr) {
            return none;
        }
        const T value = read(pRes->GetHeader());
        pRes->Release();
        return value;
    }
};
