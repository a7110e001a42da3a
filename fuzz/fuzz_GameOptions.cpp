// Fuzzes the game options: the bytes after the first are the game's ".\Tavrel.ini", read by
// COmnGame::LoadOptions and, on a session's host, by LoadMultiplayerPreferences; the first byte's
// lowest bit makes this machine a session's host (else no session is open), its second bit turns
// 3D acceleration on.
//
// Checked on every input:
//   - every ranged member lies in its range, the multipliers follow the difficulty level, the
//     speed adjustment's states are reset and the battle-music flag set;
//   - the importing option stays one of 1, 3 and 7;
//   - SaveOptions and SaveMultiplayerPreferences write a file from which a fresh record reads the
//     same options and the same preferences.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTestIni.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "TsLog.h"
#include "win32/MessageBox.h"

namespace {

// Installed by LLVMFuzzerInitialize as the message box hook, so a box raised while options load is
// answered with OK at once instead of waiting for a user.
int AnswerBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// Both ends are included. The arguments are unsigned, so a negative setting that slipped through
// fails at the upper end: -5 arrives as 4294967291.
bool InRange(DWORD n, DWORD nLow, DWORD nHigh)
{
    return n >= nLow && n <= nHigh;
}

// Runs after both readings of an input, so it holds for the fuzzed file as well as for the file
// the game wrote itself.
void CheckRanges(const CGameOptions& o)
{
    Check(InRange(o.m_scrollSpeed, 6, 50));
    Check(InRange(o.m_guiFeedBackLevel, 1, 6));
    Check(InRange(o.m_nLocatorFeedbackLevel, 1, 6));
    Check(o.m_nBoredTime != 0);
    Check(InRange(o.m_nCommandSoundsFrequency, 1, 3));
    Check(InRange(o.m_nSelectionSoundsFrequency, 1, 3));
    Check(InRange(o.m_nKeyBoardScrollAmount, 18, 150));
    Check(o.m_nTutorialState <= 1 && o.m_nAttackSounds <= 1 && o.m_bStupidQuickItemStuff <= 1);
    Check(InRange(o.m_nDifficultyLevel, 1, 5));
    // Indexed by level - 1, so level 1 gives -50 and level 5 gives 100. The range check on the
    // level has to come first, as it keeps the index within the five entries.
    static const LONG MULTIPLIERS[] = { -50, -25, 0, 50, 100 };
    Check(o.m_nDifficultyMultiplier == MULTIPLIERS[o.m_nDifficultyLevel - 1]);
    Check(o.m_nMPDifficultyMultiplier == o.m_nDifficultyMultiplier);
    Check(InRange(o.m_nAreaEffectsDensity, 25, 250));
    Check(InRange(o.m_nAreaEffectsRefreshProb, 25, 250));
    // The member is compared as unsigned, so only the upper end needs a test.
    Check(o.m_nTilesPrecachePercent <= 100);
    Check(o.m_bMemoryAccess != 0 || o.m_gore == 0);
    Check(o.m_bBattleMusicPartyOnly == 1);
    for (INT i = 0; i < CGAMEOPTIONS_AUTOMATED_COUNT; i++) {
        Check(o.m_aAutomatedState[i] == CGameOptions::AUTOMATED_STATE_DEFAULTS[i]);
    }
}

// The options SaveOptions writes, and the ones a reader derives from them.
bool SameSaved(const CGameOptions& a, const CGameOptions& b)
{
    // Compared member by member, so an option newly added to the saved set must be added here too.
    // The multiplayer multiplier is left out because CheckRanges already ties it to
    // m_nDifficultyMultiplier.
    return a.m_soundFootStepsOn == b.m_soundFootStepsOn && a.m_scrollSpeed == b.m_scrollSpeed
        && a.m_guiFeedBackLevel == b.m_guiFeedBackLevel && a.m_nLocatorFeedbackLevel == b.m_nLocatorFeedbackLevel
        && a.m_nBoredTime == b.m_nBoredTime && a.m_bAlwaysDither == b.m_bAlwaysDither
        && a.m_displayVerbalText == b.m_displayVerbalText && a.m_nKeyBoardScrollAmount == b.m_nKeyBoardScrollAmount
        && a.m_nCommandSoundsFrequency == b.m_nCommandSoundsFrequency
        && a.m_nSelectionSoundsFrequency == b.m_nSelectionSoundsFrequency
        && a.m_nEffectTextLevel == b.m_nEffectTextLevel && a.m_bInfravision == b.m_bInfravision
        && a.m_bWeatherEnabled == b.m_bWeatherEnabled && a.m_nTutorialState == b.m_nTutorialState
        && a.m_nAttackSounds == b.m_nAttackSounds && a.m_nAutoPauseState == b.m_nAutoPauseState
        && a.m_bAutoPauseCenter == b.m_bAutoPauseCenter && a.m_nDifficultyLevel == b.m_nDifficultyLevel
        && a.m_nDifficultyMultiplier == b.m_nDifficultyMultiplier
        && a.m_bStupidQuickItemStuff == b.m_bStupidQuickItemStuff && a.m_bEnvironmentalAudio == b.m_bEnvironmentalAudio
        && a.m_bRestHealParty == b.m_bRestHealParty && a.m_bTerrainHugging == b.m_bTerrainHugging
        && a.m_bHPOverHead == b.m_bHPOverHead && a.m_bUse3dAnimations == b.m_bUse3dAnimations
        && a.m_bCriticalHitScreenShake == b.m_bCriticalHitScreenShake && a.m_bLowPerformance == b.m_bLowPerformance
        && a.m_bHotkeysOnToolTips == b.m_bHotkeysOnToolTips && a.m_nAreaEffectsDensity == b.m_nAreaEffectsDensity
        && a.m_bDuplicateFloatingText == b.m_bDuplicateFloatingText
        && a.m_nTilesPrecachePercent == b.m_nTilesPrecachePercent && a.m_bPausingMap == b.m_bPausingMap
        && a.m_bExtraFeedback == b.m_bExtraFeedback && a.m_bFilterGames == b.m_bFilterGames
        && a.m_bAllLearnSpellInfo == b.m_bAllLearnSpellInfo && a.m_gore == b.m_gore
        && a.m_bForceDialogPause == b.m_bForceDialogPause;
}

// Holds bytes only, so it has no padding and two records can be compared with memcmp. A wider
// member could bring in padding bytes of unset value and make equal preferences differ.
struct SPreferences {
    BYTE aPermissions[8];
    BYTE nImporting;
};

// Not const: a permission is looked up through the settings' player table.
SPreferences PreferencesOf(CMultiplayerSettings& settings)
{
    SPreferences p;
    for (INT k = 0; k < 8; k++) {
        // Reduced to 0 or 1, so that the byte comparison sees only whether a permission is
        // granted.
        p.aPermissions[k] = settings.GetPermission(-1, k) ? 1 : 0;
    }
    p.nImporting = settings.GetImportingOption();
    return p;
}

std::string s_sFolder;
CTavrelTessel* s_pApp = nullptr;

// Runs at exit. The file goes first because rmdir removes only an empty folder.
void RemoveFolder()
{
    unlink((s_sFolder + "/Tavrel.ini").c_str());
    rmdir(s_sFolder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    CTestIni ranges;
    // Several values lie outside what CheckRanges accepts (-5, 300, a timeout of 0), so the seeds
    // reach the code that corrects them from the start. 65561 is 65536 + 25 and 263 is 256 + 7:
    // both would look valid if cut to their low 16 or 8 bits.
    ranges.Set("Game Options", "Mouse Scroll Speed", -5)
        .Set("Game Options", "Tiles Precache Percent", 300)
        .Set("Game Options", "Area Effects Density", 65561)
        .Set("Game Options", "Difficulty Level", 5)
        .Set("Game Options", "Memory Access", 1)
        .Set("Game Options", "Memory Level", 3)
        .Set("Game Options", "Bored Timeout", 0)
        .Set("Multiplayer", "Default Permissions", "10101010")
        .Set("Multiplayer", "Import Character", 263)
        .Set("Multiplayer", "Pausing Dialog", 1);
    const std::string sRanges = ranges.Text();
    // 0 is no session, 1 a host, 3 a host with 3D acceleration.
    for (BYTE nFirst : { 0, 1, 3 }) {
        std::vector<BYTE> aSeed { nFirst };
        aSeed.insert(aSeed.end(), sRanges.begin(), sRanges.end());
        WriteFuzzSeed(sCorpus, "seed-" + std::to_string(nFirst), aSeed);
    }
    // The flag byte alone: a host reading an empty ini file.
    WriteFuzzSeed(sCorpus, "seed-empty", std::vector<BYTE> { 1 });

    struct stat st;
    std::string sTemplate = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
    sTemplate += "/tavrel-gameoptions-XXXXXX";
    // mkdtemp fills in the X's in place and returns the same buffer, which belongs to a local
    // string; hence the copy into s_sFolder for RemoveFolder.
    const char* szFolder = mkdtemp(sTemplate.data());
    // The ini file is opened by relative path, so the working folder must change before any input
    // runs. The seeds are written earlier, while a relative corpus path still resolves.
    Check(szFolder != nullptr && chdir(szFolder) == 0);
    s_sFolder = szFolder;
    atexit(RemoveFolder);
    PlSetMessageBoxHook(AnswerBox, nullptr);
    s_pApp = new CTavrelTessel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0) {
        return 0;
    }
    // Opening with "wb" empties the file, so nothing saved during the previous input remains.
    FILE* pFile = fopen("Tavrel.ini", "wb");
    Check(pFile != nullptr);
    Check(nSize == 1 || fwrite(pData + 1, 1, nSize - 1, pFile) == nSize - 1);
    // Closing flushes the buffered bytes, which must reach the file before the game reads it.
    Check(fclose(pFile) == 0);
    const BOOL bHost = (pData[0] & 1) != 0;
    s_pApp->cNetwork.m_bSessionOpen = bHost;
    s_pApp->cNetwork.m_bSessionHosting = bHost;
    s_pApp->cVideo.m_b3dAccelerated = (pData[0] & 2) != 0;

    // Declared outside the block because these copies must outlive the first game.
    CGameOptions first;
    SPreferences firstPreferences;
    {
        COmnGame game;
        // The application points at a local object, so the pointer is cleared again before the
        // block ends and the game is destroyed.
        s_pApp->m_pObjectGame = &game;
        game.LoadOptions();
        game.LoadMultiplayerPreferences();
        CheckRanges(game.m_cOptions);
        const BYTE nImporting = game.m_multiplayerSettings.GetImportingOption();
        Check(nImporting == 1 || nImporting == 3 || nImporting == 7);
        game.SaveOptions();
        game.SaveMultiplayerPreferences();
        first = game.m_cOptions;
        firstPreferences = PreferencesOf(game.m_multiplayerSettings);
        s_pApp->m_pObjectGame = nullptr;
    }
    {
        // A new game object, so that matching values must come from the file or the defaults and
        // not from the first game's memory.
        COmnGame again;
        s_pApp->m_pObjectGame = &again;
        again.LoadOptions();
        again.LoadMultiplayerPreferences();
        CheckRanges(again.m_cOptions);
        // "Memory Level" is not written without "Memory Access", nor read: both give 0 then.
        Check(SameSaved(first, again.m_cOptions));
        if (bHost) {
            const SPreferences second = PreferencesOf(again.m_multiplayerSettings);
            Check(memcmp(&firstPreferences, &second, sizeof(second)) == 0);
        }
        s_pApp->m_pObjectGame = nullptr;
    }
    // One process runs many inputs, so the global flag is cleared to keep one input from affecting
    // the next.
    g_bLoggingOn = 0;
    return 0;
}
