// The control factory (see CreateUIControl.h).
#include "CreateUIControl.h"

#include "CResUI.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"

CUIControlBase* CreateUIControl(CUIPanel* /*pPanel*/, const CChuControl& /*controlInfo*/)
{
    return NULL;
}
