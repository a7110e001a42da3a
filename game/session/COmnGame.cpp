// COmnGame: the game object (TEMPORARY stand-in, replaced by issue 21; see the header).
#include "COmnGame.h"

#include "CGameSprite.h"
#include "CItem.h"

COmnGame::COmnGame()
    : m_bExpansion(0)
    , m_nDifficultyMultiplier(0)
    , m_nMPDifficultyMultiplier(0)
    , m_sDirTempSave("hd0:\\temp\\")
    , m_apCharacters {}
{
}

COmnGame::~COmnGame()
{
    for (CItem* pItem : m_aSwappedAway) {
        delete pItem;
    }
}

void COmnGame::SetCharacter(INT nPortrait, CGameSprite* pSprite)
{
    if (nPortrait < 0 || nPortrait >= MAX_CHARACTERS) {
        return;
    }
    if (m_apCharacters[nPortrait] != nullptr) {
        m_apCharacters[nPortrait]->m_nPartyPosition = -1;
    }
    m_apCharacters[nPortrait] = pSprite;
    if (pSprite != nullptr) {
        pSprite->m_nPartyPosition = nPortrait;
    }
}

INT COmnGame::GetCharacterPortraitNum(LONG id) const
{
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        if (m_apCharacters[n] != nullptr && m_apCharacters[n]->m_id == id) {
            return n;
        }
    }
    return -1;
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
            pItem = m_apCharacters[nPortrait]->SetSlotItem(nSlot, pItem);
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
