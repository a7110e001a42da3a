// CGameArea: height and tint of what stands in the area, the day and night ambient sounds, the
// song table and music, and what happens when the area becomes or stops being the visible area.
//
// These run on the game-loop thread (height and tint also in drawing code, serialised with the
// tick by the world screen's lock) and take no lock of their own.
#include "CGameArea.h"

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAreaStateSync.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CWeather.h"
#include "TsAssert.h"
#include "win32/Kernel.h"

namespace {

// Reads height and tint from the area's maps, fades the ambient sounds with the clock, chooses
// songs and sets up or ends the area's presence on screen. OnActivate ties these together: it sets
// the sounds by the time of day, then lighting and reverb, and finally compares the wanted song
// with the one playing. SetTimeOfDay sends each moment to a steady day or night or to a dawn or
// dusk step. The day and night volumes are kept before weather scaling, so SetAmbientVolume can
// apply a new percentage at any time. Clock tests expect a time already reduced to one day.
constexpr DWORD kTicksPerDay = 108000;
// At 108000 ticks a day an hour is 4500, so dawn begins at 6:00 (27000 / 4500), day at 7:00, dusk
// at 21:00 and night at 22:00. Dawn and dusk last 4500 ticks each, a length SetTimeOfDay divides
// by.
constexpr DWORD kTimeDawn = 27000;
constexpr DWORD kTimeDay = 31500;
constexpr DWORD kTimeDusk = 94500;
constexpr DWORD kTimeNight = 99000;

// Cells of the height and light maps.
constexpr LONG kCellWidth = 16;
constexpr LONG kCellHeight = 12;

// Song kinds with a meaning of their own.
constexpr SHORT kSongDay = 0;
constexpr SHORT kSongNight = 1;
constexpr SHORT kSongBattle = 3;
// Lies outside the table's index range, so it must be turned into the day or night kind before the
// bounds check in SongOfTable.
constexpr SHORT kSongByClock = 256;

// Environment presets by area type.
constexpr INT kEnvironmentDungeon = 6;
constexpr INT kEnvironmentForest = 0;
constexpr INT kEnvironmentCity = 17;
constexpr INT kEnvironmentOutdoor = 0;
constexpr INT kEnvironmentOther = 5;

constexpr DWORD kWhite = 0xFFFFFF;

// Each range includes its start and excludes its end, so every tick of the day belongs to exactly
// one of the four.
BOOL IsDay(DWORD t) { return t >= kTimeDay && t < kTimeDusk; }
BOOL IsDusk(DWORD t) { return t >= kTimeDusk && t < kTimeNight; }
BOOL IsDawn(DWORD t) { return t >= kTimeDawn && t < kTimeDay; }
// Night runs across midnight, hence the "or": 100000 and 5000 are both night.
BOOL IsNight(DWORD t) { return t >= kTimeNight || t < kTimeDawn; }

// Step 1 of the song lookup in one song table: the signed low byte of a kind 0-9, the day or
// night song by the clock for 256, -1 for any other kind.
SHORT SongOfTable(const CAreaFileMusic& songs, SHORT kind, DWORD timeOfDay)
{
    if (kind == kSongByClock) {
        // Only two songs exist for the clock, so dusk counts as day here and dawn as night.
        kind = (timeOfDay >= kTimeDay && timeOfDay < kTimeNight) ? kSongDay : kSongNight;
    }
    if (kind < 0 || kind >= static_cast<SHORT>(CAreaFileMusic::SONG_KINDS)) {
        return -1;
    }
    // Only the low byte counts and it is signed: 0xFF becomes -1 and 0xFE becomes -2, the two
    // values GetSong treats specially.
    return static_cast<SHORT>(static_cast<int8_t>(songs.m_songs[kind] & 0xFF));
}

struct SColour {
    LONG r;
    LONG g;
    LONG b;
};

// The colours of the four cells around (cx, cy); a read that fails takes the first cell's colour.
// The area holds its light and height maps demanded from its load on.
BOOL ReadCorners(CVidBitmap& bitmap, LONG cx, LONG cy, SColour c[4])
{
    if (bitmap.m_resBitmap.GetRes() == NULL) {
        return FALSE;
    }
    // The order is the cell itself, its right neighbour, the one below and the diagonal one;
    // Interpolate takes its corners in the same order.
    const LONG ax[4] = { cx, cx + 1, cx, cx + 1 };
    const LONG ay[4] = { cy, cy, cy + 1, cy + 1 };
    RGBQUAD q[4];
    BOOL bRead[4];
    for (INT i = 0; i < 4; i++) {
        q[i] = RGBQUAD {};
        bRead[i] = bitmap.GetPixelColor(q[i], ax[i], ay[i], TRUE);
    }
    // Without the first cell there is nothing to stand in for the others, so the output array is
    // left unset and the caller must not read it.
    if (!bRead[0]) {
        return FALSE;
    }
    for (INT i = 0; i < 4; i++) {
        const RGBQUAD& src = bRead[i] ? q[i] : q[0];
        c[i] = SColour { src.rgbRed, src.rgbGreen, src.rgbBlue };
    }
    return TRUE;
}

// Blends along x on the upper and lower pairs, then along y, in whole numbers. With corners 0,
// 160, 80, 80 and fx 4, fy 3, the top is 640 / 16 = 40, the bottom 80, and the result (80 * 3 + 40
// * 9) / 12 = 50.
LONG Interpolate(LONG c00, LONG c10, LONG c01, LONG c11, LONG fx, LONG fy)
{
    const LONG top = (c00 * (kCellWidth - fx) + c10 * fx) / kCellWidth;
    const LONG bottom = (c01 * (kCellWidth - fx) + c11 * fx) / kCellWidth;
    return (bottom * fy + top * (kCellHeight - fy)) / kCellHeight;
}

CSoundMixer& Mixer() { return g_pTessel->cSoundMixer; }

} // namespace

// ---- Height and tint ---------------------------------------------------------------------------

LONG CGameArea::GetHeightOffset(const CPoint& pt, BYTE listType)
{
    if (listType == CGameObject::LIST_TOP) {
        return 0;
    }
    if (pt.x < 0 || pt.x > m_cOmnara.nAreaX || pt.y < 0 || pt.y > m_cOmnara.nAreaY) {
        return 0;
    }
    if (m_bmHeight.m_resBitmap.GetRes() == NULL) {
        return 0;
    }
    const LONG v = m_bmHeight.GetPixelValue(pt.x / kCellWidth, pt.y / kCellHeight, TRUE);
    // Map value 8 is level ground. A value of 3 gives 5, while 0 gives 8 and is cut to 7.
    LONG height = 8 - v;
    height = height > 7 ? 7 : (height < -7 ? -7 : height);
    if (listType == CGameObject::LIST_FRONT && m_pCellOccupancy != NULL) {
        const LONG cx = pt.x / kCellWidth;
        const LONG cy = pt.y / kCellHeight;
        const LONG width = m_search.m_gridSquareDimensions.cx;
        const LONG rows = m_search.m_gridSquareDimensions.cy;
        // A point exactly on the far border passes the area test above but can fall one cell past
        // the grid, so the cell is checked before it is used as an index.
        if (cx < width && cy < rows) {
            // Two neighbouring cells share one byte: at width 40, cells (4, 2) and (5, 2) are
            // numbers 84 and 85 and both read byte 42.
            const BYTE mark = m_pCellOccupancy[(cx + cy * width) / 2];
            if ((mark & 0xF0) != 0) {
                // Lowers the object by 7 without passing the lower limit: 5 becomes -2, while -3
                // would be -10 and stops at -7.
                height -= 7;
                if (height < -7) {
                    height = -7;
                }
            }
        }
    }
    return height;
}

// Blends the light map's colours around the point, so the tint changes smoothly between cells. The
// top list and areas without a light map get plain white.
DWORD CGameArea::GetTintColor(const CPoint& pt, BYTE listType)
{
    if (listType == CGameObject::LIST_TOP || m_bmLum.m_resBitmap.GetRes() == NULL) {
        return kWhite;
    }
    // The remainders are the blend weights inside the cell: point (35, 30) is cell (2, 2) with
    // weights 3 and 6.
    const LONG fx = pt.x % kCellWidth;
    const LONG fy = pt.y % kCellHeight;
    const LONG cx = pt.x / kCellWidth;
    const LONG cy = pt.y / kCellHeight;

    // Bit 0 asks for the main light map and bit 1 for the night map. Areas without extended night
    // use only the main one.
    BYTE mask = 1;
    if (m_cOmnara.wAreaFlags & AREA_TYPE_EXTENDED_NIGHT) {
        mask = m_cOmnara.nTileVariants;
    }

    SColour c[4];
    BOOL bHave = FALSE;
    if (mask & 1) {
        bHave = ReadCorners(m_bmLum, cx, cy, c);
    }
    if ((mask & 2) && m_pbmLumNight != NULL) {
        SColour n[4];
        if (ReadCorners(*m_pbmLumNight, cx, cy, n)) {
            // With the night map alone its colours are taken as they are; with both, the day
            // colours must have been read before they can be mixed. If the night read fails, any
            // day colours stay unmixed.
            if (!(mask & 1)) {
                for (INT i = 0; i < 4; i++) {
                    c[i] = n[i];
                }
                bHave = TRUE;
            } else if (bHave) {
                const LONG level = m_cOmnara.nDayNightLevel;
                for (INT i = 0; i < 4; i++) {
                    // The level is the day's share out of 255: day 200 and night 100 at level 128
                    // give (25600 + 12700) >> 8 = 149. The shift divides by 256, so even level 255
                    // turns 200 into 199.
                    c[i].r = (c[i].r * level + n[i].r * (255 - level)) >> 8;
                    c[i].g = (c[i].g * level + n[i].g * (255 - level)) >> 8;
                    c[i].b = (c[i].b * level + n[i].b * (255 - level)) >> 8;
                }
            }
        }
    }
    if (!bHave) {
        return kWhite; // no colours to interpolate (an extended-night mask of 0, a missing map)
    }
    const LONG r = Interpolate(c[0].r, c[1].r, c[2].r, c[3].r, fx, fy);
    const LONG g = Interpolate(c[0].g, c[1].g, c[2].g, c[3].g, fx, fy);
    const LONG b = Interpolate(c[0].b, c[1].b, c[2].b, c[3].b, fx, fy);
    // Red goes in the low byte, then green, then blue: 255, 128, 0 packs to 0x0080FF.
    return static_cast<DWORD>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// ---- Ambient sounds, day and night -------------------------------------------------------------

void CGameArea::StartAmbientSound(
    CSound& sound, const CResRef& first, const CResRef& second, WORD volume, BOOL bDawnDusk)
{
    const INT nVolume = static_cast<INT>(volume) * m_nAmbientVolume / 100;
    if (sound.IsSoundPlaying(FALSE)) {
        sound.SetVolume(nVolume);
        return;
    }
    // A fading sound that is still silent is not started yet. Steady day and night pass FALSE and
    // start the loop even at volume 0.
    if (bDawnDusk && nVolume == 0) {
        return;
    }
    // Low memory level 1 selects the first resource, any other level the second.
    const CResRef& choice = g_pTessel->cDimm.GetLowMemoryLevel() == 1 ? first : second;
    if (choice != sound.m_cResRef.GetResRef()) {
        sound.m_cResRef.SetResRef(choice, TRUE, FALSE);
    }
    // Checked after the resource is set, so an area without an ambient sound also drops the name
    // the sound held before.
    if (choice.IsEmpty()) {
        return;
    }
    sound.SetLoopingFlag(TRUE);
    sound.SetChannel(1, this);
    sound.SetVolume(nVolume);
    sound.Play(FALSE);
}

// Enters steady day: the night loop stops and the day loop gets its full table volume, which is
// stored first because later weather changes scale from it.
void CGameArea::SetDay()
{
    m_sndAmbientNight.Stop();
    m_nDayAmbientVolume = static_cast<WORD>(m_songs.m_dayAmbientVolume);
    StartAmbientSound(m_sndAmbientDay, m_songs.m_dayAmbient, m_songs.m_dayAmbient2, m_nDayAmbientVolume, FALSE);
    // Sounds change in every area, but the tiles are switched only where the area type has the day
    // and night flag.
    if (m_header.m_areaType & AREA_TYPE_DAYNIGHT) {
        m_cOmnara.SetDay();
    }
}

// Mirrors SetDay with the two loops exchanged.
void CGameArea::SetNight()
{
    m_sndAmbientDay.Stop();
    m_nNightAmbientVolume = static_cast<WORD>(m_songs.m_nightAmbientVolume);
    StartAmbientSound(
        m_sndAmbientNight, m_songs.m_nightAmbient, m_songs.m_nightAmbient2, m_nNightAmbientVolume, FALSE);
    if (m_header.m_areaType & AREA_TYPE_DAYNIGHT) {
        m_cOmnara.SetNight();
    }
}

void CGameArea::StartDawn() { m_cOmnara.StartDawn(); }

void CGameArea::StartDusk() { m_cOmnara.StartDusk(); }

// Cross-fades towards day as dayLevel rises from 0 to 255, moving both loops on each call.
void CGameArea::UpdateDawn(BYTE dayLevel, BOOL bTransitionEffect)
{
    const DWORD day = m_songs.m_dayAmbientVolume;
    const DWORD night = m_songs.m_nightAmbientVolume;
    // Day volume 80 and night volume 60 at level 64 give 80 * 64 >> 8 = 20 for the day loop and 60
    // - 15 = 45 for the night loop.
    m_nDayAmbientVolume = static_cast<WORD>((day * dayLevel) >> 8);
    StartAmbientSound(m_sndAmbientDay, m_songs.m_dayAmbient, m_songs.m_dayAmbient2, m_nDayAmbientVolume, TRUE);
    m_nNightAmbientVolume = static_cast<WORD>(night - ((night * dayLevel) >> 8));
    StartAmbientSound(
        m_sndAmbientNight, m_songs.m_nightAmbient, m_songs.m_nightAmbient2, m_nNightAmbientVolume, TRUE);
    // Level 128 is reached 2250 ticks into dawn. The test is for equality, so steps that jump over
    // 128 do not change the song.
    if (dayLevel == 128) {
        SetSong(kSongDay, 6, TRUE);
    }
    if (m_header.m_areaType & AREA_TYPE_DAYNIGHT) {
        m_cOmnara.UpdateDawn(dayLevel, bTransitionEffect);
    }
}

// Uses the same mixing as UpdateDawn, but the caller passes a falling level, so the day loop fades
// out and the night loop in.
void CGameArea::UpdateDusk(BYTE dayLevel, BOOL bTransitionEffect)
{
    const DWORD day = m_songs.m_dayAmbientVolume;
    const DWORD night = m_songs.m_nightAmbientVolume;
    m_nDayAmbientVolume = static_cast<WORD>((day * dayLevel) >> 8);
    StartAmbientSound(m_sndAmbientDay, m_songs.m_dayAmbient, m_songs.m_dayAmbient2, m_nDayAmbientVolume, TRUE);
    m_nNightAmbientVolume = static_cast<WORD>(night - ((night * dayLevel) >> 8));
    StartAmbientSound(
        m_sndAmbientNight, m_songs.m_nightAmbient, m_songs.m_nightAmbient2, m_nNightAmbientVolume, TRUE);
    if (dayLevel == 128) {
        SetSong(kSongNight, 6, TRUE);
    }
    if (m_header.m_areaType & AREA_TYPE_DAYNIGHT) {
        m_cOmnara.UpdateDusk(dayLevel, bTransitionEffect);
    }
}

void CGameArea::SetTimeOfDay(DWORD timeOfDay, BOOL bTransitionEffect)
{
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    // Set before the branches below, because StartAmbientSound multiplies by this percentage.
    // Without a world screen the sounds play at 100.
    SetAmbientVolume(pWorld != NULL ? pWorld->m_weather.GetAmbientVolume() : static_cast<BYTE>(100));
    if (IsDay(timeOfDay)) {
        SetDay();
    } else if (IsDusk(timeOfDay)) {
        // Falls from 255 at the start of dusk to 0 at its last tick; 2250 ticks in, it is 255 -
        // 128 = 127.
        UpdateDusk(static_cast<BYTE>(255 - (timeOfDay - kTimeDusk) * 256 / 4500), bTransitionEffect);
    } else if (IsDawn(timeOfDay)) {
        // Rises from 0 at the start of dawn to 255 at its last tick, since 4499 * 256 / 4500
        // rounds down to 255.
        UpdateDawn(static_cast<BYTE>((timeOfDay - kTimeDawn) * 256 / 4500), bTransitionEffect);
    } else {
        SetNight();
    }
}

// Scales from the stored volumes rather than the current ones, so calls do not add up: a day
// volume of 80 gives 40 at 50 percent and 80 again at 100.
void CGameArea::SetAmbientVolume(BYTE percent)
{
    m_nAmbientVolume = percent;
    m_sndAmbientDay.SetVolume(static_cast<INT>(m_nDayAmbientVolume) * percent / 100);
    m_sndAmbientNight.SetVolume(static_cast<INT>(m_nNightAmbientVolume) * percent / 100);
}

// ---- Songs -------------------------------------------------------------------------------------

SHORT CGameArea::GetSong(SHORT kind)
{
    const DWORD timeOfDay = GetGame()->m_worldTime.m_gameTime % kTicksPerDay;
    SHORT song = SongOfTable(m_songs, kind, timeOfDay);
    // -2 hands the choice to the clock: the area's day song by day, its night song at night.
    if (song == -2) {
        if (IsDay(timeOfDay)) {
            song = SongOfTable(m_songs, kSongDay, timeOfDay);
        } else if (IsNight(timeOfDay)) {
            song = SongOfTable(m_songs, kSongNight, timeOfDay);
        }
    }
    // -1 means the area names no song, directly or after the step above. The master area's table
    // is then asked for the kind first requested.
    if (song == -1) {
        CGameArea* pMaster = GetGame()->m_pGameAreaMaster;
        song = pMaster != NULL ? SongOfTable(pMaster->m_songs, kind, timeOfDay) : static_cast<SHORT>(-1);
    }
    // Song 0 is also reported as -1, so callers have one value for no song.
    return song == 0 ? static_cast<SHORT>(-1) : song;
}

void CGameArea::SetSong(SHORT kind, LONG transition, BOOL bAnnounce)
{
    // Tested before the type is overwritten: whatever follows the battle song uses transition 2,
    // not the one the caller asked for.
    if (m_nSongType == kSongBattle) {
        transition = 2;
    }
    m_nSongType = kind;
    BOOL bFromStart = FALSE;
    if (kind == kSongBattle) {
        // A battle call renews the countdown only at 30 or below, so repeated calls during a fight
        // neither reset it nor send another message.
        if (m_nBattleCountdown <= 30) {
            m_nBattleCountdown = 150;
            if (bAnnounce) {
                g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAreaStateSync(m_iAreaAI, m_iAreaAI), FALSE);
            }
        }
        bFromStart = TRUE;
    }
    // The kind is remembered for an area that is not visible, but only the visible one may change
    // what is heard.
    if (GetGame()->GetVisibleArea() == this) {
        Mixer().StartSong(GetSong(kind), transition, bFromStart);
    }
}

// ---- Activation --------------------------------------------------------------------------------

void CGameArea::OnActivate()
{
    UpdateListenerPosition();

    m_ptMousePos = g_pTessel->m_ptPointer;
    m_nScrollState = 0;
    m_nScrollStateOnce = 0;
    m_nKeyScrollDirection = 0;
    m_cOmnara.nScrollSlowdown = 15;
    m_cOmnara.bForceRedraw = TRUE;

    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == NULL || !pWorld->m_bPaused) {
        GetGame()->m_worldTime.StopTime(); // the area's first render starts it again
    }

    Mixer().SetCurrentArea(this);
    Mixer().UpdateSoundList();

    const DWORD timeOfDay = GetGame()->m_worldTime.m_gameTime % kTicksPerDay;
    SetTimeOfDay(timeOfDay, FALSE);

    m_cOmnara.ApplyLighting();
    SetAudioEnvironment();
    if (pWorld != NULL) {
        pWorld->m_weather.ResetWeather(0);
    }

    // OnMouseMove refuses edge scrolling while this is non-zero.
    m_nStartDelay = 8;

    // At dawn and dusk neither test holds and the kind set earlier remains.
    if (IsDay(timeOfDay)) {
        m_nSongType = kSongDay;
    } else if (IsNight(timeOfDay)) {
        m_nSongType = kSongNight;
    }

    // If the wanted song is already playing it simply continues across the change of area;
    // otherwise the current one is ended and the new one waits.
    if (GetSong(m_nSongType) != Mixer().m_nCurrentSong) {
        m_bSongStarted = 0;
        m_nSongDelay = 80; // the area tick starts the song 80 ticks later
        if (Mixer().m_nCurrentSong == -1) {
            Mixer().StartSong(0, 1, 0);
        }
        Mixer().StartSong(-1, 5, 0);
    }
}

// Ends any gesture in progress, so a button release that arrives afterwards finds left at -1 and
// orders nothing. During a cut scene the pointer icon is left alone.
void CGameArea::OnDeactivate()
{
    m_rSelectionBox = CRect(-1, -1, -1, -1);
    m_bFormationDrag = 0;
    if (!GetGame()->GetGameSave().m_cutScene) {
        GetGame()->m_nIconIndex.store(4, std::memory_order_relaxed);
    }
    Mixer().SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
    Mixer().UpdateSoundList();
    m_nStartDelay = 0;
}

// The probes only decide whether the listener is placed at all: it goes to the centre of the view
// if that point, or one along the middle row or column, is explored, and to -1, -1 otherwise.
void CGameArea::UpdateListenerPosition()
{
    LONG viewX = 0;
    LONG viewY = 0;
    m_cOmnara.GetViewPosition(viewX, viewY);
    const RECT& r = m_cOmnara.rViewPort;
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    const CPoint centre(viewX + width / 2, viewY + height / 2);

    auto explored = [this](const CPoint& pt) { return m_visibility.IsPointExplored(pt); };

    BOOL bPlace = explored(centre);
    if (!bPlace) {
        // One probe per 32 pixels, in the middle of each step: a view 640 wide gives 20 probes at
        // offsets 16, 48 and so on up to 624.
        const INT nColumns = static_cast<BYTE>(width / 32);
        for (INT i = 0; i < nColumns && !bPlace; i++) {
            bPlace = explored(CPoint(viewX + 16 + 32 * i, centre.y));
        }
    }
    if (!bPlace) {
        const INT nRows = static_cast<BYTE>(height / 32);
        for (INT i = 0; i < nRows && !bPlace; i++) {
            bPlace = explored(CPoint(centre.x, viewY + 16 + 32 * i));
        }
    }
    if (bPlace) {
        Mixer().SetListenerPosition(centre.x, centre.y, 0);
    } else {
        Mixer().SetListenerPosition(-1, -1, 0);
    }
}

void CGameArea::SetAudioEnvironment()
{
    // A reverb defined for this very area wins; the presets by type are used only when there is
    // none.
    if (Mixer().ApplyAreaReverb(m_resRef.GetResRefStr())) {
        return;
    }
    const WORD type = m_header.m_areaType;
    INT preset = kEnvironmentOther;
    // The type is a set of flags and the first match decides, so an area marked both dungeon and
    // city gets the dungeon preset.
    if (type & AREA_TYPE_DUNGEON) {
        preset = kEnvironmentDungeon;
    } else if (type & AREA_TYPE_FOREST) {
        preset = kEnvironmentForest;
    } else if (type & AREA_TYPE_CITY) {
        preset = kEnvironmentCity;
    } else if (type & AREA_TYPE_OUTDOOR) {
        preset = kEnvironmentOutdoor;
    }
    Mixer().SetPreset(preset);
}

// Picks one object at random from the front list and lets it check for a strike. If the pick is
// not a sprite nothing is hit, and no second pick is made.
void CGameArea::LightningStrike()
{
    const INT count = m_lVertSort.GetCount();
    if (count == 0) {
        return;
    }
    // With rand() at most 32767 this gives 0 to count - 1: for 10 objects the highest draw is
    // 327670 >> 15 = 9.
    const INT index = (rand() * count) >> 15;
    POSITION pos = m_lVertSort.FindIndex(index);
    if (pos == NULL) {
        return;
    }
    const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_lVertSort.GetAt(pos)));
    CGameObjectArray& objects = GetGame()->GetObjectArray();
    CGameObject* pObject = NULL;
    BYTE result;
    // Retried for as long as others share the object, because the check needs exclusive access;
    // any other failure gives up the strike.
    do {
        result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (result == CGameObjectArray::SHARED);
    if (result != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->CheckLightningStrike();
    }
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}
