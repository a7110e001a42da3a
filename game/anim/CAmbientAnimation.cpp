// CAmbientAnimation, CAmbientAnimationLow and CAmbientAnimationHigh: the ambient creatures of
// towns and countryside (see the header).
#include "CAmbientAnimation.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "win32/Random.h"

namespace {

// What "no sound" answers: never freed.
char s_szNoSound[1] = { 0 };

// One row of an id table.
struct SAmbientKind {
    // Chosen when bits 4 to 7 of the animation id (the s of these two comments) are zero: 0xC600
    // takes this prefix, 0xC610 the other one.
    const char* szMale; // s = 0
    const char* szOther; // s != 0
    // Read by the high family only, as are the ellipse, move type, list type and footsteps; nSize
    // is read by the low family only.
    BYTE nPersonalSpace;
    // TRUE sets m_colorChunks to 0xFF.
    BOOL bNoChunks;
    // TRUE clears m_falseColor, which the shared constructor sets to 1; GetPartPalette then has no
    // palette to give.
    BOOL bNotFalseColor;
    BYTE nSize; // 0: the base's
    const char* szFalling; // NULL: the family's default
    // Only a starting value: FinishConstruction clears the flag when the memory level is not 0.
    BOOL bInvulnerable;
    LONG nEllipseRight; // 0: from the size
    int nMoveType;
    BYTE nListType;
    DWORD nFootsteps; // 0: the base's
};

// Indexed by bits 8 to 11 of the id, so the order of the rows is part of the data format: 0xB300
// is row 3, "NBOYL". A row put in the middle would shift the ids after it.
const SAmbientKind LOW_KINDS[] = {
    { "ACOW", "ACOW", 0, TRUE, TRUE, 5, "FAL_03B", FALSE, 0, 0, 0, 0 },
    { "AHRS", "AHRS", 0, TRUE, TRUE, 5, "FAL_03B", FALSE, 0, 0, 0, 0 },
    { "NBEGL", "NPROL", 0, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 0 },
    { "NBOYL", "NGRLL", 0, FALSE, FALSE, 0, "FAL_01B", TRUE, 0, 0, 0, 0 },
    { "NFAML", "NFAWL", 0, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 0 },
    { "NSIML", "NSIWL", 0, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 0 },
    { "NNOML", "NNOWL", 0, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 0 },
    { "NSLVL", "NSLVL", 0, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 0 },
};

// Indexed like LOW_KINDS. GetWalkingSound also tests row numbers (up to 5, 6, 7 and 11), so
// reordering rows changes footsteps too. Row 5 repeats the bat of row 0 but sits in LIST_TOP,
// which limits it to the walk and stand groups.
const SAmbientKind HIGH_KINDS[] = {
    { "ABAT", "ABAT", 8, TRUE, TRUE, 0, "", FALSE, 0, 1, 0, 0 },
    { "ACAT", "ACAT", 4, TRUE, TRUE, 0, "FAL_01B", FALSE, 12, 0, 0, 0 },
    { "ACHK", "ACHK", 3, TRUE, TRUE, 0, "FAL_01B", FALSE, 12, 0, 0, 0 },
    { "ARAT", "ARAT", 4, TRUE, TRUE, 0, "FAL_01B", FALSE, 12, 0, 0, 0 },
    { "ASQU", "ASQU", 4, TRUE, TRUE, 0, "FAL_01B", FALSE, 12, 0, 0, 0 },
    { "ABAT", "ABAT", 8, TRUE, TRUE, 0, "", FALSE, 0, 1, CAnimationBase::LIST_TOP, 0 },
    { "NBEGH", "NPROH", 6, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 5 },
    { "NBOYH", "NGRLH", 5, FALSE, FALSE, 0, "FAL_01B", TRUE, 0, 0, 0, 4 },
    { "NFAMH", "NFAWH", 5, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 5 },
    { "NSIMH", "NSIWH", 6, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 5 },
    { "NNOMH", "NNOWH", 6, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 5 },
    { "NSLVH", "NSLVH", 6, FALSE, FALSE, 0, NULL, FALSE, 0, 0, 0, 5 },
};

// The counts bound the id checks, so a row added at the end is accepted at once. With 8 low rows
// 0xB7FF is the last supported id, with 12 high rows 0xCBFF.
const INT LOW_KIND_COUNT = sizeof(LOW_KINDS) / sizeof(LOW_KINDS[0]);
const INT HIGH_KIND_COUNT = sizeof(HIGH_KINDS) / sizeof(HIGH_KINDS[0]);

// Takes bits 8 to 11: 0xC610 gives 6. The result lies between 0 and 15, so callers need to check
// only the upper bound.
INT KindOf(WORD animationID)
{
    return (animationID >> 8) & 0xF;
}

// The game's "Memory Level" (0 without a game object).
DWORD MemoryLevel()
{
    if (g_pTavrelTessel == NULL) {
        return 0;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    return (pGame != NULL) ? pGame->GetOptions().m_gore : 0;
}

} // namespace

// ---- shared ----------------------------------------------------------------------------------------

CAmbientAnimation::CAmbientAnimation(WORD animationID, BYTE nLastDrawn, WORD nStandGroup)
    : m_currentVidCellBase(NULL)
    , m_currentVidCellExtend(NULL)
    , m_bInvulnerable(0)
    , m_bMirrorSprites(g_bSpriteMirror != 0)
    , m_nStandGroup(nStandGroup)
    , m_nPauseGroup(static_cast<WORD>(nStandGroup + 1))
{
    m_animationID = animationID;
    m_falseColor = 1;
    // The last direction that has images of its own in the base cell, 7 for the low family and 9
    // for the high one. Directions after it are mirrored or come from the extension cell.
    m_lastDrawnDirection = nLastDrawn;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
}

CAmbientAnimation::~CAmbientAnimation() = default;

// Must be called at the end of a derived constructor's body. It relies on the fields taken from
// the table row, and through ChangeDirection it reaches MirroredColumn, which only the derived
// classes implement and which a call from the base constructor could not reach.
void CAmbientAnimation::FinishConstruction(const CString& sPrefix, const BYTE* colorRangeValues, WORD facing)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    CalculateBoundingRect();
    if (MemoryLevel() != 0) {
        m_bInvulnerable = 0;
    }
    // An unsupported id arrives with an empty prefix. No image is bound then, but the cell
    // pointers below are still set, so later calls have a cell to work on.
    if (!sPrefix.IsEmpty()) {
        BindCell(m_g1VidCellBase, sPrefix + "G1");
        // Mirrored drawing flips the base images, so the extension cell is needed only without it.
        if (!m_bMirrorSprites) {
            BindCell(m_g1VidCellExtend, sPrefix + "G1E");
        }
    }
    // The cell pointers and the group have to be set before ChangeDirection, which uses them to
    // select the cell and its sequence.
    m_currentVidCell = &m_g1VidCellBase;
    m_currentVidCellBase = &m_g1VidCellBase;
    m_currentVidCellExtend = &m_g1VidCellExtend;
    SetBodyCells(&m_g1VidCellBase, m_bMirrorSprites ? NULL : &m_g1VidCellExtend);
    BuildPalette(colorRangeValues);
    m_currentBamSequence = m_nStandGroup;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

// Turns one of 16 directions into a cell and one of its columns, two neighbouring directions
// sharing a column. For a high creature facing 12, which is past 9, mirroring gives the base cell
// and column (17 - 12) / 2 = 2; without mirroring it is the extension cell and column 12 / 2 = 6.
void CAmbientAnimation::ChangeDirection(SHORT direction)
{
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<WORD>(direction));
        // Wraps a bad facing into range after logging it: 16 becomes 0 and -1 becomes 15.
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentDirection = static_cast<WORD>(direction);
    WORD nColumn = static_cast<WORD>(m_currentDirection / 2);
    if (m_bMirrorSprites || m_currentDirection <= m_lastDrawnDirection) {
        m_currentVidCell = m_currentVidCellBase;
        if (m_currentDirection > m_lastDrawnDirection) {
            nColumn = MirroredColumn(m_currentDirection);
        }
    } else {
        m_currentVidCell = m_currentVidCellExtend;
    }
    // Each group takes eight consecutive sequences, one for each column: group 2 with column 3 is
    // sequence 19.
    m_currentVidCell->SetSequence(static_cast<WORD>(m_currentBamSequence * 8 + nColumn));
}

int CAmbientAnimation::IsInvulnerable()
{
    return m_bInvulnerable;
}

// Has to agree with the mirrored case of ChangeDirection: Render passes this answer on as the
// flip, and the column chosen there fits a flipped image only.
int CAmbientAnimation::IsMirroring()
{
    return m_bMirrorSprites && m_currentDirection > m_lastDrawnDirection;
}

// Returns the sequence really shown, which can differ from the one asked for because GroupOf may
// replace it.
WORD CAmbientAnimation::SetSequence(WORD sequence)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    WORD nShown = CheckSequence(sequence);
    // Saved before the group changes, since the random start below depends on entering a new
    // group.
    const WORD nOldGroup = m_currentBamSequence;
    m_currentBamSequence = GroupOf(nShown);
    // Creatures entering the stand or pause group start at a random frame, so that a crowd does
    // not move in step. Asking again for the group already shown starts at frame 0, as do the
    // other groups.
    const BOOL bRandomFrame = (m_currentBamSequence == m_nPauseGroup || m_currentBamSequence == m_nStandGroup)
        && m_currentBamSequence != nOldGroup;
    m_currentVidCellBase = &m_g1VidCellBase;
    m_currentVidCellExtend = &m_g1VidCellExtend;
    // Selects the cell and its sequence for the new group, so it comes before the frame is set and
    // before RandomCellFrame looks at that cell.
    ChangeDirection(static_cast<SHORT>(m_currentDirection));
    m_currentVidCell->SetFrame(bRandomFrame ? RandomCellFrame(*m_currentVidCell) : 0);
    // Tests the sequence shown, not the one asked for: a LIST_TOP creature told to awake shows its
    // stand group and must not be stepped back.
    if (nShown == SEQ_AWAKE) {
        // The lying cycle runs backwards from its end (the cell counts a negative index from it).
        DecrementFrame();
    }
    return nShown;
}

void CAmbientAnimation::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
    const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
    BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    const BOOL bFlyer = IsFlyer();
    // The flyer is drawn as a mirrored sprite: no shadow, the FX surface cleared when opaque.
    const DWORD dwFlags
        = SpriteFxFlags(dwRenderFlags, IsMirroring(), m_bMirrorSprites || bFlyer, nTransparency != 0);
    // The flying bat keeps its own tint and is never hidden by walls.
    RenderBody(pViewport, pVidMode, nSurface, rFx, ptPos, ptCenter, dwFlags, rgbTint, rClip, nFillMode,
        bUnlockWithRect, zOffset, nTransparency, !bFlyer, !bFlyer);
}

// ---- low -------------------------------------------------------------------------------------------

BOOL CAmbientAnimationLow::IsSupportedId(WORD animationID)
{
    return (animationID & 0xF000) == 0xB000 && KindOf(animationID) < LOW_KIND_COUNT;
}

CAmbientAnimationLow::CAmbientAnimationLow(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : CAmbientAnimation(animationID, 7, GROUP_STAND)
{
    m_fallingSound = "";
    CString sPrefix;
    // Guards the table lookup, because the id can carry a kind beyond the last row.
    if (IsSupportedId(animationID)) {
        const SAmbientKind& kind = LOW_KINDS[KindOf(animationID)];
        sPrefix = ((animationID & 0xF0) == 0) ? kind.szMale : kind.szOther;
        if (kind.bNoChunks) {
            m_colorChunks = 0xFF;
        }
        if (kind.bNotFalseColor) {
            m_falseColor = 0;
        }
        if (kind.nSize != 0) {
            m_size = kind.nSize;
        }
        if (kind.szFalling != NULL) {
            m_fallingSound = kind.szFalling;
        }
        m_bInvulnerable = kind.bInvulnerable;
    } else {
        // Data names a creature no image exists for: it stays without an image.
        LogDataFault("unsupported animation id", animationID);
    }
    // Runs for unsupported ids too, with sPrefix still empty.
    FinishConstruction(sPrefix, colorRangeValues, facing);
}

CAmbientAnimationLow::~CAmbientAnimationLow() = default;

// The parameter is also an output: a sequence without a group of its own is rewritten to
// SEQ_READY, and SetSequence returns that to its caller.
WORD CAmbientAnimationLow::GroupOf(WORD& sequence) const
{
    switch (sequence) {
    case SEQ_AWAKE:
    case SEQ_DIE:
    case SEQ_SLEEP:
        return GROUP_LYING;
    case SEQ_DAMAGE:
        return GROUP_DAMAGE;
    case SEQ_PAUSE:
        return GROUP_PAUSE;
    case SEQ_TWITCH:
        return GROUP_TWITCH;
    case SEQ_CAST:
    case SEQ_CONJURE:
    case SEQ_READY:
        return GROUP_STAND;
    default:
        // The groups hold no walk cycle: a walking creature shows its stand group.
        sequence = SEQ_READY;
        return GROUP_STAND;
    }
}

// Folds directions 8 to 15 back onto columns 3 to 0: 8 gives 7 / 2 = 3 and 15 gives 0.
WORD CAmbientAnimationLow::MirroredColumn(WORD direction) const
{
    return static_cast<WORD>((15 - direction) / 2);
}

BYTE CAmbientAnimationLow::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

// The creature is a single image, so the names of the other three parts stay blank.
BYTE CAmbientAnimationLow::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = m_currentVidCell->m_cResCell.GetResRef().GetResRefStr();
    part2 = "";
    part3 = "";
    part4 = "";
    return TRUE;
}

// ---- high ------------------------------------------------------------------------------------------

BOOL CAmbientAnimationHigh::IsSupportedId(WORD animationID)
{
    return (animationID & 0xF000) == 0xC000 && KindOf(animationID) < HIGH_KIND_COUNT;
}

CAmbientAnimationHigh::CAmbientAnimationHigh(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : CAmbientAnimation(animationID, 9, GROUP_STAND)
    , m_moveType(0)
    , m_listType(LIST_FRONT)
{
    if (IsSupportedId(animationID)) {
        const SAmbientKind& kind = HIGH_KINDS[KindOf(animationID)];
        m_animationPrefix = ((animationID & 0xF0) == 0) ? kind.szMale : kind.szOther;
        // The default and the current value start out equal.
        m_defaultPersonalSpace = kind.nPersonalSpace;
        m_personalSpace = kind.nPersonalSpace;
        if (kind.bNoChunks) {
            m_colorChunks = 0xFF;
        }
        if (kind.bNotFalseColor) {
            m_falseColor = 0;
        }
        if (kind.szFalling != NULL) {
            m_fallingSound = kind.szFalling;
        }
        if (kind.nFootsteps != 0) {
            m_walkingSoundFreq = kind.nFootsteps;
        }
        m_bInvulnerable = kind.bInvulnerable;
        m_moveType = kind.nMoveType;
        m_listType = kind.nListType;
        // The small animals' ellipse is narrower than their size gives.
        if (kind.nEllipseRight != 0) {
            m_boundingRect.right = kind.nEllipseRight;
        }
    } else {
        // Data names a creature no image exists for: it stays without an image.
        LogDataFault("unsupported animation id", animationID);
    }
    // A name that is already set is kept.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_animationPrefix;
    }
    FinishConstruction(m_animationPrefix, colorRangeValues, facing);
}

CAmbientAnimationHigh::~CAmbientAnimationHigh() = default;

WORD CAmbientAnimationHigh::GroupOf(WORD& sequence) const
{
    // This kind has only the walk and stand groups to show, so even dying or taking damage becomes
    // SEQ_READY. The test must come before the switch, which would pick the lying or damage group.
    if (m_listType == LIST_TOP && sequence != SEQ_WALK) {
        sequence = SEQ_READY;
        return GROUP_STAND;
    }
    switch (sequence) {
    case SEQ_WALK:
        return GROUP_WALK;
    case SEQ_AWAKE:
    case SEQ_DIE:
    case SEQ_SLEEP:
        return GROUP_LYING;
    case SEQ_DAMAGE:
        return GROUP_DAMAGE;
    case SEQ_PAUSE:
        return GROUP_PAUSE;
    case SEQ_TWITCH:
        return GROUP_TWITCH;
    case SEQ_CAST:
    case SEQ_CONJURE:
    case SEQ_READY:
        return GROUP_STAND;
    default:
        sequence = SEQ_READY;
        return GROUP_STAND;
    }
}

// Direction 9 still has its own column, 4, so the fold starts one column lower than that: 10 gives
// 7 / 2 = 3 and 15 gives 1. Columns 0 and 4 are never mirrored.
WORD CAmbientAnimationHigh::MirroredColumn(WORD direction) const
{
    return static_cast<WORD>((17 - direction) / 2);
}

CVidPalette* CAmbientAnimationHigh::GetPartPalette(BYTE part)
{
    // Part bytes run from 0 to 0x30. Only part 0, the body, has anything to return; the others in
    // range give NULL without a log entry.
    if (part > 0x30) {
        LogDataFault("part byte", part);
        return NULL;
    }
    // The pointer leads into this object, so it is valid only as long as the animation lives.
    return (part == 0x00 && m_falseColor) ? &m_palette : NULL;
}

CString CAmbientAnimationHigh::GetPartResRef(BYTE part)
{
    if (part > 0x30) {
        LogDataFault("part byte", part);
        return CString("");
    }
    return (part == 0x00) ? m_animationPrefix : CString("");
}

// Only the LIST_TOP kind, row 5, stays unseen; the bat of row 0 is detected.
BYTE CAmbientAnimationHigh::DetectedByInfravision()
{
    return m_listType != LIST_TOP;
}

BYTE CAmbientAnimationHigh::GetListType()
{
    return m_listType;
}

int CAmbientAnimationHigh::GetMoveType()
{
    return m_moveType;
}

// There are three kinds of answer: the static s_szNoSound, which must not be freed, NULL when the
// terrain is bad or has no footstep sound, and otherwise a name from NewVariantSoundName.
char* CAmbientAnimationHigh::GetWalkingSound(SHORT terrain)
{
    const INT nKind = KindOf(m_animationID);
    if (!IsSupportedId(m_animationID)) {
        LogDataFault("walking sound of animation id", m_animationID);
        return s_szNoSound;
    }
    if (nKind <= 5) {
        return s_szNoSound; // animals make no footsteps
    }
    const char* szStem = NULL;
    // Rows 6, 7 and 11 sound the same on all ground, so their terrain code is not even checked.
    // Rows 8 to 10 depend on the terrain.
    if (nKind == 6 || nKind == 7 || nKind == 11) {
        szStem = "WAL_24 ";
    } else {
        if (!IsTerrainCode(terrain)) {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Bad terrain code used in search map for area");
            return NULL;
        }
        szStem = TerrainFootstepStem(terrain);
        if (szStem == NULL) {
            return NULL;
        }
    }
    return NewVariantSoundName(szStem, 4);
}
