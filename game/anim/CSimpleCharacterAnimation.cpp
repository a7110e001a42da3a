// CSimpleCharacterAnimation: one-image figures (see the header).
#include "CSimpleCharacterAnimation.h"

#include "TsAssert.h"
#include "win32/Random.h"

namespace {

// The settings of one kind of figure.
struct SKind {
    const char* szMale; // s = 0
    const char* szFemale; // s != 0
    BOOL bNoChunks;
    BOOL bCanLieDown;
};

// Second nibbles 2 to 8 (the low nibble is not looked at).
const SKind KINDS[] = {
    { "SHMCM", "SHMCM", FALSE, FALSE },
    { "MSPLG1", "MSPLG1", TRUE, FALSE },
    { "LHMC", "LHFC", FALSE, TRUE },
    { "LFAM", "LFAM", FALSE, TRUE },
    { "LDMF", "LDMF", FALSE, TRUE },
    { "LEMF", "LEFF", FALSE, TRUE },
    { "LIMC", "LIMC", FALSE, TRUE },
};

// Second nibbles 0 and 1 by low nibble (NULL prefix: no such figure).
const SKind KINDS_01[2][3] = {
    { { "SNOMC", "SNOWC", TRUE, FALSE }, { NULL, NULL, FALSE, FALSE }, { "SNOMM", "SNOWM", FALSE, FALSE } },
    { { "SSIMC", "SSIWC", TRUE, FALSE }, { "SSIMS", "SSIMS", TRUE, FALSE }, { "SSIMM", "SSIWM", FALSE, FALSE } },
};

// The row of the id, NULL when the table has none.
const SKind* KindOf(WORD animationID)
{
    if ((animationID & 0xF000) != 0x4000) {
        return NULL;
    }
    const INT n = (animationID >> 8) & 0xF;
    const INT b = animationID & 0xF;
    if (n <= 1) {
        if (b > 2 || KINDS_01[n][b].szMale == NULL) {
            return NULL;
        }
        return &KINDS_01[n][b];
    }
    if (n <= 8) {
        return &KINDS[n - 2];
    }
    return NULL;
}

} // namespace

BOOL CSimpleCharacterAnimation::IsSupportedId(WORD animationID)
{
    return KindOf(animationID) != NULL;
}

CSimpleCharacterAnimation::CSimpleCharacterAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_currentVidCellBase(NULL)
    , m_bCanLieDown(1)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    m_animationID = animationID;
    m_falseColor = 1;
    m_fallingSound = "";
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    const SKind* pKind = KindOf(animationID);
    CString sPrefix;
    if (pKind != NULL) {
        sPrefix = ((animationID & 0xF0) == 0) ? pKind->szMale : pKind->szFemale;
        if (pKind->bNoChunks) {
            m_colorChunks = 0xFF;
        }
        m_bCanLieDown = pKind->bCanLieDown ? 1 : 0;
        if (((animationID >> 8) & 0xF) == 3) {
            m_falseColor = 0;
            m_size = 5;
            m_colorBlood = 45;
        }
    } else {
        // Data names a figure no image exists for: it stays without an image.
        LogDataFault("unsupported animation id", animationID);
    }
    CalculateBoundingRect();
    if (pKind != NULL) {
        BindCell(m_vidCell, sPrefix);
    }
    m_currentVidCell = &m_vidCell;
    m_currentVidCellBase = &m_vidCell;
    SetBodyCells(&m_vidCell, NULL);
    BuildPalette(colorRangeValues);
    m_currentBamSequence = GROUP_STAND;
    m_currentDirection = static_cast<WORD>(facing & 0xF);
    m_vidCell.SetSequence(static_cast<WORD>(m_currentBamSequence * DIRECTIONS + m_currentDirection));
}

CSimpleCharacterAnimation::~CSimpleCharacterAnimation() = default;

BYTE CSimpleCharacterAnimation::CanLieDown()
{
    return m_bCanLieDown;
}

WORD CSimpleCharacterAnimation::SetSequence(WORD sequence)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    WORD nShown = CheckSequence(sequence);
    const WORD nOldGroup = m_currentBamSequence;
    BOOL bRandomFrame = FALSE;
    switch (nShown) {
    case SEQ_AWAKE:
    case SEQ_DIE:
    case SEQ_SLEEP:
        m_currentBamSequence = GROUP_LYING;
        break;
    case SEQ_DAMAGE:
        m_currentBamSequence = GROUP_DAMAGE;
        break;
    case SEQ_PAUSE:
        m_currentBamSequence = GROUP_PAUSE;
        bRandomFrame = nOldGroup != GROUP_PAUSE;
        break;
    case SEQ_TWITCH:
        m_currentBamSequence = GROUP_TWITCH;
        break;
    case SEQ_CAST:
    case SEQ_CONJURE:
    case SEQ_READY:
        m_currentBamSequence = GROUP_STAND;
        bRandomFrame = nOldGroup != GROUP_STAND;
        break;
    default:
        nShown = SEQ_READY;
        m_currentBamSequence = GROUP_STAND;
        bRandomFrame = nOldGroup != GROUP_STAND;
        break;
    }
    m_currentVidCell = m_currentVidCellBase;
    m_currentVidCell->SetSequence(static_cast<WORD>(m_currentBamSequence * DIRECTIONS + m_currentDirection));
    m_currentVidCell->SetFrame(bRandomFrame ? RandomCellFrame(*m_currentVidCell) : 0);
    if (nShown == SEQ_AWAKE) {
        // The lying cycle runs backwards from its end (the cell counts a negative index from it).
        DecrementFrame();
    }
    return nShown;
}

BYTE CSimpleCharacterAnimation::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

BYTE CSimpleCharacterAnimation::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = m_currentVidCell->m_cResCell.GetResRef().GetResRefStr();
    part2 = "";
    part3 = "";
    part4 = "";
    return TRUE;
}

void CSimpleCharacterAnimation::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    DWORD dwFlags = dwRenderFlags | CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
    if (m_animationID > 0x43FF) {
        dwFlags |= RENDER_ALL_WALLS;
    }
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }
    RenderBody(pViewport, pVidMode, nSurface, rFx, ptPos, ptCenter, dwFlags, rgbTint, rClip, nFillMode,
        bUnlockWithRect, zOffset, nTransparency, TRUE, TRUE);
}
