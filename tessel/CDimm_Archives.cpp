// CDimm, archives: where each archive of the key file is, the drives, the disc prompt and the
// queries through which other code reaches archives directly (see CDimm.h).
#include "CDimm.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "CArchiveLock.h"
#include "CBiffFile.h"
#include "CRes.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Files.h"
#include "win32/MessageBox.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

// Location bits of an archive entry: the hard disk, the discs (0x002 << n), the search
// directories.
constexpr WORD LOCATION_HD0 = 0x001;
constexpr WORD LOCATION_DIRECTORIES = 0x200;
constexpr int NUM_DISCS = 8;

// Locator fields inside an archive.
constexpr DWORD LOCATOR_ARCHIVE_SHIFT = 20;
constexpr DWORD LOCATOR_TILESET_SHIFT = 14;
constexpr DWORD LOCATOR_TILESET_MASK = 0x3F;
constexpr DWORD LOCATOR_INDEX_MASK = 0x3FFF;

// A tile-set file starts with a 24-byte header; its tile count is the 32-bit value at offset 8.
constexpr DWORD TILESET_HEADER_READ = 20;
constexpr DWORD TILESET_COUNT_OFFSET = 8;

// The disc prompt's waits: the archive cache's copy, the main thread's frame (bounded: the main
// thread may itself wait for the archive lock the prompt holds), and the look for the disc.
constexpr DWORD CACHE_POLL_MS = 50;
constexpr DWORD FRAME_POLL_MS = 5;
constexpr DWORD FRAME_WAIT_LIMIT_MS = 1000;
constexpr int EXIT_CHECKS_PER_LOOK = 6;
constexpr DWORD EXIT_CHECK_MS = 200;

// The colours of the drawn prompt (COLORREF values): blue ground, white text.
constexpr DWORD PROMPT_BACKGROUND = 0xFF0000;
constexpr DWORD PROMPT_TEXT_COLOUR = 0xFFFFFF;
// The surfaces it is drawn on: the front (the window's) and the back.
constexpr INT PROMPT_SURFACE_FRONT = 1;
constexpr INT PROMPT_SURFACE_BACK = 0;

// "cdN:\" for disc n.
CString DiscAlias(int n)
{
    CString sAlias;
    sAlias.Format("cd%01d:\\", n);
    return sAlias;
}

// Root and name joined as the engine writes archive paths: a name that begins with a backslash
// follows the root directly. A root that already ends with a separator (a search directory) gets
// no second one.
CString JoinPath(const CString& sRoot, const CString& sName)
{
    CString sPath;
    const BOOL bRootEnds
        = !sRoot.IsEmpty() && (sRoot[sRoot.GetLength() - 1] == '\\' || sRoot[sRoot.GetLength() - 1] == '/');
    if ((!sName.IsEmpty() && sName[0] == '\\') || bRootEnds) {
        sPath.Format("%s%s", static_cast<LPCSTR>(sRoot), static_cast<LPCSTR>(sName));
    } else {
        sPath.Format("%s\\%s", static_cast<LPCSTR>(sRoot), static_cast<LPCSTR>(sName));
    }
    return sPath;
}

// The engine path with its alias resolved; FALSE when no alias begins it (and it is not relative
// to the start folder).
BOOL ResolveAlias(const CString& sPath, CString& sResolved)
{
    return g_pTessel != NULL && g_pTessel->m_cAliases.Resolve(sPath, sResolved);
}

// The engine path names an existing file or folder. A path that begins with an alias is
// resolved first; any other path is taken as the file layer takes it.
BOOL PathExists(const CString& sPath)
{
    CString sResolved;
    if (!ResolveAlias(sPath, sResolved)) {
        sResolved = sPath;
    }
    return GetFileAttributes(sResolved) != INVALID_FILE_ATTRIBUTES;
}

// The resolved folder exists.
BOOL FolderExists(const CString& sFolder)
{
    const DWORD dwAttributes = GetFileAttributes(sFolder);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The resolved folder lists at least one entry besides "." and "..": the disc is in.
BOOL FolderHasEntries(const CString& sFolder)
{
    WIN32_FIND_DATA findData;
    HANDLE hFind = FindFirstFile(JoinPath(sFolder, "*.*"), &findData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    BOOL bFound = FALSE;
    do {
        const CString sEntry(findData.cFileName);
        if (sEntry != "." && sEntry != "..") {
            bFound = TRUE;
            break;
        }
    } while (FindNextFile(hFind, &findData));
    FindClose(hFind);
    return bFound;
}

// The calling thread is the application's main thread (the one that built the application).
BOOL OnMainThread()
{
    return g_pTessel != NULL && GetCurrentThreadId() == g_pTessel->m_nMainThreadId;
}

// Draws the prompt on the front (1) and back (0) surfaces of the current video mode: both filled
// blue, then line 1 (t1) and line 2 (t2, the disc number as one digit, a blank, t3) in white,
// first on the front surface, then on the back one. The front surface is the window's: when the
// application is not full screen the window's top-left corner is added there. A prompt without
// a video mode is an assertion naming the archive.
void DrawDiscPrompt(
    const CString& sLine1, const CString& sBefore, const CString& sAfter, int nDisc, const CString& sArchive)
{
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL) {
        CString sMessage;
        sMessage.Format("Unable to Open BIF:%s ", static_cast<LPCSTR>(sArchive));
        AssertionFailed(__LINE__, __FILE__, "g_pTessel->GetCurrentVideoMode() != NULL", sMessage);
    }
    CString sLine2;
    sLine2.Format("%s%01d %s", static_cast<LPCSTR>(sBefore), nDisc, static_cast<LPCSTR>(sAfter));
    CString sLine1Text;
    sLine1Text.Format("%s", static_cast<LPCSTR>(sLine1));
    const int x1 = CVidMode::SCREENWIDTH / 2 - 255;
    const int y1 = CVidMode::SCREENHEIGHT / 2 - 30;
    const int x2 = CVidMode::SCREENWIDTH / 2 - 250;
    const int y2 = CVidMode::SCREENHEIGHT / 2;
    int dx = 0;
    int dy = 0;
    if (!g_pTessel->FullScreen()) {
        dx = g_pTessel->m_rClient.left;
        dy = g_pTessel->m_rClient.top;
    }
    pMode->FillSurface(PROMPT_SURFACE_FRONT, PROMPT_BACKGROUND);
    pMode->FillSurface(PROMPT_SURFACE_BACK, PROMPT_BACKGROUND);
    pMode->DrawTextGDI(PROMPT_SURFACE_FRONT, sLine1Text, x1 + dx, y1 + dy, PROMPT_TEXT_COLOUR);
    pMode->DrawTextGDI(PROMPT_SURFACE_FRONT, sLine2, x2 + dx, y2 + dy, PROMPT_TEXT_COLOUR);
    pMode->DrawTextGDI(PROMPT_SURFACE_BACK, sLine1Text, x1, y1, PROMPT_TEXT_COLOUR);
    pMode->DrawTextGDI(PROMPT_SURFACE_BACK, sLine2, x2, y2, PROMPT_TEXT_COLOUR);
}

// A resource object that only names a loose file: the name and type given, no key entry. It lets
// GetNumTiles build the loose file's path exactly as the loaders do.
// Set while this thread runs a disc prompt (from its state until the overlay has gone).
thread_local bool t_bPromptOnThisThread = false;

class CLooseFileName : public CRes {
public:
    CLooseFileName(DWORD nID, const CResRef& name, WORD nType)
        : CRes(nID)
        , m_name(name)
        , m_nType(nType)
    {
    }
    CResRef GetResRef() const override { return m_name; }
    WORD GetType() const override { return m_nType; }

private:
    CResRef m_name;
    WORD m_nType;
};

} // namespace

BOOL CDimm::LocateBiff(int nIndex, CString& sPath, WORD* pLocation, BOOL bOverlay)
{
    WORD wLocation = 0;
    if (pLocation != NULL) {
        *pLocation = 0;
    }
    CString sName;
    if (!GetBiffName(nIndex, sName)) {
        return FALSE;
    }
    WORD wFlags = 0;
    {
        CArchiveLock lock;
        wFlags = m_cKeyTable.GetBiffLocation(static_cast<DWORD>(nIndex));
    }

    CString sRoot;
    // The hard disk.
    if ((wFlags & LOCATION_HD0) != 0 && PathExists(JoinPath("hd0:", sName))) {
        sRoot = "hd0:";
        wLocation = LOCATION_HD0;
    }
    // The search directories (the archive cache's folder among them).
    if (sRoot.IsEmpty() && (wFlags & LOCATION_DIRECTORIES) != 0) {
        CString sDirectory;
        if (FindInDirectories(sName, sDirectory) && !sDirectory.IsEmpty()) {
            sRoot = sDirectory;
            wLocation = LOCATION_DIRECTORIES;
        }
    }
    // The lowest disc present that should hold it; only that one is looked at.
    if (sRoot.IsEmpty()) {
        RefreshDrives(wFlags);
        const WORD wCommon = static_cast<WORD>(wFlags & m_wDrivesPresent.load());
        WORD wDisc = 0;
        for (int n = 0; n < NUM_DISCS - 1 && wDisc == 0; n++) {
            if ((wCommon & GetDriveMask(n)) != 0) {
                sRoot.Format("cd%01d:", n);
                wDisc = GetDriveMask(n);
            }
        }
        if (wDisc == 0 && (wCommon & GetDriveMask(NUM_DISCS - 1)) != 0) {
            sRoot = "cd7:";
            wDisc = GetDriveMask(NUM_DISCS - 1);
        }
        if (wDisc != 0) {
            if (PathExists(JoinPath(sRoot, sName))) {
                wLocation = wDisc;
            } else {
                sRoot.Empty();
            }
        }
    }
    // Nowhere: ask for the disc. The location stays 0 on this path. A demand made while this
    // thread's prompt is up (the overlay's own art) fails instead: no prompt opens inside a prompt.
    if (sRoot.IsEmpty() && t_bPromptOnThisThread) {
        LogLineEndedWhenOn(&g_logFile, CString("Disc prompt: ") + sName + " is on another disc; not loaded during the prompt");
        return FALSE;
    }
    if (sRoot.IsEmpty()) {
        const WORD wDisc = PromptForDisc(wFlags, sName, bOverlay);
        for (int n = 0; n < NUM_DISCS; n++) {
            if (wDisc == GetDriveMask(n)) {
                sRoot.Format("cd%01d:", n);
            }
        }
        if (sRoot.IsEmpty()) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", NULL); // not a disc bit
        }
    }

    sPath = JoinPath(sRoot, sName);
    if (pLocation != NULL) {
        *pLocation = wLocation;
    }
    return TRUE;
}

WORD CDimm::PromptForDisc(WORD wFlags, const CString& sName, BOOL bOverlay)
{
    // 1. One saved user count per archive.
    const DWORD nArchives = m_pBiffs != NULL ? m_nBiffs : 0;
    std::unique_ptr<DWORD[]> nSavedRefCount(new (std::nothrow) DWORD[nArchives > 0 ? nArchives : 1]);
    if (nSavedRefCount == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "nSavedRefCount != 0", NULL);
    }

    // 2. The archive lock for the whole prompt, once no copy into the cache runs.
    CArchiveLock lock;
    while (m_cResCache.m_bBusy) {
        lock.SleepUnlocked(CACHE_POLL_MS);
    }

    // 3. Archives in use from a disc are closed, so that the disc can be changed.
    for (DWORD i = 0; i < nArchives; i++) {
        CBiffFile* pBiff = m_pBiffs[i];
        nSavedRefCount[i] = pBiff != NULL ? pBiff->m_nUsers.load() : 0;
        if (pBiff != NULL && pBiff->m_nUsers != 0 && pBiff->m_bOnCD) {
            pBiff->Close();
            pBiff->m_nUsers = 0;
        }
    }

    // 4. The wanted disc and the folder that should hold it.
    int nDisc = -1;
    WORD wDisc = 0;
    for (int n = 0; n < NUM_DISCS && nDisc < 0; n++) {
        if ((wFlags & GetDriveMask(n)) != 0) {
            nDisc = n;
            wDisc = GetDriveMask(n);
        }
    }
    CString sDrive;
    if (nDisc >= 0 && !ResolveAlias(DiscAlias(nDisc), sDrive)) {
        sDrive.Empty();
    }

    // 5. The prompt state the main thread's overlay reads.
    m_nDiscWanted = static_cast<BYTE>(nDisc);
    {
        std::lock_guard<std::mutex> state(m_csDiscState);
        m_sDiscDrive = sDrive;
    }
    m_bDiscPrompt = 1;
    t_bPromptOnThisThread = true;

    // 6. Show it.
    CString sLine1;
    CString sBefore;
    CString sAfter;
    const BOOL b3d = g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
    if (bOverlay) {
        // Between two frames, but never for long and never on the main thread itself.
        if (g_pTessel != NULL && !OnMainThread()) {
            const DWORD dwStart = GetTickCount();
            while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering)
                && GetTickCount() - dwStart < FRAME_WAIT_LIMIT_MS) {
                Sleep(FRAME_POLL_MS);
            }
        }
        if (wDisc != 0) {
            m_bDiscPresent = static_cast<BYTE>(FolderHasEntries(sDrive));
        }
        if (g_pTessel != NULL) {
            g_pTessel->DrawDiscSwapPrompt(TRUE, 0, 0, CString(), m_bDiscPresent);
        }
    } else {
        if (g_pTessel != NULL) {
            g_pTessel->GetDiscPromptTexts(sLine1, sBefore, sAfter);
        }
        if (!b3d) {
            DrawDiscPrompt(sLine1, sBefore, sAfter, nDisc, sName);
        }
    }

    // 7. Until the disc holding the archive is in.
    CString sDiscRoot;
    if (wDisc != 0) {
        sDiscRoot.Format("cd%01d:", nDisc);
    }
    for (;;) {
        if (g_pTessel != NULL) {
            g_pTessel->RequestFrame();
        }
        if (!bOverlay) {
            if (b3d) {
                CString sText;
                sText.Format("%s\n%s%01d %s", static_cast<LPCSTR>(sLine1), static_cast<LPCSTR>(sBefore),
                    nDisc, static_cast<LPCSTR>(sAfter));
                MessageBox(g_pTessel->m_cWnd.GetSafeHwnd(), sText, g_sProductName, MB_SYSTEMMODAL | MB_OK);
            } else {
                DrawDiscPrompt(sLine1, sBefore, sAfter, nDisc, sName);
            }
        }
        for (int i = 0; i < EXIT_CHECKS_PER_LOOK; i++) {
            if (m_bExitRequested) {
                // The window was closed during the prompt: the application ends here.
                if (g_pTessel != NULL) {
                    g_pTessel->SuspendThreads();
                    g_pTessel->ShutDown(-1, __FILE__, NULL);
                }
                abort();
            }
            Sleep(EXIT_CHECK_MS);
        }
        if (wDisc == 0) {
            continue; // nothing to look for: up until the window is closed
        }
        CString sFolder;
        const BOOL bPresent = ResolveAlias(DiscAlias(nDisc), sFolder) && FolderHasEntries(sFolder);
        m_bDiscPresent = static_cast<BYTE>(bPresent);
        if (bPresent && PathExists(JoinPath(sDiscRoot, sName))) {
            break;
        }
    }

    // 8. The overlay goes.
    if (bOverlay && g_pTessel != NULL) {
        g_pTessel->DrawDiscSwapPrompt(FALSE, 0, 0, CString(), 0);
    }

    // 9. No prompt any more.
    t_bPromptOnThisThread = false;
    m_bDiscPrompt = 0;
    m_nDiscWanted = 0;
    {
        std::lock_guard<std::mutex> state(m_csDiscState);
        m_sDiscDrive.Empty();
    }

    // 10. The archives closed in step 3 open again with their users. An archive whose opening
    // was refused during the prompt (it lay on a missing disc) is tried again at its next demand:
    // its users keep it counted, and without this it would never be opened again while they last.
    for (DWORD i = 0; i < nArchives; i++) {
        CBiffFile* pBiff = m_pBiffs[i];
        if (pBiff != NULL && pBiff->m_nUsers != nSavedRefCount[i]) {
            if (!pBiff->Open()) {
                AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
            }
            pBiff->m_nUsers = nSavedRefCount[i];
        }
        if (pBiff != NULL && !pBiff->m_bOpen) {
            pBiff->m_bOpenTried = FALSE;
        }
    }

    // 11. The lock goes with this scope.
    return wDisc;
}

BOOL CDimm::RefreshDrives(WORD wFlags)
{
    // A disc is present when its alias resolves to an existing folder.
    for (int n = 0; n < NUM_DISCS; n++) {
        const WORD wMask = GetDriveMask(n);
        if ((wFlags & wMask) == 0) {
            continue;
        }
        CString sFolder;
        if (ResolveAlias(DiscAlias(n), sFolder) && FolderExists(sFolder)) {
            m_wDrivesPresent.fetch_or(wMask);
        } else {
            m_wDrivesPresent.fetch_and(static_cast<WORD>(~wMask));
        }
    }
    return TRUE;
}

WORD CDimm::GetDriveMask(int n)
{
    if (n < 0 || n >= NUM_DISCS) {
        return 0;
    }
    return static_cast<WORD>(0x002 << n);
}

BOOL CDimm::GetBiffName(int nIndex, CString& sOut)
{
    if (!m_cKeyTable.IsLoaded() || nIndex < 0 || static_cast<DWORD>(nIndex) >= m_cKeyTable.GetBiffCount()) {
        return FALSE;
    }
    return m_cKeyTable.GetBiffName(static_cast<DWORD>(nIndex), sOut);
}

DWORD CDimm::GetBiffSize(int nIndex)
{
    if (!m_cKeyTable.IsLoaded() || nIndex < 0) {
        return 0;
    }
    return m_cKeyTable.GetBiffLength(static_cast<DWORD>(nIndex));
}

int CDimm::GetBiffCount()
{
    return m_cKeyTable.IsLoaded() ? static_cast<int>(m_cKeyTable.GetBiffCount()) : 0;
}

DWORD CDimm::GetBiffIndexByName(const CString& sName)
{
    CString sWanted = sName;
    sWanted.MakeUpper();
    sWanted += ".BIF";
    const int nArchives = GetBiffCount();
    for (int i = 0; i < nArchives; i++) {
        CString sArchive;
        if (!GetBiffName(i, sArchive)) {
            continue;
        }
        sArchive.MakeUpper();
        if (sArchive.Find(sWanted) >= 0) {
            return static_cast<DWORD>(i) << LOCATOR_ARCHIVE_SHIFT;
        }
    }
    return 0xFFFFFFFF;
}

CBiffFile* CDimm::GetBiff(DWORD nID)
{
    const DWORD nIndex = nID >> LOCATOR_ARCHIVE_SHIFT;
    if (!m_cKeyTable.IsLoaded() || m_pBiffs == NULL || IsLooseFile(nID) || nIndex >= m_nBiffs) {
        return NULL;
    }
    return m_pBiffs[nIndex];
}

CFile* CDimm::GetBiffFile(DWORD nID)
{
    // The user reference stays taken whenever the locator is in an archive, also when the
    // archive could not be opened: the caller gives it back with ReleaseBiff.
    CBiffFile* pBiff = GetBiff(nID);
    if (pBiff == NULL) {
        return NULL;
    }
    pBiff->Acquire();
    if (!pBiff->m_bOpen) {
        return NULL;
    }
    return &pBiff->m_file;
}

void CDimm::ReleaseBiff(DWORD nID)
{
    CBiffFile* pBiff = GetBiff(nID);
    if (pBiff != NULL) {
        pBiff->Release();
    }
}

DWORD CDimm::GetResOffsetInBiff(DWORD nID)
{
    CBiffFile* pBiff = GetBiff(nID);
    if (pBiff == NULL) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(pBiff->m_csFile);
    if (!pBiff->m_bOpen || pBiff->m_pHeader == NULL) {
        return 0;
    }
    const DWORD nTileset = (nID >> LOCATOR_TILESET_SHIFT) & LOCATOR_TILESET_MASK;
    if (nTileset != 0) {
        if (nTileset > pBiff->m_pHeader->nTilesets || pBiff->m_pTilesetEntries == NULL) {
            return 0;
        }
        return pBiff->m_pTilesetEntries[nTileset - 1].nOffset;
    }
    const DWORD nFile = nID & LOCATOR_INDEX_MASK;
    if (nFile >= pBiff->m_pHeader->nFiles || pBiff->m_pFileEntries == NULL) {
        return 0;
    }
    return pBiff->m_pFileEntries[nFile].nOffset;
}

DWORD CDimm::GetNumTiles(DWORD nID, CResRef name, WORD nType)
{
    CBiffFile* pBiff = GetBiff(nID);
    if (pBiff != NULL) {
        pBiff->Acquire();
        const DWORD nTiles = pBiff->GetRecordCount(nID);
        pBiff->Release();
        return nTiles;
    }
    if (!IsLooseFile(nID) || name.IsEmpty()) {
        return 0;
    }

    // Tile-set file header (the first 20 of its 24 bytes are read):
    //      0  4  signature
    //      4  4  version
    //      8  4  number of tiles
    //     12  4  size of one tile
    //     16  4  offset of the first tile
    // A file shorter than 12 bytes holds no count: 0.
    CLooseFileName looseFile(nID, name, nType);
    CString sPath;
    if (!GetLooseFilePath(&looseFile, sPath)) {
        return 0;
    }
    CFile file;
    if (!file.Open(sPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        return 0;
    }
    BYTE aHeader[TILESET_HEADER_READ];
    const UINT nRead = file.Read(aHeader, TILESET_HEADER_READ);
    file.Close();
    if (nRead < TILESET_COUNT_OFFSET + 4) {
        return 0;
    }
    const BYTE* p = aHeader + TILESET_COUNT_OFFSET;
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

void CDimm::SetBiffInDirectories(int nIndex, BOOL bSet)
{
    if (!m_cKeyTable.IsLoaded() || nIndex < 0 || static_cast<DWORD>(nIndex) >= m_cKeyTable.GetBiffCount()) {
        return;
    }
    CArchiveLock lock;
    const WORD wFlags = m_cKeyTable.GetBiffLocation(static_cast<DWORD>(nIndex));
    m_cKeyTable.SetBiffLocation(static_cast<DWORD>(nIndex),
        static_cast<WORD>(bSet ? (wFlags | LOCATION_DIRECTORIES) : (wFlags & ~LOCATION_DIRECTORIES)));
}

BOOL CDimm::IsBiffInUse(int nIndex)
{
    if (nIndex < 0 || static_cast<DWORD>(nIndex) >= m_nBiffs) {
        return FALSE;
    }
    CArchiveLock lock;
    CBiffFile* pBiff = GetBiff(static_cast<DWORD>(nIndex) << LOCATOR_ARCHIVE_SHIFT);
    return pBiff != NULL && (pBiff->m_bOpen || pBiff->m_nUsers != 0);
}

CString CDimm::GetDiscDrive()
{
    std::lock_guard<std::mutex> state(m_csDiscState);
    return m_sDiscDrive;
}
