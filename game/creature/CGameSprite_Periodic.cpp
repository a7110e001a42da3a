// CGameSprite: the checks of every pass that look around or at the creature's mood (whether a
// berserk creature has an enemy in sight, a party member's remark about its happiness) and the
// search for a point a distance back along a walking path.
#include "CGameSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// The berserk statistic: set, the creature always has something to fight.
constexpr SHORT PERIODIC_STAT_BERSERK = 144;
// Creature-record flag that keeps a member quiet about its mood.
constexpr DWORD PERIODIC_FLAG_NO_REMARKS = 0x800;
// The trigger the unhappiest member's remark carries.
constexpr SHORT PERIODIC_TRIGGER_UNHAPPY = 92;
// Search cells of a path: a cell number n is (n % 320, 319 - n / 320).
constexpr LONG PERIODIC_PATH_WIDTH = 320;

COmnGame* PeriodicGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CPoint PeriodicCell(LONG n)
{
    return CPoint(n % PERIODIC_PATH_WIDTH, PERIODIC_PATH_WIDTH - 1 - n / PERIODIC_PATH_WIDTH);
}

LONG PeriodicCellNumber(const CPoint& cell)
{
    return cell.x + (PERIODIC_PATH_WIDTH - 1 - cell.y) * PERIODIC_PATH_WIDTH;
}

} // namespace

void CGameSprite::UpdateBerserk()
{
    if (!IsFreeToAct()) {
        m_bBerserkActive = FALSE;
        return;
    }
    if (GetActiveStats()->GetAtOffset(PERIODIC_STAT_BERSERK) != 0) {
        m_bBerserkActive = TRUE;
        return;
    }
    CGameArea* pArea = GetArea();
    if (pArea == nullptr) {
        m_bBerserkActive = FALSE;
        return;
    }
    if (m_nAITicks % 100 != static_cast<DWORD>(m_id) % 100) {
        return;
    }
    if (GetVertListType() != LIST_FRONT) {
        m_bBerserkActive = FALSE;
        return;
    }
    m_bBerserkActive = pArea->GetNearest(m_id, m_typeAI.GetEnemyFilter(), GetVisualRange(), GetTerrainTable(),
                           TRUE, GetCanSeeInvisible(), FALSE, 0)
        != -1;
}

void CGameSprite::CheckHappinessRemark()
{
    COmnGame* pGame = PeriodicGame();
    if (pGame == nullptr || !IsControllable(FALSE) || pGame->GetCharacterPortraitNum(m_id) == 0
        || (m_baseStats.m_flags & PERIODIC_FLAG_NO_REMARKS) != 0) {
        return;
    }
    const LONGLONG nDraw = std::rand();
    LONG nChance = static_cast<LONG>(pGame->m_bExpansion != 0 ? (nDraw * 100000 >> 15) : (nDraw * 40000 >> 15));
    if (m_bForceRemark) {
        nChance = 0;
    }
    const LONG nDelay = std::rand() * 300 >> 15;
    if (nChance != 0) {
        return;
    }
    m_bForceRemark = 0;
    BYTE nType = 0;
    SHORT nTrigger = 0;
    if (m_nHappiness <= -300 && pGame->m_bExpansion == 0) {
        nType = 6;
        nTrigger = PERIODIC_TRIGGER_UNHAPPY;
    } else if (m_nHappiness <= -160) {
        nType = 5;
    } else if (m_nHappiness <= -80) {
        nType = 4;
    } else if (m_nHappiness >= 80) {
        nType = 3;
    } else {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == nullptr) {
        return;
    }
    auto* pEntry = new CScreenWorld::CSoundSetEntry();
    pEntry->nEntry = ChooseSoundSetIndex(nType);
    pEntry->nTime = static_cast<DWORD>(GetSoundSetLength(pEntry->nEntry) + nDelay);
    pEntry->nObjectId = m_id;
    pEntry->nTriggerId = nTrigger;
    pEntry->nTriggerParam = 0;
    pWorld->m_lstSoundSetQueue.AddTail(pEntry);
}

CPoint* CGameSprite::FindPointBackAlongPath(
    CPoint* pResult, LONG** ppPath, INT* pnNodes, SHORT distance, BYTE* pbTooShort)
{
    LONG* pPath = ppPath != nullptr ? *ppPath : nullptr;
    INT n = *pnNodes;
    // A path of fewer than two nodes, or with a segment that goes nowhere, has no way back: the
    // answer is its last node, too short.
    auto tooShortAtEnd = [&]() -> CPoint* {
        const CPoint last = pPath != nullptr && n >= 1 ? PeriodicCell(pPath[n - 1]) : CPoint(0, 0);
        *pbTooShort = 1;
        *pnNodes = n;
        *pResult = CPoint(last.x * 16, last.y * 12);
        return pResult;
    };
    if (pPath == nullptr || n < 2) {
        return tooShortAtEnd();
    }
    LONG nRemaining = 3 * static_cast<LONG>(distance);
    for (;;) {
        CPoint a = PeriodicCell(pPath[n - 1]);
        const CPoint b = PeriodicCell(pPath[n - 2]);
        const LONG d = std::max(std::labs(a.x - b.x), std::labs(a.y - b.y));
        if (d == 0) {
            return tooShortAtEnd();
        }
        if (nRemaining <= d) {
            if (nRemaining == d) {
                // The distance ends on the node before: the last node goes when enough remain.
                if (n > 3) {
                    n--;
                }
                a = b;
            } else {
                const LONGLONG dx = b.x - a.x;
                const LONGLONG dy = b.y - a.y;
                const LONGLONG e = static_cast<LONGLONG>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5);
                if (e == 0) {
                    return tooShortAtEnd();
                }
                a.x += static_cast<LONG>((dx * 1024 * nRemaining / e) >> 10);
                a.y += static_cast<LONG>((dy * 1024 * nRemaining / e) >> 10);
                pPath[n - 1] = PeriodicCellNumber(a);
            }
            *pnNodes = n;
            *pResult = CPoint(a.x * 16, a.y * 12);
            return pResult;
        }
        nRemaining -= d;
        n--;
        if (n < 3) {
            // Past the start of what remains: as many segment lengths beyond B as the rest asks.
            n++;
            const LONG k = nRemaining / d + 1;
            *pbTooShort = 1;
            *pnNodes = n;
            *pResult = CPoint((a.x - (a.x - b.x) * k) * 16, (a.y - (a.y - b.y) * k) * 12);
            return pResult;
        }
    }
}
