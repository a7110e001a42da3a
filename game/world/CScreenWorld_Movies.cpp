// CScreenWorld: movies played from the running game and the party's export at the game's end.
#include "CScreenWorld.h"

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "ScreenWorldTrace.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// Decides where a movie request goes and, at the game's end, exports the party members marked for
// it. A queued request is stored for the next tick; otherwise a client asks the host, a host
// passes the movie to everyone, and the remaining cases reach the local movie screen. The export
// follows the same split: a client only sends the host a request, while a host or a single player
// walks the portraits itself.
BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }
BOOL SessionHost() { return SessionOpen() && g_pTessel->cNetwork.GetSessionHosting(); }

BOOL CutSceneMode(const COmnGame* pGame)
{
    if (pGame == NULL) {
        return FALSE;
    }
    const DWORD nMode = pGame->m_gameSave.m_mode;
    return nMode == 0x1016E || nMode == 0x3016E;
}

// The creature flag that marks a party member for export at the game's end.
constexpr DWORD CREATURE_FLAG_EXPORT = 0x800;

} // namespace

BOOL CScreenWorld::IsNightToDayMovie(const CResRef& movie)
{
    return movie == CResRef(COmnara::NIGHT_TO_DAY_MOVIES[0]) || movie == CResRef(COmnara::NIGHT_TO_DAY_MOVIES[1]);
}

BOOL CScreenWorld::IsDayToNightMovie(const CResRef& movie)
{
    return movie == CResRef(COmnara::DAY_TO_NIGHT_MOVIES[0]) || movie == CResRef(COmnara::DAY_TO_NIGHT_MOVIES[1]);
}

// TRUE means that the local path ran to its end, even with no movie screen to play on; a queued,
// requested or broadcast movie gives FALSE. bQueue is tested first, so a client stores a queued
// movie without asking the host. bFromHost is what takes a client past the request branch.
BOOL CScreenWorld::PlayMovie(const CResRef& movie, BYTE bFromHost, BYTE bQueue)
{
    ScreenWorldTrace("CScreenWorld::PlayMovie %s %d %d", movie.GetTerminated().c_str(), bFromHost, bQueue);
    if (bQueue) {
        // The next tick plays it; a later request before then replaces it.
        m_pendingMovieResRef = movie;
        return FALSE;
    }
    if (SessionOpen() && !SessionHost() && !bFromHost) {
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cTavrelMessage.RequestMovie(movie);
        }
        return FALSE;
    }
    if (SessionHost()) {
        PlayMovieForAll(movie);
        return FALSE;
    }

    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CTavrelProjector* pProjector = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineProjector : NULL;
    COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
    m_movieResRef = movie;
    const BOOL bNightToDay = IsNightToDayMovie(movie);
    const BOOL bDayToNight = IsDayToNightMovie(movie);
    const BOOL bDeath = movie == CResRef(MOVIE_DEATH);
    // The flag is only ever raised here; any other movie leaves it as it was.
    if ((bNightToDay || bDayToNight || bDeath) && pProjector != NULL) {
        pProjector->m_bSkippable = TRUE;
    }
    if (bFromHost) {
        if (bNightToDay) {
            m_bNightToDayPending = 1;
        } else if (bDayToNight) {
            m_bDayToNightPending = 1;
        } else if (bDeath) {
            // The death panel follows the movie on the world screen.
            if (g_pTavrelTessel->m_pActiveEngine != NULL && g_pTavrelTessel->m_pActiveEngine != this) {
                g_pTavrelTessel->m_pActiveEngine->SelectEngine(this);
            }
            m_bDeathMovieQueued = TRUE;
        }
    }
    if (pCursor != NULL) {
        pCursor->SetVisible(FALSE);
    }
    if (pProjector != NULL) {
        // One log line per movie handed to the movie screen (written with "Logging On").
        if (g_bLoggingOn) {
            g_logLine.Format("CScreenWorld: movie %s\n", m_movieResRef.GetTerminated().c_str());
            LogWrite(&g_logFile, &g_logLine);
        }
        pProjector->PlayMovie(m_movieResRef);
    }
    // No movie started (movies off, an empty name): the pointer comes back unless a cut scene
    // keeps it hidden.
    if ((pProjector == NULL || g_pTavrelTessel->m_pActiveEngine != pProjector) && !CutSceneMode(pGame)
        && pCursor != NULL) {
        pCursor->SetVisible(TRUE);
    }
    // The field names a movie only during this call; the log line and the projector read it above.
    m_movieResRef = CResRef();
    return TRUE;
}

BOOL CScreenWorld::ExportPartyCharacters()
{
    if (SessionOpen() && !SessionHost()) {
        return g_pTavrelTessel != NULL && g_pTavrelTessel->m_cTavrelMessage.RequestEndGame();
    }
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    INT nFile = 1;
    for (SHORT nSlot = 0; nSlot < pGame->m_nCharacters && nSlot < COMNGAME_MAXCHARACTERS; nSlot++) {
        const LONG id = pGame->m_characterPortraits[nSlot];
        if (id == -1) {
            continue;
        }
        CGameObject* pObject = NULL;
        BYTE rc;
        // Tries again while the object is SHARED or DENIED. Any other failure ends the loop and
        // skips this slot, so one missing object does not stop the export of the rest.
        do {
            rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        CGameSprite* pSprite = dynamic_cast<CGameSprite*>(pObject);
        const BOOL bExport = pSprite != NULL && (pSprite->m_baseStats.m_flags & CREATURE_FLAG_EXPORT) != 0;
        // The answer is already in bExport, so the share goes back before ExportCharacter, which
        // is given the id. pSprite must not be used past this line.
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (bExport) {
            CString sName;
            sName.Format("CHAR%d", nFile);
            pGame->ExportCharacter(id, sName);
            // Counts exports, not slots: with only slots 0 and 2 marked, the names are CHAR1 and
            // CHAR2.
            nFile++;
        }
    }
    if (SessionOpen()) {
        // With a session open only the host gets this far, as clients returned at the top.
        g_pTavrelTessel->m_cTavrelMessage.RequestSignal(CTavrelMessage::SIGNAL_VALUE_6);
    }
    m_bGameEnding = 1;
    return TRUE;
}
