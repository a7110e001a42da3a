// CGameOptions: the game's options record, read from and written to the [Game Options] section of
// the game's ini file.
#pragma once

#include "PlTypes.h"

// The game's options record (what the Lua console sees as GetOptions): the fields the application
// shell reads and writes, in the record's order. All 32-bit except the two area-effect fields.
// Construction gives the defaults of the program options.
class CGameOptions {
public:
    CGameOptions();

    LONG m_gore;
    LONG m_scrollSpeed;
    LONG m_displayVerbalText;
    LONG m_guiFeedBackLevel;
    LONG m_soundMusicVolume;
    LONG m_soundFXVolume;
    LONG m_soundDialogVolume;
    LONG m_soundMovieVolume;
    LONG m_soundAmbientsVolume; // the ambient volume, not bound to the console
    LONG m_soundFootStepsOn;
    LONG m_soundVoicesNo;
    LONG m_graphicsTranslucentShadows;
    LONG m_graphicsForceMirroringOff;
    LONG m_graphicsTranslucentEffects;
    LONG m_toolTips; // tooltip delay in ticks; 0x7FFFFFFF = tooltips off
    LONG m_nBoredTime;
    LONG m_nCommandSoundsFrequency;
    LONG m_bAlwaysDither;
    LONG m_nKeyBoardScrollAmount;
    LONG m_nEffectTextLevel;
    LONG m_nTutorialState;
    LONG m_nAttackSounds;
    LONG m_nAutoPauseState;
    LONG m_bAutoPauseCenter;
    LONG m_nDifficultyLevel;
    LONG m_nDifficultyMultiplier;
    LONG m_nMPDifficultyMultiplier;
    LONG m_bInfravision;
    LONG m_bStupidQuickItemStuff;
    LONG m_bWeatherEnabled;
    LONG m_bCheatsEnabled;
    LONG m_bEnvironmentalAudio;
    LONG m_bRestHealParty;
    LONG m_bTerrainHugging;
    LONG m_bHPOverHead;
    LONG m_bDebugMode;
    LONG m_bForceDialogPause;
    LONG m_bUse3dAnimations;
    LONG m_bCriticalHitScreenShake;
    LONG m_bLowPerformance;
    LONG m_bHotkeysOnToolTips;
    LONG m_bVeryLowPerformance;
    LONG m_bDisplayExtraCombatInfo;
    SHORT m_nAreaEffectsDensity;
    LONG m_bDuplicateFloatingText;
    LONG m_bDisableCastingGlows;
    LONG m_bLowMemSounds1;
    LONG m_bLowMemSounds2;
    LONG m_bDisableVEFVidCells;
    LONG m_bDisableDisplayText;
    SHORT m_nAreaEffectsRefreshProb;
};
