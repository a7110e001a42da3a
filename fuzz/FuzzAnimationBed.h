// What the two animation fuzz targets share: the small area they draw in, a display of each
// depth, the operation records of 8 bytes that drive an animation, the draw after each one, and
// the canary check that shows a write outside the viewport. Each target brings its own images,
// item codes and way of making the animation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CEngine.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResWED.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "CWedWriter.h"
#include "FuzzRuleSet.h"
#include "FuzzSurface.h"
#include "TisBuilder.h"
#include "afx/CSingleLock.h"
#include "stream/CWriteStream.h"

namespace fuzz_animation {

// Input: byte 0 flags (bit 0: 32 bits, bits 4-7 the facing; a target may use bits 1-3), bytes
// 1-2 the id, bytes 3-9 the colour values, then at most MAX_OPS operation records.
const size_t HEADER_BYTES = 10;
const size_t OP_BYTES = 8;
const size_t MAX_OPS = 64;
const LONG BACK_WIDTH = 800;
const LONG BACK_HEIGHT = 600;
const RECT VIEW = { 40, 30, 680, 510 };

inline bool IsInputSize(size_t nInput)
{
    return nInput >= HEADER_BYTES && nInput <= HEADER_BYTES + MAX_OPS * OP_BYTES + OP_BYTES;
}

// An area of 12 x 10 tiles of the tile set szTileSet with one wall polygon.
inline std::vector<BYTE> Wed(const char* szTileSet)
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 12;
    overlay.nHeight = 10;
    overlay.sTileSet = szTileSet;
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

// The rule set of a target: its images plus the gradient, the area szWed over the tile set
// szTileSet; the game object is made once with it.
inline CFuzzRuleSet* MakeSet(
    std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles, const char* szWed, const char* szTileSet)
{
    aFiles.push_back({ "MPALETTE.BMP", BamBuilder::GradientBmp() });
    aFiles.push_back({ std::string(szWed) + ".WED", Wed(szTileSet) });
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(5));
    aFiles.push_back({ std::string(szTileSet) + ".TIS", tis.File() });
    CFuzzRuleSet* pSet = new CFuzzRuleSet({}, {}, aFiles);
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
    return pSet;
}

// The display of one depth: a 2D mode as the active engine's over memory surfaces.
struct SDisplay {
    CVidOmn* pMode = nullptr;
    CEngine* pEngine = nullptr;
    SFuzzDepth depth;
};

inline SDisplay& Display(int nBits)
{
    static SDisplay* s_apDisplays[2] = {};
    SDisplay*& pDisplay = s_apDisplays[nBits == 32 ? 1 : 0];
    if (pDisplay == nullptr) {
        pDisplay = new SDisplay();
        pDisplay->pMode = new CVidOmn();
        pDisplay->pEngine = new CEngine();
        pDisplay->pEngine->pVidMode = pDisplay->pMode;
        pDisplay->depth = FuzzMakeDepth(nBits, BACK_WIDTH, BACK_HEIGHT);
    }
    return *pDisplay;
}

inline void CheckCanary(
    const char* szTarget, const SDisplay& display, const std::vector<BYTE>& aBefore, int nBytes)
{
    const std::vector<BYTE> aAfter = FuzzSurfaceBytes(
        display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, false);
    for (LONG y = 0; y < BACK_HEIGHT; y++) {
        for (LONG x = 0; x < BACK_WIDTH; x++) {
            if (x >= VIEW.left && x < VIEW.right && y >= VIEW.top && y < VIEW.bottom) {
                continue;
            }
            const size_t nAt = (static_cast<size_t>(y) * BACK_WIDTH + static_cast<size_t>(x)) * nBytes;
            if (memcmp(&aAfter[nAt], &aBefore[nAt], static_cast<size_t>(nBytes)) != 0) {
                fprintf(stderr, "%s: pixel (%ld, %ld) outside the viewport changed\n", szTarget,
                    static_cast<long>(x), static_cast<long>(y));
                FuzzCheck(false);
            }
        }
    }
}

// Frees a sound name as the creature does: a result that is neither NULL nor empty.
inline void FreeSound(const char* szName)
{
    if (szName != nullptr && szName[0] != '\0') {
        delete[] szName;
    }
}

// One operation of 8 bytes: a[0] the operation, a[1..7] its arguments.
inline void RunOperation(
    CAnimationBase& anim, const BYTE* a, const BYTE* aColours, const char* const* aCodes, size_t nCodes)
{
    const CString code(aCodes[a[1] % nCodes]);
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
        const WORD aRecord[6] = { a[4], a[5], a[6], static_cast<WORD>(a[7] & 1),
            static_cast<WORD>((a[7] >> 1) & 1), static_cast<WORD>((a[7] >> 2) & 1) };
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
inline void Draw(CAnimationBase& anim, COmnara& view, CVidMode& mode, const BYTE* a)
{
    RECT rFx = {};
    POINT centre = {};
    anim.GetCurrentCenter(rFx, centre, 0);
    const POINT pos = { 20 + a[5] * 3, 20 + a[6] * 2 };
    const LONG nZ = static_cast<signed char>(a[7]) / 4;
    RECT rBounds = {};
    anim.CalculateBoundsRect(rBounds, pos, centre, nZ, rFx.right, rFx.bottom);
    anim.Render(&view, &mode, CVIDOMN_SURFACE_BACK, rFx, pos, centre, a[2] & 0x1, RGB(a[3], a[4], 200),
        rBounds, a[1] & 1, (a[1] >> 1) & 1, nZ, (a[1] & 0x4) ? a[4] : 0);
}

// Runs one input in the area szWed: pMake(id, colours, facing) makes the animation (NULL runs no
// operation); each operation is followed by a draw; szTarget names the target in the canary's
// report.
template <class FMake>
void Run(const char* szTarget, const char* szWed, const char* const* aCodes, size_t nCodes,
    const uint8_t* pInput, size_t nInput, FMake pMake)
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
    CResWED* pWed = static_cast<CResWED*>(dimm.GetResObject(CResRef(szWed), CResWED::RES_TYPE));
    FuzzCheck(pWed != nullptr);
    pWed->Request();
    CGameArea* pArea = new CGameArea(0);
    pArea->m_pGame = g_pTavrelTessel->GetObjectGame();
    COmnara& view = pArea->m_cOmnara;
    if (view.AttachWED(pWed, 0, 1)) {
        view.SetViewPort(VIEW);
        CAnimationBase* pAnim = pMake(nId, aColours, static_cast<BYTE>(pInput[0] >> 4));
        const std::vector<BYTE> aBefore = FuzzSurfaceBytes(
            display.depth.aSurfaces[CVIDOMN_SURFACE_BACK], BACK_WIDTH, BACK_HEIGHT, nBytes, true);
        const size_t nOps = pAnim == nullptr ? 0 : std::min((nInput - HEADER_BYTES) / OP_BYTES, MAX_OPS);
        for (size_t n = 0; n < nOps; n++) {
            const BYTE* a = pInput + HEADER_BYTES + n * OP_BYTES;
            RunOperation(*pAnim, a, aColours, aCodes, nCodes);
            CSingleLock lock(&pArea->m_critSect, TRUE);
            Draw(*pAnim, view, mode, a);
        }
        CheckCanary(szTarget, display, aBefore, nBytes);
        delete pAnim;
    }
    view.FreeWED();
    delete pArea;
    dimm.ReleaseResObject(pWed);
}

// An input of the flags, the id, the colours and the operations.
inline std::vector<BYTE> Seed(BYTE nFlags, WORD nId, const std::vector<std::vector<BYTE>>& aOps)
{
    std::vector<BYTE> a
        = { nFlags, static_cast<BYTE>(nId), static_cast<BYTE>(nId >> 8), 3, 9, 12, 1, 14, 7, 2 };
    for (std::vector<BYTE> op : aOps) {
        op.resize(OP_BYTES, 0);
        a.insert(a.end(), op.begin(), op.end());
    }
    return a;
}

} // namespace fuzz_animation
