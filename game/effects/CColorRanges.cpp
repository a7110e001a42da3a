// CColorRanges: the palette-range colours of a creature's statistics pass (see the header).
#include "CColorRanges.h"

#include "CColorRange.h"
#include "CGameSprite.h"
#include "ColorListRecords.h"

// Collects palette-range colours as heap records that the list owns and lays them over a
// creature's own colours in Apply. Clearing, copying and marshalling go through the
// ColorListRecords templates, with CColorRange as the record type.
CColorRanges::CColorRanges()
    : CPtrList(10)
{
}

CColorRanges::~CColorRanges()
{
    ClearAll();
}

void CColorRanges::AddRange(BYTE nRange, BYTE nColor)
{
    AddTail(new CColorRange(nRange, nColor));
}

void CColorRanges::ClearAll()
{
    ColorListRecords::ClearAll<CColorRange>(*this);
}

CColorRanges& CColorRanges::Set(const CColorRanges& other)
{
    ColorListRecords::Set<CColorRange>(*this, other);
    return *this;
}

// Returns the first match from the head, or 0xFF when the range has no entry.
BYTE CColorRanges::GetColor(BYTE nRange) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CColorRange* pEntry = static_cast<const CColorRange*>(GetNext(pos));
        if (pEntry->m_range == nRange) {
            return pEntry->m_color;
        }
    }
    return 0xFF;
}

LONG CColorRanges::Marshal(BYTE** ppData) const
{
    return ColorListRecords::Marshal<CColorRange>(*this, ppData);
}

void CColorRanges::Unmarshal(const BYTE* pData, DWORD nSize)
{
    ColorListRecords::Unmarshal<CColorRange>(*this, "CColorRanges", pData, nSize);
}

void CColorRanges::Apply(CGameSprite* pSprite) const
{
    CAnimationBase* pAnimation = pSprite != nullptr ? pSprite->GetAnimation() : nullptr;
    if (pAnimation == nullptr) {
        return;
    }
    const BYTE* pBase = pSprite->GetColorRangeValues();
    // The creature's own colours go in first, so a range without an entry falls back to them
    // instead of keeping a colour from an earlier pass.
    for (BYTE nRange = 0; nRange < CGameSprite::COLOR_COUNT; nRange++) {
        pAnimation->SetColorRange(nRange, pBase[nRange]);
    }
    // Entries are set in list order: with range 2 added as 10 and then as 20, the animation is
    // given 20 last.
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CColorRange* pEntry = static_cast<const CColorRange*>(GetNext(pos));
        if (pEntry->m_range <= CColorRange::MAX_RANGE) {
            pAnimation->SetColorRange(pEntry->m_range, pEntry->m_color);
        }
    }
}
