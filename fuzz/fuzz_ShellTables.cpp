// The shell's tables from outside data: the input as the 2DA text of a slide list ("SplashSc"),
// shown for 200 game-loop ticks with skips, Print Screen and the frames' redraw count taken from
// the input. A list that ends hands over to a start screen, which selects the slide show again.
// Any table must end in one of the list's ways without a crash: rows are any text, tick counts
// negative, huge or not numbers, thousands of rows. (No display and no start screen here: a list
// that hands over only starts again.)
//
// Seeds (when the first argument is a corpus folder): lists of the layouts the screen's tests use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>

#include "CScreenSplash.h"
#include "CTavrelTessel.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "TempDir.h"
#include "win32/VirtualKeys.h"

namespace {

const int TICKS = 200;

struct SWorld {
    std::unique_ptr<TempDir> pFolder;
    CTavrelTessel* pApp = nullptr;
};

// Made once: an application object (in a folder of its own, so its ini file goes there) without
// a key file.
SWorld& World()
{
    static SWorld* pWorld = [] {
        SWorld* w = new SWorld();
        w->pFolder = std::make_unique<TempDir>();
        Check(chdir(w->pFolder->Path().c_str()) == 0);
        w->pApp = new CTavrelTessel();
        return w;
    }();
    return *pWorld;
}

std::string List(const std::string& sDefault, const std::string& sRows)
{
    return "2DA V1.0\n" + sDefault + "\nRESREF TICKS\n" + sRows;
}

void AddSeeds(const std::string& sCorpus)
{
    const std::string aSeeds[] = {
        List("****", "0 S1 1000\n1 S2 30\n"),
        List("*END", "0 S3 10\n"),
        List("*END", ""),
        List("*END", "0 S1 -5\n1 NOPE 99999999999\n2 S2 x\n"),
        List("****", "0 S1\n1\n2 S2 3 4 5\n"),
    };
    int n = 0;
    for (const std::string& sTable : aSeeds) {
        // 8 control bytes (no input, then a space on tick 1 and a right click on tick 2), the table.
        const std::string sInput = std::string("\x00\x04\x20\x00\x00\x00\x00\x00", 8) + sTable;
        WriteFuzzSeed(sCorpus, "list" + std::to_string(n++), std::vector<BYTE>(sInput.begin(), sInput.end()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    World();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    SWorld& world = World();
    // The first 8 bytes steer the input of the ticks; the rest is the table.
    const size_t nControl = nSize < 8 ? nSize : 8;
    CScreenSplash splash;
    splash.m_tSlides.Parse(
        reinterpret_cast<const char*>(pData + nControl), static_cast<int>(nSize - nControl), FALSE);
    world.pApp->m_pActiveEngine = &splash;
    for (int nTick = 0; nTick < TICKS && !splash.m_bFinished; ++nTick) {
        const BYTE nSteer = nControl > 0 ? pData[nTick % nControl] : 0;
        switch ((nSteer >> (nTick % 4 * 2)) & 3) {
        case 1:
            splash.m_aVirtualKeysFlags[0] = VK_SPACE;
            splash.OnKeyDown(1);
            break;
        case 2:
            splash.OnRButtonDown(0, 0);
            splash.OnRButtonUp(0, 0);
            break;
        case 3:
            splash.m_aVirtualKeysFlags[0] = (nSteer & 0x80) ? VK_SNAPSHOT : 0x38;
            splash.OnKeyDown(1);
            break;
        default:
            break;
        }
        splash.TimerAsynchronousUpdate();
        // The frames draw a new slide twice (no display here: only the count goes down).
        if (splash.m_nRedraw > 0) {
            --splash.m_nRedraw;
        }
        Check(splash.m_nSlide >= -1);
        // One past the last row once a list is done (row 0 is taken even from an empty list).
        Check(splash.m_nSlide <= std::max<SHORT>(splash.m_tSlides.GetHeight(), 1));
    }
    world.pApp->m_pActiveEngine = nullptr;
    return 0;
}
