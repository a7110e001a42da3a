// CScreenStore: the store screen.
//
// The party trades with a shop, tavern, inn, temple or bag here. The world screen opens a visit
// (CScreenWorld::StartStore), which loads the store into the screen's own copy (m_pStore) and makes
// the first service panel of the store's type the main panel; the bottom button bar switches
// between the services the store offers; the portrait column chooses the trading member; popups
// (errors, descriptions, the quantity chooser) stack over the main panel. The game goes on
// underneath (the world screen's tick runs in the timer slot).
//
// Four lists back the panels (group: the trading member's backpack or an open bag's contents;
// store: the stock; spell: a temple's cures; identify: the member's items priced for
// identification). Each entry keeps value = count x unit price; prices, totals and gold
// comparisons are computed in 64 bits and saturate at their field's limit.
//
// Threads: input, the timers' game tick, the commits and the list rebuilds run on the game-loop
// thread; the render runs on the main thread. Every change of the lists, their selections and
// tops runs under the UI manager's render lock (m_cUIManager.m_csRender), which the row drawing
// holds; the lock is recursive, so the operations take it themselves.
//
// Source files: CScreenStore.cpp (the screen, its panels and popups), _Lists (the item lists),
// _Trade (buying, selling, stealing, the quantity popup), _Services (identification, temple
// spells, drinks, rooms, donations), _Visit (opening and closing stores and bags, the bottom
// buttons, leaving, the error popup), _Panels (the panel refreshers and the information popups),
// _Rows (the drawing of the rows); the controls are in CScreenStoreControls.cpp.
#pragma once

#include "CAIObjectType.h"
#include "CKeyInfo.h"
#include "CResRef.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "STR_RES.h"
#include "afx/CPtrList.h"

class CItem;
class CStore;
class CUIPanel;
class CUIControlTextDisplay;

// One entry of a store screen list.
struct CScreenStoreItem {
    CResRef m_cResRef; // spell of a cure entry
    CItem* m_pItem = nullptr; // the item; NULL in cure entries
    BOOL m_bSelected = FALSE;
    BOOL m_bEnabled = FALSE;
    INT m_nSlot = -1; // backpack slot (0-15), stock index or cure index
    DWORD m_nValue = 0; // price of the chosen count
    DWORD m_nSingleValue = 0; // price of one unit
    DWORD m_nCount = 1; // chosen count
    DWORD m_nMaxCount = 1; // highest count that can be chosen
    DWORD m_nStoreCount = 1; // count beside the name; 0xFFFF infinite supply
};

class CScreenStore : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 91;
    static constexpr INT CSCREENSTORE_ERROR_BUTTONS = 3;
    static constexpr INT CSCREENSTORE_NUM_BOTTOMBUTTONS = 4;
    static constexpr INT PERSONAL_INVENTORY_SIZE = 16;
    static constexpr DWORD STORETYPE_STORE = 0;
    static constexpr DWORD STORETYPE_TAVERN = 1;
    static constexpr DWORD STORETYPE_INN = 2;
    static constexpr DWORD STORETYPE_TEMPLE = 3;
    static constexpr DWORD STORETYPE_CONTAINER = 4;
    static constexpr DWORD CSTOREFILEHEADER_STORETYPE_BAG = 5;
    static constexpr WORD ITEM_TYPE_BAG = 36;
    static constexpr DWORD ITEM_FLAG_STOLEN = 4;
    static constexpr DWORD NO_PANEL = 0xFFFFFFFF;
    static constexpr DWORD INFINITE_STOCK = 0xFFFF;

    // Panels of "GUISTORE".
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_PORTRAITS = 1;
    static constexpr DWORD PANEL_BUYSELL = 2;
    static constexpr DWORD PANEL_BAR_SINGLE = 3;
    static constexpr DWORD PANEL_IDENTIFY = 4;
    static constexpr DWORD PANEL_HEAL = 5;
    static constexpr DWORD PANEL_STEAL = 6;
    static constexpr DWORD PANEL_ROOMS = 7;
    static constexpr DWORD PANEL_DRINKS = 8;
    static constexpr DWORD PANEL_DONATE = 9;
    static constexpr DWORD PANEL_ERROR1 = 10;
    static constexpr DWORD PANEL_ERROR2 = 11;
    static constexpr DWORD PANEL_DESCRIPTION = 12;
    static constexpr DWORD PANEL_SPELL_DESCRIPTION = 14;
    static constexpr DWORD PANEL_BAR_MULTI = 15;
    static constexpr DWORD PANEL_QUANTITY = 16;

    CScreenStore();
    ~CScreenStore() override;

    // ---- engine slots (CScreenStore.cpp) ----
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
    void SelectCharacter(LONG nPortrait) override;
    void CleanUp() override;
    void UpdatePartyGoldStatus() override;
    void GetChatEditBoxStatus(CString& sText, LONG& nState) override;
    void SetChatEditBoxStatus(const CString& sText, LONG nState) override;

    // ---- main panel and popups (CScreenStore.cpp) ----
    void UpdateMainPanel();
    void SelectMainPanel(DWORD nPanel);
    void EnableMainPanel(BOOL bEnable);
    void EnableSidePanels(BOOL bEnable);
    void ResetMainPanel();
    void CheckEnablePortraits();
    void CheckEnableButtonBar();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    CUIPanel* GetTopPopup();
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ResetPopupPanel(DWORD nPanel);
    void UpdatePopupPanel(DWORD nPanel);
    // The id of the current main panel, NO_PANEL before the first visit.
    DWORD GetMainPanelId() const;

    // ---- item lists (CScreenStore_Lists.cpp) ----
    void GetGroupItem(INT n, CScreenStoreItem& entry);
    void GetStoreItem(INT n, CScreenStoreItem& entry);
    void GetSpellItem(INT n, CScreenStoreItem& entry);
    void GetIdentifyItem(INT n, CScreenStoreItem& entry);
    void SetGroupItemCount(INT n, DWORD nCount);
    void SetStoreItemCount(INT n, DWORD nCount);
    void SelectGroupItem(INT n, BOOL bSelected);
    void SelectStoreItem(INT n, BOOL bSelected);
    void SelectSpellItem(INT n, BOOL bSelected);
    void SelectIdentifyItem(INT n, BOOL bSelected);
    void SelectAllGroupItems(BOOL bSelected);
    void SelectAllStoreItems(BOOL bSelected);
    void SelectAllSpellItems(BOOL bSelected);
    void SelectAllIdentifyItems(BOOL bSelected);
    void SetTopGroupItem(INT nTopGroupItem);
    void SetTopStoreItem(INT nTopStoreItem);
    void SetTopSpellItem(INT nTopSpellItem);
    void SetTopIdentifyItem(INT nTopIdentifyItem);
    void SetTopDrinkItem(INT nTopDrinkItem);
    INT GetNumGroupItems() const { return m_lGroupItems.GetCount(); }
    INT GetNumStoreItems() const { return m_lStoreItems.GetCount(); }
    INT GetNumSpellItems() const { return m_lSpellItems.GetCount(); }
    INT GetNumIdentifyItems() const { return m_lIdentifyItems.GetCount(); }
    INT GetNumDrinkItems() const;
    void UpdateGroupItems();
    void UpdateStoreItems();
    void UpdateSpellItems();
    void UpdateIdentifyItems();
    void UpdateGroupCost();
    void UpdateStoreCost();
    void UpdateSpellCost();
    void UpdateIdentifyCost();
    void DestroyGroupItems(BOOL bDelete);
    void DestroyStoreItems(BOOL bDelete);
    void DestroySpellItems();
    void DestroyIdentifyItems();
    BOOL IsBuyEnabled();
    BOOL IsThiefCharacter();
    // count x unit, saturated at 0xFFFFFFFF.
    static DWORD MultiplyValue(DWORD nCount, DWORD nUnit);
    // The sum of the selected entries' values, saturated at 0x7FFFFFFF (the totals are INT).
    static INT SumSelected(const CPtrList& list);

    // ---- trading (CScreenStore_Trade.cpp) ----
    void BuyItems();
    BOOL IsSellEnabled();
    void SellItems();
    BOOL IsStealEnabled();
    void StealItems();
    void OpenQuantityPopup(INT nItem, BOOL bStoreItem);
    void UpdateQuantityPopup();
    void IncrementQuantity();
    void DecrementQuantity();
    // The quantity edit's end of input.
    void OnQuantityEdited(const CString& sText);
    // The chance (0 to 100) that one theft succeeds.
    static INT GetStealChance(INT nSkill, INT nDifficulty);

    // ---- services (CScreenStore_Services.cpp) ----
    BOOL IsIdentifyEnabled();
    void IdentifyItems();
    BOOL IsBuySpellEnabled();
    void BuySpells();
    BOOL IsSpellApplicable(SHORT nPortrait, const CResRef& cResSpell);
    void BuyDrink(INT nButton);
    BOOL IsRentRoomEnabled();
    DWORD GetRoomCost();
    void RentRoom();
    void RestInRoom();
    BOOL IsDonateEnabled();
    void Donate();
    // The donation edit's end of input.
    void OnDonationEdited(const CString& sText);

    // ---- the visit (CScreenStore_Visit.cpp) ----
    // FALSE when the visit did not start (an empty name, a store that does not load in a
    // session, a store of no known type); the screen is then as it was.
    BOOL StartStore(const CAIObjectType& proprietor, const CAIObjectType& customer, const CResRef& cResStore);
    DWORD GetFirstPanelId();
    void StopStore();
    void DeleteStore();
    // FALSE (one log line, no bag open) when the bag's store is not of type 5.
    BOOL OpenBag(const CResRef& cResBag);
    void CloseBag(BOOL bWriteBack);
    CStore* GetBag() const { return m_pBag; }
    CStore* GetStore() const { return m_pStore; }
    BOOL IsCharacterAvailable(SHORT nPortrait);
    BOOL IsSelectedCharacterOwned();
    DWORD GetBottomButtonPanel(INT nButtonIndex);
    WORD GetBottomButtonSequence(INT nButtonIndex);
    STRREF GetBottomButtonStrRef(INT nButtonIndex);
    void GetStoreArtResRef(CResRef& cResRef);
    BOOL CanLeaveStore();
    void LeaveStore();
    void LeaveToWorld();
    void OnErrorButtonClick(INT nButton);
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    // An error message: kind 2, the text, button 0 "done", popup 10.
    void ShowError(STRREF strText);
    void OnPopupDone();
    void OnPopupCancel();
    BOOL CheckTopPopup() { return TRUE; }
    void FocusChatEdit();
    // Opens a bag from the group list or the description popup and rebuilds both lists.
    void OpenBagAndRebuild(const CResRef& cResBag);
    // The close-bag button.
    void CloseBagAndRebuild();
    // The object id of the trading member (-1 beyond the party).
    LONG GetSelectedCharacterId();
    // The party gold.
    DWORD GetPartyGold();

    // ---- panel refreshers (CScreenStore_Panels.cpp) ----
    void UpdateBuySellPanel();
    void UpdateIdentifyPanel();
    void UpdateHealPanel();
    void UpdateStealPanel();
    void UpdateRoomPanel();
    void UpdateDrinkPanel();
    void UpdateDonatePanel();
    void ResetErrorPanel(DWORD nPanel);
    void ResetDescriptionPanel(DWORD nPanel);
    void ResetSpellDescriptionPanel(DWORD nPanel);

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    BYTE m_bCtrlKeyDown = 0;
    BYTE m_bShiftKeyDown = 0;
    INT m_bCapsLockKeyOn = 0;
    CUIPanel* m_pMainPanel = nullptr;
    INT m_nTopGroupItem = 0;
    CPtrList m_lGroupItems { 10 };
    INT m_nTopStoreItem = 0;
    CPtrList m_lStoreItems { 10 };
    INT m_nTopSpellItem = 0;
    CPtrList m_lSpellItems { 10 };
    INT m_nTopIdentifyItem = 0;
    CPtrList m_lIdentifyItems { 10 };
    INT m_nTopDrinkItem = 0;
    CResRef m_cResStore;
    DWORD m_dwBottomButtonPanels[CSCREENSTORE_NUM_BOTTOMBUTTONS] = { NO_PANEL, NO_PANEL, NO_PANEL, NO_PANEL };
    CStore* m_pStore = nullptr;
    CStore* m_pBag = nullptr;
    INT m_nStoreCost = 0;
    INT m_nGroupCost = 0;
    INT m_nSpellCost = 0;
    INT m_nIdentifyCost = 0;
    INT m_nRoomType = 0;
    CAIObjectType m_cAIProprietor;
    CAIObjectType m_cAICustomer;
    INT m_nDonation = 0;
    INT m_nTavernRumour = -1;
    INT m_nTempleRumour = -1;
    CScreenPopupStack m_lPopups { m_cUIManager };
    CItem* m_pDescriptionItem = nullptr;
    BOOL m_bDescriptionIsBag = FALSE;
    CResRef m_cResSpellDescription;
    CUIPanel* m_pButtonBar = nullptr;
    CUIControlTextDisplay* m_pChatDisplay = nullptr;
    INT m_nChatMessageCount = 0;
    INT m_nErrorState = 0;
    STRREF m_strErrorText = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strErrorButtonText[CSCREENSTORE_ERROR_BUTTONS] = {};
    BYTE m_nCharisma = 9;
    CVidFont m_vmFontVarnel;
    CVidFont m_vmFontStoneSml;
    CVidFont m_vmFontToolFont;
    INT m_nQuantity = -1;
    INT m_nQuantityItem = -1;
    BOOL m_bQuantityStoreItem = TRUE;
    BOOL m_bStoreOpen = FALSE;
    INT m_nSkippedBags = 0;
    // The world screen's paused flag found when a single-player bag visit began.
    BYTE m_bPausedBeforeBag = 0;
};
