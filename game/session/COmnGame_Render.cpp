// COmnGame: the render-path hooks: the save pictures and the disposable items.
//
// SynchronousUpdate runs on the main thread once per frame, from the synchronous update of every
// in-game screen and of the loading screen. After a save has asked for them (RequestScreenShot)
// it writes the save's pictures into the save folder: the thumbnail "TAVREL.BMP" (the area drawn
// into the screen-shot rectangle and shrunk by 5), the party's small portraits "PORTRT<n>.BMP"
// (shrunk by 2, numbered without gaps) and, in a game of the expansion, "ACWTEMP.BMP", a copy of
// the first portrait that marks the save as one of the expansion. Then it deletes the items the
// game handed over (AddDisposableItem).
#include "COmnGame.h"

#include <atomic>
#include <memory>
#include <vector>

#include "CFrameWait.h"
#include "CGameArea.h"
#include "CGameLoopBody.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CRect.h"
#include "afx/CSingleLock.h"

namespace {

// Bitmap resources (type 1) by the names the save folder's pictures take.
constexpr WORD RES_TYPE_BITMAP = 1;
const char* const THUMBNAIL_NAME = "TAVREL";
const char* const EXPANSION_MARKER_NAME = "ACWTEMP";
const char* const PORTRAIT_PREFIX = "PORTRT";
// The portrait drawn for a creature whose own one is missing or of a depth not drawn.
const char* const PORTRAIT_MISSING = "noportsm";
// The animation the fog-of-war tiles are made from.
const char* const FOG_ANIMATION = "FOGOWAR";

constexpr SHORT THUMBNAIL_REDUCTION = 5;
// How long a frame waits for the game loop's running update before it leaves the pictures to a
// later frame.
constexpr DWORD GAME_LOOP_HOLD_LIMIT_MS = 500;
constexpr SHORT PORTRAIT_REDUCTION = 2;

// Set while the pictures wait for a later frame (the game loop busy, a member held), so that the
// wait is logged once.
std::atomic<bool> s_bPicturesWaitLogged { false };

void LogPictures(const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("COmnGame::SynchronousUpdate: %s\n", szWhat);
        LogWrite(&g_logFile, &g_logLine);
    }
}

// The small portrait of the creature's header copy.
CResRef SmallPortraitOf(const CGameSprite& sprite) { return CResRef(sprite.m_baseStats.m_portraitSmall); }

// Writes a picture as the bitmap resource sName into the folder: a key entry for the name is
// added for the time of the write, so that the resource manager hands out an object whose file
// it can write, and the entry and the object are given back afterwards.
BOOL WritePicture(const CString& sFolder, const char* szName, const BYTE* pData, DWORD nSize)
{
    CDimm& dimm = g_pTessel->cDimm;
    const CResRef name(szName);
    dimm.AddTemporaryKey(sFolder, name, RES_TYPE_BITMAP);
    CRes* pRes = dimm.GetResObject(name, RES_TYPE_BITMAP);
    const BOOL bWritten = pRes != nullptr && pRes->WriteToFile(sFolder, pData, nSize);
    dimm.ReleaseResObject(pRes);
    dimm.RemoveTemporaryKey(sFolder, name, RES_TYPE_BITMAP);
    if (!bWritten) {
        LogPictures("a picture could not be written");
    }
    return bWritten;
}

// Sets the display's corrections and has the area's tiles and the fog of war made again with
// them. The game loop reads the gamma byte while it picks its creatures' marker colours, so both
// bytes are stored as atomic words (read there the same way); this thread's drawing reads them
// plainly, as only this thread writes them.
void SetCorrections(CVidMode* pMode, COmnVRamPool& pool, BYTE nBrightness, BYTE nGamma)
{
    std::atomic_ref<BYTE>(pMode->m_nBrightnessCorrection).store(nBrightness, std::memory_order_relaxed);
    std::atomic_ref<BYTE>(pMode->m_nGammaCorrection).store(nGamma, std::memory_order_relaxed);
    pool.InvalidateAll();
    pMode->LoadVisibilityCells(CString(FOG_ANIMATION));
}

} // namespace

void COmnGame::SynchronousUpdate()
{
    if (m_bGetScreenShot.load() != 0) {
        WriteSavePictures();
    }
    DestroyDisposableItems();
}

void COmnGame::RequestScreenShot(const CString& sAreaName)
{
    {
        CSingleLock lock(&m_screenShotNameLock, TRUE);
        m_sScreenShotName = sAreaName;
    }
    m_bGetScreenShot.store(1);
}

void COmnGame::WriteSavePictures()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld == nullptr) {
        m_bGetScreenShot.store(0);
        LogPictures("no world screen, the save's pictures are skipped");
        return;
    }
    // The thumbnail moves the area's viewport, which the game loop reads without a lock (its
    // pointer, scrolling, scripts): the game loop stands still between two updates meanwhile.
    // It is held before the world lock, which an update may wait for. A frame drawn while the
    // game loop waits for one (a save waits for the frame after its request), or while an update
    // runs long, leaves the pictures to a later frame.
    CGameLoopBody::CHold hold(GAME_LOOP_HOLD_LIMIT_MS, CFrameWait::GameLoopWaits);
    if (!hold.IsHeld()) {
        if (!s_bPicturesWaitLogged.exchange(true)) {
            LogPictures("the game loop is busy, the save's pictures wait for a later frame");
        }
        return;
    }
    // The world screen's lock from finding the area to putting the corrections back: a
    // teardown (DestroyGame clears the request under this lock before deleting areas) cannot
    // take the area away meanwhile.
    CSingleLock worldLock(&pWorld->m_critSect, TRUE);
    if (m_bGetScreenShot.exchange(0) == 0) {
        return;
    }
    CString sAreaName;
    {
        CSingleLock lock(&m_screenShotNameLock, TRUE);
        sAreaName = m_sScreenShotName;
        m_sScreenShotName.Empty();
    }
    CGameArea* pArea = GetArea(sAreaName);
    if (pArea == nullptr) {
        pArea = GetVisibleArea();
    }
    CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    if (pArea == nullptr || pMode == nullptr) {
        LogPictures(pArea == nullptr ? "no area to picture, the save's pictures are skipped"
                                     : "no display mode, the save's pictures are skipped");
        return;
    }
    // The members' small portraits, each member asked for once: the game loop may hold a member
    // while it waits for this frame to end (an area load waits with the traveller held), so a
    // held member puts the request back for a later frame instead of waiting here.
    std::vector<CResRef> aPortraits;
    for (INT nSlot = 0; nSlot < COMNGAME_MAXCHARACTERS; nSlot++) {
        const LONG id = m_characters[nSlot];
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameObject* pObject = nullptr;
        const BYTE rc = m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, -1);
        if (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED) {
            {
                // A request the game loop made meanwhile keeps its own area.
                CSingleLock lock(&m_screenShotNameLock, TRUE);
                if (m_sScreenShotName.IsEmpty()) {
                    m_sScreenShotName = sAreaName;
                }
            }
            m_bGetScreenShot.store(1);
            if (!s_bPicturesWaitLogged.exchange(true)) {
                LogPictures("a member is held, the save's pictures wait for a later frame");
            }
            return;
        }
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        aPortraits.push_back(SmallPortraitOf(*static_cast<CGameSprite*>(pObject)));
        m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, -1);
    }
    s_bPicturesWaitLogged.store(false);

    INT nFXSurface = -1;
    pMode->GetFXSurface(nFXSurface, 0);
    TESSEL_ASSERT(nFXSurface != -1);

    // The pictures are taken without the player's brightness and gamma settings.
    const BYTE nBrightness = pMode->m_nBrightnessCorrection;
    const BYTE nGamma = pMode->m_nGammaCorrection;
    SetCorrections(pMode, m_cVRamPool, 0, 0);

    pWorld->RenderAreaForSave(pArea);

    const CString sFolder = GetSaveGameFolder();
    const BOOL bFolder = !sFolder.IsEmpty();
    if (!bFolder) {
        LogPictures("no save folder, the save's pictures are skipped");
    }

    BYTE* pData = nullptr;
    DWORD nSize = 0;
    RECT rShot = COmnara::VIEWPORT_RECT_7;
    if (bFolder && pMode->GetScreenBitmap(&pData, 0, &rShot, &nSize, THUMBNAIL_REDUCTION) && pData != nullptr) {
        WritePicture(sFolder, THUMBNAIL_NAME, pData, nSize);
    }
    delete[] pData;

    INT nWritten = 0;
    for (size_t nMember = 0; bFolder && nMember < aPortraits.size(); nMember++) {
        std::unique_ptr<CVidBitmap> pPortrait = std::make_unique<CVidBitmap>(aPortraits[nMember], FALSE);
        BOOL bUsable = pPortrait->m_resBitmap.GetRes() != nullptr;
        if (bUsable) {
            const WORD nBits = pPortrait->GetBitCount(FALSE);
            bUsable = nBits == 24 || nBits == 8;
        }
        if (!bUsable) {
            pPortrait = std::make_unique<CVidBitmap>(CResRef(PORTRAIT_MISSING), FALSE);
        }

        CSize size(0, 0);
        if (pPortrait->m_resBitmap.GetRes() == nullptr || !pPortrait->GetImageDimensions(size, FALSE)) {
            continue;
        }
        const CRect rPortrait(0, 0, size.cx, size.cy);
        pPortrait->Render(nFXSurface, 0, 0, rPortrait, 0, FALSE);
        RECT rCapture = rPortrait;
        pData = nullptr;
        nSize = 0;
        if (pMode->GetScreenBitmap(&pData, nFXSurface, &rCapture, &nSize, PORTRAIT_REDUCTION) && pData != nullptr) {
            if (nWritten == 0 && m_bExpansion) {
                WritePicture(sFolder, EXPANSION_MARKER_NAME, pData, nSize);
            }
            CString sName;
            sName.Format("%s%d", PORTRAIT_PREFIX, static_cast<int>(nWritten));
            WritePicture(sFolder, sName, pData, nSize);
            nWritten++;
        }
        delete[] pData;
    }

    if (bFolder) {
        g_pTessel->cDimm.RemoveDirectory(sFolder, TRUE);
    }
    SetCorrections(pMode, m_cVRamPool, nBrightness, nGamma);
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
    }
}

void COmnGame::AddDisposableItem(CItem* pItem)
{
    if (pItem == nullptr) {
        return;
    }
    CSingleLock lock(&m_disposableItemsLock, TRUE);
    m_lstDisposableItems.AddTail(pItem);
    m_nDisposableItems.fetch_add(1);
}

void COmnGame::DestroyDisposableItems()
{
    // An item handed over right after this test waits for the next frame.
    if (m_nDisposableItems.load() == 0) {
        return;
    }
    CSingleLock lock(&m_disposableItemsLock, TRUE);
    POSITION pos = m_lstDisposableItems.GetHeadPosition();
    while (pos != nullptr) {
        POSITION posItem = pos;
        CItem* pItem = static_cast<CItem*>(m_lstDisposableItems.GetNext(pos));
        TESSEL_ASSERT(pItem != nullptr);
        delete pItem;
        m_lstDisposableItems.SetAt(posItem, nullptr);
    }
    m_lstDisposableItems.RemoveAll();
    m_nDisposableItems.store(0);
}
