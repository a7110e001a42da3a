// CMonsterAnimationE000: sequences, facings, the weapon layer, frames and boxes (see the header).
#include "CMonsterAnimationE000.h"

#include <algorithm>

#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "win32/Random.h"

WORD CMonsterAnimationE000::CheckedSequence(WORD sequence)
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        return SEQ_READY;
    }
    return sequence;
}

// ---- facings ------------------------------------------------------------------------------------

BOOL CMonsterAnimationE000::UsesExtension() const
{
    return !g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

WORD CMonsterAnimationE000::DirectionColumn() const
{
    if (g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest) {
        return static_cast<WORD>(((17 - m_currentBamDirection) % 16) / 2);
    }
    return static_cast<WORD>(m_currentBamDirection / 2);
}

void CMonsterAnimationE000::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    m_currentBamDirection = direction;
    const BOOL bExtension = UsesExtension();
    const WORD nColumn = DirectionColumn();
    // The frame index stays: a switch between base and extension cell goes on from the frame
    // that cell last had.
    m_currentVidCell = bExtension ? m_currentVidCellExtend : m_currentVidCellBase;
    m_currentVidCell->SetSequence(nColumn);
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon = bExtension ? m_currentVidCellWeaponExtend : m_currentVidCellWeaponBase;
        m_currentVidCellWeapon->SetSequence(nColumn);
    }
}

int CMonsterAnimationE000::IsMirroring()
{
    return g_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

// ---- sequences ----------------------------------------------------------------------------------

WORD CMonsterAnimationE000::SetSequence(WORD sequence)
{
    const WORD nSequence = CheckedSequence(sequence);
    m_renderWeapons = TRUE;

    // The body pair and the sequence shown; an optional BAM that did not load falls back.
    INT nSuffix = SUFFIX_SC;
    WORD nResult = nSequence;
    switch (nSequence) {
    case SEQ_AWAKE:
        nSuffix = SUFFIX_GU;
        break;
    case SEQ_CAST:
        nSuffix = IsLoaded(SUFFIX_CA) ? SUFFIX_CA : SUFFIX_SC;
        break;
    case SEQ_CONJURE:
        nSuffix = IsLoaded(SUFFIX_SP) ? SUFFIX_SP : SUFFIX_SC;
        break;
    case SEQ_DAMAGE:
        nSuffix = SUFFIX_GH;
        break;
    case SEQ_DIE:
        nSuffix = SUFFIX_DE;
        break;
    case SEQ_PAUSE:
        nSuffix = SUFFIX_SD;
        break;
    case SEQ_SHOOT:
        nSuffix = IsLoaded(SUFFIX_A4) ? SUFFIX_A4 : SUFFIX_SC;
        break;
    case SEQ_TWITCH:
        nSuffix = SUFFIX_TW;
        break;
    case SEQ_WALK:
        nSuffix = SUFFIX_WK;
        break;
    case SEQ_SLASH:
        nSuffix = SUFFIX_A1;
        nResult = SEQ_ATTACK;
        break;
    case SEQ_BACKSLASH:
        nSuffix = IsLoaded(SUFFIX_A2) ? SUFFIX_A2 : SUFFIX_A1;
        nResult = SEQ_ATTACK;
        break;
    case SEQ_JAB:
        // Without "A3" the jab takes "A2" or "A1" with equal chance (one draw), or "A1" alone.
        if (IsLoaded(SUFFIX_A3)) {
            nSuffix = SUFFIX_A3;
        } else if (IsLoaded(SUFFIX_A2)) {
            nSuffix = (((2 * rand()) >> 15) == 0) ? SUFFIX_A2 : SUFFIX_A1;
        } else {
            nSuffix = SUFFIX_A1;
        }
        nResult = SEQ_ATTACK;
        break;
    case SEQ_SLEEP:
        nSuffix = SUFFIX_SL;
        break;
    default: // ready, emerge, hide
        nSuffix = SUFFIX_SC;
        break;
    }
    if (nSuffix == SUFFIX_SC) {
        nResult = SEQ_READY;
    }

    m_currentVidCellBase = BodyBase(nSuffix);
    m_currentVidCellExtend = BodyExtend(nSuffix);
    if (m_currentVidCellWeapon != NULL) {
        if (WeaponBase(nSuffix) == NULL) {
            // Dying and twitching have no weapon BAMs: the weapon keeps its pair, hidden.
            m_renderWeapons = FALSE;
        } else {
            m_currentVidCellWeaponBase = WeaponBase(nSuffix);
            m_currentVidCellWeaponExtend = WeaponExtend(nSuffix);
        }
    } else if (WeaponBase(nSuffix) == NULL) {
        m_renderWeapons = FALSE;
    }
    ChangeDirection(m_currentBamDirection);

    m_currentVidCell->SetFrame(0);
    if (m_currentVidCellWeapon != NULL && m_renderWeapons) {
        m_currentVidCellWeapon->SetFrame(0);
    }
    return nResult;
}

// ---- the weapon ---------------------------------------------------------------------------------

void CMonsterAnimationE000::UnbindWeapon()
{
    m_currentVidCellWeaponBase = NULL;
    const BOOL bExtension = !g_bSpriteMirror;
    for (INT s = 0; s < SUFFIX_COUNT; s++) {
        if (WeaponBase(s) != NULL) {
            ReleaseCell(*WeaponBase(s));
        }
    }
    if (bExtension) {
        m_currentVidCellWeaponExtend = NULL;
        for (INT s = 0; s < SUFFIX_COUNT; s++) {
            if (WeaponExtend(s) != NULL) {
                ReleaseCell(*WeaponExtend(s));
            }
        }
    }
    m_currentVidCellWeapon = NULL;
}

void CMonsterAnimationE000::EquipWeapon(
    const CString& resref, const BYTE* /*colorRangeValues*/, DWORD itemFlags, const WORD* pAttackProb)
{
    TESSEL_ASSERT(pAttackProb != NULL);
    m_weaponInFront = FALSE;
    // Any range of the weapon part clears the whole weapon layer's effects.
    ClearColorEffects(PART_WEAPON | 5);
    ClearColorEffects(PART_WEAPON | 4);
    ClearColorEffects(PART_WEAPON | 0);

    // No code, or a monster built for an id without a row: no weapon.
    if (resref.IsEmpty() || m_resRef.IsEmpty()) {
        UnbindWeapon();
        return;
    }

    // The kind has BAMs for this weapon when it has the first one.
    CString sPrefix(m_resRef);
    sPrefix += resref[0];
    BindCell(m_a1VidCellWeaponBase, sPrefix + "A1", FALSE);
    if (m_a1VidCellWeaponBase.m_cResCell.GetRes() == NULL) {
        UnbindWeapon();
        return;
    }
    const BOOL bExtension = !g_bSpriteMirror;
    for (INT s = 0; s < SUFFIX_COUNT; s++) {
        if (WeaponBase(s) == NULL) {
            continue;
        }
        const CString sName = sPrefix + SuffixName(s);
        if (s != SUFFIX_A1) {
            BindCell(*WeaponBase(s), sName, !IsOptionalSuffix(s));
        }
        if (bExtension) {
            BindCell(*WeaponExtend(s), sName + "E", !IsOptionalSuffix(s));
        }
    }

    // The weapon pair that goes with the body's: walking's while the body dies or twitches.
    INT nSuffix = SuffixOf(m_currentVidCellBase);
    if (nSuffix < 0 || WeaponBase(nSuffix) == NULL) {
        nSuffix = SUFFIX_WK;
    }
    m_currentVidCellWeaponBase = WeaponBase(nSuffix);
    if (bExtension) {
        m_currentVidCellWeaponExtend = WeaponExtend(nSuffix);
    }
    if ((itemFlags & ITEM_FLAGS_INFRONT) != 0) {
        m_weaponInFront = TRUE;
    }
    m_currentVidCellWeapon = UsesExtension() ? m_currentVidCellWeaponExtend : m_currentVidCellWeaponBase;
    m_currentVidCellWeapon->SetSequence(DirectionColumn());
    // Both layers run in step.
    m_currentVidCellWeapon->SetFrame(m_currentVidCell->m_nCurrentFrame);
}

// ---- frames -------------------------------------------------------------------------------------

void CMonsterAnimationE000::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon->FrameAdvance();
    }
}

void CMonsterAnimationE000::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
    if (m_currentVidCellWeapon != NULL) {
        StepFrameBack(*m_currentVidCellWeapon);
    }
}

int CMonsterAnimationE000::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CMonsterAnimationE000::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CMonsterAnimationE000::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

SHORT CMonsterAnimationE000::GetAwakeInReverse()
{
    return 0;
}

BYTE CMonsterAnimationE000::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    return CellSequenceAndFrame(*m_currentVidCell, sequence, frame);
}

BYTE CMonsterAnimationE000::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = BoundCellName(m_currentVidCell);
    part2 = BoundCellName(m_currentVidCellWeapon);
    part3 = "";
    part4 = "";
    return TRUE;
}

// ---- bounds -------------------------------------------------------------------------------------

void CMonsterAnimationE000::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // The smallest box anchored at (0, 0) that holds both frames aligned on their centres (the
    // body's alone without a drawn weapon).
    CVidCell* const apOthers[1] = { m_renderWeapons ? m_currentVidCellWeapon : NULL };
    CombinedFrame(*m_currentVidCell, apOthers, 1, frameRect, center);
}

void CMonsterAnimationE000::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    if (g_bSpriteMirror && m_currentBamDirection > 9) {
        out.left = pos.x - (width - center.x);
    } else {
        out.left = pos.x - center.x;
    }
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}
