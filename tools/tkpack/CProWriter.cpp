// Writes the projectile resource (see the header).
#include "CProWriter.h"

#include <cstring>

namespace {

// Stores v low byte first, so 0x1234 at n becomes 34 12. The offset is not checked; callers pass
// fixed offsets inside the size chosen for the kind.
void Put16(std::vector<BYTE>& a, size_t n, WORD v)
{
    a[n] = static_cast<BYTE>(v & 0xFF);
    a[n + 1] = static_cast<BYTE>(v >> 8);
}

// The low word goes first, which keeps all four bytes little-endian: 0x00000203 is stored as 03 02
// 00 00.
void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    Put16(a, n, static_cast<WORD>(v & 0xFFFF));
    Put16(a, n + 2, static_cast<WORD>(v >> 16));
}

// Fails before it touches the buffer when the name exceeds the 8-byte field. No terminator is
// written: a shorter name ends in zeros because the buffer starts zeroed, and an 8-character name
// fills its field.
BOOL PutName(
    std::vector<BYTE>& a, size_t n, const std::string& sName, const char* szWhat, std::string& sError)
{
    if (sName.size() > 8) {
        sError = std::string(szWhat) + " \"" + sName + "\" is longer than 8 characters";
        return FALSE;
    }
    memcpy(a.data() + n, sName.data(), sName.size());
    return TRUE;
}

} // namespace

BOOL CProWriter::Write(const SProjectile& pro, std::vector<BYTE>& aOut, std::string& sError)
{
    // The size fixes which offsets exist below, so an unknown kind has to end here, before the
    // first write.
    DWORD nSize = 0;
    switch (pro.kind) {
    case 1:
        nSize = KIND1_SIZE;
        break;
    case 2:
        nSize = KIND2_SIZE;
        break;
    case 3:
        nSize = KIND3_SIZE;
        break;
    default:
        sError = "a projectile's kind is 1, 2 or 3";
        return FALSE;
    }
    // The record is built in a local buffer, and aOut is replaced at the very end, so a name
    // refused halfway leaves the caller's bytes as they were.
    std::vector<BYTE> a(nSize, 0);
    memcpy(a.data(), "PRO V1.0", HEADER_SIZE);
    Put16(a, 0x008, pro.kind);
    Put16(a, 0x00A, pro.speed);
    Put32(a, 0x00C, pro.flags);
    if (!PutName(a, 0x010, pro.launchSound, "launch sound", sError)
        || !PutName(a, 0x018, pro.arrivalSound, "arrival sound", sError)
        || !PutName(a, 0x020, pro.travelEffect, "travelling effect", sError)) {
        return FALSE;
    }
    Put16(a, 0x028, pro.particleKind);
    if (pro.kind >= 2) {
        Put32(a, 0x100, pro.animationFlags);
        if (!PutName(a, 0x104, pro.animation, "animation", sError)
            || !PutName(a, 0x10C, pro.shadow, "shadow animation", sError)
            || !PutName(a, 0x11C, pro.palette, "palette bitmap", sError)) {
            return FALSE;
        }
        a[0x114] = pro.sequence;
        a[0x115] = pro.shadowSequence;
        Put16(a, 0x116, pro.lightSpotBrightness);
        // The cast keeps the bit pattern of a signed value: -1 is stored as FF FF.
        Put16(a, 0x118, static_cast<WORD>(pro.lightSpotWidth));
        Put16(a, 0x11A, static_cast<WORD>(pro.lightSpotHeight));
        for (size_t i = 0; i < 7; i++) {
            a[0x124 + i] = pro.colors[i];
            a[0x12C + i] = pro.trailColors[i];
        }
        a[0x12B] = pro.trailPeriod;
        a[0x133] = pro.directions;
        Put16(a, 0x134, pro.trailAnimation);
        // Names are 8 bytes apart (0x136, 0x13E, 0x146) and their periods 2 bytes apart (0x14E,
        // 0x150, 0x152).
        for (size_t i = 0; i < 3; i++) {
            if (!PutName(a, 0x136 + 8 * i, pro.spawnEffects[i], "spawned effect", sError)) {
                return FALSE;
            }
            Put16(a, 0x14E + 2 * i, pro.spawnPeriods[i]);
        }
        Put32(a, 0x154, pro.spawnFlags);
    }
    if (pro.kind == 3) {
        Put32(a, 0x200, pro.areaFlags);
        Put16(a, 0x204, static_cast<WORD>(pro.triggerRadius));
        Put16(a, 0x206, static_cast<WORD>(pro.explosionRadius));
        if (!PutName(a, 0x208, pro.explosionSound, "explosion sound", sError)
            || !PutName(a, 0x21C, pro.explosionEffect, "explosion effect", sError)) {
            return FALSE;
        }
        Put16(a, 0x210, static_cast<WORD>(pro.triggerTicks));
        Put16(a, 0x212, pro.debrisAnimation);
        Put16(a, 0x214, pro.secondaryProjectile);
        a[0x216] = pro.explosions;
        a[0x217] = pro.fireballKind;
        a[0x218] = pro.fireballColor;
        Put16(a, 0x21A, pro.subProjectile);
        Put16(a, 0x224, pro.coneWidth);
    }
    aOut = std::move(a);
    return TRUE;
}
