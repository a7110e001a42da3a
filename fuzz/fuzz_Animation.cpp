// Drives a creature animation of any id through a list of operations read from the input and
// draws it after each one. The animation is made by the animation factory from an id of the input
// (an id the factory refuses ends the run: no animation), with "Sprite Mirror" on or off and
// seven colour values of the input, over a fixture set of monster images drawn by the demo's own
// generator for a sample of names (some of their images left out, dragon parts among them, the
// 0xE800 kinds without their optional images, the "E" images' and hole images' empty cycles,
// palette bitmaps of 256 colours and two of 16, one of them a dragon group's). The operations set any sequence and facing,
// equip weapons with any code, item flags and attack record, set colour ranges and effects with
// any range byte, step frames, and ask the part, name, box and sound questions (sound names freed
// as their callers free them). What must hold:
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
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CBitmapWriter.h"
#include "CMonsterArtGenerator.h"
#include "CEngine.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CResWED.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "CWedWriter.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "TisBuilder.h"
#include "afx/CSingleLock.h"
#include "stream/CWriteStream.h"

namespace {

const char* const kWed = "FZMONS";
const size_t HEADER_BYTES = 10;
const size_t OP_BYTES = 8;
const size_t MAX_OPS = 64;
const LONG BACK_WIDTH = 800;
const LONG BACK_HEIGHT = 600;
const RECT VIEW = { 40, 30, 680, 510 };

// The item codes an operation may name.
const char* const kCodes[] = { "", "SW", "BW", "S1", "HB", "SS", "MS", "Q", "ABCDEFGHIJKL", "bw", "B", "BWO" };
const size_t CODES = sizeof(kCodes) / sizeof(kCodes[0]);

std::vector<BYTE> Wed()
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 12;
    overlay.nHeight = 10;
    overlay.sTileSet = "FZMONST";
    overlay.aTiles.resize(120);
    overlay.aTileIndices.assign(120, 0);
    desc.aOverlays.push_back(overlay);
    WED_POLYGON wall;
    wall.aVertices = { { 100, 200 }, { 300, 200 }, { 300, 100 }, { 100, 100 } };
    wall.nFlags = 0x01;
    desc.aWallPolygons = { wall };
    CWriteStream out;
    std::string sError;
    FuzzCheck(CWedWriter::Write(desc, out, sError));
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

// The looks of the sampled creatures: small, two frames a cycle.
const WORD kSampled[] = { 0x0400, 0x0210, 0xD000, 0xD400, 0x4000, 0x4300, 0xB200, 0xC100, 0xC500, 0x7300, 0x7312,
    0x7F3B, 0x7F3D, 0x7B01, 0x7901, 0x9000, 0x8000, 0x8100, 0xA100, 0xA200, 0x2000, 0x2100, 0x2200, 0x2300, 0x1300,
    0x1203, 0x1201, 0x1100, 0x1000, 0x3000, 0xE800, 0xE810, 0x5400, 0x6403, 0x5405 };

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
            "%s\"0x%04X\": {\"width\": 8, \"height\": 10, \"colours\": [[9,8,7],[60,50,40],[1,2,3],[200,100,0],"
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
        FuzzCheck(CMonsterArtGenerator::ListImages(nId, szWeapon, aImages, aPalettes, sError, szShield, szHelmet));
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
    aFiles.push_back({ "MPALETTE.BMP", BamBuilder::GradientBmp() });
    aFiles.push_back({ std::string(kWed) + ".WED", Wed() });
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(5));
    aFiles.push_back({ "FZMONST.TIS", tis.File() });
    s_pSet = new CFuzzRuleSet({}, {}, aFiles);
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
    return *s_pSet;
}

// The display of one depth: a 2D mode as the active engine's over memory surfaces.
struct SDisplay {
    CVidOmn* pMode = nullptr;
    CEngine* pEngine = nullptr;
    SFuzzDepth depth;
};

SDisplay& Display(int nBits)
{
    static SDisplay* s_apDisplays[2] = {};
    SDisplay*& pDisplay = s_apDisplays[nBits == 32 ? 1 : 0];
    if (pDisplay == nullptr) {
        pDisplay = new SDisplay();
        pDisplay->pMode = new CVidOmn();
        pDisplay->pEngine = new CEngine();
        pDisplay->pEngine->pVidMode = pDisplay->pMode;
        pDisplay->depth.pDraw = FuzzMakeDraw(static_cast<DWORD>(nBits));
        pDisplay->depth.aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(pDisplay->depth.pDraw, BACK_WIDTH, BACK_HEIGHT);
        for (INT n = CVIDOMN_SURFACE_BACK + 1; n <= CVIDOMN_SURFACE_FX; n++) {
            pDisplay->depth.aSurfaces[n] = n == CVIDOMN_SURFACE_FX
                ? FuzzMakeSurface(pDisplay->depth.pDraw, CVIDOMN_FX_WIDTH, CVIDOMN_FX_HEIGHT)
                : FuzzMakeSurface(pDisplay->depth.pDraw, 64, 64);
        }
    }
    return *pDisplay;
}

void CheckCanary(const SDisplay& display, const std::vector<BYTE>& aBefore, int nBytes)
{
    const std::vector<BYTE> aAfter
        = FuzzSurfaceBytes(display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, false);
    for (LONG y = 0; y < BACK_HEIGHT; y++) {
        for (LONG x = 0; x < BACK_WIDTH; x++) {
            if (x >= VIEW.left && x < VIEW.right && y >= VIEW.top && y < VIEW.bottom) {
                continue;
            }
            const size_t nAt = (static_cast<size_t>(y) * BACK_WIDTH + static_cast<size_t>(x)) * nBytes;
            if (memcmp(&aAfter[nAt], &aBefore[nAt], static_cast<size_t>(nBytes)) != 0) {
                fprintf(stderr, "fuzz_Animation: pixel (%ld, %ld) outside the viewport changed\n",
                    static_cast<long>(x), static_cast<long>(y));
                FuzzCheck(false);
            }
        }
    }
}

// Frees a sound name as the creature does: a result that is neither NULL nor empty.
void FreeSound(const char* szName)
{
    if (szName != nullptr && szName[0] != '\0') {
        delete[] szName;
    }
}

// One operation of 8 bytes: a[0] the operation, a[1..7] its arguments.
void RunOperation(CAnimationBase& anim, const BYTE* a, const BYTE* aColours)
{
    const CString code(kCodes[a[1] % CODES]);
    switch (a[0] % 16) {
    case 0:
        anim.EquipArmor(static_cast<CHAR>(a[1]), aColours);
        break;
    case 1:
        anim.EquipHelmet(code, aColours);
        break;
    case 2:
        anim.EquipShield(code, aColours);
        break;
    case 3: {
        const DWORD dwFlags = a[2] | (static_cast<DWORD>(a[3]) << 8);
        const WORD aRecord[6] = { a[4], a[5], a[6], static_cast<WORD>(a[7] & 1), static_cast<WORD>((a[7] >> 1) & 1),
            static_cast<WORD>((a[7] >> 2) & 1) };
        anim.EquipWeapon(code, aColours, dwFlags, aRecord);
        break;
    }
    case 4:
        anim.SetSequence(static_cast<WORD>(a[1] | (a[2] << 8)));
        break;
    case 5:
        anim.ChangeDirection(static_cast<SHORT>(a[1] & 0xF));
        break;
    case 6:
        anim.SetColorRange(a[1], a[2]);
        break;
    case 7:
        anim.SetColorRangeAll(a[1]);
        break;
    case 8:
        anim.SetColorEffect(a[1], a[2], RGB(a[3], a[4], a[5]), a[6]);
        break;
    case 9:
        anim.SetColorEffectAll(a[1], RGB(a[3], a[4], a[5]), a[6]);
        break;
    case 10:
        anim.ClearColorEffects(a[1]);
        break;
    case 11:
        anim.ClearColorEffectsAll();
        break;
    case 12:
        for (int i = 0; i < (a[1] & 0x3F); i++) {
            anim.IncrementFrame();
        }
        break;
    case 13:
        for (int i = 0; i < (a[1] & 0x3F); i++) {
            anim.DecrementFrame();
        }
        break;
    case 14: {
        anim.GetPartPalette(a[1]);
        anim.GetPartResRef(a[2]);
        FreeSound(anim.GetArmorSound());
        FreeSound(anim.GetWalkingSound(static_cast<SHORT>(a[3] | (a[4] << 8))));
        FreeSound(anim.GetMovingSound());
        anim.GetFallingSound();
        anim.IsBeginningOfSequence();
        anim.IsEndOfSequence();
        anim.IsFrameInSequence();
        anim.IsMirroring();
        SHORT nSequence = 0;
        SHORT nFrame = 0;
        anim.GetCurrentSequenceAndFrame(nSequence, nFrame);
        CString body, weapon, shield, helmet;
        anim.GetCurrentResRefs(body, weapon, shield, helmet);
        break;
    }
    default:
        anim.SetPersonalSpace(a[1]);
        anim.ResetPersonalSpace();
        break;
    }
}

// Draws the figure standing at an area point of the operation's bytes.
void Draw(CAnimationBase& anim, COmnara& view, CVidMode& mode, const BYTE* a)
{
    RECT rFx = {};
    POINT centre = {};
    anim.GetCurrentCenter(rFx, centre, 0);
    const POINT pos = { 20 + a[5] * 3, 20 + a[6] * 2 };
    const LONG nZ = static_cast<signed char>(a[7]) / 4;
    RECT rBounds = {};
    anim.CalculateBoundsRect(rBounds, pos, centre, nZ, rFx.right, rFx.bottom);
    anim.Render(&view, &mode, CVIDOMN_SURFACE_BACK, rFx, pos, centre, a[2] & 0x1, RGB(a[3], a[4], 200), rBounds,
        a[1] & 1, (a[1] >> 1) & 1, nZ, (a[1] & 0x4) ? a[4] : 0);
}

void Run(const uint8_t* pInput, size_t nInput)
{
    const int nBits = (pInput[0] & 0x01) != 0 ? 32 : 16;
    const int nBytes = nBits / 8;
    const WORD nId = static_cast<WORD>(pInput[1] | (pInput[2] << 8));
    g_bSpriteMirror = (pInput[0] & 0x02) != 0 ? 1 : 0;
    BYTE aColours[CVidPalette::NUM_RANGES];
    memcpy(aColours, pInput + 3, sizeof(aColours));

    SDisplay& display = Display(nBits);
    CVidOmn& mode = *display.pMode;
    FuzzUseSurfaces(g_pTessel, &mode, display.depth, nBits);
    g_pTessel->m_pActiveEngine = display.pEngine;

    CDimm& dimm = g_pTessel->cDimm;
    CResWED* pWed = static_cast<CResWED*>(dimm.GetResObject(CResRef(kWed), CResWED::RES_TYPE));
    FuzzCheck(pWed != nullptr);
    pWed->Request();
    CGameArea* pArea = new CGameArea(0);
    pArea->m_pGame = g_pTavrelTessel->GetObjectGame();
    COmnara& view = pArea->m_cOmnara;
    if (view.AttachWED(pWed, 0, 1)) {
        view.SetViewPort(VIEW);
        CAnimationBase* pAnim = CAnimationBase::Create(nId, aColours, pInput[0] >> 4);
        const std::vector<BYTE> aBefore
            = FuzzSurfaceBytes(display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, true);
        const size_t nOps = pAnim == nullptr ? 0 : std::min((nInput - HEADER_BYTES) / OP_BYTES, MAX_OPS);
        for (size_t n = 0; n < nOps; n++) {
            const BYTE* a = pInput + HEADER_BYTES + n * OP_BYTES;
            RunOperation(*pAnim, a, aColours);
            CSingleLock lock(&pArea->m_critSect, TRUE);
            Draw(*pAnim, view, mode, a);
        }
        CheckCanary(display, aBefore, nBytes);
        delete pAnim;
    }
    view.FreeWED();
    delete pArea;
    dimm.ReleaseResObject(pWed);
}

// An input of the flags, the id, the colours and the operations.
std::vector<BYTE> Seed(BYTE nFlags, WORD nId, const std::vector<std::vector<BYTE>>& aOps)
{
    std::vector<BYTE> a = { nFlags, static_cast<BYTE>(nId), static_cast<BYTE>(nId >> 8), 3, 9, 12, 1, 14, 7, 2 };
    for (std::vector<BYTE> op : aOps) {
        op.resize(OP_BYTES, 0);
        a.insert(a.end(), op.begin(), op.end());
    }
    return a;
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
            WriteFuzzSeed(sCorpus, szName, Seed(static_cast<BYTE>(0x01 | nMirror), nId, aOps));
        }
    }
    // Hostile values: sequences 0 and past 16, range bytes past every layer, a second code, a
    // weapon taken off, frames stepped far back.
    WriteFuzzSeed(sCorpus, "seed-monster-hostile",
        Seed(0x00, 0x7F3D,
            { { 4, 0, 0 }, { 4, 17, 0 }, { 6, 0x45, 255 }, { 8, 7, 0x79, 1, 1, 1, 0 }, { 7, 255 }, { 13, 63 },
                { 3, 1, 0, 0, 1, 1, 1, 7 }, { 4, 8 }, { 3, 0 }, { 14, 0x01, 0x31, 0xFF, 0xFF } }));
    WriteFuzzSeed(sCorpus, "seed-monster-refused", Seed(0x00, 0xF000, { { 4, 7 } }));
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
    if (nInput < HEADER_BYTES || nInput > HEADER_BYTES + MAX_OPS * OP_BYTES + OP_BYTES) {
        return 0;
    }
    Set();
    Run(pInput, nInput);
    return 0;
}
