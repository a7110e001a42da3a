// COmnGame: the game object (TEMPORARY stand-in, replaced by issue 21; see the header).
#include "COmnGame.h"

#include <utility>

#include "CGameSprite.h"
#include "CItem.h"
#include "CPathSearch.h"
#include "CSearchRequest.h"
#include "PathSearchThread.h"
#include "CStandInLog.h"
#include "CTessel.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

LONG g_nPathSearchNodes = 32000;


CGameOptions::CGameOptions()
    : m_gore(0)
    , m_scrollSpeed(0)
    , m_displayVerbalText(0)
    , m_guiFeedBackLevel(0)
    , m_soundMusicVolume(80)
    , m_soundFXVolume(100)
    , m_soundDialogVolume(100)
    , m_soundMovieVolume(100)
    , m_soundAmbientsVolume(100)
    , m_soundFootStepsOn(0)
    , m_soundVoicesNo(0)
    , m_graphicsTranslucentShadows(1)
    , m_graphicsForceMirroringOff(0)
    , m_graphicsTranslucentEffects(0)
    , m_toolTips(60)
    , m_nBoredTime(0)
    , m_nCommandSoundsFrequency(0)
    , m_bAlwaysDither(0)
    , m_nKeyBoardScrollAmount(0)
    , m_nEffectTextLevel(0)
    , m_nTutorialState(0)
    , m_nAttackSounds(0)
    , m_nAutoPauseState(0)
    , m_bAutoPauseCenter(0)
    , m_nDifficultyLevel(0)
    , m_nDifficultyMultiplier(0)
    , m_nMPDifficultyMultiplier(0)
    , m_bInfravision(0)
    , m_bStupidQuickItemStuff(0)
    , m_bWeatherEnabled(0)
    , m_bCheatsEnabled(0)
    , m_bEnvironmentalAudio(0)
    , m_bRestHealParty(0)
    , m_bTerrainHugging(0)
    , m_bHPOverHead(0)
    , m_bDebugMode(0)
    , m_bForceDialogPause(0)
    , m_bUse3dAnimations(0)
    , m_bCriticalHitScreenShake(0)
    , m_bLowPerformance(0)
    , m_bHotkeysOnToolTips(0)
    , m_bVeryLowPerformance(0)
    , m_bDisplayExtraCombatInfo(0)
    , m_nAreaEffectsDensity(0)
    , m_bDuplicateFloatingText(0)
    , m_bDisableCastingGlows(0)
    , m_bLowMemSounds1(0)
    , m_bLowMemSounds2(0)
    , m_bDisableVEFVidCells(0)
    , m_bDisableDisplayText(0)
    , m_nAreaEffectsRefreshProb(0)
{
}

CMultiplayerSettings::CMultiplayerSettings() = default;

void CMultiplayerSettings::SetDefaultPermissions(INT nPlayerSlot, BOOL bSend)
{
    CStandInLog::Add("CMultiplayerSettings::SetDefaultPermissions %d %d", nPlayerSlot, bSend ? 1 : 0);
}

void CMultiplayerSettings::OnPlayerLeave(LONG nPlayerId)
{
    CStandInLog::Add("CMultiplayerSettings::OnPlayerLeave %d", static_cast<int>(nPlayerId));
}

COmnGame::COmnGame()
    : m_bExpansion(0)
    , m_nDifficultyMultiplier(0)
    , m_nMPDifficultyMultiplier(0)
    , m_cObjectArray(100, 10)
    , m_sDirTempSave("hd0:\\temp\\")
    , m_bGameLoaded(FALSE)
    , m_nIconIndex(4)
    , m_bResendMultiplayerSettings(FALSE)
    , m_nCharacters(0)
    , m_nLoadingScreen(0)
    , m_bPartyAI(TRUE)
    , m_pVisibleArea(NULL)
    , m_nRealTime(0)
    , m_bExpansionCampaign(0)
    , m_nTargetMode(0)
    , m_nTargetCursor(255)
    , m_nTargetCount(0)
    , m_nTargetAction(0)
    , m_ptLastMove(-1, -1)
    , m_nLastMoveTarget(-1)
    , m_nFormation(0)
    , m_apCharacters {}
{
    for (LONG& id : m_characterPortraits) {
        id = -1;
    }
    // The path search: its node grid, the search (the first one of a run reads the node setting)
    // and the semaphore that wakes its thread (initial count 0, maximum 1).
    m_pPathSearchGrid = new CPathNode*[CPathSearch::MAX_NODES]();
    m_pPathSearch = new CPathSearch(m_pPathSearchGrid, &m_bExtendedSearch);
    m_hSearchSemaphore = CreateSemaphore(NULL, 0, 1, NULL);
}

COmnGame::~COmnGame()
{
    EndSearchThread();
    DestroyAreas();
    ClearTargetLists();
    // The objects go while the rest of the game object still exists (a creature gives its search
    // request back under the search lock when it is deleted).
    m_cObjectArray.Clean();
    for (CItem* pItem : m_aSwappedAway) {
        delete pItem;
    }
}

void COmnGame::ClearTargetLists()
{
    m_lTargetIds.RemoveAll();
    while (!m_lTargetPoints.IsEmpty()) {
        delete static_cast<CPoint*>(m_lTargetPoints.RemoveHead());
    }
}

void COmnGame::StartSearchThread()
{
    m_csSearch.Lock();
    if (m_hSearchSemaphore != nullptr && !m_bSearchThreadStarted) {
        if (_beginthread(PathSearchThread, 0, this) == static_cast<uintptr_t>(-1)) {
            CloseHandle(m_hSearchSemaphore);
            m_hSearchSemaphore = nullptr;
        } else {
            m_bSearchThreadStarted = TRUE;
        }
    }
    m_csSearch.Unlock();
}

void COmnGame::EndSearchThread()
{
    m_csSearch.Lock();
    const BOOL bThread = m_bSearchThreadStarted && m_hSearchSemaphore != nullptr;
    if (bThread) {
        m_bSearchQuit = TRUE;
        ReleaseSemaphore(m_hSearchSemaphore, 1, NULL);
    } else if (m_hSearchSemaphore != nullptr) {
        // No thread ever ran: nobody else closes it.
        CloseHandle(m_hSearchSemaphore);
        m_hSearchSemaphore = nullptr;
    }
    m_csSearch.Unlock();
    if (bThread) {
        // The thread serves what is queued as failed, closes the semaphore and sets it to NULL.
        for (;;) {
            m_csSearch.Lock();
            const BOOL bEnded = m_hSearchSemaphore == nullptr;
            m_csSearch.Unlock();
            if (bEnded) {
                break;
            }
            SleepEx(1, FALSE);
        }
    }
    delete m_pPathSearch;
    m_pPathSearch = nullptr;
    delete[] m_pPathSearchGrid;
    m_pPathSearchGrid = nullptr;
    // Requests still queued (only without a thread): a stale one has no other owner; a waiting one
    // is still its creature's.
    for (CPtrList* pList : { &m_lstSearchFront, &m_lstSearchBack }) {
        while (!pList->IsEmpty()) {
            CSearchRequest* pRequest = static_cast<CSearchRequest*>(pList->RemoveHead());
            if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
                delete pRequest;
            }
        }
    }
}

void COmnGame::ApplyVolumeSettings()
{
    CStandInLog::Add("COmnGame::ApplyVolumeSettings");
}

void COmnGame::SynchronousUpdate()
{
    CStandInLog::Add("COmnGame::SynchronousUpdate");
}

void COmnGame::UpdatePortrait(SHORT nPortrait, DWORD nPanel)
{
    CStandInLog::Add(
        "COmnGame::UpdatePortrait %d %u", static_cast<int>(nPortrait), static_cast<unsigned>(nPanel));
}

LONG COmnGame::GetCurrentChapter()
{
    auto it = m_variables.find("CHAPTER");
    return it != m_variables.end() ? it->second : 0;
}

void COmnGame::SetCharacter(INT nPortrait, CGameSprite* pSprite)
{
    if (nPortrait < 0 || nPortrait >= MAX_CHARACTERS) {
        return;
    }
    if (m_apCharacters[nPortrait] != nullptr) {
        m_apCharacters[nPortrait]->m_nPartyPosition = -1;
    }
    m_apCharacters[nPortrait] = pSprite;
    m_characterPortraits[nPortrait] = -1;
    if (pSprite != nullptr) {
        pSprite->m_nPartyPosition = nPortrait;
        m_characterPortraits[nPortrait] = pSprite->m_id;
    }
}

INT COmnGame::GetCharacterPortraitNum(LONG id) const
{
    INT nPortrait = -1;
    for (INT n = 0; n < MAX_CHARACTERS && nPortrait < 0; n++) {
        if (m_characterPortraits[n] != -1 && m_characterPortraits[n] == id) {
            nPortrait = n;
        }
    }
    CStandInLog::Add("COmnGame::GetCharacterPortraitNum %d %d", static_cast<int>(id), nPortrait);
    return nPortrait;
}

BOOL COmnGame::CheckItemSlot(INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError)
{
    BOOL bAnswer = TRUE;
    if (!m_aCheckItemSlotAnswers.empty()) {
        bAnswer = m_aCheckItemSlotAnswers.front();
        m_aCheckItemSlotAnswers.pop_front();
    }
    strError = bAnswer ? 0 : 0xFFFFFFFF;
    m_aItemSlotCalls.push_back(SItemSlotCall {
        FALSE, nPortrait, nSlot, pItem != nullptr ? pItem->GetResRef() : CResRef(), 0, FALSE, bAnswer });
    return bAnswer;
}

BOOL COmnGame::SwapItemPersonalInventory(
    INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError, WORD wCount, BOOL bFlag)
{
    BOOL bAnswer = TRUE;
    if (!m_aSwapAnswers.empty()) {
        bAnswer = m_aSwapAnswers.front();
        m_aSwapAnswers.pop_front();
    }
    strError = bAnswer ? 0 : 0xFFFFFFFF;
    m_aItemSlotCalls.push_back(SItemSlotCall {
        TRUE, nPortrait, nSlot, pItem != nullptr ? pItem->GetResRef() : CResRef(), wCount, bFlag, bAnswer });
    if (bAnswer) {
        if (nPortrait >= 0 && nPortrait < MAX_CHARACTERS && m_apCharacters[nPortrait] != nullptr) {
            pItem = m_apCharacters[nPortrait]->SetSlotItem(nSlot, pItem);
        } else {
            // No creature at that place: the item is kept here, the slot was empty.
            if (pItem != nullptr) {
                m_aSwappedAway.push_back(pItem);
            }
            pItem = nullptr;
        }
    }
    return bAnswer;
}

void COmnGame::RenderPortrait(SHORT nPortrait, const POINT& ptPos, const SIZE& size, BOOL bPressed,
    BOOL bDragging, BOOL bWorldScreen, const RECT& rClip, BOOL bDoubleSize)
{
    CStandInLog::Add("COmnGame::RenderPortrait %d %ld %ld %ld %ld %d %d %d %ld %ld %ld %ld %d", nPortrait,
        static_cast<long>(ptPos.x), static_cast<long>(ptPos.y), static_cast<long>(size.cx),
        static_cast<long>(size.cy), bPressed ? 1 : 0, bDragging ? 1 : 0, bWorldScreen ? 1 : 0,
        static_cast<long>(rClip.left), static_cast<long>(rClip.top), static_cast<long>(rClip.right),
        static_cast<long>(rClip.bottom), bDoubleSize ? 1 : 0);
}

void COmnGame::OnPortraitLClick(SHORT nPortrait)
{
    CStandInLog::Add("COmnGame::OnPortraitLClick %d", nPortrait);
}

void COmnGame::CenterOnPortrait(SHORT nPortrait)
{
    CStandInLog::Add("COmnGame::CenterOnPortrait %d", nPortrait);
}

void COmnGame::SwapCharacters(SHORT nPortrait1, SHORT nPortrait2)
{
    CStandInLog::Add("COmnGame::SwapCharacters %d %d", nPortrait1, nPortrait2);
    if (nPortrait1 >= 0 && nPortrait1 < m_nCharacters && nPortrait2 >= 0 && nPortrait2 < m_nCharacters
        && nPortrait1 < MAX_CHARACTERS && nPortrait2 < MAX_CHARACTERS) {
        std::swap(m_characterPortraits[nPortrait1], m_characterPortraits[nPortrait2]);
    }
}

void COmnGame::SelectAllCharacters(BOOL bSelect)
{
    CStandInLog::Add("COmnGame::SelectAllCharacters %d", bSelect ? 1 : 0);
}

void COmnGame::CenterViewOnGroup()
{
    CStandInLog::Add("COmnGame::CenterViewOnGroup");
}

void COmnGame::UnselectAll() { CStandInLog::Add("COmnGame::UnselectAll"); }

void COmnGame::SelectCharacter(LONG id, BOOL bFirst)
{
    CStandInLog::Add("COmnGame::SelectCharacter %ld %d", static_cast<long>(id), bFirst ? 1 : 0);
}

void COmnGame::UpdateActionBar() { CStandInLog::Add("COmnGame::UpdateActionBar"); }

namespace {

BOOL NextActAnswer(std::deque<BOOL>& aAnswers)
{
    if (aAnswers.empty()) {
        return TRUE;
    }
    BOOL bAnswer = aAnswers.front();
    aAnswers.pop_front();
    return bAnswer;
}

} // namespace

BOOL COmnGame::ActOnPoint(const CPoint& pt)
{
    CStandInLog::Add("COmnGame::ActOnPoint %ld %ld", static_cast<long>(pt.x), static_cast<long>(pt.y));
    return NextActAnswer(m_aActAnswers);
}

BOOL COmnGame::ActOnObject(LONG id)
{
    CStandInLog::Add("COmnGame::ActOnObject %ld", static_cast<long>(id));
    return NextActAnswer(m_aActAnswers);
}
