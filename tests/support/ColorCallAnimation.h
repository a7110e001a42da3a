// ColorCallAnimation: an animation object that records the colour calls a creature's colour lists
// make (SetColorRange, SetColorEffect, ClearColorEffectsAll) in order, for the colour lists' tests,
// fuzz target and benchmark. Everything else is the base class's.
#pragma once

#include <vector>

#include "CAnimationBase.h"
#include "PlTypes.h"

class ColorCallAnimation : public CAnimationBase {
public:
    struct SCall {
        enum Kind { RANGE, EFFECT, CLEAR_EFFECTS };
        Kind eKind;
        BYTE nType; // EFFECT: the effect type
        BYTE nRange; // RANGE, EFFECT: the range selector
        DWORD nValue; // RANGE: the colour; EFFECT: the tint
        BYTE nPeriod; // EFFECT: the period length

        bool operator==(const SCall& o) const
        {
            return eKind == o.eKind && nType == o.nType && nRange == o.nRange && nValue == o.nValue
                && nPeriod == o.nPeriod;
        }
    };

    void SetColorRange(BYTE range, BYTE colour) override
    {
        m_aCalls.push_back(SCall { SCall::RANGE, 0, range, colour, 0 });
    }
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override
    {
        m_aCalls.push_back(SCall { SCall::EFFECT, effectType, range, tint, periodLength });
    }
    void ClearColorEffectsAll() override { m_aCalls.push_back(SCall { SCall::CLEAR_EFFECTS, 0, 0, 0, 0 }); }

    // The calls so far, in order.
    std::vector<SCall> m_aCalls;
};
