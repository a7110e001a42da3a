// CGameArea: the tiled parts of its doors and tiled objects (their WED and their tile states).
#include "CGameArea.h"

#include "CTiledObject.h"

void CGameArea::SetWED(CResWED* pResWED)
{
    m_pResWED = pResWED;
    for (POSITION pos = m_lTiledObjects.GetHeadPosition(); pos != nullptr;) {
        static_cast<CTiledObject*>(m_lTiledObjects.GetNext(pos))->SetWED(pResWED);
    }
}

void CGameArea::UpdateTiledObjects()
{
    for (POSITION pos = m_lTiledObjects.GetHeadPosition(); pos != nullptr;) {
        static_cast<CTiledObject*>(m_lTiledObjects.GetNext(pos))->Update(&m_cOmnara);
    }
}
