// UIControlStandIns: the screens' own control classes, by name and base only.
//
// The control factory builds these classes for the screens' panels; the screens that give them
// their behaviour come later, each replacing its lines here with a class of its own. Until then
// each class is its base with the base's construction values (buttons react to the left mouse
// button and have control flags 0) and no behaviour of its own. The factory's creators read the
// record kind named by each class's Record type.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"
#include "CUIControlSlider.h"
#include "CUIControlTextDisplay.h"
#include "CScreenStoreControls.h"

#define UI_STANDIN_BUTTON(T)                                                                                 \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                       \
        {                                                                                                    \
        }                                                                                                    \
    }
#define UI_STANDIN_BUTTON_3STATE(T)                                                                          \
    class T : public CUIControlButton3State {                                                                \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                 \
        {                                                                                                    \
        }                                                                                                    \
    }
#define UI_STANDIN_BUTTON_PRESS(T)                                                                           \
    class T : public CUIControlButtonPress {                                                                 \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButtonPress(pPanel, pControlInfo)                                                    \
        {                                                                                                    \
        }                                                                                                    \
        void OnLButtonPressed() override { }                                                                 \
    }
#define UI_STANDIN_PORTRAIT(T)                                                                               \
    class T : public CUIControlButtonPortrait {                                                              \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                          \
            : CUIControlButtonPortrait(pPanel, pControlInfo, MOUSE_LBUTTON)                                  \
        {                                                                                                    \
        }                                                                                                    \
    }
#define UI_STANDIN_EDIT(T)                                                                                   \
    class T : public CUIControlEdit {                                                                        \
    public:                                                                                                  \
        using Record = CHU_CONTROL_EDIT;                                                                     \
        T(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)                                            \
            : CUIControlEdit(pPanel, pControlInfo, FALSE)                                                    \
        {                                                                                                    \
        }                                                                                                    \
    }
#define UI_STANDIN_SCROLLBAR(T)                                                                              \
    class T : public CUIControlScrollBar {                                                                   \
    public:                                                                                                  \
        using Record = CHU_CONTROL_SCROLLBAR;                                                                \
        T(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)                                       \
            : CUIControlScrollBar(pPanel, pControlInfo)                                                      \
        {                                                                                                    \
        }                                                                                                    \
    }
#define UI_STANDIN_TEXTDISPLAY(T)                                                                            \
    class T : public CUIControlTextDisplay {                                                                 \
    public:                                                                                                  \
        using Record = CHU_CONTROL_TEXTDISPLAY;                                                              \
        T(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)                                     \
            : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)                                              \
        {                                                                                                    \
        }                                                                                                    \
    }
#define UI_STANDIN_SLIDER(T)                                                                                 \
    class T : public CUIControlSlider {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_SLIDER;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo)                                          \
            : CUIControlSlider(pPanel, pControlInfo)                                                         \
        {                                                                                                    \
        }                                                                                                    \
    }

// TEMPORARY (the party-screens issue: inventory, journal, area-map head and record-screen
// controls): the record screen's remaining control classes.
UI_STANDIN_BUTTON(CUIControlButtonCharacterColorPart);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonCharacterColor);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonCharacterHatedRace);
UI_STANDIN_BUTTON(CUIControlButtonCharacterLevelUpControl126);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonCharacterPanel14Choice);
UI_STANDIN_BUTTON(CUIControlButtonCharacterPanel18Control5);
UI_STANDIN_BUTTON(CUIControlButtonCharacterPanel5Control5);
UI_STANDIN_BUTTON(CUIControlButtonCharacterPanel5Open);
UI_STANDIN_BUTTON(CUIControlButtonCharacterPanel5Picture);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonCharacterPanel6Choice);
UI_STANDIN_BUTTON(CUIControlButtonCharacterSoundPlay);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonCharacterSpell);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarCharacterHatedRace);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarCharacterLevelUp2);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarCharacterLevelUp);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarCharacterPanel7);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarCharacterProf);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayCharacterExport);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayCharacterPortraits);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayCharacterScripts);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayCharacterSounds);

// TEMPORARY (party screens: every inventory popup, the paper doll, the journal and the area-map
// head; spell books, area map, store and load/save controls: the spell books): the party screens.
UI_STANDIN_BUTTON(CUIControlButtonInventoryItemIcon);
UI_STANDIN_BUTTON(CUIControlButtonInventoryItemPicture);
UI_STANDIN_BUTTON(CUIControlButtonJournalPopup);
UI_STANDIN_BUTTON(CUIControlButtonMapArea);
UI_STANDIN_BUTTON(CUIControlButtonMapNoteCancel);
UI_STANDIN_BUTTON(CUIControlButtonMapNoteDelete);
UI_STANDIN_BUTTON(CUIControlButtonMapNoteDone);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonMapNoteFlag);
UI_STANDIN_BUTTON(CUIControlButtonMapNote);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonMapNotes);
UI_STANDIN_BUTTON(CUIControlButtonMapPopup);
UI_STANDIN_BUTTON(CUIControlButtonMapWorld);
UI_STANDIN_BUTTON(CUIControlButtonPriestSpellDone);
UI_STANDIN_BUTTON(CUIControlButtonPriestSpellIcon);
UI_STANDIN_BUTTON(CUIControlButtonPriestSpellLevel);
UI_STANDIN_BUTTON(CUIControlButtonPriestSpellMemorized);
UI_STANDIN_BUTTON(CUIControlButtonPriestSpellPopup);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellDone);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellIcon);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellLevel);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellMemorized);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellPanel2Control55);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellPanel3Control6);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonWizSpellPanel6Chosen);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellPanel6Control29);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonWizSpellPanel6Control8);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonWizSpellPanel6Spell);
UI_STANDIN_BUTTON_PRESS(CUIControlButtonWizSpellPanel6Step);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellPanel7Slot);
UI_STANDIN_BUTTON(CUIControlButtonWizSpellPopup);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarWizSpellPanel7);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayWizSpellCondition);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayWizSpellTarget);

// TEMPORARY (spell books, area map, store and load/save controls): the store screen's bags,
// portraits, donation and quantity edits and scroll bars. Its rows and action buttons are in
// CScreenStoreControls.h.
UI_STANDIN_BUTTON(CUIControlButtonStoreBag);
UI_STANDIN_BUTTON_PRESS(CUIControlButtonStoreDonationStep);
UI_STANDIN_BUTTON(CUIControlButtonStoreItemBag);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonStorePanel7Control0);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonStorePanel7Control4);
UI_STANDIN_PORTRAIT(CUIControlButtonStorePortrait);
UI_STANDIN_BUTTON(CUIControlButtonStoreQuantityIcon);
UI_STANDIN_EDIT(CUIControlEditStoreDonation);
UI_STANDIN_EDIT(CUIControlEditStoreQuantity);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarStoreDrinks);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarStoreGroupItems);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarStoreIdentifyItems);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarStoreSpells);
UI_STANDIN_SCROLLBAR(CUIControlScrollBarStoreStoreItems);

// TEMPORARY (spell books, area map, store and load/save controls, for the load and save
// screens' pictures; the options and movies screens): the front-end screens.
UI_STANDIN_BUTTON(CUIControlButtonLoadPortrait);
UI_STANDIN_BUTTON(CUIControlButtonLoadScreenShot);
UI_STANDIN_BUTTON(CUIControlButtonMoviesCredits);
UI_STANDIN_BUTTON(CUIControlButtonMoviesDone);
UI_STANDIN_BUTTON(CUIControlButtonMoviesPlay);
UI_STANDIN_BUTTON(CUIControlButtonOptionsCancel);
UI_STANDIN_BUTTON(CUIControlButtonOptionsDone);
UI_STANDIN_BUTTON(CUIControlButtonOptionsPopup);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonOptionsRadio);
UI_STANDIN_BUTTON_3STATE(CUIControlButtonOptionsToggle);
UI_STANDIN_BUTTON(CUIControlButtonSavePortrait);
UI_STANDIN_BUTTON(CUIControlButtonSaveScreenShot);
UI_STANDIN_SLIDER(CUIControlSliderOptions);
UI_STANDIN_TEXTDISPLAY(CUIControlTextDisplayMovies);

