// PRO records for the projectile tests, made in memory: the 8-byte header, then the kind-1 part
// (256 bytes in all), the BAM part (512) and the area part (768).
#pragma once

#include <cstring>
#include <vector>

#include "PlTypes.h"

namespace ProjectileTestRecords {

inline void Put16(std::vector<BYTE>& a, size_t n, WORD v)
{
    a[n] = static_cast<BYTE>(v);
    a[n + 1] = static_cast<BYTE>(v >> 8);
}

inline void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    Put16(a, n, static_cast<WORD>(v));
    Put16(a, n + 2, static_cast<WORD>(v >> 16));
}

inline std::vector<BYTE> Record(WORD nKind, size_t nSize, WORD nSpeed, DWORD dwFlags)
{
    std::vector<BYTE> a(nSize, 0);
    memcpy(a.data(), "PRO V1.0", 8);
    Put16(a, 0x008, nKind);
    Put16(a, 0x00A, nSpeed);
    Put32(a, 0x00C, dwFlags);
    return a;
}

inline std::vector<BYTE> Kind1(WORD nSpeed, DWORD dwFlags)
{
    return Record(1, 256, nSpeed, dwFlags);
}

// A BAM projectile without a named animation (it flies unseen) holding nDirections directions.
inline std::vector<BYTE> Kind2(
    WORD nSpeed, BYTE nDirections, const char* szAnimation = nullptr, DWORD dwBamFlags = 0)
{
    std::vector<BYTE> a = Record(2, 512, nSpeed, 0);
    Put32(a, 0x100, dwBamFlags);
    if (szAnimation != nullptr) {
        strncpy(reinterpret_cast<char*>(a.data() + 0x104), szAnimation, 8);
    }
    a[0x133] = nDirections;
    return a;
}

inline std::vector<BYTE> Kind3(WORD nSpeed)
{
    std::vector<BYTE> a = Record(3, 768, nSpeed, 0);
    a[0x133] = 1;
    Put32(a, 0x200, 0x4);
    return a;
}

} // namespace ProjectileTestRecords
