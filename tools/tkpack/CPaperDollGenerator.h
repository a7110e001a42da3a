// The demo's character figures, drawn by code from a JSON recipe of figures (data/demo/art/):
// one BAM per image that a character's body, weapon, shield or helmet layer binds, each in the
// layout the character animation reads: groups of nine sequences, one per direction column
// (column 0 faces south, 4 west, 8 north; the east side is drawn mirrored by the game), BAM
// sequence = group × 9 + column.
//
//   body "G1" files   the group of their digit: none 1 (ready), '1' 0 (walk), '2' 2 (pause),
//                     '3' 3 (two-handed ready), '4' 4 (hit), '5' 5 (die), '6' 6 (twitch),
//                     '7' 7 and '8' 8 (pause variants), '9' 9 and 10 (awake, asleep); the
//                     sequences of the groups below are empty
//   "CA" images       groups 0-7, casting
//   attack images     group 0, the stroke of their suffix: A1/A2/A7 slash, A3/A4/A8 backslash,
//                     A5/A6/A9 jab, SA/SX/SS shooting
//   part "G1" images  groups 0-10, posed as the body is in each group
//
// Every image of one group has the group's number of frames, so that the layers of a figure,
// which share sequence and frame, stay together. All frames are drawn about one anchor (the
// figure's feet), so that the layers line up by their centre points. Pixels: 0 transparent,
// 1 the shadow under the body (drawn translucent by the game), 2 the outline, 4 + 12 r + s
// shade s (0 dark to 11 light) of colour range r:
//
//   range 0 metal (plates, blades, helmets)   range 4 leather (boots, grips, wood)
//   range 1 trim (belts, hems, crests)        range 5 armour (mail and plate)
//   range 2 cloth (tunics, robes, shields)    range 6 hair
//   range 3 skin
//
// Recipe ("figures"):
//   "frames":        frames of groups 0-10 (11 numbers, 1 to 16 each)
//   "castFrames", "attackFrames": frames of the casting groups and of the attack stroke
//   "shapes":        {"CHM": {"height": 56, "shoulders": 8, "hair": "short"|"long"|"beard"}, ...}
//                    keyed by the first three letters of the body's image names
//   "partShapes":    {"WQL": "CHM", ...}: the shape whose hands and head a part prefix follows
//   "armour":        {"F4": "plate", ...}: the look of a body by the fourth letter of its images
//                    and its armour digit ("tunic", "leather", "chain", "plate", "robe"); a body
//                    not listed wears a tunic
//   "items":         {"SW": {"kind": "sword"|"staff"|"bow"|"shield"|"helmet", "size": n}}: parts
//                    by their two-letter code (an off-hand code ends in 'O' and draws the item
//                    in the left hand)
//   "colours":       seven [r, g, b] colours whose ramps fill the BAM's own palette
//
// Integer arithmetic only: the same recipe gives the same bytes on every machine.
#pragma once

#include "PlTypes.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CPaperDollGenerator {
public:
    enum ELayer { LAYER_BODY, LAYER_WEAPON, LAYER_SHIELD, LAYER_HELMET };
    enum EImage { IMAGE_G1, IMAGE_CA, IMAGE_ATTACK };

    static constexpr int GROUPS = 11;
    static constexpr int CAST_GROUPS = 8;
    static constexpr int CANVAS = 128; // the square every frame is drawn on before it is cut
    static constexpr int ANCHOR_X = 64; // the feet, in the canvas
    static constexpr int ANCHOR_Y = 96;

    // One BAM: what it shows and its resource name.
    struct SImage {
        std::string sName; // the resource name, 1 to 8 characters
        ELayer eLayer = LAYER_BODY;
        std::string sShape; // body: the first three letters of its names; part: its prefix
        std::string sArmour; // body: the fourth letter and the armour digit ("F4")
        std::string sCode; // part: the item code ("SW", "SWO")
        EImage eImage = IMAGE_G1;
        char cDigit = 0; // body G1: the file's digit, 0 for none
        std::string sAttack; // attack images: the suffix ("A1" ... "A9", "SA", "SX", "SS")
    };

    struct SShape {
        int nHeight = 56;
        int nShoulders = 8;
        std::string sHair = "short";
    };
    struct SItem {
        std::string sKind;
        int nSize = 16;
    };
    struct SFigures {
        std::array<int, GROUPS> aFrames {};
        int nCastFrames = 4;
        int nAttackFrames = 6;
        std::map<std::string, SShape> mapShapes;
        std::map<std::string, std::string> mapPartShapes;
        std::map<std::string, std::string> mapArmour;
        std::map<std::string, SItem> mapItems;
        std::array<std::array<BYTE, 3>, 7> aColours {};
    };

    // The recipe's figures; FALSE with sError for a recipe that is not as described above.
    static BOOL ReadFigures(const std::vector<BYTE>& aRecipe, SFigures& figures, std::string& sError);

    // The groups an image holds (see above) and the frames of each.
    static std::vector<int> GetGroups(const SImage& image);
    static int GetFrameCount(const SFigures& figures, const SImage& image, int nGroup);

    // One frame of an image, drawn on the CANVAS × CANVAS square about the anchor (uncut).
    static BOOL DrawFrame(const SFigures& figures, const SImage& image, int nGroup, int nColumn, int nFrame,
        std::vector<BYTE>& aCanvas, std::string& sError);
    // The same, with the drawn pixels' box in the canvas (left, top, right, bottom; right below
    // left when nothing is drawn).
    static BOOL DrawFrame(const SFigures& figures, const SImage& image, int nGroup, int nColumn, int nFrame,
        std::vector<BYTE>& aCanvas, int aBox[4], std::string& sError);

    // The BAM of an image. FALSE with sError for a shape, item or suffix the recipe lacks.
    static BOOL MakeImage(const SFigures& figures, const SImage& image, std::vector<BYTE>& aOut, std::string& sError);

    // The colour-gradient picture (24 bits, 12 pixels a row) from {"rows": [[r, g, b], ...]}: row
    // c ramps colour c from dark (x 0) through the colour itself (x 7) towards white (x 11).
    static constexpr int GRADIENT_WIDTH = 12;
    static BOOL MakeGradients(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);
    static std::array<BYTE, 3> RampColour(const std::array<BYTE, 3>& colour, int x);
};
