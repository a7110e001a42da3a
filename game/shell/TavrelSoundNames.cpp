// The interface sound names (see the header).
#include "TavrelSoundNames.h"

// Names the interface sounds as resource references: single ones for buttons, popups, spell levels
// and pages, and two parallel tables for items that share one index. CUIControlButton spells
// "GAM_09" and "GAM_10" itself, so changing these two names leaves its presses as they were.
const CResRef g_resSoundButtonClick("GAM_09");
const CResRef g_resSoundButtonRightClick("GAM_10");
const CResRef g_resSoundPopupOpen("GAM_03");
const CResRef g_resSoundPopupClose("GAM_04");
const CResRef g_resSoundSpellLevel("GAM_05");
const CResRef g_resSoundPageTurn("GAM_06");

// The index is the item sound number and cannot be worked out from the name: the numbers are out
// of order and some repeat, as at 5, 6 and 7, which all hold GAM_18A. Entries must keep their
// places.
const CResRef g_aresItemSoundsA[NUM_ITEM_SOUNDS] = {
    CResRef("GAM_21A"), CResRef("GAM_14A"), CResRef("GAM_15A"), CResRef("GAM_16A"), CResRef("GAM_17A"),
    CResRef("GAM_18A"), CResRef("GAM_18A"), CResRef("GAM_18A"), CResRef("GAM_20A"), CResRef("GAM_22A"),
    CResRef("GAM_23A"), CResRef("GAM_38A"), CResRef("GAM_25A"), CResRef("GAM_26A"), CResRef("GAM_27A"),
    CResRef("GAM_28A"), CResRef("GAM_29A"), CResRef("GAM_30A"), CResRef("GAM_31A"), CResRef("GAM_32A"),
    CResRef("GAM_33A"), CResRef("GAM_33A"), CResRef("GAM_34A"), CResRef("GAM_36A"), CResRef("GAM_37A"),
    CResRef("GAM_24A"), CResRef("GAM_39A"), CResRef("GAM_39A"), CResRef("GAM_39A"), CResRef("GAM_40A"),
    CResRef("GAM_34A"), CResRef("GAM_41A"), CResRef("GAM_41A"), CResRef("GAM_43A"),
};

// Entry i is the partner of entry i in the A table and differs only in its last letter: index 0
// gives GAM_21A and GAM_21B. Change both tables together.
const CResRef g_aresItemSoundsB[NUM_ITEM_SOUNDS] = {
    CResRef("GAM_21B"), CResRef("GAM_14B"), CResRef("GAM_15B"), CResRef("GAM_16B"), CResRef("GAM_17B"),
    CResRef("GAM_18B"), CResRef("GAM_18B"), CResRef("GAM_18B"), CResRef("GAM_20B"), CResRef("GAM_22B"),
    CResRef("GAM_23B"), CResRef("GAM_38B"), CResRef("GAM_25B"), CResRef("GAM_26B"), CResRef("GAM_27B"),
    CResRef("GAM_28B"), CResRef("GAM_29B"), CResRef("GAM_30B"), CResRef("GAM_31B"), CResRef("GAM_32B"),
    CResRef("GAM_33B"), CResRef("GAM_33B"), CResRef("GAM_34B"), CResRef("GAM_36B"), CResRef("GAM_37B"),
    CResRef("GAM_24B"), CResRef("GAM_39B"), CResRef("GAM_39B"), CResRef("GAM_39B"), CResRef("GAM_40B"),
    CResRef("GAM_34B"), CResRef("GAM_41B"), CResRef("GAM_41B"), CResRef("GAM_43B"),
};
