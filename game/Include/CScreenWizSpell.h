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

#include <utility>
#include <vector>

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

    // ---- the contingency panel (CScreenWizSpell_Contingency.cpp) ----
    // The entry point of the spells that store spells: at most nMaxLevel levels (1 to 9) and
    // nSpells spells (1 to 3), the mode (2 a sequence, 1 a contingency with its target fixed to
    // the first target row, else a contingency) and the spell that asked. The active screen is
    // remembered, the book selected and panel 6 opened.
    void StartContingency(BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const CString& sSourceSpell);
    void ResetContingencyPanel(CUIPanel* pPanel);
    void UpdateContingencyPanel(CUIPanel* pPanel);
    BOOL IsContingencyDoneClickable();
    void OnContingencyDone();
    void OnContingencyCancel();
    // The chosen spells made ready again, the panel closed (with the message popup above it when
    // bTwice) and the screen that asked selected again.
    void CancelContingency(BOOL bTwice);
    void ReturnFromContingency();
    void SelectCondition(INT nRow);
    void SelectTarget(INT nRow);
    BOOL AddChosenSpell(const CResRef& cResSpell);
    BOOL RemoveChosenSpell(INT nSlot);
    void UseCandidateSpell(const CResRef& cResSpell, BOOL bRestore);
    void RefreshCandidates();
    void BuildCandidateList(BOOL bPriest, INT nLevel);
    BOOL IsContingencySpellAllowed(INT nLevel, const CResRef& cResSpell);
    // Whether level index nLevel of the list offers memorised spells.
    BOOL IsContingencyLevelUsable(CGameSprite& sprite, INT nLevel, BOOL bPriest);
    void NextContingencyLevel();
    void PrevContingencyLevel();
    // A candidate button: an arrow moves the list by 9, a spell is chosen.
    void OnCandidateClick(INT nArrow, const CResRef& cResSpell);
    void OnChosenSpellClick(INT nSlot, const CResRef& cResSpell);
    // The mage/priest toggle and the level buttons: the list built again from its top.
    void OnPriestToggle();
    void OnContingencyLevelButton(DWORD nControlId);

    // ---- the review panel (CScreenWizSpell_Review.cpp) ----
    void ResetReviewPanel(CUIPanel* pPanel);
    void UpdateReviewPanel(CUIPanel* pPanel);
    // The scroll bar: a new top (kept in range by the refresh).
    void SetReviewTop(INT nTop);
    void OnDispelButtonClick(INT nRow);
    // The contingency at m_posDispel taken off the character.
    void DispelContingency(CGameSprite& sprite);
    // The book-made contingency shown in row nRow (after m_nTopItem such ones), NULL when none.
    static POSITION FindReviewRecord(CGameSprite& sprite, INT nTop, INT nRow);

    static constexpr BYTE MAX_CONTINGENCY_LEVELS = 9;
    static constexpr BYTE MAX_CONTINGENCY_SPELLS = 3;
    static constexpr BYTE PRIEST_CONTINGENCY_LEVELS = 7;
    static constexpr INT NUM_CANDIDATES = 11;
    static constexpr INT CANDIDATE_STEP = 9;
    static constexpr INT NUM_REVIEW_ROWS = 5;

    // One spell the panel offers: a memorised spell of the level and its ready copies.
    struct CANDIDATE_ENTRY {
        CResRef m_resSpell;
        WORD m_nCount;
    };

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
    CResRef m_resChosenSpell1;
    CResRef m_resChosenSpell2;
    CResRef m_resChosenSpell3;
    INT m_nCondition = -1;
    INT m_nTarget = -1;
    BYTE m_nContingencyLevel = 0;
    BYTE m_bPriestList = FALSE;
    WORD m_nTopItem = 0;
    WORD m_nContingencyCount = 0;
    std::vector<CANDIDATE_ENTRY> m_lCandidates;
    // The listed rows of the two lists: (row, the item's position).
    std::vector<std::pair<INT, POSITION>> m_aConditionItems;
    std::vector<std::pair<INT, POSITION>> m_aTargetItems;
    POSITION m_posDispel = NULL;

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
