// COmnGame: stand-ins of the game session's Parts that later issues build
// (TEMPORARY (the session-completion issue: targeting, item exchanges and the expansion start)).
#include "COmnGame.h"

#include "CGameSprite.h"
#include "CItem.h"
#include "CStandInLog.h"

void COmnGame::SetCharacter(INT nPortrait, CGameSprite* pSprite)
{
    if (nPortrait < 0 || nPortrait >= MAX_CHARACTERS) {
        return;
    }
    if (m_apCharacters[nPortrait] != nullptr) {
        m_apCharacters[nPortrait]->m_nPartyPosition = -1;
    }
    m_apCharacters[nPortrait] = pSprite;
    m_characterPortraits[nPortrait] = -1;
    if (pSprite != nullptr) {
        pSprite->m_nPartyPosition = nPortrait;
        m_characterPortraits[nPortrait] = pSprite->m_id;
    }
}

BOOL COmnGame::CheckItemSlot(INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError)
{
    BOOL bAnswer = TRUE;
    if (!m_aCheckItemSlotAnswers.empty()) {
        bAnswer = m_aCheckItemSlotAnswers.front();
        m_aCheckItemSlotAnswers.pop_front();
    }
    strError = bAnswer ? 0 : 0xFFFFFFFF;
    m_aItemSlotCalls.push_back(SItemSlotCall {
        FALSE, nPortrait, nSlot, pItem != nullptr ? pItem->GetResRef() : CResRef(), 0, FALSE, bAnswer });
    return bAnswer;
}

BOOL COmnGame::SwapItemPersonalInventory(
    INT nPortrait, INT nSlot, CItem*& pItem, STRREF& strError, WORD wCount, BOOL bFlag)
{
    BOOL bAnswer = TRUE;
    if (!m_aSwapAnswers.empty()) {
        bAnswer = m_aSwapAnswers.front();
        m_aSwapAnswers.pop_front();
    }
    strError = bAnswer ? 0 : 0xFFFFFFFF;
    m_aItemSlotCalls.push_back(SItemSlotCall {
        TRUE, nPortrait, nSlot, pItem != nullptr ? pItem->GetResRef() : CResRef(), wCount, bFlag, bAnswer });
    if (bAnswer) {
        if (nPortrait >= 0 && nPortrait < MAX_CHARACTERS && m_apCharacters[nPortrait] != nullptr) {
            CGameSprite* pSprite = m_apCharacters[nPortrait];
            if (nSlot >= 0 && nSlot < CGameSprite::SLOT_COUNT) {
                CItem* pOld = pSprite->m_equipment.m_items[nSlot];
                pSprite->m_equipment.m_items[nSlot] = pItem;
                pItem = pOld;
            }
        } else {
            // No creature at that place: the item is kept here, the slot was empty.
            if (pItem != nullptr) {
                m_aSwappedAway.push_back(pItem);
            }
            pItem = nullptr;
        }
    }
    return bAnswer;
}

namespace {

BOOL NextActAnswer(std::deque<BOOL>& aAnswers)
{
    if (aAnswers.empty()) {
        return TRUE;
    }
    BOOL bAnswer = aAnswers.front();
    aAnswers.pop_front();
    return bAnswer;
}

} // namespace

BOOL COmnGame::ActOnPosition(const CPoint& pt)
{
    CStandInLog::Add("COmnGame::ActOnPosition %ld %ld", static_cast<long>(pt.x), static_cast<long>(pt.y));
    return NextActAnswer(m_aActAnswers);
}

BOOL COmnGame::ActOnObject(LONG id)
{
    CStandInLog::Add("COmnGame::ActOnObject %ld", static_cast<long>(id));
    return NextActAnswer(m_aActAnswers);
}

void COmnGame::StartExpansion() { CStandInLog::Add("COmnGame::StartExpansion"); }

void COmnGame::AddWorldMapAreas(LONG nMap, const CString& sTable)
{
    CStandInLog::Add("COmnGame::AddWorldMapAreas %ld %s", static_cast<long>(nMap), static_cast<const char*>(sTable));
}

void COmnGame::ClearTargetLists()
{
    m_lstTargetIds.RemoveAll();
    while (!m_lstTargetPts.IsEmpty()) {
        delete static_cast<CPoint*>(m_lstTargetPts.RemoveHead());
    }
}
