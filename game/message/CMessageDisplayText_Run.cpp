// CMessageDisplayText (TEMPORARY (message families I and II); see the header).
#include "CMessageDisplayText.h"

#include "CGameText.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

void CMessageDisplayText::Run(CGameObject* pTarget)
{
    if (m_bFloatingText) {
        CGameText::ShowOver(pTarget, m_sText);
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->DisplayTextColored(m_sName, m_sText, m_rgbNameColor, m_rgbTextColor, m_nMarker, FALSE);
    }
}
