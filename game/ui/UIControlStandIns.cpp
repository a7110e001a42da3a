// The screens' stand-in control classes (see UIControlStandIns.h) and their creators.
#include "UIControlStandIns.h"

#include "CreateUIControl.h"
#include "CScreenInventoryControls.h"
#include "CScreenMapControls.h"
#include "CScreenWorldMapControls.h"

namespace {
template <class T> void RegisterStandIn(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

}

void RegisterStandInUIControls()
{
    RegisterStandIn<CUIControlButtonCharacterColorPart>("CUIControlButtonCharacterColorPart");
    RegisterStandIn<CUIControlButtonCharacterColor>("CUIControlButtonCharacterColor");
    RegisterStandIn<CUIControlButtonCharacterHatedRace>("CUIControlButtonCharacterHatedRace");
    RegisterStandIn<CUIControlButtonCharacterPanel14Choice>("CUIControlButtonCharacterPanel14Choice");
    RegisterStandIn<CUIControlButtonCharacterPanel18Control5>("CUIControlButtonCharacterPanel18Control5");
    RegisterStandIn<CUIControlButtonCharacterPanel5Control5>("CUIControlButtonCharacterPanel5Control5");
    RegisterStandIn<CUIControlButtonCharacterPanel5Open>("CUIControlButtonCharacterPanel5Open");
    RegisterStandIn<CUIControlButtonCharacterPanel5Picture>("CUIControlButtonCharacterPanel5Picture");
    RegisterStandIn<CUIControlButtonCharacterPanel6Choice>("CUIControlButtonCharacterPanel6Choice");
    RegisterStandIn<CUIControlButtonCharacterSoundPlay>("CUIControlButtonCharacterSoundPlay");
    RegisterStandIn<CUIControlButtonCharacterSpell>("CUIControlButtonCharacterSpell");
    RegisterStandIn<CUIControlScrollBarCharacterHatedRace>("CUIControlScrollBarCharacterHatedRace");
    RegisterStandIn<CUIControlTextDisplayCharacterExport>("CUIControlTextDisplayCharacterExport");
    RegisterStandIn<CUIControlTextDisplayCharacterPortraits>("CUIControlTextDisplayCharacterPortraits");
    RegisterStandIn<CUIControlTextDisplayCharacterScripts>("CUIControlTextDisplayCharacterScripts");
    RegisterStandIn<CUIControlButtonInventoryItemIcon>("CUIControlButtonInventoryItemIcon");
    RegisterStandIn<CUIControlButtonInventoryItemPicture>("CUIControlButtonInventoryItemPicture");
    RegisterStandIn<CUIControlButtonInventoryPortrait>("CUIControlButtonInventoryPortrait");
    RegisterStandIn<CUIControlButtonInventorySlot>("CUIControlButtonInventorySlot");
    RegisterStandIn<CUIControlButtonJournalPopup>("CUIControlButtonJournalPopup");
    RegisterStandIn<CUIControlButtonMapAreaMap>("CUIControlButtonMapAreaMap");
    RegisterStandIn<CUIControlButtonMapNoteCancel>("CUIControlButtonMapNoteCancel");
    RegisterStandIn<CUIControlButtonMapNoteDelete>("CUIControlButtonMapNoteDelete");
    RegisterStandIn<CUIControlButtonMapNoteDone>("CUIControlButtonMapNoteDone");
    RegisterStandIn<CUIControlButtonMapNoteColor>("CUIControlButtonMapNoteColor");
    RegisterStandIn<CUIControlButtonMapNote>("CUIControlButtonMapNote");
    RegisterStandIn<CUIControlButtonMapShowNotes>("CUIControlButtonMapShowNotes");
    RegisterStandIn<CUIControlButtonMapError>("CUIControlButtonMapError");
    RegisterStandIn<CUIControlButtonMapWorld>("CUIControlButtonMapWorld");
    RegisterStandIn<CUIControlButtonWizSpellIcon>("CUIControlButtonWizSpellIcon");
    RegisterStandIn<CUIControlScrollBarInventoryGround>("CUIControlScrollBarInventoryGround");
    RegisterStandIn<CUIControlButtonWorldMapMap>("CUIControlButtonWorldMapMap");
    RegisterStandIn<CUIControlButtonWorldMapDone>("CUIControlButtonWorldMapDone");
    RegisterStandIn<CUIControlButtonWorldMapScroll>("CUIControlButtonWorldMapScroll");
    RegisterStandIn<CUIControlButtonMoviesCredits>("CUIControlButtonMoviesCredits");
    RegisterStandIn<CUIControlButtonMoviesDone>("CUIControlButtonMoviesDone");
    RegisterStandIn<CUIControlButtonMoviesPlay>("CUIControlButtonMoviesPlay");
    RegisterStandIn<CUIControlButtonOptionsCancel>("CUIControlButtonOptionsCancel");
    RegisterStandIn<CUIControlButtonOptionsDone>("CUIControlButtonOptionsDone");
    RegisterStandIn<CUIControlButtonOptionsPopup>("CUIControlButtonOptionsPopup");
    RegisterStandIn<CUIControlButtonOptionsRadio>("CUIControlButtonOptionsRadio");
    RegisterStandIn<CUIControlButtonOptionsToggle>("CUIControlButtonOptionsToggle");
    RegisterStandIn<CUIControlSliderOptions>("CUIControlSliderOptions");
    RegisterStandIn<CUIControlTextDisplayMovies>("CUIControlTextDisplayMovies");
}
