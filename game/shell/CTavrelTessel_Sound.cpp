// CTavrelTessel: the sound, music, movie, loading-progress and disc-prompt hooks.
//
// The sound mixer, the movie player, the resource manager and the base synchronous update ask
// these for the game's sound set-up, and let the application draw the loading screen and the
// disc-swap overlay. Slot 22 runs on the game-loop thread or the main thread (the loading screen
// locks itself); the sound hooks run inside the mixer's own calls; ini accesses need no lock.
#include "CTavrelTessel.h"

#include <cstring>
#include <vector>

#include "C2DArray.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CScreenChapter.h"
#include "CSoundChannel.h"
#include "STR_RES.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CStringList.h"
#include "win32/Files.h"
#include "win32/Ini.h"

namespace {

// Talk-table texts of the disc prompt: its first line, the text before the disc number and the
// text after it.
const STRREF STRREF_DISC_LINE1 = 20714;
const STRREF STRREF_DISC_BEFORE = 20715;
const STRREF STRREF_DISC_AFTER = 20716;

// The mixer's most songs.
const INT MAX_SONGS = 100;
// Area units that make a pan of 100.
const INT PAN_SCALE = 1024;
// The game's sound channels.
const BYTE NUM_SOUND_CHANNELS = 21;
// The cut-scene input mode, in which voices are not dimmed.
const DWORD INPUT_MODE_CUTSCENE = 0x1016E;
// Resource type of a movie.
const WORD RESTYPE_MOVIE = 2;

// The ini section of the movies seen, and the most key-name bytes read from it.
const char* const MOVIES_SECTION = "MOVIES";
const DWORD MOVIES_KEYS_SIZE = 4096;


} // namespace

void CTavrelTessel::UpdateProgressBar(BYTE bActive, LONG nStatusA, LONG nActionProgress, LONG nActionTarget,
    BYTE bStatusA, LONG nStatusB, BYTE bStatusB, LONG nStatusC, BYTE bWaiting, BYTE bStatusC, LONG nWaitNumber)
{
    if (bActive == 1) {
        m_cProgressBar.m_bShowing = 1;
        m_cProgressBar.m_bStatusA = bStatusA;
    }
    // The loading screen draws (it locks itself).
    m_cLoadingStatus.Update(bActive, static_cast<STRREF>(nStatusA), nActionProgress, nActionTarget, bStatusA,
        static_cast<STRREF>(nStatusB), bStatusB, static_cast<STRREF>(nStatusC), bWaiting, bStatusC, nWaitNumber);
    if (bActive == 0) {
        m_cProgressBar.Initialize();
        m_cProgressBar.m_bShowing = 0;
        m_cProgressBar.m_bStatusA = bStatusA;
    }
}

void CTavrelTessel::RestoreProgressBar(BOOL bRestore)
{
    m_cLoadingStatus.m_bReactivate = bRestore;
}

void CTavrelTessel::DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent)
{
    m_cSwitchCDStatus.Display(bShow, bDraw, nDisc, &sDrive, bPresent);
}

void CTavrelTessel::RestoreDiscSwapPrompt(BOOL bRestore)
{
    m_cSwitchCDStatus.m_bReactivate = bRestore;
}

BYTE CTavrelTessel::GetNumSoundChannels()
{
    return NUM_SOUND_CHANNELS;
}

LONG CTavrelTessel::MovieAttenuation(LONG nMovieVolume)
{
    // Hundredths of a decibel: 0 at full volume, -10000 (silence) at 0.
    LONG nBelowFull = nMovieVolume - 100;
    return -(nBelowFull * nBelowFull);
}

LONG CTavrelTessel::GetSoundAttenuation()
{
    return MovieAttenuation(m_pObjectGame != NULL ? m_pObjectGame->GetOptions().m_soundMovieVolume : 100);
}

void CTavrelTessel::ApplyVolumeSettings()
{
    if (m_pObjectGame != NULL) {
        m_pObjectGame->ApplyVolumeSettings();
    }
}

void CTavrelTessel::GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter)
{
    STR_RES str;
    m_cTlkTable.Fetch(STRREF_DISC_LINE1, str);
    sLine1 = str.szText;
    m_cTlkTable.Fetch(STRREF_DISC_BEFORE, str);
    sBefore = str.szText;
    m_cTlkTable.Fetch(STRREF_DISC_AFTER, str);
    sAfter = str.szText;
}

INT CTavrelTessel::ReadSongList(const C2DArray& tSongList, std::vector<CString>& aNames, std::vector<BOOL>& aNamed)
{
    aNames.clear();
    aNamed.clear();
    INT nRows = tSongList.GetHeight();
    if (nRows > MAX_SONGS) {
        // The mixer takes at most 100 songs; a longer table must not stop the program.
        if (g_bLoggingOn) {
            g_logLine.Format("SongList has %d rows; the first %d songs are used\n", nRows, MAX_SONGS);
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        nRows = MAX_SONGS;
    }
    for (INT nRow = 0; nRow < nRows; nRow++) {
        const CString& sName = tSongList.GetAtPoint(CPoint(1, nRow));
        BOOL bNamed = sName != tSongList.GetDefault();
        aNames.push_back(bNamed ? sName : CString());
        aNamed.push_back(bNamed);
    }
    return nRows;
}

void CTavrelTessel::LoadSongList()
{
    C2DArray tSongList;
    tSongList.Load(CResRef("SongList"));
    std::vector<CString> aNames;
    std::vector<BOOL> aNamed;
    INT nSongs = ReadSongList(tSongList, aNames, aNamed);

    CString sMusic;
    if (m_cAliases.Resolve(CString("hd0:\\music"), sMusic)) {
        DWORD dwAttributes = GetFileAttributes(sMusic);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            cSoundMixer.SetMusicDirectory(sMusic);
        }
    }

    if (nSongs > 0) {
        // A row without a name is an entry without a song.
        std::vector<const char*> apszNames(nSongs);
        for (INT nSong = 0; nSong < nSongs; nSong++) {
            apszNames[nSong] = aNamed[nSong] ? static_cast<const char*>(aNames[nSong]) : NULL;
        }
        cSoundMixer.LoadSongList(nSongs, apszNames.data());
    }

    C2DArray tChannels;
    tChannels.Load(CResRef("SNDCHANN"));
    cSoundMixer.SetPanScale(PAN_SCALE);
    for (INT nChannel = 0; nChannel < NUM_SOUND_CHANNELS; nChannel++) {
        CSoundChannel* pChannel = cSoundMixer.GetChannel(nChannel);
        if (pChannel == NULL) {
            continue;
        }
        BOOL bInterrupt = nChannel == 0 || (nChannel >= 6 && nChannel <= 12);
        pChannel->SetType(bInterrupt ? CSoundChannel::TYPE_INTERRUPT : CSoundChannel::TYPE_NORMAL);
        // The channel keeps its volume for a value outside 0 to 100.
        pChannel->SetVolume(tChannels.GetIntAtPoint(CPoint(0, nChannel)));
    }

    // The sound device was just made again: the chapter screen's sequence cannot go on.
    if (m_pEngineChapter != NULL && m_pActiveEngine == m_pEngineChapter) {
        m_pEngineChapter->RestartIfShowing();
    }
}

BOOL CTavrelTessel::CheckSoundEnvironment(int nChannel)
{
    if (m_pObjectGame == NULL) {
        return FALSE;
    }
    return (nChannel >= 2 && nChannel <= 4) || (nChannel >= 6 && nChannel <= 15) || (nChannel >= 18 && nChannel <= 20);
}

int CTavrelTessel::GetSoundEnvironment()
{
    return m_pObjectGame != NULL ? m_pObjectGame->GetOptions().m_bEnvironmentalAudio : 0;
}

BOOL CTavrelTessel::GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume,
    FLOAT* pfDecayTime, FLOAT* pfDamping, FLOAT* pfReverbMix)
{
    // The rule tables answer it; before the game object exists no area has a reverb.
    if (m_pObjectGame == NULL) {
        return FALSE;
    }
    return m_pObjectGame->m_ruleTables.GetSoundEnvironment(
        sArea, pnEnvironment, pfDamping, pfDecayTime, pfVolume, pfReverbMix);
}

BYTE CTavrelTessel::QuerySoundChannelFlag()
{
    return m_pObjectGame != NULL && m_pObjectGame->GetGameSave().m_mode == INPUT_MODE_CUTSCENE;
}

void CTavrelTessel::SetMovieSeen(const CResRef& cMovie)
{
    WritePrivateProfileString(MOVIES_SECTION, cMovie.GetResRefStr(), "1", GetIniFileName());
}

BOOL CTavrelTessel::IsMovieName(const CString& sName)
{
    CResRef cName(sName);
    if (cDimm.GetKeyTable()->FindKey(cName, RESTYPE_MOVIE) != NULL) {
        return TRUE;
    }
    if (m_pObjectGame == NULL) {
        return FALSE;
    }
    const C2DArray& tMovieSounds = m_pObjectGame->m_ruleTables.m_tMVESND;
    return tMovieSounds.GetAt(CString("OVERRIDE"), cName.GetResRefStr()) != tMovieSounds.GetDefault();
}

CStringList* CTavrelTessel::GetSeenMovies()
{
    CStringList* pStringList = new CStringList(10);
    TESSEL_ASSERT(pStringList != NULL);
    std::vector<char> aKeys(MOVIES_KEYS_SIZE, 0);
    const char* szIni = GetIniFileName();
    GetPrivateProfileString(MOVIES_SECTION, NULL, "", aKeys.data(), MOVIES_KEYS_SIZE, szIni);
    for (const char* szKey = aKeys.data(); *szKey != '\0' && szKey < aKeys.data() + MOVIES_KEYS_SIZE;
         szKey += strlen(szKey) + 1) {
        // Seen means a value above 0.
        if (static_cast<INT>(GetPrivateProfileInt(MOVIES_SECTION, szKey, 0, szIni)) > 0 && IsMovieName(szKey)) {
            pStringList->AddTail(CString(szKey));
        }
    }
    return pStringList;
}
