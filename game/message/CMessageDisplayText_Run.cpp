// CMessageDisplayText (TEMPORARY (message families I and II); see the header).
#include "CMessageDisplayText.h"

#include "CScreenWorld.h"
#include "CTavrelTessel.h"

void CMessageDisplayText::Run(CGameObject* /*pTarget*/)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->DisplayTextColored(m_sName, m_sText, m_rgbNameColor, m_rgbTextColor, m_nMarker, FALSE);
    }
}
