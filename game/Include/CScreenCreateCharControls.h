// The control classes of the character generation screen (panel set "GUICG").
//
// The control factory builds them from (panel id, control id); each reaches its screen through the
// application's character generation engine. A handler that changes the creature under
// construction takes exclusive access to it (THREAD_ASYNCH, retried while SHARED or DENIED) and
// gives it back after the work; a render reads with shared access (THREAD_SYNCH).
#pragma once

#include <functional>

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlScrollBar.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "UIControlInfo.h"

class C2DArray;
class CGameSprite;
class CScreenCreateChar;

// The main panel's step buttons (controls 0-7): open the first popup of the current step.
class CUIControlButtonCharGenStep : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenStep(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenStep() override;
    void OnLButtonClick(int x, int y) override;
};

// Main panel control 11: one step back.
class CUIControlButtonCharGenStepBack : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenStepBack(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenStepBack() override;
    void OnLButtonClick(int x, int y) override;
};

// Main panel control 13: summons the import-kind popup (24).
class CUIControlButtonCharGenImport : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenImport(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenImport() override;
    void OnLButtonClick(int x, int y) override;
};

// Main panel control 8: commits the character (CScreenCreateChar_Accept.cpp).
class CUIControlButtonCharGenAccept : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenAccept(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenAccept() override;
    void OnLButtonClick(int x, int y) override;
};

// The Done button of every popup (text 11973): CScreenCreateChar::OnDoneButtonClick.
class CUIControlButtonCharGenDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenDone() override;
    void OnLButtonClick(int x, int y) override;
};

// The back button of every popup (text 15416): CScreenCreateChar::CancelTopPopup.
class CUIControlButtonCharGenBack : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenBack(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenBack() override;
    void OnLButtonClick(int x, int y) override;
};

// Main panel control 15 (text 13727): CScreenCreateChar::CancelCreateChar.
class CUIControlButtonCharGenCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenCancel() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2 control 10 (text 11993): summons the multi-class panel (10).
class CUIControlButtonCharGenMultiClass : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenMultiClass(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenMultiClass() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 11 control 6 (text 17545): opens the custom-portrait panel (18).
class CUIControlButtonCharGenCustomPortrait : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenCustomPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenCustomPortrait() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 19 control 47 (text 17318): plays the next sample of the chosen sound set.
class CUIControlButtonCharGenPlaySound : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenPlaySound(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenPlaySound() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 24 controls 1-3: import character files (1), a saved game's party (2), or cancel (3).
class CUIControlButtonCharGenImportKind : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenImportKind(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenImportKind() override;
    void OnLButtonClick(int x, int y) override;
    // The text of each id (53604, 53602, 13727); -1 for another id.
    static STRREF GetTextRef(DWORD nId);
};

// Main panel control 16: summons the biography panel (23); disabled, it ignores the mouse.
class CUIControlButtonCharGenBiography : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenBiography(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenBiography() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 23 control 4 (text 34881): empties the biography edit and gives it the keyboard.
class CUIControlButtonCharGenBiographyClear : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenBiographyClear(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenBiographyClear() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
};

// A portrait bitmap: main panel control 12 and the custom-portrait previews (panel 18, 0 and 1).
// Nothing is drawn for an empty name or "NONE"; a bitmap that cannot be loaded or is neither 24
// nor 8 bits is replaced by the default portrait ("noportsm" for panel 18 control 1, else
// "noportlg").
class CUIControlButtonCharGenPortrait : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenPortrait() override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
    // A different name is kept and repainted; the same name changes nothing.
    void SetPortrait(const CResRef& cResPortrait);
    CResRef GetPortrait() const;

protected:
    CUIControlButtonCharGenPortrait(
        CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons);
    // Draws the portrait at the control's corner, or centred when bCentre and the bitmap is smaller
    // in both directions; TRUE when a bitmap was drawn.
    BOOL RenderPortrait(const char* szDefault, BOOL bCentre);

    // Written on the game-loop thread, read by Render on the main thread: under the manager's
    // m_csRender.
    CResRef m_cResPortrait;
};

// Panel 11 control 1: the chosen portrait, centred when smaller; takes no mouse button.
class CUIControlButtonCharGenPortraitPreview : public CUIControlButtonCharGenPortrait {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenPortraitPreview(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenPortraitPreview() override;
    BOOL Render(BOOL bForce) override;
};

// Panel 11 controls 2 and 3: the previous and next portrait of the list.
class CUIControlButtonCharGenPortraitPrevious : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenPortraitPrevious(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenPortraitPrevious() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonCharGenPortraitNext : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenPortraitNext(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenPortraitNext() override;
    void OnLButtonClick(int x, int y) override;
};

// The list displays: a click on a line reports its selection to the screen.
class CUIControlTextDisplayCharGenList : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayCharGenList(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayCharGenList() override;
};

// Panel 18 controls 2 (medium portrait) and 4 (small portrait).
class CUIControlTextDisplayCharGenPortraitList : public CUIControlTextDisplayCharGenList {
public:
    using CUIControlTextDisplayCharGenList::CUIControlTextDisplayCharGenList;
    void OnItemSelected(LONG nItemData) override;
};

// Panel 19 control 45: the sound sets.
class CUIControlTextDisplayCharGenSoundList : public CUIControlTextDisplayCharGenList {
public:
    using CUIControlTextDisplayCharGenList::CUIControlTextDisplayCharGenList;
    void OnItemSelected(LONG nItemData) override;
};

// Panel 20 control 2: the importable characters; a double click completes the popup.
class CUIControlTextDisplayCharGenImportList : public CUIControlTextDisplayCharGenList {
public:
    using CUIControlTextDisplayCharGenList::CUIControlTextDisplayCharGenList;
    BOOL OnLButtonDblClk(int x, int y) override;
    void OnItemSelected(LONG nItemData) override;
};

// Panel 21 control 2: the character files already there.
class CUIControlTextDisplayCharGenExportList : public CUIControlTextDisplayCharGenList {
public:
    using CUIControlTextDisplayCharGenList::CUIControlTextDisplayCharGenList;
    void OnItemSelected(LONG nItemData) override;
};

// The name (panel 5 control 2) and export file name (panel 21 control 7) fields.
class CUIControlEditCharGen : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditCharGen(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditCharGen() override;
    void OnKeyDown(WORD nKey) override;
    void OnEditReturn(CString sText) override;
};

// ---- identity and abilities ----

// Runs fn(screen, creature) under the screen's render lock with exclusive access to the creature
// under construction (THREAD_ASYNCH, asked again while SHARED or DENIED); nothing when the screen
// or the creature cannot be reached.
void RunWithCharGenCreature(const std::function<void(CScreenCreateChar*, CGameSprite*)>& fn);
// The factory's creators of the identity, ability and hated-race controls.
void RegisterCharGenIdentityControls();
void RegisterCharGenAbilityControls();

// Panel 4 controls 16-27: row r = (id - 16) / 2 (STR, DEX, CON, INT, WIS, CHA); the even id raises
// by one point of m_nExtraAbilityPoints within m_nAbilityMax, the odd id lowers within
// m_nAbilityMin. A press shows the row's help with its MINIMUM and MAXIMUM first.
class CUIControlButtonCharGenAbilityPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenAbilityPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenAbilityPlusMinus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 4 controls 30-35: the label of row id - 30; a press shows the row's help.
class CUIControlButtonCharGenAbilityLabel : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharGenAbilityLabel() override;
    void OnLButtonPressed(int x, int y) override;
};

// Panel 4 control 2 (text 11982): rolls the six abilities again; a double click is another press.
class CUIControlButtonCharGenAbilityReroll : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenAbilityReroll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenAbilityReroll() override;
    BOOL OnLButtonDblClk(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 4 control 37 (text 17373): keeps the scores and the points left.
class CUIControlButtonCharGenAbilityStore : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenAbilityStore(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenAbilityStore() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 4 control 38 (text 17374): brings the kept scores and points back.
class CUIControlButtonCharGenAbilityRecall : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenAbilityRecall(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenAbilityRecall() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 15 controls 6-16: row m_nTopHatedRace + id - 6 of the hated-race list.
class CUIControlButtonCharGenHatedRaceSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenHatedRaceSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenHatedRaceSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 15 control 1: scrolls the hated-race list (11 rows shown).
class CUIControlScrollBarCharGenHatedRace : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarCharGenHatedRace(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharGenHatedRace() override;
    // Places the knob for (m_nTopHatedRace, the number of hated races, 11).
    void UpdateScrollBar();
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;

private:
    // The highest first row: max(0, count - 11).
    static INT GetLastTop(CScreenCreateChar* pCreateChar);
    // Moves the list to nTop and refreshes the panel; with bAlways even when nTop is the present
    // first row.
    void ScrollTo(INT nTop, BOOL bAlways);
};

// The identity choice buttons: the click toggles, writes the button's value into the creature,
// shows the value's help text and refreshes the panel (the class and kit buttons open their
// follow-up popups).

// Panel 1 controls 2-3: GENDER 1 and 2.
class CUIControlButtonCharGenGenderSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenGenderSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenGenderSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 8 controls 2-8: the races.
class CUIControlButtonCharGenRaceSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenRaceSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenRaceSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 2 controls 2-9 and 15-17: the classes (the kit becomes none); most go on to the kit
// popup, the mage to the school popup.
class CUIControlButtonCharGenClassSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenClassSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenClassSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 10 controls 2-11: the multi-classes (a gnome's with a mage part take the gnomes' school).
class CUIControlButtonCharGenMultiClassSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenMultiClassSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenMultiClassSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 3 controls 2-10: the alignments.
class CUIControlButtonCharGenAlignmentSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenAlignmentSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenAlignmentSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 12 controls 2-9, 13 and 14: the mage schools (13: none).
class CUIControlButtonCharGenMageSchoolSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenMageSchoolSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenMageSchoolSelection() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 22 controls 1-4 and 9-14: rows 0-9 of the screen's kit options.
class CUIControlButtonCharGenKitSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenKitSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenKitSelection() override;
    void OnLButtonClick(int x, int y) override;
    // The kit-option row of a control id (1-4 → 0-3, 9-14 → 4-9); -1 for another id.
    static INT GetRow(DWORD nId);
    // The help a kit row gives: the kit's "KitList" help for a kit (nKitRow, the option's
    // "KitList" row, non-zero with options loaded), else the base class's help by nClass, then
    // by nDualClass (-1 with a warning when neither has one). The kit popup's reset shows row 0's.
    static STRREF GetHelp(const C2DArray& tOptions, INT nKitRow, BYTE nClass, BYTE nDualClass);
};

// ---- skills ----
// The thief-skill (panel 6) and weapon-proficiency (panel 9) rows
// (CScreenCreateChar_PointControls.cpp). A row's plus and minus buttons move one point between
// the screen's counter and the creature under construction, its label shows the row's help, the
// five stars of a proficiency row draw its value and the list scroll bars move the first row shown.
// The handlers hold the UI manager's render lock and exclusive access to the creature; the stars
// read it with shared access while they draw.

#include "CUIControlButtonHotArea.h"
#include "CUIControlScrollBar.h"

// Panel 6 controls 11-18: row (id - 11) / 2, odd ids raise and even ids lower the skill.
class CUIControlButtonCharGenSkillPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenSkillPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenSkillPlusMinus() override;
    // The row's help, then the press.
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 6 controls 21-24: the help of row id - 21.
class CUIControlButtonCharGenSkillLabel : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharGenSkillLabel() override;
    void OnLButtonPressed(int x, int y) override;
};

// Panel 9 controls 11-26: row (id - 11) / 2, odd ids raise and even ids lower the proficiency.
class CUIControlButtonCharGenProficiencyPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenProficiencyPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenProficiencyPlusMinus() override;
    // The row's help, then the press.
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonPressed() override;
};

// Panel 9 controls 27-66: star (id - 27) mod 5 of row (id - 27) / 5, drawn ("GUIPFC") while the
// row's proficiency is above it.
class CUIControlButtonCharGenProficiencyStar : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenProficiencyStar(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenProficiencyStar() override;
    BOOL Render(BOOL bForce) override;
    // Whether the star is drawn for the row's value: its place in the row is below it.
    BOOL IsLit(LONG nValue) const;

    CVidCell m_vcStar;
};

// Draws a proficiency star (the cell's frame) at the control's place, clipped to its dirty
// rectangle; FALSE when nothing is drawn. A failed draw asserts "bResult". The record screen's
// stars draw the same way.
BOOL RenderProficiencyStar(const CUIControlBase& control, CVidCell& cell);

// Panel 9 controls 69-76: the help of row id - 69.
class CUIControlButtonCharGenProficiencyLabel : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharGenProficiencyLabel() override;
    void OnLButtonPressed(int x, int y) override;
};

// Panel 6 control 26: the first of the seven skills shown, four at a time.
class CUIControlScrollBarCharGenSkill : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarCharGenSkill(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharGenSkill() override;
    // The knob at the screen's first skill of 7, 4 shown.
    void UpdateScrollBar();
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
    // The first skill for the knob at nKnobPos of nKnobRange.
    static INT TopForKnob(INT nKnobPos, INT nKnobRange);

private:
    // The first skill becomes nTop (not below 0) and the panel is refreshed.
    void ScrollTo(INT nTop);
};

// Panel 9 control 78: the first of the proficiency rows 8 to 31 shown, eight at a time.
class CUIControlScrollBarCharGenProficiency : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarCharGenProficiency(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarCharGenProficiency() override;
    // The knob at the screen's first row - 8 of 24, 8 shown.
    void UpdateScrollBar();
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
    // The first row for the knob at nKnobPos of nKnobRange.
    static INT TopForKnob(INT nKnobPos, INT nKnobRange);

private:
    // The first row becomes nTop (not below 8) and the panel is refreshed.
    void ScrollTo(INT nTop);
};

// The factory's creators of these classes.
void RegisterCreateCharSkillControls();

// ---- spells ----

// Panel 7 controls 2-25: one mage spell to learn, shown as its icon with its name as tooltip; a
// click learns or forgets it, a hover shows its description. The spell, its icon and the
// own-school flag are written under the manager's m_csRender (the render reads them).
class CUIControlButtonCharGenSpellLearn : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    // Frames: 2 while selected, 3 for an unselected spell of the own school.
    static constexpr WORD SELECTED_FRAME = 2;
    static constexpr WORD OWN_SCHOOL_FRAME = 3;

    CUIControlButtonCharGenSpellLearn(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenSpellLearn() override;
    void OnMouseMove(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;

    // A different spell is kept with its icon (last letter 'B') and name tooltip; an empty name
    // shows nothing.
    void SetSpell(const CResRef& cResSpell);
    CResRef GetSpell() const { return m_cResSpell; }
    CResRef GetIcon() const { return m_cResIcon; }
    void SetOwnSchool(BOOL bOwnSchool);
    BOOL GetOwnSchool() const { return m_bOwnSchool; }
    // The frame the render shows while unselected: the own-school frame for a spell of the own
    // school that is not selected, else the normal frame.
    WORD GetUnselectedFrameShown() const;

private:
    CResRef m_cResIcon;
    CResRef m_cResSpell;
    INT m_bOwnSchool = FALSE;
    WORD m_nOwnSchoolFrame = OWN_SCHOOL_FRAME;
};

// Panel 7 control 30 (text 34210): picks the mage spells of every remaining level.
class CUIControlButtonCharGenSpellAutoPick : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenSpellAutoPick(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenSpellAutoPick() override;
    void OnLButtonClick(int x, int y) override;
};

// Panels 16 and 17 controls 2-13: the memorisation popups' spells. No step opens these panels;
// the buttons hold an empty spell.
class CUIControlButtonCharGenMemorizeMageSpell : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenMemorizeMageSpell(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenMemorizeMageSpell() override;

    CResRef m_cResSpell;
};

class CUIControlButtonCharGenMemorizePriestSpell : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenMemorizePriestSpell(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenMemorizePriestSpell() override;

    CResRef m_cResSpell;
};

// ---- appearance: colours and paper doll (CScreenCreateChar_ColorControls.cpp) ----

class CVidCell;
class CVidPalette;

// The colour popup's buttons (panel 14).
constexpr DWORD CRESUI_CONTROLBUTTONID_CHARGEN_COLOR_FIRSTCOLOR = 0;
constexpr DWORD CRESUI_CONTROLBUTTONID_CHARGEN_COLOR_LASTCOLOR = 33;

// Panel 13 controls 2-5: the swatch of one colour slot of the creature (2: 6, 3: 3, 4: 2, 5: 1);
// a click opens the colour popup (14) for that slot. The swatch is the "COLGRAD" decal in the
// slot's colour gradient over the button.
class CUIControlButtonCharGenColorPart : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenColorPart(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenColorPart() override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // The colour slot of part button nId; 0xFF for an id without one.
    static BYTE GetColorSlot(DWORD nId);

    CVidCell* m_pDecal; // owned
    CVidPalette* m_pPalette; // owned, made by the first render
};

// Panel 14 controls 0-33: one colour allowed for the slot being edited; a click writes it into the
// creature and its animation and closes the popup. A button without a colour shows the plain
// button and ignores clicks.
class CUIControlButtonCharGenColorChoice : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenColorChoice(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenColorChoice() override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // The colour of this button for the screen's m_nColorBeingEdited; FALSE without one.
    BOOL GetColor(BYTE& nColor);
    // The colour of button nId for colour slot nSlot (1, 2, 3 or 6); FALSE without one.
    static BOOL GetSlotColor(BYTE nSlot, DWORD nId, BYTE& nColor);

    CVidCell* m_pDecal; // owned
    CVidPalette* m_pPalette; // owned, made by the first render
};

// Panel 13 control 1: the creature's body as a paper doll, from the bitmap "PpDollBo" exported
// once from the body's paletted picture (kept in the game object's paper-doll cache until the
// figure or one of its colours changes), or from the body's inventory image.
class CUIControlButtonCharGenPaperDoll : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenPaperDoll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenPaperDoll() override;
    BOOL Render(BOOL bForce) override;
    // Points cell at the inventory image (name + "INV") of the creature's part nPart with the
    // part's palette; sName takes the part's picture name. FALSE without creature, part or
    // palette.
    BOOL LoadPart(CVidCell& cell, CString& sName, BYTE nPart);
};

// What the spell buttons of the generation and record screens share.
namespace SpellButtonSupport {
// The icon of a spell button (the spell's icon with its last letter made 'B'; empty when the
// spell does not load or has none) and the spell's name strref (-1 for an empty name or a spell
// that does not load).
STRREF LoadSpellButton(const CResRef& cResSpell, CResRef& cResIcon);
// Draws the icon at the button's place (moved by the pressed shift while pressed), clipped to its
// clip rectangle, with the icon flags.
void RenderSpellIcon(CUIControlButton* pButton, const CResRef& cResIcon, DWORD dwFlags);
} // namespace SpellButtonSupport

// The factory's creators of these three classes.
void RegisterCreateCharColorUIControls();
