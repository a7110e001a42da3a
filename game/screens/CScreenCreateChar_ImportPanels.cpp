// CScreenCreateChar: the import-source popup (panel 24), the import list (20) of character files,
// saved games or a saved game's party, the export panel (21) with its file name, and the kit
// panel (22) with the kits of the creature's race and class.
#include "CScreenCreateChar.h"

#include "CGameSprite.h"
#include "CImportGame.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CStringList.h"
#include "win32/Nls.h"

namespace {

constexpr STRREF STRREF_IMPORT_CHOICE = 53605;
constexpr STRREF STRREF_HELP_CHARACTER_FILES = 10963;
constexpr STRREF STRREF_HELP_SAVED_GAMES = 53774;
constexpr STRREF STRREF_HELP_PARTY = 53775;
constexpr STRREF STRREF_HELP_NO_MEMBER = 43972;
constexpr STRREF STRREF_HELP_EXPORT = 10962;
constexpr STRREF STRREF_DONE_CHOOSE_GAME = 2610;
constexpr STRREF STRREF_DONE_IMPORT = 11973;
constexpr STRREF STRREF_KIT_TITLE = 29804;
constexpr STRREF STRREF_KIT_TITLE_CLASS_CHANGE = 45239;
constexpr COLORREF LIST_SELECTED_COLOR = 26367;
constexpr COLORREF LIST_HIGHLIGHT_COLOR = 47103;
constexpr INT LIST_MAX_PARAGRAPHS = 0x7FFF;
constexpr DWORD KIT_TITLE_LABEL = 0x0FFFFFFF;
// Bounds both the button table and the rows the panel can show. Row 3 is control 4 but row 4 is
// control 9, as controls 5, 6 and 7 are the help text, the scroll bar and Done.
constexpr INT NUM_KIT_BUTTONS = 10;
// The kit panel's option buttons, row by row.
constexpr DWORD KIT_BUTTONS[NUM_KIT_BUTTONS] = { 1, 2, 3, 4, 9, 10, 11, 12, 13, 14 };
// Column of m_tKitList holding the string reference of a kit's name; column 0 holds the label that
// UpdateKitPanel looks up in the alignment table.
constexpr INT KITLIST_NAME_COLUMN = 1;

// NULL while there is no g_pTavrelTessel, so callers test the result before using it.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// nRow indexes KIT_BUTTONS directly and must be 0 to 9. The result is NULL when the control is
// absent or is not a three-state button.
CUIControlButton3State* KitButton(CUIPanel* pPanel, INT nRow)
{
    return dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(KIT_BUTTONS[nRow]));
}

// The alignment's label; "" for a byte that is none of the nine.
CString AlignmentLabel(const CRuleTables& rules, BYTE nAlignment)
{
    // The high nibble is one axis and the low nibble the other, each valid from 1 to 3: 0x23
    // splits into 2 and 3 and gets a label, while 0x40 splits into 4 and 0 and gives "".
    const BYTE nLaw = nAlignment >> 4;
    const BYTE nMoral = nAlignment & 0x0F;
    if (nLaw < 1 || nLaw > 3 || nMoral < 1 || nMoral > 3) {
        return CString("");
    }
    return rules.GetAlignmentString(nAlignment);
}

// The row of the kit panel a kit value selects by its single bit (Parts of the kit word that
// name the older kits); -1 for none.
INT RowOfKitBit(DWORD nKit)
{
    // The whole value is compared with one bit at a time, so zero or a value with several bits set
    // matches nothing and ends at the final -1.
    for (INT nBit = 0; nBit < 32; nBit++) {
        if (nKit == (static_cast<DWORD>(1) << nBit)) {
            // Kits lie in groups of three bits, and both ranges start at a multiple of three, so
            // the remainder gives the place in the group. Bit 16 has remainder 1 and selects row
            // 2; bit 5 has remainder 2 and selects row 3. Row 0 is never returned, because it
            // stands for no kit.
            if (nBit <= 5 || (nBit >= 15 && nBit <= 29)) {
                return 1 + nBit % 3;
            }
            return -1;
        }
    }
    return -1;
}

} // namespace

// Cuts the folder part first, then a leading number with its hyphen: "save\000012-Camp" becomes
// "000012-Camp" and then "Camp". Only the first number goes, so "12-3-Camp" gives "3-Camp". An
// empty name comes back empty.
CString CScreenCreateChar::ShortenSaveGameName(const CString& sFullName, BOOL bDoubleByte)
{
    // Read as unsigned bytes, so that values from 128 up reach IsDBCSLeadByte as themselves and
    // not as negative numbers.
    const BYTE* p = reinterpret_cast<const BYTE*>(static_cast<const char*>(sFullName));
    const int nLength = sFullName.GetLength();
    // The last backslash that is a character of its own (not the trail byte of a double-byte one).
    int nStart = 0;
    for (int i = 0; i < nLength; i++) {
        // In some double-byte code pages a trail byte can equal the backslash, so the pair is
        // stepped over as one character. A lead byte at the very end has no partner and is
        // examined like a single byte.
        if (bDoubleByte && IsDBCSLeadByte(p[i]) && i + 1 < nLength) {
            i++;
            continue;
        }
        if (p[i] == '\\') {
            nStart = i + 1;
        }
    }
    CString sName = sFullName.Mid(nStart);
    int nDigits = 0;
    while (nDigits < sName.GetLength() && sName[nDigits] >= '0' && sName[nDigits] <= '9') {
        nDigits++;
    }
    // Digits are dropped only when a hyphen follows them, so a name such as "2nd try" stays whole.
    if (nDigits < sName.GetLength() && sName[nDigits] == '-') {
        sName = sName.Mid(nDigits + 1);
    }
    return sName;
}

// Replaces the text of control 0 with the prompt. The first check only reports; the text is still
// set afterwards.
void CScreenCreateChar::ResetImportChoicePanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    if (g_pTavrelTessel == NULL || g_pTavrelTessel->m_pEngineCreateChar == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0));
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    pText->DisplayString(CString(""), FetchString(STRREF_IMPORT_CHOICE), pText->m_rgbNameColor,
        pText->m_rgbTextColor, -1, FALSE);
}

// Rebuilds the display from m_pCharacters, giving each line its index in that list. SelectListLine
// relies on the two agreeing when it turns a line number back into a name. An nSelection of -1
// matches no index, so no line gets the selected colour.
void CScreenCreateChar::UpdateCharacterList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection)
{
    if (m_pCharacters == NULL) {
        return;
    }
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
        return;
    }
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", nullptr);
        return;
    }
    pText->RemoveAll();
    pText->m_rgbHighlightColor = LIST_HIGHLIGHT_COLOR;
    pText->m_nMaxStrings = LIST_MAX_PARAGRAPHS;
    INT n = 0;
    POSITION pos = m_pCharacters->GetHeadPosition();
    while (pos != NULL) {
        const CString& sName = m_pCharacters->GetNext(pos);
        pText->DisplayString(CString(""), sName, pText->m_rgbNameColor,
            n == nSelection ? LIST_SELECTED_COLOR : pText->m_rgbTextColor, n, FALSE);
        n++;
    }
    // Scrolls back to the first line after the refill.
    if (pText->m_plstStrings != NULL) {
        pText->SetTopString(pText->m_plstStrings->GetHeadPosition());
    }
}

// The character files of the characters folder, none selected (the import's source 0 and the
// export panel).
static BOOL ListCharacterFiles(CScreenCreateChar* pScreen, COmnGame* pGame, CUIPanel* pPanel)
{
    // The screen owns this list and expects it to be NULL here. One left from an earlier popup is
    // reported and then deleted, so that the assignment below does not lose it.
    if (pScreen->m_pCharacters != NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pCharacters == NULL", nullptr);
        delete pScreen->m_pCharacters;
        pScreen->m_pCharacters = NULL;
    }
    pScreen->m_pCharacters = pGame->GetCharacterFileList();
    if (pScreen->m_pCharacters == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pCharacters != NULL", nullptr);
        return FALSE;
    }
    // An index into the former list would point at an unrelated name in the new one.
    pScreen->m_nCharacterSelection = -1;
    pScreen->UpdateCharacterList(pPanel, 2, -1);
    return TRUE;
}

// The edit is emptied and the help shown even when no list could be made, since the name can also
// be typed. Choosing a line later copies its name into the same edit, control 7.
void CScreenCreateChar::ResetExportPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    ListCharacterFiles(this, pGame, pPanel);
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(7));
    if (pEdit == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", nullptr);
    } else {
        pEdit->SetText(CString(""));
    }
    UpdateHelp(pPanel->m_nID, 4, STRREF_HELP_EXPORT);
}

// Fills m_pCharacters according to m_nImportSource: 0 for character files, 1 or 3 for saved games,
// 2 for the names from m_cImportGame. Each case first disposes of a list still held, and the
// panel's help is set only once a list was obtained.
void CScreenCreateChar::ResetImportPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    switch (m_nImportSource) {
    case 0:
        if (ListCharacterFiles(this, pGame, pPanel)) {
            UpdateHelp(pPanel->m_nID, 4, STRREF_HELP_CHARACTER_FILES);
        }
        break;
    case 1:
    case 3: {
        if (m_pCharacters != NULL) {
            AssertionFailed(__LINE__, __FILE__, "m_pCharacters == NULL", nullptr);
            delete m_pCharacters;
            m_pCharacters = NULL;
        }
        m_pCharacters = pGame->GetSaveGames(TRUE, TRUE, TRUE, FALSE, FALSE);
        if (m_pCharacters == NULL) {
            AssertionFailed(__LINE__, __FILE__, "m_pCharacters != NULL", nullptr);
            return;
        }
        // m_pPortraits is borrowed here to hold the full names of the saved games, in the same
        // order as m_pCharacters. Index n in one list therefore belongs to index n in the other,
        // and an existing list must be emptied first to keep that so.
        if (m_pPortraits != NULL) {
            m_pPortraits->RemoveAll();
        } else {
            m_pPortraits = new CStringList(10);
        }
        const BOOL bDoubleByte = g_pTessel != NULL && g_pTessel->m_bDBCSEnabled;
        POSITION pos = m_pCharacters->GetHeadPosition();
        while (pos != NULL) {
            // A reference into the list, so the assignment below changes the stored entry. The
            // full name has to be copied to m_pPortraits before it is shortened.
            CString& sEntry = m_pCharacters->GetNext(pos);
            m_pPortraits->AddTail(sEntry);
            sEntry = ShortenSaveGameName(sEntry, bDoubleByte);
        }
        m_nCharacterSelection = -1;
        UpdateCharacterList(pPanel, 2, -1);
        // Source 3 is source 1 with a different help text. It lasts for one reset and then becomes
        // 1, so the next reset shows the ordinary help.
        if (m_nImportSource == 3) {
            m_nImportSource = 1;
            UpdateHelp(pPanel->m_nID, 4, STRREF_HELP_NO_MEMBER);
        } else {
            UpdateHelp(pPanel->m_nID, 4, STRREF_HELP_SAVED_GAMES);
        }
        break;
    }
    case 2:
        if (m_pCharacters != NULL) {
            AssertionFailed(__LINE__, __FILE__, "m_pCharacters == NULL", nullptr);
            delete m_pCharacters;
            m_pCharacters = NULL;
        }
        m_pCharacters = m_cImportGame.GetNameList();
        if (m_pCharacters == NULL) {
            // No member to import: the import list's Done shows the saved games again.
            return;
        }
        m_nCharacterSelection = -1;
        UpdateCharacterList(pPanel, 2, -1);
        UpdateHelp(pPanel->m_nID, 4, STRREF_HELP_PARTY);
        break;
    default:
        break;
    }
}

void CScreenCreateChar::UpdateImportPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // Becomes NULL when control 3 is not a scroll bar, which also clears the focus a former panel
    // left.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(3));
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(0));
    if (pDone == NULL) {
        return;
    }
    pDone->SetEnabled(IsDoneButtonActive(pSprite));
    // Choosing a saved game and importing a character carry different labels on the same button,
    // so the text is set again on each update.
    pDone->SetText(FetchString(
        m_nImportSource == 1 || m_nImportSource == 3 ? STRREF_DONE_CHOOSE_GAME : STRREF_DONE_IMPORT));
}

// Works like UpdateImportPanel, except that the Done button keeps its label.
void CScreenCreateChar::UpdateExportPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(3));
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(0));
    if (pDone == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pDone != NULL", nullptr);
        return;
    }
    pDone->SetEnabled(IsDoneButtonActive(pSprite));
}

void CScreenCreateChar::ResetKitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    // 1. The title.
    if (CUIControlLabel* pTitle = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(KIT_TITLE_LABEL))) {
        CString sTitle;
        // The fetched text is passed as an argument and not as the format, so a percent sign in it
        // is printed literally.
        sTitle.Format("%s",
            static_cast<const char*>(FetchString(m_nDualClass != 0 ? STRREF_KIT_TITLE_CLASS_CHANGE : STRREF_KIT_TITLE)));
        pTitle->SetText(sTitle);
    }
    // 2. The help of the first row, from the kit list the last update left.
    const CAIObjectType type(pSprite->GetAIType());
    // An empty table has no cell (0, 0) to read, so kit 0, the entry for no kit, is used instead.
    const INT nFirstKit = m_tKitOptions.GetHeight() > 0 ? m_tKitOptions.GetIntAtPoint(CPoint(0, 0)) : 0;
    UpdateHelp(pPanel->m_nID, 5,
        CUIControlButtonCharGenKitSelection::GetHelp(
            m_tKitOptions, nFirstKit, type.GetClass(), m_nDualClass));
    // 3. Rows 4 to 9 start hidden.
    for (INT nRow = 4; nRow < NUM_KIT_BUTTONS; nRow++) {
        // A missing button is passed over here, whereas UpdateKitPanel reports it and gives up.
        if (CUIControlButton3State* pButton = KitButton(pPanel, nRow)) {
            pButton->SetEnabled(FALSE);
            pButton->SetActive(FALSE);
            pButton->SetInactiveRender(FALSE);
        }
    }
}

void CScreenCreateChar::UpdateKitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // 1.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(6));
    static const char* const BUTTON_ASSERTIONS[NUM_KIT_BUTTONS] = { "pBtOption1 != NULL", "pBtOption2 != NULL",
        "pBtOption3 != NULL", "pBtOption4 != NULL", "pBtOption5 != NULL", "pBtOption6 != NULL",
        "pBtOption7 != NULL", "pBtOption8 != NULL", "pBtOption9 != NULL", "pBtOption10 != NULL" };
    // All ten buttons are collected before any is altered, so a missing one leaves every button as
    // it was.
    CUIControlButton3State* apButtons[NUM_KIT_BUTTONS];
    for (INT nRow = 0; nRow < NUM_KIT_BUTTONS; nRow++) {
        apButtons[nRow] = KitButton(pPanel, nRow);
        if (apButtons[nRow] == NULL) {
            AssertionFailed(__LINE__, __FILE__, BUTTON_ASSERTIONS[nRow], nullptr);
            return;
        }
    }
    COmnGame* pGame = Game();
    if (pGame == NULL || g_pTavrelTessel->m_pEngineCreateChar == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();

    // 2-3. The kit list of the race and class, loaded only when its name changes.
    const CAIObjectType type(pSprite->GetAIType());
    // During a class change the kits offered are those of m_nDualClass, which the import sets to
    // the second class of the pair, and not those of the creature's combined class id.
    const BYTE nClass = m_nDualClass != 0 ? m_nDualClass : type.GetClass();
    const CString sClass = rules.GetClassString(nClass, NO_KIT);
    const CString sRace = rules.GetRaceString(type.GetRace());
    const CResRef cList(rules.m_tKitTable.GetAt(sRace, sClass));
    // This runs on every refresh, so the table is read again only when race or class lead to
    // another list. The loaded table also stays available to ResetKitPanel.
    if (cList != m_tKitOptions.m_resText.GetResRef()) {
        m_tKitOptions.Load(cList);
    }

    // 4-5. Texts, shown and enabled.
    const INT nRows = m_tKitOptions.GetHeight();
    const CString sAlignment = AlignmentLabel(rules, type.GetAlignment());
    for (INT nRow = 0; nRow < NUM_KIT_BUTTONS; nRow++) {
        CUIControlButton3State* pButton = apButtons[nRow];
        // Buttons beyond the end of the list are hidden, including ones a longer list showed
        // earlier.
        if (nRow >= nRows) {
            pButton->SetActive(FALSE);
            pButton->SetEnabled(FALSE);
            pButton->SetInactiveRender(FALSE);
            continue;
        }
        // Column 0 holds a row number of m_tKitList; 0 means no kit, and the class's own
        // description is shown for it.
        const INT nKit = m_tKitOptions.GetIntAtPoint(CPoint(0, nRow));
        CString sText;
        if (nKit != 0) {
            sText = FetchString(static_cast<STRREF>(rules.m_tKitList.GetIntAtPoint(CPoint(KITLIST_NAME_COLUMN, nKit))));
        } else {
            rules.GetClassDescription(nClass, NO_KIT, 0, &sText, pSprite);
        }
        pButton->SetText(sText);
        pButton->SetActive(TRUE);
        BOOL bEnabled = TRUE;
        // Alignment restricts kits only at step 5. A kit whose cell is 0 stays visible but cannot
        // be pressed, and the entry without a kit stays enabled.
        if (m_nCurrentStep == 5 && nKit != 0) {
            const CString& sKitLabel = rules.m_tKitList.GetAtPoint(CPoint(0, nKit));
            bEnabled = CRuleTables::CellInt(rules.m_tAlignmnt.GetAt(sAlignment, sKitLabel)) != 0;
        }
        pButton->SetEnabled(bEnabled);
    }

    // 6. The selection.
    for (CUIControlButton3State* pButton : apButtons) {
        pButton->SetSelected(FALSE);
    }
    const DWORD nKitValue = pSprite->m_baseStats.GetKit();
    INT nSelected = -1;
    // A kit value comes in two forms. With NO_KIT set, the rest is a kit list row: NO_KIT plus 12
    // leaves 12, and the button whose cell holds 12 is selected. Without NO_KIT it is a single
    // bit, left to RowOfKitBit. NO_KIT alone selects row 0.
    const DWORD nKitRow = nKitValue & ~NO_KIT;
    if ((nKitValue & NO_KIT) != 0 && nKitRow != 0) {
        for (INT nRow = 0; nRow < nRows; nRow++) {
            if (static_cast<DWORD>(m_tKitOptions.GetIntAtPoint(CPoint(0, nRow))) == nKitRow) {
                nSelected = nRow;
                break;
            }
        }
    } else if (nKitValue == NO_KIT) {
        nSelected = 0;
    } else {
        nSelected = RowOfKitBit(nKitValue);
    }
    // -1 means nothing matched and no button is selected. The upper check is needed because the
    // match above runs over all rows of the table, which may exceed the ten buttons.
    if (nSelected >= 0 && nSelected < NUM_KIT_BUTTONS) {
        apButtons[nSelected]->SetSelected(TRUE);
    }

    // 7.
    if (CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(7))) {
        pDone->SetEnabled(IsDoneButtonActive(pSprite));
    }
}
