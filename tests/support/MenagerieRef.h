// MenagerieRef: the naive reference of a monster drawn over the area.
//
// Which BAM, cycle and mirroring a creature shows comes from a table per family written here from
// the layouts the families are specified with (blocks of 9 or 16 cycles, rows of 8, base and "E"
// images, per-sequence files, second layers, weapon layers, effect shadows), never from the
// family code: given the animation id, the sequence the creature was last asked for, its facing,
// the "Sprite Mirror" option and its weapon, Picks lists the layers in drawing order. Draw then
// reads the BAMs and palettes itself (through PaperDollRef's readers), makes each layer's palette
// (the creature's colour ranges, the BAM's own colours, or a palette bitmap's), and composes the
// layers with VidRef's FX writer onto a copy of the screen, as PaperDollRef does for characters.
//
//     MenagerieRef::State state { 0x7300, 7, 4, false };
//     std::vector<MenagerieRef::Pick> aPicks;
//     MenagerieRef::Picks(state, aPicks, sError);
//     MenagerieRef::Creature creature { state, nFrame, colours, rgbTint, ptScreen, dwFlags };
//     MenagerieRef::Draw(screen, display, creature, rClip, readBam, readBitmap, gradients, sError);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PaperDollRef.h"
#include "VidRef.h"

namespace MenagerieRef {

enum ELayer { LAYER_BODY, LAYER_SHADOW, LAYER_WEAPON, LAYER_RING, LAYER_HOLE, LAYER_SHIELD, LAYER_HELMET };

// What the reference knows of a creature.
struct State {
    uint16_t nId = 0;
    int nSequence = 7; // the sequence the creature was last asked for (1 to 16)
    int nFacing = 0; // 0 to 15
    bool bSpriteMirror = false; // [Program Options] "Sprite Mirror"
    std::string sWeapon; // the wielded weapon's animation code, "" for none
    bool bWeaponInFront = false; // the item's flag 0x80
    bool bSecondLayer = true; // 0x7000 rows with a second layer: the layer is drawn (blending on or 3D)
    int nConstructionFacing = 0; // the one-figure family keeps the facing it was made with
    int nFlyingGroup = 1; // the bird's group (walking draws it anew)
    int nEffectCycle = 0; // an effect's cycle (chosen at random when it was made)
    int nAttackBlock = 3; // 0x7000 several-group rows: the shooting block (3, or 4 with a sixth attack value)
    bool bEmerged = false; // 0x3000: out of its hole (sequence 14 brings it out, 15 sends it back)
    bool bOptionalImages = false; // 0xE000: the set holds the optional "A2", "A3", "A4", "Sp" and "Ca" images
    int nCastRow = 1; // the older layout's casting row (drawn at random among four)
    int nJabRow = 0; // 0xA000 without a shooting weapon: the jab's row (drawn at random of 0 and 1)
    std::string sShield; // the older layout's shield and helmet codes, "" for none
    std::string sHelmet;
};

struct Pick {
    std::string sBam;
    int nCycle = 0;
    bool bMirror = false;
    ELayer eLayer = LAYER_BODY;
    std::string sBitmap; // a palette bitmap of this layer's own (the dragons' groups), "" for none
};

// The layers the creature shows, in drawing order (an empty list: it draws nothing). False with
// sError for an id no table here covers.
bool Picks(const State& state, std::vector<Pick>& aPicks, std::string& sError);

// How a family colours its images.
enum EPalette { PALETTE_BAM, PALETTE_RANGES, PALETTE_BITMAP };
EPalette PaletteOf(uint16_t nId, std::string& sBitmap);
// The families that switch their shadow off with "Sprite Mirror".
bool DropsShadowMirrored(uint16_t nId);
// The frame a sequence starts at when it is asked for a second time (no random start).
int StartFrame(const State& state);
// The ids drawn without the area's tint.
bool IsUntinted(uint16_t nId);

struct Creature {
    State state;
    int nFrame = 0; // the frame index of the body (and its layers), as a looping cell resolves it
    uint8_t aColours[7] = {};
    uint32_t rgbTint = 0xFFFFFF;
    VidRef::Point ptScreen; // the feet on the screen
    uint32_t dwFlags = 0; // the writer's flags of the body (without the mirror bits)
};

// The bytes of a named image (empty when it is missing), kept by the caller while Draw runs.
using FBytes = std::function<const std::vector<uint8_t>&(const std::string& sName)>;

// Draws the creature onto the screen image; false (and sError) when an image it names is missing
// or lacks the cycle.
bool Draw(VidRef::Image& screen, const VidRef::Display& display, const Creature& creature, const VidRef::Rect& rClip,
    const FBytes& bam, const FBytes& bitmap, const PaperDollRef::Gradients& gradients, std::string& sError);

} // namespace MenagerieRef
