// The control classes of the character generation screen (panel set "GUICG").
//
// The control factory builds them from (panel id, control id); each reaches its screen through the
// application's character generation engine. A handler that changes the creature under
// construction takes exclusive access to it (THREAD_ASYNCH, retried while SHARED or DENIED) and
// gives it back after the work; a render reads with shared access (THREAD_SYNCH).
//
// TEMPORARY (a later issue: character generation completion): the gender, race, class,
// multi-class and alignment buttons write their value and refresh their panel, without help
// texts, race filters or the follow-up kit and mage-school popups; the class buttons set the kit
// to none.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "UIControlInfo.h"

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

// The identity choice buttons: a click writes the button's value into the creature and refreshes
// the panel (TEMPORARY, see the top of this file).
class CUIControlButtonCharGenSelection : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharGenSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharGenSelection() override;
    void OnLButtonClick(int x, int y) override;

protected:
    // Writes the value of this button into the creature; FALSE for an id outside the kind's table.
    virtual BOOL Apply(CGameSprite* pSprite) = 0;
};

// Panel 1 controls 2-3: GENDER 1 and 2.
class CUIControlButtonCharGenGenderSelection : public CUIControlButtonCharGenSelection {
public:
    using CUIControlButtonCharGenSelection::CUIControlButtonCharGenSelection;
    static BYTE GetValue(DWORD nId);

protected:
    BOOL Apply(CGameSprite* pSprite) override;
};

// Panel 8 controls 2-8: the races.
class CUIControlButtonCharGenRaceSelection : public CUIControlButtonCharGenSelection {
public:
    CUIControlButtonCharGenRaceSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    static BYTE GetValue(DWORD nId);

protected:
    BOOL Apply(CGameSprite* pSprite) override;
};

// Panel 2 controls 2-9 and 15-17: the classes (the kit becomes none).
class CUIControlButtonCharGenClassSelection : public CUIControlButtonCharGenSelection {
public:
    CUIControlButtonCharGenClassSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    static BYTE GetValue(DWORD nId);

protected:
    BOOL Apply(CGameSprite* pSprite) override;
};

// Panel 10 controls 2-11: the multi-classes.
class CUIControlButtonCharGenMultiClassSelection : public CUIControlButtonCharGenSelection {
public:
    using CUIControlButtonCharGenSelection::CUIControlButtonCharGenSelection;
    static BYTE GetValue(DWORD nId);

protected:
    BOOL Apply(CGameSprite* pSprite) override;
};

// Panel 3 controls 2-10: the alignments.
class CUIControlButtonCharGenAlignmentSelection : public CUIControlButtonCharGenSelection {
public:
    CUIControlButtonCharGenAlignmentSelection(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    static BYTE GetValue(DWORD nId);

protected:
    BOOL Apply(CGameSprite* pSprite) override;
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

// The factory's creators of these three classes.
void RegisterCreateCharColorUIControls();
