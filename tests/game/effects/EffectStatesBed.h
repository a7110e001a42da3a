// EffectStatesBed: the fixture of the state-opcode tests: creatures in a built test area, effects
// made from item-effect records as the game makes them, statistics passes run by hand on a world
// clock the test sets, and the messages the effects queue.
//
//     CGameSprite& c = Add();
//     Give(c, 39, 0, 0, CGameEffect::TIMING_DURATION, 4);   // a four-second sleep
//     Pass(c);                                             // one effect pass
//     SetNow(Now() + 4 * 15);
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

class EffectStatesBed : public ::testing::Test {
protected:
    static constexpr WORD ANIMATION = 0x7F01;
    static constexpr DWORD START_TICK = 40000;

    EffectStatesBed() = default;
    // The same over an area whose search map is drawn from the rows (see CreatureTestBed).
    explicit EffectStatesBed(const std::vector<std::string>& aSearchRows)
        : m_bed(aSearchRows)
    {
    }

    void SetUp() override
    {
        m_bed.Build();
        SetNow(START_TICK);
        ClearMessages();
        CTestCallLog::Clear();
    }
    void TearDown() override { ClearMessages(); }

    COmnGame& Game() { return m_bed.Game(); }
    DWORD Now() { return Game().m_worldTime.m_gameTime; }
    void SetNow(DWORD nTick) { Game().m_worldTime.m_gameTime = nTick; }

    // A creature in the area (EA 128, 10 hit points) whose first statistics pass has run.
    CGameSprite& Add(const CPoint& pos = CPoint(200, 200))
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATION), pos);
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        return *p;
    }
    // A party member (portrait number not -1).
    CGameSprite& AddMember(const CPoint& pos = CPoint(260, 200))
    {
        CGameSprite* p = m_bed.AddPartyMember(CreatureTestBed::Creature(ANIMATION), pos);
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        return *p;
    }

    // An effect of the id made by the factory from a record: parameters, timing word, duration in
    // seconds; no source, no target.
    static std::unique_ptr<CGameEffect> Make(WORD nId, LONG nParam1 = 0, LONG nParam2 = 0,
        DWORD nTiming = CGameEffect::TIMING_PERMANENT, DWORD nSeconds = 0)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        record.timing = static_cast<WORD>(nTiming);
        record.duration = nSeconds;
        return std::unique_ptr<CGameEffect>(
            CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
    }
    // The same effect handed to the creature's intake (list 1, taken whatever the verdict, its
    // first timing step at once); the effect that stays in a list, or NULL when it is already over.
    static CGameEffect* Give(CGameSprite& c, WORD nId, LONG nParam1 = 0, LONG nParam2 = 0,
        DWORD nTiming = CGameEffect::TIMING_PERMANENT, DWORD nSeconds = 0)
    {
        CGameEffect* p = Make(nId, nParam1, nParam2, nTiming, nSeconds).release();
        c.AddEffect(p, 1, TRUE, TRUE);
        return Holds(c, p) ? p : nullptr;
    }
    // An effect with a resource name, a source and a target point (duration in seconds), handed to the creature's intake;
    // the effect when it stays in a list, else NULL.
    static CGameEffect* GiveWith(CGameSprite& c, WORD nId, LONG nParam1, LONG nParam2, const char* szResource,
        const CPoint& source, const CPoint& target, DWORD nTiming = CGameEffect::TIMING_PERMANENT, DWORD nSeconds = 10)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        record.timing = static_cast<WORD>(nTiming);
        record.duration = nSeconds;
        CResRef(szResource).CopyToBytes(record.resource);
        CGameEffect* p = CGameEffect::CreateEffect(&record, source, -1, target, -1);
        c.AddEffect(p, 1, TRUE, TRUE);
        return Holds(c, p) ? p : nullptr;
    }
    // One statistics pass of the creature, forced.
    static void Pass(CGameSprite& c)
    {
        c.m_bRefreshStats = TRUE;
        c.UpdateEffectsAndStats();
    }

    // Whether one of the creature's lists holds the effect.
    static BOOL Holds(CGameSprite& c, const CGameEffect* pEffect)
    {
        for (CGameEffectList* pList : { &c.m_equipedEffects, &c.m_timedEffects }) {
            if (pList->Find(const_cast<CGameEffect*>(pEffect), nullptr) != nullptr) {
                return TRUE;
            }
        }
        return FALSE;
    }
    // The effects of the id (and the second parameter; -1 any) in both lists.
    static std::vector<CGameEffect*> Effects(CGameSprite& c, DWORD nId, LONG nParam2 = -1)
    {
        std::vector<CGameEffect*> a;
        for (CGameEffectList* pList : { &c.m_equipedEffects, &c.m_timedEffects }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                auto* p = static_cast<CGameEffect*>(pList->GetNext(pos));
                if (p->m_effectId == nId && (nParam2 == -1 || p->m_param2 == nParam2)) {
                    a.push_back(p);
                }
            }
        }
        return a;
    }
    static BOOL HasIcon(CGameSprite& c, SHORT nIcon)
    {
        return std::find(c.m_lstPortraitIcons.begin(), c.m_lstPortraitIcons.end(), nIcon)
            != c.m_lstPortraitIcons.end();
    }

    static void ClearMessages() { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }
    // Runs the queued messages as the next update does.
    static void RunMessages() { g_pTavrelTessel->m_cMessageHandler.RunQueuedMessages(); }
    template <class T> static std::vector<T*> Sent()
    {
        std::vector<T*> out;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (T* pMessage = dynamic_cast<T*>(p.get())) {
                out.push_back(pMessage);
            }
        }
        return out;
    }

    CreatureTestBed m_bed;
};
