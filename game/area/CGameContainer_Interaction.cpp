// CGameContainer: the pointer over a container, its clicks, cursor and outline, and the effects
// that reach it.
#include "CGameContainer.h"

#include "AreaPointer.h"
#include "CAIAction.h"
#include "CAIGroup.h"
#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAppendAction.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageSetTrigger.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResEffect.h"
#include "CScreenWorld.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

COmnGame* InteractionGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Effect files are followed this many files deep.
constexpr INT MAX_EFFECT_FILE_DEPTH = 8;
thread_local INT s_nEffectFileDepth = 0;

// One log line for pointer data that would otherwise stop the game.
void LogRefused(const char* szWhat, LONG nValue)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Container: %s %ld taken as none\n", szWhat, static_cast<long>(nValue));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Even-odd test with 64-bit products; points on an edge count as inside.
BOOL PointInPolygon(const CPoint* p, WORD n, const CPoint& pt)
{
    if (p == nullptr || n == 0) {
        return FALSE;
    }
    BOOL bInside = FALSE;
    for (WORD i = 0, j = static_cast<WORD>(n - 1); i < n; j = i++) {
        const CPoint& a = p[i];
        const CPoint& b = p[j];
        const long long cross = static_cast<long long>(b.x - a.x) * (pt.y - a.y)
            - static_cast<long long>(b.y - a.y) * (pt.x - a.x);
        if (cross == 0 && pt.x >= std::min(a.x, b.x) && pt.x <= std::max(a.x, b.x)
            && pt.y >= std::min(a.y, b.y) && pt.y <= std::max(a.y, b.y)) {
            return TRUE;
        }
        if ((a.y > pt.y) != (b.y > pt.y)) {
            const long long lhs = static_cast<long long>(pt.x - a.x) * (b.y - a.y);
            const long long rhs = static_cast<long long>(b.x - a.x) * (pt.y - a.y);
            if ((b.y > a.y) ? (lhs < rhs) : (lhs > rhs)) {
                bInside = !bInside;
            }
        }
    }
    return bInside;
}

// TEMPORARY (the world-screen-completion issue: the highlight key): no highlight countdown runs.
INT HighlightCountdown()
{
    return 0;
}

void ForgetLastMove(COmnGame* pGame)
{
    pGame->m_ptLastOrder = CPoint(-1, -1);
    pGame->m_iLastOrderTarget = -1;
}

} // namespace

BOOL CGameContainer::IsOver(const CPoint& pt)
{
    if (!m_rBounding.PtInRect(pt) || (m_dwFlags & FLAG_DISABLED) != 0) {
        return FALSE;
    }
    if (IsPile() && !m_bNewPile && GetNumItems() == 0) {
        return FALSE;
    }
    COmnGame* pGame = InteractionGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    if (m_pPolygon == nullptr || m_nPolygon == 0) {
        return TRUE;
    }
    return PointInPolygon(m_pPolygon, m_nPolygon, pt);
}

void CGameContainer::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = InteractionGame();
    if (pGame == nullptr) {
        return;
    }
    if (pGame->m_cButtonArray.m_nState == 0 || (IsPile() && m_lstItems.IsEmpty())) {
        ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    switch (pGame->m_nState) {
    case 0: {
        ForgetLastMove(pGame);
        if (pGroup->GetCount() > 0) {
            CAIAction use(112);
            use.m_specificID = m_id;
            pGroup->GroupAction(CAIAction(), TRUE, &use);
            CAIAction walk(23, m_pos, 0, -1);
            pGroup->GroupAction(CAIAction(), FALSE, &walk);
        }
        break;
    }
    case 2: {
        ForgetLastMove(pGame);
        const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
        switch (pGame->m_nActionButtonMode) {
        case 12:
            if (bLocked) {
                CAIAction action(148);
                action.m_target = m_typeAI;
                pGroup->GroupAction(action, TRUE, nullptr);
                AreaPointer::EndTargetMode(pGame);
            } else {
                CGameObject::OnLeftClick(pt);
            }
            break;
        case 20:
            if (pGame->ActOnObject(m_id)) {
                AreaPointer::EndTargetMode(pGame);
            }
            break;
        case 36:
            if (m_trapped != 0 && m_trapDetected != 0) {
                CAIAction action(28);
                action.m_target = m_typeAI;
                pGroup->GroupAction(action, TRUE, nullptr);
            } else if (bLocked) {
                CAIAction action(145);
                action.m_target = m_typeAI;
                pGroup->GroupAction(action, TRUE, nullptr);
            } else {
                CGameObject::OnLeftClick(pt);
                break;
            }
            AreaPointer::EndTargetMode(pGame);
            break;
        case 18:
        case 40:
        case 255:
            CGameObject::OnLeftClick(pt);
            break;
        default:
            // A cursor from item or spell data that this object does not know.
            LogRefused("cursor", pGame->m_nActionButtonMode);
            CGameObject::OnLeftClick(pt);
            break;
        }
        break;
    }
    case 3:
        ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        break;
    default:
        LogRefused("targeting mode", pGame->m_nState);
        CGameObject::OnLeftClick(pt);
        break;
    }
}

void CGameContainer::SetCursor(LONG nPickedTime)
{
    COmnGame* pGame = InteractionGame();
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    if (pGame->m_cButtonArray.m_nState == 0) {
        CGameObject::SetCursor(nPickedTime);
        return;
    }
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    switch (pGame->m_nState) {
    case 0:
        pCursor->SetCursor(pGame->GetGroup()->GetCount() > 0 ? 2 : 0, FALSE, -1);
        break;
    case 2:
        switch (pGame->m_nActionButtonMode) {
        case 12:
            if (bLocked) {
                pCursor->SetCursor(12, FALSE, -1);
            } else {
                CGameObject::SetCursor(nPickedTime);
            }
            break;
        case 20:
            pCursor->SetCursor(20, FALSE, pGame->m_nTargetsRemaining);
            break;
        case 36:
            if (m_trapped != 0 && m_trapDetected != 0) {
                pCursor->SetCursor(38, FALSE, -1);
            } else if (bLocked) {
                pCursor->SetCursor(26, FALSE, -1);
            } else {
                CGameObject::SetCursor(nPickedTime);
            }
            break;
        case 18:
        case 40:
        case 255:
            CGameObject::SetCursor(nPickedTime);
            break;
        default:
            LogRefused("cursor", pGame->m_nActionButtonMode);
            CGameObject::SetCursor(nPickedTime);
            break;
        }
        break;
    case 1:
    case 3:
        CGameObject::SetCursor(nPickedTime);
        break;
    default:
        LogRefused("targeting mode", pGame->m_nState);
        CGameObject::SetCursor(nPickedTime);
        break;
    }
}

void CGameContainer::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    if (pVidMode == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pVidMode != NULL", nullptr);
        return;
    }
    if (IsPile()) {
        RenderPile(pArea, pVidMode, nSurface);
    }
    RenderOutline(pArea);
}

COLORREF CGameContainer::OutlineColour(CGameArea* pArea)
{
    COmnGame* pGame = InteractionGame();
    if (pArea == nullptr || pGame == nullptr) {
        return 0;
    }
    const BOOL bUnderPointer = pArea->m_iPicked.load() == m_id;
    const INT nHighlight = HighlightCountdown();
    if (!IsPile() && (bUnderPointer || nHighlight > 0)) {
        const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
        const INT nCursor = pGame->m_nActionButtonMode;
        if (pGame->GetGroup()->GetCount() > 0 && pGame->m_nState == 0 && bUnderPointer) {
            return 0xFFFF00;
        }
        if (nHighlight > 0 && pArea->m_visibility.IsPointExplored(m_pos)) {
            return 0xFFFF00;
        }
        if (pGame->m_nState == 2
            && ((nCursor == 36 && ((m_trapped != 0 && m_trapDetected != 0) || bLocked))
                || ((nCursor == 12 || nCursor == 20) && bLocked))) {
            return 0x00FF00;
        }
    }
    if (m_nTrapHighlightTime.load(std::memory_order_relaxed) > 0) {
        return 0x0000FF;
    }
    return 0;
}

void CGameContainer::RenderOutline(CGameArea* pArea)
{
    const COLORREF rgb = OutlineColour(pArea);
    if (rgb == 0 || m_nPolygon < 2) {
        return;
    }
    const RECT r = { m_rBounding.left, m_rBounding.top, m_rBounding.right, m_rBounding.bottom };
    pArea->m_cOmnara.DrawLines(m_pPolygon, static_cast<SHORT>(m_nPolygon), r, rgb);
}

void CGameContainer::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    if (pEffect == nullptr) {
        return;
    }
    COmnGame* pGame = InteractionGame();
    switch (pEffect->m_effectId) {
    case 177: {
        if (pEffect->m_param1 != 0) {
            break;
        }
        if (s_nEffectFileDepth >= MAX_EFFECT_FILE_DEPTH) {
            LogRefused("effect file nesting at", s_nEffectFileDepth);
            break;
        }
        CResHelper<CResEffect, CResEffect::RES_TYPE> file;
        file.SetResRef(pEffect->m_resource, TRUE, TRUE);
        CGameEffect* pFile = file.GetEffect();
        if (pFile != nullptr) {
            pFile->m_sourceX = pEffect->m_sourceX;
            pFile->m_sourceY = pEffect->m_sourceY;
            pFile->m_sourceId = pEffect->m_sourceId;
            pFile->m_sourceTarget = pEffect->m_sourceTarget;
            pFile->m_targetX = pEffect->m_targetX;
            pFile->m_targetY = pEffect->m_targetY;
            pFile->m_duration = pEffect->m_duration;
            pFile->m_timing = pEffect->m_timing & 0xFFFF;
            delete pEffect;
            s_nEffectFileDepth++;
            AddEffect(pFile, list, bFlag, bImmediate);
            s_nEffectFileDepth--;
            return;
        }
        break;
    }
    case 125: {
        if (m_lockDifficulty != 100) {
            SetFlags(m_dwFlags & ~FLAG_LOCKED);
            AnnounceStatus();
        } else {
            STRREF text = 23169;
            if (m_lockedText != 0 && m_lockedText != 0xFFFFFFFF) {
                text = m_lockedText;
            } else if ((m_dwFlags & FLAG_LOCKED) == 0) {
                text = 6450;
            }
            SessionServices::SendGameMessage(
                new CMessageDisplayTextRef(0xFFFFFFFF, text, 0xD7C8A0, 0, -1, m_id, m_id));
            // TEMPORARY (the area-objects issue: region triggers, which builds the object-flags
            // message): the controlling machine is this one; the lock is cleared here and its
            // status announced.
            SetFlags(m_dwFlags & ~FLAG_LOCKED);
            AnnounceStatus();
        }
        break;
    }
    case 150: {
        if (m_trapped == 0) {
            break;
        }
        if (m_trapDetected == 0 && m_trapDetectionDifficulty < 100) {
            SessionServices::SendGameMessage(new CMessageSetTrigger(CAITrigger(84, m_typeAI, 0), m_id, m_id));
            SetTrapDetected(1);
            if (pGame != nullptr && (pGame->m_cOptions.m_nEffectTextLevel & 0x10) != 0) {
                SessionServices::SendGameMessage(
                    new CMessageDisplayTextRef(0xFFFFFFFF, 16519, 0xD7C8A0, 0, -1, m_id, m_id));
            }
            CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
            if (pGame != nullptr && pWorld != nullptr && (pGame->m_cOptions.m_nAutoPauseState & 0x400) != 0
                && (SessionServices::InSession()
                    || g_pTavrelTessel->m_pActiveEngine == static_cast<CEngine*>(pWorld))) {
                pWorld->m_nAutoPauseObjectId = m_id;
                pWorld->m_nAutoPauseTextRef = 58225;
                pWorld->m_nAutoPauseNameColor = 0;
                pWorld->m_nAutoPauseNameRef = 0xFFFFFFFF;
            }
            AnnounceStatus();
        }
        if (m_trapDetected != 0) {
            SetTrapHighlightTime(TRAP_HIGHLIGHT_TICKS);
        }
        break;
    }
    case 146: {
        CAIAction cast(113);
        cast.m_target = m_typeAI;
        cast.m_string1 = pEffect->m_resource.GetResRefStr();
        cast.m_specificID = pEffect->m_param1;
        SessionServices::SendGameMessage(new CMessageAppendAction(cast, m_id, pEffect->m_sourceId));
        break;
    }
    case 67:
        Summon(pEffect);
        break;
    case 127:
        // TEMPORARY (a later issue: effect classes): the random summon is recorded.
        CStandInLog::Add("CGameEffectRandomSummon::RandomSummon %ld", static_cast<long>(m_id));
        break;
    case 273:
        // TEMPORARY (the area-objects issue: the remote object table, which builds the
        // area-update message): the air of the container's area is cleared here.
        if (m_pArea != nullptr) {
            m_pArea->ClearAir();
        }
        break;
    default:
        break;
    }
    delete pEffect;
}

void CGameContainer::Summon(CGameEffect* pEffect)
{
    COmnGame* pGame = InteractionGame();
    if (pGame == nullptr || m_pArea == nullptr) {
        return;
    }
    // 1. The creature's lifetime: until the effect's end; an end already past gives 0 seconds
    // (the unsigned difference would make it last for ever).
    const DWORD nNow = pGame->m_worldTime.m_gameTime.load();
    ITEM_EFFECT lifetime;
    CGameEffect::ClearItemEffect(&lifetime, 68);
    lifetime.timing = 4;
    lifetime.duration = pEffect->m_duration > nNow ? (pEffect->m_duration - nNow) / 15 : 0;
    lifetime.param1 = 1;
    CGameEffect* pLifetime = CGameEffect::CreateEffect(&lifetime, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    // 2.
    const CPoint ptCell(pEffect->m_targetX / 16, pEffect->m_targetY / 12);
    // 3.
    CGameSprite* pSprite = nullptr;
    {
        CResHelper<CResCreature, 1009> res;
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
    // 4. Placed at the nearest open cell, under exclusive access.
    const LONG id = pSprite->m_id;
    CGameObject* pObject = nullptr;
    BYTE result;
    do {
        result = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    if (result != CGameObjectArray::SUCCESS) {
        delete pLifetime;
        return;
    }
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    const CPoint ptOpen
        = m_pArea->m_search.GetNearestOpenSquare(ptCell, GetTerrainTable(), pAnimation->GetSize(), -1);
    BYTE nList = pAnimation->GetListType();
    if ((pSprite->m_baseStats.m_generalState & 0x800) != 0 && pAnimation->CanLieDown()) {
        nList = CGameObject::LIST_BACK;
    }
    pSprite->AddToArea(m_pArea, CPoint(ptOpen.x * 16, ptOpen.y * 12), 0, nList);
    // TEMPORARY (a later issue: effect classes): the summoning visual is recorded.
    CStandInLog::Add("CGameEffectSummon::PlaySummonVisual %s %ld",
        static_cast<const char*>(pEffect->m_resource2.GetResRefStr()), static_cast<long>(id));
    // 5. Allegiance.
    CAIObjectType type = pSprite->GetAIType();
    if (pEffect->m_param2 == 0 || pEffect->m_param2 == 1 || pEffect->m_param2 == 3) {
        type.SetEA(255);
        pSprite->SetAllAITypes(type, TRUE, TRUE);
    } else if (pEffect->m_param2 == 5) {
        type.SetEA(4);
        pSprite->SetAllAITypes(type, TRUE, TRUE);
    }
    // 6.
    if (pEffect->m_timing != 1) {
        pSprite->AddEffect(pLifetime, TRUE, 1, 1);
    } else {
        delete pLifetime;
    }
    // 7.
    pSprite->SetSequence(1);
    pSprite->SetFacing(static_cast<SHORT>(rand() * 16 / 32768));
    pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}
