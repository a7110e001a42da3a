// The screens' stand-in control classes (see UIControlStandIns.h) and their creators.
#include "UIControlStandIns.h"

#include "CreateUIControl.h"
#include "CScreenInventoryControls.h"
#include "CScreenMapControls.h"
#include "CScreenWorldMapControls.h"

namespace {
// Registers the creator under szClass and replaces whatever the registry held for that name.
template <class T> void RegisterStandIn(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

}

// The fifteen names and classes are the same as in RegisterScreenUIControls, and so is the creator
// template. If both functions run, the later one overwrites each entry with an equal creator, so
// the order between them makes no difference. A class added to or renamed in one list should be
// checked against the other.
void RegisterStandInUIControls()
{
    RegisterStandIn<CUIControlButtonInventoryPortrait>("CUIControlButtonInventoryPortrait");
    RegisterStandIn<CUIControlButtonInventorySlot>("CUIControlButtonInventorySlot");
    RegisterStandIn<CUIControlButtonMapAreaMap>("CUIControlButtonMapAreaMap");
    RegisterStandIn<CUIControlButtonMapNoteCancel>("CUIControlButtonMapNoteCancel");
    RegisterStandIn<CUIControlButtonMapNoteDelete>("CUIControlButtonMapNoteDelete");
    RegisterStandIn<CUIControlButtonMapNoteDone>("CUIControlButtonMapNoteDone");
    RegisterStandIn<CUIControlButtonMapNoteColor>("CUIControlButtonMapNoteColor");
    RegisterStandIn<CUIControlButtonMapNote>("CUIControlButtonMapNote");
    RegisterStandIn<CUIControlButtonMapShowNotes>("CUIControlButtonMapShowNotes");
    RegisterStandIn<CUIControlButtonMapError>("CUIControlButtonMapError");
    RegisterStandIn<CUIControlButtonMapWorld>("CUIControlButtonMapWorld");
    RegisterStandIn<CUIControlScrollBarInventoryGround>("CUIControlScrollBarInventoryGround");
    RegisterStandIn<CUIControlButtonWorldMapMap>("CUIControlButtonWorldMapMap");
    RegisterStandIn<CUIControlButtonWorldMapDone>("CUIControlButtonWorldMapDone");
    RegisterStandIn<CUIControlButtonWorldMapScroll>("CUIControlButtonWorldMapScroll");
}
