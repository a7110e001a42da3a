// CScreenWizSpell: the review panel (panel 7): the contingencies made in the book, five rows at a
// time with their number, condition, target and spells, each with a dispel button.
#include "CScreenWizSpell.h"

#include <algorithm>

#include "CContingency.h"
#include "CContingencyList.h"
#include "CGameSprite.h"
#include "CScreenWizSpellControls.h"
#include "CTavrelTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;

namespace {

constexpr DWORD C_REVIEW_SCROLL = 3;
constexpr DWORD C_FIRST_SPELL1 = 25;
constexpr DWORD C_FIRST_SPELL2 = 31;
constexpr DWORD C_FIRST_SPELL3 = 37;
constexpr DWORD C_FIRST_DISPEL = 43;
constexpr DWORD L_FIRST_NUMBER = 0x1000001F;
constexpr DWORD L_FIRST_CONDITION = 0x10000025;
constexpr DWORD L_FIRST_TARGET = 0x1000002B;
constexpr STRREF STRREF_DISPEL = 32665;
constexpr STRREF STRREF_DISPEL_YES = 13912;
constexpr STRREF STRREF_DISPEL_NO = 13913;

// The one test of what counts as a review row. FindReviewRecord and UpdateReviewPanel both use it,
// so the row drawn and the row dispelled are counted alike. The list may hold NULL entries, and
// these count as not made in the book.
BOOL MadeInBook(const CContingency* pRecord)
{
    return pRecord != NULL && (pRecord->m_flags & CContingency::FLAG_ONE_SHOT) != 0;
}

} // namespace

// Turns a visible row back into a list position by counting only book-made records from the head.
// With nTop 2 and nRow 1, nSkip starts at 3, three such records are passed and the fourth is
// returned. NULL means that the row is empty.
POSITION CScreenWizSpell::FindReviewRecord(CGameSprite& sprite, INT nTop, INT nRow)
{
    CContingencyList& list = sprite.m_derivedStats.m_contingencies;
    INT nSkip = nTop + nRow;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on to the following record, so the position of the one being tested
        // has to be kept first.
        const POSITION posRecord = pos;
        const auto* pRecord = static_cast<const CContingency*>(list.GetNext(pos));
        if (!MadeInBook(pRecord)) {
            continue;
        }
        if (nSkip == 0) {
            return posRecord;
        }
        nSkip--;
    }
    return NULL;
}

// Puts the panel back to the top of an empty list. UpdateReviewPanel has to run afterwards to fill
// the rows and set the real count.
void CScreenWizSpell::ResetReviewPanel(CUIPanel* /*pPanel*/)
{
    m_nTopItem = 0;
    m_nContingencyCount = 0;
}

// Redraws the whole panel from the selected character's list: it corrects the top row, walks past
// what is scrolled off, then fills each row or blanks it. Callers change m_nTopItem or the list
// first and then call this. It takes the render lock itself, and callers here already hold it, so
// the lock must allow the same thread to enter again.
void CScreenWizSpell::UpdateReviewPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    auto* pScroll = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(C_REVIEW_SCROLL));
    // The cast yields NULL if the control is missing or of another type. The wheel then has no
    // target, and the scroll bar step below is skipped.
    m_pControlWheelFocus = pScroll;
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    CContingencyList& list = pSprite->m_derivedStats.m_contingencies;
    const INT nRecords = list.GetCount();
    // Pulls the top back so that the last page stays full. With five rows, 8 records and a top of
    // 6, the limit is 3 and the top becomes 3. With 3 records the difference is -2, which std::max
    // lifts to 0 before the cast to an unsigned WORD could wrap it.
    if (m_nTopItem >= nRecords - NUM_REVIEW_ROWS) {
        m_nTopItem = static_cast<WORD>(std::max(nRecords - NUM_REVIEW_ROWS, 0));
    }
    // Past the scrolled-off book-made records.
    POSITION pos = list.GetHeadPosition();
    // nSkip falls only for book-made records, so other records are passed without using up a
    // scroll step. The loop leaves pos just behind the last record scrolled off.
    for (INT nSkip = m_nTopItem; nSkip > 0;) {
        if (pos == NULL) {
            TESSEL_WARNING(FALSE);
            break;
        }
        if (MadeInBook(static_cast<const CContingency*>(list.GetNext(pos)))) {
            nSkip--;
        }
    }
    for (INT nRow = 0; nRow < NUM_REVIEW_ROWS; nRow++) {
        const DWORD r = static_cast<DWORD>(nRow);
        auto* pSp1 = dynamic_cast<CUIControlButtonWizSpellCandidate*>(pPanel->GetControl(C_FIRST_SPELL1 + r));
        auto* pSp2 = dynamic_cast<CUIControlButtonWizSpellCandidate*>(pPanel->GetControl(C_FIRST_SPELL2 + r));
        auto* pSp3 = dynamic_cast<CUIControlButtonWizSpellCandidate*>(pPanel->GetControl(C_FIRST_SPELL3 + r));
        auto* pDispell = dynamic_cast<CUIControlButtonWizSpellDispel*>(pPanel->GetControl(C_FIRST_DISPEL + r));
        if (pSp1 == NULL || pSp2 == NULL || pSp3 == NULL || pDispell == NULL) {
            AssertionFailed(__LINE__, __FILE__,
                pSp1 == NULL ? "pSp1 != NULL" : pSp2 == NULL ? "pSp2 != NULL" : pSp3 == NULL ? "pSp3 != NULL" : "pDispell != NULL",
                NULL);
            continue;
        }
        const CContingency* pRecord = NULL;
        // pos carries over from row to row, so the list is walked once for all rows. When it runs
        // out, pRecord stays NULL and this row and those after it are blanked.
        while (pos != NULL && pRecord == NULL) {
            const auto* pNext = static_cast<const CContingency*>(list.GetNext(pos));
            if (MadeInBook(pNext)) {
                pRecord = pNext;
            }
        }
        if (pRecord != NULL) {
            // The number shown counts from 1 over the whole list: top 3 and row 0 give 4.
            SetLabelText(pPanel, L_FIRST_NUMBER + r, "%d", m_nTopItem + nRow + 1);
            // For these records m_nSpare2 holds the string reference of the condition and
            // m_nSpare1 that of the target.
            SetLabelText(pPanel, L_FIRST_CONDITION + r, "%s",
                static_cast<const char*>(FetchString(static_cast<STRREF>(pRecord->m_nSpare2))));
            SetLabelText(pPanel, L_FIRST_TARGET + r, "%s",
                static_cast<const char*>(FetchString(static_cast<STRREF>(pRecord->m_nSpare1))));
            pSp1->SetSpell(pRecord->m_spell1, 1);
            pSp2->SetSpell(pRecord->m_spell2, 1);
            pSp3->SetSpell(pRecord->m_spell3, 1);
            pDispell->SetShown(TRUE);
        } else {
            // A row keeps its earlier contents until they are overwritten, so unused rows must be
            // cleared after a dispel or on a short list.
            for (DWORD nLabel : { L_FIRST_NUMBER + r, L_FIRST_CONDITION + r, L_FIRST_TARGET + r }) {
                SetLabelText(pPanel, nLabel, "%s", "");
            }
            pSp1->SetSpell(CResRef(), 0);
            pSp2->SetSpell(CResRef(), 0);
            pSp3->SetSpell(CResRef(), 0);
            pDispell->SetShown(FALSE);
        }
    }
    m_nContingencyCount = static_cast<WORD>(std::min(nRecords, 0xFFFF));
    if (pScroll != NULL) {
        pScroll->AdjustScrollBar(m_nTopItem, nRecords, NUM_REVIEW_ROWS);
    }
    access.Release();
    pPanel->InvalidateRect(NULL);
}

// Sets the first visible row. The clamp comes before the cast to WORD, so -1 becomes 0 rather than
// 65535. UpdateReviewPanel then lowers a top that is too large for the list.
void CScreenWizSpell::SetReviewTop(INT nTop)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nTopItem = static_cast<WORD>(std::clamp(nTop, 0, 0xFFFF));
    UpdateReviewPanel(m_cUIManager.GetPanel(PANEL_REVIEW));
}

// Finds the record behind the clicked row and stores its position in m_posDispel. It then either
// asks the player first or dispels at once, depending on the confirm option.
void CScreenWizSpell::OnDispelButtonClick(INT nRow)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    POSITION posRecord = NULL;
    {
        // This access lives only inside the block, so it has ended before the popup opens or the
        // second access is made.
        CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == NULL) {
            return;
        }
        posRecord = FindReviewRecord(*pSprite, m_nTopItem, nRow);
    }
    if (posRecord == NULL) {
        return;
    }
    m_posDispel = posRecord;
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions) {
        OpenErrorPopup(ERROR_DISPEL, STRREF_DISPEL, STRREF_DISPEL_YES, STRREF_DISPEL_NO, 2);
        return;
    }
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    if (CGameSprite* pSprite = access.Sprite()) {
        DispelContingency(*pSprite);
    }
    // Released before the redraw, because UpdateReviewPanel makes its own access to the same
    // character.
    access.Release();
    UpdateReviewPanel(m_cUIManager.GetPanel(PANEL_REVIEW));
}

// Removes the record at m_posDispel together with its effect. The caller supplies the sprite and
// must have set m_posDispel; it is NULL again on return, whether or not a record was removed.
void CScreenWizSpell::DispelContingency(CGameSprite& sprite)
{
    CContingencyList& list = sprite.m_derivedStats.m_contingencies;
    // The position is used only while it still names a record of the list.
    BOOL bFound = FALSE;
    // Only compares positions and never reads through m_posDispel, since the list may have changed
    // after it was stored. A NULL m_posDispel matches nothing, as pos is not NULL inside the loop.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL && !bFound; list.GetNext(pos)) {
        bFound = pos == m_posDispel;
    }
    if (!bFound) {
        m_posDispel = NULL;
        return;
    }
    auto* pRecord = static_cast<CContingency*>(list.GetAt(m_posDispel));
    if (pRecord != NULL) {
        // The effect is a member of the record, so both effect lists must let go of its address
        // before the record is deleted below.
        sprite.GetEquipedEffectList().RemoveEffect(&pRecord->m_effect, &sprite, FALSE);
        sprite.GetTimedEffectList().RemoveEffect(&pRecord->m_effect, &sprite, FALSE);
    }
    // RemoveAt takes out the list entry only; the record is freed separately by the delete, which
    // does nothing for NULL.
    list.RemoveAt(m_posDispel);
    delete pRecord;
    m_posDispel = NULL;
}
