// Drives a creature animation of any id through a list of operations read from the input and
// draws it after each one. The animation is made by the animation factory from an id of the input
// (an id the factory refuses ends the run: no animation), with "Sprite Mirror" on or off and
// seven colour values of the input, over a fixture set of monster images drawn by the demo's own
// generator for a sample of names (some of their images left out, dragon parts among them, the
// 0xE800 kinds without their optional images, the "E" images' and hole images' empty cycles,
// palette bitmaps of 256 colours and two of 16, one of them a dragon group's). The operations set any
// sequence and facing, equip weapons with any code, item flags and attack record, set colour ranges and
// effects with any range byte, step frames, and ask the part, name, box and sound questions (sound names
// freed as their callers free them). What must hold:
//   - nothing outside the area viewport of the back surface changes (its border is a canary
//     pattern), whatever the animation draws;
//   - nothing crashes, hangs, asserts, reads or writes outside memory, leaks or overflows
//     (AddressSanitizer, UndefinedBehaviorSanitizer).
//
// Input: byte 0 flags (bit 0: 32 bits, bit 1: "Sprite Mirror", bits 4-7 the facing), bytes 1-2
// the id, bytes 3-9 the colour values, then operation records of 8 bytes (operation, then its
// arguments), at most 64 of them.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the demo pens'
// creatures stepped through their sequences and facings, and a few hostile lists.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "CAnimationBase.h"
#include "CBitmapWriter.h"
#include "CMonsterArtGenerator.h"
#include "FuzzAnimationBed.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

const char* const kWed = "FZMONS";

// The item codes an operation may name.
const char* const kCodes[]
    = { "", "SW", "BW", "S1", "HB", "SS", "MS", "Q", "ABCDEFGHIJKL", "bw", "B", "BWO" };
const size_t CODES = sizeof(kCodes) / sizeof(kCodes[0]);

// The looks of the sampled creatures: small, two frames a cycle.
const WORD kSampled[] = { 0x0400, 0x0210, 0xD000, 0xD400, 0x4000, 0x4300, 0xB200, 0xC100, 0xC500, 0x7300,
    0x7312, 0x7F3B, 0x7F3D, 0x7B01, 0x7901, 0x9000, 0x8000, 0x8100, 0xA100, 0xA200, 0x2000, 0x2100, 0x2200,
    0x2300, 0x1300, 0x1203, 0x1201, 0x1100, 0x1000, 0x3000, 0xE800, 0xE810, 0x5400, 0x6403, 0x5405 };

// The item codes the sampled creatures' images are drawn for (weapon, shield, helmet).
void SampledCodes(WORD nId, const char*& szWeapon, const char*& szShield, const char*& szHelmet)
{
    szShield = szHelmet = "";
    switch (nId & 0xF000) {
    case 0xA000:
    case 0x2000:
        szWeapon = "BW";
        break;
    case 0xE000:
        szWeapon = "SW";
        break;
    case 0x5000:
    case 0x6000:
        szWeapon = "SW", szShield = "S1", szHelmet = "H1";
        break;
    default:
        szWeapon = "";
        break;
    }
}

std::vector<BYTE> Looks()
{
    std::string s = "{\"frames\": 2, \"creatures\": {";
    for (size_t n = 0; n < sizeof(kSampled) / sizeof(kSampled[0]); n++) {
        char sz[160];
        snprintf(sz, sizeof(sz),
            "%s\"0x%04X\": {\"width\": 8, \"height\": 10, \"colours\": "
            "[[9,8,7],[60,50,40],[1,2,3],[200,100,0],"
            "[4,5,6],[70,80,90],[250,250,250]]}",
            n == 0 ? "" : ", ", static_cast<unsigned>(kSampled[n]));
        s += sz;
    }
    s += "}}";
    return std::vector<BYTE>(s.begin(), s.end());
}

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return *s_pSet;
    }
    CMonsterArtGenerator::SMenagerie menagerie;
    std::string sError;
    FuzzCheck(CMonsterArtGenerator::ReadMenagerie(Looks(), menagerie, sError));
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles;
    size_t nImage = 0;
    for (WORD nId : kSampled) {
        std::vector<CMonsterArtGenerator::SImage> aImages;
        std::vector<CMonsterArtGenerator::SPaletteImage> aPalettes;
        const char *szWeapon, *szShield, *szHelmet;
        SampledCodes(nId, szWeapon, szShield, szHelmet);
        FuzzCheck(
            CMonsterArtGenerator::ListImages(nId, szWeapon, aImages, aPalettes, sError, szShield, szHelmet));
        for (const CMonsterArtGenerator::SImage& image : aImages) {
            // Every seventh image is left out: its creature binds a name no resource has (dragon
            // parts among them). The 0xE800 kinds' sets have no optional images at all.
            if (nImage++ % 7 == 3) {
                continue;
            }
            std::vector<BYTE> aBam;
            FuzzCheck(CMonsterArtGenerator::MakeImage(menagerie, image, aBam, sError));
            aFiles.push_back({ image.sName + ".BAM", aBam });
        }
        for (const CMonsterArtGenerator::SPaletteImage& palette : aPalettes) {
            // One dragon group's bitmap has 16 colours (below).
            if (palette.sName == "MDR1_GR2") {
                continue;
            }
            std::vector<BYTE> aBmp;
            FuzzCheck(CMonsterArtGenerator::MakePalette(menagerie, palette, aBmp, sError));
            aFiles.push_back({ palette.sName + ".BMP", aBmp });
        }
    }
    // A palette bitmap of 16 colours where 256 are wanted.
    {
        BYTE aRgb[48];
        for (int i = 0; i < 48; i++) {
            aRgb[i] = static_cast<BYTE>(i * 5);
        }
        const BYTE aPixels[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
        CWriteStream out;
        FuzzCheck(CBitmapWriter::Write4(4, 4, aRgb, aPixels, out, sError));
        aFiles.push_back({ "MSLI_OL.BMP", std::vector<BYTE>(out.Data(), out.Data() + out.Size()) });
        aFiles.push_back({ "MDR1_GR2.BMP", std::vector<BYTE>(out.Data(), out.Data() + out.Size()) });
    }
    s_pSet = fuzz_animation::MakeSet(std::move(aFiles), kWed, "FZMONST");
    return *s_pSet;
}

void Run(const uint8_t* pInput, size_t nInput)
{
    g_bSpriteMirror = (pInput[0] & 0x02) != 0 ? 1 : 0;
    fuzz_animation::Run("fuzz_Animation", kWed, kCodes, CODES, pInput, nInput,
        [](WORD nId, const BYTE* aColours, BYTE nFacing) {
            return CAnimationBase::Create(nId, aColours, nFacing);
        });
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    // Each sampled creature through every sequence, a facing a step, with frames stepped, a
    // weapon and the colour operations of its body and weapon; mirrored and not.
    for (WORD nId : kSampled) {
        for (BYTE nMirror : { 0x00, 0x02 }) {
            std::vector<std::vector<BYTE>> aOps = { { 3, 2, 0x80, 0, 40, 30, 30, 1 } };
            for (BYTE s = 1; s <= 16; s++) {
                aOps.push_back({ 4, s, 0, 0, 0, static_cast<BYTE>(40 + s * 8), 60, 0 });
                aOps.push_back({ 5, static_cast<BYTE>(s - 1), 0, 200, 200, 60, 60, 0 });
                aOps.push_back({ 12, 3, 0, 0, 0, 60, 50 });
            }
            aOps.push_back({ 6, 0x03, 40 });
            aOps.push_back({ 8, 1, 0x15, 9, 9, 9, 4 });
            aOps.push_back({ 10, 0x03 });
            aOps.push_back({ 14, 0x00, 0x10, 2 });
            char szName[48];
            snprintf(szName, sizeof(szName), "seed-monster-%04X-%d", static_cast<unsigned>(nId), nMirror);
            WriteFuzzSeed(
                sCorpus, szName, fuzz_animation::Seed(static_cast<BYTE>(0x01 | nMirror), nId, aOps));
        }
    }
    // Hostile values: sequences 0 and past 16, range bytes past every layer, a second code, a
    // weapon taken off, frames stepped far back.
    WriteFuzzSeed(sCorpus, "seed-monster-hostile",
        fuzz_animation::Seed(0x00, 0x7F3D,
            { { 4, 0, 0 }, { 4, 17, 0 }, { 6, 0x45, 255 }, { 8, 7, 0x79, 1, 1, 1, 0 }, { 7, 255 }, { 13, 63 },
                { 3, 1, 0, 0, 1, 1, 1, 7 }, { 4, 8 }, { 3, 0 }, { 14, 0x01, 0x31, 0xFF, 0xFF } }));
    WriteFuzzSeed(sCorpus, "seed-monster-refused", fuzz_animation::Seed(0x00, 0xF000, { { 4, 7 } }));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    Set();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (!fuzz_animation::IsInputSize(nInput)) {
        return 0;
    }
    Set();
    Run(pInput, nInput);
    return 0;
}
