// CScreenInventory: the inventory screen.
//
// Shows one party member at a time (the selected portrait): its equipment, quick slots, backpack
// and the ground pile at its feet, its name, armour class, hit points, gold and encumbrance, and
// moves items between them through the item held on the mouse cursor (m_pTempItem, owned by the
// screen while it is carried). The game goes on underneath: the timer runs the world screen's
// tick; a single-player game is paused while the screen is up.
//
// Threads: input, timers and screen changes run on the game-loop thread, rendering on the main
// thread. Ground piles are looked up and made only on the game-loop thread; the slots' renders
// read the cached pile ids (relaxed atomics) and draw nothing for -1 or an unchecked portrait.
// Moves, popup changes and main-panel refreshes after a selection take the manager's render lock.
#pragma once

#include <atomic>

#include "CKeyInfo.h"
#include "CResRef.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"

class CGameSprite;
class CItem;
class CUIPanel;

class CScreenInventory : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 91;
    static constexpr INT PERSONAL_INVENTORY_SIZE = 16;
    static constexpr INT ERROR_BUTTONS = 3;
    static constexpr INT MAX_CHARACTERS = 6;

    // Panels of "GUIINV".
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_RIGHT = 1;
    static constexpr DWORD PANEL_MAIN = 2;
    // Main-panel controls the screen itself uses.
    static constexpr DWORD CONTROL_PAPER_DOLL = 50;
    static constexpr DWORD CONTROL_GROUND_SCROLL = 66;
    static constexpr DWORD CONTROL_ENCUMBRANCE = 67;
    static constexpr DWORD CONTROL_GROUND_FIRST = 68;
    static constexpr DWORD CONTROL_GROUND_LAST = 72;
    static constexpr DWORD LABEL_NAME = 0x10000032;
    static constexpr DWORD LABEL_ARMOR_CLASS = 0x10000038;
    static constexpr DWORD LABEL_HIT_POINTS = 0x10000039;
    static constexpr DWORD LABEL_MAX_HIT_POINTS = 0x1000003A;
    static constexpr DWORD LABEL_STATUS = 0x1000003F;
    static constexpr DWORD LABEL_GOLD = 0x10000040;
    static constexpr DWORD LABEL_CLASS = 0x10000042;

    // Status-line colours.
    static constexpr COLORREF STATUS_RED = 0x0000FF;
    static constexpr COLORREF STATUS_WHITE = 0xFFFFFF;

    CScreenInventory();
    ~CScreenInventory() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? 1 : 0; }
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
    void SelectCharacter(LONG nPortrait) override;
    void UpdateContainerStatus(LONG nContainer, LONG nSlot) override;
    void UpdateCharacterStatus(LONG nCharacter) override;
    void CleanUp() override;
    void SelectCharacterById(LONG nId) override;
    void UpdatePartyGoldStatus() override;

    // ---- the screen's own operations ----
    // Only while this screen is active: the text (its sound on channel 0) in the status line in
    // that colour; -1 empties the line.
    void DisplayStatusText(STRREF strref, COLORREF rgbColor);
    void UpdateCursorShape();
    // The ground pile the portrait's character may use, or -1. Looks the pile up (making one)
    // only when called on the game-loop thread (nThread THREAD_ASYNCH); elsewhere it reads the
    // cached answer (-1 when the portrait was not looked up).
    LONG GetGroundPileId(LONG nPortrait, BYTE nThread, BOOL bEvenIfDead);
    void ReleaseGroundPiles();
    void UpdateInventoryPermission();
    void EnableMainPanels(BOOL bEnable);
    void UpdateMainPanel(BOOL bClearStatus);
    // The slot control under a panel-relative point, in hit-test order (50 for the paper doll),
    // else -1.
    LONG GetSlotAtPoint(LONG x, LONG y);
    // The portrait control whose rectangle holds a screen point, among the party's, else -1.
    LONG GetPortraitAtPoint(LONG x, LONG y);
    BOOL IsWithinReach(LONG nPortrait);
    // dx² + dy² x 16 / 9 <= 512² (the vertical distance scaled by 4/3), in 64 bits.
    static BOOL IsWithinReachDistance(const CPoint& ptFrom, const CPoint& ptTo);
    BOOL IsCharacterDead(LONG nPortrait);
    // In single player with a difficulty modifier of 0 or more: 16321 in red.
    void ShowPauseWarning();
    CUIPanel* GetTopPopup();

    // ---- popups, error popup and rest (CScreenInventory_Popups.cpp) ----
    // Panels of "GUIINV" above the main panel.
    static constexpr DWORD PANEL_COLOR = 3;
    static constexpr DWORD PANEL_QUANTITY = 4;
    static constexpr DWORD PANEL_DESCRIPTION = 5;
    static constexpr DWORD PANEL_ABILITY = 6;
    static constexpr DWORD PANEL_ERROR_1 = 7;
    static constexpr DWORD PANEL_ERROR_2 = 8;
    static constexpr DWORD PANEL_ERROR_3 = 9;
    static constexpr INT COLOR_BUTTONS = 34;
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ResetPopupPanel(DWORD nPanel);
    void UpdatePopupPanel(DWORD nPanel);
    // Return and Escape: confirm or cancel the top popup.
    void OnDoneButtonClick();
    void OnCancelButtonClick();
    void OnRestButtonClick() override;
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    BOOL IsErrorButtonEnabled(INT nButton);
    void OnErrorButtonClick(INT nButton);
    void ResetErrorPanel(CUIPanel* pPanel);
    void UpdateErrorPanel(CUIPanel* pPanel);
    void ResetColorPanel(CUIPanel* pPanel);
    void IncrementQuantity();
    void DecrementQuantity();
    // Frees the old list and its records, keeps the new one (NULL allowed).
    void SetAbilityList(CPtrList* pList);
    void ResetAbilityPanel(CUIPanel* pPanel);
    void ApplyChosenAbility(CGameSprite* pSprite);
    // The identify item the character carries: the first "MISC3P" with charges that the character
    // may use, else the first usable "SCRL75"; -1 for none.
    SHORT FindIdentifyItemSlot(CGameSprite* pSprite);
    // Outside a session, or the character is controlled by this machine's player.
    static BOOL IsControlledLocally(const CGameSprite* pSprite);
    // The popup controls' refreshes.
    void UpdateQuantityPanel();
    void UpdateDescriptionPanel(BOOL bScrollToTop);
    void UpdateAbilityPanel();

    // ---- item description, identify, use and scroll copying (CScreenInventory_Description.cpp) ----
    static constexpr DWORD CONTROL_ABILITIES_BUTTON = 8;
    static constexpr DWORD CONTROL_USE_BUTTON = 9;
    void ResetDescriptionPanel(CUIPanel* pPanel);
    void UpdateDescriptionButtons();
    void SetAbilitiesButtonMode(INT nMode);
    void SetUseButtonMode(INT nMode);
    // The use button's mode of an item (5 for an item with a dialog).
    static INT GetUseButtonMode(CItem* pItem);
    BOOL IsAbilitiesButtonEnabled();
    BOOL IsUseButtonEnabled();
    void OnAbilitiesButtonClick();
    void OnUseButtonClick();
    void IdentifyWithSpell();
    void IdentifyWithItem();
    void CopyScrollToSpellBook();
    void UseItem();
    void StartSpellLearnCheck(const CResRef& cResSpell);
    void ClearSpellLearnCheck();
    // The copy's result, two ticks after it (the timer).
    void ShowSpellLearnResult();
    // The sound of an item put down ("B") or, without one, picked up ("A"); empty for neither.
    static CResRef GetItemSound(CItem* pPutDown, CItem* pPickedUp);
    void PlayItemSound(CItem* pPutDown, CItem* pPickedUp);

    // ---- item moves (CScreenInventory_Moves.cpp) ----
    // Exchanges the cursor item with the place of a slot control (wCount of a stack, 0xFFFF all;
    // bMergeStacks: a backpack exchange first tops up the backpack's partial stacks). The quick
    // buttons and the wielded weapon follow a weapon, quick-item or quiver place; a gold pile
    // left on the cursor joins the party gold. Refusals show in the status line with
    // bShowMessage.
    BOOL SwapWithSlot(DWORD nControlId, BOOL bShowMessage, WORD wCount, BOOL bMergeStacks);
    // Puts the cursor item into the backpack of party member nPortrait (an empty place when it
    // goes back to the member it came from).
    BOOL GiveToPortrait(SHORT nPortrait, BOOL bShowMessage);
    // Puts the cursor item into the place its item type calls for.
    BOOL AutoEquip();
    // The place of an item type (0 for a type outside the table).
    DWORD GetAutoEquipControl(WORD nItemType);
    // The first enabled control of nFirst..nLast whose place is empty, else the last enabled one,
    // else nLast.
    DWORD FindFreeSlotControl(DWORD nFirst, DWORD nLast);
    BOOL IsSlotEnabled(DWORD nControlId);
    static SHORT GetSlotFromControl(DWORD nControlId);
    void GetSlotItemInfo(
        DWORD nControlId, CItem*& pItem, STRREF& strName, CResRef& icon, CResRef& resRef, WORD& nCount);
    // ---- end item moves ----

    // The shown character's id (-1 beyond the party).
    LONG GetShownCharacterId();

    // ---- members, in order ----
    CItem* m_pTempItem = nullptr;
    BYTE m_nColorIndex = 0;
    BYTE m_nColorChoice = 0;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    BYTE m_bCtrlKeyDown = 0;
    CPoint m_ptMousePos;
    std::atomic<INT> m_nGroundTop { 0 };
    std::atomic<LONG> m_groundPiles[MAX_CHARACTERS];
    std::atomic<BOOL> m_bGroundPileChecked[MAX_CHARACTERS];
    INT m_nQuantity = -1;
    INT m_nPopupSlot = -1;
    CScreenPopupStack m_lPopupStack { m_cUIManager };
    INT m_nSelectedAbility = 0;
    CPtrList* m_pAbilityList = nullptr;
    INT m_nErrorState = 0;
    STRREF m_strrefErrorText = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strrefErrorButtons[ERROR_BUTTONS] = {};
    INT m_nAbilitiesButtonMode = -1;
    INT m_nUseButtonMode = -1;
    INT m_nCursorItemPortrait = -1;
    INT m_nCursorItemControl = -1;
    std::atomic<BOOL> m_bItemsEnabled { FALSE };
    CResRef m_cResSpellToLearn;
    INT m_nSpellLearnDelay = -1;
    BOOL m_bItemReturned = FALSE;
    CVidFont m_fontVarnel;
    CVidFont m_fontStoneSmall;
    CVidFont m_fontToolTip;
    CString m_strUseButtonText;
    CString m_strItemDialog;
    STRREF m_nPendingMessage = 0;
    BOOL m_bLearnFailed = FALSE;
    STRREF m_strrefLearnFailure = 0;
    BOOL m_bWasPaused = FALSE;
};
