// CreateUIControl: the control factory. The class of a control, its constructor arguments and the
// panel's default are chosen by (panel set, panel id, control id) alone; the set is the panel's
// manager's CHU name. NULL (with one log line) for an id without an entry or a record too short
// for the chosen class.
#pragma once

#include "PlTypes.h"

class CChuControl;
class CUIControlBase;
class CUIPanel;

CUIControlBase* CreateUIControl(CUIPanel* pPanel, const CChuControl& controlInfo);
