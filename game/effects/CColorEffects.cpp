// CColorEffects: the colour effects of a creature's statistics pass (see the header).
#include "CColorEffects.h"

#include "CColorEffect.h"
#include "CGameSprite.h"
#include "ColorListRecords.h"

// Collects a creature's colour effects as heap records that the list owns, then hands them to its
// animation in list order through Apply. Clearing, copying and marshalling are left to the
// ColorListRecords templates, with CColorEffect as the record type.
CColorEffects::CColorEffects()
    : CPtrList(10)
{
}

CColorEffects::~CColorEffects()
{
    ClearAll();
}

void CColorEffects::AddEffect(BYTE nEffectType, BYTE nRange, COLORREF tint, BYTE nPeriodLength)
{
    AddTail(new CColorEffect(nEffectType, nRange, tint, nPeriodLength));
}

void CColorEffects::ClearAll()
{
    ColorListRecords::ClearAll<CColorEffect>(*this);
}

CColorEffects& CColorEffects::Set(const CColorEffects& other)
{
    ColorListRecords::Set<CColorEffect>(*this, other);
    return *this;
}

LONG CColorEffects::Marshal(BYTE** ppData) const
{
    return ColorListRecords::Marshal<CColorEffect>(*this, ppData);
}

void CColorEffects::Unmarshal(const BYTE* pData, DWORD nSize)
{
    ColorListRecords::Unmarshal<CColorEffect>(*this, "CColorEffects", pData, nSize);
}

void CColorEffects::Apply(CGameSprite* pSprite) const
{
    CAnimationBase* pAnimation = pSprite != nullptr ? pSprite->GetAnimation() : nullptr;
    if (pAnimation == nullptr) {
        return;
    }
    // Wiping first removes effects from an earlier pass that are no longer listed; an empty list
    // therefore leaves the animation with none.
    pAnimation->ClearColorEffectsAll();
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CColorEffect* pEntry = static_cast<const CColorEffect*>(GetNext(pos));
        // An entry with a range above MAX_RANGE is skipped but stays in the list.
        if (pEntry->m_range <= CColorRange::MAX_RANGE) {
            pAnimation->SetColorEffect(
                pEntry->m_effectType, pEntry->m_range, pEntry->m_tint, pEntry->m_periodLength);
        }
    }
}
