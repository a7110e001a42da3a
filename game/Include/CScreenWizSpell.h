// CScreenWizSpell: the mage spell book ("GUIMG").
//
// The spell book of CScreenSpellBook for arcane casters (mage, sorcerer, bard), nine levels. Its
// own share: the layout of the sorcerer (panel 8, no slots, "spells left n/m"), erasing a known
// spell from the book, and the two contingency panels: the one that spells which store other
// spells open through StartContingency (panel 6) and the list of the stored ones with their
// dispel buttons (panel 7).
//
// Threads: as CScreenSpellBook.
#pragma once

#include "CScreenSpellBook.h"
#include "afx/CPtrList.h"

class CContingency;

class CScreenWizSpell : public CScreenSpellBook {
public:
    static constexpr INT NUM_LEVELS = 9;
    static constexpr DWORD PANEL_CONTINGENCY = 6;
    static constexpr DWORD PANEL_REVIEW = 7;
    static constexpr DWORD PANEL_SORCERER = 8;
    static constexpr DWORD PANEL_ERROR_1 = 100;
    static constexpr DWORD PANEL_ERROR_2 = 101;
    static constexpr DWORD CONTROL_CONTINGENCIES = 55;
    static constexpr DWORD CONTROL_FIRST_LEVEL = 56;
    static constexpr DWORD CONTROL_LAST_LEVEL = 64;
    static constexpr DWORD CONTROL_INFO_ERASE = 6;
    static constexpr DWORD LABEL_SPELLS_LEFT = 0x10000040;
    static constexpr BYTE CLASS_MAGE = 1;
    static constexpr BYTE CLASS_BARD = 5;
    static constexpr BYTE CLASS_SORCERER = 19;

    // Message states of the mage book beyond those of both books.
    static constexpr INT ERROR_CANCEL_CONTINGENCY = 3;
    static constexpr INT ERROR_DISPEL = 4;
    static constexpr INT ERROR_ERASE = 5;

    CScreenWizSpell();
    ~CScreenWizSpell() override;

    void EngineActivated() override;
    void CleanUp() override;

    DWORD GetMainPanelId() override;
    BOOL IsCaster(CGameSprite& sprite) override { return IsArcaneCaster(sprite); }
    static BOOL IsArcaneCaster(CGameSprite& sprite);
    // Page n with the page sound when n is a page.
    void GoToSpellLevel(INT nLevel);
    void OnSpellSlotRightClick(DWORD nControlId, const CResRef& cResSpell) override;
    void UpdateSpellInfoPanel(CUIPanel* pPanel) override;
    // The Erase button of the information popup.
    void OnEraseButtonClick();
    // The known spell (with its memorised copies of the page's level and its quick slots) gone.
    void EraseSpell(CGameSprite* pSprite, const CResRef& cResSpell);
    // TRUE when the character holds a contingency made in the book.
    static BOOL HasBookContingency(CGameSprite& sprite);

    // The popups of the mage book.
    void ResetPopupPanel(DWORD nPanel) override;
    void ActivatePopupPanel(DWORD nPanel) override;
    BOOL IsDoneButtonClickable() override;
    void OnDoneButtonClick() override;
    void OnCancelButtonClick() override;
    DWORD GetErrorPanelId(INT nButtons) const override { return nButtons == 1 ? PANEL_ERROR_1 : PANEL_ERROR_2; }

    // The selection mode in which the player picks spells for a creature (contingencies and
    // sequencers): at most nMaxLevel levels (at most 9) and nSpells spells (at most 3), the mode and
    // the spell that asked. The active screen is remembered and the book switches to itself.
    // TEMPORARY (the spell books, area map, store and load/save controls issue): the least form
    // keeps the values and switches; the panel that offers the choice comes with the real screen.
    void StartContingency(BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const CString& sSourceSpell);

    static constexpr BYTE MAX_CONTINGENCY_LEVELS = 9;
    static constexpr BYTE MAX_CONTINGENCY_SPELLS = 3;

    // ---- members of the mage book ----
    // TRUE: the memorising layout (panel 2); FALSE: the sorcerer's (panel 8).
    std::atomic<BOOL> m_bMemorizeBook { TRUE };
    BOOL m_bOwnCharacter = FALSE;
    DWORD m_nInfoControlId = 0;
    BOOL m_bSilentCancel = FALSE;
    BYTE m_nContingencyMaxLevel = MAX_CONTINGENCY_LEVELS;
    BYTE m_nContingencySpells = MAX_CONTINGENCY_SPELLS;
    SHORT m_nContingencyMode = 0;
    CString m_resSourceSpell;
    CEngine* m_pReturnEngine = nullptr;

protected:
    CResRef GetLayoutName() const override;
    void InitPanels() override;
    const CResRef& GetPageSound() const override;
    BOOL UpdateLayout(CGameSprite& sprite, BOOL bCaster) override;
    BOOL ShowsKnownSpells(INT /*nSlots*/) const override { return TRUE; }
    BOOL IgnoresSlotClicks() const override { return !m_bMemorizeBook.load(); }
    BOOL RefreshAfterQuickForget() const override { return TRUE; }
    BOOL RefreshAfterQuickRest() const override { return TRUE; }
    void SetOwnCharacter(BOOL bOwn) override { m_bOwnCharacter = bOwn; }
    BOOL OnErrorStateButton(INT nState, INT nButton, CGameSprite& sprite) override;
};
