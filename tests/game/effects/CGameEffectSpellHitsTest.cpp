// The opcodes that only show something: the spell-hit pictures and where they are shown, kinds
// without a picture, the glow's ticks, visual effects at, on and near the creature (not on one
// whose record refuses attached visuals), the immunity to one visual effect, and the splashes.
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameEffect_SpellHits.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageFireProjectile.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "VisualEffectProbe.h"
#include "EffectStatesBed.h"

namespace {

// Tests what the opcodes that only show something leave behind: filed effects, queued messages,
// living visual effects and logged sprite calls. Most tests walk a table of rows, give a new
// creature one effect per row, and compare what came out with the row. The message queue, the call
// log and the game's objects outlive a row, so rows clear those they count before giving the
// effect, or destroy what they made afterwards. The set-up supplies two visuals by name, and the
// helpers read the creature's attached visual or offer it a new one.
class CGameEffectSpellHitsTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        // Both names carry the same picture, so a test that tells the two visuals apart does so by
        // name alone.
        m_bed.Set().Record("ZZSHINE", "BAM", VisualEffectProbe::Bam());
        m_bed.Set().Record("ZZOTHER", "BAM", VisualEffectProbe::Bam());
        EffectStatesBed::SetUp();
    }

    // The animations attached to the creature: the BAM names of its attached effect's cells.
    std::vector<CResRef> Attached(CGameSprite& c)
    {
        std::vector<CResRef> a;
        // Taking the attached effect is paired with the give-back at the end of this block. A
        // creature without one skips both and yields an empty list.
        if (CVisualEffect* pEffect = c.TakeAttachedEffect()) {
            for (LONG cellId : pEffect->GetCells()) {
                CGameObject* p = nullptr;
                // The share is released only where it was granted. A cell that cannot be shared is
                // left out of the list, so a missing name shows up as a wrong count in the caller.
                if (Game().m_cObjectArray.GetShare(cellId, CGameObjectArray::THREAD_ASYNCH, &p, 0)
                    == CGameObjectArray::SUCCESS) {
                    a.push_back(static_cast<CVEFVidCell*>(p)->m_body.m_animation);
                    Game().m_cObjectArray.ReleaseShare(cellId, CGameObjectArray::THREAD_ASYNCH, 0);
                }
            }
            c.GiveBackAttachedEffect();
        }
        return a;
    }

    // An attached visual of the name offered to the creature's intake, which may refuse it; the
    // effect when it was filed, else NULL.
    static CGameEffect* Offer(CGameSprite& c, const char* szVisual)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, 215);
        record.param2 = CGameEffectPlayVisualEffect::KIND_ATTACHED;
        record.duration = 5;
        CResRef(szVisual).CopyToBytes(record.resource);
        CGameEffect* p = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        c.AddEffect(p, 1, FALSE, TRUE);
        // The pointer is only looked up among the creature's effects here, not read through, so a
        // refused effect comes back as null whatever the intake did with it.
        return Holds(c, p) ? p : nullptr;
    }
};

TEST_F(CGameEffectSpellHitsTest, SpellHitPicturesOfTheKinds)
{
    struct Row {
        LONG nKind;
        BOOL bPicture;
        const char* szAnimation;
        const char* szSecond;
        const char* szSound;
        WORD nType;
    };
    // The rows without a picture include gaps between the kinds that have one (3, 31, 32) and
    // values beyond both ends (-1 and 40).
    const Row rows[] = {
        { 0, TRUE, "SHAir", "", "", 118 },
        { 1, TRUE, "SHEarth", "", "", 119 },
        { 6, TRUE, "SHWater", "SHWater1", "", 123 },
        { 29, TRUE, "SHEarth", "SHEarth7", "", 140 },
        { 30, TRUE, "SHWater", "SHWater7", "", 141 },
        { 37, TRUE, "SHAir", "SHAir7", "", 147 },
        { 39, TRUE, "SPFDEATH", "", "EFF_P17", 207 },
        { 3, FALSE, "", "", "", 0 },
        { 31, FALSE, "", "", "", 0 },
        { 32, FALSE, "", "", "", 0 },
        { 40, FALSE, "", "", "", 0 },
        { -1, FALSE, "", "", "", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nKind);
        // A new picture for each row: the fields are compared even when the answer is FALSE, and
        // values left from the row before would spoil that.
        CGameEffectVisualSpellHit::SHitPicture picture;
        EXPECT_EQ(CGameEffectVisualSpellHit::GetHitPicture(row.nKind, picture), row.bPicture);
        EXPECT_EQ(picture.animation, CResRef(row.szAnimation));
        EXPECT_EQ(picture.second, CResRef(row.szSecond));
        EXPECT_EQ(picture.sound, CResRef(row.szSound));
        EXPECT_EQ(picture.nProjectileType, row.nType);
    }
}

TEST_F(CGameEffectSpellHitsTest, SpellHitsAreFiredAtTheCreatureOrThePoint)
{
    struct Row {
        const char* szCase;
        LONG nParam1;
        LONG nKind;
        BOOL bMessage; // a projectile message of the type
        WORD nType;
    };
    const Row rows[] = {
        { "air at the creature", 0, 0, TRUE, 118 },
        { "earth 7 at the creature", 0, 29, TRUE, 140 },
        { "water 7 at the point", 1, 30, TRUE, 141 },
        { "the fire overlay of a game without a session", 0, 32, FALSE, 0 },
        { "a pillar", 1, 35, FALSE, 0 },
        { "kind 3 has no picture", 0, 3, FALSE, 0 },
        { "kind 31 has no picture", 0, 31, FALSE, 0 },
        { "kind 40 has no picture", 1, 40, FALSE, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        // Without this the messages of earlier rows would be counted again below.
        ClearMessages();
        CGameSprite& c = Add();
        // Every kind ends at once, shown or not; none stays to be shown again.
        EXPECT_EQ(GiveWith(c, 141, row.nParam1, row.nKind, "", CPoint(-1, -1), CPoint(300, 120)), nullptr);
        const auto sent = Sent<CMessageFireProjectile>();
        // An ASSERT, since the lines below index the first message. A failure here leaves the
        // whole test, so later rows do not run.
        ASSERT_EQ(sent.size(), row.bMessage ? 1u : 0u);
        if (row.bMessage) {
            EXPECT_EQ(sent[0]->m_nProjectileType, row.nType);
            // Parameter 1 chooses the target. With 0 the projectile carries the creature's id and
            // position; with 1, as in the row of kind 30, it carries the id -1 and the given point
            // (300, 120).
            EXPECT_EQ(sent[0]->m_projectileTargetId, row.nParam1 == 0 ? c.m_id : -1);
            EXPECT_EQ(sent[0]->m_ptTarget, row.nParam1 == 0 ? c.m_pos : CPoint(300, 120));
        }
    }
}

TEST_F(CGameEffectSpellHitsTest, CastingGlowShowsForTheLowByteOfItsTicks)
{
    // Only the low byte of the difference counts: 45 ticks stay 45, 300 become 44, and exactly 256
    // become 0.
    EXPECT_EQ(CGameEffectCastingGlow::TicksToShow(START_TICK + 45, START_TICK), 45);
    EXPECT_EQ(CGameEffectCastingGlow::TicksToShow(START_TICK + 300, START_TICK), 300 - 256);
    EXPECT_EQ(CGameEffectCastingGlow::TicksToShow(START_TICK + 256, START_TICK), 0);

    struct Row {
        LONG nSchool;
        BOOL bMessage;
        WORD nType;
    };
    // The projectile type is the school plus 101: 9 gives 110, 12 gives 113 and 16 gives 117.
    // Schools 8 and 17 lie just outside that range and fire nothing.
    const Row rows[] = { { 9, TRUE, 110 }, { 12, TRUE, 113 }, { 16, TRUE, 117 }, { 8, FALSE, 0 }, { 17, FALSE, 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSchool);
        ClearMessages();
        CGameSprite& c = Add();
        // The effect is not kept, despite its timed duration of 3, whether or not the school has a
        // glow.
        EXPECT_EQ(Give(c, 140, 0, row.nSchool, CGameEffect::TIMING_DURATION, 3), nullptr);
        const auto sent = Sent<CMessageFireProjectile>();
        ASSERT_EQ(sent.size(), row.bMessage ? 1u : 0u);
        if (row.bMessage) {
            EXPECT_EQ(sent[0]->m_nProjectileType, row.nType);
            EXPECT_EQ(sent[0]->m_projectileTargetId, c.m_id);
            EXPECT_EQ(sent[0]->m_ptTarget, c.m_pos);
        }
    }
}

TEST_F(CGameEffectSpellHitsTest, VisualEffectsAtOnAndNearTheCreature)
{
    struct Row {
        const char* szCase;
        LONG nKind;
        DWORD nCreatureFlags;
        BOOL bCreated; // a visual made, and a message for the other machines
        BOOL bAttached;
        BOOL bStays;
    };
    // Creating a visual and keeping the effect exclude each other in these rows: kinds 0 and 2
    // create one and end, while kinds 1 and 3 stay filed, even where nothing is shown.
    const Row rows[] = {
        { "at the creature", 0, 0, TRUE, FALSE, FALSE },
        { "towards the point", 2, 0, TRUE, FALSE, FALSE },
        { "attached, staying", 1, 0, FALSE, TRUE, TRUE },
        { "attached to a creature of flag 0x800: nothing, and it stays", 1, 0x800, FALSE, FALSE, TRUE },
        { "another kind does nothing", 3, 0, FALSE, FALSE, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        ClearMessages();
        CTestCallLog::Clear();
        CGameSprite& c = Add();
        // The flag must be on the creature before the effect is given, because the effect is
        // applied during the giving.
        c.m_baseStats.m_flags |= row.nCreatureFlags;
        CGameEffect* p = GiveWith(c, 215, 0, row.nKind, "ZZSHINE", CPoint(-1, -1), CPoint(310, 130),
            CGameEffect::TIMING_DURATION, 5);
        EXPECT_EQ(p != nullptr, row.bStays != FALSE);
        // The attached effect carries its own name too: only those made by the creation count.
        size_t nCreated = 0;
        for (CVisualEffect* pEffect : VisualEffectProbe::Living(Game(), "ZZSHINE")) {
            nCreated += pEffect->m_id != c.m_nVisualEffectId ? 1 : 0;
        }
        ASSERT_EQ(nCreated, row.bCreated ? 1u : 0u);
        const auto sent = Sent<CMessageCreateVisualEffect>();
        ASSERT_EQ(sent.size(), row.bCreated ? 1u : 0u);
        if (row.bCreated) {
            // Only kind 2 uses the given point as the target. The visual starts at the creature's
            // position in both cases.
            const CPoint target = row.nKind == 2 ? CPoint(310, 130) : c.m_pos;
            EXPECT_EQ(sent[0]->m_visual, CResRef("ZZSHINE"));
            EXPECT_EQ(sent[0]->m_area, m_bed.Area().m_resRef);
            EXPECT_EQ(sent[0]->m_pos, c.m_pos);
            EXPECT_EQ(sent[0]->m_ptTarget, target);
            EXPECT_EQ(sent[0]->m_nHeight, 32);
        }
        const std::vector<CResRef> aAttached = Attached(c);
        EXPECT_EQ(aAttached.size(), row.bAttached ? 1u : 0u);
        // The size check above does not stop the test, so the first name is read only if there is
        // one.
        if (!aAttached.empty()) {
            EXPECT_EQ(aAttached[0], CResRef("ZZSHINE"));
        }
        // The visuals live in the game, not in the row. One left over would be counted for the
        // next creature, whose own attached id does not match it.
        VisualEffectProbe::DestroyAll(Game());
    }
}

TEST_F(CGameEffectSpellHitsTest, VisualImmunityTurnsAwayThatVisualOnly)
{
    CGameSprite& c = Add();
    ASSERT_NE(GiveWith(c, 296, 0, 0, "ZZSHINE", CPoint(-1, -1), CPoint(-1, -1), CGameEffect::TIMING_DURATION, 5),
        nullptr);
    // The immunity is brought into the creature's statistics by a pass before the first visual is
    // offered.
    Pass(c);
    CTestCallLog::Clear();
    EXPECT_EQ(Offer(c, "ZZSHINE"), nullptr);
    // A refusal must leave no trace: neither a filed effect nor an attached picture.
    EXPECT_TRUE(Effects(c, 215).empty());
    EXPECT_TRUE(Attached(c).empty());
    // Another visual takes hold.
    EXPECT_NE(Offer(c, "ZZOTHER"), nullptr);
    // The immunity goes with the effect: after its time the same visual takes hold again.
    SetNow(Now() + 5 * 15);
    // The clock has moved 75 ticks, 15 for each unit of the duration of 5. The result is looked at
    // after two passes, so the test does not claim that one is enough.
    Pass(c);
    Pass(c);
    EXPECT_TRUE(Effects(c, 296).empty());
    EXPECT_NE(Offer(c, "ZZSHINE"), nullptr);
}

TEST_F(CGameEffectSpellHitsTest, SplashesByTheirKind)
{
    struct Row {
        LONG nParam2;
        const char* szStart; // "kind size arg", or empty for none
    };
    // Values 1 to 3 share kind 0 with falling sizes 5, 4 and 3, while 7 and 9 share kind 2 with
    // sizes 0 and 2. Values 0 and 10 start nothing.
    const Row rows[] = { { 0, "" }, { 1, "0 5 128" }, { 2, "0 4 128" }, { 3, "0 3 128" }, { 5, "1 0 128" },
        { 7, "2 0 128" }, { 9, "2 2 128" }, { 10, "" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nParam2);
        CGameSprite& c = Add();
        // Cleared after the creature is added, so that only calls made from the effect onwards are
        // counted.
        CTestCallLog::Clear();
        CGameEffect* p = Give(c, 170, 0, row.nParam2, CGameEffect::TIMING_DURATION, 5);
        // The effect stays filed even for a value that starts no splash.
        EXPECT_NE(p, nullptr);
        // The space after the id keeps creature 1 from matching the entries of creature 12. For id
        // 12 and value 1 the full entry is "CGameSprite::StartSpriteEffect 12 0 5 128".
        const std::string sPrefix = "CGameSprite::StartSpriteEffect " + std::to_string(c.m_id) + " ";
        const auto starts = CTestCallLog::EntriesStartingWith(sPrefix.c_str());
        if (*row.szStart == 0) {
            EXPECT_TRUE(starts.empty());
        } else {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0], sPrefix + row.szStart);
        }
        // Again at every pass.
        Pass(c);
        // The log was not cleared in between, so the 2 is one start from the giving and one from
        // the pass.
        EXPECT_EQ(CTestCallLog::EntriesStartingWith(sPrefix.c_str()).size(), *row.szStart == 0 ? 0u : 2u);
    }
}

} // namespace
