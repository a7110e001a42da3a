// CGameSprite: a creature replaced by another creature resource (194, 219), another's looks
// borrowed (270, 285), the swing sound's choice, burrowing and coming up (129, 128) and the short
// step towards a point.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageChangeAnimation.h"
#include "CMessageHandler.h"
#include "CMessageSetColors.h"
#include "CMessageSetSequence.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CreatureTestBed.h"
#include "ItemHandlersBed.h"
#include "SoundSetLines.h"

namespace {

// Both the records and the placed creatures carry this animation, so it is also the shape action
// 285 must bring back in the appearance test. REPLACE_OTHER_SHAPE has to differ from it, or 270
// and 285 could not be told apart there.
constexpr WORD REPLACE_ANIMATION = 0x7F01;
constexpr WORD REPLACE_OTHER_SHAPE = 0x5100;

// The step animation with a chosen answer to "above ground".
class GroundAnimation : public CreatureTestBed::StepAnimation {
public:
    GroundAnimation()
    {
        m_defaultPersonalSpace = 3;
        m_personalSpace = 3;
    }
    // Movement follows the same flag as IsEmerged, so a test that puts the animation below ground
    // also makes it unable to move.
    int CanMove() override { return m_bEmerged; }
    BOOL IsEmerged() override { return m_bEmerged; }
    BOOL m_bEmerged = TRUE;
};

// Returns the live queue by reference: clearing the result empties the handler's own list and
// destroys the messages in it.
std::vector<std::unique_ptr<CMessage>>& Messages()
{
    return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
}

// Filters the queue by dynamic type and keeps the order of sending. The pointers are borrowed from
// the queue's unique_ptrs, so a result must not be used after Messages().clear().
template <class T> std::vector<T*> Sent()
{
    std::vector<T*> a;
    for (auto& p : Messages()) {
        if (T* pMessage = dynamic_cast<T*>(p.get())) {
            a.push_back(pMessage);
        }
    }
    return a;
}

// The script name given here is the one Named looks up once the creature is in the area. Only the
// ZZDEADONE record passes a non-zero state.
CCreWriter::SCreature Record(const char* szScriptName, DWORD nState = 0)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(REPLACE_ANIMATION);
    cre.sScriptName = szScriptName;
    cre.nState = nState;
    // Full health at 20, unlike the 4 hit points the handover test gives the old creature, so a
    // replacement that kept its record's own value would be noticed.
    cre.nHitPoints = 20;
    cre.nMaxHitPoints = 20;
    return cre;
}

// Fixture for all tests here. SetUp fills the bed's record set and builds it; a test then places
// creatures, sets state on them, runs an action or calls a method, and reads the outcome from the
// creature, the area's name table or the message queue. The queue is shared by everything in the
// game, so tests clear it right before the step whose messages they count.
class CGameSpriteReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ItemHandlersBed::RecordItems(m_bed);
        RecordSetBuilder& set = m_bed.Set();
        // The resource name and the script name differ: actions are given ZZNEWCR, while the name
        // table is searched for ZZNEWONE.
        set.Record("ZZNEWCR", "CRE", CreatureTestBed::CreatureFile(Record("ZZNEWONE")));
        set.Record("ZZDEADCR", "CRE", CreatureTestBed::CreatureFile(Record("ZZDEADONE", 0x800)));
        for (const char* szSound : { "ZZSW14", "ZZSW15", "ZZSW16" }) {
            set.Record(szSound, "WAV", CreatureTestBed::SilentWave());
        }
        // The number in a ZZT name is its item type, so a swing case can be read as "type 18" from
        // the weapon's name alone.
        auto item = [&](const char* szName, WORD nType) {
            set.Record(szName, "ITM", ItemPresets::Bytes(ItemHandlersBed::Item(nType, { ItemHandlersBed::Ability(1) })));
        };
        item("ZZT16", 16);
        item("ZZT18", 18);
        item("ZZT23", 23);
        item("ZZT27", 27);
        item("ZZT28", 28);
        item("ZZT29", 29);
        // Type 5 is the type that otherwise falls through to the sound-set lines, as ZZARROW does.
        // The CRAWL06 expected for this item must therefore come from its name, not from its type.
        item("MCRAWL2", 5);
        m_bed.Build();
        // Empties the queue after the build, so nothing sent while the game was set up is counted
        // by a test.
        Messages().clear();
    }
    // Places each creature on its own spot of a grid, 12 to a row and 48 apart: the first stands
    // at (40, 40), the twelfth at (568, 40), the thirteenth at (40, 88). May return null, so
    // callers assert the result. With ppAnimation given, the creature gets a GroundAnimation and
    // the caller a pointer to it, for changing m_bEmerged later.
    CGameSprite* Creature(GroundAnimation** ppAnimation = nullptr)
    {
        const CPoint pt(40 + 48 * (m_nCreatures % 12), 40 + 48 * (m_nCreatures / 12));
        m_nCreatures++;
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(REPLACE_ANIMATION), pt);
        if (p != nullptr && ppAnimation != nullptr) {
            *ppAnimation = new GroundAnimation();
            p->SetAnimation(*ppAnimation);
        }
        return p;
    }
    // The name table stores an object id, not a pointer, so the id is resolved through the bed.
    // Null when the name has no entry.
    CGameSprite* Named(const char* szScriptName)
    {
        CVariable* pRecord = m_bed.Area().m_namedObjects.FindKey(CString(szScriptName));
        return pRecord != nullptr ? m_bed.Find(pRecord->m_nValue) : nullptr;
    }
    // ExecuteAction takes no argument and works on the current action, so the action has to be set
    // first. string1 carries the resource name for 194 and 219.
    static SHORT Run(CGameSprite& sprite, SHORT nAction, const char* szString = "")
    {
        CAIAction action(nAction);
        action.m_string1 = szString;
        sprite.SetCurrAction(action);
        return sprite.ExecuteAction();
    }
    static CGameEffect* Effect(WORD nOpcode)
    {
        ITEM_EFFECT item;
        // Prepares the structure for the opcode before timing and duration are set; run
        // afterwards, it could wipe those two values.
        CGameEffect::ClearItemEffect(&item, nOpcode);
        item.timing = 0;
        item.duration = 1000;
        return CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    }

    CreatureTestBed m_bed;
    // Counts calls to Creature, including failed ones, and serves only to pick the next grid
    // position.
    int m_nCreatures = 0;
};

} // namespace

// The new creature takes the old one's place, schedule, limits, facing, hit points and timed
// effects (copies), not its equipped effects; the old one outside the party leaves; 194 shows three
// spell-hit visuals on the new one, 219 none.
TEST_F(CGameSpriteReplaceTest, ChangeAnimationHandsOverTheCreature)
{
    for (SHORT nAction : { 194, 219 }) {
        SCOPED_TRACE(nAction);
        CGameSprite* pOld = Creature();
        ASSERT_NE(pOld, nullptr);
        // Every value from here to the hit points is different, so a copy into the wrong field
        // would show up below.
        pOld->m_nExpiryTime = 5000;
        pOld->m_nMoveRestrictDistance = 7;
        pOld->m_nMoveRestrictDistanceToObject = 3;
        pOld->m_dwSchedule = 0x00F0F0F0;
        pOld->m_posStart = CPoint(111, 99);
        pOld->m_nDirection = 6;
        pOld->m_baseStats.m_hitPoints = 4;
        // Opcode 0 goes in the timed list and opcode 1 in the equipped list, so the checks can
        // tell which list an effect on the new creature came from.
        pOld->m_timedEffects.AddTail(Effect(0));
        pOld->m_equipedEffects.AddTail(Effect(1));
        Messages().clear();

        EXPECT_EQ(Run(*pOld, nAction, "ZZNEWCR"), CGameAIBase::ACTION_DONE);
        // The old creature is only flagged at this point, which is why pOld can still be read for
        // the comparisons that follow.
        EXPECT_TRUE(pOld->m_bRemoveFromArea);
        CGameSprite* pNew = Named("ZZNEWONE");
        ASSERT_NE(pNew, nullptr);
        ASSERT_NE(pNew, pOld);
        EXPECT_EQ(pNew->GetArea(), &m_bed.Area());
        EXPECT_EQ(pNew->GetPos(), pOld->GetPos());
        EXPECT_EQ(pNew->GetResRef(), CResRef("ZZNEWCR"));
        EXPECT_EQ(pNew->m_nExpiryTime, 5000u);
        EXPECT_EQ(pNew->m_nMoveRestrictDistance, 7);
        EXPECT_EQ(pNew->m_nMoveRestrictDistanceToObject, 3);
        EXPECT_EQ(pNew->m_dwSchedule, 0x00F0F0F0u);
        EXPECT_EQ(pNew->m_posStart, CPoint(111, 99));
        EXPECT_EQ(pNew->m_nDirection, 6);
        // The record of ZZNEWCR says 20, so 4 can only have come from the old creature.
        EXPECT_EQ(pNew->m_baseStats.m_hitPoints, 4);
        ASSERT_EQ(pNew->m_timedEffects.GetCount(), 1);
        auto* pCopy = static_cast<CGameEffect*>(pNew->m_timedEffects.GetHead());
        // The pointers must differ: each creature needs an effect object of its own, or both lists
        // would refer to the same one.
        EXPECT_NE(pCopy, pOld->m_timedEffects.GetHead());
        EXPECT_EQ(pCopy->m_effectId, 0u);
        EXPECT_EQ(pNew->m_equipedEffects.GetCount(), 0);

        const std::vector<CMessageAddEffect*> visuals = Sent<CMessageAddEffect>();
        // Comparing whole lists checks the number and the order of the visuals as well as their
        // kinds. For 219 the loop below must find nothing, so types stays empty.
        const std::vector<LONG> expected = nAction == 194 ? std::vector<LONG>({ 14, 12, 13 }) : std::vector<LONG>();
        std::vector<LONG> types;
        for (CMessageAddEffect* pMessage : visuals) {
            EXPECT_EQ(pMessage->m_targetId, pNew->m_id);
            // The old creature is named as the caller even though it has already been flagged for
            // removal.
            EXPECT_EQ(pMessage->m_callerId, pOld->m_id);
            ASSERT_NE(pMessage->m_pEffect, nullptr);
            EXPECT_EQ(pMessage->m_pEffect->m_effectId, 141u);
            types.push_back(pMessage->m_pEffect->m_param2);
        }
        EXPECT_EQ(types, expected);
        // Out of the name table again for the next round.
        m_bed.Area().m_namedObjects.FindKey(CString("ZZNEWONE"))->m_nValue = -1;
    }
}

// A party member stays beside its replacement; a dead record whose animation can lie down goes
// to the back list; an unknown resource fails, the old creature flagged all the same.
TEST_F(CGameSpriteReplaceTest, ChangeAnimationEdges)
{
    CGameSprite* pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(REPLACE_ANIMATION), CPoint(300, 300));
    ASSERT_NE(pMember, nullptr);
    EXPECT_EQ(Run(*pMember, 219, "ZZDEADCR"), CGameAIBase::ACTION_DONE);
    EXPECT_FALSE(pMember->m_bRemoveFromArea);
    CGameSprite* pDead = Named("ZZDEADONE");
    ASSERT_NE(pDead, nullptr);
    ASSERT_NE(pDead->GetAnimation(), nullptr);
    // The back list is expected only for an animation that can lie down, so this precondition is
    // asserted before the list type is checked.
    ASSERT_TRUE(pDead->GetAnimation()->CanLieDown());
    EXPECT_EQ(pDead->GetVertListType(), CGameObject::LIST_BACK);

    CGameSprite* pOld = Creature();
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(Run(*pOld, 194, "ZZNONE"), CGameAIBase::ACTION_FAILED);
    EXPECT_TRUE(pOld->m_bRemoveFromArea);
    // Without a new creature there is no target for the visuals. The queue was not cleared after
    // the 219 run above, so this also holds 219 to sending none.
    EXPECT_TRUE(Sent<CMessageAddEffect>().empty());
}

// 270 borrows the shape the target shows now (here it is polymorphed), 285 the one of its record;
// both take its record colours, facing and name, and tell the other machines the new animation
// in the borrower's own colours.
TEST_F(CGameSpriteReplaceTest, CopyTargetAppearanceTakesTheShownOrTheRecordShape)
{
    CGameSprite* pTarget = Creature();
    ASSERT_NE(pTarget, nullptr);
    for (int n = 0; n < 7; n++) {
        // Distinct colours 30 to 36, so that the comparisons with aOwn below can catch the
        // target's colours ending up in the borrower's record or in the message.
        pTarget->m_baseStats.m_colors[n] = static_cast<BYTE>(30 + n);
    }
    CAnimationBase* pShape = CAnimationBase::Create(REPLACE_OTHER_SHAPE, pTarget->m_baseStats.m_colors, 0);
    ASSERT_NE(pShape, nullptr);
    // Only the shown animation is replaced; the record's animation type is not assigned here. The
    // target thus shows 0x5100 while its record stands for 0x7F01, which is the difference between
    // 270 and 285.
    pTarget->SetAnimation(pShape);
    pTarget->m_nDirection = 4;
    pTarget->m_sName = "Blot";
    pTarget->m_baseStats.m_name = 4321;
    // One off from the real name, because the borrower must end with 4321 in both fields: its
    // apparent name comes from the target's real name, not from the target's apparent one.
    pTarget->m_baseStats.m_apparentName = 4322;

    const struct {
        SHORT first;
        WORD second;
    } shapes[] = { { 270, REPLACE_OTHER_SHAPE }, { 285, REPLACE_ANIMATION } };
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.first);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        BYTE aOwn[7];
        std::copy(std::begin(p->m_baseStats.m_colors), std::end(p->m_baseStats.m_colors), aOwn);
        // CopyTargetAppearance receives only the target, so the current action is what tells it
        // whether to act as 270 or as 285. It has to be set before the call.
        p->SetCurrAction(CAIAction(c.first));
        Messages().clear();
        EXPECT_EQ(p->CopyTargetAppearance(pTarget), CGameAIBase::ACTION_DONE);
        ASSERT_NE(p->GetAnimation(), nullptr);
        EXPECT_EQ(p->GetAnimation()->m_animationID, c.second);
        // The borrowed shape is written to the borrower's record too, not only to the animation on
        // show.
        EXPECT_EQ(p->m_baseStats.m_animationType, c.second);
        EXPECT_EQ(p->GetName(), CString("Blot"));
        EXPECT_EQ(p->m_baseStats.m_name, 4321u);
        EXPECT_EQ(p->m_baseStats.m_apparentName, 4321u);
        EXPECT_TRUE(std::equal(std::begin(aOwn), std::end(aOwn), p->m_baseStats.m_colors));
        const std::vector<CMessageChangeAnimation*> changes = Sent<CMessageChangeAnimation>();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0]->m_nAnimationId, c.second);
        const std::vector<CMessageSetColors*> colours = Sent<CMessageSetColors>();
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_TRUE(std::equal(std::begin(aOwn), std::end(aOwn), colours[0]->m_colors));
        EXPECT_EQ(colours[0]->m_bApply, 1);
        // Kept until last, so the messages checked above come from the successful call alone.
        EXPECT_EQ(p->CopyTargetAppearance(nullptr), CGameAIBase::ACTION_FAILED);
    }
}

// The swing sound by weapon: silence, a monster's own sound (any case, channel 13), the launcher's
// type with a drawn letter, the silent types, and the sound-set line of the attack sequence.
TEST_F(CGameSpriteReplaceTest, SwingSoundChoice)
{
    SoundSetLines lines;
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    p->m_baseStats.m_soundSet[14] = lines.Add("Hah!", "ZZSW14");
    p->m_baseStats.m_soundSet[15] = lines.Add("Hoh!", "ZZSW15");
    p->m_baseStats.m_soundSet[16] = lines.Add("Hup!", "ZZSW16");
    // The item is made from its resource name alone, so its type comes from the ITM record of that
    // name.
    auto item = [](const char* szName) { return std::make_unique<CItem>(CResRef(szName), 1, 0, 0, 0, 0); };
    // Seeds whose first draw gives a letter (r 0..3) and none (r 4).
    unsigned nLetterSeed = 0;
    unsigned nBareSeed = 0;
    char cLetter = 0;
    for (unsigned nSeed = 1; nLetterSeed == 0 || nBareSeed == 0; nSeed++) {
        // Scales a draw below 32768 to 0..4: 26214 x 5 = 131070 gives 3, while 26215 x 5 = 131075
        // gives 4. So 0 to 3 become the letters A to D, and 4 means no letter.
        const LONG r = (static_cast<LONG>(CreatureTestBed::SeededDraw(nSeed, 1)[0]) * 5) >> 15;
        // Keeps the first seed of each kind. Seeds start at 1, which leaves 0 free to mean "not
        // found yet" here and "do not reseed" in the case table.
        if (r == 4 && nBareSeed == 0) {
            nBareSeed = nSeed;
        } else if (r < 4 && nLetterSeed == 0) {
            nLetterSeed = nSeed;
            cLetter = static_cast<char>('A' + r);
        }
    }
    const std::string sLettered = std::string("SWI_02") + cLetter;
    // One row is a weapon, an optional launcher, the creature's state and the expected choice. A
    // silent row still expects channel 3 along with an empty name, so the channel is set even when
    // no sound is chosen.
    const struct {
        const char* szCase;
        const char* szWeapon;
        const char* szLauncher;
        BOOL bSilenced;
        unsigned nSeed;
        WORD nAttackSequence;
        BOOL bSound;
        std::string sSound;
        INT nChannel;
    } cases[] = {
        { "silenced", "ZZSWORD", nullptr, TRUE, 0, 11, FALSE, "", 3 },
        { "a bow's shot with a letter", "ZZARROW", "ZZBOW", FALSE, nLetterSeed, 11, TRUE, sLettered, 3 },
        { "a bow's shot without one", "ZZARROW", "ZZBOW", FALSE, nBareSeed, 11, TRUE, "SWI_02", 3 },
        { "a monster's weapon in lower case", "mcrawl2", nullptr, FALSE, 0, 11, TRUE, "CRAWL06", 13 },
        { "type 18", "ZZT18", nullptr, FALSE, nBareSeed, 11, TRUE, "SWI_05", 3 },
        { "type 23", "ZZT23", nullptr, FALSE, nBareSeed, 11, TRUE, "SWI_07", 3 },
        { "type 27", "ZZT27", nullptr, FALSE, nBareSeed, 11, TRUE, "SWI_03", 3 },
        { "type 29", "ZZT29", nullptr, FALSE, nBareSeed, 11, TRUE, "SWI_06", 3 },
        { "type 16", "ZZT16", nullptr, FALSE, nBareSeed, 11, TRUE, "SWI_01", 3 },
        { "type 24 is silent", "ZZDART", nullptr, FALSE, 0, 11, FALSE, "", 3 },
        { "type 28 is silent", "ZZT28", nullptr, FALSE, 0, 11, FALSE, "", 3 },
        { "type 5, slash: line 14", "ZZARROW", nullptr, FALSE, 0, 11, TRUE, "ZZSW14", 3 },
        { "type 5, backslash: line 15", "ZZARROW", nullptr, FALSE, 0, 12, TRUE, "ZZSW15", 3 },
        { "type 5, jab: line 16", "ZZARROW", nullptr, FALSE, 0, 13, TRUE, "ZZSW16", 3 },
        { "type 5, another sequence: line 14", "ZZARROW", nullptr, FALSE, 0, 7, TRUE, "ZZSW14", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        std::unique_ptr<CItem> pWeapon = item(c.szWeapon);
        std::unique_ptr<CItem> pLauncher = c.szLauncher != nullptr ? item(c.szLauncher) : nullptr;
        // The same creature serves every row, so the silenced bit must be cleared as well as set,
        // or the first row would silence all the others.
        if (c.bSilenced) {
            p->GetActiveStats()->m_generalState |= CGameSprite::STATE_SILENCED;
        } else {
            p->GetActiveStats()->m_generalState &= ~CGameSprite::STATE_SILENCED;
        }
        p->m_animation.m_nValue = c.nAttackSequence;
        if (c.nSeed != 0) {
            // The result is dropped; the call matters for the generator, whose next draw then
            // matches the first one of this seed. Nothing that draws may come between this and
            // ChooseSwingSound.
            CreatureTestBed::SeededDraw(c.nSeed, 1);
        }
        CString sSound;
        // Starts at a value no row expects, so a channel left unwritten fails the check.
        INT nChannel = -1;
        EXPECT_EQ(p->ChooseSwingSound(pWeapon.get(), pLauncher.get(), sSound, nChannel), c.bSound);
        EXPECT_EQ(std::string(static_cast<const char*>(sSound)), c.sSound);
        EXPECT_EQ(nChannel, c.nChannel);
        // Playing it asks nothing more of the creature.
        p->PlaySwingSound(pWeapon.get(), pLauncher.get());
    }
}

// Burrowing and coming up: each asks once for its sequence and ends when the animation stands as
// wanted; an ordinary animation is always above ground, so coming up ends at once and burrowing
// never ends.
TEST_F(CGameSpriteReplaceTest, BurrowAndEmerge)
{
    GroundAnimation* pAnimation = nullptr;
    CGameSprite* p = Creature(&pAnimation);
    ASSERT_NE(p, nullptr);
    const struct {
        SHORT nAction;
        BOOL bEmerged;
        SHORT nSequence;
        SHORT nResult;
        std::vector<int> aSent;
    } cases[] = {
        { 128, TRUE, CGameSprite::SEQ_READY, CGameAIBase::ACTION_DONE, {} },
        { 128, FALSE, CGameSprite::SEQ_READY, CGameAIBase::ACTION_NORMAL, { CGameSprite::SEQ_EMERGE } },
        { 128, FALSE, CGameSprite::SEQ_EMERGE, CGameAIBase::ACTION_NORMAL, {} },
        { 129, FALSE, CGameSprite::SEQ_READY, CGameAIBase::ACTION_DONE, {} },
        { 129, TRUE, CGameSprite::SEQ_READY, CGameAIBase::ACTION_NORMAL, { CGameSprite::SEQ_HIDE } },
        { 129, TRUE, CGameSprite::SEQ_HIDE, CGameAIBase::ACTION_NORMAL, {} },
        { 129, TRUE, CGameSprite::SEQ_HIDE, CGameAIBase::ACTION_NORMAL, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nAction << " " << c.bEmerged << " " << c.nSequence);
        pAnimation->m_bEmerged = c.bEmerged;
        p->SetCurrAction(CAIAction(c.nAction));
        // The sequence already playing decides whether a request goes out. Action 129 above ground
        // with SEQ_READY sends SEQ_HIDE; with SEQ_HIDE already set it sends nothing, and both
        // return ACTION_NORMAL because the creature is not yet below ground.
        p->m_nSequence = c.nSequence;
        Messages().clear();
        EXPECT_EQ(p->ExecuteAction(), c.nResult);
        std::vector<int> aSent;
        for (CMessageSetSequence* pMessage : Sent<CMessageSetSequence>()) {
            // The creature is both caller and target: it asks itself for the sequence.
            EXPECT_EQ(pMessage->m_targetId, p->m_id);
            EXPECT_EQ(pMessage->m_callerId, p->m_id);
            aSent.push_back(pMessage->m_nSequence);
        }
        EXPECT_EQ(aSent, c.aSent);
    }
}

// Steps of length 15 towards a point, truncated toward zero.
TEST_F(CGameSpriteReplaceTest, StepTowards)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    const CPoint at = p->GetPos();
    // Each offset is scaled to length 15: (3, 4) has length 5, so it becomes (9, 12); (10, 10) has
    // length about 14.14, so 10.6 is cut to 10 on both axes. The distance does not limit the step,
    // so (0, -7) goes past its point to (0, -15).
    const struct {
        CPoint offset;
        CPoint step;
    } cases[] = {
        { CPoint(30, 0), CPoint(15, 0) },
        { CPoint(3, 4), CPoint(9, 12) },
        { CPoint(-3, -4), CPoint(-9, -12) },
        { CPoint(0, -7), CPoint(0, -15) },
        { CPoint(10, 10), CPoint(10, 10) },
    };
    for (const auto& c : cases) {
        CPoint step(-99, -99);
        p->GetStepTowards(&step, CPoint(at.x + c.offset.x, at.y + c.offset.y));
        EXPECT_EQ(step, c.step) << c.offset.x << "," << c.offset.y;
    }
}
