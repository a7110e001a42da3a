// Game records of the demo data set made from JSON recipes (data/demo/records/): items (ITM),
// spells (SPL), stores (STO), dialogs (DLG), effects (EFF), biographies (BIO), area tile maps
// (WED), creatures with the names of their items (CRE), projectiles (PRO), visual-effect cells
// (VVC) and visual effects (VEF). Each recipe is a
// JSON object whose members are the record's fields, named as the record's writer names them
// without the type prefix and with a lower-case first letter ("itemType", "maxStackAmount",
// "abilities": [...]); members left out keep the writer's defaults. A member the writer does not
// know, or a value out of its field's range, refuses the recipe, so a misspelt field is noticed.
// The kind is the resource's type; the bytes come from the tkdata writers (the projectile's, the
// visual-effect cell's and the visual effect's from tkpack's CProWriter, CVvcWriter and
// CVefWriter), so each format is written in one place.
//
// The same recipe always gives the same bytes.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CRecordRecipe {
public:
    // The record of type nType (1001 WED, 1005 ITM, 1006 SPL, 1009 CRE, 1011 DLG, 1014 STO, 1015 WMP,
    // 1016 EFF, 1018 CHR, 1019 VVC, 1020 VEF, 1021 PRO, 1022 BIO) from the recipe's JSON text. FALSE with sError for another type, a recipe that is
    // no JSON object, an unknown member or a value out of range.
    static BOOL Make(
        WORD nType, const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);

    // An interface layout (CHU) whose recipe is given for a 640 x 480 screen, placed for a screen
    // of nScreenWidth x nScreenHeight by the panels' and controls' "anchor" members (side bars
    // grow taller, bottom bars move down and grow wider, controls stretch or follow the right
    // edge). Make places it for 640 x 480.
    // The creature file's slot-table word of a creature recipe's slot name ("helmet" 0, "armor" 1,
    // "shield" 2, ..., "weapon1" to "weapon4" 9 to 12, "quiver1" to "quiver4" 13 to 16, "cloak"
    // 17, "misc1" to "misc20" 18 to 37). FALSE for another name.
    static BOOL GetCreatureSlotWord(const std::string& sSlot, int& nWord);

    static BOOL MakeLayout(DWORD nScreenWidth, DWORD nScreenHeight, const std::vector<BYTE>& aRecipe,
        std::vector<BYTE>& aOut, std::string& sError);
};
