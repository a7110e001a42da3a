// Fields of a creature record (CCreatureFileHeader) and of a statistics record
// (CDerivedStatsTemplate) addressed by their offset, width and signedness, for the effect tables
// that change one field or statistic per row (the statistic modifiers and the live setters).
// Values are read into and written from 64-bit integers; a write stores the value's low bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "CGameSprite.h"

namespace EffectStatFields {

// A field of the creature record or of a statistics record: its byte offset in the object, its
// width in bytes (1, 2 or 4) and its signedness.
struct SStatField {
    WORD nOffset;
    BYTE nSize;
    bool bSigned;
};

#define STAT_BASE_FIELD(f)                                                                                   \
    EffectStatFields::SStatField                                                                             \
    {                                                                                                        \
        static_cast<WORD>(offsetof(CCreatureFileHeader, f)),                                                 \
            static_cast<BYTE>(sizeof(CCreatureFileHeader::f)),                                               \
            std::is_signed_v<decltype(CCreatureFileHeader::f)>                                               \
    }
#define STAT_LIVE_FIELD(f)                                                                                   \
    EffectStatFields::SStatField                                                                             \
    {                                                                                                        \
        static_cast<WORD>(offsetof(CDerivedStatsTemplate, f)),                                               \
            static_cast<BYTE>(sizeof(CDerivedStatsTemplate::f)),                                             \
            std::is_signed_v<decltype(CDerivedStatsTemplate::f)>                                             \
    }
#define STAT_NO_FIELD                                                                                        \
    EffectStatFields::SStatField                                                                             \
    {                                                                                                        \
        0, 0, false                                                                                          \
    }

inline LONGLONG ReadField(const BYTE* pObject, const SStatField& f)
{
    switch (f.nSize) {
    case 1: {
        BYTE n;
        memcpy(&n, pObject + f.nOffset, 1);
        return f.bSigned ? static_cast<LONGLONG>(static_cast<int8_t>(n)) : n;
    }
    case 2: {
        WORD n;
        memcpy(&n, pObject + f.nOffset, 2);
        return f.bSigned ? static_cast<LONGLONG>(static_cast<int16_t>(n)) : n;
    }
    default: {
        DWORD n;
        memcpy(&n, pObject + f.nOffset, 4);
        return f.bSigned ? static_cast<LONGLONG>(static_cast<int32_t>(n)) : n;
    }
    }
}

// Stores the low bytes of the value (the field's own width; callers clamp first where the member
// clamps).
inline void WriteField(BYTE* pObject, const SStatField& f, LONGLONG nValue)
{
    const ULONGLONG n = static_cast<ULONGLONG>(nValue);
    const BYTE b[4] = { static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
        static_cast<BYTE>(n >> 24) };
    memcpy(pObject + f.nOffset, b, f.nSize);
}

// The value held within what the field can represent.
inline LONGLONG HoldInField(const SStatField& f, LONGLONG nValue)
{
    const int nBits = 8 * f.nSize;
    const LONGLONG nLow = f.bSigned ? -(1LL << (nBits - 1)) : 0;
    const LONGLONG nHigh = f.bSigned ? (1LL << (nBits - 1)) - 1 : (1LL << nBits) - 1;
    return std::clamp(nValue, nLow, nHigh);
}

inline BYTE* BaseBytes(CGameSprite* pSprite)
{
    return pSprite->m_baseStats.GetBytes();
}

inline BYTE* StatBytes(CDerivedStats& stats)
{
    return reinterpret_cast<BYTE*>(static_cast<CDerivedStatsTemplate*>(&stats));
}

} // namespace EffectStatFields
