// The screens' stand-in control classes (see UIControlStandIns.h) and their creators.
#include "UIControlStandIns.h"

#include "CreateUIControl.h"
#include "CScreenInventoryControls.h"
#include "CScreenWorldMapControls.h"

CUIControlButtonChapterPicture::CUIControlButtonChapterPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 1)
{
}

CUIControlButtonChapterPicture::~CUIControlButtonChapterPicture() = default;

namespace {
template <class T> void RegisterStandIn(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

}

void RegisterStandInUIControls()
{
    RegisterStandIn<CUIControlButtonChapterDone>("CUIControlButtonChapterDone");
    RegisterStandIn<CUIControlButtonChapterPicture>("CUIControlButtonChapterPicture");
    RegisterStandIn<CUIControlButtonChapterReplay>("CUIControlButtonChapterReplay");
    RegisterStandIn<CUIControlButtonCharacterBiographyClear>("CUIControlButtonCharacterBiographyClear");
    RegisterStandIn<CUIControlButtonCharacterColorPart>("CUIControlButtonCharacterColorPart");
    RegisterStandIn<CUIControlButtonCharacterColor>("CUIControlButtonCharacterColor");
    RegisterStandIn<CUIControlButtonCharacterCustomize>("CUIControlButtonCharacterCustomize");
    RegisterStandIn<CUIControlButtonCharacterHatedRace>("CUIControlButtonCharacterHatedRace");
    RegisterStandIn<CUIControlButtonCharacterLevelUpControl126>("CUIControlButtonCharacterLevelUpControl126");
    RegisterStandIn<CUIControlButtonCharacterLevelUpProfStars>("CUIControlButtonCharacterLevelUpProfStars");
    RegisterStandIn<CUIControlButtonCharacterLevelUpSkill>("CUIControlButtonCharacterLevelUpSkill");
    RegisterStandIn<CUIControlButtonCharacterLevelUpThief>("CUIControlButtonCharacterLevelUpThief");
    RegisterStandIn<CUIControlButtonCharacterMain0>("CUIControlButtonCharacterMain0");
    RegisterStandIn<CUIControlButtonCharacterMain50>("CUIControlButtonCharacterMain50");
    RegisterStandIn<CUIControlButtonCharacterPanel14Choice>("CUIControlButtonCharacterPanel14Choice");
    RegisterStandIn<CUIControlButtonCharacterPanel18Control5>("CUIControlButtonCharacterPanel18Control5");
    RegisterStandIn<CUIControlButtonCharacterPanel23Control3>("CUIControlButtonCharacterPanel23Control3");
    RegisterStandIn<CUIControlButtonCharacterPanel5Control5>("CUIControlButtonCharacterPanel5Control5");
    RegisterStandIn<CUIControlButtonCharacterPanel5Open>("CUIControlButtonCharacterPanel5Open");
    RegisterStandIn<CUIControlButtonCharacterPanel5Picture>("CUIControlButtonCharacterPanel5Picture");
    RegisterStandIn<CUIControlButtonCharacterPanel6Choice>("CUIControlButtonCharacterPanel6Choice");
    RegisterStandIn<CUIControlButtonCharacterProfPlusMinus>("CUIControlButtonCharacterProfPlusMinus");
    RegisterStandIn<CUIControlButtonCharacterProfStars>("CUIControlButtonCharacterProfStars");
    RegisterStandIn<CUIControlButtonCharacterSoundPlay>("CUIControlButtonCharacterSoundPlay");
    RegisterStandIn<CUIControlButtonCharacterSpell>("CUIControlButtonCharacterSpell");
    RegisterStandIn<CUIControlButtonCharacterThiefSkill>("CUIControlButtonCharacterThiefSkill");
    RegisterStandIn<CUIControlScrollBarCharacterHatedRace>("CUIControlScrollBarCharacterHatedRace");
    RegisterStandIn<CUIControlScrollBarCharacterLevelUp2>("CUIControlScrollBarCharacterLevelUp2");
    RegisterStandIn<CUIControlScrollBarCharacterLevelUp>("CUIControlScrollBarCharacterLevelUp");
    RegisterStandIn<CUIControlScrollBarCharacterPanel7>("CUIControlScrollBarCharacterPanel7");
    RegisterStandIn<CUIControlScrollBarCharacterProf>("CUIControlScrollBarCharacterProf");
    RegisterStandIn<CUIControlTextDisplayChapter>("CUIControlTextDisplayChapter");
    RegisterStandIn<CUIControlTextDisplayCharacterExport>("CUIControlTextDisplayCharacterExport");
    RegisterStandIn<CUIControlTextDisplayCharacterPortraits>("CUIControlTextDisplayCharacterPortraits");
    RegisterStandIn<CUIControlTextDisplayCharacterScripts>("CUIControlTextDisplayCharacterScripts");
    RegisterStandIn<CUIControlTextDisplayCharacterSounds>("CUIControlTextDisplayCharacterSounds");
    RegisterStandIn<CUIControlButtonCharGenAbilityPlusMinus>("CUIControlButtonCharGenAbilityPlusMinus");
    RegisterStandIn<CUIControlButtonCharGenColorPart>("CUIControlButtonCharGenColorPart");
    RegisterStandIn<CUIControlButtonCharGenColor>("CUIControlButtonCharGenColor");
    RegisterStandIn<CUIControlButtonCharGenHatedRace>("CUIControlButtonCharGenHatedRace");
    RegisterStandIn<CUIControlButtonCharGenMageSpell>("CUIControlButtonCharGenMageSpell");
    RegisterStandIn<CUIControlButtonCharGenPanel12Choice>("CUIControlButtonCharGenPanel12Choice");
    RegisterStandIn<CUIControlButtonCharGenPanel16Spell>("CUIControlButtonCharGenPanel16Spell");
    RegisterStandIn<CUIControlButtonCharGenPanel17Spell>("CUIControlButtonCharGenPanel17Spell");
    RegisterStandIn<CUIControlButtonCharGenPanel22Choice>("CUIControlButtonCharGenPanel22Choice");
    RegisterStandIn<CUIControlButtonCharGenPanel4Control2>("CUIControlButtonCharGenPanel4Control2");
    RegisterStandIn<CUIControlButtonCharGenPanel4Control37>("CUIControlButtonCharGenPanel4Control37");
    RegisterStandIn<CUIControlButtonCharGenPanel4Control38>("CUIControlButtonCharGenPanel4Control38");
    RegisterStandIn<CUIControlButtonCharGenPanel7Control30>("CUIControlButtonCharGenPanel7Control30");
    RegisterStandIn<CUIControlButtonCharGenProfPlusMinus>("CUIControlButtonCharGenProfPlusMinus");
    RegisterStandIn<CUIControlButtonCharGenProfStars>("CUIControlButtonCharGenProfStars");
    RegisterStandIn<CUIControlButtonCharGenThiefSkill>("CUIControlButtonCharGenThiefSkill");
    RegisterStandIn<CUIControlScrollBarCharGenHatedRace>("CUIControlScrollBarCharGenHatedRace");
    RegisterStandIn<CUIControlScrollBarCharGenPanel6>("CUIControlScrollBarCharGenPanel6");
    RegisterStandIn<CUIControlScrollBarCharGenProf>("CUIControlScrollBarCharGenProf");
    RegisterStandIn<CUIControlButtonInventoryAbilityCancel>("CUIControlButtonInventoryAbilityCancel");
    RegisterStandIn<CUIControlButtonInventoryAbility>("CUIControlButtonInventoryAbility");
    RegisterStandIn<CUIControlButtonInventoryColorPart>("CUIControlButtonInventoryColorPart");
    RegisterStandIn<CUIControlButtonInventoryColor>("CUIControlButtonInventoryColor");
    RegisterStandIn<CUIControlButtonInventoryItemAbilities>("CUIControlButtonInventoryItemAbilities");
    RegisterStandIn<CUIControlButtonInventoryItemDone>("CUIControlButtonInventoryItemDone");
    RegisterStandIn<CUIControlButtonInventoryItemIcon>("CUIControlButtonInventoryItemIcon");
    RegisterStandIn<CUIControlButtonInventoryItemOpen>("CUIControlButtonInventoryItemOpen");
    RegisterStandIn<CUIControlButtonInventoryItemPicture>("CUIControlButtonInventoryItemPicture");
    RegisterStandIn<CUIControlButtonInventoryPopup>("CUIControlButtonInventoryPopup");
    RegisterStandIn<CUIControlButtonInventoryPortrait>("CUIControlButtonInventoryPortrait");
    RegisterStandIn<CUIControlButtonInventoryRequesterCancel>("CUIControlButtonInventoryRequesterCancel");
    RegisterStandIn<CUIControlButtonInventoryRequesterDone>("CUIControlButtonInventoryRequesterDone");
    RegisterStandIn<CUIControlButtonInventoryRequesterIcon>("CUIControlButtonInventoryRequesterIcon");
    RegisterStandIn<CUIControlButtonInventoryRequesterStep>("CUIControlButtonInventoryRequesterStep");
    RegisterStandIn<CUIControlButtonInventorySlot>("CUIControlButtonInventorySlot");
    RegisterStandIn<CUIControlButtonJournalChapter>("CUIControlButtonJournalChapter");
    RegisterStandIn<CUIControlButtonJournalNotes>("CUIControlButtonJournalNotes");
    RegisterStandIn<CUIControlButtonJournalPopup>("CUIControlButtonJournalPopup");
    RegisterStandIn<CUIControlButtonJournalSection>("CUIControlButtonJournalSection");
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
    RegisterStandIn<CUIControlEditInventoryQuantity>("CUIControlEditInventoryQuantity");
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
