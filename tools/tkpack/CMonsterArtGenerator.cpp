/*
 * Turns a JSON recipe, which gives a size, a frame count and seven colours per animation id, into
 * BAM images and palette bitmaps drawn pixel by pixel. ReadMenagerie fills the looks, ListImages
 * picks a file layout from the digits of an id, and MakeImage or MakePalette then produces one
 * file of that list. MakeImage asks GetFrameCount which cycles hold pictures and has DrawFrame
 * paint them on a canvas of one size per look. The steps share nothing but the SMenagerie, which
 * must hold a look for the id before anything is drawn.
 */
#include "CMonsterArtGenerator.h"

#include "CBamWriter.h"
#include "CBitmapWriter.h"
#include "CPaperDollGenerator.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// sin(k × 22.5°) × 16 and cos(k × 22.5°) × 16 for k = 0 to 15: direction k points to
// (−sin, +cos) on the screen (0 south, 4 west, 8 north, 12 east).
const int SIN16[16] = { 0, 6, 11, 15, 16, 15, 11, 6, 0, -6, -11, -15, -16, -15, -11, -6 };
// Both tables are rounded to whole numbers (16 × sin 45° = 11.3 gives 11), so users multiply by a
// length first and divide by 16 last. They have 16 entries, so a direction must be masked with 15
// before it is used as an index.
const int COS16[16] = { 16, 15, 11, 6, 0, -6, -11, -15, -16, -15, -11, -6, 0, 6, 11, 15 };

// Needs lo <= hi; a value on either bound is returned unchanged.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Palette index of a shade in one of the seven colour ranges, laid out as MakeBamPalette fills
// them: range 2, shade 5 gives 4 + 24 + 5 = 33. A shade beyond 0 to 11 is clamped so that it can't
// run into the next range, but the range itself isn't checked and must be 0 to 6, which ends at
// index 87.
BYTE RangeIndex(int nRange, int nShade) { return static_cast<BYTE>(4 + 12 * nRange + Clamp(nShade, 0, 11)); }

// MakeBamPalette leaves this entry black, and MakeTurnedColours keeps entries 0 and 1 as they are,
// so a shadow looks the same under both palettes.
const BYTE INDEX_SHADOW = 1;

// The mask keeps the text at two capital digits whatever is passed in, which the image names built
// from it count on: 0x3B gives "3B" and a four-letter prefix "MX3B".
std::string Hex2(int n)
{
    char sz[8];
    snprintf(sz, sizeof(sz), "%02X", n & 0xFF);
    return sz;
}

std::string IdText(WORD nId)
{
    char sz[16];
    snprintf(sz, sizeof(sz), "0x%04X", static_cast<unsigned>(nId));
    return sz;
}

typedef CMonsterArtGenerator::SImage SImage;
typedef CMonsterArtGenerator::SPaletteImage SPaletteImage;

// Sets the fields that every image needs. The part numbers and nOnlyCycle keep the values SImage
// starts with; Part and the dragon list set them afterwards where an image is a piece of a figure
// or a single cycle.
SImage Image(const std::string& sName, WORD nId, CMonsterArtGenerator::ELayer eLayer,
    CMonsterArtGenerator::ELayout eLayout, std::vector<int> aBlocks, int nFirst, int nLast)
{
    SImage image;
    image.sName = sName;
    image.nId = nId;
    image.eLayer = eLayer;
    image.eLayout = eLayout;
    image.aBlocks = std::move(aBlocks);
    image.nFirstColumn = nFirst;
    image.nLastColumn = nLast;
    return image;
}

// The numbers 0 to nCount - 1 in rising order. The order matters, because CycleCount takes the
// last entry as the highest block.
std::vector<int> Blocks(int nCount)
{
    std::vector<int> a;
    for (int i = 0; i < nCount; i++) {
        a.push_back(i);
    }
    return a;
}

// A base image and its "E" image of the rows-of-eight layout: the base holds columns 0 to
// nLastBase, the extension the rest.
void AddSplit(std::vector<SImage>& aImages, const std::string& sName, WORD nId, CMonsterArtGenerator::ELayer eLayer,
    CMonsterArtGenerator::ELayout eLayout, int nBlocks, int nLastBase, int nColumns)
{
    // Both images list the same blocks and so have the same number of cycles; they differ in the
    // columns that hold frames. With nLastBase 4 and 8 columns the base fills 0 to 4 and the "E"
    // image 5 to 7, each at its own cycle number. The 0x8000 monsters use the same split with
    // sixteen columns, 0 to 9 and 10 to 15.
    aImages.push_back(Image(sName, nId, eLayer, eLayout, Blocks(nBlocks), 0, nLastBase));
    aImages.push_back(Image(sName + "E", nId, eLayer, eLayout, Blocks(nBlocks), nLastBase + 1, nColumns - 1));
}

// ---- effects (0x0000) ----
BOOL ListEffect(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    // The second digit picks the effect and the third its variant, while the last digit is
    // ignored: 0x0213 has n = 2 and s = 0x10, so it becomes SPBLOOD with five cycles and a shadow
    // image.
    const int n = (nId >> 8) & 0xF, s = nId & 0xF0;
    std::string sBody;
    BOOL bShadow = FALSE;
    int nCycles = 4;
    if (n == 0 && s == 0x00) {
        sBody = "SPRING", nCycles = 2;
    } else if (n == 1) {
        sBody = "SPCHUNKS", bShadow = TRUE;
    } else if (n == 2 && s <= 0x40) {
        sBody = "SPBLOOD", bShadow = TRUE, nCycles = 5;
    } else if (n == 4 && s == 0x00) {
        sBody = "SKLH", bShadow = TRUE;
    } else if (n == 4 && s == 0x10) {
        sBody = "GLPHWRDH", bShadow = TRUE;
    } else if (n == 7 && s <= 0x10) {
        sBody = s == 0 ? "GREASEH" : "GREASED", nCycles = 1;
    } else if (n == 8 && s <= 0x10) {
        sBody = s == 0 ? "WEBENTH" : "WEBENTD", nCycles = 3;
    } else {
        sError = "effect " + IdText(nId) + " is not drawn by the menagerie";
        return FALSE;
    }
    // In the plain layout a block is a single cycle, so the number of blocks given here is the
    // number of cycles in the file.
    aImages.push_back(Image(sBody, nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_PLAIN,
        Blocks(nCycles), 0, 0));
    // The shadow is one cycle whatever the body has. It carries the same id, so it is drawn from
    // the same look on the same canvas and lines up with the body.
    if (bShadow) {
        aImages.push_back(Image(
            "SPSHADOW", nId, CMonsterArtGenerator::LAYER_SHADOW, CMonsterArtGenerator::LAYOUT_PLAIN, Blocks(1), 0, 0));
    }
    return TRUE;
}

// ---- birds (0xD000): prefix + "G1", two blocks of nine ----
BOOL ListFlying(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    static const char* const aPrefixes[5] = { "AEAG", "AGUL", "AVUL", "ABIR", "ABIR" };
    const int n = (nId >> 8) & 0xF;
    if (n > 4) {
        sError = "bird " + IdText(nId) + " has no prefix";
        return FALSE;
    }
    // Nine columns are directions 0 to 8, south over west to north, so two blocks give 18 cycles.
    // The kinds 3 and 4 share one prefix and therefore one image name.
    aImages.push_back(Image(std::string(aPrefixes[n]) + "G1", nId, CMonsterArtGenerator::LAYER_BODY,
        CMonsterArtGenerator::LAYOUT_BLOCK9, Blocks(2), 0, 8));
    return TRUE;
}

// ---- one-figure humanoids (0x4000): the prefix itself, five blocks of sixteen ----
BOOL ListSimple(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    // Digits without a name of their own leave sName empty, which is the one sign of failure
    // tested below. For 0x4012, n = 0, s = 0x10 and b = 2 lead to "SNOWM"; 0x4011 finds nothing
    // for b = 1 and fails.
    const int n = (nId >> 8) & 0xF, s = nId & 0xF0, b = nId & 0xF;
    std::string sName;
    switch (n) {
    case 0:
        sName = b == 0 ? (s == 0 ? "SNOMC" : "SNOWC") : b == 2 ? (s == 0 ? "SNOMM" : "SNOWM") : "";
        break;
    case 1:
        sName = b == 0 ? (s == 0 ? "SSIMC" : "SSIWC") : b == 1 ? "SSIMS" : b == 2 ? (s == 0 ? "SSIMM" : "SSIWM") : "";
        break;
    case 2:
        sName = "SHMCM";
        break;
    case 3:
        sName = "MSPLG1";
        break;
    case 4:
        sName = s == 0 ? "LHMC" : "LHFC";
        break;
    case 5:
        sName = "LFAM";
        break;
    case 6:
        sName = "LDMF";
        break;
    case 7:
        sName = s == 0 ? "LEMF" : "LEFF";
        break;
    case 8:
        sName = "LIMC";
        break;
    default:
        break;
    }
    if (sName.empty()) {
        sError = "figure " + IdText(nId) + " has no image";
        return FALSE;
    }
    aImages.push_back(Image(
        sName, nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_BLOCK16, Blocks(5), 0, 15));
    return TRUE;
}

// ---- ambient life (0xB000 low, 0xC000 high): "G1" and "G1E", rows of eight ----
BOOL ListAmbient(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    // The caller passes only ids of 0xB000 and 0xC000, so a id that isn't high is taken as low.
    // The two families have tables of different length, and the check on n must come before either
    // is indexed.
    const BOOL bHigh = (nId & 0xF000) == 0xC000;
    const int n = (nId >> 8) & 0xF, s = nId & 0xF0;
    static const char* const aLow[8][2] = { { "ACOW", "ACOW" }, { "AHRS", "AHRS" }, { "NBEGL", "NPROL" },
        { "NBOYL", "NGRLL" }, { "NFAML", "NFAWL" }, { "NSIML", "NSIWL" }, { "NNOML", "NNOWL" }, { "NSLVL", "NSLVL" } };
    static const char* const aHigh[12][2] = { { "ABAT", "ABAT" }, { "ACAT", "ACAT" }, { "ACHK", "ACHK" },
        { "ARAT", "ARAT" }, { "ASQU", "ASQU" }, { "ABAT", "ABAT" }, { "NBEGH", "NPROH" }, { "NBOYH", "NGRLH" },
        { "NFAMH", "NFAWH" }, { "NSIMH", "NSIWH" }, { "NNOMH", "NNOWH" }, { "NSLVH", "NSLVH" } };
    if ((!bHigh && n >= 8) || (bHigh && n >= 12)) {
        sError = "ambient " + IdText(nId) + " has no prefix";
        return FALSE;
    }
    // Third digit 0 takes the first prefix of the pair, a different one the second. 0xC610 gives
    // "NPROH" and so "NPROHG1" and "NPROHG1E", the latter just filling the eight characters
    // ListImages allows.
    const std::string sPrefix = bHigh ? aHigh[n][s == 0 ? 0 : 1] : aLow[n][s == 0 ? 0 : 1];
    // The low family draws directions up to 7 from "G1" (columns 0 to 3), the high one up to 9
    // (columns 0 to 4).
    AddSplit(aImages, sPrefix + "G1", nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_ROW8,
        bHigh ? 6 : 5, bHigh ? 4 : 3, 8);
    return TRUE;
}

// ---- several-group monsters of 0x7000 (first layout) ----
struct S7000A {
    // Find7000A sets only the fields its row needs, so it must be handed a fresh S7000A. A second
    // prefix or palettes left from another id would add images that don't belong to this one.
    std::string sPrefix;
    std::string sSecond; // the second layer's prefix, "" for none
    BOOL bSequenceFiles = FALSE;
    std::vector<std::string> aPalettes;
};

// Looks up the names for an id and returns FALSE without a message; List7000A writes the error
// text. Kind digit 3 is settled completely in its own branch, then comes the single id 0x7703, and
// what is left must have kind digit 0xF.
BOOL Find7000A(WORD nId, S7000A& row)
{
    const int n = (nId >> 8) & 0xF, s = nId & 0xF0, b = nId & 0xF, nLow = nId & 0xFF;
    if (n == 3) {
        row.bSequenceFiles = TRUE;
        if (s == 0x00 && b <= 2) {
            row.sPrefix = b == 1 ? "MEAS" : "MEAE";
            if (b == 2) {
                row.aPalettes = { "MEAE_SH" };
            }
        } else if (s == 0x10 && b <= 4) {
            // Variants 1 and 3 use one prefix and 0, 2 and 4 the other. Variants 2 and 3 share the
            // same pair of palettes although their prefixes differ, so a palette name can't be
            // derived from the prefix here.
            row.sPrefix = (b == 1 || b == 3) ? "MFIS" : "MFIE";
            if (b == 2 || b == 3) {
                row.aPalettes = { "MFIEG1B", "MFIEG2B" };
            } else if (b == 4) {
                row.aPalettes = { "MFIEG3B", "MFIEG31" };
            }
        } else if (s == 0x20 && b <= 1) {
            row.sPrefix = b == 1 ? "MAIS" : "MAIR";
        } else {
            return FALSE;
        }
        return TRUE;
    }
    if (nId == 0x7703) {
        row.sPrefix = "MSHD";
        row.bSequenceFiles = TRUE;
        return TRUE;
    }
    // Of kind 0xF the low bytes 0x00 to 0x19, 0x20 to 0x24 and 0x27 to 0x3F have a row.
    if (n != 0xF || nLow > 0x3F || (nLow >= 0x1A && nLow <= 0x1F) || nLow == 0x25 || nLow == 0x26) {
        return FALSE;
    }
    // Our own prefixes for the rows that come without one: "MX" and the low byte, the second
    // layer "MY" and the same digits.
    row.sPrefix = nLow == 0x00 ? "MTRO" : nLow == 0x0F ? "MTRS" : (nLow == 0x3E || nLow == 0x3F) ? "MFIG" : "MX" + Hex2(nLow);
    if (nLow == 0x3B || nLow == 0x3C) {
        row.sSecond = "MY" + Hex2(nLow);
    }
    // The six low bytes named here use two plain files that hold every block; the other rows split
    // their blocks over a file per digit.
    row.bSequenceFiles = !(nLow == 0x2B || nLow == 0x33 || nLow == 0x34 || nLow == 0x38 || nLow == 0x39 || nLow == 0x3D);
    if (nLow == 0x3F) {
        row.aPalettes = { "MFIGG1B" };
    }
    return TRUE;
}

// The group files of a prefix: with per-sequence files each digit's file holds the block its
// sequences use (the plain files: ready in group 1, the first attack in group 2); otherwise the
// plain files hold every block.
void Add7000AGroups(std::vector<SImage>& aImages, const std::string& sPrefix, WORD nId, CMonsterArtGenerator::ELayer eLayer,
    BOOL bSequenceFiles)
{
    // Two ways to store the same sequences. The plain way is two files of eight and seven blocks.
    // The split way is thirteen files of one block each, and a block keeps its number inside its
    // file: "G15" holds block 5, so the file has 54 cycles, of which 0 to 44 are empty and 45 to
    // 53 have frames.
    const CMonsterArtGenerator::ELayout L = CMonsterArtGenerator::LAYOUT_BLOCK9;
    if (!bSequenceFiles) {
        aImages.push_back(Image(sPrefix + "G1", nId, eLayer, L, Blocks(8), 0, 8));
        aImages.push_back(Image(sPrefix + "G2", nId, eLayer, L, Blocks(7), 0, 8));
        return;
    }
    aImages.push_back(Image(sPrefix + "G1", nId, eLayer, L, { 1 }, 0, 8));
    // Pairs of a digit, as its character code, and the block its file holds. Digit 1 goes with
    // block 0 and the file without a digit with block 1, so block and digit are equal only from 2
    // on.
    const int aG1[5][2] = { { '1', 0 }, { '2', 2 }, { '3', 3 }, { '4', 4 }, { '5', 5 } };
    for (const auto& d : aG1) {
        aImages.push_back(Image(sPrefix + "G1" + static_cast<char>(d[0]), nId, eLayer, L, { d[1] }, 0, 8));
    }
    aImages.push_back(Image(sPrefix + "G2", nId, eLayer, L, { 0 }, 0, 8));
    for (int k = 1; k <= 6; k++) {
        aImages.push_back(Image(sPrefix + "G2" + static_cast<char>('0' + k), nId, eLayer, L, { k }, 0, 8));
    }
}

// Expects an id that ListImages has already assigned to this layout by its variant digit. The body
// files come first, then the second layer under its own prefix, both split in the same way so that
// a sequence finds them under matching names.
BOOL List7000A(WORD nId, const std::string& sWeapon, std::vector<SImage>& aImages, std::vector<SPaletteImage>& aPalettes,
    std::string& sError)
{
    S7000A row;
    if (!Find7000A(nId, row)) {
        sError = "monster " + IdText(nId) + " has no row of the several-group layout";
        return FALSE;
    }
    Add7000AGroups(aImages, row.sPrefix, nId, CMonsterArtGenerator::LAYER_BODY, row.bSequenceFiles);
    if (!row.sSecond.empty()) {
        Add7000AGroups(aImages, row.sSecond, nId, CMonsterArtGenerator::LAYER_RING, row.bSequenceFiles);
    }
    // Weapon images are plain files with every block even if the body is split by sequence. The
    // whole code goes into the name, so after a four-letter prefix and the group it can have two
    // letters at most before ListImages refuses the name.
    if (!sWeapon.empty()) {
        aImages.push_back(Image(row.sPrefix + "G1" + sWeapon, nId, CMonsterArtGenerator::LAYER_WEAPON,
            CMonsterArtGenerator::LAYOUT_BLOCK9, Blocks(8), 0, 8));
        aImages.push_back(Image(row.sPrefix + "G2" + sWeapon, nId, CMonsterArtGenerator::LAYER_WEAPON,
            CMonsterArtGenerator::LAYOUT_BLOCK9, Blocks(7), 0, 8));
    }
    // A palette carries the id as well, since MakePalette needs it to find the look whose colours
    // it turns.
    for (const std::string& s : row.aPalettes) {
        aPalettes.push_back({ s, nId });
    }
    return TRUE;
}

// ---- two-group monsters of 0x7000 (second layout) ----
BOOL List7000B(WORD nId, std::vector<SImage>& aImages, std::vector<SPaletteImage>& aPalettes, std::string& sError)
{
    // The third digit of the id isn't looked at, so 0x7400 and 0x7410 give the same images.
    const int k = (nId >> 8) & 0xF, v = nId & 0xF;
    struct SRow {
        int nKind;
        int nMaxVariant; // 15: every variant
        const char* szPrefix;
        const char* aszPalettes[7];
    };
    // The table is searched from the top and the first fitting row wins, so the order of the two
    // rows of kind 0xB counts: 0x7B03 stops at "MWLF", and just variant 6 gets past it to "MWLS".
    // The highest variant of a kind must also stay one below its entry in the aFirstA table of
    // ListImages, which sends larger variants to the other layout.
    static const SRow aRows[] = {
        { 0x0, 0, "MOGH", {} },
        { 0x0, 1, "MOGN", {} },
        { 0x1, 1, "MBAS", { nullptr, "MBAS_GR" } },
        { 0x2, 3, "MBER", { "MBER_BL", nullptr, "MBER_CA", "MBER_PO" } },
        { 0x4, 2, "MDOG", { "MDOG_WI", "MDOG_WA", "MDOG_MO" } },
        { 0x5, 1, "MDOP", { nullptr, "MDOP_GR" } },
        { 0x6, 15, "METT", {} },
        { 0x7, 2, "MGHL", { nullptr, "MGHL_RE", "MGHL_GA" } },
        { 0x8, 15, "MGIB", {} },
        { 0x9, 4, "MSLI", { "MSLI_GR", "MSLI_OL", "MSLI_MU", "MSLI_OC" } },
        { 0xA, 4, "MSPI", { "MSPI_GI", "MSPI_HU", "MSPI_PH", "MSPI_SW", "MSPI_WR" } },
        { 0xB, 5, "MWLF", { nullptr, "MWLF_WO", "MWLF_DI", "MWLF_WI", "MWLF_VA", "MWLF_DR" } },
        { 0xB, 6, "MWLS", {} },
        { 0xC, 0, "MXVT", {} },
        { 0xC, 1, "MTAS", {} },
        { 0xD, 15, "MZOM", {} },
        { 0xE, 0, "MWER", {} },
        { 0xE, 1, "MGWE", {} },
    };
    for (const SRow& row : aRows) {
        if (row.nKind != k || v > row.nMaxVariant) {
            continue;
        }
        // The kinds 0x0, 0xC and 0xE name one prefix per variant.
        if ((k == 0x0 || k == 0xC || k == 0xE) && v != row.nMaxVariant) {
            continue;
        }
        const std::string sPrefix = row.szPrefix;
        AddSplit(aImages, sPrefix + "G1", nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_ROW8, 6, 4, 8);
        AddSplit(aImages, sPrefix + "G2", nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_ROW8, 3, 4, 8);
        // There are seven palette slots, but kinds such as 0x6 accept variants up to 15, hence the
        // test before indexing. An empty slot means that the variant uses the image's own colours:
        // 0x7904 is "MSLI" without a palette file, while 0x7901 adds "MSLI_OL".
        if (v < 7 && row.aszPalettes[v] != nullptr) {
            aPalettes.push_back({ row.aszPalettes[v], nId });
        }
        return TRUE;
    }
    sError = "monster " + IdText(nId) + " has no row of the two-group layout";
    return FALSE;
}

// ---- three-group monsters (0x8000 by direction, 0x9000 by direction pair) ----
BOOL List8000(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    // Serves two families whose files have the same three group names but count directions
    // differently. nKind keeps its place in the id, so the second kind is 0x100 and not 1.
    const BOOL b9000 = (nId & 0xF000) == 0x9000;
    const int nKind = nId & 0x0F00;
    std::string sPrefix;
    if (b9000 && nKind == 0) {
        sPrefix = "MOGR";
    } else if (!b9000 && nKind <= 0x100) {
        sPrefix = nKind == 0 ? "MWYV" : "MCAR";
    } else {
        sError = "monster " + IdText(nId) + " has no row of the three-group layouts";
        return FALSE;
    }
    // Blocks per group file: 0x9000 G1 3, G2 2, G3 4; 0x8000 G1 1, G2 5, G3 3.
    const int aBlocks[3] = { b9000 ? 3 : 1, b9000 ? 2 : 5, b9000 ? 4 : 3 };
    // For 0x8000, group 2 has five blocks of sixteen columns, 80 cycles in both files: the base
    // fills ten columns of each block and the "E" file the other six. For 0x9000, a column covers
    // two directions, so eight columns are split as 0 to 4 and 5 to 7.
    for (int g = 0; g < 3; g++) {
        const std::string sName = sPrefix + "G" + static_cast<char>('1' + g);
        if (b9000) {
            AddSplit(aImages, sName, nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_ROW8, aBlocks[g], 4, 8);
        } else {
            AddSplit(aImages, sName, nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_BLOCK16, aBlocks[g], 9, 16);
        }
    }
    return TRUE;
}

// ---- armed monsters (0xA000) and two-group monsters (0x2000) with their weapon layer ----
BOOL ListArmed(WORD nId, const std::string& sWeapon, std::vector<SImage>& aImages, std::string& sError)
{
    // The two families have tables of different length, three and four rows, so the kind is
    // checked against the one that applies before a row is taken.
    const BOOL bA000 = (nId & 0xF000) == 0xA000;
    const int nKind = (nId >> 8) & 0xF;
    static const char* const aA000[3][3] = { { "MGNL", "S1", "HB" }, { "MHOB", "S1", "BW" }, { "MKOB", "SS", "BW" } };
    static const char* const a2000[4][3] = { { "MSIR", "", "BW" }, { "UVOL", "MS", "" }, { "MOGM", "S1", "" }, { "MDKN", "", "" } };
    if ((bA000 && nKind > 2) || (!bA000 && nKind > 3)) {
        sError = "monster " + IdText(nId) + " has no row of the armed layout";
        return FALSE;
    }
    const char* const* row = bA000 ? aA000[nKind] : a2000[nKind];
    const std::string sPrefix = row[0];
    AddSplit(aImages, sPrefix + "G1", nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_ROW8, 6, 4, 8);
    AddSplit(aImages, sPrefix + "G2", nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_ROW8, 3, 4, 8);
    // A weapon code the row doesn't list is no error: the creature is listed without a weapon
    // layer. Only the first letter of the code enters the name, as "S1" with "MGNL" gives
    // "MGNLSG1" and "MGNLSG1E"; the full code would make the second name too long.
    if (!sWeapon.empty() && (sWeapon == row[1] || sWeapon == row[2])) {
        const std::string sStem = sPrefix + sWeapon[0];
        AddSplit(aImages, sStem + "G1", nId, CMonsterArtGenerator::LAYER_WEAPON, CMonsterArtGenerator::LAYOUT_ROW8, 6, 4, 8);
        AddSplit(aImages, sStem + "G2", nId, CMonsterArtGenerator::LAYER_WEAPON, CMonsterArtGenerator::LAYOUT_ROW8, 3, 4, 8);
    }
    return TRUE;
}

// An image and its "E" image of the rows-of-eight layout holding the given rows: the base
// columns 0 to 4 (directions 0 to 9), the extension columns 5 to 7.
void AddRows(std::vector<SImage>& aImages, const std::string& sName, WORD nId, CMonsterArtGenerator::ELayer eLayer,
    const std::vector<int>& aRows, const std::string& sExtension = "E")
{
    // The rows are block numbers and may have gaps, but must rise. Both images get the same rows,
    // so a sequence has the same cycle numbers in the base and in the extension.
    aImages.push_back(Image(sName, nId, eLayer, CMonsterArtGenerator::LAYOUT_ROW8, aRows, 0, 4));
    aImages.push_back(Image(sName + sExtension, nId, eLayer, CMonsterArtGenerator::LAYOUT_ROW8, aRows, 5, 7));
}

// Works on a copy and returns it, so calls can be nested around Image. Parts count from 1, row by
// row from the top left, which is the numbering DrawFrame's segment test uses; nParts is 4 or 9 in
// the lists here.
SImage Part(SImage image, int nPart, int nParts)
{
    image.nPart = nPart;
    image.nParts = nParts;
    return image;
}

// ---- split-file four-part monsters (0x1300): a file per part and group ----
BOOL List1000B(WORD nId, std::vector<SImage>& aImages)
{
    // The group digit of each file and the block its sequences use.
    struct SFile {
        const char* szSet;
        const char* szDigit;
        int nBlock;
    };
    // The digit comes after the part in the name: set "G1", digit "3" and part 2 make "MDEMG123",
    // the full eight characters. As in the split files of 0x7000, the plain "G1" holds block 1 and
    // "G11" style names start at block 0. Twelve files of four parts make 48 images.
    static const SFile aFiles[] = { { "G1", "", 1 }, { "G1", "1", 0 }, { "G1", "2", 2 }, { "G1", "3", 3 },
        { "G1", "4", 4 }, { "G1", "5", 5 }, { "G2", "", 0 }, { "G2", "1", 1 }, { "G2", "2", 2 }, { "G2", "3", 3 },
        { "G2", "5", 5 }, { "G2", "6", 6 } };
    for (const SFile& file : aFiles) {
        for (int p = 1; p <= 4; p++) {
            const std::string sName = std::string("MDEM") + file.szSet + static_cast<char>('0' + p) + file.szDigit;
            aImages.push_back(Part(Image(sName, nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_BLOCK9,
                                       { file.nBlock }, 0, 8),
                p, 4));
        }
    }
    return TRUE;
}

// ---- nine-part dragons (0x12xx): one file per group, part, block and folded direction ----
BOOL List1000C(WORD nId, std::vector<SImage>& aImages, std::vector<SPaletteImage>& aPalettes, std::string& sError)
{
    // Only the last digit tells the dragons apart. The limit of 8 also protects the table of hues
    // below, which has six entries for the variants 3 to 8.
    const int v = nId & 0xF;
    if (v > 8) {
        sError = "dragon " + IdText(nId) + " has no row";
        return FALSE;
    }
    const std::string sPrefix = v == 1 ? "MDR2" : v == 2 ? "MDR3" : "MDR1";
    // The group digit and block of every sequence row.
    static const int aGroups[][2] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 4, 1 }, { 4, 2 }, { 5, 1 } };
    // Seven group rows, nine parts and nine directions give 567 images of one cycle each. The four
    // digits of a name are group, part, block and direction: group 4, block 2, part 5 and
    // direction 3 give "MDR14523".
    for (const auto& g : aGroups) {
        for (int p = 1; p <= 9; p++) {
            for (int d = 0; d <= 8; d++) {
                std::string sName = sPrefix;
                sName += static_cast<char>('0' + g[0]);
                sName += static_cast<char>('0' + p);
                sName += static_cast<char>('0' + g[1]);
                sName += static_cast<char>('0' + d);
                SImage image = Part(
                    Image(sName, nId, CMonsterArtGenerator::LAYER_BODY, CMonsterArtGenerator::LAYOUT_BLOCK9, { g[1] }, d, d),
                    p, 9);
                // The file has a single cycle 0, but GetFrameCount and DrawFrame need to know the
                // cycle it stands for. Block 2 and direction 3 give 2 × 9 + 3 = 21, from which
                // they get back block 21 / 9 = 2 and column 21 % 9 = 3.
                image.nOnlyCycle = g[1] * 9 + d;
                aImages.push_back(image);
            }
        }
    }
    // Variants from 3 up reuse the images named "MDR1" and differ by five palettes: variant 5
    // takes "BL" and lists "MDR1_BL1" to "MDR1_BL5". The five have the same content, because
    // MakePalette works from the look alone.
    if (v >= 3) {
        static const char* const aHues[6] = { "GR", "AQ", "BL", "BR", "MC", "PU" };
        for (int k = 1; k <= 5; k++) {
            aPalettes.push_back({ "MDR1_" + std::string(aHues[v - 3]) + static_cast<char>('0' + k), nId });
        }
    }
    return TRUE;
}

// ---- four-part large monsters (0x1000 to 0x11FF): a file per group and part ----
BOOL List1000A(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    // ListImages sends second digits from 4 up here as well, so this check is what rejects them.
    const int n = (nId >> 8) & 0xF;
    if (n > 1) {
        sError = "monster " + IdText(nId) + " has no row of the four-part layout";
        return FALSE;
    }
    const BOOL bExtend = n == 1;
    const std::string sPrefix = n == 0 ? "MWYV" : "MTAN";
    const int aBlocks[3] = { 1, 5, 3 };
    for (int g = 1; g <= 3; g++) {
        for (int p = 1; p <= 4; p++) {
            const std::string sName = sPrefix + "G" + static_cast<char>('0' + g) + static_cast<char>('0' + p);
            // The base files serve directions 0 to 9 and the mirrored pictures of 10 to 15; the
            // extend files hold 10 to 15 at their own cycles.
            aImages.push_back(Part(Image(sName, nId, CMonsterArtGenerator::LAYER_BODY,
                                       CMonsterArtGenerator::LAYOUT_BLOCK16, Blocks(aBlocks[g - 1]), 0, 9),
                p, 4));
            // Without the extend files, columns 10 to 15 stay empty cycles in the base file. They
            // are listed for second digit 1 alone, where "MTANG11E" is the longest name.
            if (bExtend) {
                aImages.push_back(Part(Image(sName + "E", nId, CMonsterArtGenerator::LAYER_BODY,
                                           CMonsterArtGenerator::LAYOUT_BLOCK16, Blocks(aBlocks[g - 1]), 10, 15),
                    p, 4));
            }
        }
    }
    return TRUE;
}

// ---- the creature in a hole (0x3000): body and hole files of three groups ----
BOOL List3000(WORD nId, std::vector<SImage>& aImages, std::string& sError)
{
    if ((nId & 0x0F00) != 0) {
        sError = "monster " + IdText(nId) + " has no row of the hole layout";
        return FALSE;
    }
    // The first group skips row 2: its files still have 4 × 8 = 32 cycles, with 16 to 23 empty, so
    // that row 3 keeps its number.
    const std::vector<int> aRows[3] = { { 0, 1, 3 }, { 0, 1, 2 }, { 0, 1 } };
    for (int g = 0; g < 3; g++) {
        const std::string sGroup = std::string("G") + static_cast<char>('1' + g);
        AddRows(aImages, "MAKH" + sGroup, nId, CMonsterArtGenerator::LAYER_BODY, aRows[g]);
        // The hole takes the same rows as the body, so both layers have pictures in the same
        // cycles and with the same number of frames.
        AddRows(aImages, "MAKHD" + sGroup, nId, CMonsterArtGenerator::LAYER_HOLE, aRows[g]);
    }
    return TRUE;
}

// ---- one BAM per sequence (0xE000): the kinds of prefix "MOR1" to "MOR5" ----
BOOL ListE000(WORD nId, const std::string& sWeapon, std::vector<SImage>& aImages, std::string& sError)
{
    // The third digit picks the prefix: 0xE830 has v = 3 and gives "MOR4". The last digit plays no
    // part.
    const int g = (nId >> 8) & 0xF, v = (nId >> 4) & 0xF;
    if (g != 0x8 || v > 4) {
        sError = "monster " + IdText(nId) + " is not a kind the menagerie draws";
        return FALSE;
    }
    const std::string sPrefix = std::string("MOR") + static_cast<char>('1' + v);
    // The required suffixes only: the optional ones ("A2", "A3", "A4", "SP", "CA") are left out,
    // so the creature shows their fallbacks.
    static const char* const aBody[] = { "A1", "GU", "SL", "DE", "GH", "SD", "SC", "TW", "WK" };
    for (const char* szSuffix : aBody) {
        AddRows(aImages, sPrefix + szSuffix, nId, CMonsterArtGenerator::LAYER_BODY, { 0 });
        // The sequences "DE" and "TW" get no weapon image. Elsewhere the first letter of the code
        // stands between prefix and suffix, and that one letter is all there is room for: "MOR1" +
        // "W" + "A1" + "E" has eight characters.
        if (!sWeapon.empty() && std::string(szSuffix) != "DE" && std::string(szSuffix) != "TW") {
            AddRows(aImages, sPrefix + sWeapon[0] + szSuffix, nId, CMonsterArtGenerator::LAYER_WEAPON, { 0 });
        }
    }
    return TRUE;
}

// ---- older-layout characters (class digit 4 of 0x5000 and 0x6000) ----
BOOL IsOldCharacterId(WORD nId)
{
    // The last digit is limited to 6 because ListOldCharacter uses it as an index into seven body
    // names. The third digit is free.
    const WORD nFamily = nId & 0xF000;
    return (nFamily == 0x5000 || nFamily == 0x6000) && ((nId >> 8) & 0xF) == 4 && (nId & 0xF) <= 6;
}

// Has no check of its own and can't fail, so IsOldCharacterId must have accepted the id first; a
// last digit above 6 would read past the table of bodies.
BOOL ListOldCharacter(WORD nId, const std::string& sWeapon, const std::string& sShield, const std::string& sHelmet,
    std::vector<SImage>& aImages)
{
    static const char* const aBodies[7] = { "UDRZ", "UELM", "CMNK", "MSKL", "USAR", "MDGU", "MDGU" };
    const int r = nId & 0xF;
    const std::string sBody = std::string(aBodies[r]) + "1";
    const std::string sShadow = r == 4 ? "SSHD" : "CSHD";
    const std::string sParts = (r == 0 || r == 2 || r == 3) ? "WPM" : "WPL";
    // For the bodies 1, 2 and 4 a helmet code is ignored without an error.
    const BOOL bHelmet = r != 1 && r != 2 && r != 4;
    const std::vector<int> aEight = { 0, 1, 2, 3, 4, 5, 6, 7 }, aTwo = { 0, 1 };
    // The weapon's three attack images (a one-handed weapon of three attack chances).
    static const char* const aGroups[] = { "G1", "W2", "CA", "A1", "A3", "A5" };
    for (const char* szGroup : aGroups) {
        const std::string sGroup = szGroup;
        // The attack groups, whose names begin with A, have two rows. "CA" begins with C and so
        // gets the full eight.
        const std::vector<int>& aRows = sGroup[0] == 'A' ? aTwo : aEight;
        AddRows(aImages, sBody + sGroup, nId, CMonsterArtGenerator::LAYER_FIGURE, aRows);
        AddRows(aImages, sShadow + sGroup, nId, CMonsterArtGenerator::LAYER_SHADOW, aRows);
        // Under "Sprite Mirror" the shadow's extend images end in "X".
        aImages.push_back(Image(sShadow + sGroup + "X", nId, CMonsterArtGenerator::LAYER_SHADOW,
            CMonsterArtGenerator::LAYOUT_ROW8, aRows, 5, 7));
        // The "CA" images exist for the body, the shadow and the helmet but not for weapon or
        // shield. A code may have two letters: "WPM" + code + "G1" + "E" is then eight characters
        // long.
        if (!sWeapon.empty() && sGroup != "CA") {
            AddRows(aImages, sParts + sWeapon + sGroup, nId, CMonsterArtGenerator::LAYER_WEAPON, aRows);
        }
        if (!sShield.empty() && sGroup != "CA") {
            AddRows(aImages, sParts + sShield + sGroup, nId, CMonsterArtGenerator::LAYER_SHIELD, aRows);
        }
        if (!sHelmet.empty() && bHelmet) {
            AddRows(aImages, sParts + sHelmet + sGroup, nId, CMonsterArtGenerator::LAYER_HELMET, aRows);
        }
    }
    return TRUE;
}

// Accepts three whole numbers of 0 to 255. A negative number or one with a decimal point isn't of
// the library's unsigned type and fails. On FALSE the first entries of c may already be
// overwritten.
BOOL ReadColour(const json& j, std::array<BYTE, 3>& c)
{
    if (!j.is_array() || j.size() != 3) {
        return FALSE;
    }
    for (size_t i = 0; i < 3; i++) {
        if (!j[i].is_number_unsigned() || j[i].get<unsigned>() > 255) {
            return FALSE;
        }
        c[i] = static_cast<BYTE>(j[i].get<unsigned>());
    }
    return TRUE;
}

// Tests (dx / rx)² + (dy / ry)² <= 1 multiplied out, so no division loses precision and the rim
// counts as inside. With rx = 4 and ry = 2, the point (3, 1) gives 36 + 16 = 52 against 64 and is
// in, (3, 2) gives 100 and is out. The casts come first in each product so that the whole of it is
// computed in 64 bits.
BOOL InEllipse(int dx, int dy, int rx, int ry)
{
    const long long a = static_cast<long long>(dx) * dx * ry * ry + static_cast<long long>(dy) * dy * rx * rx;
    return a <= static_cast<long long>(rx) * rx * ry * ry;
}

// Drops a pixel outside the canvas, so the shapes below may run over the edge without checks of
// their own. The canvas must already have nWidth × nHeight entries.
void Put(std::vector<BYTE>& aCanvas, int nWidth, int nHeight, int x, int y, BYTE v)
{
    if (x >= 0 && y >= 0 && x < nWidth && y < nHeight) {
        aCanvas[static_cast<size_t>(y) * nWidth + x] = v;
    }
}

} // namespace

BOOL CMonsterArtGenerator::ReadMenagerie(const std::vector<BYTE>& aRecipe, SMenagerie& menagerie, std::string& sError)
{
    menagerie = SMenagerie();
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test turns into an ordinary error. The menagerie is emptied before this, and after a later
    // failure it holds the creatures read so far.
    const json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("creatures") || !j["creatures"].is_object()) {
        sError = "the menagerie recipe is an object with \"creatures\"";
        return FALSE;
    }
    // Frames per cycle for creatures that don't give their own. The value of the recipe replaces
    // this one, and "frames" inside a creature replaces both.
    int nFrames = 4;
    if (j.contains("frames")) {
        if (!j["frames"].is_number_unsigned() || j["frames"].get<unsigned>() < 1 || j["frames"].get<unsigned>() > 16) {
            sError = "\"frames\" is 1 to 16";
            return FALSE;
        }
        nFrames = static_cast<int>(j["frames"].get<unsigned>());
    }
    for (auto it = j["creatures"].begin(); it != j["creatures"].end(); ++it) {
        const std::string sKey = it.key();
        char* pEnd = nullptr;
        const unsigned long nId = strtoul(sKey.c_str(), &pEnd, 16);
        // The length and the "0x" are tested as well, because strtoul alone would take "7300" or a
        // short number. In "0x73G0" it stops at the G, so *pEnd isn't the end of the text and the
        // key is refused.
        if (sKey.size() != 6 || sKey.compare(0, 2, "0x") != 0 || pEnd == nullptr || *pEnd != '\0' || nId > 0xFFFF) {
            sError = "creature \"" + sKey + "\" is not an animation id like \"0x7300\"";
            return FALSE;
        }
        const json& jLook = it.value();
        SLook look;
        look.nFrames = nFrames;
        if (!jLook.is_object()) {
            sError = "creature " + sKey + " is an object";
            return FALSE;
        }
        // These three are optional, and an absent one keeps the value already in the look. Width
        // and height start at 8, the frame count at 1.
        for (const char* szKey : { "width", "height", "frames" }) {
            if (!jLook.contains(szKey)) {
                continue;
            }
            const int nMin = std::string(szKey) == "frames" ? 1 : 8;
            const int nMax = std::string(szKey) == "frames" ? 16 : MAX_SIZE;
            if (!jLook[szKey].is_number_unsigned() || jLook[szKey].get<unsigned>() < static_cast<unsigned>(nMin)
                || jLook[szKey].get<unsigned>() > static_cast<unsigned>(nMax)) {
                sError = "creature " + sKey + ": \"" + szKey + "\" is " + std::to_string(nMin) + " to " + std::to_string(nMax);
                return FALSE;
            }
            const int v = static_cast<int>(jLook[szKey].get<unsigned>());
            (std::string(szKey) == "width" ? look.nWidth : std::string(szKey) == "height" ? look.nHeight : look.nFrames) = v;
        }
        // One colour for each range that RangeIndex can address, in the same order; a missing one
        // would leave a ramp without a base colour.
        if (!jLook.contains("colours") || !jLook["colours"].is_array() || jLook["colours"].size() != 7) {
            sError = "creature " + sKey + " needs seven \"colours\"";
            return FALSE;
        }
        for (size_t r = 0; r < 7; r++) {
            if (!ReadColour(jLook["colours"][r], look.aColours[r])) {
                sError = "creature " + sKey + ": colour " + std::to_string(r) + " is not [r, g, b]";
                return FALSE;
            }
        }
        // Hex digits may be in either case, so "0x7F0A" and "0x7f0a" are two keys for one id; the
        // one read later replaces the other.
        menagerie.mapLooks[static_cast<WORD>(nId)] = look;
    }
    return TRUE;
}

// Rules on the family alone, apart from the older characters. TRUE doesn't promise that ListImages
// knows the id: 0x0300 passes here, yet ListEffect has no picture for it.
BOOL CMonsterArtGenerator::IsMonsterId(WORD nId)
{
    const WORD nFamily = nId & 0xF000;
    return (nFamily != 0x5000 && nFamily != 0x6000 && nFamily != 0xF000) || IsOldCharacterId(nId);
}

// Needs no menagerie, so the names can be listed before any look is read. Both lists are emptied
// first and should be used only after TRUE, since a name that is too long is noticed when the
// lists are already filled.
BOOL CMonsterArtGenerator::ListImages(WORD nId, const std::string& sWeaponCode, std::vector<SImage>& aImages,
    std::vector<SPaletteImage>& aPalettes, std::string& sError, const std::string& sShieldCode,
    const std::string& sHelmetCode)
{
    aImages.clear();
    aPalettes.clear();
    BOOL bOk = FALSE;
    switch (nId & 0xF000) {
    case 0x0000:
        bOk = ListEffect(nId, aImages, sError);
        break;
    case 0x1000: {
        // The factory's split tests: second digit 3 split-file, 2 dragons, 0 and 1 four-part.
        const int n = (nId >> 8) & 0xF;
        if (n == 3) {
            bOk = List1000B(nId, aImages);
        } else if (n == 2) {
            bOk = List1000C(nId, aImages, aPalettes, sError);
        } else {
            bOk = List1000A(nId, aImages, sError);
        }
        break;
    }
    case 0x3000:
        bOk = List3000(nId, aImages, sError);
        break;
    case 0x5000:
    case 0x6000:
        // The id test must stand first: the && keeps ListOldCharacter from running with a digit
        // outside its table.
        bOk = IsOldCharacterId(nId) && ListOldCharacter(nId, sWeaponCode, sShieldCode, sHelmetCode, aImages);
        if (!bOk) {
            sError = "character " + IdText(nId) + " is not of the older layout";
        }
        break;
    case 0xE000:
        bOk = ListE000(nId, sWeaponCode, aImages, sError);
        break;
    case 0x2000:
    case 0xA000:
        bOk = ListArmed(nId, sWeaponCode, aImages, sError);
        break;
    case 0x4000:
        bOk = ListSimple(nId, aImages, sError);
        break;
    case 0x7000:
        // The several-group test of the factory: kind digit and variant digit.
        {
            const int k = (nId >> 8) & 0xF, v = nId & 0xF;
            // Lowest variant digit that belongs to the several-group layout: 0 means the whole
            // kind, 16 none of it. 0x7B06 is below the 7 of kind 0xB and goes to List7000B, while
            // 0x7703 reaches the 3 of kind 7 and goes to List7000A. Outside the kinds 3 and 0xF,
            // an entry is one above the highest variant in List7000B's table, so the two have to
            // be changed together.
            static const int aFirstA[16] = { 2, 2, 4, 0, 3, 2, 16, 3, 16, 5, 5, 7, 2, 16, 2, 0 };
            bOk = v >= aFirstA[k] ? List7000A(nId, sWeaponCode, aImages, aPalettes, sError)
                                  : List7000B(nId, aImages, aPalettes, sError);
        }
        break;
    case 0x8000:
    case 0x9000:
        bOk = List8000(nId, aImages, sError);
        break;
    case 0xB000:
    case 0xC000:
        bOk = ListAmbient(nId, aImages, sError);
        break;
    case 0xD000:
        bOk = ListFlying(nId, aImages, sError);
        break;
    default:
        sError = "animation id " + IdText(nId) + " is not a monster the menagerie draws";
        break;
    }
    // Checks the finished names in one place, because their length also depends on the weapon,
    // shield and helmet codes of the caller. Palette names aren't checked.
    for (const SImage& image : aImages) {
        if (image.sName.empty() || image.sName.size() > 8) {
            sError = "image name \"" + image.sName + "\" of " + IdText(nId) + " is not 1 to 8 characters";
            return FALSE;
        }
    }
    return bOk;
}

// The layouts without blocks fall to 1, which makes block number and cycle number the same and the
// column 0.
int CMonsterArtGenerator::CyclesPerBlock(ELayout eLayout)
{
    switch (eLayout) {
    case LAYOUT_BLOCK9:
        return 9;
    case LAYOUT_BLOCK16:
        return 16;
    case LAYOUT_ROW8:
        return 8;
    default:
        return 1;
    }
}

// A column of the rows-of-eight layout stands for two directions and is drawn as the even one:
// column 3 is direction 6. In the other layouts the column is the direction itself.
int CMonsterArtGenerator::ColumnDirection(ELayout eLayout, int nColumn)
{
    return eLayout == LAYOUT_ROW8 ? (2 * nColumn) & 15 : nColumn & 15;
}

// Counts up to the highest block held, gaps included, so that a cycle number means the same in
// every file of a layout: { 0, 1, 3 } in rows of eight gives 32. This relies on the blocks being
// in rising order. An image that stands for a single cycle has just that one.
int CMonsterArtGenerator::CycleCount(const SImage& image)
{
    if (image.aBlocks.empty()) {
        return 0;
    }
    return image.nOnlyCycle >= 0 ? 1 : (image.aBlocks.back() + 1) * CyclesPerBlock(image.eLayout);
}

// The size depends on the look alone, not on layer or frame, so images of one creature lie exactly
// over each other when placed by their anchor. The anchor is the middle column at the bottom of
// the figure's box, where the feet are; the margin around it takes the ring, the weapon and the
// shadow.
void CMonsterArtGenerator::GetCanvas(const SLook& look, int& nWidth, int& nHeight, int& nAnchorX, int& nAnchorY)
{
    nWidth = look.nWidth + 2 * MARGIN;
    nHeight = look.nHeight + 2 * MARGIN;
    nAnchorX = nWidth / 2;
    nAnchorY = nHeight - MARGIN;
}

// Tells which cycles of a file have pictures. It returns 0 for an id without a look, a cycle out
// of range, a block the file doesn't hold and a column that belongs to the other file of a split;
// a cycle that passes has the look's frame count.
int CMonsterArtGenerator::GetFrameCount(const SMenagerie& menagerie, const SImage& image, int nCycle)
{
    auto it = menagerie.mapLooks.find(image.nId);
    const int nPer = CyclesPerBlock(image.eLayout);
    if (it == menagerie.mapLooks.end() || nCycle < 0 || nCycle >= CycleCount(image)) {
        return 0;
    }
    const int nLogical = image.nOnlyCycle >= 0 ? image.nOnlyCycle : nCycle;
    const int nBlock = nLogical / nPer, nColumn = nLogical % nPer;
    if (std::find(image.aBlocks.begin(), image.aBlocks.end(), nBlock) == image.aBlocks.end()) {
        return 0;
    }
    if (image.eLayout != LAYOUT_PLAIN && (nColumn < image.nFirstColumn || nColumn > image.nLastColumn)) {
        return 0;
    }
    return it->second.nFrames;
}

// Paints one frame from the back to the front: shadow, frame bar, then the shape of the layer,
// later pixels covering earlier ones. Nothing is kept between calls, so frames can be drawn in any
// order.
BOOL CMonsterArtGenerator::DrawFrame(const SMenagerie& menagerie, const SImage& image, int nCycle, int nFrame,
    std::vector<BYTE>& aCanvas, std::string& sError)
{
    auto it = menagerie.mapLooks.find(image.nId);
    if (it == menagerie.mapLooks.end()) {
        sError = image.sName + ": the menagerie has no look for " + IdText(image.nId);
        return FALSE;
    }
    const SLook& look = it->second;
    int cw, ch, ax, ay;
    GetCanvas(look, cw, ch, ax, ay);
    aCanvas.assign(static_cast<size_t>(cw) * ch, 0);
    // A frame that doesn't exist is a blank canvas of the right size and no error. An unknown look
    // is the one failure.
    if (nFrame < 0 || nFrame >= GetFrameCount(menagerie, image, nCycle)) {
        return TRUE;
    }
    const int nLogical = image.nOnlyCycle >= 0 ? image.nOnlyCycle : nCycle;
    const int nPer = CyclesPerBlock(image.eLayout);
    const int nBlock = nLogical / nPer;
    // Plain images have no directions, so their cycles are told apart by quarter turns of the
    // nose: cycle 1 points west, 2 north, 3 east. A fifth cycle wraps round to south again.
    const int nDirection
        = image.eLayout == LAYOUT_PLAIN ? (nLogical * 4) & 15 : ColumnDirection(image.eLayout, nLogical % nPer);
    // The lower limit of 2 keeps the divisions and ellipse tests below meaningful for tiny
    // figures. Placing the centre ry above the anchor makes the figure's lowest row the anchor
    // row.
    const int rx = std::max(2, look.nWidth / 2), ry = std::max(2, look.nHeight / 2);
    const int cx = ax, cy = ay - ry;
    const int sry = std::max(2, look.nWidth / 8);

    // A part image keeps the pixels of its own segment: the figure's box cut into 2 × 2 or 3 × 3.
    const int nSide = image.nParts == 9 ? 3 : 2;
    // Gives the number of the part a pixel belongs to, row by row from 1. With rx = 10 the box is
    // 21 wide; cut in two, offset 10 gives 20 / 21 = 0 and offset 11 gives 22 / 21 = 1, so the
    // left part is one column wider. The clamp assigns pixels just outside the box, such as a
    // corner of the nose, to the nearest part.
    auto segment = [&](int x, int y) {
        const int col = Clamp((x - (cx - rx)) * nSide / (2 * rx + 1), 0, nSide - 1);
        const int row = Clamp((y - (cy - ry)) * nSide / (2 * ry + 1), 0, nSide - 1);
        return row * nSide + col + 1;
    };
    // A whole image accepts every segment, so the same drawing code serves whole figures and
    // parts, and the parts laid over each other give the full body.
    auto mine = [&](int nSegment) { return image.nParts == 0 || nSegment == image.nPart; };
    // The shadow under the feet belongs to the bottom segments, by column.
    auto mineShadow = [&](int x) { return image.nParts == 0 || mine(segment(x, cy + ry)); };

    // The shadow under the feet (effects and the figures carry theirs in an image of its own).
    if (image.eLayer == LAYER_SHADOW || (image.eLayer == LAYER_BODY && image.eLayout != LAYOUT_PLAIN)) {
        for (int y = ay - sry; y <= ay + sry; y++) {
            for (int x = ax - rx; x <= ax + rx; x++) {
                if (InEllipse(x - ax, y - ay, rx, sry) && mineShadow(x)) {
                    Put(aCanvas, cw, ch, x, y, INDEX_SHADOW);
                }
            }
        }
    }
    // A shadow image ends here and carries neither bar nor nose, so its frames and directions look
    // alike.
    if (image.eLayer == LAYER_SHADOW) {
        return TRUE;
    }
    // The bar: 2 pixels high, growing 3 pixels a frame (on a part image, only part 1's).
    const int nBarColour = image.eLayer == LAYER_WEAPON ? 4
        : image.eLayer == LAYER_RING                     ? 0
        : image.eLayer == LAYER_HOLE                     ? 6
        : image.eLayer == LAYER_SHIELD                   ? 2
        : image.eLayer == LAYER_HELMET                   ? 3
                                                         : 1;
    // The rows are three apart and a bar is two high, so the bars of several layers drawn over
    // each other stay readable with a blank row between them.
    const int nBarRow = image.eLayer == LAYER_RING ? 5
        : image.eLayer == LAYER_WEAPON             ? 8
        : image.eLayer == LAYER_HOLE               ? 11
        : image.eLayer == LAYER_SHIELD             ? 14
        : image.eLayer == LAYER_HELMET             ? 17
                                                   : 2;
    // Frame 0 covers columns 2 and 3, frame 2 columns 2 to 9, so the length tells the frame
    // number. The bar stops two pixels before the right edge; on a narrow canvas the last frames
    // can therefore share one length.
    if (image.nParts == 0 || image.nPart == 1) {
        for (int x = 2; x < std::min(cw - 2, 4 + 3 * nFrame); x++) {
            Put(aCanvas, cw, ch, x, nBarRow, RangeIndex(nBarColour, 10));
            Put(aCanvas, cw, ch, x, nBarRow + 1, RangeIndex(nBarColour, 8));
        }
    }
    // Direction as a vector 16 long, with y growing downwards: direction 4 gives (-16, 0), to the
    // left.
    const int dx = -SIN16[nDirection], dy = COS16[nDirection];
    if (image.eLayer == LAYER_BODY || image.eLayer == LAYER_FIGURE) {
        // The body: ranges 3 (head), 2 and 5 from top to bottom, shaded left to right, outlined
        // in range 6; a part's segment in a range of its own, its number as notches.
        for (int y = cy - ry; y <= cy + ry; y++) {
            for (int x = cx - rx; x <= cx + rx; x++) {
                if (!InEllipse(x - cx, y - cy, rx, ry) || !mine(segment(x, y))) {
                    continue;
                }
                // A pixel inside the ellipse is on the edge if one of its four direct neighbours
                // lies outside, which makes an outline one pixel thick.
                const BOOL bEdge = !InEllipse(x - cx - 1, y - cy, rx, ry) || !InEllipse(x - cx + 1, y - cy, rx, ry)
                    || !InEllipse(x - cx, y - cy - 1, rx, ry) || !InEllipse(x - cx, y - cy + 1, rx, ry);
                // The thirds are measured from the centre: with ry = 12, rows more than 4 above it
                // are the head, rows up to 4 below it the middle, the rest the legs' range.
                int nRange = bEdge ? 6 : (y < cy - ry / 3 ? 3 : y <= cy + ry / 3 ? 2 : 5);
                if (image.nParts != 0 && !bEdge) {
                    // Ranges 1 (the stripe) and 6 (the outline) are kept for their own marks.
                    static const int aPartRanges[5] = { 0, 2, 3, 4, 5 };
                    // Part 6 starts the list again. In the grid of three by three this gives 0 2
                    // 3, 4 5 0 and 2 3 4, so parts that touch along a side differ in colour. The
                    // part number must be 1 or more.
                    nRange = aPartRanges[(image.nPart - 1) % 5];
                }
                // The light comes from the right: the shade climbs from 2 at the left rim to 10 at
                // the right. With rx = 10 the last column has offset 20 and 20 × 9 / 21 = 8, plus
                // 2.
                const int nShade = bEdge ? 2 : 2 + (x - (cx - rx)) * 9 / (2 * rx + 1);
                Put(aCanvas, cw, ch, x, y, RangeIndex(nRange, nShade));
            }
        }
        if (image.nParts != 0) {
            // The notches: one dark pixel per part number along the top of the segment.
            const int nSegW = (2 * rx + 1) / nSide, nSegH = (2 * ry + 1) / nSide;
            // The marks start a quarter of the way into the segment and halfway down, two pixels
            // apart. For part 5 of nine with rx = ry = 10 a segment is 7 wide, so the first is at
            // cx - 10 + 7 + 1 = cx - 2 on row cy. Those that would leave the ellipse or the
            // segment are dropped.
            const int x0 = cx - rx + ((image.nPart - 1) % nSide) * nSegW + nSegW / 4;
            const int y0 = cy - ry + ((image.nPart - 1) / nSide) * nSegH + nSegH / 2;
            for (int k = 0; k < image.nPart; k++) {
                const int x = x0 + 2 * k;
                if (InEllipse(x - cx, y0 - cy, rx, ry) && mine(segment(x, y0))) {
                    Put(aCanvas, cw, ch, x, y0, RangeIndex(6, 0));
                }
            }
        }
        // The stripe of the block, at a height of its own.
        const int ys = cy - ry + 2 + nBlock * std::max(1, 2 * ry - 4) / 8;
        // The row depends on the block: with ry = 20 the usable height is 36, and blocks 0, 1 and
        // 2 lie 2, 6 and 11 rows below the top. Multiplying before dividing by 8 spreads the eight
        // possible blocks over the whole height.
        for (int x = cx - rx; x <= cx + rx; x++) {
            if (InEllipse(x - cx, ys - cy, rx, ry) && mine(segment(x, ys))) {
                Put(aCanvas, cw, ch, x, ys, RangeIndex(1, 9));
            }
        }
        // The nose, on the rim in the cycle's direction.
        const int nx = cx + dx * rx / 16, ny = cy + dy * ry / 16;
        // The segment of the middle pixel decides for the whole square, so the nose appears
        // complete on one part's image and isn't divided between two. It is drawn last and covers
        // outline and stripe.
        if (mine(segment(nx, ny))) {
            for (int y = ny - 1; y <= ny + 1; y++) {
                for (int x = nx - 1; x <= nx + 1; x++) {
                    Put(aCanvas, cw, ch, x, y, RangeIndex(0, 11));
                }
            }
        }
    } else if (image.eLayer == LAYER_WEAPON) {
        // A stick from the middle outwards, swinging a step each side of the direction.
        const int e = (nDirection + (nFrame % 3) - 1 + 16) & 15;
        // Two pixels less than the distance to the canvas edge, so the tip stays in the picture in
        // every direction, even with the second pixel drawn to its right.
        const int nLength = std::min(rx, ry) + MARGIN - 2;
        const int ex = -SIN16[e] * nLength / 16, ey = COS16[e] * nLength / 16;
        // The longer axis sets the number of points, so neighbouring points are at most a pixel
        // apart and the stick has no holes. The tests for 0 below avoid a division by zero for a
        // stick of no length.
        const int nSteps = std::max(std::abs(ex), std::abs(ey));
        for (int i = 0; i <= nSteps; i++) {
            const int x = cx + (nSteps == 0 ? 0 : ex * i / nSteps), y = cy + (nSteps == 0 ? 0 : ey * i / nSteps);
            // The last three points are the bright tip; the shaft repeats three shades of range 4.
            const BYTE v = i + 3 > nSteps ? RangeIndex(0, 11) : RangeIndex(4, 5 + i % 3);
            Put(aCanvas, cw, ch, x, y, v);
            Put(aCanvas, cw, ch, x + 1, y, v);
        }
    } else if (image.eLayer == LAYER_HOLE) {
        // A dark ring on the ground about the feet.
        const int ox = rx + 4, oy = sry + 3;
        // The area of the body's own shadow is left transparent, so the body image shows through
        // in the middle of the ring. The shade rises from 1 to 3 from left to right.
        for (int y = ay - oy; y <= ay + oy; y++) {
            for (int x = ax - ox; x <= ax + ox; x++) {
                if (InEllipse(x - ax, y - ay, ox, oy) && !InEllipse(x - ax, y - ay, rx, sry)) {
                    Put(aCanvas, cw, ch, x, y, RangeIndex(6, 1 + (x - (ax - ox)) * 3 / (2 * ox + 1)));
                }
            }
        }
    } else if (image.eLayer == LAYER_SHIELD) {
        // A board at the figure's left hand (a quarter turn from the nose).
        const int e = (nDirection + 4) & 15;
        // Four directions on is a quarter turn: with the nose at direction 0, pointing down, the
        // board sits at direction 4, on the left rim of the figure as seen on the screen.
        const int bx = cx - SIN16[e] * rx / 16, by = cy + COS16[e] * ry / 16;
        const int hw = std::max(2, rx / 4), hh = std::max(3, ry / 3);
        for (int y = by - hh; y <= by + hh; y++) {
            for (int x = bx - hw; x <= bx + hw; x++) {
                // The outline is a range of its own, and the inside repeats four shades from row
                // to row, which shows as horizontal bands.
                const BOOL bEdge = y == by - hh || y == by + hh || x == bx - hw || x == bx + hw;
                Put(aCanvas, cw, ch, x, y, bEdge ? RangeIndex(6, 3) : RangeIndex(2, 4 + (y - by + hh) % 4));
            }
        }
    } else if (image.eLayer == LAYER_HELMET) {
        // A cap over the top of the head, its brim facing the nose.
        const int hx = rx * 2 / 3 + 1, hy = std::max(2, ry / 4);
        // The ellipse is centred a little below the top of the head, and the row limits cut it off
        // one row above the head and hy rows below its top. The cap is about two thirds as wide as
        // the body.
        for (int y = cy - ry - 1; y <= cy - ry + hy; y++) {
            for (int x = cx - hx; x <= cx + hx; x++) {
                if (InEllipse(x - cx, y - (cy - ry + hy / 2), hx, hy)) {
                    Put(aCanvas, cw, ch, x, y, RangeIndex(3, 3 + (x - (cx - hx)) * 8 / (2 * hx + 1)));
                }
            }
        }
        Put(aCanvas, cw, ch, cx + dx * hx / 16, cy - ry + hy / 2 + dy * hy / 16, RangeIndex(0, 11));
    } else {
        // The second layer: a bright ring about the body, open where the nose points.
        const int ox = rx + 3, oy = ry + 3, ix = rx + 1, iy = ry + 1;
        // The band lies between one and three pixels outside the body, so it doesn't cover the
        // outline when both layers are shown together.
        for (int y = cy - oy; y <= cy + oy; y++) {
            for (int x = cx - ox; x <= cx + ox; x++) {
                if (InEllipse(x - cx, y - cy, ox, oy) && !InEllipse(x - cx, y - cy, ix, iy)
                    && ((x - cx) * dx + (y - cy) * dy) * 4 < (ox + oy) * 16 * 3) {
                    Put(aCanvas, cw, ch, x, y, RangeIndex(0, 11));
                }
            }
        }
    }
    return TRUE;
}

// Builds the 256 entries of four bytes that all images of a look share; RangeIndex depends on this
// layout.
void CMonsterArtGenerator::MakeBamPalette(const SLook& look, BYTE aPalette[1024])
{
    // Zeroing first also sets entry 1, the shadow, to black and the fourth byte of each entry to
    // 0.
    std::fill(aPalette, aPalette + 1024, BYTE(0));
    // Blue, green, red, 0: transparent green, the black shadow, the ranges' ramps, grey for the rest.
    aPalette[1] = 255;
    // Entries from 88 up are beyond the last range and aren't produced by RangeIndex; they run
    // from grey 44 to grey 127.
    for (int i = 88; i < 256; i++) {
        aPalette[4 * i] = aPalette[4 * i + 1] = aPalette[4 * i + 2] = static_cast<BYTE>(i / 2);
    }
    // The step of 12 must agree with RangeIndex, and the gradient mustn't be wider than that, or a
    // ramp would overwrite the start of the next one. The ramp colour comes as red, green, blue
    // and is stored the other way round.
    for (int r = 0; r < 7; r++) {
        for (int x = 0; x < CPaperDollGenerator::GRADIENT_WIDTH; x++) {
            const std::array<BYTE, 3> c = CPaperDollGenerator::RampColour(look.aColours[r], x);
            const int i = 4 + 12 * r + x;
            aPalette[4 * i] = c[2];
            aPalette[4 * i + 1] = c[1];
            aPalette[4 * i + 2] = c[0];
        }
    }
}

// Gives the look's palette with the colour channels exchanged, as three bytes per entry in the
// order red, green, blue: (200, 50, 10) becomes (10, 200, 50). Greys come out unchanged, as their
// three channels are equal.
void CMonsterArtGenerator::MakeTurnedColours(const SLook& look, BYTE aRgb[768])
{
    BYTE aPalette[1024];
    MakeBamPalette(look, aPalette);
    for (int i = 0; i < 256; i++) {
        const BYTE r = aPalette[4 * i + 2], g = aPalette[4 * i + 1], b = aPalette[4 * i];
        // The transparent green and the shadow must survive the exchange, or the background of an
        // image shown with this palette would turn blue.
        if (i < 2) {
            aRgb[3 * i] = r, aRgb[3 * i + 1] = g, aRgb[3 * i + 2] = b;
        } else {
            // Red to green, green to blue, blue to red.
            aRgb[3 * i] = b, aRgb[3 * i + 1] = r, aRgb[3 * i + 2] = g;
        }
    }
}

// Draws every cycle of one image and packs it into a BAM. aOut is written only at the end, so
// after a failure it still has its former content.
BOOL CMonsterArtGenerator::MakeImage(
    const SMenagerie& menagerie, const SImage& image, std::vector<BYTE>& aOut, std::string& sError)
{
    auto it = menagerie.mapLooks.find(image.nId);
    if (it == menagerie.mapLooks.end()) {
        sError = image.sName + ": the menagerie has no look for " + IdText(image.nId);
        return FALSE;
    }
    const int nCycles = CycleCount(image);
    // Zero cycles means an image without blocks; the upper limit is the number of sequences the
    // writer takes.
    if (nCycles <= 0 || nCycles > static_cast<int>(CBamWriter::MAX_SEQUENCES)) {
        sError = image.sName + ": 1 to 256 cycles";
        return FALSE;
    }
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE];
    MakeBamPalette(it->second, aPalette);
    bam.SetPalette(aPalette);
    // Index 0 is the background, which fills most of the margin, so it is the value chosen for
    // compression.
    bam.SetCompressedIndex(0);
    int cw, ch, ax, ay;
    GetCanvas(it->second, cw, ch, ax, ay);
    std::vector<BYTE> aCanvas;
    for (int c = 0; c < nCycles; c++) {
        std::vector<WORD> aLookup;
        // A cycle without frames still gets an empty sequence below. Leaving it out would shift
        // the numbers of the cycles after it, and those numbers carry block and direction.
        const int nFrames = GetFrameCount(menagerie, image, c);
        for (int f = 0; f < nFrames; f++) {
            if (!DrawFrame(menagerie, image, c, f, aCanvas, sError)) {
                return FALSE;
            }
            DWORD nFrame = 0;
            if (!bam.AddRleFrame(static_cast<WORD>(cw), static_cast<WORD>(ch), static_cast<SHORT>(ax),
                    static_cast<SHORT>(ay), aCanvas.data(), &nFrame, sError)) {
                return FALSE;
            }
            // The sequence refers to the number the writer returned for the frame, not to a count
            // kept here.
            aLookup.push_back(static_cast<WORD>(nFrame));
        }
        if (!bam.AddSequence(aLookup, sError)) {
            return FALSE;
        }
    }
    CWriteStream out;
    if (!bam.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// Writes a palette as a small picture. The name serves only for the error text, so two palettes of
// one id have the same bytes.
BOOL CMonsterArtGenerator::MakePalette(
    const SMenagerie& menagerie, const SPaletteImage& palette, std::vector<BYTE>& aOut, std::string& sError)
{
    auto it = menagerie.mapLooks.find(palette.nId);
    if (it == menagerie.mapLooks.end()) {
        sError = palette.sName + ": the menagerie has no look for " + IdText(palette.nId);
        return FALSE;
    }
    BYTE aRgb[768];
    MakeTurnedColours(it->second, aRgb);
    // Pixel i has the value i, so the 16 × 16 picture shows each of the 256 entries once, in
    // reading order.
    std::vector<BYTE> aPixels(256);
    for (int i = 0; i < 256; i++) {
        aPixels[i] = static_cast<BYTE>(i);
    }
    CWriteStream out;
    if (!CBitmapWriter::Write8(16, 16, aRgb, aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}
