// CMonsterAnimation7000A: the sequence mapping (see the header).
//
// A sequence chooses the body's group (G1 or G2), the block of nine cycles in it, whether the
// weapon layer shows and, for the rows with per-sequence files, the digit of the group file to
// bind. The cycle inside the block follows from the direction (ChangeDirection).
#include "CMonsterAnimation7000A.h"

#include <cstdlib>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "TsAssert.h"

namespace {

// One row of the sequence table.
struct SSequenceRow {
    INT nGroup; // 1 or 2
    SHORT nBlock;
    BOOL bWeapon; // the weapon layer shows
    CHAR digit; // file digit with per-sequence files (0: the plain group file)
    BOOL bRandomStart; // starts on a random frame unless it continues the same block of group 1
    WORD nResult;
};

// The area variable that moves 0x7F3D's death to the block of its last fight.
const char FINAL_FIGHT_VARIABLE[] = "FINALFIGHT";
const LONG FINAL_FIGHT_LAST = 8;

// The shown area's "FINALFIGHT" is present and at least 8.
BOOL IsFinalFight()
{
    if (g_pTavrelTessel == NULL) {
        return FALSE;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = (pGame != NULL) ? pGame->GetVisibleArea() : NULL;
    if (pArea == NULL) {
        return FALSE;
    }
    CVariable* pVariable = pArea->m_variables.FindKey(CString(FINAL_FIGHT_VARIABLE));
    return pVariable != NULL && pVariable->m_nValue >= FINAL_FIGHT_LAST;
}

} // namespace

WORD CMonsterAnimation7000A::SetSequence(WORD sequence)
{
    // Sequences come from messages and scripts: one the family does not know stands ready.
    if (sequence < SEQ_AWAKE || sequence > SEQ_SLEEP) {
        LogDataFault("sequence", sequence);
        sequence = SEQ_READY;
    }
    const BOOL bFinal = m_animationID == ID_FINAL_FIGHT;

    SSequenceRow row = { 1, 1, TRUE, 0, FALSE, sequence };
    switch (sequence) {
    case SEQ_AWAKE:
        row = bFinal ? SSequenceRow { 1, 7, FALSE, '7', FALSE, SEQ_AWAKE }
                     : SSequenceRow { 1, 4, FALSE, '4', FALSE, SEQ_AWAKE };
        break;
    case SEQ_CAST:
        row = { 2, 6, FALSE, '6', FALSE, SEQ_CAST };
        break;
    case SEQ_CONJURE:
        row = { 2, 5, FALSE, '5', FALSE, SEQ_CONJURE };
        break;
    case SEQ_DAMAGE:
        row = { 1, 3, TRUE, '3', FALSE, SEQ_DAMAGE };
        break;
    case SEQ_DIE:
        if (bFinal && !IsFinalFight()) {
            row = { 1, 6, FALSE, '6', FALSE, SEQ_DIE };
        } else {
            row = { 1, 4, FALSE, '4', FALSE, SEQ_DIE };
        }
        break;
    case SEQ_PAUSE:
        row = { 1, 2, TRUE, '2', TRUE, SEQ_PAUSE };
        break;
    case SEQ_SHOOT:
        row = { 2, m_attackBamSequence, TRUE, m_attackFileDigit, FALSE, SEQ_SHOOT };
        break;
    case SEQ_TWITCH:
        row = { 1, 5, FALSE, '5', FALSE, SEQ_TWITCH };
        break;
    case SEQ_WALK:
        row = { 1, 0, TRUE, '1', FALSE, SEQ_WALK };
        break;
    case SEQ_SLASH:
        row = { 2, 0, TRUE, 0, FALSE, SEQ_ATTACK };
        break;
    case SEQ_BACKSLASH:
        row = { 2, 1, TRUE, '1', FALSE, SEQ_ATTACK };
        break;
    case SEQ_JAB:
        row = { 2, 2, TRUE, '2', FALSE, SEQ_ATTACK };
        break;
    case SEQ_SLEEP:
        row = bFinal ? SSequenceRow { 1, 6, FALSE, '6', FALSE, SEQ_SLEEP }
                     : SSequenceRow { 1, 4, FALSE, '4', FALSE, SEQ_SLEEP };
        break;
    default: // 7 ready, 14 and 15 show it too
        row = { 1, 1, TRUE, 0, TRUE, SEQ_READY };
        break;
    }

    // 1 - 2a. The random start is decided on the state before the change.
    m_bRenderWeapon = TRUE;
    BOOL bRandomStart = FALSE;
    if (row.bRandomStart) {
        bRandomStart = !(m_currentBamSequence == row.nBlock && m_currentVidCellBase == &m_g1VidCell);
    }

    // 2b - 2d. Weapon visibility, the group's cells and the block.
    if (!row.bWeapon) {
        m_bRenderWeapon = FALSE;
    }
    const BOOL bGroup1 = row.nGroup == 1;
    CVidCell& body = bGroup1 ? m_g1VidCell : m_g2VidCell;
    m_currentVidCellBase = &body;
    if (m_bSecondPrefix) {
        m_currentVidCellSecondBase = bGroup1 ? &m_g1VidCellSecond : &m_g2VidCellSecond;
    }
    if (row.bWeapon && m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeaponBase = bGroup1 ? &m_g1VidCellWeapon : &m_g2VidCellWeapon;
    }
    m_currentBamSequence = row.nBlock;

    // 2e. Per-sequence files: the group's cells take the sequence's file (the plain one without a
    // digit); a missing one leaves its cell without a BAM (looked up and logged once).
    if (m_bSequenceFiles) {
        m_sequenceFileDigit = row.digit;
        const char* szGroup = bGroup1 ? "G1" : "G2";
        CString sName(m_animationPrefix);
        sName += szGroup;
        if (row.digit != 0) {
            sName += row.digit;
        }
        BindCell(body, sName, TRUE);
        if (m_bSecondPrefix) {
            CString sSecond(m_secondPrefix);
            sSecond += szGroup;
            if (row.digit != 0) {
                sSecond += row.digit;
            }
            BindCell(*m_currentVidCellSecondBase, sSecond, TRUE);
        }
        if (m_bGroupPalettes) {
            m_newPalette.m_resBitmap.SetResRef(bGroup1 ? m_g1PaletteResRef : m_g2PaletteResRef, TRUE, FALSE);
        }
    }

    // 4. The current cells and the cycle of the direction.
    ChangeDirection(m_currentDirection);

    // 5. The start frame.
    SHORT nFrame = 0;
    if (bRandomStart) {
        nFrame = RandomCellFrame(*m_currentVidCell);
    }
    m_currentVidCell->SetFrame(nFrame);
    if (m_bSecondPrefix && m_currentVidCellSecond != NULL) {
        m_currentVidCellSecond->SetFrame(nFrame);
    }
    if (m_bRenderWeapon && m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon->SetFrame(nFrame);
    }

    // 6. Waking plays the lying cycle backwards from its end (except 0x7F3D, which plays forwards).
    if (row.nResult == SEQ_AWAKE && !bFinal) {
        DecrementFrame();
    }
    return row.nResult;
}
