// CCharacterAnimationOld: sequences, facings and frame steps (see the header).
//
// SetSequence chooses, for the body, the shadow and each present part layer, the image pair the
// sequence shows, the row of BAM sequences inside it and the start frame; ChangeDirection then
// points every layer at the base or extend image of its pair, on the row's column for the facing.
//
// Rows (the same number in every layer):
//
//   row  G1 and W2               CA                 attack pairs
//   0    walking                 conjuring variant  melee attack, shooting
//   1    ready, one-handed       casting variant    shooting with a one-handed launcher
//   2    pause                   conjuring variant
//   3    ready, two-handed       casting variant
//   5    damage                  casting variant
//   6    die, sleep, awake       conjuring variant
//   7    twitch                  casting variant
//
// Column c shows the facing 2c; the walking row shows the odd facings from the W2 pair. Under
// mirroring the facings 10 to 15 show columns 3, 2, 2, 1, 1, 0 while walking (mirror facings 6, 5,
// 4, 3, 2, 1) and 3, 3, 2, 2, 1, 1 otherwise; the shadow keeps the plain column of its "X" image.
#include "CCharacterAnimationOld.h"

#include "TsAssert.h"

BOOL CCharacterAnimationOld::IsWalking() const
{
    return (m_currentVidCellBase == &m_g1VidCellBase && m_currentBamSequence == 0)
        || m_currentVidCellBase == &m_w2VidCellBase;
}

WORD CCharacterAnimationOld::LayerSequence() const
{
    const INT d = m_currentBamDirection;
    INT nColumn = d / 2;
    if (m_bSpriteMirror && d > m_extendDirectionTest) {
        nColumn = IsWalking() ? ((16 - d) % 16) / 2 : ((17 - d) % 16) / 2;
    }
    return static_cast<WORD>(m_currentBamSequence * DIRECTION_COLUMNS + nColumn);
}

void CCharacterAnimationOld::AlignPart(CVidCell*& pCurrent, CVidCell* pBase, CVidCell* pExtend)
{
    pCurrent = (!m_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest) ? pExtend : pBase;
    if (pCurrent == NULL) {
        return;
    }
    pCurrent->SetSequence(LayerSequence());
    pCurrent->SetFrame(m_currentVidCell->m_nCurrentFrame);
}

int CCharacterAnimationOld::IsMirroring()
{
    return m_bSpriteMirror && m_currentBamDirection > m_extendDirectionTest;
}

void CCharacterAnimationOld::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL && m_currentVidCellBase != NULL);
    // Facings come from creature state and messages; outside 0 to 15 one would pick a column no
    // BAM has, so it is reduced to the compass.
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    const SHORT nFrame = m_currentVidCell->m_nCurrentFrame;
    m_currentBamDirection = direction;

    // Walking: every layer takes its G1 pair for an even facing, its W2 pair for an odd one.
    if (IsWalking()) {
        const INT nGroup = (direction & 1) ? GROUP_W2 : GROUP_G1;
        m_currentVidCellBase = Cell(LAYER_BODY, nGroup, FALSE);
        m_currentVidCellExtend = Cell(LAYER_BODY, nGroup, TRUE);
        m_currentVidCellShadowBase = Cell(LAYER_SHADOW, nGroup, FALSE);
        m_currentVidCellShadowExtend = Cell(LAYER_SHADOW, nGroup, TRUE);
        if (m_currentVidCellWeapon != NULL) {
            m_currentVidCellWeaponBase = Cell(LAYER_WEAPON, nGroup, FALSE);
            m_currentVidCellWeaponExtend = Cell(LAYER_WEAPON, nGroup, TRUE);
        }
        if (m_currentVidCellShield != NULL) {
            m_currentVidCellShieldBase = Cell(LAYER_SHIELD, nGroup, FALSE);
            m_currentVidCellShieldExtend = Cell(LAYER_SHIELD, nGroup, TRUE);
        }
        if (m_currentVidCellHelmet != NULL) {
            m_currentVidCellHelmetBase = Cell(LAYER_HELMET, nGroup, FALSE);
            m_currentVidCellHelmetExtend = Cell(LAYER_HELMET, nGroup, TRUE);
        }
    }

    // Body: the extend image, or the base image mirrored.
    m_currentVidCell = (!m_bSpriteMirror && direction > m_extendDirectionTest) ? m_currentVidCellExtend
                                                                               : m_currentVidCellBase;
    m_currentVidCell->SetSequence(LayerSequence());
    m_currentVidCell->SetFrame(nFrame);

    // Shadow: never mirrored; under mirroring its extend images are the "X" images.
    m_currentVidCellShadow
        = direction > m_extendDirectionTest ? m_currentVidCellShadowExtend : m_currentVidCellShadowBase;
    m_currentVidCellShadow->SetSequence(
        static_cast<WORD>(m_currentBamSequence * DIRECTION_COLUMNS + direction / 2));
    m_currentVidCellShadow->SetFrame(nFrame);

    if (m_currentVidCellWeapon != NULL) {
        AlignPart(m_currentVidCellWeapon, m_currentVidCellWeaponBase, m_currentVidCellWeaponExtend);
    }
    if (m_currentVidCellShield != NULL) {
        AlignPart(m_currentVidCellShield, m_currentVidCellShieldBase, m_currentVidCellShieldExtend);
    }
    if (m_currentVidCellHelmet != NULL) {
        AlignPart(m_currentVidCellHelmet, m_currentVidCellHelmetBase, m_currentVidCellHelmetExtend);
    }
}

WORD CCharacterAnimationOld::SetSequence(WORD sequence)
{
    const SHORT nFacing = static_cast<SHORT>(m_currentBamDirection & ~1);
    m_renderWeapons = TRUE;
    m_renderHelmet = TRUE;
    BOOL bRandomStart = FALSE;

    // What the body showed before this call (pause and ready start at frame 0 when they go on).
    const SHORT nOldRow = m_currentBamSequence;
    const BOOL bOldG1 = m_currentVidCellBase == &m_g1VidCellBase;

    WORD nSet = sequence;
    if (nSet == SEQ_ATTACK || nSet > SEQ_SLEEP) {
        // Sequences come from scripts and effects: an unknown one stands ready.
        LogDataFault("sequence", sequence);
        nSet = SEQ_READY;
    }
    if (nSet == SEQ_EMERGE || nSet == SEQ_HIDE) {
        nSet = SEQ_READY;
    }

    // The pairs the layers take: the body and shadow group, and the parts' group (-1 unchanged).
    INT nBodyGroup = GROUP_G1;
    INT nPartGroup = GROUP_G1;
    BOOL bShieldFollows = TRUE;
    SHORT nFacingSet = nFacing;

    switch (nSet) {
    case SEQ_AWAKE:
    case SEQ_DIE:
    case SEQ_SLEEP:
    case SEQ_TWITCH:
        nPartGroup = -1;
        m_renderWeapons = FALSE;
        m_renderHelmet = FALSE;
        m_currentBamSequence = nSet == SEQ_TWITCH ? 7 : 6;
        break;
    case SEQ_CAST:
    case SEQ_CONJURE:
        nBodyGroup = GROUP_CA;
        nPartGroup = GROUP_CA; // only the helmet has a casting pair
        m_renderWeapons = FALSE;
        m_currentBamSequence = static_cast<SHORT>(RandomPick(4) * 2 + (nSet == SEQ_CAST ? 1 : 0));
        break;
    case SEQ_DAMAGE:
        m_currentBamSequence = 5;
        break;
    case SEQ_PAUSE:
        bRandomStart = !(bOldG1 && nOldRow == 2);
        m_currentBamSequence = 2;
        break;
    case SEQ_READY:
        if (m_weaponCode & WEAPON_TWOHANDED_MASK) {
            // The equipment rules keep a shield out of two-handed use; item files can still bring
            // the two together, and the shield then keeps its pair.
            if (m_currentVidCellShield != NULL) {
                LogDataFault("two-handed ready beside a shield, weapon code", m_weaponCode);
            }
            bShieldFollows = FALSE;
            bRandomStart = !(bOldG1 && nOldRow == 3);
            m_currentBamSequence = 3;
        } else {
            bRandomStart = !(bOldG1 && nOldRow == 1);
            m_currentBamSequence = 1;
        }
        break;
    case SEQ_SHOOT:
        nBodyGroup = GROUP_A1;
        nPartGroup = GROUP_A1;
        m_currentBamSequence = m_weaponCode == WEAPON_LAUNCHER ? 1 : 0;
        break;
    case SEQ_SLASH:
    case SEQ_BACKSLASH:
    case SEQ_JAB:
        nBodyGroup = GROUP_A1 + (nSet - SEQ_SLASH);
        nPartGroup = nBodyGroup;
        m_currentBamSequence = 0;
        break;
    case SEQ_WALK:
        // Only the body's base pointer: the walking test of ChangeDirection gives every layer its
        // G1 or W2 pair by the full facing.
        nBodyGroup = -1;
        nPartGroup = -1;
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentBamSequence = 0;
        nFacingSet = m_currentBamDirection;
        break;
    default:
        break;
    }

    if (nBodyGroup >= 0) {
        m_currentVidCellBase = Cell(LAYER_BODY, nBodyGroup, FALSE);
        m_currentVidCellExtend = Cell(LAYER_BODY, nBodyGroup, TRUE);
        m_currentVidCellShadowBase = Cell(LAYER_SHADOW, nBodyGroup, FALSE);
        m_currentVidCellShadowExtend = Cell(LAYER_SHADOW, nBodyGroup, TRUE);
    }
    if (nPartGroup >= 0) {
        if (m_currentVidCellWeapon != NULL && Cell(LAYER_WEAPON, nPartGroup, FALSE) != NULL) {
            m_currentVidCellWeaponBase = Cell(LAYER_WEAPON, nPartGroup, FALSE);
            m_currentVidCellWeaponExtend = Cell(LAYER_WEAPON, nPartGroup, TRUE);
        }
        if (m_currentVidCellShield != NULL && bShieldFollows
            && Cell(LAYER_SHIELD, nPartGroup, FALSE) != NULL) {
            m_currentVidCellShieldBase = Cell(LAYER_SHIELD, nPartGroup, FALSE);
            m_currentVidCellShieldExtend = Cell(LAYER_SHIELD, nPartGroup, TRUE);
        }
        if (m_currentVidCellHelmet != NULL) {
            m_currentVidCellHelmetBase = Cell(LAYER_HELMET, nPartGroup, FALSE);
            m_currentVidCellHelmetExtend = Cell(LAYER_HELMET, nPartGroup, TRUE);
        }
    }

    ChangeDirection(nFacingSet);

    const SHORT nFrame = bRandomStart ? RandomCellFrame(*m_currentVidCell) : static_cast<SHORT>(0);
    m_currentVidCell->SetFrame(nFrame);
    m_currentVidCellShadow->SetFrame(nFrame);
    if (m_renderWeapons) {
        if (m_currentVidCellWeapon != NULL) {
            m_currentVidCellWeapon->SetFrame(nFrame);
        }
        if (m_currentVidCellShield != NULL) {
            m_currentVidCellShield->SetFrame(nFrame);
        }
    }
    if (m_renderHelmet && m_currentVidCellHelmet != NULL) {
        m_currentVidCellHelmet->SetFrame(nFrame);
    }

    if (nSet == SEQ_AWAKE) {
        DecrementFrame();
    }
    return (nSet == SEQ_SLASH || nSet == SEQ_BACKSLASH || nSet == SEQ_JAB) ? SEQ_ATTACK : nSet;
}

// ---- frames ----------------------------------------------------------------------------------------

void CCharacterAnimationOld::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
    m_currentVidCellShadow->FrameAdvance();
    // Hidden layers step too, so that they are in step when they show again.
    for (CVidCell* pPart : { m_currentVidCellWeapon, m_currentVidCellShield, m_currentVidCellHelmet }) {
        if (pPart != NULL) {
            pPart->FrameAdvance();
        }
    }
}

void CCharacterAnimationOld::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
    StepFrameBack(*m_currentVidCellShadow);
    for (CVidCell* pPart : { m_currentVidCellWeapon, m_currentVidCellShield, m_currentVidCellHelmet }) {
        if (pPart != NULL) {
            StepFrameBack(*pPart);
        }
    }
}

int CCharacterAnimationOld::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Read as a draw would resolve the index: a waking creature that is not drawn still gets there.
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CCharacterAnimationOld::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CCharacterAnimationOld::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

BYTE CCharacterAnimationOld::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}
