// CGameTrigger: the region under the pointer (hit test, click, cursor), its outline and the
// effects that act on it.
#include <cstdlib>
#include <cstring>

#include "CAIGroup.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffectOpcodes.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameText.h"
#include "CGameTrigger.h"
#include "CMessageAppendAction.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageScreenShake.h"
#include "CMessageSetTrigger.h"
#include "COmnButtonArray.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResEffect.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVidPoly.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// The creature resource type.
constexpr WORD RES_CRE = 1009;

// STRREFs that name no text.
constexpr STRREF NO_TEXT = static_cast<STRREF>(-1);

COmnGame* RegionGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The cursor numbers of the pending action that a region knows in targeting mode 2.
BOOL KnownTargetCursor(BYTE nCursor)
{
    return nCursor == 12 || nCursor == 18 || nCursor == 20 || nCursor == 36 || nCursor == 40
        || nCursor == 255;
}

// One log line for a targeting mode or cursor that no region reaction knows; the caller then takes
// the base operation.
void LogUnknownPointerState(const char* szWhere, INT nMode, INT nCursor)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CGameTrigger: %s: targeting mode %d with cursor %d has no region reaction\n",
            szWhere, nMode, nCursor);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Ends the game's targeting mode: no pending action, mode 0, no picks, no pending button.
void EndTargetingMode(COmnGame* pGame)
{
    pGame->m_nTargetAction = 0;
    pGame->m_nState = 0;
    pGame->ClearTargetLists();
    pGame->GetButtonArray()->m_nSelectedType = 100;
    pGame->GetButtonArray()->RefreshState();
}

void ForgetLastMove(COmnGame* pGame)
{
    pGame->m_ptLastOrder = CPoint(-1, -1);
    pGame->m_iLastOrderTarget = -1;
}

CString FetchText(STRREF strref)
{
    STR_RES str;
    if (g_pTavrelTessel != nullptr && g_pTavrelTessel->GetTlkTable() != nullptr) {
        g_pTavrelTessel->GetTlkTable()->Fetch(strref, str);
    }
    return str.szText;
}

} // namespace

BOOL CGameTrigger::IsPointInside(const CPoint& pt)
{
    if (!m_rBounding.PtInRect(pt)) {
        return FALSE;
    }
    if (m_pPolygon == nullptr) {
        return TRUE;
    }
    return IsPointInPoly(m_pPolygon, static_cast<short>(m_nPolygon), pt);
}

BOOL CGameTrigger::IsOver(const CPoint& pt)
{
    COmnGame* pGame = RegionGame();
    if (pGame == nullptr || IsSwitchedOff()) {
        return FALSE;
    }
    if (m_triggerType == PROXIMITY
        && !(IsTrapFound() && pGame->m_nState == 2 && pGame->m_nActionButtonMode == 36)) {
        return FALSE;
    }
    if (!m_rBounding.PtInRect(pt)) {
        return FALSE;
    }
    if (!pGame->GetGroup()->IsPartyGroup()) {
        return FALSE;
    }
    return m_pPolygon == nullptr || IsPointInPoly(m_pPolygon, static_cast<short>(m_nPolygon), pt);
}

void CGameTrigger::ShowInfoText()
{
    COmnGame* pGame = RegionGame();
    const CString sText = FetchText(m_infoText);
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pGame != nullptr && pGame->m_cOptions.m_bDuplicateFloatingText && pWorld != nullptr) {
        pWorld->DisplayTextColored(CString(), sText, 0, 0xFFB4B4, -1, FALSE);
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = objects.GetDeny(
            m_floatingTextId, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc == CGameObjectArray::SUCCESS) {
        // The id may have been reused by another kind of object since the text went away.
        CGameText* pText = dynamic_cast<CGameText*>(pObject);
        if (pText != nullptr) {
            pText->SetText(m_pos, m_posZ, 30, 15, sText);
        }
        objects.ReleaseDeny(m_floatingTextId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        if (pText != nullptr) {
            return;
        }
    }
    if (m_pArea != nullptr) {
        CGameText* pText = CGameText::CreateText(m_pArea, m_pos, m_posZ, 30, 15, sText);
        m_floatingTextId = pText != nullptr ? pText->m_id : CGameObjectArray::INVALID_INDEX;
    }
}

void CGameTrigger::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = RegionGame();
    if (pGame == nullptr) {
        return;
    }
    if (pGame->GetButtonArray()->m_nState == 0) {
        ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    const INT nMode = pGame->m_nState;
    const BYTE nCursor = pGame->m_nActionButtonMode;
    // A mode or cursor that no reaction knows (the pending cursor comes from item and spell data)
    // takes the base click after one log line.
    if (nMode != 0 && nMode != 2 && nMode != 3) {
        LogUnknownPointerState("OnLeftClick", nMode, nCursor);
        CGameObject::OnLeftClick(pt);
        return;
    }
    if (nMode == 2 && !KnownTargetCursor(nCursor)) {
        LogUnknownPointerState("OnLeftClick", nMode, nCursor);
        CGameObject::OnLeftClick(pt);
        return;
    }
    if (pGroup->GetCount() > 0) {
        const CAIObjectType cause(0, 0, 0, 0, 0, 0, 0, pGroup->GetGroupLeader());
        SessionServices::SendGameMessage(new CMessageSetTrigger(CAITrigger(112, cause, 0), m_id, m_id));
    }
    ForgetLastMove(pGame);
    switch (nMode) {
    case 0:
        if (pGroup->GetCount() <= 0) {
            return;
        }
        if (m_triggerType == TRAVEL) {
            pGroup->GroupAction(CAIAction(93, CAIObjectType::ANYONE, m_id, 0, 0), TRUE, nullptr);
            pGroup->GroupAction(CAIAction(23, m_pos, -1, 0), FALSE, nullptr);
            pGroup->SetTravelRegion(m_id);
            if (m_infoText != NO_TEXT && m_infoText != 0) {
                CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
                if (pWorld != nullptr) {
                    pWorld->DisplayTextColored(
                        CString(), FetchText(m_infoText), 0xBED7D7, 0xFFB4B4, -1, FALSE);
                }
            }
        } else if (m_triggerType == INFO) {
            if (m_infoText != NO_TEXT) {
                ShowInfoText();
            }
            if ((m_dwFlags & FLAG_USE_POINT) != 0) {
                const CAIObjectType target(0, 0, 0, 0, 0, 0, 0, m_id);
                pGroup->GroupAction(CAIAction(329, target, 0, 0, 0), TRUE, nullptr);
                pGroup->GroupAction(CAIAction(23, m_ptUse, -1, 0), FALSE, nullptr);
            }
        } else {
            CGameObject::OnLeftClick(pt);
        }
        break;
    case 2:
        if (nCursor == 36 && IsTrapFound()) {
            pGroup->GroupAction(CAIAction(28, m_typeAI, 0, 0, 0), TRUE, nullptr);
            EndTargetingMode(pGame);
        } else {
            CGameObject::OnLeftClick(pt);
        }
        break;
    default:
        CGameObject::OnLeftClick(pt);
        break;
    }
}

void CGameTrigger::SetCursor(LONG nPickedTime)
{
    COmnGame* pGame = RegionGame();
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    if (pGame->GetButtonArray()->m_nState == 0 || IsSwitchedOff()) {
        CGameObject::SetCursor(nPickedTime);
        return;
    }
    const INT nMode = pGame->m_nState;
    const BYTE nCursor = pGame->m_nActionButtonMode;
    switch (nMode) {
    case 0:
        if (pGame->GetGroup()->GetCount() > 0) {
            if (m_triggerType == PROXIMITY) {
                CGameObject::SetCursor(nPickedTime);
            } else {
                pCursor->SetCursor(static_cast<INT>(m_cursor), FALSE, -1);
            }
        } else {
            pCursor->SetCursor(0, FALSE, -1);
        }
        break;
    case 2:
        if (!KnownTargetCursor(nCursor)) {
            LogUnknownPointerState("SetCursor", nMode, nCursor);
            CGameObject::SetCursor(nPickedTime);
        } else if (nCursor == 36 && IsTrapFound()) {
            pCursor->SetCursor(38, FALSE, -1);
        } else {
            CGameObject::SetCursor(nPickedTime);
        }
        break;
    case 1:
    case 3:
        CGameObject::SetCursor(nPickedTime);
        break;
    default:
        LogUnknownPointerState("SetCursor", nMode, nCursor);
        break;
    }
}

void CGameTrigger::Render(CGameArea* /*pArea*/, CVidMode* pVidMode, INT /*nSurface*/)
{
    if (pVidMode == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pVidMode != NULL", nullptr);
        return;
    }
    COmnGame* pGame = RegionGame();
    if (m_pArea == nullptr || pGame == nullptr || m_pPolygon == nullptr || m_nPolygon < 2) {
        return;
    }
    COLORREF rgb;
    if (m_triggerType == PROXIMITY && IsTrapFound() && m_pArea->m_iPicked.load() == m_id
        && pGame->m_nState == 2 && pGame->m_nActionButtonMode == 36) {
        rgb = 0x00FF00;
    } else if (m_triggerType == PROXIMITY && m_nTrapHighlightTime.load(std::memory_order_relaxed) > 0) {
        rgb = 0x0000FF;
    } else if (pGame->m_bShowTriggerRegions.load(std::memory_order_relaxed) != 0) {
        rgb = 0xFF0000;
    } else {
        return;
    }
    m_pArea->m_cOmnara.DrawLines(m_pPolygon, static_cast<SHORT>(m_nPolygon), m_rBounding, rgb);
}

void CGameTrigger::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    ApplyEffect(pEffect, list, bFlag, bImmediate, 0);
}

void CGameTrigger::ApplyEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate, INT nDepth)
{
    if (pEffect == nullptr) {
        return;
    }
    COmnGame* pGame = RegionGame();
    switch (pEffect->m_effectId) {
    case 177:
        if (pEffect->m_param1 != 0) {
            break;
        }
        if (nDepth >= MAX_EFFECT_FILE_DEPTH) {
            // A file that names itself (or a longer ring of files) would recurse without end.
            if (g_bLoggingOn) {
                g_logLine.Format("CGameTrigger: effect file %s not followed beyond %d files\n",
                    pEffect->m_resource.GetTerminated().c_str(), MAX_EFFECT_FILE_DEPTH);
                LogWrite(&g_errFile, &g_logLine);
                LogFlush(&g_errFile);
            }
            break;
        }
        {
            CResHelper<CResEffect, CResEffect::RES_TYPE> helper;
            helper.SetResRef(pEffect->m_resource, TRUE, FALSE);
            CGameEffect* pFile = helper.GetEffect();
            if (pFile != nullptr) {
                pFile->m_sourceX = pEffect->m_sourceX;
                pFile->m_sourceY = pEffect->m_sourceY;
                pFile->m_sourceId = pEffect->m_sourceId;
                pFile->m_sourceTarget = pEffect->m_sourceTarget;
                pFile->m_targetX = pEffect->m_targetX;
                pFile->m_targetY = pEffect->m_targetY;
                pFile->m_duration = pEffect->m_duration;
                pFile->m_timing = static_cast<WORD>(pEffect->m_timing);
                ApplyEffect(pFile, list, bFlag, bImmediate, nDepth + 1);
            }
        }
        break;
    case 269: {
        const CHAR nAmount = static_cast<CHAR>(pEffect->m_param1 & 0xFF);
        const CHAR nVertical = pEffect->m_param2 == 1 ? static_cast<CHAR>(-nAmount) : nAmount;
        SessionServices::SendGameMessage(new CMessageScreenShake(
            static_cast<WORD>(pEffect->m_duration * 15), nAmount, nVertical, 1, m_id, m_id));
        break;
    }
    case 150:
        if (m_trapped == 0 || IsSwitchedOff()) {
            break;
        }
        if (m_trapDetected == 0 && m_trapDetectionDifficulty < 100 && (m_dwFlags & FLAG_DETECTABLE) != 0) {
            SessionServices::SendGameMessage(new CMessageSetTrigger(CAITrigger(84, m_typeAI, 0), m_id, m_id));
            m_trapDetected = 1;
            if (pGame != nullptr && (pGame->m_cOptions.m_nEffectTextLevel & 0x10) != 0) {
                CMessageDisplayTextRef* pText
                    = new CMessageDisplayTextRef(-1, 16519, 0, 0xD7C8A0, -1, m_id, m_id);
                pText->m_bPlaySound = 1;
                SessionServices::SendGameMessage(pText);
            }
            CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
            if (pGame != nullptr && pWorld != nullptr && (pGame->m_cOptions.m_nAutoPauseState & 0x400) != 0
                && (SessionServices::InSession()
                    || (g_pTessel != nullptr && g_pTessel->m_pActiveEngine == pWorld))) {
                pWorld->m_nAutoPauseObjectId = m_id;
                pWorld->m_nAutoPauseTextRef = 58225;
                pWorld->m_nAutoPauseNameColor = 0;
                pWorld->m_nAutoPauseNameRef = static_cast<STRREF>(-1);
            }
            // TEMPORARY (the area-objects issue: the remote object table): the region's state
            // reaches the other machines with CMessageSetAIState once that message is built.
        }
        if (IsTrapFound()) {
            SetTrapHighlightTime(DETECTED_HIGHLIGHT_TICKS);
        }
        break;
    case 146: {
        CAIAction cast(113, m_typeAI, pEffect->m_param1, 0, 0);
        cast.SetString1(pEffect->m_resource.GetResRefStr());
        SessionServices::SendGameMessage(new CMessageAppendAction(cast, m_id, pEffect->m_sourceId));
        break;
    }
    case 127:
        CGameEffectRandomSummon::RandomSummon(pEffect, this);
        break;
    case 67:
        Summon(pEffect);
        break;
    case 273:
        // TEMPORARY (the area-objects issue: the remote object table): CMessageAreaUpdate carries
        // this to every machine once it is built; here the area clears its air at once.
        if (m_pArea != nullptr) {
            m_pArea->ClearAir();
        }
        break;
    default:
        break;
    }
    delete pEffect;
}

void CGameTrigger::Summon(CGameEffect* pEffect)
{
    COmnGame* pGame = RegionGame();
    if (pGame == nullptr || m_pArea == nullptr) {
        return;
    }
    // The creature's lifetime: the seconds from now to the end of the summoning effect; an end
    // already past gives 0 (the unsigned difference would make the creature permanent).
    const DWORD now = pGame->m_worldTime.m_gameTime.load();
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, 68);
    item.timing = 4;
    item.duration = pEffect->m_duration > now ? (pEffect->m_duration - now) / 15 : 0;
    item.param1 = 1;
    CGameEffect* pLifetime = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    const CPoint cell(pEffect->m_targetX / 16, pEffect->m_targetY / 12);

    CGameSprite* pSprite = nullptr;
    {
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(pEffect->m_resource, TRUE, TRUE);
        BYTE* pData = static_cast<BYTE*>(res.GetData());
        if (pData != nullptr) {
            pSprite = new CGameSprite(
                pData, static_cast<LONG>(res.GetDataSize()), 0, 0xFFFFFFFFu, 0, 0, 0x7FFFFFFF, -1, -1, 0);
            res.ReleaseData();
        }
    }
    if (pSprite == nullptr || pSprite->m_id == CGameObjectArray::INVALID_INDEX
        || pSprite->GetAnimation() == nullptr) {
        delete pSprite;
        delete pLifetime;
        return;
    }
    pSprite->SetResRef(pEffect->m_resource);
    const LONG id = pSprite->m_id;
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetDeny(
            id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE))
        != CGameObjectArray::SUCCESS) {
        delete pLifetime;
        return;
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    const CPoint open
        = m_pArea->m_search.GetNearestOpenSquare(cell, GetTerrainTable(), pAnimation->GetSize(), -1);
    const BOOL bDead = (pSprite->m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0;
    const BYTE listType = bDead && pAnimation->CanLieDown() ? LIST_BACK : pAnimation->GetListType();
    pSprite->AddToArea(m_pArea, CPoint(open.x * 16, open.y * 12), 0, listType);
    CGameEffectSummon::PlaySummonVisual(pEffect->m_resource2, pSprite);
    const LONG nAllegiance = pEffect->m_param2;
    if (nAllegiance == 0 || nAllegiance == 1 || nAllegiance == 3 || nAllegiance == 5) {
        CAIObjectType type = pSprite->GetAIType();
        type.SetEA(nAllegiance == 5 ? 4 : 255);
        pSprite->SetAllAITypes(type, TRUE, TRUE);
    }
    if (pEffect->m_timing != 1 && pLifetime != nullptr) {
        pSprite->AddEffect(pLifetime, 1, TRUE, 1);
        pLifetime = nullptr;
    }
    delete pLifetime;
    pSprite->SetSequence(1);
    pSprite->SetFacing(static_cast<SHORT>(rand() * 16 / 32768));
    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}
