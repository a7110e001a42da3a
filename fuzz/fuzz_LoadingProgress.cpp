// The loading-progress screen with arguments from outside: the input is a list of calls, each
// an operation byte and the values it needs, on a 640 x 480 16-bit back surface (system memory, so
// a write past it is caught) with the loading art, bar, counter and font present as loose files:
//   0 start: Update(1, title, 0, 0, show picture, caption, 0, 0, 0, 0, 255)
//   1 progress: Update with the eleven values (done, total, flags and texts) as the frame update
//     passes them, screen on
//   2 end: Update(0, ...)
//   3 ResetProgress
//   4 the per-player records of the six slots (what the other players sent)
//   5 the player panel with six slots taken from the input
//   6 a late progress call with the screen off
// Whatever the values (negative, above the total, a total of 0, huge), nothing is written outside
// the surface and the screen is on exactly between a start and an end.
//
// Seeds (when the first argument is a corpus folder): a load with a start, progress, a waiting
// phase, an all-players call and an end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CEngine.h"
#include "CKeyFixture.h"
#include "CLoadingStatus.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "FontBamBuilder.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "MosBuilder.h"
#include "TempDir.h"
#include "dx/DDraw.h"
#include "win32/TestHooks.h"

namespace {

// Calls per input: each progress call draws the whole screen, so a few are enough to go from a
// start through progress to an end. The set-up's 1 s pause for the sound restart and the 100 ms
// after every progress call pass at once: this thread's sleeps are hooked.
const int MAX_CALLS = 16;
const DWORD FX_SIZE = 256;

// The 2D mode without a window: presenting only counts.
class CFuzzMode : public CVidOmn {
public:
    BOOL Flip(BOOL /*bRenderPointer*/) override
    {
        ++m_nFlips;
        return TRUE;
    }
    int m_nFlips = 0;
};

struct SWorld {
    std::unique_ptr<TempDir> pFolder;
    CTavrelTessel* pApp = nullptr;
    CFuzzMode* pMode = nullptr;
    CEngine* pEngine = nullptr;
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
};

void WriteFile(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    Check(pFile != nullptr);
    if (!aBytes.empty()) {
        Check(fwrite(aBytes.data(), 1, aBytes.size(), pFile) == aBytes.size());
    }
    fclose(pFile);
}

BamFrameSpec Block(WORD w, WORD h, SHORT x, SHORT y)
{
    BamFrameSpec frame;
    frame.nWidth = w;
    frame.nHeight = h;
    frame.nCentreX = static_cast<SHORT>(-x);
    frame.nCentreY = static_cast<SHORT>(-y);
    frame.aPixels.assign(size_t(w) * h, 2);
    frame.eStore = BamFrameSpec::PLAIN;
    return frame;
}

// Made once and kept for the life of the process: the application object in a folder of its own
// (its ini file and loose files go there), the art as loose files, a 2D mode with memory
// surfaces and an engine that uses it.
SWorld& World()
{
    static SWorld* pWorld = [] {
        SWorld* w = new SWorld();
        w->pFolder = std::make_unique<TempDir>();
        Check(chdir(w->pFolder->Path().c_str()) == 0);
        Check(mkdir("override", 0700) == 0);
        CKeyFixture key;
        key.AddArchive("data\\NONE.bif", 0, 0x001);
        WriteFile("Tessel.key", key.Build());
        BamBuilder bar;
        std::vector<WORD> aFrames;
        for (int f = 0; f < 10; ++f) {
            aFrames.push_back(bar.AddFrame(Block(10, 10, static_cast<SHORT>(20 + 30 * f), 300)));
        }
        bar.AddSequence(aFrames);
        WriteFile("override/LOADBAR.BAM", bar.Bam());
        BamBuilder counter;
        counter.AddSequence(
            { counter.AddFrame(Block(10, 10, 500, 300)), counter.AddFrame(Block(10, 10, 500, 300)) });
        counter.AddSequence({ counter.AddFrame(Block(10, 10, 560, 300)) });
        WriteFile("override/LOADCNTR.BAM", counter.Bam());
        WriteFile("override/STONESML.BAM", FontBamBuilder::Box().Bam());
        WriteFile("override/GPROGBAR.MOS", MosBuilder::M640().Bytes());
        for (const char* szName : { "GTRSK001", "GTRSK002", "GTRSK003", "GTRSK004", "GTRSK005", "GTRSK006",
                 "GTRSPSK", "GTRSPSK2", "GTRSPBG", "GTRSPBAR", "GTRSPCAP" }) {
            WriteFile(std::string("override/") + szName + ".MOS", MosBuilder(100, 30, 64, 7).Bytes());
        }

        w->pApp = new CTavrelTessel();
        w->pApp->cDimm.AddDirectory(CString(".\\override\\"), FALSE);
        w->pApp->CTessel::Init();

        Check(DirectDrawCreate(nullptr, &w->pDraw, nullptr) == DD_OK);
        Check(w->pDraw->SetDisplayMode(640, 480, 16) == DD_OK);
        w->aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(w->pDraw, 640, 480);
        w->aSurfaces[CVIDOMN_SURFACE_FX] = FuzzMakeSurface(w->pDraw, FX_SIZE, FX_SIZE);
        w->pMode = new CFuzzMode();
        DDPIXELFORMAT format;
        memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
        w->pMode->SetPixelFormat(format);
        w->pMode->m_dwColorKey = w->pMode->m_dwGBitMask;
        DDCOLORKEY colorKey = { w->pMode->m_dwColorKey, w->pMode->m_dwColorKey };
        w->aSurfaces[CVIDOMN_SURFACE_FX]->SetColorKey(DDCKEY_SRCBLT, &colorKey);
        w->pMode->pSurfaces = w->aSurfaces;
        w->pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
        w->pApp->cVideo.m_nBitsPerPixel = 16;
        w->pEngine = new CEngine();
        w->pEngine->pVidMode = w->pMode;
        w->pApp->m_pActiveEngine = w->pEngine;
        return w;
    }();
    return *pWorld;
}

// Reads the input's values in order; 0 once it is used up.
class CReader {
public:
    CReader(const uint8_t* pData, size_t nSize)
        : m_pData(pData)
        , m_nSize(nSize)
    {
    }
    bool More() const { return m_nPos < m_nSize; }
    BYTE Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    LONG Long()
    {
        DWORD n = 0;
        for (int i = 0; i < 4; ++i) {
            n |= static_cast<DWORD>(Byte()) << (8 * i);
        }
        return static_cast<LONG>(n);
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

void AddSeeds(const std::string& sCorpus)
{
    std::vector<BYTE> a;
    auto op = [&a](BYTE n) { a.push_back(n); };
    auto value = [&a](LONG n) {
        for (int i = 0; i < 4; ++i) {
            a.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
        }
    };
    // start (title 9886, picture 1, caption 9885)
    op(0);
    value(9886);
    op(1);
    value(9885);
    // progress 2,500,000 of 5,000,000; then waiting; then all players with a count-down
    for (int n = 0; n < 3; ++n) {
        op(1);
        value(9886);
        value(n == 0 ? 2500000 : 50);
        value(n == 0 ? 5000000 : 100);
        op(n == 1 ? 1 : 0); // waiting
        value(9001);
        op(n == 2 ? 1 : 0); // all players
        op(n == 2 ? 1 : 0); // host count-down
        value(17);
    }
    op(2);
    WriteFuzzSeed(sCorpus, "load", a);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The set-up restarts the sound: on the null back-ends.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    World();
    // After the set-up, which puts the platform's test hooks back to their defaults.
    PlHookSleep(TRUE);
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    SWorld& world = World();
    CTavrelTessel& app = *world.pApp;
    CLoadingStatus& loading = app.m_cLoadingStatus;
    CReader in(pData, nSize);
    for (int nCall = 0; nCall < MAX_CALLS && in.More(); ++nCall) {
        const BYTE nOp = static_cast<BYTE>(in.Byte() % 7);
        switch (nOp) {
        case 0: {
            const STRREF strrefTitle = static_cast<STRREF>(in.Long());
            const BYTE bPicture = in.Byte();
            const STRREF strrefCaption = static_cast<STRREF>(in.Long());
            app.m_cProgressBar.m_bShowing = 1;
            loading.Update(1, strrefTitle, 0, 0, bPicture, strrefCaption, 0, 0, 0, 0, 255);
            Check(loading.m_bActive == 1);
            break;
        }
        case 1:
        case 6: {
            const STRREF strrefTitle = static_cast<STRREF>(in.Long());
            const LONG nDone = in.Long();
            const LONG nTotal = in.Long();
            const BYTE bWaiting = in.Byte();
            const STRREF strrefWaiting = static_cast<STRREF>(in.Long());
            const BYTE bAllPlayers = in.Byte();
            const BYTE bCountDown = in.Byte();
            const LONG nSeconds = in.Long();
            const BYTE bShowing = app.m_cProgressBar.m_bShowing;
            if (nOp == 6) {
                app.m_cProgressBar.m_bShowing = 0;
            }
            const BOOL bWasActive = loading.m_bActive;
            loading.Update(1, strrefTitle, nDone, nTotal, 0, 0, bWaiting, strrefWaiting, bAllPlayers,
                bCountDown, nSeconds);
            // Nothing done of nothing (after large counts are divided by 1,000) is the start call:
            // it turns the screen on, shown or not. Any other progress leaves it as it was.
            const BOOL bLarge = nTotal > CLoadingStatus::LARGE_COUNT;
            const BOOL bStart = (bLarge ? nDone / 1000 : nDone) == 0 && (bLarge ? nTotal / 1000 : nTotal) == 0;
            Check(loading.m_bActive == (bStart ? 1 : bWasActive));
            app.m_cProgressBar.m_bShowing = bShowing;
            break;
        }
        case 2:
            loading.Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            app.m_cProgressBar.m_bShowing = 0;
            Check(loading.m_bActive == 0);
            break;
        case 3:
            loading.ResetProgress();
            break;
        case 4:
            for (SHORT nSlot = 0; nSlot < CPROGRESSBAR_MAX_PLAYERS; ++nSlot) {
                app.m_cProgressBar.SetRemoteStatus(nSlot, in.Byte());
                app.m_cProgressBar.SetRemoteProgress(nSlot, in.Long());
                app.m_cProgressBar.SetRemoteTarget(nSlot, in.Long());
                app.m_cProgressBar.SetRemoteValue(nSlot, in.Long());
            }
            break;
        case 5: {
            CLoadingStatus::SPlayerSlot aSlots[CLoadingStatus::NUM_PLAYER_SLOTS];
            for (CLoadingStatus::SPlayerSlot& slot : aSlots) {
                slot.bPresent = in.Byte() & 1;
                slot.bWaiting = in.Byte() & 1;
                slot.nDone = in.Long();
                slot.nTotal = in.Long();
                slot.sName.Format("P%d", static_cast<int>(in.Byte()));
            }
            const POINT ptFrame = { 0, 0 };
            loading.DrawPlayerPanel(world.pMode, ptFrame, aSlots);
            break;
        }
        }
    }
    // The hooked sleeps are recorded; a long run would keep them all.
    PlClearHookedSleeps();
    return 0;
}
