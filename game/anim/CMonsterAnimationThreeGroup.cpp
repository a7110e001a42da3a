// CMonsterAnimationThreeGroup: construction, frames, bounds, drawing, colours and sounds of the
// 0x8000 and 0x9000 figures (see the header).
#include "CMonsterAnimationThreeGroup.h"

#include <algorithm>

#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// Effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

// The colour the active video mode keys out (pure green without a mode).
COLORREF TransparentColour()
{
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    return (pMode != NULL) ? pMode->GetTransparentColor() : RGB(0, 255, 0);
}

} // namespace

CMonsterAnimationThreeGroup::CMonsterAnimationThreeGroup()
    : m_currentVidCell(&m_g1VidCellBase)
    , m_currentVidCellBase(&m_g1VidCellBase)
    , m_currentVidCellExtend(&m_g1VidCellExtend)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_falseColor(TRUE)
    , m_extendDirectionTest(9)
    , m_pKind(NULL)
{
}

CMonsterAnimationThreeGroup::~CMonsterAnimationThreeGroup() = default;

void CMonsterAnimationThreeGroup::Construct(
    WORD animationID, const SKind* pKind, const BYTE* colorRangeValues, WORD facing)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    m_animationID = animationID;
    m_falseColor = TRUE;
    m_pKind = pKind;
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);

    if (pKind != NULL) {
        m_resRef = pKind->szResRef;
        m_defaultPersonalSpace = pKind->nPersonalSpace;
        m_personalSpace = pKind->nPersonalSpace;
        m_size = pKind->nSize;
        m_colorBlood = pKind->nColorBlood;
        m_colorChunks = pKind->nColorChunks;
        m_walkingSoundFreq = pKind->nWalkingSoundFreq;
        m_fallingSound = pKind->szFallingSound;
        m_falseColor = pKind->bFalseColor;
        if (pKind->szSounds != NULL) {
            CAnimationBase::m_resRef = pKind->szSounds;
        }
    } else {
        // Data names an id no figure of the family exists for: nothing is bound.
        LogDataFault("unsupported animation id", animationID);
    }
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    const BOOL bMirror = g_bSpriteMirror != 0;
    if (pKind != NULL) {
        static const char* const GROUPS[3] = { "G1", "G2", "G3" };
        for (INT i = 0; i < 3; i++) {
            BindCell(*GroupBase(i + 1), m_resRef + GROUPS[i]);
            if (!bMirror) {
                BindCell(*GroupExtend(i + 1), m_resRef + GROUPS[i] + "E");
            }
        }
    }
    m_currentVidCellBase = &m_g1VidCellBase;
    m_currentVidCellExtend = &m_g1VidCellExtend;
    m_currentVidCell = m_currentVidCellBase;

    if (m_falseColor) {
        ApplyColorRanges(m_palette, colorRangeValues);
        CVidCell* apCells[6];
        const INT nCells = ColourCells(apCells);
        for (INT i = 0; i < nCells; i++) {
            apCells[i]->SetPalette(m_palette);
        }
    }
    m_currentBamSequence = 1;

    // With "Sprite Mirror" no shadow shows: the shadow entry of the shared palette becomes the
    // colour the video mode keys out, or the main cells stop drawing their BAMs' shadows.
    if (bMirror) {
        if (m_falseColor) {
            m_palette.SetEntry(1, TransparentColour());
        } else {
            m_g1VidCellBase.m_bShadowOn = FALSE;
            m_g2VidCellBase.m_bShadowOn = FALSE;
            m_g3VidCellBase.m_bShadowOn = FALSE;
        }
    }
    m_extendDirectionTest = 9;
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

CVidCell* CMonsterAnimationThreeGroup::GroupBase(INT nGroup)
{
    switch (nGroup) {
    case 2:
        return &m_g2VidCellBase;
    case 3:
        return &m_g3VidCellBase;
    default:
        return &m_g1VidCellBase;
    }
}

CVidCell* CMonsterAnimationThreeGroup::GroupExtend(INT nGroup)
{
    switch (nGroup) {
    case 2:
        return &m_g2VidCellExtend;
    case 3:
        return &m_g3VidCellExtend;
    default:
        return &m_g1VidCellExtend;
    }
}

INT CMonsterAnimationThreeGroup::ColourCells(CVidCell** apCells)
{
    INT n = 0;
    apCells[n++] = &m_g1VidCellBase;
    apCells[n++] = &m_g2VidCellBase;
    apCells[n++] = &m_g3VidCellBase;
    if (!g_bSpriteMirror) {
        apCells[n++] = &m_g1VidCellExtend;
        apCells[n++] = &m_g2VidCellExtend;
        apCells[n++] = &m_g3VidCellExtend;
    }
    return n;
}

SHORT CMonsterAnimationThreeGroup::CheckedDirection(SHORT direction)
{
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        return static_cast<SHORT>(direction & 0xF);
    }
    return direction;
}

WORD CMonsterAnimationThreeGroup::CheckedSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        return SEQ_READY;
    }
    return sequence;
}

void CMonsterAnimationThreeGroup::ApplySequence(INT nGroup, SHORT nIndex, BOOL bRandom, WORD result)
{
    CVidCell* const pBefore = m_currentVidCellBase;
    const SHORT nIndexBefore = m_currentBamSequence;
    m_currentVidCellBase = GroupBase(nGroup);
    m_currentVidCellExtend = GroupExtend(nGroup);
    m_currentBamSequence = nIndex;
    ChangeDirection(m_currentBamDirection);

    // A figure that comes from another sequence joins its loop at a random frame; one that goes
    // on standing starts the loop again.
    SHORT nFrame = 0;
    if (bRandom && (pBefore != m_currentVidCellBase || nIndexBefore != nIndex)) {
        nFrame = RandomCellFrame(*m_currentVidCell);
    }
    m_currentVidCell->SetFrame(nFrame);
    // Waking plays the falling cycle backwards from its last frame.
    if (result == SEQ_AWAKE) {
        DecrementFrame();
    }
}

// ---- frames ------------------------------------------------------------------------------------

int CMonsterAnimationThreeGroup::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CMonsterAnimationThreeGroup::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CMonsterAnimationThreeGroup::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

void CMonsterAnimationThreeGroup::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
}

void CMonsterAnimationThreeGroup::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->m_nCurrentFrame
        = static_cast<SHORT>(static_cast<WORD>(m_currentVidCell->m_nCurrentFrame) - 1);
}

BYTE CMonsterAnimationThreeGroup::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

BYTE CMonsterAnimationThreeGroup::GetCurrentResRefs(
    CString& body, CString& part2, CString& part3, CString& part4)
{
    body = m_currentVidCell->m_cResCell.GetResRef().GetResRefStr();
    part2 = "";
    part3 = "";
    part4 = "";
    return TRUE;
}

// ---- simple slots --------------------------------------------------------------------------------

int CMonsterAnimationThreeGroup::IsFalseColor()
{
    return m_falseColor;
}

int CMonsterAnimationThreeGroup::IsMirroring()
{
    return g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

CVidPalette* CMonsterAnimationThreeGroup::GetPartPalette(BYTE part)
{
    switch (part) {
    case 0x00:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return m_falseColor ? &m_palette : NULL;
    case 0x10:
    case 0x20:
    case 0x30:
        return NULL;
    default:
        LogDataFault("part byte", part);
        return NULL;
    }
}

CString CMonsterAnimationThreeGroup::GetPartResRef(BYTE part)
{
    switch (part) {
    case 0x00:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return m_resRef;
    case 0x10:
    case 0x20:
    case 0x30:
        return CString("");
    default:
        LogDataFault("part byte", part);
        return CString("");
    }
}

char* CMonsterAnimationThreeGroup::GetWalkingSound(SHORT /*terrain*/)
{
    if (m_pKind == NULL) {
        LogDataFault("footsteps of animation id", m_animationID);
        return CAnimationBase::GetWalkingSound(0);
    }
    return NewVariantSoundName(m_pKind->szWalkingStem, m_pKind->nWalkingVariants);
}

// ---- bounds and drawing --------------------------------------------------------------------------

void CMonsterAnimationThreeGroup::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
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

void CMonsterAnimationThreeGroup::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

void CMonsterAnimationThreeGroup::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    const CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);
    RECT rFrame = rFx;

    const DWORD dwFlags
        = SpriteFxFlags(dwRenderFlags, IsMirroring(), g_bSpriteMirror != 0, nTransparency != 0);

    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    // The light colour darkens the cell's own tint for this draw only.
    CVidCell* const pCell = m_currentVidCell;
    const COLORREF rgbKept = pCell->GetTintColor();
    pCell->SetTintColor(TintInLight(rgbKept, rgbTint));
    DrawCell(pViewport, pCell, center, dwFlags, nTransparency);
    pCell->SetTintColor(rgbKept);

    ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}

// ---- colours -----------------------------------------------------------------------------------
//
// With false colour every cell takes per-range effects and the shared palette's ranges; without,
// effects act on the whole palette (a tint, or a whole-palette effect with range 0 kept out of
// the area's tint), any range's reset clears them all, and ranges do nothing.

void CMonsterAnimationThreeGroup::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > PART_LAST || (m_falseColor && nRange >= CVidPalette::NUM_RANGES)) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (part != PART_BODY) {
        return;
    }
    CVidCell* apCells[6];
    const INT nCells = ColourCells(apCells);
    for (INT i = 0; i < nCells; i++) {
        if (m_falseColor) {
            apCells[i]->DeleteRangeAffects(nRange);
            apCells[i]->UnsuppressTint(nRange);
        } else {
            apCells[i]->SetTintColor(RGB(255, 255, 255));
            apCells[i]->DeleteResPaletteAffect();
            apCells[i]->m_nLuminousRanges = 0;
        }
    }
}

void CMonsterAnimationThreeGroup::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        ClearColorEffects(r);
    }
}

void CMonsterAnimationThreeGroup::SetColorEffect(
    BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > PART_LAST || (m_falseColor && nRange >= CVidPalette::NUM_RANGES)) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    if (part != PART_BODY) {
        return;
    }
    CVidCell* apCells[6];
    const INT nCells = ColourCells(apCells);
    for (INT i = 0; i < nCells; i++) {
        if (m_falseColor) {
            apCells[i]->SetColorEffect(effectType, nRange, tint, periodLength);
            // An effect other than the plain tint takes the range out of the area's tint.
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

void CMonsterAnimationThreeGroup::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!m_falseColor) {
        SetColorEffect(effectType, PART_BODY, tint, periodLength);
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorEffect(effectType, r, tint, periodLength);
    }
}

void CMonsterAnimationThreeGroup::SetColorRange(BYTE range, BYTE colour)
{
    if (!m_falseColor) {
        return;
    }
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > PART_LAST || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour range byte", range);
        return;
    }
    if (part == PART_BODY) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
        SetPaletteRange(m_palette, nRange, colour);
    }
}

void CMonsterAnimationThreeGroup::SetColorRangeAll(BYTE colour)
{
    if (!m_falseColor) {
        return;
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(r, colour);
    }
}
