// CColorRanges: the colours given to colour ranges (TEMPORARY (a later issue:
// colour lists); see the header).
#include "CColorRanges.h"

#include "CColorRange.h"

CColorRanges::CColorRanges()
    : CPtrList(10)
{
}

CColorRanges::~CColorRanges()
{
    ClearAll();
}

CColorRanges& CColorRanges::operator=(const CColorRanges& other)
{
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddTail(new CColorRange(*static_cast<const CColorRange*>(other.GetNext(pos))));
    }
    return *this;
}

void CColorRanges::AddRange(BYTE nRange, BYTE nColor)
{
    AddTail(new CColorRange(nRange, nColor));
}

void CColorRanges::ClearAll()
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CColorRange*>(GetNext(pos));
    }
    RemoveAll();
}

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
