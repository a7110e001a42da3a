// CGameTrigger: the region under the pointer (hit test, click, cursor), its outline and the
// effects that act on it.
#include <cstring>

#include "AreaObjectEffects.h"
#include "AreaPointer.h"
#include "CAIGroup.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameText.h"
#include "CGameTrigger.h"
#include "CMessageScreenShake.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"
#include "COmnButtonArray.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVidPoly.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// STRREFs that name no text.
constexpr STRREF NO_TEXT = static_cast<STRREF>(-1);

// The cursor numbers of the pending action that a region knows in targeting mode 2.
BOOL KnownTargetCursor(BYTE nCursor)
{
    // Of these only 36 has a reaction of its own in this class; the others take the base operation
    // too, but without the log line that an unlisted number causes.
    return nCursor == 12 || nCursor == 18 || nCursor == 20 || nCursor == 36 || nCursor == 40
        || nCursor == 255;
}

// One log line for a targeting mode or cursor that no region reaction knows; the caller then takes
// the base operation.
void LogUnknownPointerState(const char* szWhere, INT nMode, INT nCursor)
{
    AreaObjectEffects::LogUnknownPointerState("CGameTrigger", szWhere, nMode, nCursor);
}

// If the application object or its text table is absent, the result is the text of a freshly made
// STR_RES.
CString FetchText(STRREF strref)
{
    STR_RES str;
    if (g_pTavrelTessel != nullptr && g_pTavrelTessel->GetTlkTable() != nullptr) {
        g_pTavrelTessel->GetTlkTable()->Fetch(strref, str);
    }
    return str.szText;
}

} // namespace

// The box test rejects most points cheaply before the outline is walked. Without an outline the
// box is the region. CheckCreatures relies on this for both the current and the last position of a
// creature.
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
    COmnGame* pGame = AreaPointer::Game();
    if (pGame == nullptr || IsSwitchedOff()) {
        return FALSE;
    }
    // A proximity region cannot be picked by the pointer unless its trap has been found and
    // targeting mode 2 with cursor 36 is active. An unfound trap therefore does not give itself
    // away under the pointer.
    if (m_triggerType == PROXIMITY
        && !(IsTrapFound() && pGame->m_nState == 2 && pGame->m_nActionButtonMode == 36)) {
        return FALSE;
    }
    if (!m_rBounding.PtInRect(pt)) {
        return FALSE;
    }
    // Regions react to the pointer only while the selected group counts as a party group.
    if (!pGame->GetGroup()->IsPartyGroup()) {
        return FALSE;
    }
    return m_pPolygon == nullptr || IsPointInPoly(m_pPolygon, static_cast<short>(m_nPolygon), pt);
}

// Keeps at most one remembered floating text per region: a repeated click rewrites the text object
// whose id is in m_floatingTextId, and a new one is created only when that id no longer leads to a
// text.
void CGameTrigger::ShowInfoText()
{
    COmnGame* pGame = AreaPointer::Game();
    const CString sText = FetchText(m_infoText);
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pGame != nullptr && pGame->m_cOptions.m_bDuplicateFloatingText && pWorld != nullptr) {
        pWorld->DisplayTextColored(CString(), sText, 0, 0xFFB4B4, -1, FALSE);
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    CGameObject* pObject = nullptr;
    BYTE rc;
    // Waits out other holders of the text object; any other failure means there is nothing to
    // reuse.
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
        // Released whatever kind of object was found, and before a new text is created. Only a
        // rewritten text ends the method here.
        objects.ReleaseDeny(m_floatingTextId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        if (pText != nullptr) {
            return;
        }
    }
    if (m_pArea != nullptr) {
        CGameText* pText = CGameText::CreateText(m_pArea, m_pos, m_posZ, 30, 15, sText);
        // A failed creation stores the invalid id, so the next click tries to create a text again.
        m_floatingTextId = pText != nullptr ? pText->m_id : CGameObjectArray::INVALID_INDEX;
    }
}

void CGameTrigger::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = AreaPointer::Game();
    if (pGame == nullptr) {
        return;
    }
    // With button state 0 the region adds nothing of its own: the base class handles the click and
    // no trigger is sent.
    if (pGame->GetButtonArray()->m_nState == 0) {
        AreaPointer::ForgetLastMove(pGame);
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
    // Sent for every accepted mode, even when the base class goes on to handle the click. The
    // group leader is the cause, so an empty group sends nothing.
    if (pGroup->GetCount() > 0) {
        const CAIObjectType cause(0, 0, 0, 0, 0, 0, 0, pGroup->GetGroupLeader());
        SessionServices::SendGameMessage(new CMessageSetTrigger(CAITrigger(112, cause, 0), m_id, m_id));
    }
    AreaPointer::ForgetLastMove(pGame);
    switch (nMode) {
    case 0:
        if (pGroup->GetCount() <= 0) {
            return;
        }
        if (m_triggerType == TRAVEL) {
            // The group receives two actions, 93 with the region's id and then 23 with its
            // position, and is told which region it is travelling through.
            pGroup->GroupAction(CAIAction(93, CAIObjectType::ANYONE, m_id, 0, 0), TRUE, nullptr);
            pGroup->GroupAction(CAIAction(23, m_pos, -1, 0), FALSE, nullptr);
            pGroup->SetTravelRegion(m_id);
            // A travel region treats both 0 and -1 as no text, while the info branch below
            // excludes only -1 and so does show string 0.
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
            // m_ptUse is filled by the constructor only for an info region with this flag, so the
            // flag has to be tested before the point is used.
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
        // Targeting ends once the group has its order, so the next click is an ordinary one. An
        // unfound trap gets the base click and targeting is not ended here.
        if (nCursor == 36 && IsTrapFound()) {
            pGroup->GroupAction(CAIAction(28, m_typeAI, 0, 0, 0), TRUE, nullptr);
            AreaPointer::EndTargetMode(pGame);
        } else {
            CGameObject::OnLeftClick(pt);
        }
        break;
    // Only mode 3 arrives here, as the other unlisted modes have already returned above.
    default:
        CGameObject::OnLeftClick(pt);
        break;
    }
}

// Mirrors the cases of OnLeftClick so that the pointer shows what a click would do, except that
// mode 1 is accepted here without a log line.
void CGameTrigger::SetCursor(LONG nPickedTime)
{
    COmnGame* pGame = AreaPointer::Game();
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
            // With nobody selected the region cannot be used, so cursor 0 replaces its own.
            pCursor->SetCursor(0, FALSE, -1);
        }
        break;
    case 2:
        if (!KnownTargetCursor(nCursor)) {
            LogUnknownPointerState("SetCursor", nMode, nCursor);
            CGameObject::SetCursor(nPickedTime);
        } else if (nCursor == 36 && IsTrapFound()) {
            // Over a found trap the pending cursor 36 is shown as 38, under the same condition
            // that makes a click act on the trap.
            pCursor->SetCursor(38, FALSE, -1);
        } else {
            CGameObject::SetCursor(nPickedTime);
        }
        break;
    case 1:
    case 3:
        CGameObject::SetCursor(nPickedTime);
        break;
    // An unknown mode leaves the cursor as it was.
    default:
        LogUnknownPointerState("SetCursor", nMode, nCursor);
        break;
    }
}

// The first match wins: a found trap under the pointer in targeting mode, then a running
// highlight, then the option that shows all regions. COLORREF keeps red in its low byte, so these
// are green, red and blue. A result of 0 means no outline, so black cannot be used as a colour.
COLORREF CGameTrigger::OutlineColour() const
{
    COmnGame* pGame = AreaPointer::Game();
    if (m_pArea == nullptr || pGame == nullptr) {
        return 0;
    }
    if (m_triggerType == PROXIMITY && IsTrapFound() && m_pArea->m_iPicked.load() == m_id
        && pGame->m_nState == 2 && pGame->m_nActionButtonMode == 36) {
        return 0x00FF00;
    }
    if (m_triggerType == PROXIMITY && m_nTrapHighlightTime.load(std::memory_order_relaxed) > 0) {
        return 0x0000FF;
    }
    if (pGame->m_bShowTriggerRegions.load(std::memory_order_relaxed) != 0) {
        return 0xFF0000;
    }
    return 0;
}

void CGameTrigger::Render(CGameArea* /*pArea*/, CVidMode* pVidMode, INT /*nSurface*/)
{
    if (pVidMode == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pVidMode != NULL", nullptr);
        return;
    }
    // A line needs two points, and a region without an outline is not drawn even though its box
    // still works for hit tests.
    if (m_pArea == nullptr || m_pPolygon == nullptr || m_nPolygon < 2) {
        return;
    }
    const COLORREF rgb = OutlineColour();
    if (rgb != 0) {
        m_pArea->m_cOmnara.DrawLines(m_pPolygon, static_cast<SHORT>(m_nPolygon), m_rBounding, rgb);
    }
}

// Takes ownership of the effect and deletes it after the switch. Each case must therefore leave
// with break, because a return would leak it.
void CGameTrigger::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    if (pEffect == nullptr) {
        return;
    }
    switch (pEffect->m_effectId) {
    case 177:
        if (pEffect->m_param1 == 0) {
            AreaObjectEffects::ApplyEffectFile(*this, *pEffect, list, bFlag, bImmediate);
        }
        break;
    case 269: {
        const CHAR nAmount = static_cast<CHAR>(pEffect->m_param1 & 0xFF);
        // With m_param2 equal to 1 the vertical amount is the negated horizontal one: an amount of
        // 5 gives 5 and -5. Otherwise both are the same.
        const CHAR nVertical = pEffect->m_param2 == 1 ? static_cast<CHAR>(-nAmount) : nAmount;
        SessionServices::SendGameMessage(new CMessageScreenShake(
            static_cast<WORD>(pEffect->m_duration * 15), nAmount, nVertical, 1, m_id, m_id));
        break;
    }
    case 150:
        if (m_trapped == 0 || IsSwitchedOff()) {
            break;
        }
        // A trap is announced once, as m_trapDetected then blocks this branch. A difficulty of 100
        // or more, or a missing FLAG_DETECTABLE, keeps this effect from finding it.
        if (m_trapDetected == 0 && m_trapDetectionDifficulty < 100 && (m_dwFlags & FLAG_DETECTABLE) != 0) {
            AreaObjectEffects::AnnounceTrapFound(*this);
            m_trapDetected = 1;
            // The other machines learn the region's new trap state.
            SessionServices::SendGameMessage(
                new CMessageSetAIState(m_dwFlags, m_trapDetected, m_trapped, m_id, m_id));
        }
        // Also reached for a trap found earlier, so each further effect of this kind asks for the
        // highlight again.
        if (IsTrapFound()) {
            SetTrapHighlightTime(DETECTED_HIGHLIGHT_TICKS);
        }
        break;
    default:
        AreaObjectEffects::ApplyCommonEffect(*this, pEffect);
        break;
    }
    delete pEffect;
}
