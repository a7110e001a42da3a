// CGameSound: an ambient sound's record, schedule, loop and periodic plays.
#include "CGameSound.h"

#include <cstdlib>
#include <cstring>

#include "AnimationObjectSupport.h"
#include "AreaRecordFields.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "TsAssert.h"

namespace {

// The two schedules that the rotation turns into others.
constexpr DWORD SCHEDULE_ROTATED_A = 0x0003FFC0;
// Covers bits 7 to 21, fifteen hours, in place of the twelve bits 6 to 17 of SCHEDULE_ROTATED_A.
constexpr DWORD SCHEDULE_SPECIAL_A = 0x003FFF80;
constexpr DWORD SCHEDULE_ROTATED_B = 0xFFFC003F;
// The exact complement of SCHEDULE_SPECIAL_A, as ROTATED_B is of ROTATED_A, so a sound of one kind
// and a sound of the other divide the day with neither gap nor overlap. Change the two pairs
// together.
constexpr DWORD SCHEDULE_SPECIAL_B = 0xFFC0007F;
constexpr DWORD SOUND_TICKS_PER_SECOND = 15;

COmnGame* SoundGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// One table of offsets serves both directions: the io object decides whether a field is filled
// from the bytes or stored into them. A field added here is therefore read and written at the same
// place.
template <class Record, class IO> void AmbientSoundFields(Record& r, const IO& io)
{
    io.Bytes(0x00, r.m_scriptName, 32);
    io.Word(0x20, r.m_posX);
    io.Word(0x22, r.m_posY);
    io.Word(0x24, r.m_range);
    io.Word(0x26, r.m_stored26);
    io.Dword(0x28, r.m_pitchVariance);
    io.Word(0x2C, r.m_volumeVariance);
    io.Word(0x2E, r.m_volume);
    // The names must take exactly 0x50 bytes, since the next field starts at 0x80.
    io.Bytes(0x30, &r.m_sounds[0][0], sizeof(r.m_sounds));
    io.Word(0x80, r.m_soundObjectNum);
    io.Word(0x82, r.m_stored82);
    io.Dword(0x84, r.m_interval);
    io.Dword(0x88, r.m_deviation);
    io.Dword(0x8C, r.m_schedule);
    io.Dword(0x90, r.m_dwFlags);
    io.Bytes(0x94, r.m_stored94, sizeof(r.m_stored94));
}

} // namespace

void CAreaFileSound::Read(const BYTE* p)
{
    AmbientSoundFields(*this, CAreaFieldReader { p });
}

void CAreaFileSound::Write(BYTE* p) const
{
    // Cleared first so that bytes no field covers are written as 0 and not as whatever the buffer
    // held. The buffer must hold AREA_FILE_SOUND_SIZE bytes.
    memset(p, 0, AREA_FILE_SOUND_SIZE);
    AmbientSoundFields(*this, CAreaFieldWriter { p });
}

DWORD CGameSound::RotateSchedule(DWORD nSchedule)
{
    // Bit 23 wraps round to bit 0 and the others move up one, so that bit h answers for the h that
    // HourIndex returns. A record with only bit 23 set plays at hour 0, one with only bit 0 set at
    // hour 1.
    const DWORD n = (nSchedule << 1) | ((nSchedule >> 23) & 1);
    if (n == SCHEDULE_ROTATED_A) {
        return SCHEDULE_SPECIAL_A;
    }
    if (n == SCHEDULE_ROTATED_B) {
        return SCHEDULE_SPECIAL_B;
    }
    return n;
}

// Rounds to the nearest hour of 4500 ticks, so an hour's bit takes effect half an hour early: tick
// 2249 gives 0 and tick 2250 gives 1. The second remainder brings the last half hour of the day
// back to 0.
DWORD CGameSound::HourIndex(DWORD nGameTime)
{
    // The day's remainder first, so that the half hour added never wraps the 32-bit clock.
    const DWORD nDay = CTimerWorld::TIMESCALE_DAY_SIZE;
    return ((nGameTime % nDay + 2250) % nDay) / 4500;
}

// Draws a wait in seconds, evenly from interval minus deviation to interval plus deviation, and
// returns it in ticks, held at the 32-bit maximum. Interval 10 with deviation 3 gives r from 0 to
// 6, so 7 to 13 seconds, or 105 to 195 ticks.
DWORD CGameSound::NextWait(DWORD nInterval, DWORD nDeviation)
{
    const ULONGLONG r
        = (static_cast<ULONGLONG>(rand()) * (2 * static_cast<ULONGLONG>(nDeviation) + 1)) / 32768;
    // The deviation is at most half the interval, so the sum is never negative.
    const ULONGLONG nTicks = (r + nInterval - nDeviation) * SOUND_TICKS_PER_SECOND;
    return nTicks > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(nTicks);
}

CGameSound::CGameSound(CGameArea* pArea, const CAreaFileSound* pSoundObject)
    : m_soundObject()
    , m_bPlaying(FALSE)
    , m_nNextPlay(0)
    , m_nPlayCounter(0)
    , m_nSoundIndex(0)
    , m_dwSchedule(0)
    , m_nPeriodicPlays(0)
    , m_nLastPlayed(-1)
{
    m_objectType = TYPE_SOUND;
    if (pArea == nullptr || pSoundObject == nullptr) {
        TESSEL_ASSERT_MSG(FALSE, "pArea != NULL && pSoundObject != NULL");
        return;
    }
    m_soundObject = *pSoundObject;
    // The rotated copy is kept apart from the record, so Marshal still hands out the schedule as
    // it was read.
    m_dwSchedule = RotateSchedule(m_soundObject.m_schedule);
    if (m_soundObject.m_volume > 100) {
        const CString sMessage
            = CString(pArea->m_resRef.GetResRefStr()) + " has sound object with volume > 100";
        WarningFailed(__LINE__, __FILE__, "FALSE", sMessage);
        m_soundObject.m_volume = 100;
    }
    const BOOL bNonPositional = (m_soundObject.m_dwFlags & FLAG_NON_POSITIONAL) != 0;
    // Only a record with exactly one sound may loop. With any other count the loop flag is cleared
    // below, and the sound is played periodically instead.
    if (m_soundObject.m_soundObjectNum == 1 && (m_soundObject.m_dwFlags & FLAG_LOOP) != 0) {
        if (!IsLowMemory()) {
            m_sound.m_cResRef.SetResRef(CResRef(m_soundObject.m_sounds[0]), TRUE, TRUE);
        }
        m_sound.SetChannel(bNonPositional ? CHANNEL_NON_POSITIONAL : CHANNEL_LOOP, pArea);
        m_sound.SetLoopingFlag(TRUE);
        if (!bNonPositional) {
            m_sound.SetRange(m_soundObject.m_range);
        }
        m_sound.m_nPitchVariance = static_cast<INT>(m_soundObject.m_pitchVariance);
        m_sound.SetVolume(m_soundObject.m_volume);
        m_sound.m_nVolumeVariance = m_soundObject.m_volumeVariance;
    } else {
        m_soundObject.m_dwFlags &= ~FLAG_LOOP;
        // NextWait subtracts the deviation in unsigned arithmetic and relies on this limit; an
        // interval of 5 allows at most 2.
        if (m_soundObject.m_deviation > m_soundObject.m_interval / 2) {
            m_soundObject.m_deviation = m_soundObject.m_interval / 2;
        }
        m_nNextPlay = NextWait(m_soundObject.m_interval, m_soundObject.m_deviation);
        m_nPlayCounter = 0;
        // Starts at the count, not at 0, so the first play in sequence takes (4 + 1) % 4 = 1 when
        // four sounds are in use.
        m_nSoundIndex = static_cast<BYTE>(SoundsInUse());
    }
    COmnGame* pGame = SoundGame();
    // Without an id the object joins neither the area nor its names; INVALID_INDEX is how the
    // failure shows. Registration has to come first because the name entry below stores m_id.
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        m_id = CGameObjectArray::INVALID_INDEX;
        return;
    }
    AddToArea(pArea, CPoint(m_soundObject.m_posX, m_soundObject.m_posY), 0, LIST_BACK);
    const char* szName = reinterpret_cast<const char*>(m_soundObject.m_scriptName);
    // A name that fills all 32 bytes has no terminator, hence the bounded length.
    m_typeAI.m_name = CString(szName, static_cast<int>(strnlen(szName, sizeof(m_soundObject.m_scriptName))));
    CVariable named;
    memcpy(named.m_name, m_soundObject.m_scriptName, sizeof(m_soundObject.m_scriptName));
    named.m_nValue = m_id;
    pArea->m_namedObjects.AddKey(named);
}

CGameSound::~CGameSound()
{
    if (m_bPlaying) {
        m_sound.Stop();
    }
}

// Limits the record's count to the size of the table, so an index below the result stays inside
// m_sounds.
INT CGameSound::SoundsInUse() const
{
    const INT n = m_soundObject.m_soundObjectNum;
    return n > CAreaFileSound::MAX_SOUNDS ? CAreaFileSound::MAX_SOUNDS : n;
}

BOOL CGameSound::IsLowMemory() const
{
    COmnGame* pGame = SoundGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    const CGameOptions& o = pGame->m_cOptions;
    // The first option silences only the sounds flagged for it, the second silences them all.
    return ((m_soundObject.m_dwFlags & FLAG_SKIP_LOW_MEM) != 0 && o.m_bLowMemSounds1 != 0)
        || o.m_bLowMemSounds2 != 0;
}

BOOL CGameSound::IsHeldBack() const
{
    if (IsLowMemory()) {
        return TRUE;
    }
    COmnGame* pGame = SoundGame();
    return pGame != nullptr && pGame->m_cOptions.m_bDisablePlacedSoundsDuringCombat != 0 && m_pArea != nullptr
        && m_pArea->m_nBattleCountdown > 0;
}

// Runs the sound for one tick. A loop is started and stopped as its hours begin and end, while
// other sounds count ticks until the next play. The result is FALSE on every path.
BOOL CGameSound::IsProcessed(BOOL bActive, DWORD nFrameCount)
{
    if (!CGameObject::IsProcessed(bActive, nFrameCount) || !IsOn()) {
        return FALSE;
    }
    COmnGame* pGame = SoundGame();
    const DWORD h = HourIndex(pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0);
    const BOOL bScheduled = (m_dwSchedule & (1u << h)) != 0;
    const BOOL bNonPositional = (m_soundObject.m_dwFlags & FLAG_NON_POSITIONAL) != 0;
    if ((m_soundObject.m_dwFlags & FLAG_LOOP) != 0) {
        if (bScheduled) {
            // The hold is tested only before a start: a loop already running goes on through
            // combat, and one held back is tried again on the next tick because m_bPlaying stays
            // FALSE.
            if (!m_bPlaying && !IsHeldBack()) {
                m_sound.SetChannel(bNonPositional ? CHANNEL_NON_POSITIONAL : CHANNEL_LOOP, m_pArea);
                if (bNonPositional) {
                    m_sound.Play(FALSE);
                } else {
                    m_sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
                }
                m_bPlaying = TRUE;
            }
        } else if (m_bPlaying) {
            m_sound.Stop();
            m_bPlaying = FALSE;
        }
        return FALSE;
    }
    const INT nSounds = SoundsInUse();
    if (!bScheduled || nSounds == 0) {
        return FALSE; // a record with no sound in use never plays
    }
    // The counter moves only on ticks that get this far, so the wait stands still outside the
    // scheduled hours or while the sound is off. A wait of 0 is due at once.
    const BOOL bDue = m_nPlayCounter == m_nNextPlay;
    m_nPlayCounter++;
    if (!bDue) {
        return FALSE;
    }
    INT i;
    if ((m_soundObject.m_dwFlags & FLAG_RANDOM_ORDER) != 0) {
        i = static_cast<INT>((static_cast<LONGLONG>(rand()) * nSounds) / 32768);
    } else {
        m_nSoundIndex = static_cast<BYTE>((m_nSoundIndex + 1) % nSounds);
        i = m_nSoundIndex;
    }
    // A play held back still uses up its turn: the order advances, the play is counted and a new
    // wait is drawn, but nothing is heard.
    const BOOL bHeldBack = IsHeldBack();
    m_nPeriodicPlays++;
    m_nLastPlayed = i;
    CSound sound;
    if (!bHeldBack) {
        sound.m_cResRef.SetResRef(CResRef(m_soundObject.m_sounds[i]), TRUE, TRUE);
    }
    sound.SetFireForget(TRUE);
    sound.SetChannel(CHANNEL_PERIODIC, m_pArea);
    if (!bNonPositional) {
        sound.SetRange(m_soundObject.m_range);
    }
    sound.m_nPitchVariance = static_cast<INT>(m_soundObject.m_pitchVariance);
    sound.SetVolume(m_soundObject.m_volume);
    sound.m_nVolumeVariance = m_soundObject.m_volumeVariance;
    if (!bHeldBack) {
        if (bNonPositional) {
            sound.Play(FALSE);
        } else {
            sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
        }
    }
    m_nNextPlay = NextWait(m_soundObject.m_interval, m_soundObject.m_deviation);
    m_nPlayCounter = 0;
    return FALSE;
}

// The state lives in the record's flags, so Marshal carries it along. Turning the sound on only
// sets the flag; a loop is started by IsProcessed.
void CGameSound::SetOn(BOOL bOn)
{
    if (!bOn) {
        if (IsOn()) {
            if (m_bPlaying) {
                m_sound.Stop();
                m_bPlaying = FALSE;
            }
            m_soundObject.m_dwFlags &= ~FLAG_ON;
        }
    } else {
        m_soundObject.m_dwFlags |= FLAG_ON;
    }
}

BOOL CGameSound::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    if (pStrError != nullptr) {
        *pStrError = static_cast<STRREF>(-1);
    }
    return TRUE;
}

BOOL CGameSound::CompressTime(DWORD /*deltaTime*/)
{
    return TRUE;
}

void CGameSound::RemoveFromArea()
{
    AnimationObjectSupport::RemoveAndDelete(this);
}

// Gives the caller a new record to delete, with the constructor's limits on volume and deviation
// and later flag changes included.
void CGameSound::Marshal(CAreaFileSound** pSoundObject) const
{
    TESSEL_ASSERT_MSG(pSoundObject != nullptr, "pSoundObject != NULL");
    if (pSoundObject == nullptr) {
        return;
    }
    *pSoundObject = new CAreaFileSound(m_soundObject);
}
