// CGameSprite: instant moves. JumpToPoint puts the creature on a point of its area without
// walking (the nearest open cell when the point is closed), with its search-map marks, its sight
// circle and its looping ready sound; action 48 jumps to the action's point, and the party's
// first character takes its familiars along.
#include "CGameSprite.h"

#include "CAIAction.h"
#include "CGameArea.h"
#include "CMessageAddAction.h"
#include "CMessageHandler.h"
#include "CMessageSpriteUpdate.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

constexpr LONG JUMP_CELL_X = 16;
constexpr LONG JUMP_CELL_Y = 12;
// The animations that look for an open cell with their own terrain table: 0x4400 to 0x4FFF.
constexpr DWORD JUMP_OWN_TABLE_KIND = 0x4000;
constexpr DWORD JUMP_OWN_TABLE_FIRST = 0x4400;

COmnGame* JumpGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void JumpSend(CMessage* pMessage, BOOL bLocalOnly)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, bLocalOnly);
    } else {
        delete pMessage;
    }
}

CPoint JumpCellOf(const CPoint& pt)
{
    return CPoint(pt.x / JUMP_CELL_X, pt.y / JUMP_CELL_Y);
}

// Stops the walk: through a local stop message when this machine controls the creature, else
// the path goes at once.
void JumpStopWalking(CGameSprite& sprite)
{
    if (sprite.IsControlledHere()) {
        JumpSend(new CMessageStopMoving(sprite.m_id, sprite.m_id), TRUE);
    } else {
        sprite.ClearPath();
    }
}

} // namespace

SHORT CGameSprite::JumpToPoint(LONG x, LONG y, BOOL bSendUpdate, BOOL bKeepMoving, BOOL bCancelBump)
{
    // 1.
    if (m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    CGameArea& area = *m_pArea;

    // 2. The requested cell is taken before the point is brought inside the area.
    const CPoint old = m_pos;
    const CPoint requested = JumpCellOf(CPoint(x, y));
    const LONG nWidth = static_cast<LONG>(area.m_cOmnara.nAreaX);
    const LONG nHeight = static_cast<LONG>(area.m_cOmnara.nAreaY);
    CPoint clamped(x, y);
    if (clamped.x < 0) {
        clamped.x = 0;
    } else if (clamped.x >= nWidth) {
        clamped.x = nWidth - 1;
    }
    if (clamped.y < 0) {
        clamped.y = 0;
    } else if (clamped.y >= nHeight) {
        clamped.y = nHeight - 1;
    }
    CPoint cell = JumpCellOf(clamped);
    BOOL bMoved = FALSE;

    // 3.
    if (!bKeepMoving) {
        if (m_currentSearchRequest != nullptr) {
            DropSearchRequest();
        }
        if (m_pPath != nullptr) {
            JumpStopWalking(*this);
        }
    }

    // 4. A flying creature has no marks.
    const BYTE nSize = GetFootprintSize();
    const BOOL bMarks = m_listType == LIST_FRONT || m_listType == LIST_BACK;
    if (m_listType != LIST_TOP && !bMarks) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    if (bMarks) {
        RemoveFromSearchMap(JumpCellOf(old), m_typeAI.m_ea, nSize, m_bStationary);
    }

    // 5. Statistic 75 puts the creature on the cell whatever holds it.
    if (GetActiveStats()->m_nStat75 == 0) {
        const DWORD nAnimation = GetAnimationId();
        const BOOL bOwnTable = (nAnimation & 0xF000) == JUMP_OWN_TABLE_KIND && nAnimation >= JUMP_OWN_TABLE_FIRST;
        const BYTE* pTable = bOwnTable ? GetTerrainTable() : GetVisibleTerrainTable();
        cell = area.m_search.GetNearestOpenSquare(cell, pTable, nSize, -1);
    }

    // 6.
    if (cell != requested) {
        bMoved = TRUE;
    }

    // 7. The point itself when its cell is kept, else the corner of the cell found.
    const CPoint placed = cell == requested ? CPoint(x, y) : CPoint(cell.x * JUMP_CELL_X, cell.y * JUMP_CELL_Y);
    if (placed != old) {
        if (bKeepMoving && m_pPath != nullptr) {
            JumpStopWalking(*this);
        }
        if (bCancelBump && m_nPushedCountdown != 0) {
            m_nPushedCountdown = 0;
            m_cellPushedFrom = CPoint(-1, -1);
        }
        bMoved = TRUE;
    }
    m_pos = placed;

    // 8.
    m_posExact = CPoint(placed.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(placed.y) * 4096 / 3));
    UpdateFrontPoint();

    // 9.
    if (bMarks) {
        AddToSearchMap(JumpCellOf(placed), m_typeAI.m_ea, nSize, m_bStationary, TRUE);
    }

    // 10. The sight circle follows, unless another machine keeps it under the arena rule.
    COmnGame* pGame = JumpGame();
    if (area.m_visibility.IsCharacterIdOnMap(m_id)
        && !(pGame != nullptr && pGame->m_gameSave.m_bArenaMode && !IsControlledHere())) {
        area.m_visibility.UpdateCharacter(
            m_posLastSight, placed, m_id, m_sightTerrainTable, m_nVisualRange, !m_bSightPlaced);
        m_posLastSight = placed;
        m_bSightPlaced = TRUE;
    }

    // 11. The looping ready sound, under the gate of the sequence changes.
    const BOOL bSoundGate = FootstepsAllowed() && m_nSequence != SEQ_AWAKE && m_nSequence != SEQ_DIE
        && m_nSequence != SEQ_TWITCH && m_nSequence != SEQ_WALK;
    if (!bSoundGate) {
        m_sndAmbient.Stop();
    } else if (m_animation.m_animation != nullptr) {
        const CString sReady = TakeSoundName(m_animation.GetMovingSound());
        const BOOL bPlaying = m_sndAmbient.IsSoundPlaying(FALSE);
        if (!bPlaying && !sReady.IsEmpty()) {
            SetSoundResource(m_sndAmbient, sReady);
            m_sndAmbient.SetLoopingFlag(TRUE);
            m_sndAmbient.PlayAt(m_pos.x, m_pos.y, m_posZ, FALSE);
        } else if (bPlaying && sReady.IsEmpty()) {
            m_sndAmbient.Stop();
        }
    }

    // 12.
    if (bSendUpdate && IsControlledHere()) {
        JumpSend(new CMessageSpriteUpdate(this, m_id, m_id), FALSE);
        m_bSpriteUpdatePending = FALSE;
    }

    // 13. The area map redraws every party marker after a party member's jump.
    if (bMoved) {
        MarkMapMarkersMoved(TRUE);
    }
    return ACTION_DONE;
}

SHORT CGameSprite::JumpToPointAction()
{
    const CPoint dest = m_curAction.m_dest;
    COmnGame* pGame = JumpGame();
    if (pGame != nullptr && IsControlledHere() && pGame->m_nCharacters > 0 && pGame->m_characters[0] == m_id) {
        const CAIAction jump(48, dest, 0, 0);
        POSITION pos = pGame->m_lstFamiliars.GetHeadPosition();
        while (pos != nullptr) {
            const LONG idFamiliar = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos)));
            JumpSend(new CMessageAddAction(jump, m_id, idFamiliar), FALSE);
        }
    }
    return JumpToPoint(dest.x, dest.y, TRUE, FALSE, TRUE);
}
