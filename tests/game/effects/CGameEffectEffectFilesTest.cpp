// The effect-file opcodes: the wrappers' alignment test, their immunity check once, a wrapper that
// ends with its stored effect, an EFF resource that names itself; the movement object by source
// point, and its refusal for a heavy animation outside the party; the repeating object's
// schedules, permanent end, and schedules it does not handle.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffectOpcodes.h"
#include "CPersistentEffect.h"
#include "EffectStatesBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD FILES_APPLY_EFFECT_FILE = 177;
constexpr WORD FILES_APPLY_EFFECT_FILE_UNCHECKED = 283;
constexpr WORD FILES_MOVE = 235;
constexpr WORD FILES_REPEAT = 272;
constexpr WORD FILES_PORTRAIT_ICON = 142;
constexpr WORD FILES_IMMUNITY_TO_EFFECT = 101;
constexpr WORD FILES_REMOVE_LEVEL_DRAIN = 224;
// The stored effects: an icon (lasts), an effect that ends after one application, a wrapper of
// itself.
const char* const FILES_EFF_ICON = "ZZICON";
const char* const FILES_EFF_ONCE = "ZZONCE";
const char* const FILES_EFF_SELF = "ZZSELF";
constexpr LONG FILES_STORED_ICON = 66;

// The bytes of an EFF resource holding one effect.
std::vector<BYTE> FILES_EffBytes(WORD nId, LONG nParam1, LONG nParam2, const char* szResource)
{
    CGameEffectBase block;
    block.m_effectId = nId;
    block.m_param1 = nParam1;
    block.m_param2 = nParam2;
    block.m_resource = CResRef(szResource);
    std::vector<BYTE> bytes(8 + CGameEffectBase::SIZE);
    const char* const szSignature = "EFF V2.0";
    std::copy(szSignature, szSignature + 8, bytes.begin());
    std::copy(szSignature, szSignature + 8, block.m_version);
    block.WriteBlock(bytes.data() + 8);
    return bytes;
}

class CGameEffectEffectFilesTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        m_bed.Set().Record(
            FILES_EFF_ICON, "EFF", FILES_EffBytes(FILES_PORTRAIT_ICON, 0, FILES_STORED_ICON, ""));
        m_bed.Set().Record(FILES_EFF_ONCE, "EFF", FILES_EffBytes(FILES_REMOVE_LEVEL_DRAIN, 0, 0, ""));
        // Wrapper by alignment with 0: matches every creature.
        m_bed.Set().Record(
            FILES_EFF_SELF, "EFF", FILES_EffBytes(FILES_APPLY_EFFECT_FILE, 0, 8, FILES_EFF_SELF));
        EffectStatesBed::SetUp();
    }
    CGameSprite& AddAligned(BYTE nAlignment)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.nAlignment = nAlignment;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        return *p;
    }
    static CGameEffect* Wrap(CGameSprite& c, WORD nId, LONG nParam1, LONG nParam2, const char* szResource)
    {
        CGameEffect* p = Make(nId, nParam1, nParam2, CGameEffect::TIMING_DURATION, 60).release();
        p->m_resource = CResRef(szResource);
        c.AddEffect(p, 1, TRUE, TRUE);
        return Holds(c, p) ? p : nullptr;
    }
    // The periodic objects of the kind in the live statistics.
    template <class T> static std::vector<T*> Periodic(CGameSprite& c)
    {
        std::vector<T*> a;
        CPersistentEffectList& list = c.m_derivedStats.m_persistentEffects;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            if (T* p = dynamic_cast<T*>(static_cast<CPersistentEffect*>(list.GetNext(pos)))) {
                a.push_back(p);
            }
        }
        return a;
    }
    static int Count(const std::string& sText, const std::string& sLine)
    {
        int n = 0;
        for (size_t at = sText.find(sLine); at != std::string::npos; at = sText.find(sLine, at + 1)) {
            n++;
        }
        return n;
    }
};

} // namespace

// The alignment test of both wrappers: 16 matches 16 to 31 only, 1 to 3 the low four bits, 0
// every creature; an unknown field never.
TEST_F(CGameEffectEffectFilesTest, WrappersTestTheAlignment)
{
    struct SCase {
        WORD nId;
        BYTE nAlignment;
        LONG nWanted;
        LONG nField;
        BOOL bApplied;
    };
    const SCase cases[] = {
        { FILES_APPLY_EFFECT_FILE, 0x11, 16, 8, TRUE },
        { FILES_APPLY_EFFECT_FILE, 0x1F, 16, 8, TRUE },
        { FILES_APPLY_EFFECT_FILE, 0x21, 16, 8, FALSE },
        { FILES_APPLY_EFFECT_FILE, 0x0F, 16, 8, FALSE },
        { FILES_APPLY_EFFECT_FILE_UNCHECKED, 0x23, 3, 8, TRUE },
        { FILES_APPLY_EFFECT_FILE_UNCHECKED, 0x22, 3, 8, FALSE },
        { FILES_APPLY_EFFECT_FILE_UNCHECKED, 0x32, 0, 8, TRUE },
        { FILES_APPLY_EFFECT_FILE, 0x11, 0, 9, FALSE },
    };
    for (const SCase& t : cases) {
        SCOPED_TRACE(
            ::testing::Message() << t.nId << " alignment " << int(t.nAlignment) << " wanted " << t.nWanted);
        CGameSprite& c = AddAligned(t.nAlignment);
        CGameEffect* p = Wrap(c, t.nId, t.nWanted, t.nField, FILES_EFF_ICON);
        Pass(c);
        EXPECT_EQ(HasIcon(c, FILES_STORED_ICON), t.bApplied);
        EXPECT_EQ(p != nullptr && Holds(c, p), t.bApplied);
    }
}

// 177 on a creature immune to the stored effect ends at once; once its check has passed, an
// immunity that comes later never stops it.
TEST_F(CGameEffectEffectFilesTest, ImmunityIsCheckedOnce)
{
    CGameSprite& immune = Add();
    Give(immune, FILES_IMMUNITY_TO_EFFECT, 0, FILES_PORTRAIT_ICON, CGameEffect::TIMING_DURATION, 60);
    Pass(immune);
    EXPECT_EQ(Wrap(immune, FILES_APPLY_EFFECT_FILE, 0, 8, FILES_EFF_ICON), nullptr);
    Pass(immune);
    EXPECT_FALSE(HasIcon(immune, FILES_STORED_ICON));

    CGameSprite& c = Add(CPoint(300, 200));
    CGameEffect* p = Wrap(c, FILES_APPLY_EFFECT_FILE, 0, 8, FILES_EFF_ICON);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_param3, 1);
    Give(c, FILES_IMMUNITY_TO_EFFECT, 0, FILES_PORTRAIT_ICON, CGameEffect::TIMING_DURATION, 60);
    Pass(c);
    Pass(c);
    EXPECT_TRUE(Holds(c, p));
    EXPECT_TRUE(HasIcon(c, FILES_STORED_ICON));
}

// 283 whose stored effect ends after one application ends in the same update.
TEST_F(CGameEffectEffectFilesTest, WrapperEndsWithItsStoredEffect)
{
    CGameSprite& c = Add();
    EXPECT_EQ(Wrap(c, FILES_APPLY_EFFECT_FILE_UNCHECKED, 0, 8, FILES_EFF_ONCE), nullptr);
    EXPECT_TRUE(Effects(c, FILES_APPLY_EFFECT_FILE_UNCHECKED).empty());
}

// An EFF resource that wraps itself: the fifth wrapper inside one another ends with one log line,
// and so do the wrappers around it.
TEST_F(CGameEffectEffectFilesTest, EffectFileNamingItselfEndsWithOneLogLine)
{
    CGameSprite& c = Add();
    ErrLogCapture log;
    Wrap(c, FILES_APPLY_EFFECT_FILE, 0, 8, FILES_EFF_SELF);
    Pass(c);
    Pass(c);
    EXPECT_EQ(Count(log.LogText(), "effect 177 ends"), 1) << log.LogText();
    EXPECT_TRUE(Effects(c, FILES_APPLY_EFFECT_FILE).empty());
}

// 235 by its four move types (the source modes keep the source's id), the unknown type as type 1;
// a creature of animation 0x7F3C resists it outside the party, not in it.
TEST_F(CGameEffectEffectFilesTest, MovementBySourcePointAndItsRefusal)
{
    struct SCase {
        LONG nType;
        SHORT nDirection;
        BOOL bFromSource;
    };
    const SCase cases[] = {
        { 1, CPersistentEffectMove::DIRECTION_AWAY, FALSE },
        { 2, CPersistentEffectMove::DIRECTION_AWAY, TRUE },
        { 3, CPersistentEffectMove::DIRECTION_TOWARD, FALSE },
        { 4, CPersistentEffectMove::DIRECTION_TOWARD, TRUE },
        { 9, CPersistentEffectMove::DIRECTION_AWAY, FALSE },
    };
    for (const SCase& t : cases) {
        SCOPED_TRACE(t.nType);
        CGameSprite& c = Add();
        CGameEffect* p = Make(FILES_MOVE, 12, t.nType, CGameEffect::TIMING_DURATION, 60).release();
        p->m_sourceX = 40;
        p->m_sourceY = 50;
        p->m_sourceId = 777;
        p->m_targetX = 400;
        p->m_targetY = 300;
        c.AddEffect(p, 1, TRUE, TRUE);
        Pass(c);
        const auto moves = Periodic<CPersistentEffectMove>(c);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0]->m_direction, t.nDirection);
        EXPECT_EQ(moves[0]->m_speed, 12);
        EXPECT_EQ(moves[0]->m_pointX, t.bFromSource ? 40 : 400);
        EXPECT_EQ(moves[0]->m_pointY, t.bFromSource ? 50 : 300);
        EXPECT_EQ(moves[0]->m_referenceId, t.bFromSource ? 777 : -1);
        EXPECT_EQ(moves[0]->m_sourceId, 777);
    }

    CGameSprite& outsider = Add();
    CGameSprite& member = AddMember();
    for (CGameSprite* pSprite : { &outsider, &member }) {
        pSprite->m_baseStats.m_animationType = 0x7F3C;
    }
    auto effect = Make(FILES_MOVE, 12, 1, CGameEffect::TIMING_DURATION, 60);
    BYTE resist = 0;
    EXPECT_FALSE(effect->CheckSave(&outsider, outsider.m_saveRolls, &resist));
    EXPECT_TRUE(effect->CheckSave(&member, member.m_saveRolls, &resist));
}

// 272's schedules, its remaining time (the end tick of a timed effect, the largest LONG for a
// permanent one), and schedules 1 and above 4: one log line, the effect ends, no object.
TEST_F(CGameEffectEffectFilesTest, RepeatingObjectSchedules)
{
    struct SCase {
        LONG nSchedule;
        SHORT nMode;
        SHORT nAmount;
        SHORT nPerStep;
        SHORT nInterval;
    };
    const SCase cases[] = {
        { 0, CPersistentEffectTimed::MODE_AMOUNT, 5, 1, 1 },
        { 2, CPersistentEffectTimed::MODE_PER_SECOND, 1, 5, 1 },
        { 3, CPersistentEffectTimed::MODE_INTERVAL, 1, 1, 5 },
        { 4, CPersistentEffectTimed::MODE_INTERVAL, 1, 7, 5 },
        { 0x10004, CPersistentEffectTimed::MODE_INTERVAL, 1, 7, 5 },
    };
    for (const SCase& t : cases) {
        SCOPED_TRACE(t.nSchedule);
        CGameSprite& c = Add();
        CGameEffect* p = Make(FILES_REPEAT, 5, t.nSchedule, CGameEffect::TIMING_DURATION, 60).release();
        p->m_param3 = 7;
        p->m_resource = CResRef(FILES_EFF_ICON);
        c.AddEffect(p, 1, TRUE, TRUE);
        Pass(c);
        const auto repeats = Periodic<CPersistentEffectRepeatEffect>(c);
        ASSERT_EQ(repeats.size(), 1u);
        EXPECT_EQ(repeats[0]->m_mode, t.nMode);
        EXPECT_EQ(repeats[0]->m_amount, t.nAmount);
        EXPECT_EQ(repeats[0]->m_perStep, t.nPerStep);
        EXPECT_EQ(repeats[0]->m_interval, t.nInterval);
        EXPECT_EQ(repeats[0]->m_resourceName, CResRef(FILES_EFF_ICON));
        // The pass ends with one step of the new object.
        EXPECT_EQ(repeats[0]->m_ticksLeft, 60 * 15 - 1);
    }

    CGameSprite& c = Add();
    Give(c, FILES_REPEAT, 5, 0, CGameEffect::TIMING_PERMANENT);
    Pass(c);
    const auto repeats = Periodic<CPersistentEffectRepeatEffect>(c);
    ASSERT_EQ(repeats.size(), 1u);
    EXPECT_EQ(repeats[0]->m_ticksLeft, static_cast<LONG>(0x7FFFFFFF - Now() - 1));

    for (LONG nSchedule : { 1, 5, 0xFFFF }) {
        SCOPED_TRACE(nSchedule);
        CGameSprite& d = Add();
        ErrLogCapture log;
        Give(d, FILES_REPEAT, 5, nSchedule, CGameEffect::TIMING_DURATION, 60);
        Pass(d);
        Pass(d);
        EXPECT_EQ(Count(log.LogText(), "effect 272 ends"), 1) << log.LogText();
        EXPECT_TRUE(Effects(d, FILES_REPEAT).empty());
        EXPECT_TRUE(Periodic<CPersistentEffectRepeatEffect>(d).empty());
    }
}
