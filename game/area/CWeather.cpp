// CWeather: the world screen's weather, and the helpers its storms share.
#include "CWeather.h"

#include <algorithm>
#include <cstdlib>

#include "CGameArea.h"
#include "CGameOptions.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVidMode.h"

// Runs rain and snow as stages driven by game time: AIUpdate either rolls for new weather in
// CheckWeather or moves the current storm on in StormStep. A storm climbs through stages 0, 4 and
// 8 to full strength at 12, then falls back through 8, 4 and 0, with m_bRising telling the two
// directions apart. On the way, elapsed ticks become tint, density and, for rain, sound volume. A
// session host packs the state into one word, from which ApplyHostWeather rebuilds the storm
// elsewhere. m_nLastUpdate keeps one tick from being handled twice.
const char* const CWeather::FIRST_SOUND = "Amb_E11";
const char* const CWeather::SECOND_SOUND = "Amb_E02b";

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

DWORD Now()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed) : 0;
}

BOOL WeatherOption()
{
    COmnGame* pGame = Game();
    return pGame != nullptr && pGame->GetOptions().m_bWeatherEnabled != 0;
}

CGameArea* MasterArea()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->m_pGameAreaMaster : nullptr;
}

CGameArea* VisibleArea()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
}

BOOL HasWeather(const CGameArea* pArea)
{
    return pArea != nullptr && (pArea->m_header.m_areaType & CWeather::AREA_HAS_WEATHER) != 0;
}

BOOL SessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

BOOL SessionHost()
{
    return SessionOpen() && g_pTessel->cNetwork.GetSessionHosting();
}

// The game-wide freeze holds the world.
BOOL Frozen()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->m_nTimeStopTicks.load(std::memory_order_relaxed) != 0;
}

// L - e, never below 0 (elapsed values past the stage length come from skipped ticks).
DWORD CountBack(DWORD nElapsed)
{
    return nElapsed < CWeather::STAGE_LENGTH ? CWeather::STAGE_LENGTH - nElapsed : 0;
}

// Starts a weather sound on channel 1, not placed in the area, when it is not playing.
void StartSound(CSound& sound, const char* szName)
{
    const CResRef name(szName);
    if (sound.m_cResRef.GetResRef() != name) {
        sound.m_cResRef.SetResRef(name, TRUE, TRUE);
    }
    sound.SetChannel(1, nullptr);
    sound.SetLoopingFlag(TRUE);
    sound.Play(FALSE);
}

// Clearing the resource name as well makes the next StartSound see a different name and set it
// again.
void StopSound(CSound& sound)
{
    sound.Stop();
    sound.m_cResRef.SetResRef(CResRef(), TRUE, TRUE);
}

// Scales linearly up to nScale at a full stage: half a stage with nScale 50 gives 25. The product
// is taken in 64 bits so that it cannot overflow before the division.
INT Percent(DWORD nElapsed, DWORD nScale)
{
    return static_cast<INT>(static_cast<uint64_t>(nElapsed) * nScale / CWeather::STAGE_LENGTH);
}

} // namespace

// ---- the storms' helpers ----

namespace WeatherParticles {

namespace {
INT Clamp32(int64_t v)
{
    return static_cast<INT>(v > 0x7FFFFFFF ? 0x7FFFFFFF : (v < -0x7FFFFFFF ? -0x7FFFFFFF : v));
}
} // namespace

// Fixed point with 10 fraction bits: 3 becomes 3072. Values from 2097152 up would pass the 32-bit
// range and are clamped instead of wrapping.
INT ToFixed(int64_t v)
{
    return Clamp32(v * 1024);
}

// Brings a particle that the moved view left behind back in from the opposite side, by measuring
// its offset from the old left or top edge and laying it off from the new right or bottom edge.
// With the old left at 0 and a new view from 100 to 740, a particle at pixel 10 lands at 730.
void WrapIntoView(CParticle& particle, const CRect& rOld, const CRect& rNew)
{
    if (rOld == rNew) {
        return;
    }
    const int64_t oldLeft = static_cast<int64_t>(rOld.left) * 1024;
    const int64_t oldTop = static_cast<int64_t>(rOld.top) * 1024;
    const int64_t left = static_cast<int64_t>(rNew.left) * 1024;
    const int64_t top = static_cast<int64_t>(rNew.top) * 1024;
    const int64_t right = static_cast<int64_t>(rNew.right) * 1024;
    const int64_t bottom = static_cast<int64_t>(rNew.bottom) * 1024;
    const int64_t x = particle.m_nX;
    if (x < left || x > right) {
        particle.m_nX = Clamp32(right - (x - oldLeft));
    }
    const int64_t z = particle.m_nZ;
    // The screen row is three quarters of Y minus the height Z. The assignment below inverts this:
    // for Y 400 and Z 100 the row is 200, and a wrapped row of 530 gives Y = (530 + 100) * 4 / 3 =
    // 840.
    const int64_t ys = ((static_cast<int64_t>(particle.m_nY) * 3) >> 2) - z;
    if (ys < top || ys > bottom) {
        particle.m_nY = Clamp32(((bottom - (ys - oldTop)) + z) * 4 / 3);
    }
}

BOOL WorldMoves()
{
    COmnGame* pGame = Game();
    return pGame != nullptr && pGame->GetWorldTimer().m_active.load(std::memory_order_relaxed) != 0 && !Frozen();
}

CGameArea* WeatherArea()
{
    CGameArea* pArea = VisibleArea();
    return HasWeather(pArea) ? pArea : nullptr;
}

// Joins the view's position in the area with the viewport's size; the viewport's own left and top
// are not used. pArea must not be null.
CRect CurrentView(CGameArea* pArea)
{
    INT x = 0;
    INT y = 0;
    pArea->m_cOmnara.GetViewPosition(x, y);
    const CRect& rView = pArea->m_cOmnara.rViewPort;
    return CRect(x, y, x + rView.Width(), y + rView.Height());
}

BOOL LockBack(CVidMode* pMode, const CRect& rLock)
{
    return pMode->BKLock(rLock);
}

void UnlockBack(CVidMode* pMode)
{
    pMode->BKUnlock();
}

} // namespace WeatherParticles

// ---- the weather ----

CWeather::CWeather() = default;

// Passing FALSE for bRestore leaves the visible area's ambient volume untouched during
// destruction.
CWeather::~CWeather()
{
    SetSecondSound(0, 0, FALSE);
    SetFirstSound(0, STAGE_LENGTH);
}

// The weather word carries no duration, so in a session a fixed length stands in for the random
// one and each machine arrives at the same value. Otherwise the result starts at SHORTEST_FULL and
// stays below LONGEST_FULL.
DWORD CWeather::NewDuration()
{
    if (SessionOpen()) {
        return SESSION_FULL;
    }
    return SHORTEST_FULL + static_cast<DWORD>(rand()) % (LONGEST_FULL - SHORTEST_FULL);
}

// Sorts the probability into bits 6 and 7, the place they keep in the weather word: 1 to 32 gives
// 0x40, 33 to 65 gives 0x80, and 66 or more gives 0xC0.
WORD CWeather::LightningBits(WORD nProbability)
{
    if (nProbability == 0) {
        return 0;
    }
    if (nProbability < 33) {
        return 0x40;
    }
    return nProbability < 66 ? 0x80 : 0xC0;
}

// Writes one grey level to all three channels, held between 180 and 255; 200 gives 0xC8C8C8.
void CWeather::SetTintChannel(int64_t c)
{
    const DWORD v = static_cast<DWORD>(c < 180 ? 180 : (c > 255 ? 255 : c));
    m_rgbTint = v | (v << 8) | (v << 16);
}

void CWeather::SetStormDensity(int64_t nDensity)
{
    if (m_nType == COMNARA_WEATHER_TYPE_RAIN) {
        m_cRainStorm.SetDensity(nDensity);
    } else if (m_nType == COMNARA_WEATHER_TYPE_SNOW) {
        m_cSnowStorm.SetDensity(nDensity);
    }
}

void CWeather::TellViewport(CGameArea* pArea, INT nLightning)
{
    if (pArea != nullptr) {
        pArea->m_cOmnara.SetCurrentWeather(m_rgbTint, static_cast<SHORT>(m_nType), m_nStage, nLightning);
    }
}

// The word is built from the fields at the moment of the call, so type, stage, direction and
// lightning must be set beforehand.
void CWeather::SendWordWhenHosting()
{
    if (SessionHost() && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTavrelMessage.SendWeather(GetWeatherWord());
    }
}

// Every kind other than rain builds snow, so callers must rule out "no weather" first.
void CWeather::BuildStorm(CGameArea* pArea, WORD nKind)
{
    INT x = 0;
    INT y = 0;
    pArea->m_cOmnara.GetViewPosition(x, y);
    const CRect rView = pArea->m_cOmnara.rViewPort;
    if (nKind == COMNARA_WEATHER_TYPE_RAIN) {
        m_cRainStorm.Create(x, y, rView);
    } else {
        m_cSnowStorm.Create(x, y, rView);
    }
}

void CWeather::AIUpdate()
{
    const DWORD t = Now();
    if (!WeatherOption()) {
        // Runs on each update while the option is off. When there is a visible area this also
        // pushes m_nNextChange ahead, so weather does not return the moment the option is switched
        // back on.
        StopWeather(VisibleArea(), t);
        return;
    }
    if (Frozen()) {
        return;
    }
    switch (m_nType) {
    case COMNARA_WEATHER_TYPE_RAIN:
        StormStep(MasterArea(), t, TRUE);
        // StopWeather, which StormStep may have called, leaves the stage at 0, so this test also
        // skips a storm that was just destroyed.
        if (m_nStage != 0 && m_cRainStorm.IsBuilt()) {
            m_cRainStorm.AIUpdate();
        }
        break;
    case COMNARA_WEATHER_TYPE_SNOW:
        StormStep(MasterArea(), t, FALSE);
        if (m_nStage != 0 && m_cSnowStorm.IsBuilt()) {
            m_cSnowStorm.AIUpdate();
        }
        break;
    default:
        CheckWeather();
        break;
    }
}

void CWeather::CheckWeather()
{
    CGameArea* pArea = MasterArea();
    const DWORD t = Now();
    if (!WeatherOption() || m_nLastUpdate >= t || m_nNextChange > t || !HasWeather(pArea)) {
        return;
    }
    m_nLastUpdate = t;
    // Weather can start only on a tick that is an exact multiple of HOUR; an hour whose tick is
    // skipped gets no roll.
    if (t % HOUR != 0) {
        return;
    }
    const WORD nRain = pArea->m_header.m_rainProbability;
    const WORD nSnow = pArea->m_header.m_snowProbability;
    // Snow is rolled only when rain fails. With rain at 40 and snow at 50, snow comes about 0.6 *
    // 50 = 30 times in 100.
    if (nRain != 0 && rand() % 100 < nRain) {
        SetWeather(pArea, t, COMNARA_WEATHER_TYPE_RAIN);
    } else if (nSnow != 0 && rand() % 100 < nSnow) {
        SetWeather(pArea, t, COMNARA_WEATHER_TYPE_SNOW);
    }
}

void CWeather::SetWeather(CGameArea* pArea, DWORD t, WORD nKind)
{
    // In a session only the host chooses the weather; the others take it from the host's word.
    if (SessionOpen() && !SessionHost()) {
        return;
    }
    if (m_nType != COMNARA_WEATHER_TYPE_NOWEATHER || nKind == COMNARA_WEATHER_TYPE_NOWEATHER) {
        StopWeather(pArea, t);
    }
    if ((nKind != COMNARA_WEATHER_TYPE_RAIN && nKind != COMNARA_WEATHER_TYPE_SNOW) || !WeatherOption()
        || pArea == nullptr) {
        return;
    }
    if (nKind == COMNARA_WEATHER_TYPE_RAIN) {
        m_nLightning = LightningBits(pArea->m_header.m_lightningProbability);
    }
    BuildStorm(pArea, nKind);
    m_nType = nKind;
    m_nStage = 0;
    m_bRising = TRUE;
    m_nStageEnd = t + STAGE_LENGTH;
    m_nDuration = NewDuration();
    // The 900 covers three rising and three falling stages of 150 ticks around the full-strength
    // time. UpdateStage subtracts the same 900 to find when the storm began, so the two must
    // agree.
    m_nEndTime = t + m_nDuration + 900;
    m_nElapsed = 0;
    m_rgbTint = CLEAR_TINT;
    SendWordWhenHosting();
    TellViewport(pArea, 0);
    m_nLastUpdate = t;
}

void CWeather::StopWeather(CGameArea* pArea, DWORD t)
{
    if (m_nType == COMNARA_WEATHER_TYPE_RAIN) {
        m_cRainStorm.Destroy();
        m_rgbTint = CLEAR_TINT;
        m_nType = COMNARA_WEATHER_TYPE_NOWEATHER;
        m_nLightning = 0;
        SetSecondSound(0, STAGE_LENGTH, TRUE);
        SetFirstSound(0, STAGE_LENGTH);
    } else if (m_nType == COMNARA_WEATHER_TYPE_SNOW) {
        m_cSnowStorm.Destroy();
        m_rgbTint = CLEAR_TINT;
        m_nType = COMNARA_WEATHER_TYPE_NOWEATHER;
        SetSecondSound(0, STAGE_LENGTH, TRUE);
    }
    m_nFirstSoundElapsed = 0;
    m_nSecondSoundElapsed = 0;
    m_nStage = 0;
    // Without an area the storm and its sounds are already gone, but no new change time is set and
    // no word is sent.
    if (pArea == nullptr) {
        return;
    }
    // The next weather is at least an hour away, plus a random part shorter than DAY.
    m_nNextChange = t + HOUR + static_cast<DWORD>(rand()) % DAY;
    if (HasWeather(pArea)) {
        TellViewport(pArea, m_nLightning);
    }
    m_nLastUpdate = t;
    SendWordWhenHosting();
}

// Advances a storm by the ticks since the last update. A stage ends once t reaches m_nStageEnd;
// the next one then starts with m_nElapsed at 0, and the viewport is told of the change. Lightning
// is passed on only when entering certain stages, and is 0 otherwise.
void CWeather::StormStep(CGameArea* pArea, DWORD t, BOOL bRain)
{
    if (pArea == nullptr || m_nLastUpdate >= t) {
        return;
    }
    // Catches a jump in game time past the whole storm, whatever stage it was in.
    if (m_nEndTime + 1 < t) {
        StopWeather(pArea, t);
        return;
    }
    const DWORD L = STAGE_LENGTH;
    const DWORD nStep = t - m_nLastUpdate;
    const int64_t e = m_nElapsed;
    INT nLightning = 0;
    switch (m_nStage) {
    case 0:
        if (!m_bRising) {
            if (m_nStageEnd <= t) {
                StopWeather(pArea, t);
                return;
            }
            // Brightens from 180 back to 255 as the storm leaves, mirroring the darkening on the
            // way in, where half a stage gives 255 - 37 = 218.
            SetTintChannel(180 + e * 75 / L);
            if (bRain) {
                SetSecondSound(GetSecondSoundLevel(0), CountBack(m_nElapsed), TRUE);
            }
            m_nElapsed += nStep;
        } else if (t < m_nStageEnd) {
            SetTintChannel(255 - e * 75 / L);
            if (bRain) {
                SetSecondSound(GetSecondSoundLevel(0), m_nElapsed, TRUE);
            }
            m_nElapsed += nStep;
        } else {
            m_nStage = 4;
            nLightning = m_nLightning;
            m_rgbTint = DARK_TINT;
            m_nStageEnd = t + L;
            m_nElapsed = 0;
        }
        break;
    case 4:
    case 8:
        if (t < m_nStageEnd) {
            m_nElapsed += nStep;
            m_nLastUpdate = t;
            const DWORD nSound = m_bRising ? m_nElapsed : CountBack(m_nElapsed);
            const int64_t e2 = m_nElapsed;
            if (bRain) {
                SetSecondSound(GetSecondSoundLevel(m_nStage), nSound, TRUE);
                SetFirstSound(static_cast<WORD>(m_nStage + 4), nSound);
            }
            if (m_nStage == 4) {
                // Rising takes the density from 0 to 50 here and from 50 to 150 in stage 8;
                // falling runs the same ranges backwards. Halfway up stage 4 it is 25.
                SetStormDensity(m_bRising ? e2 * 50 / L : 50 - e2 * 50 / L);
            } else {
                SetStormDensity(m_bRising ? e2 * 100 / L + 50 : 150 - e2 * 100 / L);
            }
            // Within these stages only density and sounds change and the tint stays as it is, so
            // the step leaves without telling the viewport. m_nLastUpdate was already set above
            // for this reason.
            return;
        }
        if (m_nStage == 4) {
            if (!m_bRising) {
                m_nStage = 0;
                if (bRain) {
                    SetFirstSound(0, 0);
                }
            } else {
                m_nStage = 8;
                nLightning = m_nLightning;
            }
            m_nStageEnd = t + L;
        } else {
            if (!m_bRising) {
                m_nStage = 4;
                SetStormDensity(50);
                m_nStageEnd = t + L;
            } else {
                m_nStage = 12;
                SetStormDensity(250);
                m_nStageEnd = t + m_nDuration;
            }
            nLightning = m_nLightning;
        }
        m_nElapsed = 0;
        break;
    default:
        if (t < m_nStageEnd) {
            const WORD nRain = pArea->m_header.m_rainProbability;
            // Outside a session a full-strength storm may be prolonged on the hour. The end time
            // moves with it, leaving 450 ticks for the three falling stages; otherwise the end
            // check at the top would cut them off.
            if (t % HOUR == 0 && !SessionOpen() && nRain != 0 && rand() % 100 < nRain) {
                m_nDuration = NewDuration();
                m_nStageEnd = t + m_nDuration;
                m_nEndTime = m_nStageEnd + 450;
            }
            m_nLastUpdate = t;
            return;
        }
        m_nStage = 8;
        m_bRising = FALSE;
        SetStormDensity(150);
        m_nStageEnd = t + L;
        m_nElapsed = 0;
        nLightning = m_nLightning;
        break;
    }
    if (HasWeather(pArea)) {
        TellViewport(pArea, nLightning);
    }
    m_nLastUpdate = t;
}

// Finds the stage from the time since the storm began, taking the first row whose limit lies above
// it. With D = 1000 the limits are 150, 300, 450, 1450, 1600, 1750 and 1900, so 1500 ticks in
// means stage 8, falling. Signed 64-bit values let the start fall before tick 0 without wrapping.
void CWeather::UpdateStage(DWORD t)
{
    const int64_t D = m_nDuration;
    const int64_t nBegan = static_cast<int64_t>(m_nEndTime) - 900 - D;
    const int64_t u = std::max<int64_t>(0, static_cast<int64_t>(t) - nBegan);
    struct Row {
        int64_t nBelow;
        WORD nStage;
        BYTE bRising;
    };
    const Row rows[] = {
        { 150, 0, TRUE },
        { 300, 4, TRUE },
        { 450, 8, TRUE },
        { 450 + D, 12, TRUE },
        { D + 600, 8, FALSE },
        { D + 750, 4, FALSE },
        { D + 900, 0, FALSE },
    };
    for (const Row& row : rows) {
        if (u < row.nBelow) {
            m_nStage = row.nStage;
            m_bRising = row.bRising;
            return;
        }
    }
    StopWeather(MasterArea(), t);
}

// Treats the current stage as just beginning at t and sets the values that belong to its start.
// The end time adds up what is left: rising stage 4 leaves 150 + 150 + D + 450, which is D + 750.
// Callers must set m_nStageEnd first, because falling stage 0 copies it; stage 12 replaces it.
void CWeather::ApplyStageValues(DWORD t)
{
    int64_t nDensity = 0;
    m_rgbTint = DARK_TINT;
    switch (m_nStage) {
    case 0:
        if (m_bRising) {
            m_nDuration = NewDuration();
            m_nEndTime = t + m_nDuration + 900;
            m_rgbTint = CLEAR_TINT;
        } else {
            m_nEndTime = m_nStageEnd;
        }
        break;
    case 4:
        if (m_bRising) {
            m_nDuration = NewDuration();
            m_nEndTime = t + m_nDuration + 750;
        } else {
            m_nEndTime = t + 300;
            nDensity = 50;
        }
        break;
    case 8:
        if (m_bRising) {
            m_nDuration = NewDuration();
            m_nEndTime = t + m_nDuration + 600;
            nDensity = 50;
        } else {
            m_nEndTime = t + 450;
            nDensity = 150;
        }
        break;
    default:
        m_nDuration = NewDuration();
        m_nStageEnd = t + m_nDuration;
        m_nEndTime = m_nStageEnd + 450;
        nDensity = 250;
        break;
    }
    SetStormDensity(nDensity);
}

// StormStep does not touch the sounds during stage 12, so a storm placed straight into it needs
// them started here at full volume.
void CWeather::SetFullStrengthSounds()
{
    if (m_nType == COMNARA_WEATHER_TYPE_RAIN && m_nStage == 12) {
        SetSecondSound(GetSecondSoundLevel(8), STAGE_LENGTH, TRUE);
        SetFirstSound(12, STAGE_LENGTH);
    }
}

void CWeather::CompressTime()
{
    if (m_nType == COMNARA_WEATHER_TYPE_NOWEATHER) {
        return;
    }
    const DWORD t = Now();
    CGameArea* pMaster = MasterArea();
    if (m_nEndTime < t) {
        StopWeather(pMaster, t);
        return;
    }
    UpdateStage(t);
    // UpdateStage may have ended the storm; going on would give a stopped storm new times.
    if (m_nType == COMNARA_WEATHER_TYPE_NOWEATHER) {
        return;
    }
    m_nStageEnd = t + STAGE_LENGTH;
    m_nElapsed = 0;
    ApplyStageValues(t);
    SetFullStrengthSounds();
    TellViewport(pMaster, 0);
    m_nLastUpdate = t;
}

void CWeather::RestoreWeather(CGameArea* pArea)
{
    if (m_nType == COMNARA_WEATHER_TYPE_NOWEATHER || pArea == nullptr || pArea != MasterArea()) {
        return;
    }
    const DWORD t = Now();
    if (!HasWeather(pArea)) {
        StopWeather(pArea, t);
    } else if (WeatherOption() && m_bRestorePending) {
        m_nStageEnd = t + STAGE_LENGTH;
        m_nElapsed = 0;
        const BOOL bBuilt = m_nType == COMNARA_WEATHER_TYPE_RAIN ? m_cRainStorm.IsBuilt() : m_cSnowStorm.IsBuilt();
        if (!bBuilt) {
            // The storm must exist before ApplyStageValues hands it a density.
            BuildStorm(pArea, m_nType);
        }
        ApplyStageValues(t);
        SetFullStrengthSounds();
        m_nLastUpdate = t;
        m_bRestorePending = FALSE;
    }
    if (WeatherOption()) {
        TellViewport(pArea, 0);
    }
}

void CWeather::ApplyHostWeather(CGameArea* pArea, WORD wWord)
{
    if (SessionHost()) {
        return;
    }
    // Must come before SetFromWord, which overwrites m_nType: StopWeather needs the old type to
    // know which storm to destroy.
    StopWeather(pArea, Now());
    if (WeatherOption()) {
        SetFromWord(wWord);
        RestoreWeather(pArea);
    }
}

// Stages 0, 4, 8 and 12 already fit bits 2 and 3, so nothing is shifted. Stage 8, rising, with
// lightning 0x80 gives 0x188 plus the type in the low two bits.
WORD CWeather::GetWeatherWord() const
{
    return static_cast<WORD>((m_nType & 0x3) | (m_nStage & 0xC) | (m_nLightning & 0xC0) | (m_bRising ? 0x100 : 0));
}

void CWeather::SetFromWord(WORD wWord)
{
    m_nNextChange = 0;
    m_nLightning = static_cast<WORD>(wWord & 0xC0);
    // Type 3 names no weather.
    m_nType = static_cast<WORD>((wWord & 0x3) == 0x3 ? COMNARA_WEATHER_TYPE_NOWEATHER : (wWord & 0x3));
    m_nStage = static_cast<WORD>(wWord & 0xC);
    m_bRising = (wWord & 0x100) != 0;
    m_bRestorePending = TRUE;
}

WORD CWeather::GetSecondSoundLevel(WORD nStage) const
{
    switch (nStage) {
    case 0:
        return m_nType == COMNARA_WEATHER_TYPE_RAIN ? 0 : 16;
    case 4:
        return 32;
    default:
        return 48;
    }
}

void CWeather::SetFirstSound(WORD nStage, DWORD nElapsed)
{
    if (nStage == 0) {
        StopSound(m_cFirstSound);
        return;
    }
    // Stored even when the visible area has no weather, so that ResetWeather can resume from this
    // point later.
    m_nFirstSoundElapsed = nElapsed;
    if (!HasWeather(VisibleArea())) {
        return;
    }
    const DWORD nScale = nStage == 4 ? 20 : (nStage == 8 ? 50 : 100);
    if (!m_cFirstSound.IsSoundPlaying(FALSE)) {
        StartSound(m_cFirstSound, FIRST_SOUND);
    }
    m_cFirstSound.SetVolume(Percent(nElapsed, nScale));
}

void CWeather::SetSecondSound(WORD nLevel, DWORD nElapsed, BYTE bRestore)
{
    if (nLevel == 0) {
        if (m_bSecondSoundPlaying) {
            StopSound(m_cSecondSound);
            m_bSecondSoundPlaying = FALSE;
            CGameArea* pVisible = VisibleArea();
            if ((bRestore & 0xFF) != 0 && pVisible != nullptr) {
                pVisible->SetAmbientVolume(100);
            }
        }
        return;
    }
    m_nSecondSoundElapsed = nElapsed;
    CGameArea* pVisible = VisibleArea();
    if (!HasWeather(pVisible)) {
        return;
    }
    if (!m_bSecondSoundPlaying) {
        StartSound(m_cSecondSound, SECOND_SOUND);
        m_bSecondSoundPlaying = TRUE;
    }
    // Level, elapsed time and playing flag must all be set before GetAmbientVolume is called
    // below, since it reads all three.
    m_nSecondSoundLevel = nLevel;
    switch (nLevel) {
    case 16:
        if (nElapsed > STAGE_LENGTH / 5) {
            m_cSecondSound.SetVolume(static_cast<INT>((static_cast<uint64_t>(nElapsed) - 30) * 20 / 120));
        } else {
            m_cSecondSound.SetVolume(0);
            pVisible->SetAmbientVolume(GetAmbientVolume());
        }
        break;
    case 32:
        m_cSecondSound.SetVolume(Percent(nElapsed, 50));
        break;
    default:
        m_cSecondSound.SetVolume(Percent(nElapsed, 100));
        break;
    }
}

BYTE CWeather::GetAmbientVolume() const
{
    if (!m_bSecondSoundPlaying) {
        return 100;
    }
    if (m_nSecondSoundLevel != 16) {
        return 0;
    }
    if (m_nSecondSoundElapsed > STAGE_LENGTH / 5) {
        return 0;
    }
    // The ambient sound fades out over the first fifth of the stage: a tenth of the way in it is
    // at 50, and at a fifth it reaches 0.
    return static_cast<BYTE>(100 - (Percent(m_nSecondSoundElapsed, 500) % 256));
}

// Silences or resumes the rain's sounds without changing the storm. Stopping them here keeps the
// stored elapsed values, so a later call can restart them at the matching volume.
void CWeather::ResetWeather(BOOL bStop)
{
    if (m_nType != COMNARA_WEATHER_TYPE_RAIN) {
        return;
    }
    if (!bStop && HasWeather(VisibleArea())) {
        if (!m_cFirstSound.IsSoundPlaying(FALSE)) {
            SetFirstSound(m_nStage, m_nFirstSoundElapsed);
        }
        if (!m_bSecondSoundPlaying) {
            SetSecondSound(GetSecondSoundLevel(m_nStage), m_nSecondSoundElapsed, TRUE);
        }
        return;
    }
    if (m_cFirstSound.IsSoundPlaying(FALSE)) {
        SetFirstSound(0, 0);
    }
    if (m_bSecondSoundPlaying) {
        SetSecondSound(0, 0, TRUE);
    }
}
