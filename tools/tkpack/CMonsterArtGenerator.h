// The demo's monster pictures, drawn by code from a JSON recipe of looks (data/demo/art/
// menagerie.json): every BAM a creature of a monster family binds for its animation id (and the
// weapon code it wields), in the layout its family reads, and the palette bitmaps its id names.
//
// Layouts (cycle = block × cycles per block + column):
//   LAYOUT_PLAIN     one cycle per pose, not turned (effects); the nose points as cycle × 4
//   LAYOUT_BLOCK9    blocks of 9 cycles, column c faces direction c (0 south, 4 west, 8 north);
//                    the game mirrors columns for the east side
//   LAYOUT_BLOCK16   blocks of 16 cycles, one per direction
//   LAYOUT_ROW8      rows of 8 cycles, column c faces direction 2c; base images hold the
//                    columns their family draws from them, the "E" images the others
// A part image holds one segment of a figure cut into parts (each part a segment of its own
// colour with its part number as notches); an image of one cycle holds only the cycle it names.
// An image draws only the blocks and columns it serves; the other cycles are empty, so a picture
// looked for in the wrong file or column shows nothing.
//
// Every frame is a plain shape on one canvas per creature (all layers of a creature share it, so
// they line up by their centre points, the creature's feet): a body ellipse in the creature's
// colour ranges (pixels 4 + 12 r + s: shade s, 0 dark to 11 light, of range r), a nose pointing in
// the cycle's direction, one stripe per block (the sequence) at a height of its own, a bar growing
// with the frame index, and shadow pixels (1) under the feet. A weapon is a stick in ranges 4 and 0
// that swings with the frame; a second layer is a bright ring with the frame's bar; an effect's
// shadow image only the shadow. Pixel 0 is transparent (the palette's pure green).
//
// Recipe:
//   "frames":    frames of every cycle (1 to 16) unless a creature says otherwise
//   "creatures": {"0x7300": {"width": w, "height": h, "frames": n, "colours": [[r, g, b] × 7]}}
//                keyed by the animation id in hexadecimal; width 8 to 96, height 8 to 96
//
// Palette bitmaps: 256 colours (8 bits, 16 × 16 pixels, one of each index), the creature's BAM
// palette with the colour channels turned one step (red to green, green to blue, blue to red), so
// a creature drawn with its palette bitmap shows other hues than its BAM's.
//
// Integer arithmetic only: the same recipe gives the same bytes on every machine.
#pragma once

#include "PlTypes.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CMonsterArtGenerator {
public:
    enum ELayer {
        LAYER_BODY,
        LAYER_SHADOW,
        LAYER_WEAPON,
        LAYER_RING,
        LAYER_HOLE, // a dark ring under the feet, the frame's bar beside it
        LAYER_FIGURE, // the body without shadow pixels (the figure's shadow is an image of its own)
        LAYER_SHIELD, // a board at the figure's side
        LAYER_HELMET, // a cap over the figure's head
    };
    enum ELayout { LAYOUT_PLAIN, LAYOUT_BLOCK9, LAYOUT_BLOCK16, LAYOUT_ROW8 };

    static constexpr int MAX_SIZE = 96;
    static constexpr int MARGIN = 12; // around the body: room for the nose, the weapon and the bar

    // One BAM: its resource name, whose look it takes and what it holds.
    struct SImage {
        std::string sName;
        WORD nId = 0; // the animation id whose look (size, colours, frames) it takes
        ELayer eLayer = LAYER_BODY;
        ELayout eLayout = LAYOUT_PLAIN;
        std::vector<int> aBlocks; // the blocks drawn (ascending); the others are empty
        int nFirstColumn = 0; // the columns drawn in each of them
        int nLastColumn = 0;
        // A part image: part nPart (1 to nParts) of a figure cut into 4 (2 × 2) or 9 (3 × 3)
        // segments; 0: the whole figure.
        int nPart = 0;
        int nParts = 0;
        // An image of one cycle only, which draws the layout's cycle nOnlyCycle (-1: every cycle
        // at its own index).
        int nOnlyCycle = -1;
    };
    // A palette bitmap: its name and whose BAM palette it turns.
    struct SPaletteImage {
        std::string sName;
        WORD nId = 0;
    };

    struct SLook {
        int nWidth = 32;
        int nHeight = 32;
        int nFrames = 4;
        std::array<std::array<BYTE, 3>, 7> aColours {};
    };
    struct SMenagerie {
        std::map<WORD, SLook> mapLooks;
    };

    // The recipe's looks; FALSE with sError for a recipe that is not as described above.
    static BOOL ReadMenagerie(const std::vector<BYTE>& aRecipe, SMenagerie& menagerie, std::string& sError);

    // The images a creature of animation id nId binds (with the weapon code it wields, "" for
    // none) and the palette bitmaps its id names. FALSE with sError for an id this generator does
    // not draw.
    // The older-layout characters (class digit 4 of 0x5000 and 0x6000) also wear a shield and a
    // helmet: their codes ("" for none) name the part images.
    static BOOL ListImages(WORD nId, const std::string& sWeaponCode, std::vector<SImage>& aImages,
        std::vector<SPaletteImage>& aPalettes, std::string& sError, const std::string& sShieldCode = "",
        const std::string& sHelmetCode = "");

    // Cycles per block of a layout, the direction a column faces, and the cycles an image holds.
    static int CyclesPerBlock(ELayout eLayout);
    static int ColumnDirection(ELayout eLayout, int nColumn);
    static int CycleCount(const SImage& image);

    // The canvas of a look (every frame of its images has this size) and its anchor (the feet,
    // which is every frame's centre point).
    static void GetCanvas(const SLook& look, int& nWidth, int& nHeight, int& nAnchorX, int& nAnchorY);

    // One frame: the pixels of the canvas, top row first. nCycle is the image's cycle (block and
    // column follow from the layout); an empty cycle draws nothing.
    static BOOL DrawFrame(const SMenagerie& menagerie, const SImage& image, int nCycle, int nFrame,
        std::vector<BYTE>& aCanvas, std::string& sError);
    // The frames a cycle of the image has: the look's frames, or 0 for an empty cycle.
    static int GetFrameCount(const SMenagerie& menagerie, const SImage& image, int nCycle);

    // The BAM palette of a look (256 entries of blue, green, red, 0) and its palette bitmap's
    // colours (256 red, green, blue triples).
    static void MakeBamPalette(const SLook& look, BYTE aPalette[1024]);
    static void MakeTurnedColours(const SLook& look, BYTE aRgb[768]);

    static BOOL MakeImage(const SMenagerie& menagerie, const SImage& image, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL MakePalette(
        const SMenagerie& menagerie, const SPaletteImage& palette, std::vector<BYTE>& aOut, std::string& sError);

    // Whether the generator draws the family of this id (the paper-doll figures of the newer
    // layout are not its own).
    static BOOL IsMonsterId(WORD nId);
};
