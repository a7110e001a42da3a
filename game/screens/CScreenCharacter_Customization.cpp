// CScreenCharacter: customisation of the selected character from the record: its two portraits,
// its sound set, its seven colours, its own script (level 4) and its biography.
//
// The customise button remembers the character's portraits, sound set, colours and script and
// opens the menu (panel 17); the menu's entries open the portrait popup (18) and its picker (19),
// the sound-set picker (20), the colour popup (21) and its colour picker (22), the script picker
// (11) and the biography editor (23). Each sub-popup's Done applies its choice to the character
// (the portraits only to the screen's chosen portraits); the menu's Done applies the portraits
// and tells the other machines of a session; the menu's Cancel gives back the remembered values.
// Each picker's list lives only while its popup is open.
#include "CScreenCharacter.h"

#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacterControls.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkTableOverride.h"
#include "CUIControlButton.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenListSupport.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <vector>

using ScreenStoreSupport::Game;

namespace {

constexpr STRREF STRREF_CUSTOMIZE_HELP = 11327;
constexpr STRREF STRREF_NO_SCRIPT = 61560;
// Bit 11 of the creature flags: portraits, sound set, colours and biography may be changed.
constexpr DWORD FLAG_CUSTOMIZABLE = 0x800;
constexpr SHORT SCRIPT_LEVEL_OWN = 4;
constexpr WORD RESTYPE_WAV = 4;
// The sound-set entry that holds the biography's strref.
constexpr INT SOUND_ENTRY_BIOGRAPHY = 74;
// A colour range that no effect holds.
constexpr BYTE COLOR_NOT_OVERRIDDEN = 0xFF;
// The default voice's sample of each letter a to m (the sound-set entry; -1 none).
constexpr INT DEFAULT_SAMPLE_ENTRIES[] = { 9, 6, 7, 8, 20, 26, 27, 28, 32, 33, 34, 18, 19 };

INT DefaultSampleEntry(INT nLetter)
{
    const INT n = nLetter - 'a';
    return n >= 0 && n < static_cast<INT>(std::size(DEFAULT_SAMPLE_ENTRIES)) ? DEFAULT_SAMPLE_ENTRIES[n] : -1;
}

CString EntryAt(CStringList* pList, INT nIndex)
{
    POSITION pos = pList != NULL && nIndex >= 0 ? pList->FindIndex(nIndex) : NULL;
    if (pos == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pos != NULL", NULL);
        return CString();
    }
    return pList->GetAt(pos);
}

// The name of the character's own script, upper-cased; empty when it has none.
CString OwnScriptName(CGameSprite* pSprite)
{
    CAIScript* pScript = pSprite->GetScript(SCRIPT_LEVEL_OWN);
    CString sName = pScript != NULL ? pScript->GetResRef().GetResRefStr() : CString();
    sName.MakeUpper();
    return sName;
}

// A new script of that name, read as a player script, becomes the character's own.
void SetOwnScript(CGameSprite* pSprite, const CString& sName)
{
    CAIScript* pScript = new CAIScript();
    pScript->m_cResRef = CResRef(sName);
    pScript->Read(CResRef(sName), TRUE);
    pSprite->SetScript(SCRIPT_LEVEL_OWN, pScript);
}

BOOL IsNoneName(const CString& sName)
{
    return sName.CompareNoCase("none") == 0;
}

// "<title> <description>" of a script.
CString ScriptHelp(const CString& sName)
{
    CString sTitle;
    CString sDescription;
    if (COmnGame* pGame = Game()) {
        pGame->GetRuleTables().GetScriptDescription(sName, &sTitle, &sDescription);
    }
    return sTitle + " " + sDescription;
}

// Whether the rule table describes the script by a row of its own (the other scripts are shown
// with the table's "CUSTOM" row).
BOOL HasOwnDescription(const CString& sName)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    const C2DArray& table = pGame->GetRuleTables().m_tScrpDesc;
    const CString& sTitle = table.GetAt(CString("TITLE"), sName);
    const CString& sDescription = table.GetAt(CString("DESCRIPTION"), sName);
    if (CRuleTables::CellInt(sTitle, -1) == -1 || CRuleTables::CellInt(sDescription, -1) == -1) {
        return FALSE;
    }
    CString sText;
    pGame->GetRuleTables().GetScriptDescription(sName, NULL, &sText);
    return !sText.IsEmpty();
}

void ShowHelp(CUIControlTextDisplay* pText, const CString& sHelp)
{
    pText->RemoveAll();
    CTavrelEngine::DisplayText(pText, "%s", static_cast<const char*>(sHelp));
    pText->SetTopString(pText->GetParagraphPos(0));
}

} // namespace

// ----- The menu (panel 17) and its entries -----

void CScreenCharacter::OnCustomizeButtonClick()
{
    CCharacterAccess access(*this, GetActionCharacterId());
    if (CGameSprite* pSprite = access.Sprite()) {
        SaveOriginalPortraits(pSprite);
        SaveOriginalSoundSet(pSprite);
        SaveOriginalColors(pSprite);
        SaveOriginalScript(pSprite);
        SummonPopup(PANEL_CUSTOMIZE, pSprite);
    }
}

namespace {

void OpenCustomizePopup(CScreenCharacter& screen, DWORD nPanel)
{
    CScreenCharacter::CCharacterAccess access(screen, screen.GetActionCharacterId());
    if (CGameSprite* pSprite = access.Sprite()) {
        screen.SummonPopup(nPanel, pSprite);
    }
}

} // namespace

void CScreenCharacter::OnCustomizePortraitButtonClick()
{
    OpenCustomizePopup(*this, PANEL_PORTRAIT);
}

void CScreenCharacter::OnCustomizeSoundButtonClick()
{
    OpenCustomizePopup(*this, PANEL_SOUNDS);
}

void CScreenCharacter::OnCustomizeColorButtonClick()
{
    OpenCustomizePopup(*this, PANEL_COLORS);
}

void CScreenCharacter::OnCustomizeScriptButtonClick()
{
    OpenCustomizePopup(*this, PANEL_SCRIPTS);
}

void CScreenCharacter::OnCustomizeBiographyButtonClick()
{
    OpenCustomizePopup(*this, PANEL_BIOGRAPHY_EDIT);
}

void CScreenCharacter::OnPortraitPickerButtonClick()
{
    OpenCustomizePopup(*this, PANEL_PORTRAIT_LIST);
}

void CScreenCharacter::ResetCustomizePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    UpdateHelp(PANEL_CUSTOMIZE, 5, STRREF_CUSTOMIZE_HELP);
}

void CScreenCharacter::UpdateCustomizePanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_CUSTOMIZE) == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_CUSTOMIZE, 6);
    // The script stays open to every character; the rest needs the flag.
    const BOOL bCustomizable = pSprite != NULL && (pSprite->m_baseStats.m_flags & FLAG_CUSTOMIZABLE) != 0;
    for (DWORD nControl : { 0u, 1u, 2u, 9u }) {
        if (CUIControlButton* pButton = GetControlLogged<CUIControlButton>(PANEL_CUSTOMIZE, nControl)) {
            pButton->SetEnabled(bCustomizable);
        }
    }
}

// ----- The originals -----

void CScreenCharacter::SaveOriginalPortraits(CGameSprite* pSprite)
{
    m_resRefOriginalSmallPortrait = CResRef(pSprite->m_baseStats.m_portraitSmall);
    m_resRefOriginalLargePortrait = CResRef(pSprite->m_baseStats.m_portraitLarge);
    m_resRefSmallPortrait = m_resRefOriginalSmallPortrait;
    m_resRefLargePortrait = m_resRefOriginalLargePortrait;
}

void CScreenCharacter::RestoreOriginalPortraits(CGameSprite* pSprite)
{
    m_resRefOriginalSmallPortrait.CopyToBytes(pSprite->m_baseStats.m_portraitSmall);
    m_resRefOriginalLargePortrait.CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
    m_resRefSmallPortrait = m_resRefOriginalSmallPortrait;
    m_resRefLargePortrait = m_resRefOriginalLargePortrait;
}

void CScreenCharacter::SaveOriginalSoundSet(CGameSprite* pSprite)
{
    m_resRefOriginalSoundSet = pSprite->m_resRefSoundPrefix;
}

void CScreenCharacter::RestoreOriginalSoundSet(CGameSprite* pSprite)
{
    pSprite->m_resRefSoundPrefix = m_resRefOriginalSoundSet;
}

void CScreenCharacter::SaveOriginalColors(CGameSprite* pSprite)
{
    for (INT n = 0; n < CCreatureFileHeader::COLOR_COUNT; n++) {
        m_nOriginalColors[n] = pSprite->m_baseStats.m_colors[n];
    }
}

void CScreenCharacter::RestoreOriginalColors(CGameSprite* pSprite)
{
    for (INT n = 0; n < CCreatureFileHeader::COLOR_COUNT; n++) {
        pSprite->m_baseStats.m_colors[n] = m_nOriginalColors[n];
        // A range that no effect holds shows the colour on the figure at once.
        if (pSprite->GetActiveStats()->GetColorRangeValue(static_cast<BYTE>(n)) == COLOR_NOT_OVERRIDDEN) {
            CAnimationBase* pAnimation = pSprite->GetAnimation();
            if (pAnimation == NULL) {
                AssertionFailed(__LINE__, __FILE__, "m_animation != NULL", NULL);
            } else {
                pAnimation->SetColorRange(static_cast<BYTE>(n), m_nOriginalColors[n]);
            }
        }
    }
}

void CScreenCharacter::SaveOriginalScript(CGameSprite* pSprite)
{
    m_sOriginalScript = OwnScriptName(pSprite);
    if (m_sOriginalScript.IsEmpty()) {
        m_sOriginalScript = "NONE";
    }
}

void CScreenCharacter::RestoreOriginalScript(CGameSprite* pSprite)
{
    SetOwnScript(pSprite, m_sOriginalScript);
}

// ----- Portraits (panels 18 and 19) -----

void CScreenCharacter::OnLargePortraitItemSelect(INT nRow)
{
    // The render lock first, as every action takes it: the list's colours are drawn by the main
    // thread.
    CCharacterAccess access(*this, GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    TESSEL_ASSERT(m_pPortraits != NULL);
    if (pSprite == NULL || m_pPortraits == NULL || nRow == m_nLargePortraitIndex) {
        return;
    }
    auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_PORTRAIT_LIST, 2);
    ScreenListSupport::MoveSelectedRow(pText, m_nLargePortraitIndex, nRow);
    m_nLargePortraitIndex = nRow;
    if (CUIPanel* pTop = GetTopPopup()) {
        UpdatePopupPanel(pTop->m_nID, pSprite);
    }
}

void CScreenCharacter::OnSmallPortraitItemSelect(INT nRow)
{
    // The render lock first, as every action takes it: the list's colours are drawn by the main
    // thread.
    CCharacterAccess access(*this, GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    TESSEL_ASSERT(m_pPortraits != NULL);
    if (pSprite == NULL || m_pPortraits == NULL || nRow == m_nSmallPortraitIndex) {
        return;
    }
    auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_PORTRAIT_LIST, 3);
    ScreenListSupport::MoveSelectedRow(pText, m_nSmallPortraitIndex, nRow);
    m_nSmallPortraitIndex = nRow;
    if (CUIPanel* pTop = GetTopPopup()) {
        UpdatePopupPanel(pTop->m_nID, pSprite);
    }
}

// ----- Sounds (panel 20) -----

void CScreenCharacter::OnSoundItemSelect(INT nRow)
{
    // The render lock first, as every action takes it: the list's colours are drawn by the main
    // thread.
    CCharacterAccess access(*this, GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    TESSEL_ASSERT(m_pSounds != NULL);
    if (pSprite == NULL || m_pSounds == NULL || nRow == m_nSoundIndex) {
        return;
    }
    auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_SOUNDS, 5);
    ScreenListSupport::MoveSelectedRow(pText, m_nSoundIndex, nRow);
    m_nSoundIndex = nRow;
    ResetSoundLetter();
    if (CUIPanel* pTop = GetTopPopup()) {
        UpdatePopupPanel(pTop->m_nID, pSprite);
    }
}

void CScreenCharacter::ResetSoundLetter()
{
    m_nSoundLetter = 'a';
}

INT CScreenCharacter::NextSoundLetter()
{
    m_nSoundLetter = (m_nSoundLetter - 96) % 23 + 97;
    return m_nSoundLetter;
}

void CScreenCharacter::PlaySoundSample()
{
    if (m_nSoundIndex < 0) {
        return;
    }
    CCharacterAccess access(*this, GetActionCharacterId(), FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // A letter outside 'a' to 'w' starts again at 'a', so that the round below ends.
    if (m_nSoundLetter < 'a' || m_nSoundLetter > 'w') {
        ResetSoundLetter();
    }
    const INT nStart = m_nSoundLetter;
    if (m_nSoundIndex > 0) {
        POSITION pos = m_pSounds != NULL ? m_pSounds->FindIndex(m_nSoundIndex) : NULL;
        if (pos == NULL) {
            return;
        }
        const CString sName = m_pSounds->GetAt(pos);
        CKeyTable* pKeys = g_pTessel != NULL ? g_pTessel->cDimm.GetKeyTable() : NULL;
        do {
            CString sSample;
            sSample.Format("%s%c", static_cast<const char*>(sName), static_cast<char>(m_nSoundLetter));
            NextSoundLetter();
            const CResRef cSample(sSample);
            if (pKeys != NULL && pKeys->FindKey(cSample, RESTYPE_WAV) != NULL) {
                CSound sound(cSample, INT_MAX, 0, FALSE, 0);
                sound.SetFireForget(TRUE);
                sound.Play(FALSE);
                break;
            }
        } while (m_nSoundLetter != nStart);
        return;
    }
    COmnGame* pGame = Game();
    do {
        const INT nEntry = DefaultSampleEntry(m_nSoundLetter);
        NextSoundLetter();
        if (nEntry >= 0) {
            if (pGame != NULL && g_pTavrelTessel->GetTlkTable() != NULL) {
                const STRREF strRef = static_cast<STRREF>(
                    pGame->GetRuleTables().GetCharSoundValue(0, nEntry, pSprite->m_typeAI.GetGender()));
                STR_RES str;
                if (g_pTavrelTessel->GetTlkTable()->FetchSound(strRef, str)) {
                    str.cSound.SetFireForget(TRUE);
                    str.cSound.Play(FALSE);
                }
            }
            break;
        }
    } while (m_nSoundLetter != nStart);
}

// ----- Script picker (panel 11) -----

void CScreenCharacter::ResetScriptPanel(CUIPanel* pPanel)
{
    TESSEL_ASSERT(m_pScripts == NULL);
    BuildScriptList();
    m_nScriptIndex = -1;
    auto* pHelp = pPanel != NULL ? GetControlLogged<CUIControlTextDisplay>(pPanel->m_nID, 4) : NULL;
    if (pHelp == NULL) {
        return;
    }
    pHelp->RemoveAll();
    CCharacterAccess access(*this, GetActionCharacterId(), FALSE);
    if (CGameSprite* pSprite = access.Sprite()) {
        CString sName = OwnScriptName(pSprite);
        if (sName.IsEmpty()) {
            sName = FetchString(STRREF_NO_SCRIPT);
        }
        ShowHelp(pHelp, ScriptHelp(sName));
    }
}

void CScreenCharacter::BuildScriptList()
{
    m_nScriptIndex = -1;
    delete m_pScripts;
    m_pScripts = NULL;
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CStringList* pFiles = pGame->GetScriptFileList();
    TESSEL_ASSERT(pFiles != NULL);
    BOOL bNone = FALSE;
    std::vector<CString> aDescribed;
    std::vector<CString> aOthers;
    for (POSITION pos = pFiles->GetHeadPosition(); pos != NULL;) {
        const CString sName = pFiles->GetNext(pos);
        if (IsNoneName(sName)) {
            bNone = TRUE;
        } else if (HasOwnDescription(sName)) {
            aDescribed.push_back(sName);
        } else {
            aOthers.push_back(sName);
        }
    }
    delete pFiles;
    std::sort(aDescribed.begin(), aDescribed.end(),
        [](const CString& a, const CString& b) { return strcmp(a, b) < 0; });
    m_pScripts = new CStringList(10);
    if (bNone) {
        m_pScripts->AddTail(CString("None"));
    }
    for (const CString& s : aDescribed) {
        m_pScripts->AddTail(s);
    }
    for (const CString& s : aOthers) {
        m_pScripts->AddTail(s);
    }
    // A layout without the list (logged) shows nothing; the list is made all the same.
    auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_SCRIPTS, 2);
    if (pText == NULL) {
        return;
    }
    pText->m_rgbHighlightColor = ScreenListSupport::LIST_HIGHLIGHT_COLOR;
    pText->m_nMaxStrings = 32766;
    pText->RemoveAll();
    LONG nEntry = 0;
    for (POSITION pos = m_pScripts->GetHeadPosition(); pos != NULL; nEntry++) {
        const CString sName = m_pScripts->GetNext(pos);
        const CString sShown = IsNoneName(sName) ? sName : ScriptHelp(sName);
        pText->DisplayString(
            CString(""), sShown, pText->m_rgbNameColor, pText->m_rgbTextColor, nEntry, FALSE);
        pText->DisplayString(
            CString(""), CString(""), pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
    }
    pText->SetTopString(pText->GetParagraphPos(0));
}

void CScreenCharacter::UpdateScriptPanel(CGameSprite* /*pSprite*/)
{
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_SCRIPTS, 3);
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_SCRIPTS, 5)) {
        pDone->SetEnabled(m_nScriptIndex >= 0);
    }
}

void CScreenCharacter::OnScriptItemSelect(INT nRow)
{
    if (nRow < 0) {
        return;
    }
    CCharacterAccess access(*this, GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL || nRow == m_nScriptIndex) {
        return;
    }
    TESSEL_ASSERT(m_pScripts != NULL);
    auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_SCRIPTS, 2);
    if (m_pScripts == NULL || pText == NULL || nRow >= m_pScripts->GetCount()) {
        return;
    }
    if (POSITION pos = m_nScriptIndex >= 0 ? pText->GetParagraphPos(2 * m_nScriptIndex) : NULL) {
        pText->SetItemValue(pos, pText->m_rgbTextColor);
    }
    m_nScriptIndex = nRow;
    if (POSITION pos = pText->GetParagraphPos(2 * nRow)) {
        pText->SetItemValue(pos, ScreenListSupport::SELECTED_ROW_COLOR);
    }
    if (auto* pHelp = GetControlLogged<CUIControlTextDisplay>(PANEL_SCRIPTS, 4)) {
        const CString sName = EntryAt(m_pScripts, nRow);
        ShowHelp(pHelp, IsNoneName(sName) ? CString("None") : ScriptHelp(sName));
    }
    UpdatePopupPanel(PANEL_SCRIPTS, pSprite);
}

// ----- Biography editor (panel 23) -----

void CScreenCharacter::ResetBiographyEditPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    auto* pEdit = pPanel != NULL ? GetControlLogged<CUIControlEditMultiLine>(pPanel->m_nID, 4) : NULL;
    if (pEdit == NULL || pSprite == NULL) {
        return;
    }
    const STRREF strBiography = pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY];
    pEdit->ClearText();
    pEdit->SetText(FetchString(strBiography));
    m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
    // The default text comes back only after the biography was changed.
    BOOL bChanged = FALSE;
    if (g_pTavrelTessel != NULL) {
        STR_RES str;
        bChanged = g_pTavrelTessel->m_cTlkTable.m_cOverride.Fetch(strBiography, str);
    }
    if (CUIControlButton* pDefault = GetControlLogged<CUIControlButton>(pPanel->m_nID, 3)) {
        pDefault->SetEnabled(bChanged);
    }
}

// ----- Done of the customisation popups -----

void CScreenCharacter::OnCustomizeDone(DWORD nPanel, CCharacterAccess& access)
{
    CGameSprite* pSprite = access.Sprite();
    COmnGame* pGame = Game();
    if (pSprite == NULL || pGame == NULL) {
        return;
    }
    switch (nPanel) {
    case PANEL_CUSTOMIZE: {
        m_resRefSmallPortrait.CopyToBytes(pSprite->m_baseStats.m_portraitSmall);
        m_resRefLargePortrait.CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
        DismissPopup(pSprite);
        // The other machines of a session get the changed character; the update reaches the
        // character itself, so it is released first.
        const INT nSlot = pGame->FindCharacterSlot(access.Id());
        access.ReleaseCharacter();
        if (nSlot >= 0 && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->GetTavrelMessage()->UpdateCharacterSlots(
                FALSE, static_cast<SHORT>(nSlot), FALSE);
        }
        break;
    }
    case PANEL_PORTRAIT_LIST:
        TESSEL_ASSERT((m_nSmallPortraitIndex >= 0) && (m_nLargePortraitIndex >= 0));
        if (m_nSmallPortraitIndex < 0 || m_nLargePortraitIndex < 0) {
            return;
        }
        TESSEL_ASSERT(m_pPortraits != NULL);
        m_resRefSmallPortrait = CResRef(EntryAt(m_pPortraits, m_nSmallPortraitIndex));
        m_resRefLargePortrait = CResRef(EntryAt(m_pPortraits, m_nLargePortraitIndex));
        delete m_pPortraits;
        m_pPortraits = NULL;
        // Back to the menu: the picker and the portrait popup close.
        DismissPopup(pSprite);
        DismissPopup(pSprite);
        break;
    case PANEL_SOUNDS:
        TESSEL_ASSERT(m_nSoundIndex >= 0);
        if (m_nSoundIndex < 0) {
            return;
        }
        TESSEL_ASSERT(m_pSounds != NULL);
        pSprite->m_resRefSoundPrefix
            = m_nSoundIndex > 0 ? CResRef(EntryAt(m_pSounds, m_nSoundIndex)) : CResRef();
        delete m_pSounds;
        m_pSounds = NULL;
        DismissPopup(pSprite);
        break;
    case PANEL_SCRIPTS:
        if (m_nScriptIndex < 0 || m_pScripts == NULL) {
            return;
        }
        SetOwnScript(pSprite, EntryAt(m_pScripts, m_nScriptIndex));
        DismissPopup(pSprite);
        delete m_pScripts;
        m_pScripts = NULL;
        break;
    case PANEL_BIOGRAPHY_EDIT: {
        auto* pEdit = GetControlLogged<CUIControlEditMultiLine>(PANEL_BIOGRAPHY_EDIT, 4);
        const CString sText = pEdit != NULL ? pEdit->GetText() : CString();
        const SHORT nSlot = pGame->GetCharacterSlotFromId(access.Id());
        DismissPopup(pSprite);
        // Stored after the character is released: in a session the store sends it.
        access.ReleaseCharacter();
        if (nSlot >= 0) {
            pGame->SetCharacterBiography(static_cast<BYTE>(nSlot), sText);
        }
        break;
    }
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}
