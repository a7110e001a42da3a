// The character record screen's command buttons: each sets its caption (a talk-table text) and
// on a click calls the record screen's operation of its role. The control factory builds them
// for "GUIREC" (panel and control ids beside each class). Every click reaches the record screen
// through the application (engine 3); a missing screen is a broken invariant.
//
// TEMPORARY (the party-screens issue): these buttons have their caption and click only; the
// record screen's control classes of that issue replace them.
//
// Threads: built on the thread that loads the layout, clicked on the game-loop thread (input);
// the screen's operations take the render lock and the character access themselves.
#pragma once

#include "CUIControlButton.h"
#include "CUIControlEdit.h"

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

// ---- level-up points ----
// TEMPORARY (the party-screens issue: the record screen's point-allocation controls): the least
// form of the level-up popup's (panel 3) point buttons, so that a pass with points to spend can
// reach Done. A press moves one point between the screen's counter and the row, a proficiency up
// to its row maximum and a skill up to 250, a minus never below the row's value when the popup
// opened, and refreshes the popup. Odd ids raise, even ids lower.

// Panel 3 controls 1-14: proficiency row (id - 1) / 2.
class CUIControlButtonCharacterProficiencyPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterProficiencyPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterProficiencyPlusMinus() override;
    void OnLButtonPressed() override;
};

// Panel 3 controls 17-24: skill row (id - 17) / 2.
class CUIControlButtonCharacterSkillPlusMinus : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonCharacterSkillPlusMinus(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterSkillPlusMinus() override;
    void OnLButtonPressed() override;
};
