// Writes the projectile resource (PRO): an 8-byte file signature "PRO V1.0", then one record
// whose first word is its kind. Kind 1 is the 248-byte projectile record (256 bytes in all), kind
// 2 adds the 256-byte part of a travelling animation (512), kind 3 the 256-byte part of an area
// projectile (768). Bytes the game does not read stay zero.
//
// Kind-1 part (offsets from the start of the file, little-endian):
//   0x008 2 kind               0x010 8 launch sound     0x020 8 travelling visual effect
//   0x00A 2 speed              0x018 8 arrival sound    0x028 2 particle kind (flag bit 0)
//   0x00C 4 flags: bit 0 particles, 1 aim at the animation's height, 2 loop the launch sound,
//           3 loop the arrival sound, 4 arrival flag, 5 the back list
// Animation part (kind 2 and 3):
//   0x100 4 animation flags    0x116 2 light-spot brightness   0x12B 1 trail period
//   0x104 8 animation          0x118 2 light-spot width        0x12C 7 trail colours
//   0x10C 8 shadow animation   0x11A 2 light-spot height       0x133 1 directions (1, 5 or 9)
//   0x114 1 sequence           0x11C 8 palette bitmap          0x134 2 trail animation id
//   0x115 1 shadow sequence    0x124 7 colour ranges 0-6       0x136 3 x 8 spawned effects
//   0x14E 3 x 2 their periods  0x154 4 spawn flags
// Area part (kind 3):
//   0x200 4 area flags         0x208 8 explosion sound         0x216 1 explosions
//   0x204 2 trigger radius     0x210 2 ticks between checks    0x217 1 fireball kind
//   0x206 2 explosion radius   0x212 2 debris animation id     0x218 1 fireball colour
//   0x214 2 secondary type - 1 0x21A 2 sub-projectile type     0x21C 8 explosion effect
//   0x224 2 cone width
//
// Names are written as given (at most 8 characters, letter case kept, zero-filled).
#pragma once

#include "PlTypes.h"

#include <array>
#include <string>
#include <vector>

class CProWriter {
public:
    static constexpr DWORD HEADER_SIZE = 8;
    static constexpr DWORD KIND1_SIZE = 256;
    static constexpr DWORD KIND2_SIZE = 512;
    static constexpr DWORD KIND3_SIZE = 768;

    struct SProjectile {
        WORD kind = 1;
        WORD speed = 10;
        DWORD flags = 0;
        std::string launchSound;
        std::string arrivalSound;
        std::string travelEffect;
        WORD particleKind = 0;
        // Kind 2 and 3.
        DWORD animationFlags = 0;
        std::string animation;
        std::string shadow;
        BYTE sequence = 0;
        BYTE shadowSequence = 0;
        WORD lightSpotBrightness = 0;
        SHORT lightSpotWidth = 0;
        SHORT lightSpotHeight = 0;
        std::string palette;
        std::array<BYTE, 7> colors {};
        BYTE trailPeriod = 0;
        std::array<BYTE, 7> trailColors {};
        BYTE directions = 1;
        WORD trailAnimation = 0;
        std::array<std::string, 3> spawnEffects;
        std::array<WORD, 3> spawnPeriods {};
        DWORD spawnFlags = 0;
        // Kind 3.
        DWORD areaFlags = 0;
        SHORT triggerRadius = 0;
        SHORT explosionRadius = 0;
        std::string explosionSound;
        SHORT triggerTicks = 0;
        WORD debrisAnimation = 0;
        WORD secondaryProjectile = 0;
        BYTE explosions = 0;
        BYTE fireballKind = 0xFF;
        BYTE fireballColor = 0;
        WORD subProjectile = 0;
        std::string explosionEffect;
        WORD coneWidth = 0;
    };

    // The resource of the record's kind; FALSE with sError for a kind other than 1, 2 or 3 or a
    // name longer than 8 characters.
    static BOOL Write(const SProjectile& pro, std::vector<BYTE>& aOut, std::string& sError);
};
