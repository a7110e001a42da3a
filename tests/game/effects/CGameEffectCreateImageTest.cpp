// Images (236) and the puppet link (237): the four kinds of copy, their allegiance, looks,
// effects and scripts; the end of an image's time; the link to the master, kept at every pass and
// told to the master when the puppet leaves its area.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CGameArea.h"
#include "CGameEffectCreateImage.h"
#include "CGameObjectArray.h"
#include "CMessageSetPortraitState.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD IMAGE_SECONDS = 10;
constexpr SHORT SOURCE_HIT_POINTS = 10;

class CGameEffectCreateImageTest : public EffectStatesBed {
protected:
    // A source with a level 4 script of 8 characters, of level 9, with the EA (2: a party member).
    CGameSprite& Source(BYTE nEA, const CPoint& pos, SHORT nHitPoints = SOURCE_HIT_POINTS)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.nHitPoints = nHitPoints;
        cre.nMaxHitPoints = nHitPoints;
        cre.aScripts[1] = "ZZSCRIPT";
        cre.aLevels[0] = 9;
        CGameSprite* p = nEA == 2 ? m_bed.AddPartyMember(cre, pos) : m_bed.AddCreature(cre, pos);
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        for (CAIObjectType* pType : { &p->m_typeAI, &p->m_typeAIOriginal, &p->m_typeAIPersistent }) {
            pType->SetEA(nEA);
        }
        return *p;
    }
    // The effect of the kind with ten seconds left (or permanent).
    std::unique_ptr<CGameEffect> Image(LONG nKind, BOOL bPermanent = FALSE)
    {
        std::unique_ptr<CGameEffect> p = Make(236, 0, nKind);
        p->m_timing = bPermanent ? CGameEffect::TIMING_PERMANENT : CGameEffect::TIMING_ABSOLUTE;
        p->m_duration = Now() + IMAGE_SECONDS * 15;
        p->m_targetX = 600;
        p->m_targetY = 460;
        return p;
    }
    // The images of the source in the object table.
    std::vector<CGameSprite*> Images(const CGameSprite& source)
    {
        std::vector<CGameSprite*> a;
        CGameObjectArray& objects = Game().GetObjectArray();
        for (SHORT i = 0; i <= objects.m_nArrayLast.load(); i++) {
            CGameObject* pObject = objects.m_pArray[i].m_pObject.load();
            if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                auto* pSprite = static_cast<CGameSprite*>(pObject);
                if (pSprite->m_bIsImage && pSprite->m_idImageSource == source.m_id) {
                    a.push_back(pSprite);
                }
            }
        }
        return a;
    }
    BOOL OnAllies(LONG id)
    {
        return Game().m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != nullptr;
    }
    static std::vector<LONG> Param2s(CGameSprite& c, DWORD nId)
    {
        std::vector<LONG> a;
        for (CGameEffect* p : Effects(c, nId)) {
            a.push_back(p->m_param2);
        }
        return a;
    }
};

} // namespace

// The four kinds: a plain copy keeps its source's EA and GENDER and gets no effects but its end;
// a misleading image of a party member is an ally of EA 4 and GENDER 7 with twice the hit points,
// the list that keeps it from fighting and casting, and its source turns invisible until the
// effect's end; a hostile's misleading image has EA 255 and the "M" script; EA 20 is left as it
// is, a projected image then keeping its GENDER too; a simulacrum of level 9 is drained by 4.
// Every copy: script name "COPY", no scripts of levels 0-2 and 5-7, no experience value, on an
// open cell beside its source rather than at the target point.
TEST_F(CGameEffectCreateImageTest, TheFourKinds)
{
    struct Row {
        const char* szWhat;
        LONG nKind;
        BYTE nSourceEA;
        BYTE nEA;
        BYTE nGender;
        BOOL bAlly;
        SHORT nHitPoints;
        const char* szScript4; // NULL: none
        std::vector<LONG> a237; // the second parameters of the link effects
        std::vector<LONG> a145;
        std::vector<LONG> a144;
        LONG nDrain; // -1: no level drain
        const char* szSpell;
    };
    const Row rows[] = {
        { "plain copy", 0, 2, 2, 1, FALSE, SOURCE_HIT_POINTS, nullptr, {}, {}, {}, -1, nullptr },
        { "kind 4 is a plain copy", 4, 255, 255, 1, FALSE, SOURCE_HIT_POINTS, nullptr, {}, {}, {}, -1,
            nullptr },
        { "misleading image, EA 2", 1, 2, 4, 7, TRUE, 2 * SOURCE_HIT_POINTS, nullptr, { 1 }, { 0, 1, 2 },
            { 8, 9, 11, 12, 13 }, -1, "MISLEAD" },
        { "misleading image, EA 255", 1, 255, 255, 7, FALSE, 2 * SOURCE_HIT_POINTS, "ZZSCRIPM", { 1 },
            { 0, 1, 2 }, { 8, 9, 11, 12, 13 }, -1, "MISLEAD" },
        { "misleading image, EA 20", 1, 20, 20, 7, FALSE, 2 * SOURCE_HIT_POINTS, nullptr, { 1 }, { 0, 1, 2 },
            { 8, 9, 11, 12, 13 }, -1, "MISLEAD" },
        { "projected image, EA 20", 2, 20, 20, 1, FALSE, SOURCE_HIT_POINTS, nullptr, { 2 }, {}, {}, -1,
            "PROJIMAG" },
        { "projected image, EA 2", 2, 2, 4, 7, TRUE, SOURCE_HIT_POINTS, nullptr, { 2 }, {}, {}, -1,
            "PROJIMAG" },
        { "simulacrum of level 9", 3, 255, 255, 1, FALSE, SOURCE_HIT_POINTS, nullptr, { 3 }, {}, {}, 4,
            "SIMULACR" },
    };
    LONG nX = 40;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        CGameSprite& source = Source(r.nSourceEA, CPoint(nX += 70, 200));
        std::unique_ptr<CGameEffect> p = Image(r.nKind);
        EXPECT_TRUE(p->ApplyEffect(&source));
        EXPECT_TRUE(p->m_done);
        std::vector<CGameSprite*> images = Images(source);
        ASSERT_EQ(images.size(), 1u);
        CGameSprite& copy = *images[0];

        EXPECT_EQ(copy.GetArea(), &m_bed.Area());
        EXPECT_EQ(copy.GetPos().x % 16, 0);
        EXPECT_EQ(copy.GetPos().y % 12, 0);
        EXPECT_LE(
            std::abs(copy.GetPos().x - source.GetPos().x) + std::abs(copy.GetPos().y - source.GetPos().y),
            96);
        EXPECT_EQ(copy.GetScriptName(), CString("COPY"));
        for (const CAIObjectType* pType :
            { &copy.m_typeAI, &copy.m_typeAIOriginal, &copy.m_typeAIPersistent }) {
            EXPECT_EQ(pType->GetEA(), r.nEA);
            EXPECT_EQ(pType->GetGender(), r.nGender);
        }
        EXPECT_EQ(OnAllies(copy.m_id), r.bAlly);
        EXPECT_EQ(copy.m_baseStats.m_hitPoints, r.nHitPoints);
        EXPECT_EQ(copy.m_baseStats.m_xpValue, 0u);
        EXPECT_EQ(copy.m_baseStats.m_flags & 0x800u, 0u);
        for (SHORT nLevel : { 0, 1, 2, 5, 6, 7 }) {
            EXPECT_EQ(copy.GetScript(nLevel), nullptr) << nLevel;
        }
        if (r.szScript4 != nullptr) {
            ASSERT_NE(copy.GetScript(4), nullptr);
            EXPECT_EQ(copy.GetScript(4)->GetResRef(), CResRef(r.szScript4));
        } else {
            EXPECT_EQ(copy.GetScript(4), nullptr);
        }
        // Its end, ten seconds from now.
        const std::vector<CGameEffect*> ends = Effects(copy, 68);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]->m_param1, 1);
        EXPECT_EQ(ends[0]->m_duration, Now() + IMAGE_SECONDS * 15);
        // The kind's effects, from the source.
        EXPECT_EQ(Param2s(copy, 237), r.a237);
        for (CGameEffect* pLink : Effects(copy, 237)) {
            EXPECT_EQ(pLink->m_param1, Game().FindCharacterSlot(source.m_id));
            EXPECT_EQ(pLink->m_sourceId, source.m_id);
            EXPECT_EQ(CPoint(pLink->m_targetX, pLink->m_targetY), CPoint(600, 460));
            if (r.nKind == CGameEffectCreateImage::KIND_PROJECTED) {
                EXPECT_EQ(pLink->m_param3, SOURCE_HIT_POINTS);
            }
        }
        EXPECT_EQ(Param2s(copy, 145), r.a145);
        EXPECT_EQ(Param2s(copy, 144), r.a144);
        const std::vector<CGameEffect*> drains = Effects(copy, 216);
        if (r.nDrain < 0) {
            EXPECT_TRUE(drains.empty());
        } else {
            ASSERT_EQ(drains.size(), 1u);
            EXPECT_EQ(drains[0]->m_param1, r.nDrain);
        }
        // The misleading image's source hides while the effect lasts.
        const std::vector<CGameEffect*> hidden = Effects(source, 20);
        if (r.nKind == CGameEffectCreateImage::KIND_MISLEADING) {
            ASSERT_EQ(hidden.size(), 1u);
            EXPECT_EQ(hidden[0]->m_duration, p->m_duration);
            EXPECT_EQ(hidden[0]->m_timing, p->m_timing);
            EXPECT_EQ(hidden[0]->m_school, 5u);
        } else {
            EXPECT_TRUE(hidden.empty());
        }
    }
}

// A record applied again after it made its image (its first-call flag clear) makes none; a source
// in no area waits; a permanent effect's image has no end; doubled hit points stay within the
// 16-bit field.
TEST_F(CGameEffectCreateImageTest, OnceNoAreaPermanentAndHeldHitPoints)
{
    CGameSprite& source = Source(255, CPoint(200, 300));
    std::unique_ptr<CGameEffect> p = Image(1);
    p->m_firstCall = FALSE;
    EXPECT_TRUE(p->ApplyEffect(&source));
    EXPECT_TRUE(p->m_done);
    EXPECT_TRUE(Images(source).empty());

    CGameSprite* pNowhere = m_bed.NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(10, 10));
    ASSERT_NE(pNowhere, nullptr);
    std::unique_ptr<CGameEffect> pWait = Image(0);
    EXPECT_TRUE(pWait->ApplyEffect(pNowhere));
    EXPECT_FALSE(pWait->m_done);
    EXPECT_TRUE(pWait->m_firstCall);
    EXPECT_TRUE(Images(*pNowhere).empty());

    struct Row {
        const char* szWhat;
        SHORT nHitPoints;
        SHORT nDoubled;
    };
    const Row rows[] = {
        { "327 doubles exactly", 327, 654 },
        { "20000 is held at 32767", 20000, 32767 },
    };
    LONG nY = 100;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        CGameSprite& strong = Source(255, CPoint(400, nY += 80), r.nHitPoints);
        std::unique_ptr<CGameEffect> pForEver = Image(1, TRUE);
        pForEver->ApplyEffect(&strong);
        std::vector<CGameSprite*> images = Images(strong);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0]->m_baseStats.m_hitPoints, r.nDoubled);
        EXPECT_TRUE(Effects(*images[0], 68).empty()) << "a permanent image has no end";
    }
}

// Opcode 237: the master is the party member of the slot, or the effect's source (whose slot it
// then keeps); a slot outside the party names none. The link is written at every pass and the
// effect stays. A puppet leaving its area clears its master's puppet record; one that hid its
// master shows it again.
TEST_F(CGameEffectCreateImageTest, ThePuppetLinkAndItsEnd)
{
    CGameSprite& master = Source(2, CPoint(100, 300));
    const SHORT nSlot = Game().GetCharacterPortraitNum(master.m_id);
    ASSERT_NE(nSlot, -1);
    struct Row {
        const char* szWhat;
        LONG nParam1;
        LONG nSource;
        LONG nMaster;
        LONG nParam1After;
    };
    const Row rows[] = {
        { "the slot's member", nSlot, -1, master.m_id, nSlot },
        { "the source, by -1", -1, master.m_id, master.m_id, nSlot },
        { "slot 6", 6, master.m_id, -1, 6 },
        { "slot -5", -5, master.m_id, -1, -5 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.szWhat);
        CGameSprite& puppet = Add(CPoint(300, 300));
        std::unique_ptr<CGameEffect> p = Make(237, r.nParam1, 2);
        p->m_sourceId = r.nSource;
        EXPECT_TRUE(p->ApplyEffect(&puppet));
        EXPECT_FALSE(p->m_done);
        EXPECT_EQ(p->m_param1, r.nParam1After);
        EXPECT_EQ(puppet.m_derivedStats.m_nStat138, r.nMaster);
        EXPECT_EQ(puppet.m_derivedStats.m_nStat139, 2);
    }

    // A misleading image of the party member hides its master through the link.
    std::unique_ptr<CGameEffect> pImage = Image(CGameEffectCreateImage::KIND_MISLEADING);
    ASSERT_TRUE(pImage->ApplyEffect(&master));
    ASSERT_EQ(Images(master).size(), 1u);
    CGameSprite& image = *Images(master)[0];
    master.m_bInvisibleShimmer = 0;
    Pass(image);
    EXPECT_EQ(image.GetActiveStats()->m_nStat138, master.m_id);
    EXPECT_EQ(image.GetActiveStats()->m_nStat139, CGameEffectCreateImage::KIND_MISLEADING);
    image.CheckPuppetMaster();
    EXPECT_EQ(master.m_derivedStats.m_nStat140, CGameEffectCreateImage::KIND_MISLEADING);
    EXPECT_EQ(master.m_bInvisibleShimmer, 1);
    image.RemoveFromArea();
    EXPECT_EQ(master.m_derivedStats.m_nStat140, 0);
    EXPECT_EQ(master.m_bInvisibleShimmer, 0);

    struct End {
        const char* szWhat;
        LONG nKind;
        BOOL bShown;
    };
    const End ends[] = {
        { "a puppet that hid its master", 1, TRUE },
        { "a puppet that held its master", 2, FALSE },
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.szWhat);
        CGameSprite& puppet = Add(CPoint(300, 400));
        Give(puppet, 237, nSlot, e.nKind, CGameEffect::TIMING_PERMANENT);
        Pass(puppet);
        EXPECT_EQ(puppet.GetActiveStats()->m_nStat138, master.m_id) << "the link is kept at every pass";
        master.m_derivedStats.m_nStat140 = e.nKind;
        master.m_bInvisibleShimmer = 1;
        master.m_bRefreshStats = FALSE;
        ClearMessages();
        puppet.RemoveFromArea();
        EXPECT_EQ(master.m_derivedStats.m_nStat140, 0);
        EXPECT_TRUE(master.m_bRefreshStats);
        EXPECT_EQ(master.m_bInvisibleShimmer, e.bShown ? 0 : 1);
        const std::vector<CMessageSetPortraitState*> states = Sent<CMessageSetPortraitState>();
        if (e.bShown) {
            ASSERT_EQ(states.size(), 1u);
            EXPECT_EQ(states[0]->m_targetId, master.m_id);
            EXPECT_EQ(states[0]->m_nKind, 2);
            EXPECT_EQ(states[0]->m_nValue, 0);
        } else {
            EXPECT_TRUE(states.empty());
        }
    }
}
