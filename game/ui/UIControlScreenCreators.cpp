// The control factory's creators for the inventory's, the area map's and the world map's own
// control classes, which the factory builds by class name from the screens' layouts.
#include "CreateUIControl.h"
#include "CScreenInventoryControls.h"
#include "CScreenMapControls.h"
#include "CScreenWorldMapControls.h"

namespace {
// Saves repeating the template for each class. T and the string are given separately, so the
// caller has to keep them the same; the string is the one looked up, and T is what gets built.
template <class T> void RegisterScreenControl(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

}

// Called from RegisterAll. A new control class of these screens needs an entry here as well as its
// table row, or CreateUIControl logs that the class is missing and gives NULL.
void RegisterScreenUIControls()
{
    RegisterScreenControl<CUIControlButtonInventoryPortrait>("CUIControlButtonInventoryPortrait");
    RegisterScreenControl<CUIControlButtonInventorySlot>("CUIControlButtonInventorySlot");
    RegisterScreenControl<CUIControlButtonMapAreaMap>("CUIControlButtonMapAreaMap");
    RegisterScreenControl<CUIControlButtonMapNoteCancel>("CUIControlButtonMapNoteCancel");
    RegisterScreenControl<CUIControlButtonMapNoteDelete>("CUIControlButtonMapNoteDelete");
    RegisterScreenControl<CUIControlButtonMapNoteDone>("CUIControlButtonMapNoteDone");
    RegisterScreenControl<CUIControlButtonMapNoteColor>("CUIControlButtonMapNoteColor");
    RegisterScreenControl<CUIControlButtonMapNote>("CUIControlButtonMapNote");
    RegisterScreenControl<CUIControlButtonMapShowNotes>("CUIControlButtonMapShowNotes");
    RegisterScreenControl<CUIControlButtonMapError>("CUIControlButtonMapError");
    RegisterScreenControl<CUIControlButtonMapWorld>("CUIControlButtonMapWorld");
    // The scroll bar needs no special handling among the buttons, since the template takes the
    // record kind from the class.
    RegisterScreenControl<CUIControlScrollBarInventoryGround>("CUIControlScrollBarInventoryGround");
    RegisterScreenControl<CUIControlButtonWorldMapMap>("CUIControlButtonWorldMapMap");
    RegisterScreenControl<CUIControlButtonWorldMapDone>("CUIControlButtonWorldMapDone");
    RegisterScreenControl<CUIControlButtonWorldMapScroll>("CUIControlButtonWorldMapScroll");
}
