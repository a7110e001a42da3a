// CGameOptions: the options record with the defaults of an empty ini file.
#include "CGameOptions.h"
#include <atomic>

// Holds the option values a fresh record starts with and gives access to the few that need more
// than a plain field read. The constructor sets the scalar options in its initializer list, then
// copies two constant tables into the arrays of the instance, so later changes touch that instance
// and not the defaults. The automated states go through bounds-checked, relaxed atomic access, so
// one thread may set a state while another reads it through the getter.
const DWORD CGameOptions::AUTOMATED_STATE_DEFAULTS[CGAMEOPTIONS_AUTOMATED_COUNT] = {
    1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0
};

// Paired by index with the state table: entry 0 starts with state 1 and threshold 50, entry 1 with
// state 0 and threshold 30. An initializer that is too short still compiles and leaves zeros at
// the end, so extend both tables together with the count.
const DWORD CGameOptions::AUTOMATED_THRESHOLD_DEFAULTS[CGAMEOPTIONS_AUTOMATED_COUNT] = {
    50, 30, 60, 40, 40, 40, 30, 60, 80, 70, 50, 80, 60, 70
};

// Levels 1 to 5 give a signed adjustment around the neutral level 3. A level outside that range
// also gives 0, so the caller can't tell it from level 3.
LONG CGameOptions::DifficultyMultiplier(DWORD nLevel)
{
    switch (nLevel) {
    case 1:
        return -50;
    case 2:
        return -25;
    case 3:
        return 0;
    case 4:
        return 50;
    case 5:
        return 100;
    default:
        return 0;
    }
}

// The multipliers are written out, not computed: level 2 goes with -25, the value
// DifficultyMultiplier(2) returns. Change the default level and the multipliers together.
CGameOptions::CGameOptions()
    : m_gore(1)
    , m_bMemoryAccess(0)
    , m_scrollSpeed(36)
    , m_displayVerbalText(0)
    , m_guiFeedBackLevel(5)
    , m_nLocatorFeedbackLevel(3)
    , m_soundMusicVolume(80)
    , m_soundFXVolume(100)
    , m_soundDialogVolume(100)
    , m_soundAmbientVolume(100)
    , m_soundMovieVolume(100)
    , m_soundFootStepsOn(1)
    , m_soundVoicesNo(0)
    , m_graphicsTranslucentShadows(1)
    , m_graphicsForceMirroringOff(0)
    , m_graphicsTranslucentEffects(0)
    , m_toolTips(60)
    , m_nBoredTime(3000)
    , m_nCommandSoundsFrequency(2)
    , m_nSelectionSoundsFrequency(3)
    , m_bAlwaysDither(1)
    , m_nKeyBoardScrollAmount(36)
    , m_nEffectTextLevel(62)
    , m_nTutorialState(1)
    , m_nAttackSounds(1)
    , m_nAutoPauseState(0)
    , m_bAutoPauseCenter(1)
    , m_nDifficultyLevel(2)
    , m_nDifficultyMultiplier(-25)
    , m_nMPDifficultyMultiplier(-25)
    , m_bInfravision(0)
    , m_bStupidQuickItemStuff(1)
    , m_bWeatherEnabled(1)
    , m_bCheatsEnabled(0)
    , m_bEnvironmentalAudio(1)
    , m_bRestHealParty(0)
    , m_bTerrainHugging(0)
    , m_bHPOverHead(0)
    , m_bDebugMode(0)
    , m_bForceDialogPause(0)
    , m_bUse3dAnimations(0)
    , m_bCriticalHitScreenShake(1)
    , m_bLowPerformance(0)
    , m_bHotkeysOnToolTips(1)
    , m_bVeryLowPerformance(0)
    , m_bDisplayExtraCombatInfo(0)
    , m_nAreaEffectsDensity(100)
    , m_bDuplicateFloatingText(1)
    , m_nTilesPrecachePercent(100)
    , m_bDisableCastingGlows(0)
    , m_bLowMemSounds1(0)
    , m_bLowMemSounds2(0)
    , m_bDisableVEFVidCells(0)
    , m_bDisableDisplayText(0)
    , m_bMidLevelBrighten(1)
    , m_bHighLevelBrighten(1)
    , m_nAreaEffectsRefreshProb(100)
    , m_bEnhancedPathSearch(0)
    , m_bPausingMap(0)
    , m_bExtraFeedback(0)
    , m_bFilterGames(1)
    , m_bAllLearnSpellInfo(1)
    , m_bDisableStaticsDuringCombat(1)
    , m_bDisableFootStepsDuringCombat(1)
    , m_bDisablePlacedSoundsDuringCombat(1)
    , m_bSuperAtomicSpeedFightingAction(0)
    , m_bAutomatedSpeedAdjustment(1)
    , m_bBattleMusicPartyOnly(1)
    , m_bFullyDisableNonVisibleDuringCombat(1)
    , m_bDisableVVCSounds(0)
    , m_bFasterBlur(0)
{
    for (INT i = 0; i < CGAMEOPTIONS_AUTOMATED_COUNT; i++) {
        m_aAutomatedState[i] = AUTOMATED_STATE_DEFAULTS[i];
        m_aAutomatedThreshold[i] = AUTOMATED_THRESHOLD_DEFAULTS[i];
    }
}

BOOL CGameOptions::IsOverlayBlendingOn() const
{
    // Both the user option and the automated state must be on, so the speed adjustment can switch
    // blending off without changing the option itself.
    return m_bHighLevelBrighten != 0 && m_aAutomatedState[AUTOMATED_HIGH_LEVEL] != 0;
}

// ---- automated speed adjustment ----

DWORD CGameOptions::GetAutomatedState(INT n) const
{
    // A bad index reads as 0, the same as a state that is off.
    if (n < 0 || n >= CGAMEOPTIONS_AUTOMATED_COUNT) {
        return 0;
    }
    // atomic_ref needs a non-const object, hence the cast in this const method. Relaxed order
    // gives a whole value but orders no other data around it.
    return std::atomic_ref<DWORD>(const_cast<DWORD&>(m_aAutomatedState[n])).load(std::memory_order_relaxed);
}

void CGameOptions::SetAutomatedState(INT n, DWORD nValue)
{
    // A bad index is dropped without any report.
    if (n >= 0 && n < CGAMEOPTIONS_AUTOMATED_COUNT) {
        std::atomic_ref<DWORD>(m_aAutomatedState[n]).store(nValue, std::memory_order_relaxed);
    }
}
