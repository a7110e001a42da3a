// CScreenCreateChar: the appearance popups (name 5, built-in portrait 11, colours 13, colour picker
// 14, custom portrait 18, sound set 19, biography 23): their resets and updates and the choice
// among the built-in portraits.
//
// These run on the game-loop thread inside the handlers that summon or refresh the popups, which
// hold access to the creature and the UI manager's render lock; they take neither themselves.
#include "CScreenCreateChar.h"

#include "CAnimationBase.h"
#include "CBuiltInPortraits.h"
#include "CCreatureFileHeader.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenListSupport.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

namespace {

// The colours a new character starts with, colour slot 0 first.
const BYTE DEFAULT_COLORS[CCreatureFileHeader::COLOR_COUNT] = { 30, 54, 52, 12, 23, 30, 0 };

constexpr STRREF STRREF_IMPORT_PORTRAIT_NOTE = 45238;
constexpr STRREF STRREF_SOUND_SET_HELP = 11315;
// The creature's biography: entry 74 of its sound-set strrefs (file offset 0x1CC).
constexpr int BIOGRAPHY_ENTRY = 74;
constexpr DWORD LABEL_MEDIUM_PORTRAIT = 0x10000007;
constexpr DWORD LABEL_SMALL_PORTRAIT = 0x10000008;
constexpr DWORD COLOR_CHOICES = 34;

// The built-in portrait table of the creature's gender: the female one for GENDER 2, the male one
// for every other value (an imported creature may carry any byte there).
const char* const* PortraitTable(CGameSprite* pSprite, INT& nCount)
{
    const BYTE nGender = pSprite->m_typeAI.GetGender() == 2 ? 2 : 1;
    return CBuiltInPortraits::GetTable(nGender, nCount);
}

// Line nLine of the list, or the empty name (nLine < 0). A line the list lacks is an assertion.
CString ListLine(CStringList* pList, INT nLine)
{
    if (nLine < 0) {
        return CString("");
    }
    POSITION pos = pList->FindIndex(nLine);
    TESSEL_ASSERT(pos != NULL);
    return pos != NULL ? pList->GetAt(pos) : CString("");
}

// The panel's button nControl (its Done, the sound panel's play button) is enabled by bEnable.
void EnableButton(CUIPanel* pPanel, DWORD nControl, BOOL bEnable)
{
    CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nControl));
    if (pButton != NULL) {
        pButton->SetEnabled(bEnable);
    }
}

// The list display nControl of the panel (missing: assertion).
CUIControlTextDisplay* ListDisplay(CUIPanel* pPanel, DWORD nControl)
{
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl));
    TESSEL_ASSERT(pText != NULL);
    return pText;
}

COmnGame* Game()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    TESSEL_ASSERT(pGame != NULL);
    return pGame;
}

} // namespace

using ScreenListSupport::FillNameRows;

// ----- Built-in portraits -----

CString CScreenCreateChar::GetPortraitBase(CGameSprite* pSprite)
{
    INT nCount = 0;
    const char* const* pTable = PortraitTable(pSprite, nCount);
    // The index stays within the table of the creature's gender (every reset sets 0 and the
    // buttons step within it); an index left from another table reads the first entry.
    const INT nIndex = m_nPortraitIndex >= 0 && m_nPortraitIndex < nCount ? m_nPortraitIndex : 0;
    return CString(pTable[nIndex]);
}

void CScreenCreateChar::NextPortrait(CGameSprite* pSprite)
{
    INT nCount = 0;
    PortraitTable(pSprite, nCount);
    m_nPortraitIndex = (m_nPortraitIndex + 1) % nCount;
}

void CScreenCreateChar::PreviousPortrait(CGameSprite* pSprite)
{
    INT nCount = 0;
    PortraitTable(pSprite, nCount);
    m_nPortraitIndex = (m_nPortraitIndex + nCount - 1) % nCount;
}

// ----- Name panel (5) -----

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
    EnableButton(pPanel, 0, IsDoneButtonActive(pSprite));
}

// ----- Built-in portrait panel (11) -----

void CScreenCreateChar::ResetAppearancePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    m_nPortraitIndex = 0;
    const CString sBase = GetPortraitBase(pSprite);
    CResRef(sBase + "S").CopyToBytes(pSprite->m_baseStats.m_portraitSmall);
    CResRef(sBase + "M").CopyToBytes(pSprite->m_baseStats.m_portraitLarge);

    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(7));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    if (m_nImportedMaxHP != 0) {
        // An imported character whose portrait picture is missing is told why it is here.
        pText->DisplayString(CString(""), FetchString(STRREF_IMPORT_PORTRAIT_NOTE), pText->m_rgbNameColor,
            pText->m_rgbTextColor, -1, FALSE);
    }
}

void CScreenCreateChar::UpdateAppearancePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    CUIControlButtonCharGenPortraitPreview* pPortrait
        = dynamic_cast<CUIControlButtonCharGenPortraitPreview*>(pPanel->GetControl(1));
    TESSEL_ASSERT(pPortrait != NULL);
    if (pPortrait != NULL) {
        pPortrait->SetPortrait(CResRef(GetPortraitBase(pSprite) + "L"));
        pPortrait->InvalidateRect();
    }
    EnableButton(pPanel, 0, IsDoneButtonActive(pSprite));
}

// ----- Colour panel (13) and colour picker (14) -----

void CScreenCreateChar::ResetColorPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    BYTE* pColors = pSprite->m_baseStats.m_colors;
    if (m_nImportedMaxHP == 0) {
        for (int n = 0; n < CCreatureFileHeader::COLOR_COUNT; n++) {
            pColors[n] = DEFAULT_COLORS[n];
        }
    }
    // The animation, from which the paper doll is drawn, carries the creature's colours.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    TESSEL_ASSERT(pAnimation != NULL);
    if (pAnimation == NULL) {
        return;
    }
    for (int n = 0; n < CCreatureFileHeader::COLOR_COUNT; n++) {
        pAnimation->SetColorRange(static_cast<BYTE>(n), pColors[n]);
    }
}

void CScreenCreateChar::UpdateColorPickerPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // The slot edited is one of the part buttons' (1, 2, 3 or 6).
    const BYTE nSlot = m_nColorBeingEdited;
    const BYTE nCurrent = nSlot < CCreatureFileHeader::COLOR_COUNT ? pSprite->m_baseStats.m_colors[nSlot] : 0;
    for (DWORD nId = 0; nId < COLOR_CHOICES; nId++) {
        CUIControlButtonCharGenColorChoice* pChoice
            = dynamic_cast<CUIControlButtonCharGenColorChoice*>(pPanel->GetControl(nId));
        if (pChoice == NULL) {
            continue;
        }
        BYTE nColor = 0;
        const BOOL bColor = pChoice->GetColor(nColor);
        pChoice->SetActive(bColor);
        pChoice->SetSelected(bColor && nColor == nCurrent);
    }
}

// ----- Custom portrait panel (18) -----

void CScreenCreateChar::ResetCustomPortraitPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    // A list left from before goes first (the panel's Done and cancel delete it as a rule).
    delete m_pPortraits;
    m_pPortraits = pGame->GetPortraitFileList();
    TESSEL_ASSERT(m_pPortraits != NULL);
    m_nPortraitSmallSelection = -1;
    m_nPortraitMediumSelection = -1;
    UpdatePortraitList(pPanel, 4, -1);
    UpdatePortraitList(pPanel, 2, -1);
    for (DWORD nControl : { 1u, 0u }) {
        CUIControlButtonCharGenPortrait* pPortrait
            = dynamic_cast<CUIControlButtonCharGenPortrait*>(pPanel->GetControl(nControl));
        TESSEL_ASSERT(pPortrait != NULL);
        if (pPortrait != NULL) {
            pPortrait->SetPortrait(CResRef(""));
        }
    }
}

void CScreenCreateChar::UpdatePortraitList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection)
{
    TESSEL_ASSERT(m_pPortraits != NULL);
    TESSEL_ASSERT(pPanel != NULL);
    if (m_pPortraits == NULL || pPanel == NULL) {
        return;
    }
    CUIControlTextDisplay* pText = ListDisplay(pPanel, nTextControl);
    if (pText != NULL) {
        FillNameRows(pText, *m_pPortraits, nSelection);
    }
}

void CScreenCreateChar::UpdateCustomPortraitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(3));
    if (Game() == NULL || m_pPortraits == NULL) {
        return;
    }
    struct SSide {
        INT nSelection;
        DWORD nPreview;
        DWORD nLabel;
    };
    const SSide aSides[2] = { { m_nPortraitSmallSelection, 1, LABEL_SMALL_PORTRAIT },
        { m_nPortraitMediumSelection, 0, LABEL_MEDIUM_PORTRAIT } };
    for (const SSide& side : aSides) {
        const CString sName = ListLine(m_pPortraits, side.nSelection);
        CUIControlButtonCharGenPortrait* pPortrait
            = dynamic_cast<CUIControlButtonCharGenPortrait*>(pPanel->GetControl(side.nPreview));
        TESSEL_ASSERT(pPortrait != NULL);
        if (pPortrait != NULL) {
            pPortrait->SetPortrait(CResRef(sName));
        }
        SetLabelText(pPanel, side.nLabel, "%s", static_cast<const char*>(sName));
    }
    EnableButton(pPanel, 6, IsDoneButtonActive(pSprite));
}

// ----- Sound-set panel (19) -----

void CScreenCreateChar::ResetSoundPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    TESSEL_WARNING(m_pSounds == NULL);
    // A list left from before goes first (the panel's Done and cancel delete it as a rule).
    delete m_pSounds;
    m_pSounds = pGame->GetSoundSetFileList();
    TESSEL_WARNING(m_pSounds != NULL);
    if (m_pSounds == NULL) {
        m_pSounds = new CStringList(10);
    }
    m_pSounds->AddHead(CString("Default"));

    CUIControlTextDisplay* pText = ListDisplay(pPanel, 45);
    if (pText != NULL) {
        // Line 0 ("Default") is the selection.
        FillNameRows(pText, *m_pSounds, 0);
    }
    m_nSoundSelection = 0;
    ResetSoundSample();
    UpdateHelp(PANEL_SOUND_SET, 50, STRREF_SOUND_SET_HELP);
}

void CScreenCreateChar::UpdateSoundPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(46));
    EnableButton(pPanel, 47, HasSoundSet());
    EnableButton(pPanel, 0, IsDoneButtonActive(pSprite));
}

// ----- Biography panel (23) -----

void CScreenCreateChar::ResetBiographyPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    CUIControlEditMultiLine* pEdit = dynamic_cast<CUIControlEditMultiLine*>(pPanel->GetControl(3));
    if (pEdit == NULL) {
        return;
    }
    pEdit->ClearText();
    // A new character's strref -1 gives an empty text; a text an earlier Done stored is found
    // again through the talk-table override.
    pEdit->SetText(FetchString(pSprite->m_baseStats.m_soundSet[BIOGRAPHY_ENTRY]));
    m_cUIManager.SetCapture(pEdit, 2);
}
