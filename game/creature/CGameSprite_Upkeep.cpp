// CGameSprite: the upkeep of the creature's sound channels (by party membership) and the
// per-update step of its spell overlays, their looping sound and the sprite effect (frame steps,
// placement of the pieces, expiry). Game-loop thread, under the creature's deny (the per-tick
// update holds it); the drawing reads the same state under the render's share.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// Overlay indexes in member order.
enum : INT {
    OVERLAY_SANCTUARY = 0,
    OVERLAY_ENTANGLE = 1,
    OVERLAY_MINOR_GLOBE = 2,
    OVERLAY_SHIELD = 3,
    OVERLAY_GREASE = 4,
    OVERLAY_WEB = 5,
};

// A random value 0 .. n - 1 from the C library's 15-bit generator.
LONG UpkeepRandom(LONG n)
{
    return static_cast<LONG>((static_cast<LONGLONG>(std::rand() & 0x7FFF) * n) >> 15);
}

} // namespace

void CGameSprite::SetSoundChannels()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
    const INT nChannel = bParty ? 18 : 19;
    for (CSound& sound : m_sndWalk) {
        sound.SetChannel(nChannel, m_pArea);
    }
    for (CSound& sound : m_sndAnimation) {
        sound.SetChannel(20, m_pArea);
    }
    m_sndAmbient.SetChannel(nChannel, m_pArea);
    m_sndDeath.SetChannel(15, m_pArea);
}

void CGameSprite::UpdateOverlays()
{
    // 1, 2. The active overlays step; the first active one of sanctuary, minor globe and shield
    // starts the looping overlay sound when none plays.
    static const INT ORDER[NUM_OVERLAYS]
        = { OVERLAY_GREASE, OVERLAY_SANCTUARY, OVERLAY_MINOR_GLOBE, OVERLAY_SHIELD, OVERLAY_ENTANGLE, OVERLAY_WEB };
    for (INT nIndex : ORDER) {
        SOverlay& overlay = m_overlays[nIndex];
        if (!overlay.m_bActive) {
            continue;
        }
        const char* szSound = nullptr;
        switch (nIndex) {
        case OVERLAY_SANCTUARY:
            szSound = "AFT_P01";
            break;
        case OVERLAY_MINOR_GLOBE:
            szSound = "AFT_M02";
            break;
        case OVERLAY_SHIELD:
            szSound = "AFT_M01";
            break;
        default:
            break;
        }
        if (szSound != nullptr && !m_sndTerrain.IsSoundPlaying(FALSE)) {
            m_sndTerrain.m_cResRef.SetResRef(CResRef(szSound), TRUE, FALSE);
            m_sndTerrain.SetLoopingFlag(TRUE);
            m_sndTerrain.SetChannel(14, m_pArea);
            m_sndTerrain.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
        }
        CVidCell& cell = overlay.m_cell;
        if (cell.m_nCurrentSequence != 0) {
            cell.FrameAdvance();
        } else if (!cell.IsEndOfSequence(FALSE)) {
            cell.FrameAdvance();
        } else {
            const WORD nNext = nIndex == OVERLAY_ENTANGLE ? 1 : static_cast<WORD>(UpkeepRandom(2) + 1);
            cell.SetSequence(nNext);
            cell.SetFrame(0);
        }
    }

    // 3. The sprite effect.
    if (m_nEffectTicks == 0) {
        if (m_pEffectPieceFrames != nullptr) {
            delete[] m_pEffectPieceFrames;
            delete[] m_pEffectPieceOffsets;
            m_pEffectPieceFrames = nullptr;
            m_pEffectPieceOffsets = nullptr;
        }
        return;
    }
    if (!m_cellEffect.IsEndOfSequence(FALSE)) {
        m_cellEffect.FrameAdvance();
        m_nEffectTicks--;
        return;
    }
    if (m_pEffectPieceFrames == nullptr) {
        m_nEffectTicks--;
        return;
    }
    if (m_animation.m_animation == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_animation != NULL", nullptr);
    }
    RECT frame {};
    POINT center {};
    m_animation.m_animation->GetCurrentCenter(frame, center, m_posZ);
    const LONG w = frame.right - frame.left;
    const LONG h = frame.bottom - frame.top;
    const LONG cx = center.x;
    const LONG cy = center.y;
    const LONG nGroups = m_nEffectPieceRows;
    const LONG nMinimum = m_nEffectPieceSpreadLow;
    const LONG nExtra = m_nEffectPieceSpreadHigh;
    const LONG nSlots = nMinimum - 1 + nExtra;
    if (nGroups <= 0 || nSlots <= 0) {
        m_nEffectTicks--;
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const DWORD nTime = pGame != nullptr ? static_cast<DWORD>(pGame->GetWorldTimer().m_gameTime) : 0;
    const LONG nDue = static_cast<LONG>((nTime / 2) % static_cast<DWORD>(nGroups));
    auto* pFrames = reinterpret_cast<WORD*>(m_pEffectPieceFrames);
    auto* pOffsets = reinterpret_cast<LONG*>(m_pEffectPieceOffsets);
    auto newX = [&]() { return w / 3 + UpkeepRandom(w / 3 + 1) - cx; };
    auto newY = [&]() { return h - UpkeepRandom(h * 4 / 5 + 1) - cy; };
    for (LONG g = 0; g < nGroups; g++) {
        WORD* pGroupFrames = pFrames + g * nSlots;
        LONG* pGroupOffsets = pOffsets + g * nSlots * 2;
        if (g == nDue) {
            for (LONG n = 0; n < nSlots; n++) {
                pGroupFrames[n] = 0xFFFF;
            }
            if (m_nEffectTicks >= nGroups) {
                const LONG nNew = std::min<LONG>(UpkeepRandom(nExtra) + nMinimum, nSlots);
                for (LONG n = 0; n < nNew; n++) {
                    pGroupFrames[n] = static_cast<WORD>(UpkeepRandom(m_nEffectPieceSequences) * 256);
                    pGroupOffsets[n * 2] = newX();
                    pGroupOffsets[n * 2 + 1] = newY();
                }
            }
            continue;
        }
        for (LONG n = 0; n < nSlots && pGroupFrames[n] != 0xFFFF; n++) {
            LONG& x = pGroupOffsets[n * 2];
            LONG& y = pGroupOffsets[n * 2 + 1];
            if (x < w / 3 - cx || x > 2 * w / 3 - cx) {
                x = newX();
            }
            if (y > h - cy || y < h - h * 4 / 5 - 1 - cy) {
                y = newY();
            }
            pGroupFrames[n] = static_cast<WORD>(pGroupFrames[n] + 1);
        }
    }
    m_nEffectTicks--;
}
