// The creators of the shared in-game controls (see CreateUIControl.h): one per class name the
// factory's tables use. Each reads the record kind its class needs and gives NULL for a record too
// short for it (the factory names the record in its log line).
#include "CreateUIControl.h"

#include <new>

#include "CTessel.h"
#include "CResUI.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlButtonSideBar.h"
#include "CUIControlButtonWorld.h"
#include "CUIControlButtonWorldContainer.h"
#include "CUIControlButtonWorldPopups.h"
#include "CUIControlEditConsole.h"
#include "CUIControlEncumbrance.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "UIControlInfo.h"

namespace {

// T needs a constructor taking the panel and a CHU_CONTROL_BUTTON pointer. The record is read
// before anything is allocated, so a short one costs no memory and simply gives NULL.
template <class T> CUIControlBase* CreateButton(CUIPanel* pPanel, const CChuControl& controlInfo)
{
    CHU_CONTROL_BUTTON record;
    return ReadUIControlRecord(controlInfo, record) ? new (std::nothrow) T(pPanel, &record) : NULL;
}

// A text display needs a text font that names a BAM (one log line names the refusal).
template <class T> CUIControlBase* CreateTextDisplay(CUIPanel* pPanel, const CChuControl& controlInfo)
{
    // The record type picks the ReadUIControlRecord overload, and T must accept a pointer to the
    // same type.
    CHU_CONTROL_TEXTDISPLAY record;
    if (!ReadUIControlRecord(controlInfo, record)) {
        return NULL;
    }
    // Tested before construction, so no display is ever built here with a font that cannot be
    // used.
    if (!UIControlFontUsable(record.refTextFont)) {
        // Besides writing the line, this call marks the refusal as logged, which keeps
        // CreateUIControl from adding its "too short or no memory" message to it.
        LogUIControlRefused(pPanel, record.nId, "the text display's text font is empty or no BAM");
        return NULL;
    }
    // These classes take no argument for the line store, unlike plain CUIControlTextDisplay, which
    // gets args.n[0].
    return new (std::nothrow) T(pPanel, &record);
}

} // namespace

// RegisterAll runs this once, ahead of the first lookup. The entries are independent and their
// order has no effect, as the names here are distinct. Each string is paired with its class by
// hand: the compiler cannot notice a name that stands beside the wrong class.
void RegisterSharedUIControls()
{
    // The lambda fits the two-parameter CreateButton to the three-parameter creator signature and
    // drops the row arguments. The nine side-bar classes registered here serve ids 0 to 8 of the
    // table that AppendUIControlSideBar adds: id 0 gives this name, and the name leads back to
    // this entry.
    RegisterUIControlCreator("CUIControlButtonSideBarWorld",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarWorld>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonSideBarMap",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarMap>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonSideBarJournal",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarJournal>(pPanel, controlInfo);
        });
    // Control id 3 of a side bar ends here, by way of the row { 0, 0, 3, 3 } stamped with the
    // panel's number.
    RegisterUIControlCreator("CUIControlButtonSideBarInventory",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarInventory>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonSideBarCharacter",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarCharacter>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonSideBarWizSpell",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarWizSpell>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonSideBarPriestSpell",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarPriestSpell>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonSideBarOptions",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarOptions>(pPanel, controlInfo);
        });
    // Id 8, the last of the ids that use a side-bar class.
    RegisterUIControlCreator("CUIControlButtonSideBarMultiPlayer",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonSideBarMultiPlayer>(pPanel, controlInfo);
        });
    // Id 9 of the side bar. A higher id has no creator to reach, because the warning row catches
    // it first.
    RegisterUIControlCreator(
        "CUIControlButtonRest", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonRest>(pPanel, controlInfo);
        });
    // Built from a button record through the same helper, although its class name does not say
    // button.
    RegisterUIControlCreator(
        "CUIControlEncumbrance", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlEncumbrance>(pPanel, controlInfo);
        });
    // One entry serves all six ids, 0 to 5, of a portrait column; the id in the record is what
    // tells the controls apart.
    RegisterUIControlCreator("CUIControlButtonPortraitSelect",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonPortraitSelect>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldPortrait",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldPortrait>(pPanel, controlInfo);
        });
    // Because the arguments are dropped, an nArg put in a table row for this class would have no
    // effect. To use one, the creator must pass it on, as the side-bar toggle at the end of this
    // function does.
    RegisterUIControlCreator("CUIControlButtonWorldAction",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldAction>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldToggleAI",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldToggleAI>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldSelectAll",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldSelectAll>(pPanel, controlInfo);
        });
    // The message-size buttons are separate classes rather than one class with an argument, so
    // each needs its own name here and in the tables.
    RegisterUIControlCreator("CUIControlButtonWorldMessageToMedium",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldMessageToMedium>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldMessageToLarge",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldMessageToLarge>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldMessageLargeToMedium",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldMessageLargeToMedium>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldMessageToSmall",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldMessageToSmall>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldMessageToVariant3",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldMessageToVariant3>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonWorldMessageToVariant4",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldMessageToVariant4>(pPanel, controlInfo);
        });
    // The world screen's container, clock, dialog-bar and popup panels.
    RegisterUIControlCreator("CUIControlButtonWorldClock", &CreateUIControlFromRecord<CUIControlButtonWorldClock>);
    // CreateUIControlFromRecord already has the creator's signature, so its address is registered
    // without a lambda around it. The only thing that varies is the class.
    RegisterUIControlCreator(
        "CUIControlButtonWorldContainerSlot", &CreateUIControlFromRecord<CUIControlButtonWorldContainerSlot>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldContainerIcon", &CreateUIControlFromRecord<CUIControlButtonWorldContainerIcon>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldContainerClose", &CreateUIControlFromRecord<CUIControlButtonWorldContainerClose>);
    // A scroll bar goes through the same template as the buttons around it, so the record kind
    // follows from the class. CreateButton would not do here, since it reads a button record
    // whatever T is.
    RegisterUIControlCreator(
        "CUIControlScrollBarWorldContainer", &CreateUIControlFromRecord<CUIControlScrollBarWorldContainer>);
    RegisterUIControlCreator("CUIControlButtonWorldContinue", &CreateUIControlFromRecord<CUIControlButtonWorldContinue>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldChoicePortrait", &CreateUIControlFromRecord<CUIControlButtonWorldChoicePortrait>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldChoiceDone", &CreateUIControlFromRecord<CUIControlButtonWorldChoiceDone>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldChoiceRemove", &CreateUIControlFromRecord<CUIControlButtonWorldChoiceRemove>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldDeathLoad", &CreateUIControlFromRecord<CUIControlButtonWorldDeathLoad>);
    RegisterUIControlCreator(
        "CUIControlButtonWorldDeathQuit", &CreateUIControlFromRecord<CUIControlButtonWorldDeathQuit>);
    RegisterUIControlCreator("CUIControlButtonWorldError", &CreateUIControlFromRecord<CUIControlButtonWorldError>);
    // From here on the local helpers are used again; they give the same kind of creator, with the
    // record type fixed by the helper.
    RegisterUIControlCreator("CUIControlButtonWorldDialogPicture",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonWorldDialogPicture>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonHotArea",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonHotArea>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlButtonJournalNote",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateButton<CUIControlButtonJournalNote>(pPanel, controlInfo);
        });
    // Goes through the font test, so a layout whose font is empty or names no BAM yields a log
    // line and no message display.
    RegisterUIControlCreator("CUIControlTextDisplayWorldMessages",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateTextDisplay<CUIControlTextDisplayWorldMessages>(pPanel, controlInfo);
        });
    RegisterUIControlCreator("CUIControlTextDisplayJournal",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) {
            return CreateTextDisplay<CUIControlTextDisplayJournal>(pPanel, controlInfo);
        });
    // The return type is spelled out because the conditional expression would otherwise make the
    // lambda return CUIControlEditConsole* instead of the base pointer that creators give.
    RegisterUIControlCreator("CUIControlEditConsole",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs&) -> CUIControlBase* {
            CHU_CONTROL_EDIT record;
            return ReadUIControlRecord(controlInfo, record) ? new (std::nothrow)
                       CUIControlEditConsole(pPanel, &record)
                                                            : NULL;
        });
    // The side: n[0] 1 for the left side bar (panel 0), 0 for the right one (panel 1).
    RegisterUIControlCreator("CUIControlButtonWorldSideBarToggle",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) -> CUIControlBase* {
            // Here the written return type is required: the two return statements have different
            // types, NULL and a derived pointer, so none could be deduced.
            CHU_CONTROL_BUTTON record;
            if (!ReadUIControlRecord(controlInfo, record)) {
                return NULL;
            }
            // The row's nArg arrives here through LookupUIControl, and any nonzero value counts as
            // the left side. A table row for this class should always state its argument.
            return new (std::nothrow) CUIControlButtonWorldSideBarToggle(pPanel, &record, args.n[0] != 0);
        });
}
