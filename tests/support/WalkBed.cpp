// WalkBed (see the header).
#include "WalkBed.h"

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CMessageHandler.h"
#include "CMessageSetPath.h"
#include "COmnGame.h"
#include "CPathSearch.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "PathSearchThread.h"
#include "RecordSetBuilder.h"
#include "afx/CSingleLock.h"

WalkBed::WalkBed(const std::vector<std::string>& aSearchRows, void (*pfnRecords)(RecordSetBuilder& set))
    : m_bed(aSearchRows)
{
    if (pfnRecords != nullptr) {
        pfnRecords(m_bed.Set());
    }
    m_bed.Build();
}

WalkBed::~WalkBed()
{
    // Both calls reach into the game, so they run in the destructor body, before m_bed is
    // destroyed as a member.
    EndSearches();
    ClearMessages();
}

CGameSprite& WalkBed::Add(const CPoint& pos, BYTE nRate, BYTE nEA, SHORT nFacing)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(0x5100);
    cre.nEnemyAlly = nEA;
    CGameSprite* p = m_bed.AddCreature(cre, pos, static_cast<WORD>(nFacing));
    EXPECT_NE(p, nullptr);
    // Marks come off before the animation is swapped. Animation, facing and sequence are all
    // settled before Place, which asks IsStationary once and marks the map under that answer.
    p->RemoveFromSearchMap();
    p->SetAnimation(new WalkTestAnimation(nRate));
    p->SetFacing(nFacing);
    p->m_nSequence = CGameSprite::SEQ_PAUSE;
    Place(*p, pos);
    return *p;
}

void WalkBed::Place(CGameSprite& c, const CPoint& pos)
{
    // The old marks are removed while m_pos still holds the old position; the new ones go on last,
    // once position and m_bStationary agree.
    c.RemoveFromSearchMap();
    c.m_pos = pos;
    // The vertical scale is 4/3 of the horizontal one: (8, 6) becomes (8192, 8192). The 64-bit
    // product keeps y * 4096 from overflowing, and the division drops the fraction.
    c.m_posExact = CPoint(pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(pos.y) * 4096 / 3));
    c.m_posLastSight = pos;
    c.m_bStationary = c.IsStationary();
    c.AddToSearchMap();
}

std::vector<std::unique_ptr<CMessage>>& WalkBed::Queue() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

void WalkBed::ClearMessages()
{
    if (g_pTavrelTessel != nullptr) {
        Queue().clear();
    }
}

BOOL WalkBed::DeliverPath(CGameSprite& c)
{
    const std::vector<CMessageSetPath*> a = Messages<CMessageSetPath>(c.m_id);
    if (a.empty()) {
        return FALSE;
    }
    // The pointer borrows from the queue, so the path is copied out before ClearMessages, which
    // drops every queued message, those for other creatures included.
    const CMessageSetPath* pMessage = a.back();
    DWORD* pPath = new DWORD[pMessage->m_nPath > 0 ? pMessage->m_nPath : 1];
    std::copy(pMessage->m_pPath, pMessage->m_pPath + pMessage->m_nPath, pPath);
    c.SetPath(pPath, pMessage->m_nPath);
    c.m_nPathIndex = pMessage->m_nPathIndex;
    c.UpdateTerrainSound();
    ClearMessages();
    return TRUE;
}

void WalkBed::Serve(CGameSprite& c, BYTE nState, const std::vector<CPoint>& aNodes, SHORT nResult)
{
    COmnGame& game = m_bed.Game();
    // Held to the end of the method, so removal from the list and the finished result appear as
    // one step to whoever takes this lock.
    CSingleLock lock(&game.m_searchLock, TRUE);
    CSearchRequest* p = c.m_currentSearchRequest;
    ASSERT_NE(p, nullptr);
    for (CPtrList* pList : { &game.m_lstSearchRequestsFront, &game.m_lstSearchRequests }) {
        POSITION pos = pList->Find(p);
        if (pos != nullptr) {
            pList->RemoveAt(pos);
        }
    }
    // The request owns its path array: the old one is freed first, and without nodes the path
    // stays null with length 0.
    delete[] p->m_pPath;
    p->m_pPath = nullptr;
    p->m_nPath = 0;
    if (!aNodes.empty()) {
        p->m_pPath = new LONG[aNodes.size()];
        for (size_t i = 0; i < aNodes.size(); i++) {
            p->m_pPath[i] = static_cast<LONG>(Code(aNodes[i]));
        }
        p->m_nPath = static_cast<LONG>(aNodes.size());
    }
    p->m_nResult = nResult;
    p->m_serviceState = nState;
}

BOOL WalkBed::OnFirstList(CSearchRequest* p)
{
    CSingleLock lock(&m_bed.Game().m_searchLock, TRUE);
    return m_bed.Game().m_lstSearchRequestsFront.Find(p) != nullptr;
}

BOOL WalkBed::OnSecondList(CSearchRequest* p)
{
    CSingleLock lock(&m_bed.Game().m_searchLock, TRUE);
    return m_bed.Game().m_lstSearchRequests.Find(p) != nullptr;
}

void WalkBed::EndSearches()
{
    // One byte per search node, lent to PathSearchServeLists for the call.
    std::vector<BYTE> snapshot(static_cast<size_t>(CPathSearch::MAX_NODES));
    COmnGame& game = m_bed.Game();
    CSingleLock lock(&game.m_searchLock, TRUE);
    PathSearchServeLists(&game, TRUE, snapshot.data());
}

DWORD* WalkBed::NewPath(const std::vector<CPoint>& aCells)
{
    DWORD* p = new DWORD[aCells.empty() ? 1 : aCells.size()];
    for (size_t i = 0; i < aCells.size(); i++) {
        // Rows count from the bottom: cell (8, 6) gives (319 - 6) * 320 + 8 = 100168.
        p[i] = Code(aCells[i]);
    }
    return p;
}
