// CFlyingAnimation: birds (see the header).
#include "CFlyingAnimation.h"

#include "TsAssert.h"
#include "win32/Random.h"

namespace {

// The bird's prefix by second nibble.
const char* const PREFIXES[] = { "AEAG", "AGUL", "AVUL", "ABIR", "ABIR" };
// The odds 1/k of a glide when told to walk, by second nibble (0: always flap).
const INT GLIDE_ODDS[] = { 3, 5, 4, 6, 0 };

// Yields bits 8 to 11 of the id, so 0xD300 gives 3. The result can be as high as 15 while the two
// tables hold five entries, so a caller bounds it by 4 before indexing.
INT KindOf(WORD animationID)
{
    return (animationID >> 8) & 0xF;
}

} // namespace

BOOL CFlyingAnimation::IsSupportedId(WORD animationID)
{
    // Accepts 0xD000 to 0xD4FF; the low byte plays no part.
    return (animationID & 0xF000) == 0xD000 && KindOf(animationID) <= 4;
}

CFlyingAnimation::CFlyingAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_currentVidCellBase(NULL)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    m_animationID = animationID;
    m_colorChunks = 0xFF;
    m_fallingSound = "";
    m_defaultPersonalSpace = 8;
    m_personalSpace = 8;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
    m_falseColor = 0;
    m_lastDrawnDirection = 8;
    m_currentBamSequence = 1;
    CalculateBoundingRect();

    if (IsSupportedId(animationID)) {
        // Id 0xD100 has kind 1 and binds "AGULG1".
        CString sName(PREFIXES[KindOf(animationID)]);
        sName += "G1";
        BindCell(m_vidCell, sName);
    } else {
        // Data names a bird no image exists for: it stays without an image.
        LogDataFault("unsupported animation id", animationID);
    }
    m_currentVidCell = &m_vidCell;
    // Both pointers must be set before ChangeDirection, which copies the base pointer and calls
    // through it.
    m_currentVidCellBase = &m_vidCell;
    SetBodyCells(&m_vidCell, NULL);
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CFlyingAnimation::~CFlyingAnimation() = default;

// Stores the facing and selects the cycle for it within the current block. SetSequence calls it
// again after changing the block.
void CFlyingAnimation::ChangeDirection(SHORT direction)
{
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<WORD>(direction));
        // Wraps the facing into 0 to 15: 16 becomes 0 and -1 becomes 15.
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentDirection = static_cast<WORD>(direction);
    m_currentVidCell = m_currentVidCellBase;
    // Facings 9 to 15 reuse columns 7 down to 1, so 12 shows column 4; IsMirroring tells the
    // drawing to flip it.
    const WORD nColumn = (m_currentDirection > m_lastDrawnDirection) ? static_cast<WORD>(16 - m_currentDirection)
                                                                     : m_currentDirection;
    // A block is nine cycles, columns 0 to 8. Block 1 with facing 12 gives cycle 9 + 4 = 13.
    m_currentVidCell->SetSequence(static_cast<WORD>(m_currentBamSequence * 9 + nColumn));
}

BYTE CFlyingAnimation::CanLieDown()
{
    return FALSE;
}

BYTE CFlyingAnimation::DetectedByInfravision()
{
    return FALSE;
}

BYTE CFlyingAnimation::GetListType()
{
    return LIST_TOP;
}

int CFlyingAnimation::GetMoveType()
{
    return 1;
}

int CFlyingAnimation::IsMirroring()
{
    return m_currentDirection > m_lastDrawnDirection;
}

WORD CFlyingAnimation::SetSequence(WORD sequence)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    WORD nShown = CheckSequence(sequence);
    switch (nShown) {
    // These sequences keep the block already playing, so a gliding bird goes on gliding.
    case SEQ_CAST:
    case SEQ_CONJURE:
    case SEQ_READY:
    case SEQ_TWITCH:
        break;
    case SEQ_WALK: {
        // An unsupported id can reach this point; entry 4 keeps the index inside the table and
        // makes it flap.
        const INT nOdds = GLIDE_ODDS[KindOf(m_animationID) <= 4 ? KindOf(m_animationID) : 4];
        // With a 15-bit rand() the product shifted by 15 runs from 0 to nOdds - 1. For odds of 3,
        // draws up to 10922 give 0 and choose block 0, the glide.
        m_currentBamSequence = (nOdds != 0 && ((rand() * nOdds) >> 15) == 0) ? 0 : 1;
        break;
    }
    default:
        nShown = SEQ_READY;
        break;
    }
    // The new block reaches the cell only through this call, with the facing unchanged.
    ChangeDirection(static_cast<SHORT>(m_currentDirection));
    m_currentVidCell->SetFrame(0);
    return nShown;
}

void CFlyingAnimation::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
    const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
    BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    // Drawn as a mirrored sprite: no shadow, the FX surface cleared when opaque.
    const DWORD dwFlags = SpriteFxFlags(dwRenderFlags, IsMirroring(), TRUE, nTransparency != 0);
    // Only the low-flying kind is dimmed by the light and hidden by walls.
    const BOOL bLow = m_animationID == 0xD400;
    RenderBody(pViewport, pVidMode, nSurface, rFx, ptPos, ptCenter, dwFlags, rgbTint, rClip, nFillMode,
        bUnlockWithRect, zOffset, nTransparency, bLow, bLow);
}
