// CScreenCreateChar: the popups' reset and update operations that are still stand-ins, the import
// and the automatic spell choice.
//
// TEMPORARY (the character-generation-completion issue: the spell, appearance, import, export
// and kit panels): the least that lets the eight steps run. A reset leaves the counters the Done
// test reads at 0; the sound-set reset offers the single set "Default", selected; the import and
// export resets offer an empty list. An update enables Done by the Done test. The import and the
// automatic spell choice are recorded in CStandInLog.
#include "CScreenCreateChar.h"

#include <cstring>

#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CScreenCreateCharControls.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

// The panel's Done button follows the Done test.
static void EnableDone(CScreenCreateChar* pScreen, CUIPanel* pPanel, CGameSprite* pSprite)
{
    pScreen->UpdateDoneButton(pPanel, pSprite);
}

// ----- Import, export and kit panels -----

void CScreenCreateChar::ResetImportChoicePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::ResetImportPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    delete m_pCharacters;
    m_pCharacters = new CStringList(10);
    m_nCharacterSelection = -1;
    UpdateCharacterList(pPanel, 2, -1);
}

void CScreenCreateChar::UpdateImportPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetExportPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    delete m_pCharacters;
    m_pCharacters = new CStringList(10);
    m_nCharacterSelection = -1;
    UpdateCharacterList(pPanel, 2, -1);
    if (CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(7))) {
        pEdit->SetText(CString(""));
    }
}

void CScreenCreateChar::UpdateExportPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetKitPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdateKitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::UpdateCharacterList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection)
{
    if (m_pCharacters == NULL || pPanel == NULL) {
        return;
    }
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    pText->m_rgbHighlightColor = 47103;
    pText->m_nMaxStrings = 32767;
    INT n = 0;
    POSITION pos = m_pCharacters->GetHeadPosition();
    while (pos != NULL) {
        const CString& sName = m_pCharacters->GetNext(pos);
        pText->DisplayString(CString(""), sName, pText->m_rgbNameColor,
            n == nSelection ? static_cast<COLORREF>(26367) : pText->m_rgbTextColor, n, FALSE);
        n++;
    }
}

// ----- Import and automatic spells -----

void CScreenCreateChar::ImportCharacter(const CString& sName)
{
    CStandInLog::Add("CScreenCreateChar::ImportCharacter %s", static_cast<const char*>(sName));
}

BYTE CScreenCreateChar::GetImportExperienceBand(
    const CAIObjectType& /*type*/, CDerivedStats* /*pStats*/, CRuleTables* /*pRules*/)
{
    return 16;
}

void CScreenCreateChar::RevertDualClass(CGameSprite* pSprite)
{
    CStandInLog::Add("CScreenCreateChar::RevertDualClass %ld", static_cast<long>(pSprite->m_id));
}
