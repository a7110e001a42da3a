// CScreenCharacter: the character record screen (engine 3, panels from "GUIREC").
//
// Shows the selected party member's record (panel 2) and hosts the popups for level-up, the
// choices of a level-up or dual-class, the statistics, biography and class description, the
// customisation pickers, the character export and the error and question popups (panels 3 to
// 24, shown one over another through the popup stack). Character generation also drives it: it
// sets the creation mode and switches here so that the level-up popup makes the first-level
// choices of the new character (whose object id the generation screen keeps).
//
// The class is split by aspect:
//   CScreenCharacter.cpp               construction, engine slots, keys, selecting a member
//   CScreenCharacter_Texts.cpp         record texts and the information text (panel 2)
//   CScreenCharacter_Lists.cpp         portrait, sound-set and export lists
//   CScreenCharacter_Resets.cpp        biography, class-description and choice popups
//   CScreenCharacter_LevelUp.cpp       level-up computation, start, completion and undo
//   CScreenCharacter_LevelUpPanel.cpp  the level-up popup's display
//   CScreenCharacter_Choices.cpp       high-level ability and mage-spell choice
//   CScreenCharacter_Popups.cpp        the popup stack, Done and Cancel, record buttons, status
//   CScreenCharacter_Statistics.cpp    the statistics popup
//   CScreenCharacter_Export.cpp        character export
//   CScreenCharacter_Errors.cpp        error and question popups, resting from the record
//   CScreenCharacter_DualClass.cpp     dual-classing and the class-change equipment check
//   CScreenCharacter_Customization.cpp portraits, sound set, colours, script and biography
//   CScreenCharacter_Controls_Choices.cpp  the chosen spells and picked abilities of the choice
//                                      controls, and the grant of the picked abilities
//
// The screen selects no display mode when it is built: the rule code's tests build it on several
// threads at once, and the display object makes its first mode on first request without a lock.
// The application selects mode 0 for it right after building it (without one the screen could
// draw nothing).
//
// Threads: input, timers and activation run on the game-loop thread, the render
// (TimerSynchronousUpdate) on the main thread. Every change of a panel, of its texts or of a
// member a render reads is made under the UI manager's render lock; party members are reached
// through the object table with exclusive access for THREAD_ASYNCH (asked again while the table
// answers SHARED or DENIED).
#pragma once

#include <memory>

#include "CKeyInfo.h"
#include "CResRef.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CTypedPtrList.h"
#include "CVidFont.h"
#include "STR_RES.h"
#include "afx/CPtrArray.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAIObjectType;
class CCreatureFileHeader;
class CDerivedStats;
class CGameSprite;
class CLevelUpAbilityEntry;
class CLevelUpAbilityList;
class CStringList;
class CUIControlBase;
class CUIControlTextDisplay;
class CUIPanel;
namespace ScreenStoreSupport {
class CObjectAccess;
}

// Keys the record screen polls.
constexpr SHORT CSCREENCHARACTER_VIRTUAL_KEYS = 91;
// Button texts kept for the error popup (only the first one or two show).
constexpr INT CSCREENCHARACTER_ERROR_BUTTONS = 3;
// Most high-level abilities picked at one level-up (the buttons of the choice popup).
constexpr INT CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL = 24;

class CScreenCharacter : public CTavrelEngine {
public:
    // Panel ids of "GUIREC".
    enum : DWORD {
        PANEL_SIDEBAR = 0,
        PANEL_PORTRAITS = 1,
        PANEL_RECORD = 2,
        PANEL_LEVELUP = 3,
        PANEL_STATISTICS = 4,
        PANEL_DUALCLASS = 5,
        PANEL_CLASS_CHOICE = 6,
        PANEL_THIEF_SKILLS = 7,
        PANEL_SPELLS = 8,
        PANEL_ERROR = 9,
        PANEL_QUESTION = 10,
        PANEL_SCRIPTS = 11,
        PANEL_BIOGRAPHY = 12,
        PANEL_EXPORT = 13,
        PANEL_UNUSED = 14,
        PANEL_PROFICIENCIES = 15,
        PANEL_HATED_RACE = 16,
        PANEL_CUSTOMIZE = 17,
        PANEL_PORTRAIT = 18,
        PANEL_PORTRAIT_LIST = 19,
        PANEL_SOUNDS = 20,
        PANEL_COLORS = 21,
        PANEL_COLOR_PICKER = 22,
        PANEL_BIOGRAPHY_EDIT = 23,
        PANEL_CLASS_DESCRIPTION = 24,
        FIRST_POPUP_PANEL = 3,
        LAST_POPUP_PANEL = 24,
    };

    // One mage spell chosen at a level-up: the spell and its level (0xFF when cleared).
    struct CChosenSpell {
        CResRef m_resRef;
        BYTE m_nLevel = 0xFF;
    };

    // Per weapon-proficiency row, the value held before the proficiency popup or a level-up
    // opened (one byte in each element).
    class CProficiencyFloor : public CPtrArray {
    public:
        BYTE GetFloor(INT nRow) const
        {
            return nRow >= 0 && nRow < GetSize()
                ? static_cast<BYTE>(reinterpret_cast<UINT_PTR>(GetAt(nRow)) & 0xFF)
                : 0;
        }
        void SetFloor(INT nRow, BYTE nValue)
        {
            if (nRow >= 0) {
                SetAtGrow(nRow, reinterpret_cast<void*>(static_cast<UINT_PTR>(nValue)));
            }
        }
    };

    // Talk-table token names of the information text and the statistics popup.
    static const CString SPELLLEVEL;
    static const CString WEAPONNAME;

    CScreenCharacter();
    ~CScreenCharacter() override;

    CScreenCharacter(const CScreenCharacter&) = delete;
    CScreenCharacter& operator=(const CScreenCharacter&) = delete;

    // ----- Engine slots (CScreenCharacter.cpp) -----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? TRUE : FALSE; }
    BOOL GetCtrlKey() override { return m_bCtrlKeyDown; }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = bDown; }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_bCapsLockKeyOn = bOn; }
    BOOL GetCapsLockKey() override { return m_bCapsLockKeyOn; }
    BOOL CheckMouseMove() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    BOOL CheckMouseLButton() override { return TRUE; }
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return CSCREENCHARACTER_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void SelectCharacter(LONG nCharacter) override;
    void OnRestButtonClick() override;
    void CleanUp() override;
    void SelectCharacterById(LONG nId) override;

    // ----- Character access (CScreenCharacter.cpp) -----
    // The object id of party member nCharacter (portrait order), INVALID_INDEX when there is none.
    static LONG GetCharacterId(LONG nCharacter);
    // The object id of the character the popups work on: the one character generation builds in
    // creation mode, else the selected party member.
    LONG GetActionCharacterId() const;
    // The character access of the popup actions: the UI manager's render lock for the whole
    // action (unless bRenderLock is FALSE), then exclusive access for THREAD_ASYNCH to character
    // nId, asked again while the table answers SHARED or DENIED; Sprite() is NULL on any other
    // answer. Both are released by the destructor (or Release), the creature first.
    class CCharacterAccess {
    public:
        CCharacterAccess(CScreenCharacter& screen, LONG nId, BOOL bRenderLock = TRUE);
        ~CCharacterAccess();
        CCharacterAccess(const CCharacterAccess&) = delete;
        CCharacterAccess& operator=(const CCharacterAccess&) = delete;
        CGameSprite* Sprite() const;
        LONG Id() const { return m_nId; }
        void Release();
        // The character only; the render lock stays held (Sprite() is then NULL).
        void ReleaseCharacter();

    private:
        CScreenCharacter& m_screen;
        LONG m_nId;
        BOOL m_bLocked;
        std::unique_ptr<ScreenStoreSupport::CObjectAccess> m_pAccess;
    };
    // The UI manager's render lock, held by every change of a panel.
    CCriticalSection& GetRenderLock() { return m_cUIManager.m_csRender; }
    // A panel or control a routine needs; a layout without it gives one log line naming panel and
    // control and NULL (the routine skips it).
    CUIPanel* GetPanelLogged(DWORD nPanel);
    CUIControlBase* GetControlLogged(DWORD nPanel, DWORD nControl);
    template <class T> T* GetControlLogged(DWORD nPanel, DWORD nControl)
    {
        return dynamic_cast<T*>(GetControlLogged(nPanel, nControl));
    }

    // ----- Record texts (CScreenCharacter_Texts.cpp) -----
    void ShowExperience(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    void ShowClassExperience(CUIControlTextDisplay* pText, const CAIObjectType& type, CDerivedStats& stats,
        DWORD dwKit, BYTE nFirstClass, BYTE nSecondClass, BYTE nShownClass, DWORD dwTitleValue, BOOL bDrained,
        CGameSprite* pSprite);
    void SetRaceLabel(CUIPanel* pPanel, BYTE nRace);
    void SetAlignmentLabel(CUIPanel* pPanel, BYTE nAlignment);
    void SetSexLabel(CUIPanel* pPanel, BYTE nSex);
    void ShowStatLine(CUIControlTextDisplay* pText, STRREF strLabel, INT nBase, INT nCurrent);
    void ShowProficiencyLine(CUIControlTextDisplay* pText, INT nCount, STRREF strLabel);
    void ShowBonusLine(CUIControlTextDisplay* pText, INT nValue, STRREF strLabel);
    void ShowStyleBonuses(CUIControlTextDisplay* pText, DWORD nStyle, INT nStars);
    static STRREF GetResistanceStrRef(WORD nStatId);
    // Refreshes panel 2; with bTop FALSE the information text keeps its scroll position.
    void UpdateMainPanel(BOOL bTop);

    // ----- Lists (CScreenCharacter_Lists.cpp) -----
    CString GetDefaultPortrait(CGameSprite* pSprite);
    void NextDefaultPortrait(CGameSprite* pSprite);
    void PreviousDefaultPortrait(CGameSprite* pSprite);
    void ResetPortraitPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdatePortraitPanel(CGameSprite* pSprite);
    void ResetPortraitListPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdatePortraitListPanel(CGameSprite* pSprite);
    void FillPortraitList(CUIPanel* pPanel, DWORD nControl, INT nSelected);
    void ResetSoundPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateSoundPanel(CGameSprite* pSprite);
    void ResetColorPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetExportPanel(CGameSprite* pSprite);
    void FillCharacterList(CUIPanel* pPanel, DWORD nControl, INT nSelected);
    BOOL IsCharacterFile(const CString& sName);

    // ----- Resets and choice popups (CScreenCharacter_Resets.cpp) -----
    void ResetBiographyPanel(CGameSprite* pSprite);
    void ResetClassDescriptionPanel(CGameSprite* pSprite);
    void ResetProficiencyPanel(CGameSprite* pSprite);
    void ResetHatedRacePanel(CGameSprite* pSprite);
    void ResetDualClassPanel(CGameSprite* pSprite);
    void UpdateDualClassPanel(CGameSprite* pSprite);
    void ResetClassChoicePanel(CGameSprite* pSprite);
    void UpdateClassChoicePanel(CGameSprite* pSprite);
    void ResetThiefSkillPanel(CGameSprite* pSprite);
    void UpdateThiefSkillPanel(CGameSprite* pSprite);
    void UpdateExportPanel(CGameSprite* pSprite);
    void UpdateProficiencyPanel(CGameSprite* pSprite);
    void UpdateHatedRacePanel(CGameSprite* pSprite);

    // ----- Level-up (CScreenCharacter_LevelUp.cpp) -----
    void ResetLevelUpPanel(CGameSprite* pSprite);
    BOOL CanLevelUp(CGameSprite* pSprite);
    void OnLevelUpButtonClick();
    void FinishLevelUp(CGameSprite* pSprite);
    // The completion after the equipment check allowed it (code 0) or its question was confirmed:
    // FinishLevelUp, the sorcerer's spell loop or the level-up flag cleared, the chosen abilities
    // given once.
    void CompleteLevelUp(CGameSprite* pSprite);
    void ToggleLevelUpInformation();
    BYTE GetProficiencyFloor(INT nRow);
    INT GetSkillFloor(BYTE nSkill);
    // The Done and Cancel branches of panels 3 and 8. OnCancelButtonClick runs OnLevelUpCancel
    // with m_bCreationMode cleared and itself makes the creation-mode switch back to generation
    // once the creature is released.
    void OnLevelUpDone(CGameSprite* pSprite);
    void OnLevelUpCancel(CGameSprite* pSprite);
    void OnSpellPanelDone(CGameSprite* pSprite);
    void OnSpellPanelCancel(CGameSprite* pSprite);
    // The creature's ten pending spell-choice bytes, indexed by mage spell level 0 to 9.
    BYTE* GetPendingSpellChoices(CGameSprite* pSprite);

    // ----- Level-up popup (CScreenCharacter_LevelUpPanel.cpp) -----
    void UpdateLevelUpPanel(CGameSprite* pSprite);

    // ----- Ability and spell choice (CScreenCharacter_Choices.cpp) -----
    void ResetSpellPanel(CGameSprite* pSprite);
    void ResetAbilityPanel(CGameSprite* pSprite);
    void UpdateSpellPanel(CGameSprite* pSprite);
    void UpdateAbilityPanel(CGameSprite* pSprite);
    BOOL IsAbilityAvailable(CGameSprite* pSprite, CLevelUpAbilityEntry* pEntry);
    BOOL HasLearnedAbility(CGameSprite* pSprite, const CResRef& cResAbility);
    INT CountLearnedAbility(CGameSprite* pSprite, const CResRef& cResAbility);
    BOOL IsAbilityChosen(const CResRef& cResAbility);
    INT CountAbilityChosen(const CResRef& cResAbility);

    // ----- Popups (CScreenCharacter_Popups.cpp) -----
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel, CGameSprite* pSprite);
    void DismissPopup(CGameSprite* pSprite);
    void ResetPopupPanel(DWORD nPanel, CGameSprite* pSprite);
    void UpdatePopupPanel(DWORD nPanel, CGameSprite* pSprite);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ShowPopupControls(DWORD nPanel, BOOL bShow);
    void EnableMainPanels(BOOL bEnable);
    BOOL IsDoneButtonClickable(CGameSprite* pSprite);
    void OnDoneButtonClick();
    void OnCancelButtonClick();
    void OnStatisticsButtonClick();
    void OnBiographyButtonClick();
    void OnClassDescriptionButtonClick();
    BOOL CanReturnToWorld();
    void OnReturnToWorldButtonClick();
    using CTavrelEngine::UpdateCharacterStatus;
    void UpdateCharacterStatus();
    void UpdateHelp(DWORD nPanel, DWORD nControl, STRREF strRef);
    void SetTopHatedRace(INT nTopHatedRace);
    INT GetNumHatedRaces() const { return m_nNumHatedRaces; }

    // ----- Statistics (CScreenCharacter_Statistics.cpp) -----
    void UpdateStatisticsPanel(CGameSprite* pSprite);
    void GetPartyKillTotals(ULONGLONG& nChapterKillsXP, ULONGLONG& nChapterKillsCount, ULONGLONG& nGameKillsXP,
        ULONGLONG& nGameKillsCount);

    // ----- Export (CScreenCharacter_Export.cpp) -----
    BOOL CanExportCharacter(CGameSprite* pSprite);
    void OnExportButtonClick();
    void OnCharacterItemSelect(INT nRow);
    // The export branch of Done (panel 13 on top, the character access held).
    void OnExportDone(CGameSprite* pSprite);
    // The final step: writes the selected character under sName; TRUE when written (the list is
    // freed and the popup closed), FALSE when refused (the popup stays).
    BOOL ExportSelectedCharacter(const CString& sName, CGameSprite* pSprite);
    // The typed name made a character file name (white space trimmed, forbidden bytes replaced,
    // device names extended, at most 8 bytes).
    static CString CleanExportName(const CString& sText, BOOL bDoubleByte);

    // ----- Error popups and rest (CScreenCharacter_Errors.cpp) -----
    void SetErrorButtonText(INT nButton, STRREF strRef);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    void ResetErrorPanel(CUIPanel* pPanel);
    void OnErrorButtonClick(INT nButton);
    // The buttons of the layout beyond the ones shown take no input (run after the popup shows).
    void DisableSpareErrorButtons(CUIPanel* pPanel);

    // ----- Dual-classing (CScreenCharacter_DualClass.cpp) -----
    BOOL CanDualClass(CGameSprite* pSprite);
    void OnDualClassButtonClick();
    void NextDualClassStep();
    void PrevDualClassStep();
    INT CheckEquipmentForClass(BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bDual, DWORD dwFlags);
    INT CheckEquipmentSlot(SHORT nSlot, BYTE nClass, BYTE nFirstClass, BYTE nSecondClass, BOOL bDual, DWORD dwFlags);
    void RemoveUnusableEquipment();
    void RemoveUnusableItem(SHORT nSlot);
    void ResetClassForDualClass(CGameSprite* pSprite, BYTE nClass);
    void ApplyDualClass(CGameSprite* pSprite, BYTE nClass);
    // The Done branches of panels 5 and 15.
    void OnDualClassDone(CGameSprite* pSprite);
    void OnProficiencyDone(CGameSprite* pSprite);

    // ----- Customisation (CScreenCharacter_Customization.cpp) -----
    void OnCustomizeButtonClick();
    void OnCustomizePortraitButtonClick();
    void OnCustomizeSoundButtonClick();
    void OnCustomizeColorButtonClick();
    void OnCustomizeScriptButtonClick();
    void OnCustomizeBiographyButtonClick();
    void OnPortraitPickerButtonClick();
    void SaveOriginalPortraits(CGameSprite* pSprite);
    void RestoreOriginalPortraits(CGameSprite* pSprite);
    void SaveOriginalSoundSet(CGameSprite* pSprite);
    void RestoreOriginalSoundSet(CGameSprite* pSprite);
    void SaveOriginalColors(CGameSprite* pSprite);
    void RestoreOriginalColors(CGameSprite* pSprite);
    void SaveOriginalScript(CGameSprite* pSprite);
    void RestoreOriginalScript(CGameSprite* pSprite);
    void ResetCustomizePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateCustomizePanel(CGameSprite* pSprite);
    void OnLargePortraitItemSelect(INT nRow);
    void OnSmallPortraitItemSelect(INT nRow);
    void OnSoundItemSelect(INT nRow);
    void PlaySoundSample();
    void ResetSoundLetter();
    INT NextSoundLetter();
    BOOL IsSoundSetSelected() const { return m_nSoundIndex >= 0; }
    void ResetScriptPanel(CUIPanel* pPanel);
    void BuildScriptList();
    void UpdateScriptPanel(CGameSprite* pSprite);
    void OnScriptItemSelect(INT nRow);
    void ResetBiographyEditPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    // The Done branches of panels 11, 17, 19, 20 and 23, with the character held by access (the
    // menu's and the biography's let it go before they tell the session).
    void OnCustomizeDone(DWORD nPanel, CCharacterAccess& access);

    // ----- Members, in declaration order -----
    CKeyInfo m_pVirtualKeys[CSCREENCHARACTER_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[CSCREENCHARACTER_VIRTUAL_KEYS] = {};
    CScreenPopupStack m_lPopupStack { m_cUIManager }; // CUIPanel*, not owned; tail = top
    INT m_nMaxProficiencyStars = 0;
    INT m_nProficiencySlots = 0;
    CProficiencyFloor m_aProficiencyFloor;
    INT m_nSkillPoints = 0;
    INT m_nSkillFloor[7] = {};
    BYTE m_nDualClass;
    INT m_nSpellChoices = 0;
    INT m_nChosenOption = 0;
    CStringList* m_pScripts;
    INT m_nScriptIndex;
    INT m_nErrorState = 0;
    STRREF m_strErrorText = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strErrorButtonText[CSCREENCHARACTER_ERROR_BUTTONS] = {};
    INT m_nCharacterIndex = -1;
    CStringList* m_pCharacters;
    INT m_nTopHatedRace = 0;
    SHORT m_nNumHatedRaces = 0;
    BOOL m_bCharacterValid = FALSE;
    BOOL m_bCharacterControllable = FALSE;
    INT m_nPortraitIndex = 0;
    INT m_nLargePortraitIndex = -1;
    INT m_nSmallPortraitIndex = -1;
    CStringList* m_pPortraits;
    INT m_nSoundIndex = -1;
    INT m_nSoundLetter = 'a';
    BYTE m_nColorRange = 0;
    CResRef m_resRefOriginalSmallPortrait;
    CResRef m_resRefOriginalLargePortrait;
    BYTE m_nOriginalColors[7] = {};
    CString m_sOriginalScript;
    CResRef m_resRefSmallPortrait;
    CResRef m_resRefLargePortrait;
    WORD m_nDualClassKit = 0x4000;
    CStringList* m_pSounds;
    CResRef m_resRefOriginalSoundSet;
    CCreatureFileHeader* m_pTempBaseStats;
    CDerivedStats* m_pTempDerivedStats;
    INT m_nTempConHPBonus;
    CVidFont m_cVidFont;
    CVidFont m_cVidFontSmall;
    CVidFont m_cVidFontTip;
    BYTE m_bCreationMode;
    BYTE m_nCreationProficiencySlots = 0;
    WORD m_nCreationSkillPoints = 0;
    CTypedPtrList<CPtrList, CResRef*> m_lSpellChoices { 10 };
    SHORT m_nSpellsChosen;
    BYTE m_nSpellLevel;
    WORD m_nProficiencyRow = 8;
    BYTE m_nSkillRow = 0;
    BYTE m_nMaxSkillRow = 0;
    BOOL m_bShiftKeyDown = FALSE;
    BOOL m_bCapsLockKeyOn = FALSE;
    BYTE m_bCtrlKeyDown;
    CString m_sExportName;
    INT m_nSorcererOldLevel = 0;
    BOOL m_bRegainedOriginalClass = FALSE;
    CChosenSpell m_aChosenSpells[9];
    BOOL m_bLevelUpSummaryShown;
    CStringList* m_szCharInfoStorage;
    INT m_nMageSpellsBefore[9] = {};
    INT m_nPriestSpellsBefore[7] = {};
    INT m_nSpellPanelMode;
    BOOL m_bAbilitiesChosen = FALSE;
    INT m_nAbilitiesToChoose = 0;
    BYTE m_nAbilityLevel;
    CLevelUpAbilityList* m_pAbilities;
    BYTE m_nSelectedAbilities[CSCREENCHARACTER_MAX_ABILITIES_PER_LEVEL] = {};
    BYTE m_nSelectedAbilityInd;

    // ---- level-up ----
    // The abilities picked in the ability popup are given to the creature: "GA" ones learned,
    // "AP" ones cast on it, each with its learned-ability marker (CScreenCharacter_Controls_Choices.cpp).
    void AddChosenAbilities(CGameSprite* pSprite);
    // ---- texts ----
    // Controls a layout may lack (one log line names panel and control, the control is skipped):
    // a label's text or highlight, a button's enabled state, a control's active state, and both
    // its active and inactive-render states (shown or hidden).
    void SetLabelLogged(CUIPanel* pPanel, DWORD nControl, const CString& sText);
    void SetLabelHighlightLogged(CUIPanel* pPanel, DWORD nControl, BOOL bHighlight);
    void EnableButtonLogged(DWORD nPanel, DWORD nControl, BOOL bEnabled);
    void ActivateControlLogged(DWORD nPanel, DWORD nControl, BOOL bActive);
    void ShowControlLogged(DWORD nPanel, DWORD nControl, BOOL bShow);
    // One number formatted ("%d", "%d%%" ...).
    static CString FormatNumber(const char* szFormat, INT nValue);
    // The name the record shows: the custom name when the long-name strref is -1, else its text.
    static CString GetCharacterName(CGameSprite* pSprite);
    // The class text of the record's labels (class, kit and creature flags).
    static CString GetClassDescriptionText(CGameSprite* pSprite);
    // Lines the information texts share: the attacks ("3/2"; bReduced counts half attacks), the
    // reputation with its name, and the saves heading with the five save lines.
    void ShowAttacksLine(CUIControlTextDisplay* pText, INT nAttacks, BOOL bReduced);
    void ShowReputationLine(CUIControlTextDisplay* pText);
    void ShowSaveLines(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    // The parts of UpdateMainPanel: the labels, the information text and its groups of lines.
    void UpdateMainPanelLabels(CUIPanel* pPanel, CGameSprite* pSprite);
    void ShowInformationText(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    void ShowCombatLines(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    void ShowClassPowerLines(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    void ShowAbilityBonusLines(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    // The parts of UpdateLevelUpPanel: the thief-skill lines and the two scroll bars.
    void UpdateLevelUpSkillLines(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateLevelUpScrollBars();
    // ---- Lists, resets and choices ----
    // Label nControl of panel nPanel shows the formatted text; a layout without the label gives
    // one log line and nothing more.
    void SetLabelLogged(DWORD nPanel, DWORD nControl, const char* szFormat, ...);
    // ---- record choices (CScreenCharacter_Controls_Choices.cpp) ----
    // The spell in the first free one of the nine chosen-spell slots (nothing when all are used);
    // the first slot of that spell emptied (nothing when there is none).
    void AddChosenSpell(const CResRef& cResSpell, BYTE nLevel);
    void RemoveChosenSpell(const CResRef& cResSpell);
    // Appends a picked ability index (at most 24: more is an assertion and not kept); takes the
    // first pick of that index back, moving the later picks down (none left: an assertion).
    void AddSelectedAbility(BYTE nIndex);
    void RemoveSelectedAbility(BYTE nIndex);
    // ---- dual-classing ----
    // May the character dual-class into nClass: the class pair allowed, the alignment allowed for
    // the class, and every base ability at least the class's minimum (the class popup's buttons
    // and the dual-class button's test).
    BOOL IsDualClassTargetAllowed(CGameSprite* pSprite, BYTE nClass);
    // The class that button nButton (1 to 6) of the class popup offers (0 for another button).
    static BYTE GetClassChoiceClass(DWORD nButton);
    // The animation of the creature's new class group, rebuilt in place and sent to the others.
    void ChangeDualClassAnimation(CGameSprite* pSprite);
};
