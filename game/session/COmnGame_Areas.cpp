// COmnGame: the area slots (TEMPORARY stand-in, replaced by issue 21).
#include <algorithm>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CResArea.h"
#include "CResHelper.h"

CGameArea* COmnGame::GetArea(const CString& sResRef)
{
    for (CGameArea* pArea : m_gameAreas) {
        if (pArea != nullptr && pArea->m_resRef == sResRef) {
            return pArea;
        }
    }
    return nullptr;
}

CGameArea* COmnGame::LoadArea(const CString& sResRef)
{
    if (CGameArea* pLoaded = GetArea(sResRef)) {
        return pLoaded;
    }
    INT nSlot = 0;
    while (nSlot < MAX_AREAS && m_gameAreas[nSlot] != nullptr) {
        nSlot++;
    }
    if (nSlot == MAX_AREAS) {
        return nullptr;
    }
    CResHelper<CResArea, CResArea::RES_TYPE> res { CResRef(sResRef) };
    const DWORD nSize = res.GetDataSize();
    const BYTE* pData = static_cast<const BYTE*>(res.GetData());
    if (pData == nullptr) {
        if (res.GetRes() != nullptr) {
            res.ReleaseData(); // a refused demand is given back too
        }
        return nullptr;
    }
    CGameArea* pArea = new CGameArea(static_cast<BYTE>(nSlot));
    pArea->m_resRef = CResRef(sResRef);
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

void COmnGame::SetVisibleArea(BYTE nArea)
{
    if (nArea >= MAX_AREAS) {
        return;
    }
    m_visibleArea = nArea;
    m_pVisibleArea = m_gameAreas[nArea];
}

void COmnGame::DestroyAreas()
{
    for (CGameArea*& pArea : m_gameAreas) {
        if (pArea == m_pVisibleArea) {
            m_pVisibleArea = nullptr;
        }
        delete pArea;
        pArea = nullptr;
    }
    m_pGameAreaMaster = nullptr;
}

void COmnGame::AddCharacterToAllies(LONG id)
{
    if (std::find(m_allies.begin(), m_allies.end(), id) == m_allies.end()) {
        m_allies.push_back(id);
    }
}
