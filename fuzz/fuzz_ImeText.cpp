// Fuzzes the texts an input method hands over, as the input-method window takes them. The bytes are
//   [0]     options: bit 0 code page 932 (else 1252), bit 1 Japanese, bit 2 Chinese (else
//           English), bit 3 the conversion mode can be read, bit 4 a description is given,
//           bit 5 the result has its clause
//   [1]     candidate count (low 4 bits), the list's index (high 4 bits: list 0..15)
//   [2]     page start, [3] page size
//   then zero-separated UTF-8 pieces: the composition, the result, the description, and the
//   candidates (in the code page's bytes); the whole rest is also read as a raw candidate block.
//
// The window then draws the texts (the composition and a candidate page of any bytes) with the
// IMEUI mosaic and the box font onto a small memory surface at 16, 24 and 32 bits, at a place
// taken from bytes [2] and [3].
//
// Checked on every input (ASan checks every read and write):
//   - the conversion to either code page never gives more bytes than the UTF-8 had;
//   - the window's composition and result are the conversion of what was handed over;
//   - a candidate page is the page's entries formatted by the plain rule, and no page is
//     formatted from a list that does not exist;
//   - the mode name is at most 12 bytes, and empty while the conversion mode cannot be read;
//   - the draw changes no pixel outside the window's rectangle, gives back the font's demand and
//     leaves the back surface unlocked.
#include "FuzzTessel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CEngine.h"
#include "CImeUI.h"
#include "CResCell.h"
#include "CResMosaic.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "FontBamBuilder.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "MosBuilder.h"
#include "win32/Imm.h"
#include "win32/TestHooks.h"

namespace {

CFuzzTessel* s_pApp = nullptr;

const LONG SURFACE_WIDTH = 320;
const LONG SURFACE_HEIGHT = 120;
const DWORD FX_SIZE = 256;

// The display the window draws on: a 2D mode whose back surface is SURFACE_WIDTH x
// SURFACE_HEIGHT, with its FX surface, one pair of memory surfaces per depth; the IMEUI mosaic
// and the box font placed as resources. Made once, kept for the life of the process.
struct SDisplay {
    CEngine* pEngine = nullptr;
    CVidOmn* pMode = nullptr;
    SFuzzDepth aDepths[3];
    CPlaced<CResMosaic>* pBackground = nullptr;
    CPlaced<CResCell>* pFont = nullptr;
};

SDisplay& Display()
{
    static SDisplay* pDisplay = [] {
        SDisplay* d = new SDisplay();
        d->pMode = new CVidOmn();
        d->pEngine = new CEngine();
        d->pEngine->pVidMode = d->pMode;
        s_pApp->m_pActiveEngine = d->pEngine;
        const int aBits[3] = { 16, 24, 32 };
        for (int i = 0; i < 3; ++i) {
            SFuzzDepth& depth = d->aDepths[i];
            depth.pDraw = FuzzMakeDraw(static_cast<DWORD>(aBits[i]));
            depth.aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(depth.pDraw, SURFACE_WIDTH, SURFACE_HEIGHT);
            depth.aSurfaces[CVIDOMN_SURFACE_FX] = FuzzMakeSurface(depth.pDraw, FX_SIZE, FX_SIZE);
        }
        const std::vector<BYTE> aMos = MosBuilder::ImeUI().Bytes();
        d->pBackground = new CPlaced<CResMosaic>(aMos.data(), aMos.size());
        d->pBackground->MarkLoaded();
        const std::vector<BYTE> aBam = FontBamBuilder::Box().Bam();
        d->pFont = new CPlaced<CResCell>(aBam.data(), aBam.size());
        d->pFont->MarkLoaded();
        d->pFont->m_bCopyTables = FALSE;
        return d;
    }();
    return *pDisplay;
}

void UseDepth(int nIndex)
{
    SDisplay& d = Display();
    FuzzUseSurfaces(s_pApp, d.pMode, d.aDepths[nIndex], 16 + 8 * nIndex);
}

// The back surface's bytes, row after row; with bFill first written with a canary pattern.
std::vector<BYTE> BackBytes(int nBytes, bool bFill)
{
    return FuzzSurfaceBytes(
        Display().pMode->pSurfaces[CVIDOMN_SURFACE_BACK], SURFACE_WIDTH, SURFACE_HEIGHT, nBytes, bFill);
}

// The window drawn with the texts at the place the bytes give, at every depth.
void DrawWindow(CImeUI& ime, BYTE nX, BYTE nY)
{
    SDisplay& d = Display();
    CVidMosaic background;
    background.SetRes(d.pBackground);
    CVidFont font;
    font.m_cResCell.m_pRes = d.pFont;
    ime.m_pImeUI = &background;
    // The 200 x 60 window lies inside the surface for some places and reaches past each edge for
    // others.
    const CRect rWindow(static_cast<int>(nX % 240) - 60, static_cast<int>(nY % 140) - 40,
        static_cast<int>(nX % 240) + 140, static_cast<int>(nY % 140) + 20);
    const bool bInside = rWindow.left >= 0 && rWindow.top >= 0 && rWindow.right <= SURFACE_WIDTH
        && rWindow.bottom <= SURFACE_HEIGHT;
    for (int i = 0; i < 3; ++i) {
        UseDepth(i);
        const int nBytes = 2 + i;
        const std::vector<BYTE> aBefore = BackBytes(nBytes, true);
        const LONG nDemands = d.pFont->GetDemands();
        ime.Render(rWindow, rWindow, &font, FALSE);
        Check(d.pFont->GetDemands() == nDemands);
        Check(d.pMode->m_SurfaceDesc.lpSurface == nullptr);
        const std::vector<BYTE> aAfter = BackBytes(nBytes, false);
        // A window wholly on the surface shows at least its background.
        Check(!bInside || aAfter != aBefore);
        for (LONG y = 0; y < SURFACE_HEIGHT; y++) {
            for (LONG x = 0; x < SURFACE_WIDTH; x++) {
                if (!rWindow.PtInRect(CPoint(x, y))) {
                    const size_t n = (static_cast<size_t>(y) * SURFACE_WIDTH + static_cast<size_t>(x))
                        * static_cast<size_t>(nBytes);
                    Check(memcmp(&aBefore[n], &aAfter[n], static_cast<size_t>(nBytes)) == 0);
                }
            }
        }
    }
    ime.m_pImeUI = nullptr;
    font.m_cResCell.m_pRes = nullptr;
    background.SetRes(nullptr);
}

std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}

// The page straight from the rule: entries dwStart .. dwStart + size - 1 (5 when the size is 0),
// ending at the count, each "n:text  " numbered from 1.
std::string ExpectedPage(const std::vector<const char*>& candidates, DWORD dwStart, DWORD dwSize)
{
    std::string sPage;
    const uint64_t nEnd = static_cast<uint64_t>(dwStart) + (dwSize == 0 ? 5 : dwSize);
    int nNumber = 1;
    for (uint64_t i = dwStart; i < nEnd && i < candidates.size(); ++i, ++nNumber) {
        sPage += std::to_string(nNumber) + ":" + candidates[i] + "  ";
    }
    return sPage;
}

std::vector<BYTE> Seed(BYTE nOptions, BYTE nCandidates, BYTE nStart, BYTE nSize, const std::vector<std::string>& pieces)
{
    std::vector<BYTE> seed = { nOptions, nCandidates, nStart, nSize };
    for (const std::string& s : pieces) {
        seed.insert(seed.end(), s.begin(), s.end());
        seed.push_back(0);
    }
    return seed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    s_pApp = new CFuzzTessel;
    Display();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    WriteFuzzSeed(sCorpus, "japanese", Seed(0x2B, 3, 0, 0, { "\xE3\x81\x8B", "\xE6\xBC\xA2", "", "a", "bc", "\x8A\xBF" }));
    WriteFuzzSeed(sCorpus, "chinese", Seed(0x1D, 7, 5, 0, { "ni", "\xE4\xBD\xA0", "ABCDEFG", "a", "b", "c", "d", "e", "f", "g" }));
    WriteFuzzSeed(sCorpus, "western", Seed(0x00, 1, 0, 3, { "a\xC3\xA9\xFF", "x\xE3\x81", "", std::string(100, 'x') }));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4) {
        return 0;
    }
    const BYTE nOptions = pData[0];
    const UINT nCodePage = (nOptions & 1) != 0 ? 932 : 1252;
    const WORD nLangId = (nOptions & 2) != 0 ? 0x411 : (nOptions & 4) != 0 ? 0x804 : 0x409;
    const BOOL bClause = (nOptions & 0x20) != 0;
    const DWORD nCandidates = pData[1] & 0x0F;
    const DWORD dwList = pData[1] >> 4;

    std::vector<std::string> pieces;
    std::string sPiece;
    for (size_t i = 4; i < nSize; ++i) {
        if (pData[i] == 0) {
            pieces.push_back(sPiece);
            sPiece.clear();
        } else {
            sPiece += static_cast<char>(pData[i]);
        }
    }
    pieces.push_back(sPiece);
    pieces.resize(3 + nCandidates);

    PlResetTestHooks();
    PlHookImeContext(1);
    PlHookCodePage(nCodePage);
    PlHookLanguageId(nLangId);
    if ((nOptions & 8) != 0) {
        PlHookImeConversionStatus(pData[2], 0);
    }
    PlHookImeDescription((nOptions & 0x10) != 0 ? pieces[2].c_str() : nullptr);
    std::vector<const char*> candidates;
    for (DWORD i = 0; i < nCandidates; ++i) {
        candidates.push_back(pieces[3 + i].c_str());
    }
    PlHookImeCandidateList(dwList, candidates.data(), nCandidates, pData[2], pData[3]);

    for (UINT nPage : { 932u, 1252u }) {
        for (int i = 0; i < 2; ++i) {
            const std::string sConverted = PlConvertFromUtf8(pieces[i].data(), pieces[i].size(), nPage);
            Check(sConverted.size() <= pieces[i].size());
        }
    }

    CImeUI ime;
    PlHookImeText(GCS_COMPSTR, pieces[0].c_str());
    ime.OnImeComposition(NULL, 0, GCS_COMPSTR);
    Check(Str(ime.GetCompositionText()) == PlConvertFromUtf8(pieces[0].data(), pieces[0].size(), nCodePage));
    PlHookImeText(GCS_RESULTSTR, pieces[1].c_str());
    ime.OnImeComposition(NULL, 0, GCS_RESULTSTR | (bClause ? GCS_RESULTCLAUSE : 0));
    const std::string sResult = PlConvertFromUtf8(pieces[1].data(), pieces[1].size(), nCodePage);
    Check(Str(ime.GetResultText()) == sResult);
    if (!sResult.empty() && bClause) {
        Check(ime.GetCompositionText().IsEmpty());
    }

    // Every list index the notification can name; only the hooked one gives a page.
    for (DWORD dwNamed : { dwList, (dwList + 1) % 16 }) {
        Check(ime.OnImeNotify(NULL, IMN_OPENCANDIDATE, static_cast<LPARAM>(1u << dwNamed)));
        const std::string sPage = Str(ime.GetCandidateText());
        if (dwNamed != dwList || nCandidates == 0) {
            Check(sPage.empty());
            Check((ime.m_dwImeFlags & 2) == 0);
        } else {
            Check(sPage == ExpectedPage(candidates, pData[2], pData[3]));
            Check((ime.m_dwImeFlags & 2) != 0);
        }
    }
    Check(ime.OnImeNotify(NULL, IMN_CLOSECANDIDATE, 0));
    Check(ime.GetCandidateText().IsEmpty());

    const std::string sMode = Str(ime.GetImeModeName(NULL));
    Check(sMode.size() <= 12);
    if ((nOptions & 8) == 0) {
        Check(sMode.empty());
    }

    // The raw bytes as a candidate block.
    const std::string sRaw = Str(CImeUI::FormatCandidateList(pData + 4, static_cast<DWORD>(nSize - 4)));
    Check(sRaw.empty() || sRaw.compare(0, 2, "1:") == 0);

    // Any composition and candidate bytes drawn (the window reads them as it finds them).
    ime.m_strComposition = CString(pieces[0].data(), static_cast<int>(pieces[0].size()));
    ime.m_strCandidates = CString(sRaw.empty() ? pieces[1].data() : sRaw.data(),
        static_cast<int>(sRaw.empty() ? pieces[1].size() : sRaw.size()));
    DrawWindow(ime, pData[2], pData[3]);

    ime.OpenIme(NULL);
    Check(ime.GetCompositionText().IsEmpty() && ime.GetResultText().IsEmpty());
    ime.CloseIme(NULL);
    return 0;
}
