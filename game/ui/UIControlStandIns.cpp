// The screens' stand-in control classes (see UIControlStandIns.h) and their creators.
#include "UIControlStandIns.h"

#include "CreateUIControl.h"
#include "CScreenInventoryControls.h"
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
    RegisterStandIn<CUIControlButtonCharacterLevelUpControl126>("CUIControlButtonCharacterLevelUpControl126");
    RegisterStandIn<CUIControlButtonCharacterPanel14Choice>("CUIControlButtonCharacterPanel14Choice");
    RegisterStandIn<CUIControlButtonCharacterPanel18Control5>("CUIControlButtonCharacterPanel18Control5");
    RegisterStandIn<CUIControlButtonCharacterPanel5Control5>("CUIControlButtonCharacterPanel5Control5");
    RegisterStandIn<CUIControlButtonCharacterPanel5Open>("CUIControlButtonCharacterPanel5Open");
    RegisterStandIn<CUIControlButtonCharacterPanel5Picture>("CUIControlButtonCharacterPanel5Picture");
    RegisterStandIn<CUIControlButtonCharacterPanel6Choice>("CUIControlButtonCharacterPanel6Choice");
    RegisterStandIn<CUIControlButtonCharacterSoundPlay>("CUIControlButtonCharacterSoundPlay");
    RegisterStandIn<CUIControlButtonCharacterSpell>("CUIControlButtonCharacterSpell");
    RegisterStandIn<CUIControlScrollBarCharacterHatedRace>("CUIControlScrollBarCharacterHatedRace");
    RegisterStandIn<CUIControlScrollBarCharacterLevelUp2>("CUIControlScrollBarCharacterLevelUp2");
    RegisterStandIn<CUIControlScrollBarCharacterLevelUp>("CUIControlScrollBarCharacterLevelUp");
    RegisterStandIn<CUIControlScrollBarCharacterPanel7>("CUIControlScrollBarCharacterPanel7");
    RegisterStandIn<CUIControlScrollBarCharacterProf>("CUIControlScrollBarCharacterProf");
    RegisterStandIn<CUIControlTextDisplayCharacterExport>("CUIControlTextDisplayCharacterExport");
    RegisterStandIn<CUIControlTextDisplayCharacterPortraits>("CUIControlTextDisplayCharacterPortraits");
    RegisterStandIn<CUIControlTextDisplayCharacterScripts>("CUIControlTextDisplayCharacterScripts");
    RegisterStandIn<CUIControlTextDisplayCharacterSounds>("CUIControlTextDisplayCharacterSounds");
    RegisterStandIn<CUIControlButtonInventoryItemIcon>("CUIControlButtonInventoryItemIcon");
    RegisterStandIn<CUIControlButtonInventoryItemPicture>("CUIControlButtonInventoryItemPicture");
    RegisterStandIn<CUIControlButtonInventoryPortrait>("CUIControlButtonInventoryPortrait");
    RegisterStandIn<CUIControlButtonInventorySlot>("CUIControlButtonInventorySlot");
    RegisterStandIn<CUIControlButtonJournalPopup>("CUIControlButtonJournalPopup");
    RegisterStandIn<CUIControlButtonMapArea>("CUIControlButtonMapArea");
    RegisterStandIn<CUIControlButtonMapNoteCancel>("CUIControlButtonMapNoteCancel");
    RegisterStandIn<CUIControlButtonMapNoteDelete>("CUIControlButtonMapNoteDelete");
    RegisterStandIn<CUIControlButtonMapNoteDone>("CUIControlButtonMapNoteDone");
    RegisterStandIn<CUIControlButtonMapNoteFlag>("CUIControlButtonMapNoteFlag");
    RegisterStandIn<CUIControlButtonMapNote>("CUIControlButtonMapNote");
    RegisterStandIn<CUIControlButtonMapNotes>("CUIControlButtonMapNotes");
    RegisterStandIn<CUIControlButtonMapPopup>("CUIControlButtonMapPopup");
    RegisterStandIn<CUIControlButtonMapWorld>("CUIControlButtonMapWorld");
    RegisterStandIn<CUIControlButtonPriestSpellDone>("CUIControlButtonPriestSpellDone");
    RegisterStandIn<CUIControlButtonPriestSpellIcon>("CUIControlButtonPriestSpellIcon");
    RegisterStandIn<CUIControlButtonPriestSpellLevel>("CUIControlButtonPriestSpellLevel");
    RegisterStandIn<CUIControlButtonPriestSpellMemorized>("CUIControlButtonPriestSpellMemorized");
    RegisterStandIn<CUIControlButtonPriestSpellPopup>("CUIControlButtonPriestSpellPopup");
    RegisterStandIn<CUIControlButtonWizSpellDone>("CUIControlButtonWizSpellDone");
    RegisterStandIn<CUIControlButtonWizSpellIcon>("CUIControlButtonWizSpellIcon");
    RegisterStandIn<CUIControlButtonWizSpellLevel>("CUIControlButtonWizSpellLevel");
    RegisterStandIn<CUIControlButtonWizSpellMemorized>("CUIControlButtonWizSpellMemorized");
    RegisterStandIn<CUIControlButtonWizSpellPanel2Control55>("CUIControlButtonWizSpellPanel2Control55");
    RegisterStandIn<CUIControlButtonWizSpellPanel3Control6>("CUIControlButtonWizSpellPanel3Control6");
    RegisterStandIn<CUIControlButtonWizSpellPanel6Chosen>("CUIControlButtonWizSpellPanel6Chosen");
    RegisterStandIn<CUIControlButtonWizSpellPanel6Control29>("CUIControlButtonWizSpellPanel6Control29");
    RegisterStandIn<CUIControlButtonWizSpellPanel6Control8>("CUIControlButtonWizSpellPanel6Control8");
    RegisterStandIn<CUIControlButtonWizSpellPanel6Spell>("CUIControlButtonWizSpellPanel6Spell");
    RegisterStandIn<CUIControlButtonWizSpellPanel6Step>("CUIControlButtonWizSpellPanel6Step");
    RegisterStandIn<CUIControlButtonWizSpellPanel7Slot>("CUIControlButtonWizSpellPanel7Slot");
    RegisterStandIn<CUIControlButtonWizSpellPopup>("CUIControlButtonWizSpellPopup");
    RegisterStandIn<CUIControlScrollBarInventoryGround>("CUIControlScrollBarInventoryGround");
    RegisterStandIn<CUIControlScrollBarWizSpellPanel7>("CUIControlScrollBarWizSpellPanel7");
    RegisterStandIn<CUIControlTextDisplayWizSpellCondition>("CUIControlTextDisplayWizSpellCondition");
    RegisterStandIn<CUIControlTextDisplayWizSpellTarget>("CUIControlTextDisplayWizSpellTarget");
    RegisterStandIn<CUIControlButtonStoreBag>("CUIControlButtonStoreBag");
    RegisterStandIn<CUIControlButtonStoreBuySell2>("CUIControlButtonStoreBuySell2");
    RegisterStandIn<CUIControlButtonStoreBuySell3>("CUIControlButtonStoreBuySell3");
    RegisterStandIn<CUIControlButtonStoreDonate>("CUIControlButtonStoreDonate");
    RegisterStandIn<CUIControlButtonStoreDonationStep>("CUIControlButtonStoreDonationStep");
    RegisterStandIn<CUIControlButtonStoreDone>("CUIControlButtonStoreDone");
    RegisterStandIn<CUIControlButtonStoreDrink>("CUIControlButtonStoreDrink");
    RegisterStandIn<CUIControlButtonStoreFunction>("CUIControlButtonStoreFunction");
    RegisterStandIn<CUIControlButtonStoreGroupItem>("CUIControlButtonStoreGroupItem");
    RegisterStandIn<CUIControlButtonStoreIdentify>("CUIControlButtonStoreIdentify");
    RegisterStandIn<CUIControlButtonStoreItemBag>("CUIControlButtonStoreItemBag");
    RegisterStandIn<CUIControlButtonStoreItemDone>("CUIControlButtonStoreItemDone");
    RegisterStandIn<CUIControlButtonStorePanel6Control1>("CUIControlButtonStorePanel6Control1");
    RegisterStandIn<CUIControlButtonStorePanel7Control0>("CUIControlButtonStorePanel7Control0");
    RegisterStandIn<CUIControlButtonStorePanel7Control4>("CUIControlButtonStorePanel7Control4");
    RegisterStandIn<CUIControlButtonStorePopup>("CUIControlButtonStorePopup");
    RegisterStandIn<CUIControlButtonStorePortrait>("CUIControlButtonStorePortrait");
    RegisterStandIn<CUIControlButtonStoreQuantityCancel>("CUIControlButtonStoreQuantityCancel");
    RegisterStandIn<CUIControlButtonStoreQuantityDone>("CUIControlButtonStoreQuantityDone");
    RegisterStandIn<CUIControlButtonStoreQuantityIcon>("CUIControlButtonStoreQuantityIcon");
    RegisterStandIn<CUIControlButtonStoreQuantityStep>("CUIControlButtonStoreQuantityStep");
    RegisterStandIn<CUIControlButtonStoreRentRoom>("CUIControlButtonStoreRentRoom");
    RegisterStandIn<CUIControlButtonStoreSpell>("CUIControlButtonStoreSpell");
    RegisterStandIn<CUIControlButtonStoreStoreItem>("CUIControlButtonStoreStoreItem");
    RegisterStandIn<CUIControlButtonStoreTempleSpell>("CUIControlButtonStoreTempleSpell");
    RegisterStandIn<CUIControlButtonWorldMapMap>("CUIControlButtonWorldMapMap");
    RegisterStandIn<CUIControlButtonWorldMapDone>("CUIControlButtonWorldMapDone");
    RegisterStandIn<CUIControlButtonWorldMapScroll>("CUIControlButtonWorldMapScroll");
    RegisterStandIn<CUIControlEditStoreDonation>("CUIControlEditStoreDonation");
    RegisterStandIn<CUIControlEditStoreQuantity>("CUIControlEditStoreQuantity");
    RegisterStandIn<CUIControlScrollBarStoreDrinks>("CUIControlScrollBarStoreDrinks");
    RegisterStandIn<CUIControlScrollBarStoreGroupItems>("CUIControlScrollBarStoreGroupItems");
    RegisterStandIn<CUIControlScrollBarStoreIdentifyItems>("CUIControlScrollBarStoreIdentifyItems");
    RegisterStandIn<CUIControlScrollBarStoreSpells>("CUIControlScrollBarStoreSpells");
    RegisterStandIn<CUIControlScrollBarStoreStoreItems>("CUIControlScrollBarStoreStoreItems");
    RegisterStandIn<CUIControlButtonLoadPortrait>("CUIControlButtonLoadPortrait");
    RegisterStandIn<CUIControlButtonLoadScreenShot>("CUIControlButtonLoadScreenShot");
    RegisterStandIn<CUIControlButtonMoviesCredits>("CUIControlButtonMoviesCredits");
    RegisterStandIn<CUIControlButtonMoviesDone>("CUIControlButtonMoviesDone");
    RegisterStandIn<CUIControlButtonMoviesPlay>("CUIControlButtonMoviesPlay");
    RegisterStandIn<CUIControlButtonOptionsCancel>("CUIControlButtonOptionsCancel");
    RegisterStandIn<CUIControlButtonOptionsDone>("CUIControlButtonOptionsDone");
    RegisterStandIn<CUIControlButtonOptionsPopup>("CUIControlButtonOptionsPopup");
    RegisterStandIn<CUIControlButtonOptionsRadio>("CUIControlButtonOptionsRadio");
    RegisterStandIn<CUIControlButtonOptionsToggle>("CUIControlButtonOptionsToggle");
    RegisterStandIn<CUIControlButtonSavePortrait>("CUIControlButtonSavePortrait");
    RegisterStandIn<CUIControlButtonSaveScreenShot>("CUIControlButtonSaveScreenShot");
    RegisterStandIn<CUIControlSliderOptions>("CUIControlSliderOptions");
    RegisterStandIn<CUIControlTextDisplayMovies>("CUIControlTextDisplayMovies");
}
