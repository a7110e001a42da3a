// CreateUIControl: the control factory. The class of a control, its constructor arguments and the
// panel's default are chosen by (panel set, panel id, control id) alone; the set is the panel's
// manager's CHU name. NULL (with one log line) for an id without an entry or a record too short
// for the chosen class.
//
// The tables name classes; each group of classes registers one creator per class name, which
// reads the record kind its class needs and constructs it with the row's arguments.
#pragma once

#include "PlTypes.h"

class CChuControl;
class CUIControlBase;
class CUIPanel;

CUIControlBase* CreateUIControl(CUIPanel* pPanel, const CChuControl& controlInfo);

// The constructor arguments a table row gives its class (their meaning is the class's).
struct UIControlArgs {
    LONG n[4] = { 0, 0, 0, 0 };
    const char* szText = nullptr;
};

// Builds one class from the record and the row's arguments; NULL when the record is too short
// for the class (the creator reads the record through UIControlInfo's readers).
using UIControlCreator = CUIControlBase* (*)(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args);

// Registers the creator of a class name (the factory calls the group functions below once).
void RegisterUIControlCreator(const char* szClass, UIControlCreator creator);
// The creator of a class name, or nullptr.
UIControlCreator FindUIControlCreator(const char* szClass);

// The groups: the common controls; the shared in-game controls; the screens' stand-in classes.
void RegisterCommonUIControls();
void RegisterSharedUIControls();
void RegisterStandInUIControls();
