// CMonsterAnimationArmed: construction, directions, the weapon, frames, bounds, drawing and
// colours of the 0xA000 and 0x2000 figures (see the header).
#include "CMonsterAnimationArmed.h"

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
    // Either pointer may be null, so a figure can also be built before a video mode exists.
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    return (pMode != NULL) ? pMode->GetTransparentColor() : RGB(0, 255, 0);
}

} // namespace

// Only sets defaults and points the current cells at group 1. The derived constructor must then
// fill in the names and call Construct. A NULL m_currentVidCellWeapon is how the other methods
// recognise that no weapon is equipped.
CMonsterAnimationArmed::CMonsterAnimationArmed()
    : m_currentVidCell(&m_g1VidCellBase)
    , m_currentVidCellBase(&m_g1VidCellBase)
    , m_currentVidCellExtend(&m_g1VidCellExtend)
    , m_charPalette(CVidPalette::TYPE_RANGE)
    , m_currentVidCellWeapon(NULL)
    , m_currentVidCellWeaponBase(NULL)
    , m_currentVidCellWeaponExtend(NULL)
    , m_weaponPalette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(1)
    , m_currentBamDirection(0)
    , m_renderWeapons(TRUE)
    , m_weaponInFront(FALSE)
    , m_weaponCodeIndex(0)
    , m_extendDirectionTest(9)
    , m_falseColor(TRUE)
    , m_invulnerable(0)
    , m_bSecondAttack(FALSE)
{
}

CMonsterAnimationArmed::~CMonsterAnimationArmed() = default;

// Second half of construction, run from the derived constructor once m_animationID, m_resRef and
// the weapon codes are set. It binds the body cells, hands out the palettes and ends by choosing
// the first cycle. colorRangeValues must not be null. An unsupported id is logged and leaves the
// cells unbound, but pointers, row and direction are still set up.
void CMonsterAnimationArmed::Construct(BOOL bKnown, const BYTE* colorRangeValues, WORD facing, SHORT nRow)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    SetDirectionTable(0, 10, -10, 10, -10, 0, -10, -10, 0, -10, 10, -10, 10, 0, 10, 10);
    if (!bKnown) {
        // Data names an id no figure of the family exists for: nothing is bound.
        LogDataFault("unsupported animation id", m_animationID);
    }
    // The base class keeps a resref of its own beside this class's member; it is filled here only
    // if nothing has set it yet.
    if (CAnimationBase::m_resRef.IsEmpty()) {
        CAnimationBase::m_resRef = m_resRef;
    }
    CalculateBoundingRect();

    // With mirroring on, the extension files are never bound, so the setting has to keep its value
    // for as long as the figure lives.
    const BOOL bMirror = g_bSpriteMirror != 0;
    if (bKnown) {
        BindCell(m_g1VidCellBase, m_resRef + "G1");
        BindCell(m_g2VidCellBase, m_resRef + "G2");
        if (!bMirror) {
            BindCell(m_g1VidCellExtend, m_resRef + "G1E");
            BindCell(m_g2VidCellExtend, m_resRef + "G2E");
        }
    }
    // Body and weapon take the creature's colours only with false colour; otherwise the cells
    // draw with their BAMs' own palettes.
    if (m_falseColor) {
        // The body palette gets its colours before it is given to the cells.
        ApplyColorRanges(m_charPalette, colorRangeValues);
        CVidCell* apCells[4];
        INT nCells = PartCells(PART_BODY, apCells);
        for (INT i = 0; i < nCells; i++) {
            apCells[i]->SetPalette(m_charPalette);
        }
        // The weapon cells receive their palette now, although no weapon is bound yet; EquipWeapon
        // later fills in its colours.
        nCells = PartCells(PART_WEAPON, apCells);
        for (INT i = 0; i < nCells; i++) {
            apCells[i]->SetPalette(m_weaponPalette);
        }
    }
    m_currentVidCellBase = &m_g1VidCellBase;
    m_currentVidCellExtend = &m_g1VidCellExtend;
    m_currentVidCell = m_currentVidCellBase;
    m_currentVidCellWeaponBase = NULL;
    m_currentVidCellWeaponExtend = NULL;
    m_currentVidCellWeapon = NULL;
    // The row must be stored before ChangeDirection runs below, since the cycle number is computed
    // from it.
    m_currentBamSequence = nRow;

    // With "Sprite Mirror" no shadow shows: the shadow entry of the body palette becomes the
    // colour the video mode keys out, or the base cells stop drawing their BAMs' shadows.
    if (bMirror) {
        if (m_falseColor) {
            m_charPalette.SetEntry(1, TransparentColour());
        } else {
            m_g1VidCellBase.m_bShadowOn = FALSE;
            m_g2VidCellBase.m_bShadowOn = FALSE;
        }
    }
    // Directions 0 to 9 use the base files; 10 to 15 use the extension files or, with mirroring
    // on, flipped base cycles.
    m_extendDirectionTest = 9;
    // The mask wraps the facing into 0 to 15, so 17 becomes 1 and ChangeDirection has no fault to
    // log.
    ChangeDirection(static_cast<SHORT>(facing & 0xF));
}

// Lists the cells of a part across both groups, so that palettes and effects reach cells not
// currently shown. The caller's array needs room for four pointers. The count is 4 with extension
// files, 2 with mirroring on, and 0 for a part other than body or weapon.
INT CMonsterAnimationArmed::PartCells(BYTE part, CVidCell** apCells)
{
    INT n = 0;
    const BOOL bExtension = !g_bSpriteMirror;
    if (part == PART_BODY) {
        apCells[n++] = &m_g1VidCellBase;
        apCells[n++] = &m_g2VidCellBase;
        if (bExtension) {
            apCells[n++] = &m_g1VidCellExtend;
            apCells[n++] = &m_g2VidCellExtend;
        }
    } else if (part == PART_WEAPON) {
        apCells[n++] = &m_g1VidCellWeaponBase;
        apCells[n++] = &m_g2VidCellWeaponBase;
        if (bExtension) {
            apCells[n++] = &m_g1VidCellWeaponExtend;
            apCells[n++] = &m_g2VidCellWeaponExtend;
        }
    }
    return n;
}

// Keeps a table index of sequence minus 1 within 0 to 15: both 0 and 17 are logged and replaced by
// SEQ_READY.
WORD CMonsterAnimationArmed::CheckedSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        return SEQ_READY;
    }
    return sequence;
}

// ---- directions ----------------------------------------------------------------------------------

BOOL CMonsterAnimationArmed::UsesExtension() const
{
    // The comparison is strict, so direction 9 still uses the base file and 10 is the first to use
    // the extension.
    return !g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

// Two neighbouring directions share a column, so 4 and 5 both give 2. Mirrored, 10 and 11 give 3,
// 12 and 13 give 2, and 14 and 15 give 1; those are columns of the base file, which Render then
// flips.
SHORT CMonsterAnimationArmed::DirectionColumn() const
{
    if (g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest) {
        return static_cast<SHORT>(((17 - m_currentBamDirection) % 16) / 2);
    }
    return static_cast<SHORT>(m_currentBamDirection / 2);
}

// Turns the current row and the given direction into a cycle, and picks the base or extension cell
// for body and weapon alike. Construct and ApplySequence also rely on it to make a new row or
// group take effect, so the base and extension pointers must be right before the call.
void CMonsterAnimationArmed::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        // After logging, the value is wrapped instead of rejected: 16 becomes 0 and -1 becomes 15.
        direction = static_cast<SHORT>(direction & 0xF);
    }
    // Stored first because UsesExtension and DirectionColumn both read the member and not the
    // parameter.
    m_currentBamDirection = direction;
    const BOOL bExtension = UsesExtension();
    const WORD nSequence = static_cast<WORD>(m_currentBamSequence * COLUMNS + DirectionColumn());
    m_currentVidCell = bExtension ? m_currentVidCellExtend : m_currentVidCellBase;
    m_currentVidCell->SetSequence(nSequence);
    // The weapon takes the same cycle number as the body, so its files must be laid out in the
    // same rows and columns.
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon = bExtension ? m_currentVidCellWeaponExtend : m_currentVidCellWeaponBase;
        m_currentVidCellWeapon->SetSequence(nSequence);
    }
}

// Must use the same condition as the mirrored branch of DirectionColumn; a column chosen there is
// correct only if the image is also flipped.
int CMonsterAnimationArmed::IsMirroring()
{
    return g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

// ---- sequences -----------------------------------------------------------------------------------

void CMonsterAnimationArmed::ApplySequence(
    INT nGroup, SHORT nRow, BOOL bShowWeapon, BOOL bRandom, WORD result)
{
    // A figure that comes from another row joins the loop at a random frame; one that goes on
    // standing starts it again.
    const BOOL bRandomStart
        = bRandom && (m_currentBamSequence != nRow || m_currentVidCellBase != &m_g1VidCellBase);

    m_renderWeapons = bShowWeapon;
    // The random start has been decided by now, because that test needs the old row and base cell,
    // which are overwritten from here on.
    if (nGroup == 1) {
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentVidCellExtend = &m_g1VidCellExtend;
    } else {
        m_currentVidCellBase = &m_g2VidCellBase;
        m_currentVidCellExtend = &m_g2VidCellExtend;
    }
    // Without a weapon these pointers stay NULL; EquipWeapon sets them to the body's group when
    // one arrives.
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeaponBase = (nGroup == 1) ? &m_g1VidCellWeaponBase : &m_g2VidCellWeaponBase;
        m_currentVidCellWeaponExtend = (nGroup == 1) ? &m_g1VidCellWeaponExtend : &m_g2VidCellWeaponExtend;
    }
    m_currentBamSequence = nRow;
    // The direction does not change, but this call moves the current cells to the new group and
    // row.
    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (bRandomStart) {
        nFrame = RandomCellFrame(*m_currentVidCell);
    }
    m_currentVidCell->SetFrame(nFrame);
    // The weapon gets the body's frame, random or not, so that both show the same moment of the
    // movement.
    if (m_currentVidCellWeapon != NULL && m_renderWeapons) {
        m_currentVidCellWeapon->SetFrame(nFrame);
    }
    // Waking plays the falling row backwards from its last frame; a hidden weapon steps with it.
    if (result == SEQ_AWAKE) {
        DecrementFrame();
    }
}

// ---- the weapon ----------------------------------------------------------------------------------

void CMonsterAnimationArmed::EquipWeapon(
    const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb)
{
    TESSEL_ASSERT(pAttackProb != NULL);
    // Reset before the match, so that neither an empty hand nor the next weapon inherits the
    // previous item's place in front.
    m_weaponInFront = FALSE;
    ClearEquipRangeEffects(PART_WEAPON);

    // The whole resref must equal one of the kind's two codes. For "MGNL", "S1" gives 0 and "HB"
    // gives 1, while any other item leaves -1 and the figure is shown unarmed. An empty resref
    // skips the comparison.
    INT nMatch = -1;
    if (!resref.IsEmpty()) {
        for (INT i = 0; i < 2; i++) {
            if (resref == m_weaponResRefs[i]) {
                nMatch = i;
                break;
            }
        }
    }
    // A matching weapon without colour values is treated as no weapon, because ApplyColorRanges
    // below needs them.
    if (nMatch >= 0 && colorRangeValues == NULL) {
        TESSEL_ASSERT(colorRangeValues != NULL);
        nMatch = -1;
    }
    const BOOL bExtension = !g_bSpriteMirror;

    if (nMatch < 0) {
        // No weapon: the weapon BAMs may leave memory; the cells keep their names.
        m_weaponCodeIndex = 0;
        m_currentVidCellWeaponBase = NULL;
        ReleaseCell(m_g1VidCellWeaponBase);
        ReleaseCell(m_g2VidCellWeaponBase);
        // With mirroring on, the extension cells were never bound and UsesExtension is false, so
        // neither they nor their pointer need attention.
        if (bExtension) {
            m_currentVidCellWeaponExtend = NULL;
            ReleaseCell(m_g1VidCellWeaponExtend);
            ReleaseCell(m_g2VidCellWeaponExtend);
        }
        m_currentVidCellWeapon = NULL;
        return;
    }

    // The weapon follows the body's group.
    if (m_currentVidCellBase == &m_g1VidCellBase) {
        m_currentVidCellWeaponBase = &m_g1VidCellWeaponBase;
        m_currentVidCellWeaponExtend = &m_g1VidCellWeaponExtend;
    } else {
        m_currentVidCellWeaponBase = &m_g2VidCellWeaponBase;
        m_currentVidCellWeaponExtend = &m_g2VidCellWeaponExtend;
    }
    // The index matters beyond this method: in CMonsterAnimationA000 a value of 1 makes melee
    // attacks use the shooting row.
    m_weaponCodeIndex = static_cast<BYTE>(nMatch);
    if ((itemFlags & ITEM_FLAGS_INFRONT) != 0) {
        m_weaponInFront = TRUE;
    }
    CString sPrefix(m_resRef);
    // Only the first letter of the code enters the file name: "MGNL" with "S1" gives "MGNLSG1",
    // and with "HB" gives "MGNLHG1". The letter exists because an empty resref cannot have
    // matched.
    sPrefix += resref[0];
    BindCell(m_g1VidCellWeaponBase, sPrefix + "G1");
    BindCell(m_g2VidCellWeaponBase, sPrefix + "G2");
    if (bExtension) {
        BindCell(m_g1VidCellWeaponExtend, sPrefix + "G1E");
        BindCell(m_g2VidCellWeaponExtend, sPrefix + "G2E");
    }
    ApplyColorRanges(m_weaponPalette, colorRangeValues);

    // A weapon equipped in the middle of a movement takes over the body's file choice, cycle and
    // frame, so the two are in step at once and need not wait for the next sequence.
    m_currentVidCellWeapon = UsesExtension() ? m_currentVidCellWeaponExtend : m_currentVidCellWeaponBase;
    m_currentVidCellWeapon->SetSequence(
        static_cast<WORD>(m_currentBamSequence * COLUMNS + DirectionColumn()));
    m_currentVidCellWeapon->SetFrame(m_currentVidCell->m_nCurrentFrame);
}

// ---- frames --------------------------------------------------------------------------------------

void CMonsterAnimationArmed::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
    // The weapon steps even while it is hidden, so the two cells advance the same number of times.
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon->FrameAdvance();
    }
}

// Steps both cells back together. ApplySequence uses it to begin waking, right after the frame has
// been set.
void CMonsterAnimationArmed::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
    if (m_currentVidCellWeapon != NULL) {
        StepFrameBack(*m_currentVidCellWeapon);
    }
}

// The body alone answers this and the two queries below; the weapon merely follows its frames.
int CMonsterAnimationArmed::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CMonsterAnimationArmed::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CMonsterAnimationArmed::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

// ---- bounds and drawing --------------------------------------------------------------------------

void CMonsterAnimationArmed::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // A hidden weapon must not enlarge the frame, so it is passed as NULL, just as when none is
    // equipped.
    CVidCell* const pWeapon = m_renderWeapons ? m_currentVidCellWeapon : NULL;
    CombinedFrame(*m_currentVidCell, &pWeapon, 1, frameRect, center);
}

void CMonsterAnimationArmed::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    // Uses the same mirror test as Render, so that the bounds match the image as drawn.
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

void CMonsterAnimationArmed::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // The asserted conditions are tested again, so that a null pointer ends in a plain return if
    // execution goes on past an assert.
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    // The height offset is already part of this position, and ClipFxToWalls below receives both
    // the shifted position and zOffset itself. With y 200 and an offset of -30, drawing happens at
    // 170.
    const CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);
    // FXPrep and FXLock work on a copy, which leaves the caller's rectangle as it was.
    RECT rFrame = rFx;

    const DWORD dwFlags
        = SpriteFxFlags(dwRenderFlags, IsMirroring(), g_bSpriteMirror != 0, nTransparency != 0);

    // Prepare, lock, draw, clip and finish have to run in this order. If the lock fails, the
    // method leaves before anything is drawn and without calling FinishFxDraw.
    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    CVidCell* const pWeapon = m_renderWeapons ? m_currentVidCellWeapon : NULL;
    // Both cells get the same tint on every draw, so the weapon is lit like the body.
    m_currentVidCell->SetTintColor(rgbTint);
    if (pWeapon != NULL) {
        pWeapon->SetTintColor(rgbTint);
    }

    // The layer order by the drawn column: facing the viewer the weapon lies over the body,
    // facing away under it; from the side behind it unless the item is held in front.
    auto draw = [&](CVidCell* pCell) {
        if (pCell != NULL) {
            DrawCell(pViewport, pCell, center, dwFlags, nTransparency);
        }
    };
    // A mirrored figure is layered like the western direction it is drawn from: 10 becomes 6 and
    // 15 becomes 1. Unlike DirectionColumn, this stays a direction and is not halved.
    const SHORT nColumn
        = IsMirroring() ? static_cast<SHORT>((16 - m_currentBamDirection) % 16) : m_currentBamDirection;
    // The body is layer 0 and the weapon layer 3. The two between are empty here, and draw skips
    // NULL entries, which also covers a hidden weapon.
    CVidCell* const apLayers[DOLL_LAYERS] = { m_currentVidCell, NULL, NULL, pWeapon };
    INT aOrder[DOLL_LAYERS];
    LayerDrawOrder(nColumn, m_weaponInFront, aOrder);
    for (INT nLayer : aOrder) {
        draw(apLayers[nLayer]);
    }

    // Clipping comes after the last layer, so it acts on body and weapon together, and before
    // FinishFxDraw ends the drawing.
    ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}

// ---- colours -----------------------------------------------------------------------------------
//
// With false colour the body's and the weapon's cells take per-range effects and their palettes'
// ranges. Without, effects act on the whole palette of a part's cells (a tint, or a whole-palette
// effect with range 0 kept out of the area's tint), any range's reset clears them all, and ranges
// do nothing.

void CMonsterAnimationArmed::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // The high half of the byte names the part and the low half the range: 0x23 splits into part
    // 0x20 and range 3.
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    // The range is checked only with false colour, because the other mode ignores it here.
    if (part > PART_LAST || (m_falseColor && nRange >= CVidPalette::NUM_RANGES)) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    // Body and weapon cells are cleared whether or not a weapon is present.
    CVidCell* apCells[4];
    // A valid part this figure lacks yields no cells, so the loop does nothing and no fault is
    // logged.
    const INT nCells = PartCells(part, apCells);
    for (INT i = 0; i < nCells; i++) {
        if (m_falseColor) {
            apCells[i]->DeleteRangeAffects(nRange);
            // Undoes the SuppressTint that SetColorEffect applies for effects other than the plain
            // tint.
            apCells[i]->UnsuppressTint(nRange);
        } else {
            // White is the neutral tint, so this removes an earlier colouring.
            apCells[i]->SetTintColor(RGB(255, 255, 255));
            apCells[i]->DeleteResPaletteAffect();
            apCells[i]->m_nLuminousRanges = 0;
        }
    }
}

void CMonsterAnimationArmed::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!m_falseColor) {
        // One call per part is enough here, since without false colour a reset ignores the range
        // and clears everything.
        ClearColorEffects(PART_BODY);
        ClearColorEffects(PART_WEAPON);
        return;
    }
    // Range and part are joined with OR, which works because the part constants leave the low four
    // bits free.
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        ClearColorEffects(PART_BODY | r);
        ClearColorEffects(PART_WEAPON | r);
    }
}

// Puts one effect on one range of the body or the weapon. Bad range bytes and effect types are
// logged and dropped, while a valid part that the figure lacks is ignored silently.
void CMonsterAnimationArmed::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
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
    if (part == PART_BODY) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
    } else if (part != PART_WEAPON || m_currentVidCellWeapon == NULL) {
        return;
    }
    CVidCell* apCells[4];
    const INT nCells = PartCells(part, apCells);
    // Cells of both groups, and of the extension files if used, get the effect, so it persists
    // when the sequence or direction changes.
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

void CMonsterAnimationArmed::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Checked before the loops, so a bad type is logged once and not once per range.
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    if (!m_falseColor) {
        // Without false colour an effect covers the whole palette, so a single call per part
        // replaces the loop over ranges.
        SetColorEffect(effectType, PART_BODY, tint, periodLength);
        SetColorEffect(effectType, PART_WEAPON, tint, periodLength);
        return;
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorEffect(effectType, PART_BODY | r, tint, periodLength);
    }
    if (m_currentVidCellWeapon != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, PART_WEAPON | r, tint, periodLength);
        }
    }
}

void CMonsterAnimationArmed::SetColorRange(BYTE range, BYTE colour)
{
    // Cells drawing with their BAM's own palette have no ranges to recolour, so the request is
    // ignored without a log entry.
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
        SetPaletteRange(m_charPalette, nRange, colour);
    } else if (part == PART_WEAPON && m_currentVidCellWeapon != NULL) {
        SetPaletteRange(m_weaponPalette, nRange, colour);
    }
}

// Gives every range of the body, and of the weapon if one is equipped, the same colour by going
// through SetColorRange.
void CMonsterAnimationArmed::SetColorRangeAll(BYTE colour)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!m_falseColor) {
        return;
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(PART_BODY | r, colour);
    }
    if (m_currentVidCellWeapon != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorRange(PART_WEAPON | r, colour);
        }
    }
}
