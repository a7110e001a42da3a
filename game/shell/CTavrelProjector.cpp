// CTavrelProjector: the queue, activation and decoder step of the movie screen, and its 2D frames
// and palette (see the header).
#include "CTavrelProjector.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "C2DArray.h"
#include "CMovieSubtitles.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "STR_RES.h"
#include "TsLog.h"
#include "TsMve.h"
#include "afx/CFile.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"
#include "win32/VirtualKeys.h"

namespace {

// What the player's callbacks draw with: program-wide, as the callbacks receive no object.
struct SMovieOutput {
    // Entries are already in the back surface's pixel format, so an 8-bit frame needs one table
    // lookup per pixel. MovieSetPalette fills them and CopyFrame reads them.
    DWORD aPalette[256] = {};
    DWORD dwMask[3] = { 0xF800, 0x07E0, 0x001F }; // red, green, blue of the back surface
    // The 5 is the top bit of a 6-bit component, so the shift puts that bit on the mask's top bit.
    // Red: 63 << 10 = 0xFC00, masked to 0xF800. Blue: 63 >> 1 = 31.
    INT nShift[3] = { 10, 5, -1 }; // highest set bit of each mask - 5
    DWORD aPaletteGL[256] = {};
    DWORD dwMaskGL[3] = { 0x0000FF, 0x00FF00, 0xFF0000 };
    INT nShiftGL[3] = { 2, 10, 18 };
};
SMovieOutput g_movieOutput;

// The OpenGL texture tiles are staged here before each upload.
BYTE g_aStaging[CTavrelProjector::GL_TILE * CTavrelProjector::GL_TILE * 4];

// The one movie screen (the callbacks reach its clear counter through it).
std::atomic<CTavrelProjector*> g_pCurrentProjector { nullptr };

// A 6-bit component (or any value) moved by nShift (negative: to the right) and masked.
inline DWORD ShiftMask(DWORD nValue, INT nShift, DWORD dwMask)
{
    // C++ leaves a shift by 32 or more bits undefined, so such distances give 0 here and below.
    if (nShift >= 0) {
        return nShift < 32 ? (nValue << nShift) & dwMask : 0;
    }
    return -nShift < 32 ? (nValue >> -nShift) & dwMask : 0;
}

// The display's components of a 5-5-5 pixel, each x 8, at the places of the masks: one table per
// component (32 values each).
struct SWideTables {
    DWORD aRed[32];
    DWORD aGreen[32];
    DWORD aBlue[32];

    explicit SWideTables(const DWORD* pdwMask)
    {
        DWORD* apTable[3] = { aRed, aGreen, aBlue };
        for (int c = 0; c < 3; c++) {
            // v * 8 has its top bit at 7, hence the 7. For mask 0xFF0000 the highest bit is 23 and
            // the shift 16, so v = 31 gives 248 << 16 = 0xF80000.
            const INT nShift = CTavrelProjector::HighestSetBit(pdwMask[c]) - 7;
            for (DWORD v = 0; v < 32; v++) {
                apTable[c][v] = ShiftMask(v * 8, nShift, pdwMask[c]);
            }
        }
    }

    // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Bit 15 is masked off, so
    // every index stays within the 32 entries.
    DWORD Widen(WORD w) const { return aRed[(w >> 10) & 31] | aGreen[(w >> 5) & 31] | aBlue[w & 31]; }
};

// One row of nWidth pixels at nBytes per pixel, each the value convert gives for pixel x.
template <typename Convert> void StoreRow(BYTE* pTarget, int nBytes, size_t nWidth, Convert convert)
{
    switch (nBytes) {
    case 2:
        for (size_t x = 0; x < nWidth; x++) {
            const WORD w = static_cast<WORD>(convert(x));
            // Copied with memcpy because the target row need not be aligned for a WORD.
            std::memcpy(pTarget + 2 * x, &w, 2);
        }
        break;
    case 3:
        for (size_t x = 0; x < nWidth; x++, pTarget += 3) {
            const DWORD dw = convert(x);
            // Three single bytes, lowest first, so that the last pixel of a row does not write a
            // fourth byte past its end.
            pTarget[0] = static_cast<BYTE>(dw);
            pTarget[1] = static_cast<BYTE>(dw >> 8);
            pTarget[2] = static_cast<BYTE>(dw >> 16);
        }
        break;
    default:
        for (size_t x = 0; x < nWidth; x++) {
            const DWORD dw = convert(x);
            std::memcpy(pTarget + 4 * x, &dw, 4);
        }
        break;
    }
}

CVidMode* ActiveMode()
{
    return g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
}

// Locks the whole back surface; a lost surface is restored and locked once more.
LPDIRECTDRAWSURFACE LockBackSurface(CVidMode* pMode, DDSURFACEDESC& desc)
{
    if (pMode == NULL || pMode->pSurfaces == NULL || pMode->GetNumSurfaces() <= CVIDOMN_SURFACE_BACK) {
        return NULL;
    }
    for (int nTry = 0; nTry < 2; nTry++) {
        // The pointer is read and the descriptor rebuilt on each try, so nothing from before a
        // restore is used again.
        LPDIRECTDRAWSURFACE pSurface = pMode->pSurfaces[CVIDOMN_SURFACE_BACK];
        if (pSurface == NULL) {
            return NULL;
        }
        std::memset(&desc, 0, sizeof(desc));
        // DirectDraw checks dwSize, so it has to be set before Lock is called.
        desc.dwSize = sizeof(desc);
        const HRESULT hr = pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL);
        if (hr == DD_OK && desc.lpSurface != NULL) {
            return pSurface;
        }
        if (hr != DDERR_SURFACELOST) {
            return NULL;
        }
        pMode->RestoreSurfaces();
    }
    return NULL;
}

// The 2D show-frame at a display depth of nBytes per pixel.
void ShowFrame2d(int nBytes, BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY, int nWidth,
    int nRectHeight, int nDstX, int nDstY, BOOL bHiColor)
{
    CVidMode* pMode = ActiveMode();
    if (pMode == NULL) {
        return;
    }
    CTavrelProjector* pProjector = g_pCurrentProjector.load();
    // EngineActivated loads the counter, and each shown frame uses up one count, so the first
    // frames after activation are drawn on black. The fill comes before the lock below, and the
    // count drops even if that lock then fails.
    if (pProjector != nullptr && pProjector->m_nClearCount > 0) {
        pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
        pProjector->m_nClearCount--;
    }
    DDSURFACEDESC desc;
    LPDIRECTDRAWSURFACE pSurface = LockBackSurface(pMode, desc);
    if (pSurface == NULL) {
        return; // the frame is dropped; the next step goes on
    }
    const int nSurfaceBytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    const LONG nSurfaceWidth = static_cast<LONG>(desc.dwWidth);
    const LONG nSurfaceHeight = static_cast<LONG>(desc.dwHeight);
    // The callback was picked from the configured depth. If the surface has another one, the
    // pixels are not copied, as the rows would be written at the wrong width, but the text and the
    // flip still follow.
    if (nSurfaceBytes == nBytes) {
        CTavrelProjector::CopyFrame(pBuffer, nPitch, nHeight, nSrcX, nSrcY, nWidth, nRectHeight, nDstX, nDstY,
            bHiColor, static_cast<BYTE*>(desc.lpSurface), desc.lPitch, nSurfaceWidth, nSurfaceHeight, nBytes);
    }
    // The lock ends before the subtitles and the flip, because DirectDraw does not flip a surface
    // that is still locked.
    pSurface->Unlock(desc.lpSurface);
    if (g_pMovieSubtitles != NULL) {
        // Under the picture: its left edge and its bottom (the frame buffer's rows from the frame's
        // screen position), so that frames of part of the picture do not move the text.
        const LONG x = bHiColor ? nDstX / 2 : nDstX;
        g_pMovieSubtitles->Render(x, static_cast<LONG>(nDstY) + nHeight, nSurfaceWidth, nSurfaceHeight);
    }
    pMode->Flip(FALSE);
}

} // namespace

// ----- construction -------------------------------------------------------------------------------

CTavrelProjector::CTavrelProjector()
    : m_nMovieResID(0)
    , m_pMovieFile(NULL)
    , m_bAbort(FALSE)
    , m_aVirtualKeysFlags {}
    , m_lMovies(10)
    , m_bNoGame(TRUE)
    , m_bSkippable(FALSE)
    , m_bFinished(FALSE)
    , m_nClearCount(0)
    , m_bHiColor(FALSE)
{
    m_aVirtualKeys[0] = CKeyInfo(VK_SPACE, 0, 0);
    m_aVirtualKeys[1] = CKeyInfo(VK_ESCAPE, 0, 0);
    std::memset(&m_pfMovie, 0, sizeof(m_pfMovie));
    SelectVideoMode(0);
    // The callbacks are static and find the clear counter through this pointer, so the object
    // registers itself as soon as it is built.
    g_pCurrentProjector = this;
}

CTavrelProjector::~CTavrelProjector()
{
    ClearQueue();
    CTavrelProjector* pThis = this;
    // Cleared only if it still points to this object; a projector registered later keeps its
    // place.
    g_pCurrentProjector.compare_exchange_strong(pThis, nullptr);
}

CTavrelProjector* CTavrelProjector::GetCurrent()
{
    return g_pCurrentProjector.load();
}

// ----- the queue ------------------------------------------------------------------------------------

void CTavrelProjector::ClearQueue()
{
    // The queue owns heap copies held as untyped pointers, so each is cast back before the delete
    // to run its destructor. PlayMovie calls this with the lock already held, so m_csMovie must
    // allow the same thread to enter again.
    CSingleLock lock(&m_csMovie, TRUE);
    while (!m_lMovies.IsEmpty()) {
        delete static_cast<CResRef*>(m_lMovies.RemoveHead());
    }
}

INT CTavrelProjector::GetQueueLength()
{
    CSingleLock lock(&m_csMovie, TRUE);
    return static_cast<INT>(m_lMovies.GetCount());
}

void CTavrelProjector::PlayMovie(const CResRef& movie)
{
    // Tested before the queue is cleared, so a refused request leaves the waiting movies as they
    // were.
    if ((g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDisableMovies) || movie.IsEmpty()) {
        return;
    }
    CSingleLock lock(&m_csMovie, TRUE);
    ClearQueue();
    AddMovie(movie, TRUE);
}

void CTavrelProjector::QueueMovie(const CResRef& movie)
{
    CSingleLock lock(&m_csMovie, TRUE);
    // The queue gets its own copy, which ClearQueue or TimerSynchronousUpdate deletes. The name is
    // not checked here; AddMovie passes over an empty or unknown one when its turn comes.
    m_lMovies.AddTail(new CResRef(movie));
}

BOOL CTavrelProjector::IsMovieSeen(const CString& sMovie)
{
    if (g_pTessel == NULL) {
        return FALSE;
    }
    const char* szIni = g_pTessel->GetIniFileName();
    // A nonzero value in either section counts as seen; a missing entry reads as 0.
    return GetPrivateProfileInt("Movies", sMovie, 0, szIni) != 0
        || GetPrivateProfileInt("Movies25", sMovie, 0, szIni) != 0;
}

// Resolves a movie to its archive, prepares its sound, subtitles and colour mode, then makes this
// screen active. PlayMovie calls it at once, and TimerSynchronousUpdate calls it for each queued
// movie.
void CTavrelProjector::AddMovie(const CResRef& movie, BOOL bAllowDiscRequest)
{
    if (movie.IsEmpty() || g_pTessel == NULL) {
        return;
    }
    CSingleLock lock(&m_csMovie, TRUE);
    const CString sMovie = movie.GetResRefStr();

    // The replacement table: another movie, with a sound of its own.
    CResRef play = movie;
    BOOL bOverride = FALSE;
    CString sSound;
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame != NULL) {
        const C2DArray& table = pGame->GetRuleTables().m_tMVESND;
        const CString& sCell = table.GetAt(CString("OVERRIDE"), sMovie);
        // The table's default cell means there is no replacement, and the movie asked for is
        // played.
        if (sCell != table.GetDefault()) {
            play = CResRef(sCell);
            bOverride = TRUE;
            sSound = table.GetAt(CString("SOUND_OVERRIDE"), sMovie);
        }
    }

    // Its archive; a movie or archive the key table does not know is skipped.
    CDimm& dimm = g_pTessel->cDimm;
    const DWORD nResID = dimm.GetResID(play, RES_TYPE_MOVIE);
    CString sPath;
    WORD wLocation = 0;
    // The bits from 20 up are the archive's index: 0x00500003 gives 5. Loose files are refused
    // because playback reads from an offset inside an archive. Leaving here changes neither the
    // sound, the subtitles nor the current movie ID.
    if (nResID == 0xFFFFFFFF || CDimm::IsLooseFile(nResID)
        || dimm.LocateBiff(static_cast<int>(nResID >> 20), sPath, &wLocation, bAllowDiscRequest) != TRUE) {
        return;
    }

    // The replacement sound.
    m_sndOverride.Stop();
    if (bOverride) {
        m_sndOverride.m_cResRef.SetResRef(CResRef(sSound), TRUE, FALSE);
        m_sndOverride.SetChannel(0, NULL);
        m_sndOverride.Play(FALSE);
    } else {
        // An empty reference replaces the sound of an earlier override, which EngineActivated
        // would otherwise start with this movie.
        m_sndOverride.m_cResRef.SetResRef(CResRef(), FALSE, FALSE);
    }

    // The subtitles, by the name asked for.
    if (g_pTessel->m_bDisplaySubtitles) {
        // The object is made even when LoadSubtitles returns NULL, so the constructor has to
        // accept a movie without a table.
        delete g_pMovieSubtitles;
        g_pMovieSubtitles = new CMovieSubtitles(LoadSubtitles(movie));
    }

    // Colour mode by the movie played; the skip rule and the record by the name asked for.
    const CString sPlay = play.GetResRefStr();
    auto is = [&sPlay](const char* sz) { return sPlay.CompareNoCase(sz) == 0; };
    if (is("QVLOGO")) {
        m_bHiColor = FALSE;
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->SetMovieSeen(CResRef("QVLOGO"));
            g_pTavrelTessel->SetMovieSeen(CResRef("OMNELOGO"));
        }
    } else if (is("ENDCRDIT") || is("CREDITS")) {
        // The colour mode of the movie before stays; not recorded.
    } else {
        m_bHiColor = (is("INT16BIT") || is("INTRO") || is("OUTRO") || is("KORVELLE")) ? TRUE : FALSE;
        // Asked before SetMovieSeen below. In the other order a movie would count as seen during
        // its first showing and could be skipped at once.
        if (IsMovieSeen(sMovie)) {
            m_bSkippable = TRUE;
        }
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->SetMovieSeen(movie);
        }
    }

    // A movie set up after the queue ran out, before the screen was left, still plays.
    m_bFinished = FALSE;
    // The screen is already active when one movie follows another, so it is shut down and started
    // again by hand. EngineDeactivated releases the archive by m_nMovieResID, so the new ID may be
    // stored only after it.
    if (g_pTessel->m_pActiveEngine == this) {
        EngineDeactivated();
        m_nMovieResID = nResID;
        EngineActivated();
    } else {
        // Stored before the switch, because EngineActivated opens the archive by this ID.
        m_nMovieResID = nResID;
        SelectEngine(this);
    }
}

SUBTITLE_ENTRY* CTavrelProjector::LoadSubtitles(const CResRef& movie)
{
    if (movie.IsEmpty() || g_pTessel == NULL || g_pTessel->cDimm.GetResID(movie, 1012) == 0xFFFFFFFF) {
        return NULL;
    }
    C2DArray table;
    table.Load(movie);
    if (table.m_resText.GetRes() == NULL) {
        return NULL;
    }
    // A negative height is taken as 0, which leaves an array holding just the end entry.
    const INT nRows = std::max<INT>(table.GetHeight(), 0);
    // One entry more than the rows: the last, with a count of 0, marks the end. The array comes
    // from new[] and is handed to the caller.
    SUBTITLE_ENTRY* pEntries = new SUBTITLE_ENTRY[nRows + 1];
    CTlkTable* pTlk = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetTlkTable() : NULL;
    const CString sMovie = movie.GetResRefStr();
    for (INT i = 0; i < nRows; i++) {
        // Column 0 holds the count and column 1 the string reference of the text.
        pEntries[i].nCount = static_cast<LONG>(table.GetIntAtPoint(CPoint(0, i)));
        const STRREF strref = static_cast<STRREF>(table.GetIntAtPoint(CPoint(1, i)));
        STR_RES str;
        if (pTlk != NULL && pTlk->Fetch(strref, str)) {
            pEntries[i].sText = str.szText;
        } else {
            // A missing string, or a missing string table, is only logged. The row stays in place
            // with its count, so the rows after it keep their positions.
            g_logLine.Format("STR REF %d not found while playing %s movie\n", static_cast<int>(strref),
                static_cast<const char*>(sMovie));
            LogWrite(&g_errFile, &g_logLine);
        }
    }
    pEntries[nRows].nCount = 0;
    pEntries[nRows].sText.Empty();
    return pEntries;
}

// ----- activation -----------------------------------------------------------------------------------

void CTavrelProjector::EngineActivated()
{
    if (g_pTessel == NULL) {
        return;
    }
    // The font, the sound and the player change only while no decoder step runs.
    CSingleLock lock(&m_csMovie, TRUE);
    // ShowFrame2d counts this down, clearing the back surface once for each frame until it reaches
    // 0.
    m_nClearCount = g_nRedrawCount;
    m_fontSubtitles.SetResRef(
        CResRef("NORMAL"), g_pTavrelTessel != NULL ? g_pTavrelTessel->m_bDoubleSizeInterface : FALSE, TRUE);
    m_fontSubtitles.SetColor(RGB(255, 255, 255), 0, TRUE);
    g_pTessel->cSoundMixer.StartSong(-1, 5, 0);
    // AddMovie may have started this sound already. It is stopped and played again so that it
    // begins with the picture.
    m_sndOverride.Stop();
    if (m_sndOverride.m_cResRef.GetRes() != NULL) {
        m_sndOverride.Play(FALSE);
    }
    // The OpenGL path does its own setup; nothing below runs for it.
    if (g_pTessel->cVideo.Is3dAccelerated()) {
        EngineActivatedGL();
        return;
    }

    CDimm& dimm = g_pTessel->cDimm;
    // EngineDeactivated gives this back, so the two calls must stay paired.
    dimm.HoldServiceThread();
    m_pMovieFile = dimm.GetBiffFile(m_nMovieResID);
    if (m_pMovieFile == NULL) {
        // The archive reference taken for the locator goes back at once.
        dimm.ReleaseBiff(m_nMovieResID);
        // This method's hold on the lock ends before the engine switch. m_pMovieFile is NULL here,
        // so EngineDeactivated will not release the archive a second time.
        lock.Unlock();
        SelectEngine(pLastEngine);
        return;
    }
    // MovieRead reads on from the current file position, so the file must stand at the movie's
    // first byte before the player gets it.
    m_pMovieFile->Seek(static_cast<LONG>(dimm.GetResOffsetInBiff(m_nMovieResID)), CFile::begin);

    const WORD nBits = g_pTessel->cVideo.GetBitsPerPixels();
    MVE_MemCallbacks(&MovieAlloc, &MovieFree);
    // Any depth other than 16 or 24 is treated as 32 bits. ShowFrame2d compares the choice with
    // the real surface before it copies.
    MVE_SetModeCallback(nBits == 16 ? &MovieShowFrame16
            : nBits == 24           ? &MovieShowFrame24
                                    : &MovieShowFrame32);
    MVE_IoCallbacks(&MovieRead);
    MVE_SetPaletteCallback(&MovieSetPalette);
    MVE_SetScreenParams(CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT, CVidMode::SCREENWIDTH, 0, NULL, 0, 0,
        NULL, m_bHiColor);
    MVE_SetDirectSound(g_pTessel->cSoundMixer.m_pDirectSound);
    MVE_SetSoundVolume(g_pTessel->GetSoundAttenuation());

    std::memset(&m_pfMovie, 0, sizeof(m_pfMovie));
    if (m_bHiColor) {
        m_pfMovie.dwFlags = DDPF_RGB;
        m_pfMovie.dwRGBBitCount = 16;
        CVidMode* pMode = ActiveMode();
        // On a 16-bit display the player is given the display's own masks, so CopyFrame can copy
        // rows unchanged. Otherwise it writes 5-5-5 pixels, the layout SWideTables takes apart.
        if (nBits == 16 && pMode != NULL) {
            m_pfMovie.dwRBitMask = pMode->m_dwRBitMask;
            m_pfMovie.dwGBitMask = pMode->m_dwGBitMask;
            m_pfMovie.dwBBitMask = pMode->m_dwBBitMask;
        } else {
            m_pfMovie.dwRBitMask = 0x7C00;
            m_pfMovie.dwGBitMask = 0x03E0;
            m_pfMovie.dwBBitMask = 0x001F;
        }
        MVE_Reset(&m_pfMovie);
    } else {
        // Without a pixel format the frames are 8-bit indexes into the palette that
        // MovieSetPalette converts.
        MVE_Reset(NULL);
    }
    MVE_PrepMovie(m_pMovieFile, -1, -1, 0);
    if (pVidMode != NULL) {
        pVidMode->SetPointerVisible(FALSE);
    }
    // Has to be done before the first decoder step: MovieSetPalette converts colours with these
    // masks, and entries already converted are not redone when the masks change.
    MovieReadSurfaceMasks();
}

void CTavrelProjector::EngineDeactivated()
{
    if (g_pTessel == NULL) {
        return;
    }
    // The player is released under the lock as well, so that no decoder step meets it half done.
    CSingleLock lock(&m_csMovie, TRUE);
    if (m_pMovieFile != NULL) {
        g_pTessel->cDimm.ReleaseBiff(m_nMovieResID);
        // Set to NULL so that a second deactivation does not release the same archive again.
        m_pMovieFile = NULL;
    }
    MVE_ReleaseMovie();
    g_pTessel->cDimm.ReleaseServiceThread();
    if (pVidMode != NULL) {
        pVidMode->SetPointerVisible(TRUE);
    }
    m_sndOverride.Stop();
    if (g_pMovieSubtitles != NULL) {
        // Only reset, not deleted: when AddMovie restarts an active screen, the object already
        // belongs to the next movie.
        g_pMovieSubtitles->Reset();
    }
}

void CTavrelProjector::EngineGameInit()
{
    // From here on, TimerSynchronousUpdate lets a key or click end a movie only if m_bSkippable is
    // set.
    m_bNoGame = FALSE;
}

void CTavrelProjector::EngineGameUninit()
{
    m_bNoGame = TRUE;
}

// ----- input ------------------------------------------------------------------------------------------

BOOL CTavrelProjector::CheckMouseLButton()
{
    return TRUE;
}

void CTavrelProjector::OnLButtonDown(LONG /*x*/, LONG /*y*/)
{
    // Only noted here; the next TimerSynchronousUpdate acts on it. In a movie that may not be
    // skipped the flag stays set without effect until the movie ends, and is then cleared.
    m_bAbort = TRUE;
}

SHORT CTavrelProjector::GetNumVirtualKeys()
{
    // Must match the number of keys the constructor fills in: space and escape.
    return 2;
}

CKeyInfo* CTavrelProjector::GetVirtualKeys()
{
    return m_aVirtualKeys;
}

BYTE* CTavrelProjector::GetVirtualKeysFlags()
{
    return m_aVirtualKeysFlags;
}

void CTavrelProjector::OnKeyDown(SHORT /*nKeys*/)
{
    m_bAbort = TRUE;
}

BOOL CTavrelProjector::RetainAreaHover()
{
    return TRUE;
}

// ----- the updates ------------------------------------------------------------------------------------

void CTavrelProjector::TimerSynchronousUpdate()
{
    // Once the queue has run out, no further step is made until TimerAsynchronousUpdate leaves the
    // screen or AddMovie sets up another movie.
    if (m_bFinished) {
        return;
    }
    CSingleLock lock(&m_csMovie, TRUE);
    // While a game is set up a movie that is not skippable ignores keys and clicks.
    const BOOL bGoOn = ((!m_bNoGame && !m_bSkippable) || !m_bAbort) && MVE_StepMovie() == 0;
    // When an abort is accepted the condition is false before MVE_StepMovie is reached, so no
    // further frame is decoded. Otherwise a nonzero result from the step ends the movie.
    if (bGoOn) {
        if (g_pMovieSubtitles != NULL) {
            // Advanced once for each successful step, so the subtitles keep pace with the decoder
            // and not with the clock.
            g_pMovieSubtitles->Advance();
        }
        return;
    }
    // These resets come before AddMovie, which may create new subtitles and set m_bSkippable for
    // the next movie; done afterwards they would wipe that out.
    delete g_pMovieSubtitles;
    g_pMovieSubtitles = NULL;
    m_bSkippable = FALSE;
    m_bAbort = FALSE;
    if (!m_lMovies.IsEmpty()) {
        CResRef* pNext = static_cast<CResRef*>(m_lMovies.RemoveHead());
        // RemoveHead hands the copy over to this method, which deletes it after use. Queued movies
        // are started without asking for a disc, unlike those from PlayMovie.
        AddMovie(*pNext, FALSE);
        delete pNext;
    } else {
        // Only the flag is set here; the engine change is left to TimerAsynchronousUpdate.
        m_bFinished = TRUE;
    }
}

void CTavrelProjector::TimerAsynchronousUpdate()
{
    BYTE bFinished = TRUE;
    // Test and reset are one atomic step, so each end of the queue is handled once. If AddMovie
    // has cleared the flag in the meantime, the screen is not left.
    if (!m_bFinished.compare_exchange_strong(bFinished, FALSE)) {
        return;
    }
    // Only a machine that joined a session sends the signal; the host and a game without a session
    // do not.
    if (g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen()
        && !g_pTessel->cNetwork.GetSessionHosting()) {
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->GetTavrelMessage()->SendSignal('S', '1');
        }
    }
    SelectEngine(pLastEngine);
}

// ----- the player's callbacks, 2D -------------------------------------------------------------------

void* CTavrelProjector::MovieAlloc(DWORD nBytes)
{
    return std::malloc(nBytes);
}

void CTavrelProjector::MovieFree(void* pMemory)
{
    std::free(pMemory);
}

BOOL CTavrelProjector::MovieRead(void* hFile, void* pBuffer, DWORD nBytes)
{
    if (hFile == NULL || (pBuffer == NULL && nBytes != 0)) {
        return FALSE;
    }
    // A short read counts as a failure, so the player never takes a partly filled buffer for a
    // full one.
    return static_cast<CFile*>(hFile)->Read(pBuffer, nBytes) == nBytes ? TRUE : FALSE;
}

void CTavrelProjector::MovieShowFrame16(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nWidth, int nRectHeight, int nDstX, int nDstY, BOOL bHiColor)
{
    ShowFrame2d(2, pBuffer, nPitch, nHeight, nSrcX, nSrcY, nWidth, nRectHeight, nDstX, nDstY, bHiColor);
}

void CTavrelProjector::MovieShowFrame24(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nWidth, int nRectHeight, int nDstX, int nDstY, BOOL bHiColor)
{
    ShowFrame2d(3, pBuffer, nPitch, nHeight, nSrcX, nSrcY, nWidth, nRectHeight, nDstX, nDstY, bHiColor);
}

void CTavrelProjector::MovieShowFrame32(BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nWidth, int nRectHeight, int nDstX, int nDstY, BOOL bHiColor)
{
    ShowFrame2d(4, pBuffer, nPitch, nHeight, nSrcX, nSrcY, nWidth, nRectHeight, nDstX, nDstY, bHiColor);
}

// Copies the part of a frame that lies inside both the frame buffer and the surface, converting
// pixels as needed, and returns the surface rectangle it wrote, or an empty one if nothing was
// copied.
RECT CTavrelProjector::CopyFrame(const BYTE* pBuffer, int nPitch, int nHeight, int nSrcX, int nSrcY,
    int nWidth, int nRectHeight, int nDstX, int nDstY, BOOL bHiColor, BYTE* pSurface, LONG lPitch,
    LONG nSurfaceWidth, LONG nSurfaceHeight, int nBytes)
{
    const RECT rNone = { 0, 0, 0, 0 };
    if (pBuffer == NULL || pSurface == NULL || nPitch <= 0 || nHeight <= 0
        || (nBytes != 2 && nBytes != 3 && nBytes != 4)) {
        return rNone;
    }
    // Hi-colour frames count x positions and widths in bytes.
    const long long nPixelBytes = bHiColor ? 2 : 1;
    // All later sums are in pixels. A hi-colour rectangle 1280 wide in bytes becomes 640 pixels; y
    // positions and heights are rows in both modes and are not divided.
    long long sx = nSrcX / nPixelBytes;
    long long sy = nSrcY;
    long long w = nWidth / nPixelBytes;
    long long h = nRectHeight;
    // The destination is the frame's screen position; the rectangle keeps its place in the frame.
    long long dx = nDstX / nPixelBytes + sx;
    long long dy = static_cast<long long>(nDstY) + sy;
    const long long nBufferWidth = nPitch / nPixelBytes;
    // Clipped to the frame buffer and to the surface on each axis.
    auto clip = [](long long& a, long long& b, long long& n, long long nLimitA, long long nLimitB) {
        // Cutting one side moves the other by the same amount, so source and target stay matched.
        // With a = 0, b = -10 and n = 100 the result is a = 10, b = 0 and n = 90.
        if (a < 0) {
            n += a;
            b -= a;
            a = 0;
        }
        if (b < 0) {
            n += b;
            a -= b;
            b = 0;
        }
        // The length is cut to what remains in both buffers. It can turn zero or negative when the
        // rectangle lies wholly outside, which the test after the two calls catches.
        n = std::min(n, std::min(nLimitA - a, nLimitB - b));
    };
    clip(sx, dx, w, nBufferWidth, static_cast<long long>(nSurfaceWidth));
    clip(sy, dy, h, static_cast<long long>(nHeight), static_cast<long long>(nSurfaceHeight));
    if (w <= 0 || h <= 0) {
        return rNone;
    }
    const size_t nRowPixels = static_cast<size_t>(w);
    const DWORD* pTable = g_movieOutput.aPalette;
    if (!bHiColor) {
        for (long long y = 0; y < h; y++) {
            const BYTE* pSource = pBuffer + (sy + y) * nPitch + sx;
            BYTE* pTarget = pSurface + (dy + y) * lPitch + dx * nBytes;
            StoreRow(pTarget, nBytes, nRowPixels, [pSource, pTable](size_t x) { return pTable[pSource[x]]; });
        }
    } else if (nBytes == 2) {
        // The player already wrote the display's own 16-bit format.
        for (long long y = 0; y < h; y++) {
            std::memcpy(
                pSurface + (dy + y) * lPitch + dx * 2, pBuffer + (sy + y) * nPitch + sx * 2, nRowPixels * 2);
        }
    } else {
        // Reached only at 3 or 4 bytes per pixel. The tables are rebuilt from the current masks on
        // each call, which costs 96 entries and then three lookups per pixel.
        const SWideTables wide(g_movieOutput.dwMask);
        for (long long y = 0; y < h; y++) {
            const BYTE* pSource = pBuffer + (sy + y) * nPitch + sx * 2;
            BYTE* pTarget = pSurface + (dy + y) * lPitch + dx * nBytes;
            StoreRow(pTarget, nBytes, nRowPixels, [pSource, &wide](size_t x) {
                WORD wPixel;
                std::memcpy(&wPixel, pSource + 2 * x, 2);
                return wide.Widen(wPixel);
            });
        }
    }
    // Right and bottom are exclusive: dx = 10 and w = 100 give 10 and 110.
    return RECT { static_cast<LONG>(dx), static_cast<LONG>(dy), static_cast<LONG>(dx + w),
        static_cast<LONG>(dy + h) };
}

void CTavrelProjector::MovieSetPalette(const BYTE* pPalette, int nFirst, int nCount)
{
    if (pPalette == NULL) {
        return;
    }
    const DWORD* pdwMask = g_movieOutput.dwMask;
    const INT* pnShift = g_movieOutput.nShift;
    // The range is limited to the 256 entries, and its end is summed in 64 bits so that a large
    // nFirst plus nCount cannot overflow.
    for (int i = std::max(nFirst, 0);
         i < 256 && static_cast<long long>(i) < static_cast<long long>(nFirst) + nCount; i++) {
        // pPalette is indexed from entry 0, not from nFirst: with nFirst = 16 the first bytes read
        // are at offset 48.
        const BYTE* p = pPalette + 3 * i;
        g_movieOutput.aPalette[i] = ShiftMask(p[0], pnShift[0], pdwMask[0])
            | ShiftMask(p[1], pnShift[1], pdwMask[1]) | ShiftMask(p[2], pnShift[2], pdwMask[2]);
    }
}

void CTavrelProjector::MovieReadSurfaceMasks()
{
    CVidMode* pMode = ActiveMode();
    if (pMode == NULL || pMode->pSurfaces == NULL || pMode->GetNumSurfaces() <= CVIDOMN_SURFACE_BACK
        || pMode->pSurfaces[CVIDOMN_SURFACE_BACK] == NULL) {
        // On this and the next failure the masks keep their earlier values, which at program start
        // are those of a 5-6-5 surface.
        return;
    }
    DDPIXELFORMAT pf;
    std::memset(&pf, 0, sizeof(pf));
    pf.dwSize = sizeof(pf);
    if (pMode->pSurfaces[CVIDOMN_SURFACE_BACK]->GetPixelFormat(&pf) != DD_OK) {
        return;
    }
    const DWORD adw[3] = { pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask };
    for (int c = 0; c < 3; c++) {
        g_movieOutput.dwMask[c] = adw[c];
        // The same rule as for the initial values: mask 0xFF0000 has its highest bit at 23, so the
        // shift is 18.
        g_movieOutput.nShift[c] = HighestSetBit(adw[c]) - 5;
    }
}

INT CTavrelProjector::HighestSetBit(DWORD dwMask)
{
    // An empty mask gives -1. For 0xF800 the loop runs 16 times and returns 15.
    INT n = -1;
    while (dwMask != 0) {
        dwMask >>= 1;
        n++;
    }
    return n;
}

DWORD* CTavrelProjector::PaletteTable()
{
    // Points into the shared state itself, so writing through it changes the colours of later
    // 8-bit frames. The accessors below work the same way.
    return g_movieOutput.aPalette;
}

DWORD* CTavrelProjector::PaletteMasks()
{
    return g_movieOutput.dwMask;
}

INT* CTavrelProjector::PaletteShifts()
{
    return g_movieOutput.nShift;
}

DWORD* CTavrelProjector::PaletteTableGL()
{
    // The OpenGL table is separate from the 2D one; MovieSetPalette does not touch it.
    return g_movieOutput.aPaletteGL;
}

DWORD* CTavrelProjector::PaletteMasksGL()
{
    return g_movieOutput.dwMaskGL;
}

INT* CTavrelProjector::PaletteShiftsGL()
{
    return g_movieOutput.nShiftGL;
}

BYTE* CTavrelProjector::StagingBuffer()
{
    // Holds one tile of GL_TILE by GL_TILE pixels at 4 bytes each, shared by the whole program, so
    // each tile overwrites the one before.
    return g_aStaging;
}
