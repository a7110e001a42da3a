// CSpell: the spell holder: header accessors, ability records and the caster-level walk. The
// effects of abilities and casting are in CSpell_Effects.cpp.
#include "CSpell.h"

#include "TsAssert.h"
#include "TsLog.h"

// Holds a reference to a spell resource and answers questions about its header and its abilities.
// SetResRef chooses the resource; most accessors then hand ReadHeader a zero or empty value and a
// small function that picks one field. GetIcon and the caster-level walk use DemandHeader and
// release the resource themselves. GetAbility instead relies on a demand that is already held, so
// callers bracket it with Demand and Release.
CSpell::CSpell() = default;

CSpell::CSpell(const CResRef& cResRef)
{
    // The request flag is TRUE here, while callers of SetResRef choose it themselves.
    SetResRef(cResRef, TRUE);
}

CSpell::~CSpell() = default;

void CSpell::SetResRef(const CResRef& cResRef, BOOL bRequest)
{
    m_res.SetResRef(cResRef, bRequest, FALSE);
}

// TRUE means only that a named resource object exists, as the result of its own Demand is not
// examined; DemandHeader does examine it. Each TRUE needs a matching Release.
BOOL CSpell::Demand()
{
    if (GetResRef().IsEmpty() || m_res.GetRes() == nullptr) {
        return FALSE;
    }
    m_res.GetRes()->Demand();
    return TRUE;
}

BOOL CSpell::Release()
{
    if (m_res.GetRes() == nullptr) {
        return FALSE;
    }
    m_res.GetRes()->Release();
    return TRUE;
}

// A non-null result comes with a demand held, which the caller must release. After null there is
// nothing to release.
CResSpell* CSpell::DemandHeader()
{
    CResSpell* pRes = m_res.GetRes();
    if (GetResRef().IsEmpty() || pRes == nullptr) {
        return nullptr;
    }
    if (pRes->Demand() == nullptr) {
        // The failed demand is given back here, which keeps the count balanced for callers that
        // simply stop on null.
        pRes->Release();
        if (g_bLoggingOn) {
            g_logLine.Format("Tavrel: CSpell: %s.SPL cannot be read\n", GetResRef().GetTerminated().c_str());
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return nullptr;
    }
    return pRes;
}

int CSpell::GetAbilityCount()
{
    return ReadHeader<int>(
        0, [](const CSpellHeaderView& h) { return static_cast<int>(h.GetAbilityCount()); });
}

// FALSE means an empty reference. If the spell cannot be read the result is still TRUE and *pIcon
// keeps its old value, so callers should initialise it.
BOOL CSpell::GetIcon(CResRef* pIcon)
{
    if (GetResRef().IsEmpty()) {
        return FALSE;
    }
    CResSpell* pRes = DemandHeader();
    if (pRes != nullptr) {
        *pIcon = pRes->GetHeader().GetIcon();
        pRes->Release();
    }
    return TRUE;
}

WORD CSpell::GetLevel()
{
    return ReadHeader<WORD>(0, [](const CSpellHeaderView& h) { return h.GetLevel(); });
}

DWORD CSpell::GetExclusionFlags()
{
    return ReadHeader<DWORD>(0, [](const CSpellHeaderView& h) { return h.GetExclusionFlags(); });
}

STRREF CSpell::GetNameStrRef()
{
    return ReadHeader<STRREF>(0, [](const CSpellHeaderView& h) { return h.GetName(); });
}

STRREF CSpell::GetDescriptionStrRef()
{
    return ReadHeader<STRREF>(0, [](const CSpellHeaderView& h) { return h.GetDescription(); });
}

WORD CSpell::GetSpellType()
{
    return ReadHeader<WORD>(0, [](const CSpellHeaderView& h) { return h.GetSpellType(); });
}

int CSpell::GetCastingEffectCount()
{
    return ReadHeader<int>(
        0, [](const CSpellHeaderView& h) { return static_cast<int>(h.GetCastingCount()); });
}

WORD CSpell::GetCastingGraphics()
{
    return ReadHeader<WORD>(0, [](const CSpellHeaderView& h) { return h.GetCastingGraphics(); });
}

CResRef CSpell::GetCompletionSound()
{
    return ReadHeader<CResRef>(CResRef(), [](const CSpellHeaderView& h) { return h.GetCompletionSound(); });
}

DWORD CSpell::GetFlags()
{
    return ReadHeader<DWORD>(0, [](const CSpellHeaderView& h) { return h.GetFlags(); });
}

BYTE CSpell::GetSchool()
{
    return ReadHeader<BYTE>(0, [](const CSpellHeaderView& h) { return h.GetSchool(); });
}

CSpellAbilityView CSpell::GetAbility(int n)
{
    CResSpell* pRes = m_res.GetRes();
    if (GetResRef().IsEmpty() || pRes == nullptr) {
        return CSpellAbilityView();
    }
    // The resource must already be demanded by the caller; this method neither demands nor
    // releases.
    if (!(pRes->GetDemands() > 0)) {
        AssertionFailed(__LINE__, "CSpell", "pRes->GetDemands() > 0", nullptr);
    }
    return pRes->GetAbility(n);
}

// Returns the index of the last ability in the leading run whose minimum level is reached. With
// minimums 1, 5 and 9, caster level 7 gives 1. The walk stops at the first minimum that is too
// high, so it depends on ascending order. The result is -1 for an unreadable spell or when even
// the first ability is out of reach.
int CSpell::GetAbilityForCasterLevel(int nCasterLevel)
{
    CResSpell* pRes = DemandHeader();
    if (pRes == nullptr) {
        return -1;
    }
    int nFound = -1;
    const int nCount = pRes->GetAbilityCount();
    for (int n = 0; n < nCount && nCasterLevel >= pRes->GetAbility(n).GetMinCasterLevel(); n++) {
        nFound = n;
    }
    pRes->Release();
    return nFound;
}
