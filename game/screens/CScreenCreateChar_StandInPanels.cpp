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

namespace {

// Built-in portraits of each gender.
constexpr INT PORTRAITS_MALE = 31;
constexpr INT PORTRAITS_FEMALE = 17;

CString ResRefBase(const BYTE* pName)
{
    size_t n = 0;
    while (n < 8 && pName[n] != 0) {
        n++;
    }
    CString sName(std::string(reinterpret_cast<const char*>(pName), n).c_str());
    return n > 0 ? sName.Left(static_cast<int>(n) - 1) : sName;
}

} // namespace

// The panel's Done button follows the Done test.
static void EnableDone(CScreenCreateChar* pScreen, CUIPanel* pPanel, CGameSprite* pSprite)
{
    pScreen->UpdateDoneButton(pPanel, pSprite);
}

// ----- Skill panels -----

// ----- Appearance panels -----

void CScreenCreateChar::ResetNamePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // The name edit starts from the creature's name and takes the keys at once.
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(2));
    TESSEL_ASSERT(pEdit != NULL);
    if (pEdit != NULL) {
        pEdit->SetText(pSprite->GetName());
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

void CScreenCreateChar::UpdateNamePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetAppearancePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdateAppearancePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // The preview shows the portrait the previous and next buttons chose (the large one).
    CUIControlButtonCharGenPortrait* pPreview = dynamic_cast<CUIControlButtonCharGenPortrait*>(pPanel->GetControl(1));
    if (pPreview != NULL) {
        pPreview->SetPortrait(CResRef(pSprite->m_baseStats.m_portraitLarge));
    }
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetColorPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdateColorPickerPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::ResetCustomPortraitPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    if (m_pPortraits == NULL) {
        m_pPortraits = new CStringList(10);
    }
    m_nPortraitSmallSelection = -1;
    m_nPortraitMediumSelection = -1;
}

void CScreenCreateChar::UpdateCustomPortraitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetSoundPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    delete m_pSounds;
    m_pSounds = new CStringList(10);
    m_pSounds->AddTail(CString("Default"));
    m_nSoundSelection = 0;
    ResetSoundSample();
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(45));
    if (pText != NULL) {
        pText->RemoveAll();
        pText->DisplayString(CString(""), CString("Default"), pText->m_rgbNameColor, 26367, 0, FALSE);
    }
}

void CScreenCreateChar::UpdateSoundPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetBiographyPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdatePortraitList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection)
{
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    if (pText == NULL || m_pPortraits == NULL) {
        return;
    }
    pText->RemoveAll();
    INT n = 0;
    POSITION pos = m_pPortraits->GetHeadPosition();
    while (pos != NULL) {
        const CString& sName = m_pPortraits->GetNext(pos);
        pText->DisplayString(CString(""), sName, pText->m_rgbNameColor,
            n == nSelection ? static_cast<COLORREF>(26367) : pText->m_rgbTextColor, n, FALSE);
        n++;
    }
}

CString CScreenCreateChar::GetPortraitBase(CGameSprite* pSprite)
{
    // The creature's own small portrait stands for the built-in tables.
    return ResRefBase(pSprite->m_baseStats.m_portraitSmall);
}

void CScreenCreateChar::NextPortrait(CGameSprite* pSprite)
{
    const BYTE nGender = pSprite->m_typeAI.GetGender();
    TESSEL_ASSERT(nGender == 1 || nGender == 2);
    const INT nCount = nGender == 2 ? PORTRAITS_FEMALE : PORTRAITS_MALE;
    m_nPortraitIndex = (m_nPortraitIndex + 1) % nCount;
}

void CScreenCreateChar::PreviousPortrait(CGameSprite* pSprite)
{
    const BYTE nGender = pSprite->m_typeAI.GetGender();
    TESSEL_ASSERT(nGender == 1 || nGender == 2);
    const INT nCount = nGender == 2 ? PORTRAITS_FEMALE : PORTRAITS_MALE;
    m_nPortraitIndex = (m_nPortraitIndex + nCount - 1) % nCount;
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
