// CResEffect: the resource kind of type 1016 ("EFF"): one stored effect, named by effects,
// projectiles and visual effects.
//
// The layout (little-endian, 272 bytes):
//     0    4  "EFF "
//     4    4  "V2.0"
//     8  264  one saved effect block (CGameEffectBase), which begins with its own "EFF V2.0";
//             the block's signature is not tested
//
// A demand is accepted when the first 8 bytes are "EFF V2.0" (exact bytes). Data of fewer than
// 272 bytes is refused with one error-log line; another signature silently. A refused demand
// answers null and still needs its Release.
//
// The effect is made by the holder (CResHelper<CResEffect, 1016>::GetEffect).
//
// Threads: the parse, and forgetting it at the last release, run under the resource's m_critSect;
// GetBlock is read by the thread that holds a demand.
#pragma once

#include "CRes.h"
#include "CResHelper.h"
#include "PlTypes.h"

class CGameEffect;

class CResEffect : public CRes {
public:
    static constexpr WORD RES_TYPE = 1016;
    static constexpr DWORD HEADER_SIZE = 8;
    static constexpr DWORD BLOCK_SIZE = 264;
    static constexpr DWORD MIN_SIZE = HEADER_SIZE + BLOCK_SIZE;

    CResEffect();
    ~CResEffect() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // The signature and size test on pData; null data answers the parsed flag and changes
    // nothing.
    BOOL Parse(BYTE* pData);
    // Parses the bytes already placed, under the lock.
    BOOL ParseLoaded();

    // The 264 bytes of the effect block while parsed, else null.
    const BYTE* GetBlock() const { return m_bParsed ? m_pBlock : nullptr; }

    BOOL m_bParsed;
    LONG m_nParses;

private:
    const BYTE* m_pBlock;
};

// A new effect built from the EFF held (the caller owns it), or null: no resource object, a
// refused demand, or an effect id without a class. The three resource names of the effect are
// upper-cased and its first-call field (block offset 0xC4) is 1. The demand is released before
// returning.
template <>
CGameEffect* CResHelper<CResEffect, CResEffect::RES_TYPE>::GetEffect();
