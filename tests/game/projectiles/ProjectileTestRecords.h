// PRO records for the projectile tests, made in memory: the 8-byte header, then the kind-1 part
// (256 bytes in all), the BAM part (512) and the area part (768).
// Used by the projectile, creature and area record tests.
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

// The area part of a kind-3 record.
struct SAreaPart {
    DWORD dwFlags = 0x4; // proximity-triggered
    WORD nTriggerRadius = 32;
    WORD nExplosionRadius = 96;
    WORD nPeriod = 100;
    BYTE nExplosions = 1;
    WORD nSubProjectile = 1; // the instant projectile: delivers as it is fired
    BYTE nFireball = 0xFF;
    BYTE nFireballColor = 0;
    WORD nCone = 90;
    WORD nDebris = 0;
    WORD nSecondary = 0;
    const char* szSound = nullptr;
};

inline std::vector<BYTE> Kind3(WORD nSpeed, const SAreaPart& part)
{
    std::vector<BYTE> a = Kind3(nSpeed);
    Put32(a, 0x200, part.dwFlags);
    Put16(a, 0x204, part.nTriggerRadius);
    Put16(a, 0x206, part.nExplosionRadius);
    if (part.szSound != nullptr) {
        strncpy(reinterpret_cast<char*>(a.data() + 0x208), part.szSound, 8);
    }
    Put16(a, 0x210, part.nPeriod);
    Put16(a, 0x212, part.nDebris);
    Put16(a, 0x214, part.nSecondary);
    a[0x216] = part.nExplosions;
    a[0x217] = part.nFireball;
    a[0x218] = part.nFireballColor;
    Put16(a, 0x21A, part.nSubProjectile);
    Put16(a, 0x224, part.nCone);
    return a;
}

} // namespace ProjectileTestRecords
