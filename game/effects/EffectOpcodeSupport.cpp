// The services shared by the opcode families (see the header).
#include "EffectOpcodeSupport.h"

#include <algorithm>

#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace EffectOpcodeSupport {

void AddPortraitIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    if (std::find(icons.begin(), icons.end(), nIcon) == icons.end()) {
        icons.push_back(nIcon);
    }
}

void RemovePortraitIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    icons.erase(std::remove(icons.begin(), icons.end(), nIcon), icons.end());
}

void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel == nullptr) {
        delete pMessage;
        return;
    }
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

void LogUnhandled(const CGameEffect& effect, const char* szWhat, LONG nValue)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CGameEffect: effect %ld ends: %s %ld is not handled\n",
            static_cast<long>(effect.m_effectId), szWhat, static_cast<long>(nValue));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

void RemoveFromBothLists(CGameSprite& sprite, WORD nEffectId, LONG nParam2, const CResRef& resource)
{
    sprite.m_timedEffects.RemoveAllOfType(
        &sprite, nEffectId, sprite.m_timedEffects.GetPosCurrent(), nParam2, resource);
    sprite.m_equipedEffects.RemoveAllOfType(
        &sprite, nEffectId, sprite.m_equipedEffects.GetPosCurrent(), nParam2, resource);
}

CGameObject* ShareObject(COmnGame* pGame, LONG nId)
{
    CGameObject* pObject = nullptr;
    BYTE nResult = 0;
    do {
        nResult = pGame->GetObjectArray().GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    return nResult == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

void ReleaseObject(COmnGame* pGame, LONG nId)
{
    pGame->GetObjectArray().ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, -1);
}

BOOL ReadCreatureFile(const CResRef& name, std::vector<BYTE>& data)
{
    constexpr WORD RES_CRE = 1009;
    data.clear();
    if (g_pTessel != nullptr && g_pTessel->cDimm.GetKeyTable()->FindKey(name, RES_CRE) != nullptr) {
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(name, TRUE, TRUE);
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData != nullptr) {
            data.assign(pData, pData + res.GetDataSize());
            res.ReleaseData();
            return TRUE;
        }
    }
    if (g_bLoggingOn) {
        g_logLine.Format("CGameEffect: creature file %s.CRE cannot be read\n", static_cast<LPCTSTR>(name.GetResRefStr()));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    return FALSE;
}

BOOL GameIsEnding(COmnGame* pGame)
{
    if (pGame != nullptr && pGame->m_nDeathCountdown > 0) {
        return TRUE;
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_bWorldFlagD != 0 && pWorld->m_nWorldFlagC <= 0;
}

} // namespace EffectOpcodeSupport
