// CGameOptions: the player's game options, held by the game object (COmnGame::m_cOptions).
//
// The record is read from the [Game Options] section of the game's ini file by
// COmnGame::LoadOptions and written back by COmnGame::SaveOptions; the application shell fills
// the members that come from [Program Options] (volumes, tooltips, translucent shadows, debug
// mode). Construction gives every member its default, so a record that was never read holds the
// values an empty ini file gives.
//
// Threads: the game-loop thread changes the record; the render path only reads single members.
#pragma once

#include "PlTypes.h"

// The number of frame-rate thresholds of the automatic speed adjustment.
constexpr INT CGAMEOPTIONS_AUTOMATED_COUNT = 14;

// A plain record without virtual operations; members in their record order. Every member is 32
// bits unless its type says otherwise.
class CGameOptions {
public:
    CGameOptions();

    DWORD m_gore;                        // "Memory Level", read only with "Memory Access"
    DWORD m_bMemoryAccess;               // "Memory Access"
    DWORD m_scrollSpeed;                 // "Mouse Scroll Speed" (6 to 50)
    DWORD m_displayVerbalText;           // "Subtitles"
    DWORD m_guiFeedBackLevel;            // "GUI Feedback Level" (1 to 6)
    DWORD m_nLocatorFeedbackLevel;       // "Locator Feedback Level" (1 to 6)
    DWORD m_soundMusicVolume;            // [Program Options] "Volume Music"
    DWORD m_soundFXVolume;               // [Program Options] "Volume SFX"
    DWORD m_soundDialogVolume;           // [Program Options] "Volume Voices"
    DWORD m_soundAmbientVolume;          // [Program Options] "Volume Ambients"
    DWORD m_soundMovieVolume;            // [Program Options] "Volume Movie"
    DWORD m_soundFootStepsOn;            // "Footsteps"
    DWORD m_soundVoicesNo;               // the shell and the options screen
    DWORD m_graphicsTranslucentShadows;  // [Program Options] "Translucent Shadows"
    DWORD m_graphicsForceMirroringOff;   // the shell and the options screen
    DWORD m_graphicsTranslucentEffects;  // the shell and the options screen
    DWORD m_toolTips;                    // [Program Options] "Tooltips": delay in ticks, 0x7FFFFFFF off
    DWORD m_nBoredTime;                  // "Bored Timeout" (0 means the default)
    DWORD m_nCommandSoundsFrequency;     // "Command Sounds Frequency" (1 to 3)
    DWORD m_nSelectionSoundsFrequency;   // "Selection Sounds Frequency" (1 to 3)
    DWORD m_bAlwaysDither;               // "Always Dither"
    DWORD m_nKeyBoardScrollAmount;       // "Keyboard Scroll Speed" (18 to 150)
    DWORD m_nEffectTextLevel;            // "Effect Text Level" (bits of the feedback kinds)
    DWORD m_nTutorialState;              // "Tutorial State" (at most 1)
    DWORD m_nAttackSounds;               // "Attack Sounds" (at most 1)
    DWORD m_nAutoPauseState;             // "Auto Pause State"
    DWORD m_bAutoPauseCenter;            // "Auto Pause Center"
    DWORD m_nDifficultyLevel;            // "Difficulty Level" (1 to 5)
    LONG m_nDifficultyMultiplier;        // percent, from the difficulty level
    LONG m_nMPDifficultyMultiplier;      // the same value
    DWORD m_bInfravision;                // "Infravision"
    DWORD m_bStupidQuickItemStuff;       // "Quick Item Mapping" (at most 1)
    DWORD m_bWeatherEnabled;             // "Weather"
    DWORD m_bCheatsEnabled;              // "Cheats"
    DWORD m_bEnvironmentalAudio;         // "Environmental Audio"
    DWORD m_bRestHealParty;              // "Heal Party on Rest"
    DWORD m_bTerrainHugging;             // "Terrain Hugging"
    DWORD m_bHPOverHead;                 // "HP Over Head"
    DWORD m_bDebugMode;                  // [Program Options] "Debug Mode"
    DWORD m_bForceDialogPause;           // "Force Dialog Pause"; a host's [Multiplayer] "Pausing Dialog"
    DWORD m_bUse3dAnimations;            // "Use 3d Animations"; always 1 with 3D acceleration
    DWORD m_bCriticalHitScreenShake;     // "Critical Hit Screen Shake"
    DWORD m_bLowPerformance;             // "Low End Machine"
    DWORD m_bHotkeysOnToolTips;          // "Hotkeys On Tooltips"
    DWORD m_bVeryLowPerformance;         // "Low End Machine 2"
    DWORD m_bDisplayExtraCombatInfo;     // "Extra Combat Info"
    WORD m_nAreaEffectsDensity;          // "Area Effects Density" (25 to 250)
    DWORD m_bDuplicateFloatingText;      // "Duplicate Floating Text"
    BYTE m_nTilesPrecachePercent;        // "Tiles Precache Percent" (at most 100)
    DWORD m_bDisableCastingGlows;        // "Disable Casting Glows"
    DWORD m_bLowMemSounds1;              // "Low Mem Sounds 1"
    DWORD m_bLowMemSounds2;              // "Low Mem Sounds 2"
    DWORD m_bDisableVEFVidCells;         // "Disable VEFVidCells"
    DWORD m_bDisableDisplayText;         // "Disable Display Text"
    DWORD m_bMidLevelBrighten;           // "Mid Level Brighten"
    DWORD m_bHighLevelBrighten;          // "High Level Brighten"
    WORD m_nAreaEffectsRefreshProb;      // "Area Effects Refresh Probability" (25 to 250)
    DWORD m_bEnhancedPathSearch;         // "Enhanced Path Search" or "Enhanced Path Finding"
    DWORD m_bPausingMap;                 // "Pausing Map"
    DWORD m_bExtraFeedback;              // "Extra Feedback"
    DWORD m_bFilterGames;                // "Filter Games"
    DWORD m_bAllLearnSpellInfo;          // "All Learn Spell Info"
    DWORD m_bDisableStaticsDuringCombat; // "Disable Statics During Combat"
    DWORD m_bDisableFootStepsDuringCombat;    // "Disable Foot Steps During Combat"
    DWORD m_bDisablePlacedSoundsDuringCombat; // "Disable Placed Sounds During Combat"
    DWORD m_bSuperAtomicSpeedFightingAction;  // "Super Atomic Speed Fighting Action"
    DWORD m_bAutomatedSpeedAdjustment;        // "Automated Speed Adjustment"
    // The automatic speed adjustment: each threshold (percent of the target frame rate) with the
    // state it switches; the states are reset on every read.
    DWORD m_aAutomatedState[CGAMEOPTIONS_AUTOMATED_COUNT];
    DWORD m_aAutomatedThreshold[CGAMEOPTIONS_AUTOMATED_COUNT];
    // Battle music starts only for fights of party members; set on every read, no key.
    DWORD m_bBattleMusicPartyOnly;
    DWORD m_bFullyDisableNonVisibleDuringCombat; // "Fully Disable Non Visible During Combat"
    DWORD m_bDisableVVCSounds;                   // "Disable VVC Sounds"
    DWORD m_bFasterBlur;                         // "Faster Blur"

    // The defaults of the automatic speed adjustment, by position.
    static const DWORD AUTOMATED_STATE_DEFAULTS[CGAMEOPTIONS_AUTOMATED_COUNT];
    static const DWORD AUTOMATED_THRESHOLD_DEFAULTS[CGAMEOPTIONS_AUTOMATED_COUNT];
    // The percentage of difficulty level 1 to 5 (signed); other levels have none.
    static LONG DifficultyMultiplier(DWORD nLevel);

    // The positions of the automatic speed adjustment's mid-level and high-level brighten switches
    // in m_aAutomatedState.
    static constexpr INT AUTOMATED_MID_LEVEL = 7;
    static constexpr INT AUTOMATED_HIGH_LEVEL = 8;
    // Overlays (second layers of monsters, blended missile images) are blended over what they
    // cover: "High Level Brighten" and the speed adjustment's high-level switch are both set.
    BOOL IsOverlayBlendingOn() const;

    // ---- automated speed adjustment ----
    // The two states the world screen's speed adjustment switches (CScreenWorld_SpeedAdjust.cpp):
    // visual-effect animations play no sounds, and the blur of creatures is drawn without
    // translucency. The game loop writes them while the main thread and the visual-effect cells
    // read them, so they are read and written as relaxed atomics; the other states keep the
    // values the options reader gives them.
    static constexpr INT AUTOMATED_VVC_SOUNDS_OFF = 12;
    static constexpr INT AUTOMATED_FASTER_BLUR = 13;
    DWORD GetAutomatedState(INT n) const;
    void SetAutomatedState(INT n, DWORD nValue);
};
