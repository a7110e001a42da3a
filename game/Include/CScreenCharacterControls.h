// The character record screen's controls. The control factory builds them for "GUIREC" (panel
// and control ids beside each class). Every action reaches the record screen through the
// application (engine 3); a missing screen is a broken invariant.
//
// Threads: built on the thread that loads the layout, clicked on the game-loop thread (input);
// the screen's operations take the render lock and the character access themselves.
#pragma once

#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CScreenCreateCharControls.h"

class CScreenCharacter;

// The record screen of the application; a missing one asserts "pCharacter != NULL" (NULL).
CScreenCharacter* GetRecordScreen();

// Panel 13, control 6: the export name. Every key it takes and its Return clear the list's
// selection (so that a typed name is not mistaken for a picked row) and test Done again.
class CUIControlEditCharacterExportName : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditCharacterExportName(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditCharacterExportName() override;
    void OnKeyDown(WORD nKey) override;
    void OnEditReturn(CString sText) override;
};


// ---- record commands ----
// The buttons that start or end a task of the screen: each sets its caption (a talk-table text)
// and on a click calls the screen's operation of its role.

// Panel 2, control 1 (text 11946): opens the statistics popup.
class CUIControlButtonCharacterInformation : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterInformation(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterInformation() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2, control 37 (text 7175): the level-up.
class CUIControlButtonCharacterLevelUp : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterLevelUp(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterLevelUp() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2, control 36 (text 13956): the export popup.
class CUIControlButtonCharacterExport : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterExport(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterExport() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2, control 51 (text 16559): back to the world.
class CUIControlButtonCharacterWorldReturn : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterWorldReturn(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterWorldReturn() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2, control 52 (text 61265): the class description.
class CUIControlButtonCharacterTextView : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterTextView(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterTextView() override;
    void OnLButtonClick(int x, int y) override;
};

// The Done of most popups (text 11973).
class CUIControlButtonCharacterDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDone() override;
    void OnLButtonClick(int x, int y) override;
};

// The Cancel of most popups (text 13727). On the level-up popup outside creation mode the button
// in this place toggles the popup's text between the summary and the character's figures.
class CUIControlButtonCharacterCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterCancel() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 3, control 0 (text 11962): the level-up popup's Done.
class CUIControlButtonCharacterLevelUpDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterLevelUpDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterLevelUpDone() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 4, control 24 (text 11973): the statistics popup's Done.
class CUIControlButtonCharacterInformationDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterInformationDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterInformationDone() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 4, control 26 (text 18003): the biography.
class CUIControlButtonCharacterBiography : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterBiography(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterBiography() override;
    void OnLButtonClick(int x, int y) override;
};

// Panels 9 and 10, controls 0 and 1: the message popup's answers (captions set by the screen);
// a click answers with the button's own control id.
class CUIControlButtonCharacterErrorButton : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterErrorButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterErrorButton() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2, control 0 (text 7174): the dual-class popup.
class CUIControlButtonCharacterDualClass : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualClass(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualClass() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2, control 50 (text 10645): the customisation menu.
class CUIControlButtonCharacterCustomize : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterCustomize(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterCustomize() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 17, controls 0-3 and 9: the customisation menu's entries (appearance, sounds, colours,
// scripts, biography); caption and action by the control id, another id has neither (a warning).
class CUIControlButtonCharacterCustomizeMenu : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterCustomizeMenu(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterCustomizeMenu() override;
    void OnLButtonClick(int x, int y) override;
};

// The biography editor's buttons (panel 23) take the mouse only while enabled.
class CUIControlButtonCharacterBiographyEditor : public CUIControlButton {
public:
    CUIControlButtonCharacterBiographyEditor(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterBiographyEditor() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
};

// Panel 23, control 3 (text 2240): closes the editor and gives the character the default
// biography of its party slot (33347 for slot 0, else 15882).
class CUIControlButtonCharacterBiographyRevert : public CUIControlButtonCharacterBiographyEditor {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterBiographyRevert(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterBiographyRevert() override;
    void OnLButtonClick(int x, int y) override;
    // The default biography of the character in party slot nSlot.
    static STRREF DefaultBiography(SHORT nSlot) { return nSlot == 0 ? 33347 : 15882; }
};

// Panel 23, control 5 (text 34881): empties the editor (control 4) and gives it the keyboard.
class CUIControlButtonCharacterBiographyClear : public CUIControlButtonCharacterBiographyEditor {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterBiographyClear(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterBiographyClear() override;
    void OnLButtonClick(int x, int y) override;
};

// ---- record points ----
// The level-up (panel 3) and dual-class (panels 7 and 15) point rows: a plus or minus moves one
// point between the screen's counter and the character when the mouse button goes down (and
// repeats while held), showing the row's help first; a name button shows the row's help; the five
// stars of a proficiency row draw its value from "GUIPFC". The screen's Done and Cancel commit or
// undo the popup. A refresh is the popup's update (never its reset, which recomputes the popup).

// Panel 3 controls 1-14: proficiency row (id - 1) / 2, odd ids raise, even ids lower; never
// below the row's value when the popup opened, never above the class's maximum.
class CUIControlButtonCharacterProficiencyPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterProficiencyPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterProficiencyPlusMinus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 3 controls 48-82: star (id - 48) mod 5 of proficiency row (id - 48) / 5.
class CUIControlButtonCharacterProficiencyStar : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterProficiencyStar(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterProficiencyStar() override;
    BOOL Render(BOOL bForce) override;

    CVidCell m_vcStar;
};

// Panel 3 controls 17-24: skill row (id - 17) / 2, odd ids raise, even ids lower; the base value
// stays within the value when the popup opened and 250.
class CUIControlButtonCharacterSkillPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterSkillPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterSkillPlusMinus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 7 controls 14-21: skill row (id - 14) / 2, even ids raise, odd ids lower; the total stops
// at 250 (help 14841), the base at 0 (help 14842).
class CUIControlButtonCharacterDualSkillPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualSkillPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualSkillPlusMinus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 7 controls 5-8: the help of skill row id - 5.
class CUIControlButtonCharacterDualSkillName : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharacterDualSkillName() override;
    void OnLButtonPressed(int x, int y) override;
};

// Panel 15 controls 50-65: proficiency row (id - 50) / 2 of the new class, even ids raise, odd
// ids lower; the maximum of the new class refuses with help 15986, 0 stops a minus.
class CUIControlButtonCharacterDualProficiencyPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualProficiencyPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualProficiencyPlusMinus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 15 controls 0-39: star id mod 5 of row id / 5 (the new class's proficiency). Its repaint
// is asked four times as long as a plain button's.
class CUIControlButtonCharacterDualProficiencyStar : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualProficiencyStar(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualProficiencyStar() override;
    BOOL Render(BOOL bForce) override;
    void InvalidateRect() override;

    CVidCell m_vcStar;
};

// Panel 15 controls 66-73: the help of proficiency row id - 66.
class CUIControlButtonCharacterDualProficiencyName : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharacterDualProficiencyName() override;
    void OnLButtonPressed(int x, int y) override;
};

// ---- record customisation ----
// The portrait pictures, the portrait arrows and the custom-portrait and play buttons of the
// appearance, picker and sound popups, and the lists whose line choice goes to the screen. They
// keep no state of their own beyond the picture name: every choice is the screen's.

// Panel 2 control 2, panel 19 controls 0 and 1: the bitmap the screen names. An empty name or
// "NONE" draws nothing; a bitmap that does not load, or whose depth is neither 24 nor 8 bits, is
// replaced by "noportsm" on panel 19 control 1 and by "noportlg" elsewhere. Takes no mouse button.
class CUIControlButtonCharacterPortraitPicture : public CUIControlButtonCharGenPortrait {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterPortraitPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPortraitPicture() override;
    BOOL Render(BOOL bForce) override;
};

// Panel 5 control 6: the dual-class popup's portrait, drawn as the picture above with "noportlg"
// as its only fallback.
class CUIControlButtonCharacterDualClassPortrait : public CUIControlButtonCharGenPortrait {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualClassPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualClassPortrait() override;
    BOOL Render(BOOL bForce) override;
};

// Panel 11 control 2 (scripts), panel 13 control 0 (character files), panel 19 controls 2 and 3
// (medium and small portraits): the chosen line's marker goes to the screen's selection of that
// list; another place warns and does nothing.
class CUIControlTextDisplayCharacterList : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayCharacterList(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayCharacterList() override;
    void OnItemSelected(LONG nItemData) override;
};

// Panel 18 controls 1 and 2: the previous and next default portrait of the character's sex
// (wrapping at the ends); the popup takes that portrait's small ("S") and medium ("M") pictures.
class CUIControlButtonCharacterPortraitPrevious : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterPortraitPrevious(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPortraitPrevious() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonCharacterPortraitNext : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterPortraitNext(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPortraitNext() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 18 control 5 (text 17545): the custom-portrait picker.
class CUIControlButtonCharacterCustomPortrait : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterCustomPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterCustomPortrait() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 20 control 7 (text 17318): plays the next sample of the chosen sound set.
class CUIControlButtonCharacterPlaySound : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterPlaySound(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPlaySound() override;
    void OnLButtonClick(int x, int y) override;
};

// ---- record colours ----
// The colours popup (panel 21): the character's paper doll and four swatches, each showing one
// colour range of the character and opening the colour grid (panel 22) for it; a grid colour is
// written into the character at once and closes the grid.

// Panel 21 controls 3 to 6: the swatch of colour range 6, 3, 2 or 1; no tooltip.
class CUIControlButtonCharacterColor : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterColor(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterColor() override;
    CUIControlButtonCharacterColor(const CUIControlButtonCharacterColor&) = delete;
    CUIControlButtonCharacterColor& operator=(const CUIControlButtonCharacterColor&) = delete;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // The colour range of swatch nId; 0xFF (the assertion of a broken table) for another id.
    static BYTE GetColorRange(DWORD nId);

    CVidCell* m_pDecal; // owned
    CVidPalette* m_pPalette; // owned
};

// Panel 22 controls 1 to 34: one colour of the range being edited (the screen's m_nColorRange).
// A position without a colour draws the plain button and ignores clicks.
class CUIControlButtonCharacterColorChoice : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterColorChoice(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterColorChoice() override;
    CUIControlButtonCharacterColorChoice(const CUIControlButtonCharacterColorChoice&) = delete;
    CUIControlButtonCharacterColorChoice& operator=(const CUIControlButtonCharacterColorChoice&) = delete;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // The colour of this position for the range being edited; FALSE without one.
    BOOL GetColor(BYTE& nColor);
    // Does colour range nRange have a grid (1, 2, 3 and 6: the ranges the swatches set)?
    static BOOL HasGrid(BYTE nRange) { return nRange == 1 || nRange == 2 || nRange == 3 || nRange == 6; }

    CVidCell* m_pDecal; // owned
    CVidPalette* m_pPalette; // owned
};

// Panel 21 control 0: the selected character's body as a paper doll (the bitmap "PpDollBo",
// exported once per part and colours and shared with the other screens' dolls, or the body's
// inventory image).
class CUIControlButtonCharacterPaperDoll : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterPaperDoll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPaperDoll() override;
    BOOL Render(BOOL bForce) override;
    // Points cell at the inventory image (name + "INV") of the character's part nPart with the
    // part's palette; sName takes the part's picture name. FALSE without part or palette.
    BOOL LoadPart(CVidCell& cell, CString& sName, BYTE nPart);
};

// ---- record choices ----
// The choices of a dual-class change and of a level-up that are not points: the dual-class
// popup's steps (panel 5), the new class (panel 6), the mage school (panel 14), the hated race
// (panel 16) and the spells or high-level abilities learned (panel 8). Each writes the screen's
// pending choice or the character and refreshes its popup (the popup's update).

// Panel 5 controls 3 (text 11959) and 4 (text 17372): the class popup (6) and the new class's
// proficiencies (15).
class CUIControlButtonCharacterDualClassStep : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualClassStep(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualClassStep() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 5 control 5 (tooltip 12896): one dual-class step back.
class CUIControlButtonCharacterDualClassBack : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualClassBack(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualClassBack() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 6 controls 1-6: the new class (fighter, cleric, mage, thief, druid, ranger), captioned
// with the class's text; the refresh shows which is chosen.
class CUIControlButtonCharacterDualClassChoice : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterDualClassChoice(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterDualClassChoice() override;
    void OnLButtonClick(int x, int y) override;
    // The class and help text of button nId (1 to 6); FALSE for another id.
    static BOOL GetChoice(DWORD nId, BYTE& nClass, STRREF& strHelp);
};

// Panel 14 controls 1-8: a mage school, captioned with the specialist's text.
class CUIControlButtonCharacterMageSchool : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterMageSchool(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterMageSchool() override;
    void OnLButtonClick(int x, int y) override;
    // The kit word and help text of button nId (1 to 8); FALSE for another id.
    static BOOL GetChoice(DWORD nId, WORD& nKit, STRREF& strHelp);
};

// Panel 16 control 1: scrolls the six hated-race rows; the first row stays within 0 and the
// number of races less six.
class CUIControlScrollBarCharacterHatedRace : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarCharacterHatedRace(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharacterHatedRace() override;
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
    // Places the knob for the screen's first row, the number of races and six rows.
    void UpdateScrollBar();
    // Redraws panel 16 (its update) for the character.
    void RefreshPanel();

private:
    // The highest first row.
    static INT GetLastTop(const CScreenCharacter& screen);
    // Moves the list to nTop (bounded) and refreshes; with bAlways even when it is the first row.
    void ScrollTo(INT nTop, BOOL bAlways);
};

// Panel 16 controls 2-7: the hated race of row (first row + id - 2).
class CUIControlButtonCharacterHatedRace : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterHatedRace(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterHatedRace() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 8 controls 0-23: a mage spell to learn (or, while the screen's m_nSpellPanelMode is 1, a
// high-level ability to pick). The spell, its icon and the highlight are written under the
// manager's render lock (the render reads them); a highlighted button is tinted with "SPELLTIN".
class CUIControlButtonCharacterSpellChoice : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterSpellChoice(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterSpellChoice() override;
    void OnLButtonClick(int x, int y) override;
    virtual void OnAbilityClick();
    BOOL Render(BOOL bForce) override;
    // A different spell is kept with its icon (last letter 'B') and name tooltip; an empty name
    // shows nothing.
    void SetSpell(const CResRef& cResSpell);
    CResRef GetSpell() const;
    CResRef GetIcon() const;
    void SetHighlight(BOOL bHighlight);
    BOOL GetHighlight() const;

private:
    CResRef m_cResIcon;
    CResRef m_cResSpell;
    BOOL m_bHighlight = FALSE;
};

// ---- record lists ----
// The proficiency and thief-skill lists are longer than their popups: the first row shown is the
// screen's (m_nProficiencyRow, shared by panels 3 and 15; m_nSkillRow, shared by panels 3 and 7).
// A scroll bar moves that row and refreshes its own popup, whose update keeps the row within the
// list and puts the knob in place (UpdateScrollBar).

// The four list scroll bars. Up and page-up stop at 0 (reckoned in signed arithmetic, never
// wrapping the 16- or 8-bit member); down and page-down move freely, the popup's update bounds
// them; a page is at most the list's page (a trough click passes -1: a full page). A drag sets the
// row from the knob (a knob without travel leaves it). The refresh takes the render lock and the
// character: in creation mode the generation screen's creature where the list says so.
class CUIControlScrollBarCharacterRows : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    // What tells the lists apart.
    struct SList {
        BOOL bProficiency; // m_nProficiencyRow (rows from 8 on), else m_nSkillRow
        INT nTrackRows; // the rows a drag spans
        INT nPage; // the most rows a page moves
        BOOL bCreationModeAware; // refreshes the creation-mode creature while there is one
    };
    CUIControlScrollBarCharacterRows(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo, const SList& list);
    ~CUIControlScrollBarCharacterRows() override;

    // The knob for the screen's row: (row - 8, 24, 8) for proficiencies, (row, 7, 4) for skills.
    void UpdateScrollBar();
    // Refreshes the bar's own popup for its character.
    void RefreshPanel();
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;

    // The row a drag to nKnobPos of nKnobRange gives; nRow when the knob has no travel.
    static INT TrackRow(const SList& list, INT nKnobPos, INT nKnobRange, INT nRow);
    // A page of nLines (unsigned) bounded by the list's page.
    static INT PageRows(const SList& list, DWORD nLines);

    const SList m_list;

private:
    // The row the bar moves (-1 without a record screen).
    INT GetRow() const;
    // Stores nRow within 0 and the member's largest value, then refreshes.
    void MoveTo(INT nRow);
};

// Panel 3, control 108: the level-up popup's proficiencies (a drag spans 18 rows, a page 6).
class CUIControlScrollBarCharacterProficiency : public CUIControlScrollBarCharacterRows {
public:
    CUIControlScrollBarCharacterProficiency(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharacterProficiency() override;
};

// Panel 15, control 78: the new class's proficiencies (a drag spans 16 rows, a page 7).
class CUIControlScrollBarCharacterDualProficiency : public CUIControlScrollBarCharacterRows {
public:
    CUIControlScrollBarCharacterDualProficiency(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharacterDualProficiency() override;
};

// Panel 3, control 109: the level-up popup's thief skills (7 rows, a page 3).
class CUIControlScrollBarCharacterSkill : public CUIControlScrollBarCharacterRows {
public:
    CUIControlScrollBarCharacterSkill(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharacterSkill() override;
};

// Panel 7, control 26: the new class's thief skills (7 rows, a page 3), always of the selected
// party member.
class CUIControlScrollBarCharacterDualSkill : public CUIControlScrollBarCharacterRows {
public:
    CUIControlScrollBarCharacterDualSkill(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharacterDualSkill() override;
};

// Panel 3, controls 112-118 (proficiency rows 0-6) and 120-123 (skill rows 0-3): the press shows
// the row's help in text display 110.
class CUIControlButtonCharacterLevelUpName : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharacterLevelUpName() override;
    void OnLButtonPressed(int x, int y) override;
};

// ---- record abilities ----

// Panel 3, control 126 (text 13955): the choice of the high-level abilities of the level-up (the
// spell popup in its ability mode) for the selected party member; nothing in creation mode.
class CUIControlButtonCharacterLevelUpAbilities : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterLevelUpAbilities(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterLevelUpAbilities() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 20, control 5: the sound sets; a click on a line picks that set.
class CUIControlTextDisplayCharacterSoundList : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayCharacterSoundList(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayCharacterSoundList() override;
    void OnItemSelected(LONG nItemData) override;
};
