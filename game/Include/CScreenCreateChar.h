// CScreenCreateChar: the character generation screen (engine 4, panels from "GUICG").
//
// The player builds a new party member in eight steps (gender and portrait, race, class,
// alignment, abilities, skills, colours and sound set, name), each step opening one or more popup
// panels over the main panel; the creature under construction is an ordinary CGameSprite made
// from "CHARBASE" and reached only by its object id through the object handle table. Accept
// commits it to its party slot and leaves the screen the way it was entered.
//
// The class is split by aspect:
//   CScreenCreateChar.cpp                 construction, engine slots, popup stack, start and end
//   CScreenCreateChar_MainPanel.cpp       the main panel's refresh and summary text
//   CScreenCreateChar_Navigation.cpp      step, back and import buttons, cancelling
//   CScreenCreateChar_RulePasses.cpp      the rule passes applied to the new creature
//   CScreenCreateChar_Lists.cpp           list selections, sound samples, small helpers
//   CScreenCreateChar_Done.cpp            popup completion (Done)
//   CScreenCreateChar_Accept.cpp          committing the character to the party
//   CScreenCreateChar_Controls.cpp        the screen's control classes
//   CScreenCreateChar_Abilities.cpp       the ability roll and the abilities popup
//   CScreenCreateChar_Identity.cpp        the gender, race, class, alignment, mage school and
//                                         hated race popups
//   CScreenCreateChar_IdentityControls.cpp the identity choice buttons
//   CScreenCreateChar_PointControls.cpp   the ability, skill, proficiency and hated-race rows
//   CScreenCreateChar_Skills.cpp          the thief-skill and proficiency popups
//   CScreenCreateChar_Experience.cpp      the starting experience and the level-up pass
//   CScreenCreateChar_Spells.cpp          the spell learning popup and the automatic spell choice
//   CScreenCreateChar_SpellControls.cpp   the spell choice buttons
//   CScreenCreateChar_Appearance.cpp      the name, portrait, colour, sound-set and biography panels
//   CScreenCreateChar_ColorControls.cpp   the colour buttons and the paper doll
//   CScreenCreateChar_Import.cpp          importing a character: band, cap, resume step
//   CScreenCreateChar_ImportPanels.cpp    the import, export, import-source and kit popups
//
// Threads: input handlers, timers and screen changes run on the game-loop thread, the render on
// the main thread. A handler that changes the creature holds the UI manager's render lock and
// exclusive access to the creature (THREAD_ASYNCH); renders read with shared access
// (THREAD_SYNCH).
#pragma once

#include "C2DArray.h"
#include "CImportGame.h"
#include "CKeyInfo.h"
#include "CResRef.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CTypedPtrList.h"
#include "CVidFont.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAIObjectType;
class CDerivedStats;
class CGameSprite;
class CStringList;
class CUIControlBase;
class CUIControlTextDisplay;
class CSingleLock;
class CUIPanel;
class CCreatureFileHeader;
class CRuleTables;
class CSpell;

// Keys the generation screen polls.
constexpr SHORT CSCREENCREATECHAR_VIRTUAL_KEYS = 91;

class CScreenCreateChar : public CTavrelEngine {
public:
    // Panel ids of "GUICG".
    enum : DWORD {
        PANEL_MAIN = 0,
        PANEL_GENDER = 1,
        PANEL_CLASS = 2,
        PANEL_ALIGNMENT = 3,
        PANEL_ABILITIES = 4,
        PANEL_NAME = 5,
        PANEL_THIEF_SKILLS = 6,
        PANEL_LEARN_MAGE_SPELLS = 7,
        PANEL_RACE = 8,
        PANEL_PROFICIENCIES = 9,
        PANEL_MULTICLASS = 10,
        PANEL_APPEARANCE = 11,
        PANEL_MAGE_SCHOOL = 12,
        PANEL_COLORS = 13,
        PANEL_COLOR_PICKER = 14,
        PANEL_HATED_RACE = 15,
        PANEL_MEMORIZE_MAGE = 16,
        PANEL_MEMORIZE_PRIEST = 17,
        PANEL_CUSTOM_PORTRAIT = 18,
        PANEL_SOUND_SET = 19,
        PANEL_IMPORT = 20,
        PANEL_EXPORT = 21,
        PANEL_KIT = 22,
        PANEL_BIOGRAPHY = 23,
        PANEL_IMPORT_SOURCE = 24,
        NUM_POPUP_PANELS = 24,
    };

    // Main-panel control ids.
    enum : DWORD {
        MAIN_FIRST_STEP = 0, // step buttons 0 to 7
        MAIN_ACCEPT = 8,
        MAIN_SUMMARY = 9,
        MAIN_SUMMARY_SCROLL = 10,
        MAIN_BACK = 11,
        MAIN_PORTRAIT = 12,
        MAIN_IMPORT = 13,
        MAIN_CANCEL = 15,
        MAIN_BIOGRAPHY = 16,
    };

    // Caller modes of StartCreateChar (m_nEngineState).
    enum : INT {
        STATE_IDLE = 0,
        STATE_NEW_GAME = 1,
        STATE_MULTIPLAYER_NEW = 2,
        STATE_MULTIPLAYER_LOBBY = 3,
        STATE_EXPORT_ONLY = 4,
    };

    static constexpr INT NUM_STEPS = 8;
    static constexpr DWORD STARTING_EXPERIENCE = 89000;
    static constexpr DWORD EXPANSION_STARTING_EXPERIENCE = 2500000;
    static constexpr STRREF BIOGRAPHY_STRREF_BASE = 62016;
    static constexpr DWORD NO_KIT = 0x4000;

    CScreenCreateChar();
    ~CScreenCreateChar() override;

    CScreenCreateChar(const CScreenCreateChar&) = delete;
    CScreenCreateChar& operator=(const CScreenCreateChar&) = delete;

    // ----- Engine slots -----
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
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = bDown ? TRUE : FALSE; }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckAltKey() override { return TRUE; }
    void SetAltKey(BOOL bDown) override { m_bAltKeyDown = bDown ? TRUE : FALSE; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_bCapsLockKeyOn = bOn ? TRUE : FALSE; }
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
    SHORT GetNumVirtualKeys() override { return CSCREENCREATECHAR_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void CleanUp() override;

    // ----- Core (CScreenCreateChar.cpp) -----
    // Begins a new character for party slot nCharacterSlot (-1 none) in caller mode nEngineState.
    void StartCreateChar(INT nCharacterSlot, INT nEngineState);
    // Ends a generation whose creature stays (after Accept, after an export).
    void EndCreateChar();
    void EnableMainPanel(BOOL bEnable);
    void SetPopupEnabled(DWORD nPanel, BOOL bEnable);
    void ShowPanel(DWORD nPanel, BOOL bShow);
    void ResetPopupPanel(DWORD nPanel, CGameSprite* pSprite);
    void UpdatePopupPanel(DWORD nPanel, CGameSprite* pSprite);
    void UpdateHelp(DWORD nPanel, DWORD nTextControl, STRREF strRef);
    void AdvanceStep();
    void StepBack();
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel, CGameSprite* pSprite);
    void DismissPopup(CGameSprite* pSprite);
    void SwitchPopup(DWORD nPanel, CGameSprite* pSprite);

    // ----- Main panel (CScreenCreateChar_MainPanel.cpp) -----
    void UpdateMainPanel(CGameSprite* pSprite);
    static void AddProficiencyLine(CUIControlTextDisplay* pText, INT nStars, STRREF strName);

    // ----- Abilities (CScreenCreateChar_Abilities.cpp) -----
    INT RollDie(INT nSides, INT nCount, BOOL bDropLowest);
    BOOL RollAbility(CGameSprite* pSprite, const CString& sMin, const CString& sMax, const CString& sMod,
        BYTE* pValue, BYTE* pMin, BYTE* pMax);
    void RollAbilities(CGameSprite* pSprite);
    void ResetAbilityPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateAbilityPanel(CUIPanel* pPanel, CGameSprite* pSprite);

    // ----- Identity panels (CScreenCreateChar_Identity.cpp) -----
    void ResetGenderPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateGenderPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetRacePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateRacePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetClassPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateClassPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetMultiClassPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateMultiClassPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetAlignmentPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateAlignmentPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetMageSchoolPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateMageSchoolPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetHatedRacePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateHatedRacePanel(CUIPanel* pPanel, CGameSprite* pSprite);

    // ----- Skill panels (CScreenCreateChar_Skills.cpp; the spell panel in _Spells.cpp) -----
    void ResetThiefSkillsPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateThiefSkillsPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetProficiencyPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateProficiencyPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetLearnSpellsPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateLearnSpellsPanel(CUIPanel* pPanel, CGameSprite* pSprite);

    // ----- Appearance panels (CScreenCreateChar_Appearance.cpp) -----
    void ResetNamePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateNamePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetAppearancePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateAppearancePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetColorPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateColorPickerPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetCustomPortraitPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateCustomPortraitPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetSoundPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateSoundPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetBiographyPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdatePortraitList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection);
    CString GetPortraitBase(CGameSprite* pSprite);
    void NextPortrait(CGameSprite* pSprite);
    void PreviousPortrait(CGameSprite* pSprite);

    // ----- Import, export and kit panels (CScreenCreateChar_ImportPanels.cpp) -----
    void ResetImportChoicePanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetImportPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateImportPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetExportPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateExportPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void ResetKitPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateKitPanel(CUIPanel* pPanel, CGameSprite* pSprite);
    void UpdateCharacterList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection);

    // ----- Navigation and cancelling (CScreenCreateChar_Navigation.cpp) -----
    // The click bodies of the main panel's step buttons (0 to 7), Back (11) and Import (13).
    void OnStepButtonClick();
    void OnStepBackButtonClick();
    void OnImportButtonClick();
    void CancelTopPopup();
    void DismissAllPopups();
    void CancelCreateChar();
    void DiscardCreateChar();
    void DeleteCharacter();

    // ----- Rule passes (CScreenCreateChar_RulePasses.cpp) -----
    void InitNewCharacter(CGameSprite* pSprite);
    void ApplyClass(CGameSprite* pSprite);
    void ApplyAbilities(CGameSprite* pSprite);
    void FinishSkills(CGameSprite* pSprite);
    void ApplySoundSet(CGameSprite* pSprite);
    void StripEquipment(CGameSprite* pSprite);

    // ----- Starting experience (CScreenCreateChar_Experience.cpp), automatic spells (_Spells.cpp) -----
    void GrantStartingExperience(CGameSprite* pSprite, DWORD dwExperience);
    void RestoreSnapshot(CGameSprite* pSprite);
    // The activation's undo of a level-up pass the record screen left by its Cancel (its creation
    // mode still set): the snapshot put back, an imported character imported anew, under exclusive
    // access taken here, before the activation's refresh takes its shared one. Nothing when no
    // pass is pending or the pass was finished.
    void UndoCancelledLevelUp();
    void AutoPickMageSpells();
    BOOL HasSchoolSpell(BYTE nSpellLevel, CGameSprite* pSprite);

    // ---- import ----
    // Character import (CScreenCreateChar_Import.cpp). ImportCharacter replaces the creature
    // being made by the character file or saved party member of the name; FALSE, with the
    // present creature kept and one log line, when no creature can be made from it.
    BOOL ImportCharacter(const CString& sName);
    BYTE GetImportExperienceBand(const CAIObjectType& type, CDerivedStats* pStats, CRuleTables* pRules);
    void RevertDualClass(CGameSprite* pSprite);
    // A saved game's folder name as the import list shows it: the text after its last backslash
    // (a double-byte character's trail byte is no backslash with bDoubleByte), less a leading run
    // of digits and the dash after it.
    static CString ShortenSaveGameName(const CString& sFullName, BOOL bDoubleByte);

    // ----- Lists, samples and helpers (CScreenCreateChar_Lists.cpp) -----
    void SetPortraitMediumSelection(INT nLine);
    void SetPortraitSmallSelection(INT nLine);
    void SetImportSelection(INT nLine);
    void SetExportSelection(INT nLine);
    void SetSoundSelection(INT nLine);
    void OpenCustomPortraitPopup();
    void PlaySoundSample();
    void ResetSoundSample();
    void NextSoundSampleLetter();
    BOOL HasSoundSet() const;
    void SetTopHatedRace(INT nRow);
    void ClearStoredAbilities();
    BOOL IsStoredAbilitiesEmpty() const;
    void StoreAbilities(BYTE nStrength, BYTE nStrengthEx, BYTE nDexterity, BYTE nConstitution,
        BYTE nIntelligence, BYTE nWisdom, BYTE nCharisma, INT nPoints);
    void RecallAbilities(BYTE* pStrength, BYTE* pStrengthEx, BYTE* pDexterity, BYTE* pConstitution,
        BYTE* pIntelligence, BYTE* pWisdom, BYTE* pCharisma, INT* pPoints);
    void AddClassSummary(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    void AddClassSummaryLine(CUIControlTextDisplay* pText, const CAIObjectType& type, CDerivedStats* pDStats,
        DWORD dwKit, BYTE nFirstClass, BYTE nSecondClass, BYTE nLineClass, DWORD dwFlags);

    // ---- spells (CScreenCreateChar_Spells.cpp) ----
    // The mage spells a new caster learns at a spell level: a bard's, a sorcerer's from
    // "SplSrcKn", else a mage's with the specialist's extra pick.
    INT GetSpellsToLearn(CGameSprite* pSprite, BYTE nSpellLevel);
    // The spells of the specialist's own school a level asks for (0 past level 9).
    static INT GetOwnSchoolMinimum(BYTE nSpellLevel);
    // The loaded spell is of the creature's school: its school's kit bit without an exclusion
    // of the kit, or an exclusion of generalists for a wild mage.
    static BOOL IsSchoolSpell(CSpell& spell, CGameSprite* pSprite);
    // The automatic choice's own-school guarantee at a level: a random spell of the school.
    void LearnRandomSchoolSpell(CGameSprite* pSprite, BYTE nLevel);
    // After the automatic choice ran out of its table: the popup of the current level shows the
    // spells learnt as chosen, with the picks left.
    void ShowLearntSpells(CGameSprite* pSprite, INT nPicksLeft);

    // ----- Done (CScreenCreateChar_Done.cpp) -----
    BOOL IsDoneButtonActive(CGameSprite* pSprite);
    void OnDoneButtonClick();

    // ----- Accept (CScreenCreateChar_Accept.cpp) -----
    // The click body of the main panel's Accept button (8).
    void OnAcceptButtonClick();
    void FinalizeCharacter(CGameSprite* pSprite);
    void CreatePremadeParty();

    // ----- Access to the creature -----
    // Access to creature nId for logical thread nThread (exclusive with bDeny, else shared), with
    // an infinite wait, asked again at once while the table answers SHARED or DENIED. The
    // creature, or NULL on any other answer (nothing is then held).
    static CGameSprite* GetCharacterAccess(LONG nId, BOOL bDeny, BYTE nThread);
    static void ReleaseCharacterAccess(LONG nId, BOOL bDeny, BYTE nThread);
    // The UI manager's render lock, which every handler that changes the creature holds.
    CCriticalSection& GetRenderLock() { return m_cUIManager.m_csRender; }

    // ----- Accessors -----
    LONG GetSpriteId() const { return m_nCharacterId; }
    INT GetCurrentStep() const { return m_nCurrentStep; }
    INT GetFirstStep() const { return m_nFirstStep; }
    INT GetEngineState() const { return m_nEngineState; }
    INT GetCharacterSlot() const { return m_nCharacterSlot; }
    INT GetPortraitSmallIndex() const { return m_nPortraitSmallSelection; }
    INT GetPortraitMediumIndex() const { return m_nPortraitMediumSelection; }
    INT GetCustomSoundSetIndex() const { return m_nSoundSelection; }
    INT GetNumHatedRaces() const { return m_nNumHatedRaces; }

    // ---- identity and abilities ----
    // The six abilities in roll order (STR, DEX, CON, INT, WIS, CHA), the order of m_nAbilityMin
    // and m_nAbilityMax.
    static constexpr INT NUM_ABILITIES = 6;
    // The creature-file header byte of ability nAbility (roll order); NULL outside 0 to 5.
    static BYTE* GetAbilityByte(CGameSprite* pSprite, INT nAbility);
    // "%d", or "18/%02d" with the exceptional strength modulo 100 at 18 with a non-zero one.
    static CString FormatStrength(BYTE nStrength, BYTE nStrengthEx);
    // The popup's Done button (control 0, or 5, 6, 7 and 1 on panels 15, 18, 22 and 23) follows
    // the Done test while the popup is on top.
    void UpdateDoneButton(CUIPanel* pPanel, CGameSprite* pSprite);
    // The mage-school panel's test: the class is MAGE or SORCERER, or one of its two classes is
    // MAGE.
    static BOOL CountsAsMage(const CAIObjectType& type);

    // ----- Members, in declaration order -----
    C2DArray m_tKitOptions;
    CImportGame m_cImportGame;
    CKeyInfo m_pVirtualKeys[CSCREENCREATECHAR_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[CSCREENCREATECHAR_VIRTUAL_KEYS] = {};
    INT m_nFirstStep = 0;
    INT m_nCurrentStep = 0;
    LONG m_nCharacterId;
    INT m_nProficiencySlots = 0;
    INT m_nExtraAbilityPoints = 0;
    INT m_nSpellsToLearn = 0;
    INT m_nThiefSkillPoints = 0;
    BYTE m_nAbilityMin[6] = {};
    BYTE m_nAbilityMax[6] = {};
    INT m_nPortraitIndex = 0;
    CScreenPopupStack m_lPopupStack { m_cUIManager }; // CUIPanel*, not owned; tail = top
    INT m_nEngineState;
    INT m_nCharacterSlot;
    INT m_nTopHatedRace = 0;
    BYTE m_nColorBeingEdited = 0;
    BYTE m_storedAbilities[7];
    INT m_nStoredExtraPoints;
    INT m_nPortraitSmallSelection = -1;
    INT m_nPortraitMediumSelection = -1;
    CStringList* m_pPortraits;
    INT m_nSoundSelection = -1;
    INT m_nSoundSampleLetter = 'a';
    INT m_nCharacterSelection = -1;
    CStringList* m_pCharacters;
    CStringList* m_pSounds;
    CVidFont m_vidFontVarnel;
    CVidFont m_vidFontStoneSmall;
    CVidFont m_vidFontTool;
    CTypedPtrList<CPtrList, CResRef*> m_lMageSpellChoices { 10 };
    BYTE m_bResumeAfterLevelUp;
    CCreatureFileHeader* m_pOldBaseStats;
    CDerivedStats* m_pOldDerivedStats;
    DWORD m_nOldCreatureValue;
    BYTE m_nCurrentSpellLevel;
    BYTE m_nMaxSpellLevel;
    WORD m_nImportedMaxHP;
    WORD m_nImportedValue = 0;
    BYTE m_nDualClass = 0;
    DWORD m_nDualClassKit = NO_KIT;
    INT m_bAbilitiesGranted = 0;
    BYTE m_nImportKind;
    WORD m_nSchoolSpellsLearned;
    WORD m_nSchoolSpellsMemorized;
    WORD m_nTopProficiency = 8;
    BYTE m_nTopThiefSkill = 0;
    WORD m_nNumHatedRaces = 0;
    INT m_nImportSource;
    STRREF m_nPanelHelpStrRef = 17250;
    BYTE m_bHoverHandled = 0;
    STRREF m_nShownHelpStrRef = 17250;
    INT m_bExperienceBonus;
    INT m_nExperienceBonus;
    CString m_sImportedCharacter;
    // The source-version code of the last import (the import stores it; Done and the import
    // read it).
    BYTE m_nImportVersion = 0;

    // Modifier keys, kept by the modifier-key slots.
    BOOL m_bCtrlKeyDown = FALSE;
    BOOL m_bShiftKeyDown = FALSE;
    BOOL m_bAltKeyDown = FALSE;
    BOOL m_bCapsLockKeyOn = FALSE;

    // Done and Accept
    // The name a character file is written under: blanks trimmed at both ends; with bDoubleByte a
    // lead byte and the byte after it become '_' (a lead byte that ends the text alone); each of
    // . ? : < > | * / \ " becomes '_'; "aux", "con" and "prn" in any case become "_"; at most 8
    // characters (a resource name).
    static CString MakeExportName(const CString& sText, BOOL bDoubleByte);
    // A bitmap of the name is in the key table.
    static BOOL PortraitBitmapExists(const CResRef& cResName);
    // Leaves the screen after Accept or the premade party, by m_nEngineState 1, 2 or 3.
    void LeaveAfterAccept(BOOL bPremade);
    // One pass of the premade party's wait for the host's settings.
    void WaitForHostSettings();
    // The kit or mage-school choice of an imported character without kit, by class.
    void SummonKitChoice(CGameSprite* pSprite, BYTE nClass, BOOL bCloseFirst);
    void OnAppearanceDone(CGameSprite* pSprite, BYTE nClass, DWORD nKit);
    void OnCustomPortraitDone(CGameSprite* pSprite, BYTE nClass, DWORD nKit);
    void OnSoundSetDone(CGameSprite* pSprite);
    // The import, export and biography Done release the creature on their own path.
    void OnImportDone(CGameSprite* pSprite);
    void CheckImportedPortrait(CGameSprite* pSprite);
    void DeleteImportLists();
    void OnExportDone(CGameSprite* pSprite, CSingleLock& lock);
    void OnBiographyDone(CGameSprite* pSprite);

    // ---- skills and experience ----
    // The thief-skill and proficiency popups (6 and 9) are in CScreenCreateChar_Skills.cpp, their
    // rows in CScreenCreateChar_PointControls.cpp, the starting experience and its snapshot in
    // CScreenCreateChar_Experience.cpp.
    // The thief-skill points the panel-6 reset gives: 40, and during a class change whose new
    // class is past level 1 also thief level x 25 (20 for kit 0x80000, 15 for 0x40000), at most the
    // room of the seven skills below 250.
    INT GetThiefSkillPointsForClassChange(CGameSprite* pSprite);
};
