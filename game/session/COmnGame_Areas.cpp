// COmnGame: the twelve area slots, area loading with its archives and pending ground piles.
#include "COmnGame.h"

#include "CGameArea.h"
#include "CResArea.h"
#include "CResHelper.h"

CGameArea* COmnGame::GetArea(const CString& sName)
{
    for (CGameArea* pArea : m_gameAreas) {
        if (pArea != nullptr && pArea->m_resRef == sName) {
            return pArea;
        }
    }
    return nullptr;
}

CGameArea* COmnGame::GetArea(BYTE nArea)
{
    return nArea < COMNGAME_MAX_AREAS ? m_gameAreas[nArea] : nullptr;
}

void COmnGame::ClearAreaSlot(BYTE nArea)
{
    if (nArea < COMNGAME_MAX_AREAS) {
        m_gameAreas[nArea] = nullptr;
    }
}

CGameArea* COmnGame::LoadArea(const CString& sName, BYTE nLoadingScreen, BYTE bCacheProgress, BYTE bProgressBar)
{
    (void)nLoadingScreen;
    (void)bCacheProgress;
    (void)bProgressBar;
    if (CGameArea* pLoaded = GetArea(sName)) {
        return pLoaded;
    }
    INT nSlot = 0;
    while (nSlot < MAX_AREAS && m_gameAreas[nSlot] != nullptr) {
        nSlot++;
    }
    if (nSlot == MAX_AREAS) {
        return nullptr;
    }
    CResHelper<CResArea, CResArea::RES_TYPE> res { CResRef(sName) };
    const DWORD nSize = res.GetDataSize();
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    if (pData == nullptr) {
        if (res.GetRes() != nullptr) {
            res.ReleaseData(); // a refused demand is given back too
        }
        return nullptr;
    }
    CGameArea* pArea = new CGameArea(static_cast<BYTE>(nSlot));
    pArea->m_resRef = CResRef(sName);
    m_gameAreas[nSlot] = pArea;
    const BOOL bLoaded = nSize <= 0x7FFFFFFFu && pArea->Unmarshal(pData, static_cast<LONG>(nSize), TRUE);
    res.ReleaseData();
    if (!bLoaded) {
        m_gameAreas[nSlot] = nullptr;
        if (m_pGameAreaMaster == pArea) {
            m_pGameAreaMaster = nullptr;
        }
        delete pArea;
        return nullptr;
    }
    return pArea;
}

DWORD COmnGame::GetAreaCacheSize(const CString& sName)
{
    return 0;
}

BOOL COmnGame::CacheAreaArchives(const CString& sName)
{
    return FALSE;
}

void COmnGame::ClearPendingPile()
{
}

void COmnGame::MoveGlobalCreatures(const CString& sAreaFrom, const CString& sAreaTo, const CPoint& pt, LONG callerId)
{
}

void COmnGame::SetVisibleArea(BYTE nArea)
{
    if (nArea >= MAX_AREAS) {
        return;
    }
    m_nVisibleArea = nArea;
    m_pVisibleArea = nullptr;
}
