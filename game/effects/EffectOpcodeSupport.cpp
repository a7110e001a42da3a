// The services shared by the opcode families (see the header).
#include "EffectOpcodeSupport.h"

#include <algorithm>

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace EffectOpcodeSupport {

namespace {

// The stone skin: its portrait icon, the colour ranges and gradient of its body, its end sound.
constexpr SHORT STONE_SKIN_ICON = 80;
constexpr BYTE STONE_SKIN_RANGES = 7;
constexpr BYTE STONE_SKIN_GRADIENT = 72;
constexpr const char* STONE_SKIN_END_SOUND = "EFF_E02";

} // namespace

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

void ShowStoneSkin(CGameSprite& sprite)
{
    AddPortraitIcon(sprite, STONE_SKIN_ICON);
    CAnimationBase* pAnimation = sprite.GetAnimation();
    if (pAnimation != nullptr && pAnimation->IsFalseColor()) {
        sprite.m_bColorRangesDirty = TRUE;
        for (BYTE nRange = 0; nRange < STONE_SKIN_RANGES; nRange++) {
            sprite.m_derivedStats.m_colorRanges.AddRange(nRange, STONE_SKIN_GRADIENT);
            pAnimation->SetColorRange(nRange, STONE_SKIN_GRADIENT);
        }
    }
}

void EndStoneSkin(CGameSprite& sprite)
{
    Send(new CMessagePlaySound(CResRef(STONE_SKIN_END_SOUND), sprite.m_id, sprite.m_id));
    sprite.m_bColorRangesDirty = TRUE;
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

BOOL GameIsEnding(COmnGame* pGame)
{
    if (pGame != nullptr && pGame->m_nDeathCountdown > 0) {
        return TRUE;
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_bWorldFlagD != 0 && pWorld->m_nWorldFlagC <= 0;
}

} // namespace EffectOpcodeSupport
