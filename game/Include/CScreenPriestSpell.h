// CScreenPriestSpell: the priest spell book ("GUIPR").
//
// The spell book of CScreenSpellBook for divine casters (cleric, druid, ranger, and a paladin
// whose kit allows it), seven levels, the memorising layout only: no erasing and no stored
// spells. Its level buttons change the page silently; known spells show only on a level the
// character has slots for; a forget or a rest without confirmation leaves the page to the
// flash's end or the next refresh.
//
// Threads: as CScreenSpellBook.
#pragma once

#include "CScreenSpellBook.h"

class CScreenPriestSpell : public CScreenSpellBook {
public:
    static constexpr INT NUM_LEVELS = 7;
    static constexpr DWORD PANEL_ERROR_1 = 4;
    static constexpr DWORD PANEL_ERROR_2 = 5;
    static constexpr DWORD CONTROL_FIRST_LEVEL = 55;
    static constexpr DWORD CONTROL_LAST_LEVEL = 61;
    static constexpr BYTE CLASS_CLERIC = 3;
    static constexpr BYTE CLASS_PALADIN = 6;
    static constexpr BYTE CLASS_DRUID = 11;
    static constexpr BYTE CLASS_RANGER = 12;
    // A paladin's kit bit that takes the priest spells away.
    static constexpr DWORD KIT_NO_PRIEST_SPELLS = 0x10;

    CScreenPriestSpell();
    ~CScreenPriestSpell() override;

    BOOL IsCaster(CGameSprite& sprite) override { return IsDivineCaster(sprite); }
    static BOOL IsDivineCaster(CGameSprite& sprite);
    DWORD GetErrorPanelId(INT nButtons) const override { return nButtons == 1 ? PANEL_ERROR_1 : PANEL_ERROR_2; }

protected:
    CResRef GetLayoutName() const override;
    void InitPanels() override;
    const CResRef& GetPageSound() const override;
    BOOL ShowsKnownSpells(INT nSlots) const override { return nSlots > 0; }
    BOOL RefreshAfterQuickForget() const override { return FALSE; }
    BOOL RefreshAfterQuickRest() const override { return FALSE; }
};
