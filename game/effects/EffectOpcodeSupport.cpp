// The services shared by the opcode families (see the header).
#include "EffectOpcodeSupport.h"

#include <algorithm>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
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

} // namespace EffectOpcodeSupport
