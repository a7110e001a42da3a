// COmnGame: new game, load and save, the save folders and their listing.
//
// A save runs on the game-loop thread: it writes the running game's changed resources into the
// temporary folder, copies that folder into the staging folder, packs the staging folder's
// archive and hands the staging folder to CSaveFolder, which replaces the save folder in one
// step. Names that reach paths (the save name, the names given to the folder tests and to the
// deletion) must be one plain component; save folders are never followed through links.
#include "COmnGame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cstring>
#include <strings.h>

#include "CAIScript.h"
#include "CFrameWait.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CResGame.h"
#include "CSaveFolder.h"
#include "CScreenChapter.h"
#include "CScreenInventory.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CVariable.h"
#include "CResHelper.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/User.h"

using namespace SessionServices;

namespace {

constexpr LONG PROGRESS_TARGET_LOAD = 8000000;
constexpr LONG PROGRESS_TARGET_SAVE = 5000000;
constexpr STRREF STR_CAPTION_LOAD = 9888;
constexpr STRREF STR_CAPTION_NEW = 9889;
constexpr STRREF STR_CAPTION_SAVE = 9890;
// The progress screen's waiting caption while a save of a session waits for the players.
constexpr STRREF STR_CAPTION_SAVE_WAIT = 19714;
constexpr ULONGLONG SAVE_SPACE_BYTES = 5000000;
constexpr DWORD SAVE_SPACE_SECTORS = 1500;
constexpr WORD RES_TYPE_GAM = 1013;
constexpr WORD RES_TYPE_ARE = 1010;

const char* const PAPER_DOLLS[] = { "PpDollBo", "PpDollWe", "PpDollSh", "PpDollHe" };
const char* const OVERRIDE_HEADER = "temp//default.toh";
const char* const OVERRIDE_TEXT = "temp//default.tot";

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// Requests a frame from the main thread and waits until it is drawn, sleeping nSleep ms at a
// time (feeding the music with bMusic).
void WaitForFrame(DWORD nSleep, BOOL bMusic)
{
    if (g_pTessel == nullptr) {
        return;
    }
    const CFrameWait::CScope waiting;
    g_pTessel->RequestFrame();
    while (g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) {
        if (g_pTessel->m_bShutDown) {
            break;
        }
        Sleep(nSleep);
        if (bMusic) {
            FeedMusic();
        }
    }
}

// The progress screen of a new game, load or save, switched on with its caption and target.
void ProgressScreenOn(STRREF strCaption, LONG nTarget)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    g_pTavrelTessel->UpdateProgressBar(1, strCaption, 0, nTarget, 0, -1, 0, -1, 0, 0, 0xFF);
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = 0;
    bar.m_nActionTarget = nTarget;
    g_pTavrelTessel->RequestFrame();
}

// Its end: the bar full, one frame drawn, the screen off.
void ProgressScreenOff()
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = bar.m_nActionTarget.load();
    WaitForFrame(50, TRUE);
    g_pTavrelTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
}

void AddProgressTarget(LONG nAmount)
{
    if (g_pTessel != nullptr && g_pTessel->m_cProgressBar.m_nActionTarget > 0) {
        g_pTessel->m_cProgressBar.AddActionTarget(nAmount);
    }
}

// The exit message and the main window's close request of a failed save.
void CloseWithMessage(STRREF strMessage, LONG nStyle)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    g_pTavrelTessel->m_strrefQuitPrompt = strMessage;
    g_pTavrelTessel->m_nQuitPromptStyle = nStyle;
    PostMessage(g_pTavrelTessel->GetWnd()->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

// The long operations wait for the main thread: they never run on it.
void AssertNotOnMainThread()
{
    if (g_pTessel != nullptr && GetCurrentThreadId() == g_pTessel->m_nMainThreadId) {
        AssertionFailed(__LINE__, __FILE__, "GetCurrentThreadId() != g_pTessel->m_nMainThreadId", nullptr);
    }
}

// The name of the reserved saves that the listing puts last (quick and auto saves).
BOOL IsTrailingSaveName(const CString& sName)
{
    return sName == "000000001-Quick-Save" || sName == "000000004-Quick-Save-ACW" || sName == "000000000-Auto-Save"
        || sName == "000000003-Auto-Save-ACW";
}

// Byte order of two names (the multibyte comparison of the listing).
int CompareBytes(const CString& a, const CString& b)
{
    return strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

// Opens folder sName of the host folder sRoot without following a link (-1: missing, a link or
// not a folder).
int OpenRealFolder(const std::string& sRoot, const std::string& sName)
{
    const int fdRoot = open(sRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdRoot < 0) {
        return -1;
    }
    const int fd = openat(fdRoot, sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(fdRoot);
    return fd;
}

// The GAM record "TAVREL" demanded: its bytes copied (empty when missing).
BOOL DemandGameRecord(std::vector<BYTE>& aData)
{
    aData.clear();
    CResHelper<CResGame, RES_TYPE_GAM> res;
    res.SetResRef(CResRef("TAVREL"), TRUE, FALSE);
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    if (pData == nullptr) {
        res.ReleaseData();
        return FALSE;
    }
    const DWORD nSize = res.GetDataSize();
    aData.assign(pData, pData + nSize);
    res.ReleaseData();
    return TRUE;
}

// Writes bytes as the resource file NAME.EXT of the given type into the folder, through the
// resource's object when the manager knows one (it then reads from that file).
BOOL WriteResourceFile(const CString& sFolder, const CResRef& name, WORD nType, const char* szExtension,
    const BYTE* pData, DWORD nSize)
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    CDimm& dimm = g_pTessel->cDimm;
    CRes* pRes = dimm.GetResObject(name, nType);
    if (pRes != nullptr) {
        return dimm.WriteDataToDirectory(sFolder, pRes, pData, nSize);
    }
    return dimm.WriteFile(sFolder, name.GetResRefStr() + "." + szExtension, pData, nSize);
}

// The world screen's synchronisation: a blocking sequence (a session's save among them) holds the
// game paused until every player has signalled its end.
BOOL IsWorldSynchronising()
{
    const CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
    return pWorld != nullptr && pWorld->m_bHardPaused != 0;
}

// The progress screen's waiting caption, shown or cleared.
void ShowWaitingCaption(BOOL bShown)
{
    if (g_pTessel == nullptr) {
        return;
    }
    if (bShown) {
        g_pTessel->m_cProgressBar.m_nStatusB = static_cast<LONG>(STR_CAPTION_SAVE_WAIT);
    }
    g_pTessel->m_cProgressBar.m_bStatusB = bShown ? 1 : 0;
}

} // namespace

// The global AI object takes a new script read from resRef (its old script is deleted), under
// exclusive access taken again while the table answers SHARED or DENIED.
void COmnGame::SetGlobalScript(const CResRef& resRef)
{
    for (;;) {
        CGameObject* pObject = nullptr;
        const BYTE nResult
            = m_cObjectArray.GetDeny(m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        if (nResult == CGameObjectArray::SUCCESS) {
            static_cast<CGameAIBase*>(pObject)->SetScript(7, new CAIScript(resRef));
            m_cObjectArray.ReleaseDeny(m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            return;
        }
        if (nResult != CGameObjectArray::SHARED && nResult != CGameObjectArray::DENIED) {
            return;
        }
    }
}

// The temporary folder becomes a search folder with its files known to the resource manager, so
// that what a load unpacked there is found before the game data. A folder still listed from
// before has its files taken in by reading the key file again.
void COmnGame::RegisterTempFolder()
{
    if (g_pTessel == nullptr) {
        return;
    }
    CDimm& dimm = g_pTessel->cDimm;
    if (!dimm.AddDirectory(m_sTempDir, TRUE) && dimm.IsDirectoryListed(m_sTempDir)) {
        // The rebuild takes the demand lock and the key table's own lock itself; the list lock is
        // not held around it (a lookup holds the key table's lock while it takes the list lock).
        dimm.ReadKeyFile();
    }
}

// ---- new game -------------------------------------------------------------------------------

BOOL COmnGame::NewGame(BOOL bProgressBar, BOOL bProgressBarInPlace)
{
    AssertNotOnMainThread();
    const BOOL bProgress = bProgressBar || bProgressBarInPlace;
    const BOOL bOwnScreen = bProgressBar && !bProgressBarInPlace;
    if (bOwnScreen) {
        ProgressScreenOn(STR_CAPTION_NEW, PROGRESS_TARGET_LOAD);
    }
    if (bProgress) {
        AddProgressTarget(625000);
    }
    LogLine("NewGame\n");

    m_bInLoadGame = 1;
    InitGame();
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(156250, FALSE);
    }
    for (const char* szName : { "CHAPTER", "DREAM" }) {
        CVariable var;
        memcpy(var.m_name, szName, strnlen(szName, sizeof(var.m_name)));
        var.m_nValue = -1;
        m_variables.AddKey(var);
    }
    m_bFromNewGame = 1;
    if (g_pTessel != nullptr) {
        for (const CString* pDir : { &m_sScriptsDir, &m_sSoundsDir, &m_sPortraitsDir, &m_sCharactersDir }) {
            g_pTessel->cDimm.AddDirectory(*pDir);
        }
    }
    RegisterTempFolder();
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.OpenOverride(OVERRIDE_HEADER, OVERRIDE_TEXT);
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(156250, FALSE);
    }

    BOOL bOk = m_cWorldMap.Unmarshal(CResRef("WORLDMAP"));
    std::vector<BYTE> aRecord;
    if (bOk && !DemandGameRecord(aRecord)) {
        LogLine("NewGame: the starting record TAVREL.GAM is missing\n");
        bOk = FALSE;
    } else if (bOk && !Unmarshal(aRecord.data(), static_cast<LONG>(aRecord.size()), bProgress)) {
        LogLine("NewGame: the starting record TAVREL.GAM was refused\n");
        bOk = FALSE;
    } else if (!bOk) {
        LogLine("NewGame: the world map WORLDMAP was refused\n");
    }
    if (bOk) {
        // The game data's starting record has no party (an invariant of the data).
        TESSEL_ASSERT(m_nCharacters == 0);
    }

    m_bPendingLoadGame = 0;
    m_sSaveGame = "default";
    m_bInLoadGame = 0;
    m_nLastSaveTime = m_worldTime.m_gameTime;
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(156250, FALSE);
    }
    if (bOwnScreen) {
        ProgressScreenOff();
    }
    if (!bOk) {
        DestroyGame(FALSE, FALSE);
        return FALSE;
    }
    SetReputation(-1, FALSE);
    return TRUE;
}

// ---- load game ------------------------------------------------------------------------------

BOOL COmnGame::LoadFilesFromFolder()
{
    const CString sFolder = GetSaveGameFolder();
    const CString sRootName = GetSaveRoot(0) + "|" + m_sSaveGame;
    if (!CSaveFolder::IsPlainName(m_sSaveGame)) {
        LogLine("LoadGame: " + sRootName + ": the name is not a plain folder name\n");
        return FALSE;
    }
    // The folder must be a real folder holding only regular files (no link, no device).
    std::string sRootHost;
    CString sRoot = GetSaveGameFolder();
    sRoot = sRoot.Left(sRoot.GetLength() - m_sSaveGame.GetLength() - 1);
    if (!CSaveFolder::HostPath(sRoot, sRootHost)) {
        LogLine("LoadGame: " + sFolder + ": the root cannot be found\n");
        return FALSE;
    }
    const CString sRealName = CSaveFolder(sRoot, m_sSaveGame).GetRealName();
    const int fdSave = OpenRealFolder(sRootHost, static_cast<const char*>(sRealName));
    if (fdSave < 0) {
        LogLine("LoadGame: " + sFolder + ": missing, a link or not a folder\n");
        return FALSE;
    }
    BOOL bClean = TRUE;
    BOOL bRecord = FALSE;
    CString sBad;
    const int fdList = dup(fdSave);
    DIR* pDir = fdList >= 0 ? fdopendir(fdList) : nullptr;
    if (pDir == nullptr) {
        if (fdList >= 0) {
            close(fdList);
        }
        bClean = FALSE;
    } else {
        while (dirent* pEntry = readdir(pDir)) {
            const std::string sName(pEntry->d_name);
            if (sName == "." || sName == "..") {
                continue;
            }
            struct stat st;
            if (fstatat(fdSave, sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
                || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
                bClean = FALSE;
                sBad = sName.c_str();
                break;
            }
            bRecord = bRecord || (S_ISREG(st.st_mode) && strcasecmp(sName.c_str(), "TAVREL.GAM") == 0);
        }
        closedir(pDir);
    }
    close(fdSave);
    if (!bClean) {
        LogLine("LoadGame: " + sFolder + ": " + sBad + ": a link or special file\n");
        return FALSE;
    }
    // Without its own record the load would read the game data's starting record instead.
    if (!bRecord) {
        LogLine("LoadGame: " + sFolder + ": TAVREL.GAM: missing\n");
        return FALSE;
    }
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    CDimm& dimm = g_pTessel->cDimm;
    if (!dimm.CopyDirectoryFiles(sFolder, m_sTempDir)) {
        LogLine("LoadGame: " + sFolder + ": the files could not be copied\n");
        return FALSE;
    }
    if (!dimm.ReadSaveArchive(m_sTempDir, sFolder)) {
        LogLine("LoadGame: " + sFolder + ": TAVREL.SAV could not be unpacked\n");
        return FALSE;
    }
    BOOL bOk = dimm.DeleteDirectoryFilesMatching(m_sTempDir, "TAVREL.BMP");
    for (int n = 0; n < MAX_CHARACTERS; n++) {
        CString sPortrait;
        sPortrait.Format("PORTRT%d.BMP", n);
        bOk = dimm.DeleteDirectoryFilesMatching(m_sTempDir, sPortrait) && bOk;
    }
    if (!bOk) {
        LogLine("LoadGame: " + sFolder + ": the old pictures could not be removed\n");
    }
    return bOk;
}

BOOL COmnGame::LoadGame(BOOL bProgressBar, BOOL bProgressBarInPlace)
{
    // A refused name touches nothing.
    if (!CSaveFolder::IsPlainName(m_sSaveGame)) {
        LogLine("LoadGame: " + GetSaveRoot(0) + ": the name \"" + m_sSaveGame + "\" is not a plain folder name\n");
        return FALSE;
    }
    AssertNotOnMainThread();
    const BOOL bProgress = bProgressBar || bProgressBarInPlace;
    const BOOL bOwnScreen = bProgressBar && !bProgressBarInPlace;
    if (bOwnScreen) {
        ProgressScreenOn(STR_CAPTION_LOAD, PROGRESS_TARGET_LOAD);
        if (g_pTessel != nullptr) {
            g_pTessel->RequestFrame();
        }
        Sleep(25);
    }
    if (bProgress) {
        AddProgressTarget(625000);
    }
    LogLine("LoadGame\n");

    m_bInLoadGame = 1;
    InitGame();
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(312500, FALSE);
    }
    m_bFromNewGame = 0;

    BOOL bOk = LoadFilesFromFolder();
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(312500, FALSE);
    }
    if (bOk) {
        RegisterTempFolder();
    }
    if (bOk && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.OpenOverride(OVERRIDE_HEADER, OVERRIDE_TEXT);
    }
    std::vector<BYTE> aRecord;
    if (bOk && !DemandGameRecord(aRecord)) {
        LogLine("LoadGame: " + GetSaveGameFolder() + ": TAVREL.GAM: missing\n");
        bOk = FALSE;
    }
    if (bOk) {
        // Game phase 5 (offset 0x64) reads the expansion's world map and game script.
        const BOOL bPhase5 = aRecord.size() >= 0x68
            && (aRecord[0x64] | (aRecord[0x65] << 8) | (aRecord[0x66] << 16) | (static_cast<DWORD>(aRecord[0x67]) << 24)) == 5;
        const CResRef worldMap(bPhase5 ? "WORLDM25" : "WORLDMAP");
        if (bPhase5) {
            SetGlobalScript(CResRef("TAVREL25"));
        }
        if (!m_cWorldMap.Unmarshal(worldMap)) {
            LogLine("LoadGame: " + GetSaveGameFolder() + ": " + worldMap.GetResRefStr() + ".WMP: refused\n");
            bOk = FALSE;
        }
    }
    if (bOk && !Unmarshal(aRecord.data(), static_cast<LONG>(aRecord.size()), bProgress)) {
        LogLine("LoadGame: " + GetSaveGameFolder() + ": TAVREL.GAM: refused\n");
        bOk = FALSE;
    }
    m_bPendingLoadGame = 0;
    FeedMusic();
    if (bOk && IsHost()) {
        m_cRemoteObjectArray.ChangeControlOnLoadGame();
    }
    m_bInLoadGame = 0;
    m_nLastSaveTime = m_worldTime.m_gameTime;
    FeedMusic();
    if (bOwnScreen) {
        ProgressScreenOff();
    }
    if (!bOk) {
        // Nothing half set up stays: the game goes, and both temporary folders are emptied.
        DestroyGame(FALSE, FALSE);
        if (g_pTessel != nullptr) {
            g_pTessel->cDimm.DeleteDirectoryFiles(m_sTempDir);
            g_pTessel->cDimm.DeleteDirectoryFiles(m_sTempSaveDir);
        }
        return FALSE;
    }
    if (m_bExpansion) {
        DWORD bKept = 0;
        if (InSession() && IsLoadScreenHidingExpansionSaves()) {
            bKept = m_bExpansionCampaign;
            m_bExpansionCampaign = 0;
        }
        StartExpansion(FALSE, FALSE, -1);
        if (bKept != 0) {
            m_bExpansionCampaign = bKept;
        }
    }
    return TRUE;
}

// ---- save game ------------------------------------------------------------------------------

BOOL COmnGame::HasFreeSaveSpace()
{
    // The file system of the save root, or of the game folder while the root does not exist.
    std::string sHost;
    CString sPath = ".\\";
    if (CSaveFolder::HostPath(GetSaveRoot(0), sHost) && GetFileAttributes(sHost.c_str()) != INVALID_FILE_ATTRIBUTES) {
        sPath = sHost.c_str();
    } else if (CSaveFolder::HostPath(".\\", sHost)) {
        sPath = sHost.c_str();
    }
    DWORD nSectorsPerCluster = 0;
    DWORD nBytesPerSector = 0;
    DWORD nFreeClusters = 0;
    DWORD nTotalClusters = 0;
    if (GetDiskFreeSpace(sPath, &nSectorsPerCluster, &nBytesPerSector, &nFreeClusters, &nTotalClusters)) {
        // Free sectors, in 32 bits as the rule has it.
        const DWORD nFreeSectors = nFreeClusters * nSectorsPerCluster;
        if (nFreeSectors >= SAVE_SPACE_SECTORS && nBytesPerSector != 0
            && nFreeSectors >= SAVE_SPACE_BYTES / nBytesPerSector) {
            return TRUE;
        }
    }
    ULARGE_INTEGER nAvailable;
    ULARGE_INTEGER nTotal;
    ULARGE_INTEGER nFree;
    if (!GetDiskFreeSpaceEx(sPath, &nAvailable, &nTotal, &nFree)) {
        return FALSE;
    }
    return nAvailable.HighPart != 0 || nAvailable.LowPart >= SAVE_SPACE_BYTES;
}

BOOL COmnGame::SaveFilesToFolder()
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    CDimm& dimm = g_pTessel->cDimm;
    BOOL bOk = dimm.CopyDirectoryFiles(m_sTempDir, m_sTempSaveDir);
    for (const char* szDoll : PAPER_DOLLS) {
        if (!bOk) {
            break;
        }
        bOk = dimm.DeleteDirectoryFilesMatching(m_sTempSaveDir, CString(szDoll) + ".BMP");
    }
    bOk = bOk && dimm.WriteSaveArchive(m_sTempSaveDir, m_sTempSaveDir);
    if (bOk) {
        // The save folder is replaced in one step: the previous save stays whole until then.
        CSaveFolder folder(GetSaveRoot(0), m_sSaveGame);
        bOk = folder.Commit(m_sTempSaveDir);
        if (!bOk) {
            LogLine("SaveGame: " + GetSaveGameFolder() + ": the save folder could not be replaced\n");
        }
    }
    dimm.DeleteDirectoryFiles(m_sTempSaveDir);
    return bOk;
}

BOOL COmnGame::SaveGame(BOOL bProgressBar, BOOL bProgressBarInPlace, BOOL bScreenShot)
{
    // 1. A name that is not one plain folder name touches nothing.
    if (!CSaveFolder::IsPlainName(m_sSaveGame)) {
        return FALSE;
    }
    AssertNotOnMainThread();
    // 2. Free space.
    if (!HasFreeSaveSpace()) {
        if (bProgressBarInPlace && g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
        }
        CloseWithMessage(11790, 52);
        return FALSE;
    }
    const BOOL bProgress = bProgressBar || bProgressBarInPlace;
    const BOOL bOwnScreen = bProgressBar && !bProgressBarInPlace;
    BOOL bSuccess = TRUE;
    // 3.
    if (bOwnScreen) {
        ProgressScreenOn(STR_CAPTION_SAVE, PROGRESS_TARGET_SAVE);
    }
    // 4. Objects waiting to enter an area are saved with the master area.
    m_cMoveList.ToEffects(m_pGameAreaMaster);
    m_cMoveListSaved.ToEffects(m_pGameAreaMaster);
    // 5.
    const BOOL bSynchronise = InSession() && !IsMultiplayerStarting();
    if (bProgress) {
        ProgressBarStep(0, TRUE);
        AddProgressTarget(2500000);
        if (bSynchronise) {
            AddProgressTarget(6000000);
        }
        for (CGameArea* pArea : m_gameAreas) {
            if (pArea != nullptr && (pArea->m_header.m_flags & 1) == 0) {
                AddProgressTarget(3000000);
            }
        }
    }
    // 6. Multiplayer synchronisation.
    if (bSynchronise) {
        if (g_pTavrelTessel != nullptr
            && (g_pTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineInventory)
                || g_pTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineStore))) {
            g_pTessel->SelectEngine(g_pTavrelTessel->m_pEngineWorld);
        }
        OpenSaveSynchronisation();
    }
    // 7.
    if (g_pTessel != nullptr && g_pTessel->m_pActiveEngine != nullptr) {
        CTavrelEngine* pEngine = dynamic_cast<CTavrelEngine*>(g_pTessel->m_pActiveEngine);
        if (pEngine != nullptr && pEngine->GetManager() != nullptr) {
            pEngine->GetManager()->InvalidateRect(nullptr);
        }
    }
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
    }
    FeedMusic();
    if (bProgressBarInPlace) {
        ProgressBarStep(312500, FALSE);
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(312500, FALSE);
    }
    // 8. The stores the host holds.
    for (CStore* pStore : m_aServerStore) {
        if (pStore != nullptr) {
            pStore->Marshal(m_sTempDir);
        }
    }
    // 9. The game record.
    BYTE* pGame = nullptr;
    DWORD nGame = 0;
    Marshal(&pGame, &nGame, bProgress);
    if (pGame == nullptr
        || !WriteResourceFile(m_sTempDir, CResRef("TAVREL"), RES_TYPE_GAM, "GAM", pGame, nGame)) {
        LogLine("SaveGame: the game record was not written\n");
        bSuccess = FALSE;
    }
    delete[] pGame;
    // 10. The areas that allow saving.
    for (CGameArea* pArea : m_gameAreas) {
        if (pArea == nullptr || (pArea->m_header.m_flags & 1) != 0) {
            continue;
        }
        // The record is the caller's: freed here; the area itself stays as it is in play.
        BYTE* pRecord = nullptr;
        DWORD nRecord = 0;
        if (!pArea->Marshal(&pRecord, &nRecord, bProgress) || pRecord == nullptr
            || !WriteResourceFile(m_sTempDir, pArea->m_resRef, RES_TYPE_ARE, "ARE", pRecord, nRecord)) {
            LogLine("SaveGame: the area " + pArea->m_resRef.GetResRefStr() + " was not written\n");
            bSuccess = FALSE;
        }
        delete[] pRecord;
    }
    // 11. The world map (a save without it would come back with the map of the game data).
    if (!m_cWorldMap.Marshal(m_sTempDir)) {
        LogLine("SaveGame: the world map " + m_cWorldMap.m_resRef.GetResRefStr() + " was not written\n");
        bSuccess = FALSE;
    }
    // 12. The talk-table override reaches its files and is closed for the copy.
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.m_cOverride.Commit();
        g_pTavrelTessel->m_cTlkTable.m_cOverride.Close();
    }
    // 13-14. Copy, archive, commit; the staging folder emptied whatever happened.
    if (bSuccess) {
        bSuccess = SaveFilesToFolder();
    } else if (g_pTessel != nullptr) {
        g_pTessel->cDimm.DeleteDirectoryFiles(m_sTempSaveDir);
    }
    // 15. The next frame writes the pictures into the save folder (the area's name is set under
    // its lock before the flag is raised).
    if (bScreenShot && bSuccess) {
        CGameArea* pVisible = GetVisibleArea();
        RequestScreenShot(pVisible != nullptr ? CString(pVisible->m_resRef.GetResRefStr()) : CString());
    }
    // 16.
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.m_cOverride.Open(OVERRIDE_HEADER, OVERRIDE_TEXT);
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(312500, FALSE);
    }
    // 17. One frame, then the key file again.
    WaitForFrame(50, FALSE);
    if (g_pTessel != nullptr) {
        // The rebuild takes the demand lock and the key table's own lock itself; the list lock is
        // not held around it (a lookup holds the key table's lock while it takes the list lock).
        g_pTessel->cDimm.ReadKeyFile();
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(312500, FALSE);
    }
    // 18-20.
    LogLine("SaveGame\n");
    SaveOptions();
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->SaveProgramOptions();
    }
    m_nLastSaveTime = m_worldTime.m_gameTime;
    // 21. Every player's signal.
    if (bSynchronise) {
        ShowWaitingCaption(TRUE);
        DWORD nLastCleanUp = GetTickCount();
        while (IsWorldSynchronising() && InSession()) {
            const BOOL bCleanUp = IsHost() && GetTickCount() - nLastCleanUp >= 60000;
            if (bCleanUp) {
                nLastCleanUp = GetTickCount();
            }
            if (IsSaveSignalWaitOver()) {
                break;
            }
            ServeSaveSignalWait(bCleanUp);
            if (g_pTessel != nullptr) {
                g_pTessel->RequestFrame();
            }
            Sleep(60);
        }
        ShowWaitingCaption(FALSE);
        if (!InSession()) {
            // The save was written; the session's end ends the save here.
            if (bProgress && g_pTavrelTessel != nullptr) {
                g_pTavrelTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
            }
            m_cMoveList.ClearSaveFlags();
            m_cMoveListSaved.ClearSaveFlags();
            return bSuccess;
        }
        if (g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
        }
    }
    // 22.
    if (bProgress) {
        ProgressBarStep(1250000, FALSE);
    }
    if (bOwnScreen) {
        ProgressScreenOff();
    }
    // 23.
    m_cMoveList.ClearSaveFlags();
    m_cMoveListSaved.ClearSaveFlags();
    // 24. A failed save is reported as one.
    if (!bSuccess) {
        CloseWithMessage(23554, 52);
        return FALSE;
    }
    // 25.
    if (!HasFreeSaveSpace()) {
        CloseWithMessage(10249, 16);
        return FALSE;
    }
    return TRUE;
}

// ---- can save -------------------------------------------------------------------------------

BOOL COmnGame::CanSaveGame(STRREF* pStrError, BOOL bAnyMachine, BOOL bIgnoreDialogCountdown)
{
    const CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
    if (!bAnyMachine && InSession() && !IsHost()) {
        *pStrError = 17194;
        return FALSE;
    }
    if (m_gameSave.m_mode == 0x182 || m_gameSave.m_mode == 0x502) {
        *pStrError = 19253;
        return FALSE;
    }
    const CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
    if (pWorld != nullptr && pWorld->m_nPauseNoticeDelay > 0 && !bIgnoreDialogCountdown) {
        *pStrError = 19253;
        return FALSE;
    }
    if (m_multiplayerSettings.m_bDialogLockTaken != 0) {
        *pStrError = 19254;
        return FALSE;
    }
    if (IsWorldSynchronising()) {
        *pStrError = 19255;
        return FALSE;
    }
    if (g_pTavrelTessel != nullptr && pActive != nullptr
        && (pActive == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineProjector)
            || pActive == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineChapter))) {
        *pStrError = 19255;
        return FALSE;
    }
    if (m_gameSave.m_mode == 0x3016E || m_gameSave.m_cutScene != 0) {
        *pStrError = 19255;
        return FALSE;
    }
    if (!bAnyMachine && g_pTavrelTessel != nullptr && pActive != nullptr
        && pActive == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineStore)) {
        *pStrError = 10841;
        return FALSE;
    }
    for (CGameArea* pArea : m_gameAreas) {
        if (pArea != nullptr && !pArea->CanSaveGame(pStrError, bAnyMachine)) {
            return FALSE;
        }
    }
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}

// ---- folders --------------------------------------------------------------------------------

CString COmnGame::GetReservedSaveName(BYTE nType)
{
    static const char* const NAMES[] = { "000000000-Auto-Save", "000000001-Quick-Save", "000000002-Final-Save",
        "000000003-Auto-Save-ACW", "000000004-Quick-Save-ACW", "000000005-Final-Save-ACW" };
    return nType < 6 ? CString(NAMES[nType]) : CString();
}

CString COmnGame::GetSaveRoot(BYTE nKind)
{
    CString sRoot;
    switch (nKind) {
    case 1:
        sRoot = m_sSaveDir;
        break;
    case 2:
        sRoot = m_sMPSaveDir;
        break;
    case 3:
        sRoot = m_sArenasDir;
        break;
    default:
        if (InSession()) {
            sRoot = m_gameSave.m_bArenaMode ? m_sArenasDir : m_sMPSaveDir;
        } else {
            sRoot = m_sSaveDir;
        }
        break;
    }
    CString sResolved;
    if (g_pTessel != nullptr && g_pTessel->m_cAliases.Resolve(sRoot, sResolved)) {
        return sResolved;
    }
    return sRoot;
}

CString COmnGame::GetSaveGameFolder()
{
    CString sRoot;
    if (InSession()) {
        sRoot = m_gameSave.m_bArenaMode ? m_sArenasDir : m_sMPSaveDir;
    } else {
        sRoot = m_sSaveDir;
    }
    return sRoot + m_sSaveGame + "\\";
}

BOOL COmnGame::IsSaveGameFolder(const CString& sName, BYTE nKind, BOOL bAllowReadOnly)
{
    if (!CSaveFolder::IsPlainName(sName)) {
        return FALSE;
    }
    const CString sFile = GetSaveRoot(nKind) + sName + "\\Tavrel.gam";
    // The save folder and its record are taken only as a real folder and a regular file.
    std::string sHost;
    struct stat st;
    if (!CSaveFolder::HostPath(sFile, sHost) || lstat(sHost.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return FALSE;
    }
    const std::string sFolder = sHost.substr(0, sHost.rfind('/'));
    if (lstat(sFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return FALSE;
    }
    HANDLE hFile = CreateFile(sFile, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    CloseHandle(hFile);
    if (!bAllowReadOnly && (GetFileAttributes(sFile) & FILE_ATTRIBUTE_READONLY) != 0) {
        return FALSE;
    }
    return TRUE;
}

BOOL COmnGame::IsExpansionSaveGame(const CString& sName, BYTE nKind, BOOL bAllowReadOnly)
{
    if (!CSaveFolder::IsPlainName(sName)) {
        return FALSE;
    }
    const CString sFile = GetSaveRoot(nKind) + sName + "\\ACWTEMP.bmp";
    std::string sHost;
    struct stat st;
    if (!CSaveFolder::HostPath(sFile, sHost) || lstat(sHost.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return FALSE;
    }
    HANDLE hFile = CreateFile(sFile, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    CloseHandle(hFile);
    if (!bAllowReadOnly && (GetFileAttributes(sFile) & FILE_ATTRIBUTE_READONLY) != 0) {
        return FALSE;
    }
    return TRUE;
}

CStringList* COmnGame::GetSaveGames(
    BOOL bFullPath, BOOL bAllRoots, BOOL bAllowReadOnly, BOOL bHideExpansionSaves, BOOL bHideOtherSaves)
{
    CStringList* pList = new CStringList(10);
    const BYTE aAll[] = { 1, 2, 3 };
    const BYTE aCurrent[] = { 0 };
    const BYTE* pKinds = bAllRoots ? aAll : aCurrent;
    const int nKinds = bAllRoots ? 3 : 1;
    for (int k = 0; k < nKinds; k++) {
        const BYTE nKind = pKinds[k];
        const CString sRoot = GetSaveRoot(nKind);
        WIN32_FIND_DATA data;
        HANDLE hFind = FindFirstFile(sRoot + "*.*", &data);
        if (hFind == INVALID_HANDLE_VALUE) {
            continue;
        }
        do {
            data.cFileName[sizeof(data.cFileName) - 1] = '\0';
            const CString sName(data.cFileName);
            // Folders only, never through a link, never the commit's own dot folders.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0
                || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || sName.IsEmpty() || sName[0] == '.'
                || !IsSaveGameFolder(sName, nKind, bAllowReadOnly)) {
                continue;
            }
            const UINT bFilterGames = GetPrivateProfileInt("Game Options", "Filter Games", 1,
                g_pTessel != nullptr ? g_pTessel->GetIniFileName() : ".\\Tavrel.ini");
            if (bFilterGames != 0) {
                const BOOL bExpansion = IsExpansionSaveGame(sName, nKind, bAllowReadOnly);
                if ((bHideExpansionSaves && bExpansion) || (bHideOtherSaves && !bExpansion)) {
                    continue;
                }
            }
            const CString sEntry = bFullPath ? sRoot + sName : sName;
            if (IsTrailingSaveName(sName)) {
                pList->AddTail(sEntry);
                continue;
            }
            POSITION pos = pList->GetHeadPosition();
            BOOL bInserted = FALSE;
            while (pos != nullptr) {
                const POSITION posThis = pos;
                const CString& sOther = pList->GetNext(pos);
                const CString sOtherName = bFullPath ? sOther.Mid(sRoot.GetLength()) : sOther;
                if (IsTrailingSaveName(sOtherName) || CompareBytes(sOtherName, sName) > 0) {
                    pList->InsertBefore(posThis, sEntry);
                    bInserted = TRUE;
                    break;
                }
            }
            if (!bInserted) {
                pList->AddTail(sEntry);
            }
        } while (FindNextFile(hFind, &data));
        FindClose(hFind);
    }
    return pList;
}

BOOL COmnGame::DeleteSaveGame(const CString& sName)
{
    if (!CSaveFolder::IsPlainName(sName)) {
        return FALSE;
    }
    CSaveFolder folder(GetSaveRoot(0), sName);
    return folder.Delete();
}

void COmnGame::RecoverSaveRoots()
{
    for (BYTE nKind = 1; nKind <= 3; nKind++) {
        CSaveFolder::RecoverRoot(GetSaveRoot(nKind));
    }
}
