// CCharacterAnimation: sequences and directions (see the header).
//
// SetSequence chooses, for the body and each present part layer, the image the sequence shows
// (G1, CA or an attack image), the group of nine BAM sequences inside it and the start frame;
// ChangeDirection then points every layer at that image, on the group's column for the facing.
// Most groups of the body's G1 image lie in files of their own, chosen by a digit after "G1":
//
//   group 0 walk '1', 1 ready none, 2 pause '2', 3 two-handed ready '3', 4 damage '4',
//   5 die '5', 6 twitch '6', 7 and 8 pause '7' and '8', 9 awake and 10 sleep '9'.
#include "CCharacterAnimation.h"

#include "TsAssert.h"

SHORT CCharacterAnimation::DirectionColumn() const
{
    return m_currentBamDirection > m_extendDirectionTest ? static_cast<SHORT>(16 - m_currentBamDirection)
                                                         : m_currentBamDirection;
}

void CCharacterAnimation::AlignWithBody(CVidCell& cell)
{
    cell.SetSequence(static_cast<WORD>(m_currentBamSequence * DIRECTION_COLUMNS + DirectionColumn()));
    cell.SetFrame(m_currentVidCell->m_nCurrentFrame);
}

void CCharacterAnimation::SetG1Suffix(CHAR suffix)
{
    if (!m_splitG1) {
        return;
    }
    m_g1Suffix = suffix;
    if (suffix == 0) {
        BindCell(m_g1VidCellBase, BodyName("G1"), FALSE);
    } else {
        const char szGroup[4] = { 'G', '1', suffix, 0 };
        BindCell(m_g1VidCellBase, BodyName(szGroup), FALSE);
    }
}

void CCharacterAnimation::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL && m_currentVidCellBase != NULL);
    // Facings come from creature state and messages; outside 0 to 15 one would pick a column
    // that no BAM has and stop the drawing, so it is reduced to the compass.
    if (direction < 0 || direction > 15) {
        LogDataFault("facing", static_cast<DWORD>(static_cast<WORD>(direction)));
        direction = static_cast<SHORT>(direction & 0xF);
    }
    const SHORT nFrame = m_currentVidCell->m_nCurrentFrame;

    m_currentBamDirection = direction;
    m_currentVidCell = m_currentVidCellBase;
    const WORD nSequence = static_cast<WORD>(m_currentBamSequence * DIRECTION_COLUMNS + DirectionColumn());
    m_currentVidCell->SetSequence(nSequence);
    m_currentVidCell->SetFrame(nFrame);

    CVidCell** aCurrent[3] = { &m_currentVidCellWeapon, &m_currentVidCellShield, &m_currentVidCellHelmet };
    CVidCell* aBase[3] = { m_currentVidCellWeaponBase, m_currentVidCellShieldBase, m_currentVidCellHelmetBase };
    for (INT i = 0; i < 3; i++) {
        if (*aCurrent[i] == NULL) {
            continue;
        }
        *aCurrent[i] = aBase[i];
        if (aBase[i] != NULL) {
            aBase[i]->SetSequence(nSequence);
            aBase[i]->SetFrame(nFrame);
        }
    }
}

WORD CCharacterAnimation::SetSequence(WORD sequence)
{
    m_renderWeapons = TRUE;
    m_renderHelmet = TRUE;
    BOOL bRandomStart = FALSE;

    // What the body showed before this call (the pause and ready groups start at frame 0 when
    // they merely go on).
    const SHORT nOldGroup = m_currentBamSequence;
    const BOOL bOldG1 = m_currentVidCellBase == &m_g1VidCellBase;

    WORD nSet = sequence;
    if (nSet == SEQ_ATTACK || nSet > SEQ_SLEEP) {
        LogDataFault("sequence", sequence);
        nSet = SEQ_READY;
    }
    if (nSet == SEQ_EMERGE || nSet == SEQ_HIDE) {
        nSet = SEQ_READY;
    }

    // The part layers follow one image of their own: which one, by group.
    enum EParts { PARTS_UNCHANGED, PARTS_G1, PARTS_CA, PARTS_A1, PARTS_A3, PARTS_A5 };
    EParts eParts = PARTS_G1;
    BOOL bShieldFollows = TRUE;

    switch (nSet) {
    case SEQ_AWAKE:
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentBamSequence = 9;
        SetG1Suffix('9');
        break;
    case SEQ_CAST:
    case SEQ_CONJURE:
        m_currentVidCellBase = &m_caVidCellBase;
        eParts = PARTS_CA;
        m_renderWeapons = FALSE;
        m_currentBamSequence = static_cast<SHORT>(RandomPick(4) * 2 + (nSet == SEQ_CAST ? 1 : 0));
        if (m_splitG1) {
            m_g1Suffix = 0;
        }
        BindCell(m_caVidCellBase, BodyName("CA"), FALSE);
        break;
    case SEQ_DAMAGE:
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentBamSequence = 4;
        SetG1Suffix('4');
        break;
    case SEQ_DIE:
    case SEQ_TWITCH:
        m_currentVidCellBase = &m_g1VidCellBase;
        eParts = PARTS_UNCHANGED;
        m_renderWeapons = FALSE;
        m_renderHelmet = FALSE;
        m_currentBamSequence = nSet == SEQ_DIE ? 5 : 6;
        SetG1Suffix(nSet == SEQ_DIE ? '5' : '6');
        break;
    case SEQ_PAUSE:
        m_currentVidCellBase = &m_g1VidCellBase;
        if (RandomPick(100) < 60) {
            bRandomStart = !(bOldG1 && (nOldGroup == 2 || nOldGroup == 7 || nOldGroup == 8));
            m_currentBamSequence = 2;
            SetG1Suffix('2');
        } else if (RandomPick(40) < 37) {
            m_currentBamSequence = 7;
            SetG1Suffix('7');
        } else {
            m_currentBamSequence = 8;
            SetG1Suffix('8');
        }
        break;
    case SEQ_READY:
        m_currentVidCellBase = &m_g1VidCellBase;
        if (m_weaponCode == WEAPON_TWOHANDED) {
            // A two-handed weapon beside a shield is kept out by the equipment rules; an item
            // file can still bring the two together, and the shield then keeps its image.
            if (m_currentVidCellShield != NULL) {
                LogDataFault("two-handed ready beside a shield, weapon code", m_weaponCode);
            }
            bShieldFollows = FALSE;
            bRandomStart = !(bOldG1 && nOldGroup == 3);
            m_currentBamSequence = 3;
            SetG1Suffix('3');
        } else {
            bRandomStart = !(bOldG1 && nOldGroup == 1);
            m_currentBamSequence = 1;
            SetG1Suffix(0);
        }
        break;
    case SEQ_SHOOT:
    case SEQ_SLASH:
        m_currentVidCellBase = &m_a1VidCellBase;
        eParts = PARTS_A1;
        m_currentBamSequence = 0;
        break;
    case SEQ_BACKSLASH:
        m_currentVidCellBase = &m_a3VidCellBase;
        eParts = PARTS_A3;
        m_currentBamSequence = 0;
        break;
    case SEQ_JAB:
        m_currentVidCellBase = &m_a5VidCellBase;
        eParts = PARTS_A5;
        m_currentBamSequence = 0;
        break;
    case SEQ_WALK:
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentBamSequence = 0;
        SetG1Suffix('1');
        break;
    case SEQ_SLEEP:
        m_currentVidCellBase = &m_g1VidCellBase;
        m_currentBamSequence = 10;
        SetG1Suffix('9');
        break;
    default:
        break;
    }
    // The attack sequences show no G1 image: the digit is dropped without rebinding it.
    if (eParts >= PARTS_A1 && m_splitG1) {
        m_g1Suffix = 0;
    }

    // Parts follow the chosen image (the helmet alone has a casting image).
    switch (eParts) {
    case PARTS_UNCHANGED:
        break;
    case PARTS_CA:
        if (m_currentVidCellHelmet != NULL) {
            m_currentVidCellHelmetBase = &m_caVidCellHelmetBase;
        }
        break;
    default: {
        CVidCell* aWeapon[4] = { &m_g1VidCellWeaponBase, &m_a1VidCellWeaponBase, &m_a3VidCellWeaponBase,
            &m_a5VidCellWeaponBase };
        CVidCell* aShield[4] = { &m_g1VidCellShieldBase, &m_a1VidCellShieldBase, &m_a3VidCellShieldBase,
            &m_a5VidCellShieldBase };
        CVidCell* aHelmet[4] = { &m_g1VidCellHelmetBase, &m_a1VidCellHelmetBase, &m_a3VidCellHelmetBase,
            &m_a5VidCellHelmetBase };
        const INT nImage = eParts == PARTS_G1 ? 0 : eParts - PARTS_A1 + 1;
        if (m_currentVidCellWeapon != NULL) {
            m_currentVidCellWeaponBase = aWeapon[nImage];
        }
        if (m_currentVidCellShield != NULL && bShieldFollows) {
            m_currentVidCellShieldBase = aShield[nImage];
        }
        if (m_currentVidCellHelmet != NULL) {
            m_currentVidCellHelmetBase = aHelmet[nImage];
        }
        break;
    }
    }

    ChangeDirection(m_currentBamDirection);

    SHORT nFrame = 0;
    if (bRandomStart) {
        const INT nLength = m_currentVidCell->GetSequenceLength(m_currentVidCell->m_nCurrentSequence, FALSE);
        nFrame = static_cast<SHORT>(RandomPick(nLength));
    }
    m_currentVidCell->SetFrame(nFrame);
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
    return nSet == SEQ_SLASH || nSet == SEQ_BACKSLASH || nSet == SEQ_JAB ? SEQ_ATTACK : nSet;
}
