// CColorRanges: the colours that effects give to a creature's colour ranges during a statistics
// pass.
//
// TEMPORARY stand-in (a later issue: colour lists grows it). It keeps what the statistics record
// uses: the owned entries (CColorRange*), emptied by ClearAll and the destructor, copied by
// assignment, and the look-up of GetColorRangeValue.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CColorRanges : public CPtrList {
public:
    CColorRanges();
    ~CColorRanges() override;
    CColorRanges& operator=(const CColorRanges& other);

    void AddRange(BYTE nRange, BYTE nColor);
    void ClearAll();

    // The colour of the first entry for the range; 0xFF when there is none.
    BYTE GetColor(BYTE nRange) const;
};
