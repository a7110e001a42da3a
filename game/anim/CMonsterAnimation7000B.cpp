// CMonsterAnimation7000B: the split of the 0x7000 ids, the id table, construction, sequences,
// directions, frames, bounds, colours, sounds and drawing (see the header).
#include "CMonsterAnimation7000B.h"

#include <algorithm>
#include <cstdlib>

#include "COmnara.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// The empty answer of the sound getters (never freed by the caller).
char g_szNoSound7000B[1] = { 0 };

// The number of colour-effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;
const COLORREF NO_TINT = 0xFFFFFF;
// The colour the video mode keys as transparent: the shadow entry takes it with "Sprite Mirror".
const COLORREF TRANSPARENT_KEY = RGB(0, 255, 0);

// One kind of the id table. A variant list (v0 .. v7) holds per-variant values; NULL entries
// have none. nBlood 0 keeps the base's 47; a NULL fall keeps "FAL_02B".
struct SKind {
    const char* szPrefix;
    BYTE nSpace;
    DWORD nWalk;
    BYTE nSize;
    const char* szFall;
    BYTE nBlood;
    BYTE nChunks;
    BOOL bFalseColor;
    const char* aszPalettes[7]; // palette image by variant
    const char* szWalkStem;
    INT nWalkVariants;
};

const SKind KIND_OGRE = { "MOGH", 7, 5, 3, "FAL_03B", 0, 0, TRUE, {}, "WAL_30", 4 };
const SKind KIND_OGRE_2 = { "MOGN", 6, 8, 3, "FAL_03B", 0, 0, TRUE, {}, "WAL_30", 4 };
const SKind KIND_1 = { "MBAS", 6, 70, 5, "FAL_03B", 0, 255, FALSE, { NULL, "MBAS_GR" }, "WAL_16", 1 };
const SKind KIND_2
    = { "MBER", 4, 60, 3, "FAL_03B", 0, 255, FALSE, { "MBER_BL", NULL, "MBER_CA", "MBER_PO" }, "WAL_12", 1 };
const SKind KIND_4
    = { "MDOG", 6, 150, 3, "FAL_01B", 0, 255, FALSE, { "MDOG_WI", "MDOG_WA", "MDOG_MO" }, "WAL_31", 1 };
const SKind KIND_5 = { "MDOP", 6, 5, 3, NULL, 60, 0, FALSE, { NULL, "MDOP_GR" }, "WAL_24", 4 };
const SKind KIND_6 = { "METT", 6, 8, 3, NULL, 50, 0, FALSE, {}, "WAL_24", 4 };
const SKind KIND_7 = { "MGHL", 4, 48, 3, NULL, 66, 0, FALSE, { NULL, "MGHL_RE", "MGHL_GA" }, "WAL_18", 5 };
const SKind KIND_8 = { "MGIB", 6, 8, 3, NULL, 0, 0, FALSE, {}, "WAL_25", 2 };
const SKind KIND_9
    = { "MSLI", 2, 24, 5, "", 0, 255, FALSE, { "MSLI_GR", "MSLI_OL", "MSLI_MU", "MSLI_OC" }, "WAL_15", 5 };
const SKind KIND_A = { "MSPI", 5, 20, 3, NULL, 51, 255, FALSE,
    { "MSPI_GI", "MSPI_HU", "MSPI_PH", "MSPI_SW", "MSPI_WR" }, "WAL_14", 5 };
const SKind KIND_B = { "MWLF", 8, 150, 3, "FAL_01B", 0, 255, FALSE,
    { NULL, "MWLF_WO", "MWLF_DI", "MWLF_WI", "MWLF_VA", "MWLF_DR" }, "WAL_31", 1 };
const SKind KIND_B6 = { "MWLS", 8, 150, 3, "FAL_01B", 0, 255, FALSE, {}, "WAL_31", 1 };
const SKind KIND_C0 = { "MXVT", 6, 4, 3, "FAL_01B", 0, 0, TRUE, {}, "WAL_26", 2 };
const SKind KIND_C1 = { "MTAS", 6, 4, 3, "FAL_01B", 0, 0, FALSE, {}, "WAL_26", 2 };
const SKind KIND_D = { "MZOM", 4, 8, 3, NULL, 37, 0, TRUE, {}, "WAL_10", 4 };
const SKind KIND_E0 = { "MWER", 10, 5, 3, NULL, 0, 0, FALSE, {}, "WAL_24", 4 };
const SKind KIND_E1 = { "MGWE", 10, 5, 3, NULL, 0, 0, FALSE, {}, "WAL_24", 4 };

// The slimes' blood by variant; their and the spiders' and wolves' sound tables by variant.
const BYTE SLIME_BLOOD[5] = { 7, 36, 51, 37, 27 };
const char* const SLIME_SOUNDS[5] = { "mslm2", "mslm3", "mslm4", "mslm5", "mslm" };
const char* const SPIDER_SOUNDS[5] = { "mspi", "mspi2", "mspi3", "mspi4", "mspi5" };
const char* const WOLF_SOUNDS[6] = { NULL, NULL, NULL, "mwlf2", "mwlf4", "mwlf3" };

// The kind of an id of this family (NULL for ids the other family draws).
const SKind* FindKind(WORD animationID)
{
    if ((animationID & 0xF000) != 0x7000 || IsMonsterAnimation7000A(animationID)) {
        return NULL;
    }
    const INT k = (animationID >> 8) & 0xF;
    const INT v = animationID & 0xF;
    switch (k) {
    case 0x0:
        return v == 0 ? &KIND_OGRE : &KIND_OGRE_2;
    case 0x1:
        return &KIND_1;
    case 0x2:
        return &KIND_2;
    case 0x4:
        return &KIND_4;
    case 0x5:
        return &KIND_5;
    case 0x6:
        return &KIND_6;
    case 0x7:
        return &KIND_7;
    case 0x8:
        return &KIND_8;
    case 0x9:
        return &KIND_9;
    case 0xA:
        return &KIND_A;
    case 0xB:
        return v == 6 ? &KIND_B6 : &KIND_B;
    case 0xC:
        return v == 0 ? &KIND_C0 : &KIND_C1;
    case 0xD:
        return &KIND_D;
    case 0xE:
        return v == 0 ? &KIND_E0 : &KIND_E1;
    default:
        return NULL;
    }
}

CString Name(const CString& sPrefix, const char* szSuffix)
{
    CString s(sPrefix);
    s += szSuffix;
    return s;
}

// Back to no colour effects on the whole palette.
void ResetWholePalette(CVidCell& cell)
{
    cell.SetTintColor(NO_TINT);
    cell.DeleteResPaletteAffect();
    cell.m_nLuminousRanges = 0;
}

} // namespace

BOOL IsMonsterAnimation7000A(WORD animationID)
{
    const INT k = (animationID >> 8) & 0xF;
    const INT v = animationID & 0xF;
    switch (k) {
    case 0x0:
    case 0x1:
    case 0x5:
    case 0xC:
    case 0xE:
        return v > 1;
    case 0x2:
        return v > 3;
    case 0x4:
    case 0x7:
        return v > 2;
    case 0x6:
    case 0x8:
    case 0xD:
        return FALSE;
    case 0x9:
    case 0xA:
        return v > 4;
    case 0xB:
        return v > 6;
    default: // 0x3, 0xF
        return TRUE;
    }
}

BOOL CMonsterAnimation7000B::IsSupportedId(WORD animationID)
{
    return FindKind(animationID) != NULL;
}

BOOL CMonsterAnimation7000B::SpriteMirror()
{
    return g_bSpriteMirror != 0;
}

CMonsterAnimation7000B::CMonsterAnimation7000B(WORD animationID, const BYTE* colorRangeValues, WORD facing)
    : m_currentVidCell(NULL)
    , m_currentVidCellBase(NULL)
    , m_currentVidCellExtend(NULL)
    , m_charPalette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_falseColor(TRUE)
    , m_bTranslucent(FALSE)
    , m_bNewPalette(FALSE)
    , m_detectedByInfravision(1)
    , m_extendDirectionTest(9)
    , m_bSpriteMirror(SpriteMirror())
    , m_bPaletteFaultLogged(FALSE)
{
    // 2 - 3. The id, the defaults and the direction table.
    m_animationID = animationID;
    m_walkingSoundFreq = 0xFFFFFFFF;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
    m_currentVidCellBase = &m_g1VidCellBase;
    m_currentVidCellExtend = &m_g1VidCellExtend;
    m_currentVidCell = &m_g1VidCellBase;

    const SKind* pKind = FindKind(animationID);
    if (pKind == NULL) {
        // Data names an id no row exists for: the creature keeps the defaults and binds nothing.
        LogDataFault("unsupported animation id", animationID);
        CalculateBoundingRect();
        m_currentBamDirection = static_cast<SHORT>(facing & 0xF);
        return;
    }

    // 4. The row of the kind and variant.
    const INT k = (animationID >> 8) & 0xF;
    const INT v = animationID & 0xF;
    m_resRef = pKind->szPrefix;
    m_defaultPersonalSpace = pKind->nSpace;
    m_personalSpace = pKind->nSpace;
    m_walkingSoundFreq = pKind->nWalk;
    m_size = pKind->nSize;
    if (pKind->szFall != NULL) {
        m_fallingSound = pKind->szFall;
    }
    if (pKind->nBlood != 0) {
        m_colorBlood = pKind->nBlood;
    }
    m_colorChunks = pKind->nChunks;
    m_falseColor = pKind->bFalseColor;
    const char* szPalette = (v < 7) ? pKind->aszPalettes[v] : NULL;
    if (szPalette != NULL) {
        m_bNewPalette = TRUE;
        m_newPalette.m_resBitmap.SetResRef(CResRef(szPalette), TRUE, FALSE);
    }
    if (k == 0x7 || k == 0x9 || k == 0xD) {
        m_detectedByInfravision = 0;
    }
    if (k == 0x9) {
        m_bTranslucent = TRUE;
        m_colorBlood = SLIME_BLOOD[v];
        CAnimationBase::m_resRef = CResRef(SLIME_SOUNDS[v]);
    } else if (k == 0xA) {
        CAnimationBase::m_resRef = CResRef(SPIDER_SOUNDS[v]);
    } else if (k == 0xB && v < 6 && WOLF_SOUNDS[v] != NULL) {
        CAnimationBase::m_resRef = CResRef(WOLF_SOUNDS[v]);
    } else if (k == 0xD) {
        // The zombies choose their attack motions from images of their own.
        m_rndBase[0].m_resBitmap.SetResRef(CResRef("RBZOMB1"), TRUE, FALSE);
        m_rndBase[1].m_resBitmap.SetResRef(CResRef("RBZOMB2"), TRUE, FALSE);
    }

    // 5. The sound table takes the prefix's name unless the variant named its own.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = CResRef(m_resRef);
    }

    // 6. The selection ellipse.
    CalculateBoundingRect();

    // 7. The cells: base BAMs always, extension BAMs only without "Sprite Mirror".
    BindCell(m_g1VidCellBase, Name(m_resRef, "G1"), TRUE);
    BindCell(m_g2VidCellBase, Name(m_resRef, "G2"), TRUE);
    m_currentVidCellBase = &m_g1VidCellBase;
    if (!m_bSpriteMirror) {
        BindCell(m_g1VidCellExtend, Name(m_resRef, "G1E"), TRUE);
        BindCell(m_g2VidCellExtend, Name(m_resRef, "G2E"), TRUE);
    }
    m_currentVidCellExtend = &m_g1VidCellExtend;
    m_currentVidCell = m_currentVidCellBase;

    // 8. The creature's colours, shared by every cell.
    if (m_falseColor) {
        TESSEL_ASSERT(colorRangeValues != NULL);
        if (colorRangeValues != NULL) {
            ApplyColorRanges(m_charPalette, colorRangeValues);
        }
        m_g1VidCellBase.SetPalette(m_charPalette);
        m_g2VidCellBase.SetPalette(m_charPalette);
        if (!m_bSpriteMirror) {
            m_g1VidCellExtend.SetPalette(m_charPalette);
            m_g2VidCellExtend.SetPalette(m_charPalette);
        }
    }

    // 9 - 10. Row 1; with "Sprite Mirror" the body casts no shadow.
    m_currentBamSequence = 1;
    if (m_bSpriteMirror) {
        if (m_falseColor) {
            m_charPalette.SetEntry(1, TRANSPARENT_KEY);
        } else {
            m_g1VidCellBase.m_bShadowOn = FALSE;
            m_g2VidCellBase.m_bShadowOn = FALSE;
        }
    }

    // 11 - 12. The direction.
    m_extendDirectionTest = 9;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CMonsterAnimation7000B::~CMonsterAnimation7000B() = default;

// ---- simple slots ----------------------------------------------------------------------------------

BYTE CMonsterAnimation7000B::DetectedByInfravision()
{
    return m_detectedByInfravision;
}

int CMonsterAnimation7000B::IsFalseColor()
{
    return m_falseColor;
}

int CMonsterAnimation7000B::IsMirroring()
{
    return m_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

// ---- direction and sequence ------------------------------------------------------------------------

SHORT CMonsterAnimation7000B::ColumnFor(SHORT direction) const
{
    if (m_bSpriteMirror && direction > m_extendDirectionTest) {
        return static_cast<SHORT>(((17 - direction) % 16) / 2);
    }
    return static_cast<SHORT>(direction / 2);
}

void CMonsterAnimation7000B::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Directions come from creature files and messages: only the low four bits are a facing.
    direction = static_cast<SHORT>(direction & 0xF);
    m_currentBamDirection = direction;
    if (m_bSpriteMirror || direction <= m_extendDirectionTest) {
        m_currentVidCell = m_currentVidCellBase;
    } else {
        m_currentVidCell = m_currentVidCellExtend;
    }
    m_currentVidCell->SetSequence(
        static_cast<WORD>(m_currentBamSequence * ROW_CYCLES + ColumnFor(direction)));
}

WORD CMonsterAnimation7000B::SetSequence(WORD sequence)
{
    // Sequences come from messages and scripts: one the family does not know stands ready.
    if (sequence < SEQ_AWAKE || sequence > SEQ_SLEEP) {
        LogDataFault("sequence", sequence);
        sequence = SEQ_READY;
    }
    struct SRow {
        BOOL bGroup2;
        SHORT nRow;
        BOOL bRandomStart; // random when the row or group changes, else frame 0
        WORD nResult;
    };
    SRow row = { FALSE, 1, TRUE, SEQ_READY };
    switch (sequence) {
    case SEQ_AWAKE:
        row = { FALSE, 4, FALSE, SEQ_AWAKE };
        break;
    case SEQ_CAST:
        row = { FALSE, 1, TRUE, SEQ_CAST };
        break;
    case SEQ_CONJURE:
        row = { FALSE, 1, TRUE, SEQ_CONJURE };
        break;
    case SEQ_DAMAGE:
        row = { FALSE, 3, FALSE, SEQ_DAMAGE };
        break;
    case SEQ_DIE:
        row = { FALSE, 4, FALSE, SEQ_DIE };
        break;
    case SEQ_PAUSE:
        row = { FALSE, 2, TRUE, SEQ_PAUSE };
        break;
    case SEQ_SHOOT:
        row = { TRUE, 2, FALSE, SEQ_SHOOT };
        break;
    case SEQ_TWITCH:
        row = { FALSE, 5, FALSE, SEQ_TWITCH };
        break;
    case SEQ_WALK:
        row = { FALSE, 0, FALSE, SEQ_WALK };
        break;
    case SEQ_SLASH:
        row = { TRUE, 0, FALSE, SEQ_ATTACK };
        break;
    case SEQ_BACKSLASH:
        row = { TRUE, 1, FALSE, SEQ_ATTACK };
        break;
    case SEQ_JAB:
        row = { TRUE, 0, FALSE, SEQ_ATTACK };
        break;
    case SEQ_SLEEP:
        row = { FALSE, 4, FALSE, SEQ_SLEEP };
        break;
    default: // 7 ready, 14 and 15 show it too
        row = { FALSE, 1, TRUE, SEQ_READY };
        break;
    }

    const BOOL bChanged = m_currentBamSequence != row.nRow || m_currentVidCellBase != &m_g1VidCellBase;
    if (row.bGroup2) {
        m_currentVidCellBase = &m_g2VidCellBase;
        m_currentVidCellExtend = &m_g2VidCellExtend;
    } else {
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentVidCellExtend = &m_g1VidCellExtend;
    }
    m_currentBamSequence = row.nRow;
    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (row.bRandomStart && bChanged) {
        nFrame = RandomCellFrame(*m_currentVidCell);
    }
    m_currentVidCell->SetFrame(nFrame);
    // Waking plays the dying row backwards from its end.
    if (row.nResult == SEQ_AWAKE) {
        DecrementFrame();
    }
    return row.nResult;
}

// ---- frames ----------------------------------------------------------------------------------------

void CMonsterAnimation7000B::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
}

void CMonsterAnimation7000B::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
}

int CMonsterAnimation7000B::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CMonsterAnimation7000B::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CMonsterAnimation7000B::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

BYTE CMonsterAnimation7000B::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

BYTE CMonsterAnimation7000B::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = m_currentVidCell->m_cResCell.GetResRef().GetResRefStr();
    part2 = "";
    part3 = "";
    part4 = "";
    return TRUE;
}

// ---- the picture's box -----------------------------------------------------------------------------

void CMonsterAnimation7000B::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CPoint ptCenter(0, 0);
    CSize size(0, 0);
    m_currentVidCell->GetCurrentCenterPoint(ptCenter, FALSE);
    m_currentVidCell->GetCurrentFrameSize(size, FALSE);
    center.x = ptCenter.x;
    center.y = ptCenter.y;
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = size.cx;
    frameRect.bottom = size.cy;
}

void CMonsterAnimation7000B::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

// ---- colours ---------------------------------------------------------------------------------------

// The cells the colour operations reach: both base cells, and both extension cells without
// "Sprite Mirror"; their count.
static INT ColourCells(CMonsterAnimation7000B& anim, CVidCell** apCells)
{
    apCells[0] = &anim.m_g1VidCellBase;
    apCells[1] = &anim.m_g2VidCellBase;
    if (anim.m_bSpriteMirror) {
        return 2;
    }
    apCells[2] = &anim.m_g1VidCellExtend;
    apCells[3] = &anim.m_g2VidCellExtend;
    return 4;
}

CVidPalette* CMonsterAnimation7000B::GetPartPalette(BYTE part)
{
    switch (part) {
    case 0x00:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return m_falseColor ? &m_charPalette : NULL;
    case 0x10:
    case 0x20:
    case 0x30:
        return NULL;
    default:
        LogDataFault("part byte", part);
        return NULL;
    }
}

void CMonsterAnimation7000B::SetColorRange(BYTE range, BYTE colour)
{
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > 0x30 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour range byte", range);
        return;
    }
    if (!m_falseColor || part != 0x00) {
        return;
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    SetPaletteRange(m_charPalette, nRange, colour);
}

void CMonsterAnimation7000B::SetColorRangeAll(BYTE colour)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!m_falseColor) {
        return;
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(r, colour);
    }
}

void CMonsterAnimation7000B::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > 0x30 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    if (part != 0x00) {
        return;
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CVidCell* apCells[4];
    const INT nCells = ColourCells(*this, apCells);
    for (INT i = 0; i < nCells; i++) {
        if (m_falseColor) {
            apCells[i]->SetColorEffect(effectType, nRange, tint, periodLength);
            if (effectType != 0) {
                apCells[i]->SuppressTint(nRange);
            }
        } else if (effectType == 0) {
            apCells[i]->SetTintColor(tint);
        } else {
            apCells[i]->SetColorEffectAll(effectType, tint, periodLength);
            apCells[i]->SuppressTint(0);
        }
    }
}

void CMonsterAnimation7000B::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, r, tint, periodLength);
        }
    } else {
        SetColorEffect(effectType, 0x00, tint, periodLength);
    }
}

void CMonsterAnimation7000B::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > 0x30 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (part != 0x00) {
        return;
    }
    CVidCell* apCells[4];
    const INT nCells = ColourCells(*this, apCells);
    for (INT i = 0; i < nCells; i++) {
        if (m_falseColor) {
            apCells[i]->DeleteRangeAffects(nRange);
            apCells[i]->UnsuppressTint(nRange);
        } else {
            ResetWholePalette(*apCells[i]);
        }
    }
}

void CMonsterAnimation7000B::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            ClearColorEffects(r);
        }
    } else {
        ClearColorEffects(0x00);
    }
}

// ---- part names and sounds -------------------------------------------------------------------------

CString CMonsterAnimation7000B::GetPartResRef(BYTE part)
{
    if (part == 0x10 || part == 0x20 || part == 0x30) {
        return CString("");
    }
    if (part != 0x00) {
        LogDataFault("part byte", part);
        return CString("");
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const INT k = (m_animationID >> 8) & 0xF;
    const INT v = m_animationID & 0xF;
    if (k == 0x2 && v == 0) {
        return Name(m_resRef, "0");
    }
    if (k == 0x2 && v == 1) {
        return Name(m_resRef, "1");
    }
    if (k == 0x9 && v == 2) {
        return Name(m_resRef, "2");
    }
    if (k == 0xA && v == 3) {
        return Name(m_resRef, "3");
    }
    if (k == 0xB && v == 0) {
        return Name(m_resRef, "0");
    }
    if (k == 0xE) {
        return CString("MGWE");
    }
    return CString("");
}

char* CMonsterAnimation7000B::GetWalkingSound(SHORT /*terrain*/)
{
    const SKind* pKind = FindKind(m_animationID);
    if (pKind == NULL) {
        LogDataFault("no footstep row for the id", m_animationID);
        return g_szNoSound7000B;
    }
    return NewVariantSoundName(pKind->szWalkStem, pKind->nWalkVariants);
}

// ---- drawing ---------------------------------------------------------------------------------------

INT CMonsterAnimation7000B::TranslucencyValue(BYTE t) const
{
    if (m_bTranslucent) {
        // Up to 256 at full transparency: the FX drawing takes 0 to 256.
        return (t == 0) ? 128 : 128 + static_cast<INT>(t) * 128 / 255;
    }
    return t;
}

void CMonsterAnimation7000B::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    // 2. Copies of the FX rectangle and of the position, moved down by the height above ground.
    RECT rFrame = rFx;
    CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);

    // 3. Flags: mirrored columns, the shadow (none with "Sprite Mirror"), how the FX surface
    // starts (cleared for an opaque mirrored body, else a copy of the back) and translucency.
    const DWORD dwFlags
        = SpriteFxFlags(dwRenderFlags, IsMirroring(), m_bSpriteMirror, m_bTranslucent || nTransparency != 0);

    // 4. The FX surface.
    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    // 5. The area's tint darkens the cell's own for this draw.
    const COLORREF rgbCellTint = m_currentVidCell->GetTintColor();
    m_currentVidCell->SetTintColor(TintInLight(rgbCellTint, rgbTint));

    // 6. The palette image's colours, when it has all 256 of them; otherwise the cell keeps its
    // BAM's colours (logged once).
    const BOOL bPaletteLent
        = m_bNewPalette && LendPaletteImage(*m_currentVidCell, m_newPalette, m_bPaletteFaultLogged);

    // 7. The body.
    DrawCell(pViewport, m_currentVidCell, center, dwFlags, TranslucencyValue(nTransparency));

    // 8. The palette image goes back (the cell returns to its own colours, so it never points at
    // colours that may leave memory) and the tint is restored.
    ReturnPaletteImage(*m_currentVidCell, m_newPalette, bPaletteLent, m_falseColor ? &m_charPalette : NULL);
    m_currentVidCell->SetTintColor(rgbCellTint);

    // 9 - 11. Walls, unlock and the copy to the surface.
    ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}
