// Drives a figure through a list of operations read from the input and draws it after each one.
// The figure is made by the animation factory from an id of the input (any family; an id the
// factory refuses is built as a paper-doll figure anyway, which then has no images) with seven
// colour values of the input, over generated paper-doll images. The operations equip armour,
// helmet, shield and weapon with codes, item flags and attack records of the input, set any
// sequence, facing, colour range byte and effect type, step frames, and ask the part, name, box
// and sound questions (sound names freed as their callers free them). What must hold:
//   - nothing outside the area viewport of the back surface changes (its border is a canary
//     pattern), whatever the figure draws;
//   - nothing crashes, hangs, asserts, reads or writes outside memory or overflows
//     (AddressSanitizer, UndefinedBehaviorSanitizer): colour values past the gradient image,
//     range bytes of any layer and range, effect types above 2, sequences 0 to 65535, directions
//     and codes of any length.
//
// Input: byte 0 flags (bit 0: 32 bits), bytes 1-2 the id, bytes 3-9 the colour values, then
// operation records of 8 bytes (operation, then its arguments), at most 64 of them.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the demo party's
// figures with their equipment, and a few hostile lists.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CCharacterAnimation.h"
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
#include "PaperDollBamBuilder.h"
#include "TisBuilder.h"
#include "afx/CSingleLock.h"
#include "stream/CWriteStream.h"

namespace {

const char* const kWed = "FZANIM";
const size_t HEADER_BYTES = 10;
const size_t OP_BYTES = 8;
const size_t MAX_OPS = 64;
const LONG BACK_WIDTH = 800;
const LONG BACK_HEIGHT = 600;
const RECT VIEW = { 40, 30, 680, 510 };

// The item codes an operation may name.
const char* const kCodes[] = { "", "SW", "BW", "S1", "H1", "SWO", "XB", "SS", "Q", "ABCDEFGHIJKL", "H2", "BWO" };
const size_t CODES = sizeof(kCodes) / sizeof(kCodes[0]);

PaperDollShape Shape(WORD w, WORD h, SHORT cx, SHORT cy)
{
    PaperDollShape shape;
    shape.nWidth = w;
    shape.nHeight = h;
    shape.nCentreX = cx;
    shape.nCentreY = cy;
    shape.nFrames = 3;
    return shape;
}

std::vector<BYTE> Wed()
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 12;
    overlay.nHeight = 10;
    overlay.sTileSet = "FZANIMT";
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

CFuzzRuleSet& Set()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return *s_pSet;
    }
    PaperDollBamBuilder dolls;
    const PaperDollShape body = Shape(12, 24, 6, 20);
    for (const char* szBody : { "CHMB1", "CHMB2", "CHMF4", "CHFB1", "CHFW1", "CDMB1", "CHMT2" }) {
        dolls.Body(szBody, body);
    }
    dolls.Part("WQLSW", FALSE, Shape(30, 10, 3, 25)).Part("WQLBW", FALSE, Shape(8, 30, 4, 28));
    dolls.Part("WQLS1", FALSE, Shape(10, 12, 8, 18)).Part("WQLH1", TRUE, Shape(8, 6, 4, 24));
    dolls.Part("WQLSWO", FALSE, Shape(20, 8, 15, 22)).Part("WQNSW", FALSE, Shape(30, 10, 3, 25));
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles(dolls.Files().begin(), dolls.Files().end());
    aFiles.push_back({ "MPALETTE.BMP", BamBuilder::GradientBmp() });
    aFiles.push_back({ std::string(kWed) + ".WED", Wed() });
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(5));
    aFiles.push_back({ "FZANIMT.TIS", tis.File() });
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
                fprintf(stderr, "fuzz_CharacterAnimation: pixel (%ld, %ld) outside the viewport changed\n",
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
        if (pAnim == nullptr) {
            pAnim = new CCharacterAnimation(nId, aColours, pInput[0] >> 4);
        }
        const std::vector<BYTE> aBefore
            = FuzzSurfaceBytes(display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, true);
        const size_t nOps = std::min((nInput - HEADER_BYTES) / OP_BYTES, MAX_OPS);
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
    // The demo's hero: armour 4, helmet, sword and shield, walking in every direction.
    std::vector<std::vector<BYTE>> aHero = { { 0, '4' }, { 1, 4 }, { 2, 3 }, { 3, 1, 0, 0, 40, 30, 30, 0 },
        { 4, 10, 0, 0, 0, 60, 50 } };
    for (BYTE d = 0; d < 16; d++) {
        aHero.push_back({ 5, d, 0, 200, 200, static_cast<BYTE>(60 + d), 50, 0 });
        aHero.push_back({ 12, 1, 0, 0, 0, 60, 50 });
    }
    WriteFuzzSeed(sCorpus, "seed-figure-hero", Seed(0x01, 0x5100, aHero));
    // A staff two-handed, casting, colours and effects of every layer.
    WriteFuzzSeed(sCorpus, "seed-figure-mage",
        Seed(0x30, 0x6215,
            { { 3, 1, 2, 0, 100, 0, 0, 0 }, { 4, 7 }, { 4, 2 }, { 6, 0x12, 40 }, { 8, 1, 0x35, 9, 9, 9, 4 },
                { 9, 2, 0, 1, 2, 3, 5 }, { 10, 0x41 }, { 11 }, { 14, 0x30, 0x20, 2 }, { 4, 1 }, { 13, 5 } }));
    // A bow beside a shield, two weapons, then everything taken off.
    WriteFuzzSeed(sCorpus, "seed-figure-scout",
        Seed(0x01, 0x5302,
            { { 0, '2' }, { 2, 3 }, { 3, 2, 0, 0, 0, 0, 0, 1 }, { 4, 8 }, { 3, 5, 0, 4, 40, 30, 30, 0 },
                { 3, 0, 0, 4, 34, 33, 33, 0 }, { 2, 0 }, { 1, 0 }, { 0, '1' }, { 4, 0xFF, 0xFF } }));
    // Hostile values: sequences past 16, range bytes past the helmet, colours past the gradient.
    WriteFuzzSeed(sCorpus, "seed-figure-hostile",
        Seed(0x00, 0x5203,
            { { 4, 0, 0 }, { 4, 17, 0 }, { 6, 0x4F, 255 }, { 8, 7, 0x19, 1, 1, 1, 0 }, { 7, 255 }, { 13, 63 },
                { 14, 0x01, 0x31, 0xFF, 0xFF }, { 0, 0 }, { 0, '9' } }));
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
