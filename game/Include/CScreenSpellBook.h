// CScreenSpellBook: what the mage and the priest spell books have in common: the side-bar screen
// that shows the spells of the selected party member one spell level at a time, memorises known
// spells into the level's slots, forgets memorised ones, shows a spell's description and rests
// the party.
//
// The two books differ in their layout resource, their number of levels, their spell lists, who
// may use them, their message panels and a few sounds; the book of each kind answers those
// through the virtual operations below. The mage book adds the layout of the spontaneous caster,
// erasing, and the contingency panels (CScreenWizSpell).
//
// Flash: memorising plays a two-phase flash (over the known spell, then over the slot it went
// to), forgetting a one-phase one (over the slot). The main thread only advances the frames and
// repaints (UpdateFlash); when a phase ends it hands that over (m_bFlashPhaseEnded), and the next
// game-loop tick switches the phase and refreshes the page under the render lock
// (TakeFlashPhase). While a memorise or forget flash runs the book ignores mouse, keys and
// portrait selection.
//
// Threads: input, timers' asynchronous half and every page change run on the game-loop thread,
// under the UI manager's render lock where a frame could see them half done; rendering (and the
// flash's frames) on the main thread. Creatures are reached through the object table as the
// game-loop thread.
#pragma once

#include <atomic>

#include "CKeyInfo.h"
#include "CResRef.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "PartyScreenKeys.h"
#include "STR_RES.h"

class CCreatureFileKnownSpell;
class CCreatureFileMemorizedSpell;
class CGameSprite;
class CUIControlBase;
class CUIPanel;

class CScreenSpellBook : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = PartyScreenKeys::NUM_KEYS_WITH_PAGES;
    static constexpr INT ERROR_BUTTONS = 3;

    // Panels shared by both layouts.
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_RIGHT = 1;
    static constexpr DWORD PANEL_BOOK = 2;
    static constexpr DWORD PANEL_INFO = 3;
    // Controls of the book page.
    static constexpr DWORD CONTROL_PREV_LEVEL = 1;
    static constexpr DWORD CONTROL_NEXT_LEVEL = 2;
    static constexpr DWORD CONTROL_FIRST_SLOT = 3;
    static constexpr DWORD CONTROL_LAST_SLOT = 14;
    static constexpr INT NUM_SLOTS = 12;
    static constexpr DWORD CONTROL_FIRST_KNOWN = 27;
    static constexpr DWORD CONTROL_LAST_KNOWN = 50;
    static constexpr INT NUM_KNOWN = 24;
    static constexpr DWORD LABEL_NAME = 0x10000035;
    static constexpr DWORD LABEL_LEVEL = 0x10000032;
    // Controls of the information popup.
    static constexpr DWORD CONTROL_INFO_ICON = 2;
    static constexpr DWORD CONTROL_INFO_TEXT = 3;
    static constexpr DWORD CONTROL_INFO_SCROLL = 4;
    static constexpr DWORD CONTROL_INFO_DONE = 5;
    static constexpr DWORD LABEL_INFO_NAME = 0x10000000;
    // The text display of the message popups.
    static constexpr DWORD CONTROL_ERROR_TEXT = 3;

    // Message states both books know.
    static constexpr INT ERROR_REST_REFUSED = 0;
    static constexpr INT ERROR_REST = 1;
    static constexpr INT ERROR_FORGET = 2;

    // bPriest: the priest lists and the priest book's rules; nLevels the pages (9 or 7).
    CScreenSpellBook(BOOL bPriest, INT nLevels);
    ~CScreenSpellBook() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlDown = bDown ? 1 : 0; }
    BOOL GetCtrlKey() override { return m_bCtrlDown; }
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;

    // ---- screen slots ----
    void SelectCharacter(LONG nCharacter) override;
    void SelectCharacterById(LONG nId) override;
    void OnRestButtonClick() override;
    void CleanUp() override;

    // ---- the page ----
    // The main panel: the book page (2) unless a book shows another layout.
    virtual DWORD GetMainPanelId();
    // The main, side-bar, portrait (and frame) panels on or off.
    void EnableMainPanel(BOOL bEnable);
    // Fills the page from the selected character.
    virtual void UpdateMainPanel();
    // Page n (0 to the last level); other values are ignored.
    void SetSpellLevel(INT nLevel);
    // One page back or on with the book's page sound; nothing at either end.
    void PrevSpellLevel();
    void NextSpellLevel();
    // Whether this machine may change the selected character's book (m_bBookEnabled).
    virtual void CheckBookEnabled();
    // Whether the character can use this kind of book.
    virtual BOOL IsCaster(CGameSprite& sprite) = 0;
    // TRUE outside a session, in one when the local player controls the character.
    static BOOL IsControlledHere(const CGameSprite& sprite);
    // The selected character's object id (-1 for an empty party slot or no game).
    LONG GetSelectedCharacterId() const;

    // The book's lists and the level's slots (the active statistics' memorisation record; 0
    // without a memorised list for the level).
    CCreatureFileKnownSpell* GetKnownSpell(CGameSprite& sprite, INT nIndex);
    CCreatureFileMemorizedSpell* GetMemorizedSpell(CGameSprite& sprite, INT nIndex);
    INT GetSlotCount(CGameSprite& sprite);
    BOOL HasMemorizedList(CGameSprite& sprite);

    // A click on a slot (3 to 14) or a known spell (27 to 50): memorise or forget.
    virtual void OnSpellSlotClick(DWORD nControlId);
    // A right click on a button that shows a spell: the information popup.
    virtual void OnSpellSlotRightClick(DWORD nControlId, const CResRef& cResSpell);
    // Memorised entry nIndex of the page's level forgotten (the quick slots lose a use when it
    // was ready) and its slot flashed.
    void ForgetSpell(CGameSprite* pSprite, INT nIndex);

    // ---- the information popup ----
    virtual void ResetSpellInfoPanel(CUIPanel* pPanel);
    virtual void UpdateSpellInfoPanel(CUIPanel* pPanel);

    // ---- popups ----
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    virtual void ResetPopupPanel(DWORD nPanel);
    virtual void ActivatePopupPanel(DWORD nPanel);
    virtual BOOL IsDoneButtonClickable();
    virtual void OnDoneButtonClick();
    virtual void OnCancelButtonClick();
    // The message panels: one and two buttons.
    virtual DWORD GetErrorPanelId(INT nButtons) const = 0;
    void ResetErrorPanel(CUIPanel* pPanel);
    void OnErrorButtonClick(INT nButton);
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    // Opens the message panel of nButtons buttons for state nState.
    void OpenErrorPopup(INT nState, STRREF strText, STRREF strButton0, STRREF strButton1, INT nButtons);

    // ---- flash ----
    void StartForgetFlash(CUIControlBase* pControl);
    void StartMemorizeFlash(CUIControlBase* pFirst, CUIControlBase* pSecond);
    // Main thread, every frame: the next frame, and a finished phase handed over.
    void UpdateFlash();
    // Called by a slot button after it drew itself: the flash over it when it is the flashed one.
    void RenderFlash(CUIControlBase* pControl);
    // Game-loop thread: a phase handed over by UpdateFlash is switched and the page refreshed.
    void TakeFlashPhase();
    BOOL IsFlashBlocking() const { return m_bForgetFlash.load() || m_bMemorizeFlash.load(); }

    // ---- members ----
    const BOOL m_bPriestBook;
    const INT m_nLevels;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    // The page: 0 to m_nLevels - 1.
    INT m_nSpellLevel = 0;
    CVidCell m_vcFlash;
    std::atomic<CUIControlBase*> m_pFlashControl { nullptr };
    CUIControlBase* m_pFlashFirst = nullptr;
    CUIControlBase* m_pFlashSecond = nullptr;
    std::atomic<BOOL> m_bFlashing { FALSE };
    std::atomic<BOOL> m_bForgetFlash { FALSE };
    std::atomic<BOOL> m_bMemorizeFlash { FALSE };
    // A phase ended on the main thread and waits for the game loop.
    std::atomic<BOOL> m_bFlashPhaseEnded { FALSE };
    CScreenPopupStack m_lPopups { m_cUIManager };
    CResRef m_resInfoSpell;
    INT m_nErrorState = 0;
    STRREF m_strErrorText = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strErrorButtonText[ERROR_BUTTONS] = {};
    BOOL m_bBookEnabled = TRUE;
    INT m_nForgetSlot = 0;
    BYTE m_bCtrlDown = 0;
    CVidFont m_vfVarnel;
    CVidFont m_vfStoneSml;
    CVidFont m_vfToolFont;

protected:
    // The layout resource of the book.
    virtual CResRef GetLayoutName() const = 0;
    // Layout steps of the kind after loading (panel order, inactive popups).
    virtual void InitPanels() = 0;
    // The page sound of the previous and next buttons and keys.
    virtual const CResRef& GetPageSound() const = 0;
    // The kind's share of the page refresh, under the character's access and the render lock
    // (layout choice, labels, buttons of its own); FALSE for a layout without memorised slots.
    virtual BOOL UpdateLayout(CGameSprite& sprite, BOOL bCaster);
    // Told by CheckBookEnabled whether this machine controls the character.
    virtual void SetOwnCharacter(BOOL bOwn);
    // Whether known spells show on a level with nSlots slots.
    virtual BOOL ShowsKnownSpells(INT nSlots) const = 0;
    // Whether slot clicks are ignored on the current layout.
    virtual BOOL IgnoresSlotClicks() const { return FALSE; }
    // The page is refreshed at once after a forget (or a rest) that needed no confirmation.
    virtual BOOL RefreshAfterQuickForget() const = 0;
    virtual BOOL RefreshAfterQuickRest() const = 0;
    // Message states beyond 0 to 2: FALSE when the state is not the kind's.
    virtual BOOL OnErrorStateButton(INT nState, INT nButton, CGameSprite& sprite);
    // The shared forget-and-memorise branch of OnErrorButtonClick.
    void RestFromBook();
};
