// CreateUIControl: the control factory. The class of a control, its constructor arguments and the
// panel's default are chosen by (panel set, panel id, control id) alone; the set is the panel's
// manager's CHU name. NULL (with one log line) for an id without an entry or a record too short
// for the chosen class.
//
// The tables name classes; each group of classes registers one creator per class name, which
// reads the record kind its class needs and constructs it with the row's arguments.
#pragma once

#include <new>

#include "PlTypes.h"
#include "UIControlInfo.h"

class CResRef;
class CUIControlBase;
class CUIPanel;

// Asserts "panel != NULL" and that the panel has a manager; an unknown set is the assertion "FALSE".
CUIControlBase* CreateUIControl(CUIPanel* pPanel, const CChuControl& controlInfo);

// The constructor arguments a table row gives its class (their meaning is the class's).
struct UIControlArgs {
    LONG n[4] = { 0, 0, 0, 0 };
    const char* szText = nullptr;
};

// Builds one class from the record and the row's arguments; NULL when the record is too short
// for the class (the creator reads the record through UIControlInfo's readers).
using UIControlCreator
    = CUIControlBase* (*)(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args);

// Registers the creator of a class name (the factory calls the group functions below once).
void RegisterUIControlCreator(const char* szClass, UIControlCreator creator);
// The creator of a class name, or nullptr.
UIControlCreator FindUIControlCreator(const char* szClass);

// Whether a label or text display can use a text font: named, and a BAM of the running
// application's resource manager (any named font while no application runs).
BOOL UIControlFontUsable(const CResRef& cResFont);

// The error-log line of a control the factory does not build ("<set>.CHU panel <id> control <id>:
// <szWhat>"). A creator that refuses a record for a reason of its own (a missing font, say) logs it
// here; the factory then adds no line of its own for that record.
void LogUIControlRefused(const CUIPanel* pPanel, DWORD nControlId, const char* szWhat);

// The groups: the common controls; the shared in-game controls; the inventory's and the maps' classes;
// the character generation screen's classes; the load, save and options screens' classes
// (RegisterLoadSaveUIControls calls the other two).
void RegisterCommonUIControls();
void RegisterSharedUIControls();
void RegisterScreenUIControls();
void RegisterCreateCharUIControls();
// The character generation screen's skill and proficiency rows (CScreenCreateChar_PointControls.cpp).
void RegisterCreateCharSkillControls();
// The character generation screen's spell choice buttons (CScreenCreateChar_SpellControls.cpp).
void RegisterCreateCharSpellUIControls();
// The character record screen's controls (CScreenCharacterControls.cpp).
void RegisterCharacterUIControls();
// ---- journal screen ----
// The journal screen's main-panel buttons (CScreenJournalControls.cpp).
void RegisterJournalUIControls();
// ---- end journal screen ----
// ---- inventory popups ----
// The inventory's popup controls (CScreenInventory_PopupControls.cpp).
void RegisterInventoryPopupUIControls();
// The inventory's colour swatches and grid (CScreenInventory_Colors.cpp).
void RegisterInventoryColorUIControls();
// The inventory's paper doll (CScreenInventory_PaperDoll.cpp).
void RegisterInventoryPaperDollUIControls();
// ---- end inventory popups ----
// ---- spell books ----
// The mage and priest books' controls (CScreenWizSpellControls.cpp).
void RegisterSpellBookUIControls();
// ---- end spell books ----
void RegisterLoadSaveUIControls();
// ---- store screen ----
// The store screen's controls (CScreenStoreControls.cpp).
void RegisterStoreUIControls();
void RegisterSaveUIControls();
void RegisterOptionsUIControls();
void RegisterStartUIControls();
// The movies screen's controls (CScreenMovies.cpp), registered with the start screen's.
void RegisterMoviesUIControls();
// The multiplayer lobby's controls (UIControlsMultiPlayer.cpp).
void RegisterMultiPlayerUIControls();

// What the tables give for a key.
enum UIControlLookupKind : BYTE {
    UICONTROL_BUILD, // build szClass with args (labels included)
    UICONTROL_WARN, // no control, with the warning check "FALSE"
    UICONTROL_NONE, // no control, silently
    UICONTROL_UNKNOWN_SET, // the set is not one the factory serves (the factory asserts)
};

struct UIControlLookup {
    UIControlLookupKind nKind = UICONTROL_WARN;
    const char* szClass = nullptr;
    UIControlArgs args;
    BOOL bInactive = FALSE; // made inactive before the factory returns it
};

// The row of (panel set, panel id, control id): ids 0x0FFFFFFF and above are labels in every set
// (known or not); otherwise the set's table decides, a panel without a table giving UICONTROL_WARN.
// The set name is compared as CResRef compares with a text (case-folded, exact).
UIControlLookup LookupUIControl(const CResRef& cResSet, DWORD nPanelId, DWORD nControlId);

// The record readers by record type, for creators written as templates.
inline BOOL ReadUIControlRecord(const CChuControl& view, CHU_CONTROL_BUTTON& record)
{
    return ReadChuControlButton(view, record);
}
inline BOOL ReadUIControlRecord(const CChuControl& view, CHU_CONTROL_SLIDER& record)
{
    return ReadChuControlSlider(view, record);
}
inline BOOL ReadUIControlRecord(const CChuControl& view, CHU_CONTROL_EDIT& record)
{
    return ReadChuControlEdit(view, record);
}
inline BOOL ReadUIControlRecord(const CChuControl& view, CHU_CONTROL_TEXTDISPLAY& record)
{
    return ReadChuControlTextDisplay(view, record);
}
inline BOOL ReadUIControlRecord(const CChuControl& view, CHU_CONTROL_LABEL& record)
{
    return ReadChuControlLabel(view, record);
}
inline BOOL ReadUIControlRecord(const CChuControl& view, CHU_CONTROL_SCROLLBAR& record)
{
    return ReadChuControlScrollBar(view, record);
}

// The creator of a class T constructed from (panel, record) alone, T::Record naming its record
// type: NULL when the record is too short for it or the allocation fails.
template <class T>
CUIControlBase* CreateUIControlFromRecord(
    CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& /*args*/)
{
    typename T::Record record;
    if (!ReadUIControlRecord(controlInfo, record)) {
        return nullptr;
    }
    return new (std::nothrow) T(pPanel, &record);
}
