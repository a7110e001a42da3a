// The shell's tables from outside data. The input (after 8 control bytes) is the 2DA text of
//   - a slide list ("SplashSc"), shown for 200 game-loop ticks with skips, Print Screen and the
//     frames' redraw count taken from the control bytes. A list that ends hands over to a start
//     screen, which selects the slide show again. Any table must end in one of the list's ways
//     without a crash: rows are any text, tick counts negative, huge or not numbers, thousands of
//     rows. (No display and no start screen here: a list that hands over only starts again.)
//   - the song list and the channel table ("SongList", "SNDCHANN"), read by the application when
//     the mixer is set up on a device in memory: at most 100 songs reach the mixer, every
//     channel's volume stays within 0 to 100;
//   - a movie's subtitle table: its track stepped 300 decoder steps and started again, the
//     current text always one of the track's;
//   - the movie-sound table ("MVESND"): the seen-movies list from an ini that names its rows, and
//     the movie screen's replacement look-up for them (no archive here: the look-up ends at the
//     movie's archive).
//
// Seeds (when the first argument is a corpus folder): lists of the layouts the screens' tests use,
// song and channel lists, subtitle and movie-sound tables.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>

#include "CMovieSubtitles.h"
#include "COmnGame.h"
#include "CScreenSplash.h"
#include "CSoundChannel.h"
#include "CSoundMixer.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "FakeDirectSound.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "dx/DSoundTestHooks.h"
#include "win32/Ini.h"
#include "win32/VirtualKeys.h"

namespace {

const int TICKS = 200;

const char* const SUBTITLES = "SUBMOV";
const char* const MOVIES_SECTION = "MOVIES";

struct SWorld {
    CFuzzRuleSet* pSet = nullptr;
    CTavrelTessel* pApp = nullptr;
    COmnGame* pGame = nullptr;
    CTavrelProjector* pProjector = nullptr;
};

// Made once: the game's application object on a data set of loose tables (the folder is the
// current one, so the screenshots go there), a game object for the rule tables and a movie
// screen.
SWorld& World()
{
    static SWorld* pWorld = [] {
        SWorld* w = new SWorld();
        w->pSet = new CFuzzRuleSet({ "SongList", "SNDCHANN", SUBTITLES }, {});
        Check(chdir(w->pSet->Folder().c_str()) == 0);
        w->pApp = g_pTavrelTessel;
        Check(w->pApp != nullptr);
        w->pGame = new COmnGame();
        w->pApp->m_pObjectGame = w->pGame;
        w->pProjector = new CTavrelProjector();
        return w;
    }();
    return *pWorld;
}

void ShowSlides(SWorld& world, const uint8_t* pData, size_t nControl, const char* pText, int nText)
{
    CScreenSplash splash;
    splash.m_tSlides.Parse(pText, nText, FALSE);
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
}

// The mixer set up on a device in memory reads the song list and the channel table through the
// application, then is taken down again.
void LoadSongs(SWorld& world, const uint8_t* pText, size_t nText)
{
    world.pSet->WriteTable("SongList", pText, nText);
    world.pSet->WriteTable("SNDCHANN", pText, nText);
    CSoundMixer& mixer = world.pApp->cSoundMixer;
    {
        FakeDirectSound fake;
        fake.Install();
        if (mixer.Initialize(world.pApp->GetWnd(), 8, 21)) {
            Check(mixer.m_nNumSongs >= 0 && mixer.m_nNumSongs <= 100);
            for (INT nChannel = 0; nChannel < 21; ++nChannel) {
                const CSoundChannel* pChannel = mixer.GetChannel(nChannel);
                Check(pChannel == nullptr || (pChannel->m_nVolume >= 0 && pChannel->m_nVolume <= 100));
            }
        }
        mixer.CleanUp();
        PlResetDSoundTestHooks();
    }
}

// The subtitle track of a movie whose subtitle table is the input.
void StepSubtitles(SWorld& world, const uint8_t* pText, size_t nText)
{
    world.pSet->WriteTable(SUBTITLES, pText, nText);
    SUBTITLE_ENTRY* pEntries = CTavrelProjector::LoadSubtitles(CResRef(SUBTITLES));
    // The track's texts: one entry per row of the table, then the closing one.
    C2DArray table;
    table.Load(CResRef(SUBTITLES));
    const INT nEntries = pEntries != nullptr ? std::max<INT>(table.GetHeight(), 0) + 1 : 0;
    Check(pEntries == nullptr || (pEntries[nEntries - 1].nCount == 0 && pEntries[nEntries - 1].sText.IsEmpty()));
    std::vector<std::string> aTexts { std::string() };
    for (INT i = 0; i < nEntries; ++i) {
        aTexts.push_back(static_cast<const char*>(pEntries[i].sText));
    }
    CMovieSubtitles track(pEntries);
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (int nStep = 0; nStep < 300; ++nStep) {
            track.Advance();
            const std::string sText = static_cast<const char*>(track.GetCurrentText());
            Check(std::find(aTexts.begin(), aTexts.end(), sText) != aTexts.end());
        }
        track.Reset();
        Check(track.GetCurrentText().IsEmpty());
    }
}

// The movie-sound table: seen movies from an ini naming its first rows, and the movie screen's
// look-up of each.
void LookUpMovieSounds(SWorld& world, const char* pText, int nText)
{
    C2DArray& table = world.pGame->m_ruleTables.m_tMVESND;
    table.Parse(pText, nText, FALSE);
    const char* szIni = world.pApp->GetIniFileName();
    WritePrivateProfileString(MOVIES_SECTION, NULL, NULL, szIni);
    std::vector<CString> aNames;
    for (INT nRow = 0; nRow < table.GetHeight() && nRow < 8; ++nRow) {
        const CString sName = table.m_aRowNames[static_cast<size_t>(nRow)];
        if (!sName.IsEmpty() && sName.Find('=') < 0 && sName.Find('[') < 0 && sName.Find(';') < 0) {
            aNames.push_back(sName);
            WritePrivateProfileString(MOVIES_SECTION, sName, (nRow & 1) != 0 ? "0" : "1", szIni);
        }
    }
    CStringList* pSeen = world.pApp->GetSeenMovies();
    for (POSITION pos = pSeen->GetHeadPosition(); pos != NULL;) {
        const CString sMovie = pSeen->GetNext(pos);
        Check(world.pApp->IsMovieName(sMovie));
    }
    delete pSeen;
    for (const CString& sName : aNames) {
        world.pProjector->AddMovie(CResRef(sName), FALSE);
    }
    WritePrivateProfileString(MOVIES_SECTION, NULL, NULL, szIni);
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
    const std::string aTables[] = {
        "2DA V1.0\n****\nLABEL RESOURCE\n0 NONE ****\n1 DAY SONGDAY\n2 NIGHT SONGNGT\n",
        "2DA V1.0\n0\nVOLUME\n0 100\n1 50\n2 150\n3 -4\n4 x\n",
        "2DA V1.0\n0\nFRAME STRREF\n0 5 7\n1 0 8\n2 9 9\n3 12 99999\n",
        "2DA V1.0\n****\nOVERRIDE SOUND_OVERRIDE\nINTRO OTHER S2\nOUTRO **** ****\nX Y\n",
    };
    int n = 0;
    for (const std::string& sTable : aTables) {
        const std::string sInput = std::string(8, '\0') + sTable;
        WriteFuzzSeed(sCorpus, "table" + std::to_string(n++), std::vector<BYTE>(sInput.begin(), sInput.end()));
    }
    n = 0;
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
    // The first 8 bytes steer the input of the slide show's ticks; the rest is the table.
    const size_t nControl = nSize < 8 ? nSize : 8;
    const uint8_t* pText = pData + nControl;
    const size_t nText = nSize - nControl;
    const char* szText = reinterpret_cast<const char*>(pText);
    ShowSlides(world, pData, nControl, szText, static_cast<int>(nText));
    LoadSongs(world, pText, nText);
    StepSubtitles(world, pText, nText);
    LookUpMovieSounds(world, szText, static_cast<int>(nText));
    return 0;
}
