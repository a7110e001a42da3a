// COmnButtonArray: the world screen's action bar, twelve buttons through which the player gives
// orders to the selected creatures. A member of the game object, built and destroyed with it.
//
// The bar is in one bar state at a time (class bars 1-20, the group bar 109, the default bar 112,
// the choice states 101-107, 111, 113, 114 and the empty bar 0); the state decides the button
// type of each button; the refresh (UpdateButtons) rebuilds the twelve CActionButton records
// from the types and the selection's leader; the clicks give orders; the button controls of the
// world screen's panel 3 draw through RenderButton and RenderIcon.
//
// Threads: the bar changes on the game-loop thread (input, the tick's creatures, messages) and
// is drawn on the main thread. Every change (SetState, UpdateButtons, the clicks, ResetState,
// RefreshState) runs under the world screen's UI-manager render lock, which the panel's drawing
// holds; lock order: the render lock, then object-table access. The choice list is the bar's
// own member and changes only under that lock.
// (COmnButtonArray.cpp: states; _Refresh.cpp; _Clicks.cpp; _Render.cpp.)
#pragma once

#include <memory>

#include "CButtonData.h"
#include "CResRef.h"
#include "CVidCell.h"
#include "PlTypes.h"

class CGameSprite;
class CUIManager;

// One button of the bar, rebuilt by the refresh from its type.
class CActionButton {
public:
    BOOL m_bVisible = FALSE;
    BOOL m_bIconButton = FALSE; // shows m_vcIcon (quick slots and choice entries)
    BOOL m_bActionFrames = FALSE; // shows a frame of "GUIBTACT"
    INT m_nFrame = -1;
    INT m_nSelectedFrame = -1;
    CVidCell m_vcIcon;
    CVidCell m_vcSecondIcon; // drawn under the icon (the quick weapons' launcher)
    // The names the two icon cells were given (a cell keeps no name the data set lacks).
    CResRef m_icon;
    CResRef m_secondIcon;
    BOOL m_bSelected = FALSE;
    BOOL m_bInUse = FALSE; // quick weapons: the leader wields this one
    INT m_nCount = 0;
    BOOL m_bDisabled = FALSE;
};

class COmnButtonArray {
public:
    static constexpr INT BUTTON_COUNT = 12;

    // Button types.
    static constexpr INT TYPE_BATTLE_SONG = 2;
    static constexpr INT TYPE_CAST_SPELL = 3;
    static constexpr INT TYPE_FIND_TRAPS = 4;
    static constexpr INT TYPE_TALK = 5;
    static constexpr INT TYPE_GUARD = 7;
    static constexpr INT TYPE_ATTACK = 8;
    static constexpr INT TYPE_SPECIAL = 10;
    static constexpr INT TYPE_STEALTH = 11;
    static constexpr INT TYPE_THIEVING = 12;
    static constexpr INT TYPE_TURN_UNDEAD = 13;
    static constexpr INT TYPE_USE_ITEM = 14;
    static constexpr INT TYPE_STOP = 15;
    static constexpr INT TYPE_QUICK_FORMATION = 16; // 16-20
    static constexpr INT TYPE_QUICK_ITEM = 21; // 21-23
    static constexpr INT TYPE_QUICK_SPELL = 24; // 24-26
    static constexpr INT TYPE_QUICK_WEAPON = 27; // 27-30
    static constexpr INT TYPE_CHOICE = 31; // 31-42
    static constexpr INT TYPE_PAGE_PREVIOUS = 43;
    static constexpr INT TYPE_PAGE_NEXT = 44;
    static constexpr INT TYPE_SECOND_GROUP = 67;
    static constexpr INT TYPE_FIRST_GROUP = 69;
    static constexpr INT TYPE_NONE = 100;

    // Bar states beside the class bars 1-20.
    static constexpr INT STATE_NONE = 0;
    static constexpr INT STATE_WEAPON_CHOICE = 101;
    static constexpr INT STATE_QUICK_SPELL_CHOICE = 102;
    static constexpr INT STATE_SPELL_CHOICE = 103;
    static constexpr INT STATE_QUICK_ITEM_CHOICE = 104;
    static constexpr INT STATE_ITEM_CHOICE = 105;
    static constexpr INT STATE_INNATE_CHOICE = 106;
    static constexpr INT STATE_FORMATION_CHOICE = 107;
    static constexpr INT STATE_GROUP = 109;
    static constexpr INT STATE_EFFECT_SPELL_CHOICE = 111;
    static constexpr INT STATE_DEFAULT = 112;
    static constexpr INT STATE_SPELL_CHOICE_GROUPS = 113;
    static constexpr INT STATE_QUICK_SPELL_CHOICE_GROUPS = 114;

    // The world screen's action-bar panel.
    static constexpr DWORD PANEL_ACTION_BAR = 3;

    COmnButtonArray();
    ~COmnButtonArray();
    COmnButtonArray(const COmnButtonArray&) = delete;
    COmnButtonArray& operator=(const COmnButtonArray&) = delete;

    // ---- states (COmnButtonArray.cpp) ----
    // Enters a bar state (a value without a layout empties the bar and sets both states to 0)
    // and refreshes the bar. bLogLine FALSE leaves out its "Logging On" line.
    BOOL SetState(INT nState, BOOL bLogLine = TRUE);
    // SetState with the saved state (the current one when the saved state is 0); then the first
    // spell group is shown again.
    void ResetState();
    // SetState with the current state, keeping the saved state.
    void RefreshState();
    // The first enabled button of that type; 255 when none.
    BYTE FindButton(INT nType);
    // Deletes the choice list and its records.
    void FreeChoiceList();
    // A new choice list from the leader: kind 1 the weapon abilities of equipment slot nIndex,
    // 2 the castable spells, 3 the usable items (or the quick item's abilities), 4 the innate
    // abilities, 5 the spell-choice effect's spells; NULL with no selection, an unreachable
    // leader or another kind.
    CButtonDataList* GetChoiceList(INT nIndex, INT nKind, BOOL bAll);
    // The layout of a class bar or of the group and default bars; FALSE for other states.
    static BOOL GetLayout(INT nState, INT aTypes[BUTTON_COUNT]);

    // ---- refresh (COmnButtonArray_Refresh.cpp) ----
    BOOL UpdateButtons();
    // Copies quick slot n of the leader (kind 1 weapon, 2 spell, 3 item). TRUE with no selection
    // (out untouched), 4 when the leader cannot be reached.
    BYTE GetQuickSlotData(BYTE n, CButtonData* pOut, INT nKind);
    BYTE GetCurrentWeaponData(CButtonData* pOut);
    // The leader's modal action (0 none, 1 battle song, 2 find traps, 3 stealth, 4 turn undead).
    BYTE GetLeaderModalState();
    // FALSE when the leader's statistics disable the button type.
    BOOL IsButtonTypeUsable(INT nType);

    // ---- clicks (COmnButtonArray_Clicks.cpp) ----
    BOOL OnLButtonPressed(INT nButton);
    BOOL OnRButtonPressed(INT nButton);
    BYTE UseQuickSlot(INT k, INT nKind);
    BYTE SetQuickSlotData(const CButtonData* pRecord, BYTE k, INT nKind);
    BOOL ReadyItemAbility(const CButtonData& record, BOOL bUse);
    BOOL ReadySpell(const CButtonData& record, BOOL bUse);
    BOOL ReadyInnateAbility(const CButtonData& record);
    BOOL ReadyEffectSpell(const CButtonData& record, BOOL bUse);

    // ---- drawing (COmnButtonArray_Render.cpp), main thread ----
    BOOL RenderButton(const POINT& pt, const RECT& rClip, BOOL bPressed, INT nButton);
    BOOL RenderIcon(const POINT& pt, const RECT& rClip, BOOL bPressed, INT nButton);
    // The button's disabled state (FALSE outside 0-11), copied by its control when it draws.
    BOOL IsButtonDisabled(INT nButton) const
    {
        return (nButton >= 0 && nButton < BUTTON_COUNT) ? m_buttons[nButton].m_bDisabled : FALSE;
    }

    // Trace hook (tests): one line per state entered and per reset and refresh asked for
    // ("COmnButtonArray::SetState <n>", "COmnButtonArray::ResetState", "COmnButtonArray::RefreshState").
    static void (*s_pfnTrace)(const char* szLine);
    // Test hook: called for every picture the drawing hands to the video layer (the image name,
    // the frame (-1 for an icon), the position, the flags, the count and whether it is forced).
    typedef void (*DRAW_HOOK)(const char* szImage, INT nFrame, INT x, INT y, DWORD dwFlags, INT nCount, BOOL bForceCount);
    static DRAW_HOOK s_pfnDrawHook;

    // Sets an icon cell's resref at the application's double size and keeps the name; the empty
    // name clears it.
    static void SetIcon(CVidCell& cell, CResRef& name, const CResRef& icon);
    // The application's double-size display setting.
    static BOOL DoubleSize();
    // The world screen's UI manager (NULL without the application or the screen).
    static CUIManager* WorldManager();
    // Holds the world screen's render lock for a scope (nothing without the screen).
    class CRenderLock {
    public:
        CRenderLock();
        ~CRenderLock();
        CRenderLock(const CRenderLock&) = delete;
        CRenderLock& operator=(const CRenderLock&) = delete;

    private:
        CUIManager* m_pManager;
    };

    CActionButton m_buttons[BUTTON_COUNT];
    INT m_buttonTypes[BUTTON_COUNT];
    INT m_nState = 0;
    INT m_nSavedState = 0;
    CVidCell m_vcButtonFrames; // "GUIWDBUT"
    CVidCell m_vcActionFrames; // "GUIBTACT"
    CVidCell m_vcHighlight; // "HIGHLGHT"
    INT m_nChoiceSlot = 0;
    INT m_nFirstEntry = 0;
    INT m_nSelectedType = TYPE_NONE;
    INT m_nSecondGroupStart = 0;
    BOOL m_bFirstGroupShown = TRUE;
    // The choice list of a choice state (NULL when none); owned.
    CButtonDataList* m_pChoiceList = nullptr;
    // The pressed button (100: none).
    DWORD m_nButtonPressed = 100;

private:
    // The leader of the selection (-1 none).
    static LONG LeaderId();
    void RefreshButton(INT n, CGameSprite* pLeader, const CString& sKey);
    void FillChoiceEntries();
    // Counts of the lists, first entry buttons and page steps of the choice states.
    INT ChoiceCount() const { return m_pChoiceList != nullptr ? m_pChoiceList->GetCount() : 0; }
    INT FirstEntryButton() const;
    BOOL LeftClickEntryList(INT nButton);
    BOOL LeftClickInnate(INT nButton);
    void LeftClickGroup(INT nButton);
    void LeftClickLeader(INT nButton);
    INT SpellChoiceState(CGameSprite* pLeader, BOOL bQuickSlot);
};
