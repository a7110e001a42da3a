// The path search from arbitrary bytes: a search map up to 64 x 64 cells (terrain codes and dynamic
// bytes), a terrain table, the requester's EA, footprint, bump flag and position, up to four target
// points inside, outside or (-1, -1), an optional target creature, node limits, smoothing, the
// first-point and retry flags, served through the path-search thread's preparation and FindPath on
// this thread. Checked: every walk entry lies inside the map and none after the start is on a cell
// of cost 255; with smoothing off consecutive entries are neighbours.
//
// Layout: width, height (1..64 each), 16 table bytes, EA, footprint, flags (bit 0 bumpable,
// 1 priced, 2 smooth, 3 first point only, 4 retry, 5 priority 2, 6 target creature), requester x,
// y (16 bits each), goal count (0..4) and goals (16-bit signed x, y each), target creature x, y,
// minimum and maximum node limits (16 bits each), then one byte per cell (terrain code in the low
// nibble) and one dynamic byte per cell, as far as the input reaches.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPathSearch.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "FuzzSeeds.h"
#include "PathSearchThread.h"

namespace {

class CReader {
public:
    CReader(const uint8_t* p, size_t n)
        : m_p(p)
        , m_n(n)
    {
    }
    BYTE Byte() { return m_i < m_n ? m_p[m_i++] : 0; }
    WORD Word()
    {
        const WORD lo = Byte();
        return static_cast<WORD>(lo | (Byte() << 8));
    }
    size_t Left() const { return m_n - m_i; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_i = 0;
};

struct SWorld {
    std::unique_ptr<COmnGame> pGame;
    std::unique_ptr<CGameArea> pArea;
    std::unique_ptr<CGameSprite> pRequester;
    std::unique_ptr<CGameSprite> pTarget;
    std::vector<BYTE> snapshot = std::vector<BYTE>(CPathSearch::MAX_NODES);
};

SWorld& World()
{
    static SWorld* s_pWorld = [] {
        SWorld* p = new SWorld();
        p->pGame = std::make_unique<COmnGame>();
        p->pArea = std::make_unique<CGameArea>(0);
        p->pRequester = std::make_unique<CGameSprite>();
        p->pTarget = std::make_unique<CGameSprite>();
        p->pGame->m_cObjectArray.Add(&p->pRequester->m_id, p->pRequester.get(), INFINITE);
        p->pGame->m_cObjectArray.Add(&p->pTarget->m_id, p->pTarget.get(), INFINITE);
        return p;
    }();
    return *s_pWorld;
}

void Check(bool b)
{
    if (!b) {
        abort();
    }
}

// Fills the map and serves one request; checks the walk.
void RunOnce(const uint8_t* pData, size_t nSize, BOOL bSmoothOverride, BOOL bForceNoSmooth)
{
    SWorld& w = World();
    CReader r(pData, nSize);
    const LONG nWidth = 1 + r.Byte() % 64;
    const LONG nHeight = 1 + r.Byte() % 64;
    BYTE table[16];
    for (BYTE& b : table) {
        b = r.Byte();
    }
    const BYTE nEA = r.Byte();
    const BYTE nFootprint = r.Byte() % 8;
    const BYTE nFlags = r.Byte();
    const LONG rx = r.Word();
    const LONG ry = r.Word();
    const BYTE nGoals = r.Byte() % 5;
    CPoint aGoals[4];
    for (BYTE i = 0; i < nGoals; i++) {
        aGoals[i].x = static_cast<int16_t>(r.Word());
        aGoals[i].y = static_cast<int16_t>(r.Word());
    }
    const LONG tx = r.Word();
    const LONG ty = r.Word();
    const LONG nMin = r.Word();
    const LONG nMax = r.Word();

    CSearchBitmap& map = w.pArea->m_search;
    const size_t nCells = static_cast<size_t>(nWidth * nHeight);
    std::vector<BYTE> aValues(nCells);
    for (BYTE& v : aValues) {
        v = r.Byte() & 0x0F;
    }
    map.InitFromValues(w.pArea.get(), aValues.data(), nWidth, nHeight, 4);
    for (size_t i = 0; i < nCells; i++) {
        map.m_pDynamicCost[i] = r.Byte();
    }

    CGameSprite& me = *w.pRequester;
    me.m_pArea = w.pArea.get();
    me.m_pos = CPoint(rx, ry);
    me.m_typeAI.m_ea = nEA;
    if (me.GetAnimation() == nullptr) {
        me.SetAnimation(new CAnimationBase());
    }
    me.GetAnimation()->m_size = nFootprint;
    me.m_bStationary = (nFlags & 1) != 0;
    CGameSprite& target = *w.pTarget;
    target.m_pArea = w.pArea.get();
    target.m_pos = CPoint(tx, ty);
    if (target.GetAnimation() == nullptr) {
        target.SetAnimation(new CAnimationBase());
    }
    target.GetAnimation()->m_size = nFootprint;

    CSearchRequest* pRequest = new CSearchRequest();
    pRequest->m_pSearchBitmap = &map;
    std::memcpy(pRequest->m_terrainTable, table, 16);
    pRequest->m_nEA = nEA;
    pRequest->m_bBumpableCost = (nFlags & 2) != 0;
    pRequest->m_bSmooth = bForceNoSmooth ? 0 : (bSmoothOverride || (nFlags & 4) != 0);
    pRequest->m_bFirstPointOnly = (nFlags & 8) != 0;
    pRequest->m_bRetry = (nFlags & 0x10) != 0 && !bForceNoSmooth;
    pRequest->m_nPriority = (nFlags & 0x20) != 0 ? 2 : 0;
    pRequest->m_startPoint = CPoint(rx / 16, ry / 12);
    pRequest->m_sourceId = me.m_id;
    pRequest->SetTargetPoints(aGoals, nGoals);
    if ((nFlags & 0x40) != 0) {
        pRequest->SetTargetIds(&target.m_id, 1);
    }
    pRequest->m_nMinNodes = pRequest->m_nMinNodesBack = 2 + nMin % 2000;
    pRequest->m_nMaxNodes = pRequest->m_nMaxNodesBack = pRequest->m_nMinNodes + nMax % 4000;

    COmnGame& game = *w.pGame;
    game.m_searchLock.Lock();
    game.m_lstSearchRequestsFront.AddTail(pRequest);
    PathSearchServeLists(&game, FALSE, w.snapshot.data());
    game.m_searchLock.Unlock();

    if (pRequest->m_serviceState == CSearchRequest::STATE_DONE) {
        for (LONG i = 0; i < pRequest->m_nPath; i++) {
            const CPoint cell = CPathSearch::GridCell(pRequest->m_pPath[i]);
            Check(map.IsInside(cell.x, cell.y));
            if (i > 0) {
                Check(map.GetSnapshotCost(cell, pRequest->m_bBumpableCost && nEA <= 30) != CPathSearch::COST_IMPASSABLE);
                if (pRequest->m_bSmooth == 0 && !pRequest->m_bRetry) {
                    const CPoint prev = CPathSearch::GridCell(pRequest->m_pPath[i - 1]);
                    Check(std::abs(cell.x - prev.x) <= 1 && std::abs(cell.y - prev.y) <= 1);
                    Check(cell != prev);
                }
            }
        }
    } else {
        Check(pRequest->m_nPath == 0);
    }
    delete pRequest;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    // A 10 x 6 open map with a wall, requester at cell (1, 3), one goal at cell (8, 3).
    std::vector<BYTE> seed = { 10, 6 };
    const BYTE table[16] = { 255, 5, 10, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };
    seed.insert(seed.end(), table, table + 16);
    seed.insert(seed.end(), { 128, 1, 4, 24, 0, 42, 0, 1, 136, 0, 42, 0, 0, 0, 0, 0, 0, 32, 3 });
    for (int y = 0; y < 6; y++) {
        for (int x = 0; x < 10; x++) {
            seed.push_back(x == 4 && y > 0 && y < 5 ? 0 : 1);
        }
    }
    seed.insert(seed.end(), 60, 0);
    WriteFuzzSeed(sCorpus, "walled", seed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    RunOnce(pData, nSize, FALSE, FALSE);
    // The same search without smoothing: consecutive entries are neighbours.
    RunOnce(pData, nSize, FALSE, TRUE);
    return 0;
}
