// CGameSprite: the sprite effect, the short animation played on a creature that is hit or burnt:
// an impact (blood, fire or shock) and, after it, a cloud of small pieces (flames or sparks)
// scattered over its body. Starting one replaces the running one at once. The effect state changes
// only on the game-loop thread under the creature's deny (effects and messages reach the creature
// under it); the drawing reads it under the render's share.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "CAnimationBase.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// One line in the error log for an effect parameter the effect cannot show.
void LogSpriteEffectRefusal(const char* szWhat, int nKind, int nParam)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("Tavrel: StartSpriteEffect: %s (kind %d, parameter %d): no effect\n", szWhat, nKind, nParam);
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

// The colour gradients of the fire effects: the flames of kind 1, the white-hot flames of
// kind 3, and their edge.
constexpr INT GRADIENT_FIRE = 67;
constexpr INT GRADIENT_FIRE_WHITE = 71;
constexpr INT GRADIENT_FIRE_EDGE = 65;

// The effect cell is drawn in a range palette: range 0 takes gradient nRange0, range 1 gradient
// nRange1 (none when -1), both rows of the game's gradient table. The palette becomes a range
// palette once; it is not rebuilt afterwards, so the colours the cell shares stay in place.
void SetEffectGradients(CVidPalette& palette, CVidCell& cell, INT nRange0, INT nRange1)
{
    if (palette.m_nType != CVidPalette::TYPE_RANGE) {
        palette.SetType(CVidPalette::TYPE_RANGE);
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    for (const auto& [nRange, nColor] : { std::pair<INT, INT>(0, nRange0), std::pair<INT, INT>(1, nRange1) }) {
        if (nColor < 0) {
            continue;
        }
        if (pGame != nullptr) {
            palette.SetRange(nRange, nColor, pGame->m_rgbMasterBitmap);
        } else {
            palette.m_rangeColors[nRange] = static_cast<BYTE>(nColor);
        }
    }
    cell.SetPalette(palette);
}

} // namespace

void CGameSprite::StartSpriteEffect(BYTE nEffectType, BYTE nBloodType, BYTE nArg)
{
    if (s_pfnTrace != nullptr) {
        char szLine[96];
        snprintf(szLine, sizeof(szLine), "CGameSprite::StartSpriteEffect %ld %d %d %d", static_cast<long>(m_id),
            static_cast<int>(nEffectType), static_cast<int>(nBloodType), static_cast<int>(nArg));
        s_pfnTrace(szLine);
    }
    // Out-of-range parameters come from effect data: one log line and no effect, the running
    // one left as it is.
    if (nEffectType > 3) {
        LogSpriteEffectRefusal("unknown kind", nEffectType, nBloodType);
        return;
    }
    if (nEffectType == 0 && (nBloodType < 3 || nBloodType > 7)) {
        WarningFailed(__LINE__, "CGameSprite_SpriteEffect.cpp", "FALSE", "StartSpriteEffect: Invalid blood type");
        return;
    }
    if (nEffectType != 0 && nBloodType > 2) {
        LogSpriteEffectRefusal("size parameter above 2", nEffectType, nBloodType);
        return;
    }

    // The running effect ends.
    m_nEffectTicks = 0;
    if (m_pEffectPieceFrames != nullptr) {
        delete[] m_pEffectPieceFrames;
        delete[] m_pEffectPieceOffsets;
        m_pEffectPieceFrames = nullptr;
        m_pEffectPieceOffsets = nullptr;
    }

    BYTE nRows = 1;
    LONG nLow = 0;
    LONG nHigh = 1;
    BOOL bPieces = FALSE;
    m_dwEffectFlags = 0;
    m_dwEffectPiecesFlags = 0;
    switch (nEffectType) {
    case 0: {
        const char* szCell = "BLOODL";
        switch (nBloodType) {
        case 5:
            szCell = "BLOODS";
            break;
        case 4:
            szCell = "BLOODM";
            break;
        case 6:
            szCell = "BLOODCR";
            break;
        default:
            break;
        }
        m_cellEffect.SetResRef(CResRef(szCell));
        const BYTE nBlood = m_animation.m_animation != nullptr ? m_animation.m_animation->GetColorBlood() : 0;
        SetEffectGradients(m_palEffect, m_cellEffect, nBlood, -1);
        break;
    }
    case 1:
    case 3: {
        m_cellEffect.SetResRef(CResRef("SPFIRIMP"));
        m_cellEffectPieces.SetResRef(CResRef("SPBURN"));
        const INT nFire = nEffectType == 1 ? GRADIENT_FIRE : GRADIENT_FIRE_WHITE;
        SetEffectGradients(m_palEffect, m_cellEffect, nFire, GRADIENT_FIRE_EDGE);
        SetEffectGradients(m_palEffectPieces, m_cellEffectPieces, nFire, GRADIENT_FIRE_EDGE);
        m_nEffectPieceSequences = 1;
        m_nEffectPlacement = 1;
        bPieces = TRUE;
        break;
    }
    case 2:
    default:
        m_cellEffect.SetResRef(CResRef("SPSHKIMP"));
        m_cellEffectPieces.SetResRef(CResRef("SPSPARKS"));
        // The sparks keep their own colours.
        m_cellEffect.SetPaletteData(nullptr, 0, CVidPalette::TYPE_RESOURCE);
        m_cellEffectPieces.SetPaletteData(nullptr, 0, CVidPalette::TYPE_RESOURCE);
        m_nEffectPieceSequences = static_cast<BYTE>(m_cellEffectPieces.GetNumberSequences(FALSE));
        m_nEffectPlacement = 0;
        m_dwEffectFlags = 0x8;
        m_dwEffectPiecesFlags = 0x8;
        bPieces = TRUE;
        break;
    }
    m_cellEffect.SetSequence(0);
    m_cellEffect.SetFrame(0);
    if (bPieces) {
        m_cellEffectPieces.SetSequence(0);
        nRows = m_cellEffectPieces.GetSequenceLength(m_cellEffectPieces.m_nCurrentSequence, FALSE);
        if (nEffectType == 3) {
            nLow = 0;
            nHigh = 1;
        } else {
            static const SHORT SPREAD[3][2] = { { -2, 4 }, { -1, 3 }, { 0, 2 } };
            nLow = SPREAD[nBloodType][0];
            nHigh = SPREAD[nBloodType][1];
        }
    }
    m_nEffectPieceRows = nRows;
    m_nEffectPieceSpreadLow = static_cast<CHAR>(nLow);
    m_nEffectPieceSpreadHigh = static_cast<BYTE>(nHigh);

    const LONG nPieces = static_cast<LONG>(nRows) * (nLow - 1 + nHigh);
    if (nPieces > 0) {
        m_pEffectPieceFrames = new (std::nothrow) BYTE[static_cast<size_t>(nPieces) * sizeof(WORD)];
        if (m_pEffectPieceFrames == nullptr) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        m_pEffectPieceOffsets = new (std::nothrow) BYTE[static_cast<size_t>(nPieces) * sizeof(LONG) * 2];
        if (m_pEffectPieceOffsets == nullptr) {
            delete[] m_pEffectPieceFrames;
            m_pEffectPieceFrames = nullptr;
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        std::fill(m_pEffectPieceFrames, m_pEffectPieceFrames + nPieces * sizeof(WORD), static_cast<BYTE>(0xFF));
        std::fill(m_pEffectPieceOffsets, m_pEffectPieceOffsets + nPieces * sizeof(LONG) * 2, static_cast<BYTE>(0));
    }

    // The length: the extra ticks, the rows less 2 and the impact's sequence, summed in 32 bits
    // and held within the byte.
    const LONG nTicks = static_cast<LONG>(nArg) + static_cast<LONG>(nRows) - 2
        + m_cellEffect.GetSequenceLength(m_cellEffect.m_nCurrentSequence, FALSE);
    m_nEffectTicks = static_cast<BYTE>(std::clamp<LONG>(nTicks, 0, 255));

    if (m_animation.m_animation != nullptr) {
        RECT frame {};
        POINT center {};
        m_animation.m_animation->GetCurrentCenter(frame, center, m_posZ);
        m_rEffectFrame = CRect(frame);
        m_ptEffectReference = CPoint(center);
    }
}
