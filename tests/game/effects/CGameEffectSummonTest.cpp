// The summoning effects: the summon (67) with its limits, allegiances, end timer and arrival show,
// the table summon (127) with its budget, tables and party limit, and the unsummon (68).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameEffectOpcodes.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageFireProjectile.h"
#include "CMessagePlaySound.h"
#include "CMessageSetTrigger.h"
#include "CRuleTables.h"
#include "EffectStatesBed.h"
#include "VisualEffectProbe.h"
#include "ErrLogCapture.h"

namespace {

// The allegiance the tests expect when a summon leaves the one from the creature's file alone. It
// also serves as the EA of a summoner outside the party.
constexpr BYTE SUMMONED_OWN_EA = 128;
// 300 is 0x012C, so it needs two bytes in the file, and a reader that took only the low byte would
// give 44.
constexpr DWORD SUMMONED_FILE_VALUE = 300;
// Together with GENDER 5 this animation makes an ally count in CountSpecialSummons, which the
// limit test asserts before it relies on it.
constexpr WORD SUMMONED_SPECIAL_ANIMATION = 0x7F3C;

// The creature file of a summoned creature: power (stat 44) nPower, the kill experience
// SUMMONED_FILE_VALUE, the GENDER given.
std::vector<BYTE> SummonedFile(WORD nAnimation, DWORD nPower, BYTE nGender = 0)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(nAnimation);
    // The power is handed to the writer through its nXP field, while the kill experience goes in
    // by the patch below. The two must not be mixed up when a value changes.
    cre.nXP = nPower;
    cre.nGender = nGender;
    // The value is written low byte first as 0x2C, 0x01, 0, 0. Only the two low bytes are derived
    // from the constant, so it must stay below 65536.
    cre.aPatches.push_back({ 0x14, { SUMMONED_FILE_VALUE & 0xFF, SUMMONED_FILE_VALUE >> 8, 0, 0 } });
    return CreatureTestBed::CreatureFile(cre);
}

std::vector<BYTE> SummonTableText(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

void ParseSummonTable(C2DArray& table, const std::string& s)
{
    table.Parse(s.c_str(), static_cast<int>(s.size()), FALSE);
}

} // namespace

// The fixture finds summoned creatures by comparison: AllSprites takes a snapshot of the object
// table, m_before keeps the last one, and Made returns what has appeared since. Helpers that add
// creatures of their own take the snapshot again, so a test sets up its allies and summoner first,
// applies the effect next and calls Made last.
class CGameEffectSummonTest : public EffectStatesBed {
protected:
    // The resources are registered before the base set-up, while the rule tables and options are
    // filled after it, through the game. The snapshot comes last so that creatures the base set-up
    // may have added are not taken for summoned ones.
    void SetUp() override
    {
        m_bed.Set().Record("ZZHOUND", "CRE", SummonedFile(ANIMATION, 6));
        for (const char* szVisual : { "SPMONSUM", "SPGFLSH1", "SPANISUM", "SPPORTAL" }) {
            m_bed.Set().Record(szVisual, "BAM", VisualEffectProbe::Bam());
        }
        // Equal to ZZHOUND in all but its name, so the name alone tells which table or row a
        // creature came from.
        m_bed.Set().Record("ZZPUP", "CRE", SummonedFile(ANIMATION, 6));
        // Power 0 takes nothing from a table summon's budget, which is what drives that loop to
        // its bound.
        m_bed.Set().Record("ZZZERO", "CRE", SummonedFile(ANIMATION, 0));
        // This name and DEVAGOOD are the special summons of the limit cases. Their files hold the
        // same data as ZZHOUND, so a different outcome comes from the name.
        m_bed.Set().Record("PLANEVIL", "CRE", SummonedFile(ANIMATION, 6));
        m_bed.Set().Record("DEVAGOOD", "CRE", SummonedFile(ANIMATION, 6));
        // Two rows of equal power let a test see whether one application mixes rows. The number of
        // creatures made does not depend on the row drawn.
        m_bed.Set().Record("ZZTABLE", "2DA", SummonTableText("2DA V1.0\nZZNONE\nRESREF\n0 ZZHOUND\n1 ZZPUP\n"));
        m_bed.Set().Record("ZZZEROS", "2DA", SummonTableText("2DA V1.0\nZZNONE\nRESREF\n0 ZZZERO\n"));
        // The table itself loads, but its only row names a creature for which no file is
        // registered.
        m_bed.Set().Record("ZZGONE", "2DA", SummonTableText("2DA V1.0\nZZNONE\nRESREF\n0 ZZNOCRE\n"));
        EffectStatesBed::SetUp();
        CRuleTables& rules = Game().GetRuleTables();
        // The first table yields ZZHOUND and the four below yield ZZPUP. A test can thus tell
        // table 0 from the others, but not those four from each other.
        ParseSummonTable(rules.m_tMONSUM01, "2DA V1.0\nZZNONE\nRESREF\n0 ZZHOUND\n");
        for (C2DArray* p : { &rules.m_tMONSUM02, &rules.m_tMONSUM03, &rules.m_tANISUM01, &rules.m_tANISUM02 }) {
            ParseSummonTable(*p, "2DA V1.0\nZZNONE\nRESREF\n0 ZZPUP\n");
        }
        // Row 68 gives the unsummon its text 5068. Other rows fall back to the default of -1.
        ParseSummonTable(rules.m_tEFFTEXT, "2DA V1.0\n-1\nSTRREF\n68 5068\n");
        Game().m_cOptions.m_nEffectTextLevel = 0xFFFFFFFF;
        m_before = AllSprites();
    }
    void TearDown() override
    {
        // The hooks are cleared while the game still exists, and also after a test that a failed
        // ASSERT ended before its own reset.
        GameObjectArrayResetTestHooks(Game().m_cObjectArray);
        EffectStatesBed::TearDown();
    }

    std::set<CGameSprite*> AllSprites()
    {
        std::set<CGameSprite*> a;
        CGameObjectArray& table = Game().m_cObjectArray;
        // m_nArrayLast is itself a valid index, hence the inclusive bound. Slots with check id -1
        // are skipped without reading their object.
        for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
            CGameObject* p = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
            if (p != nullptr && p->GetObjectType() == CGameObject::TYPE_SPRITE) {
                a.insert(static_cast<CGameSprite*>(p));
            }
        }
        return a;
    }
    // The creatures made since the last call (or the set-up), in no particular order.
    std::vector<CGameSprite*> Made()
    {
        std::vector<CGameSprite*> a;
        const std::set<CGameSprite*> now = AllSprites();
        // The set is ordered by address, so the result has no creation order. Tests that index it
        // first assert its size.
        for (CGameSprite* p : now) {
            if (m_before.count(p) == 0) {
                a.push_back(p);
            }
        }
        // The snapshot moves forward, so a second call without a new summon returns an empty list.
        m_before = now;
        return a;
    }

    // A summoner of the EA (2 a party member), in the area.
    CGameSprite& Summoner(BYTE nEA)
    {
        // One party member serves all the cases of a test, so the party does not grow with each
        // row of a case table.
        if (nEA == 2 && m_pMember != nullptr) {
            m_before = AllSprites();
            return *m_pMember;
        }
        CGameSprite& c = nEA == 2 ? AddMember() : Add();
        if (nEA == 2) {
            m_pMember = &c;
        }
        if (nEA != 2) {
            // The type is copied and only its EA changed, so the creature's other type fields keep
            // their values.
            CAIObjectType type = c.m_typeAI;
            type.m_ea = nEA;
            c.SetAllAITypes(type, TRUE, TRUE);
        }
        // Without a fresh snapshot the summoner itself would be reported by Made.
        m_before = AllSprites();
        return c;
    }
    // n allies of the GENDER (and animation) on the game's allies list.
    void Allies(INT n, BYTE nGender, WORD nAnimation = ANIMATION)
    {
        for (INT i = 0; i < n; i++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(nAnimation);
            cre.nGender = nGender;
            CGameSprite* p = m_bed.AddCreature(cre, CPoint(500, 400));
            // A failed ASSERT leaves only this helper, not the calling test.
            ASSERT_NE(p, nullptr);
            // The allies list takes object ids, not pointers.
            Game().AddCharacterToAllies(p->m_id);
        }
        // Runs even for n = 0, when taking the snapshot is all this helper does.
        m_before = AllSprites();
    }
    BOOL OnAllies(const CGameSprite& c)
    {
        // The list stores ids as pointer-sized values, so the id is widened through intptr_t
        // before the search.
        return Game().m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(c.m_id))) != nullptr;
    }

    // A summon of the id handed to the carrier, then one effect pass.
    CGameEffect* Summon(CGameSprite& c, WORD nId, const char* szCre, LONG nParam1, LONG nParam2,
        const char* szVisual = "SPMONSUM", DWORD nTiming = CGameEffect::TIMING_PERMANENT, DWORD nSeconds = 0)
    {
        // Ownership passes to the carrier with AddEffect. After the pass the effect may already be
        // deleted, so the pointer is only looked up with Holds and returned if the carrier still
        // has it.
        CGameEffect* p = Make(nId, nParam1, nParam2, nTiming, nSeconds).release();
        p->m_resource = CResRef(szCre);
        p->m_resource2 = CResRef(szVisual);
        // The point lies off a cell corner on purpose, so that the placement test can see the
        // rounding.
        p->m_targetX = 100;
        p->m_targetY = 65;
        c.AddEffect(p, 1, TRUE, TRUE);
        Pass(c);
        return Holds(c, p) ? p : nullptr;
    }

    // The lines the effects wrote to the error log (the fixture's animations log their missing art).
    static INT EffectLines(const ErrLogCapture& log)
    {
        const std::string sText = log.NewText();
        INT n = 0;
        for (size_t pos = sText.find("CGameEffect: effect"); pos != std::string::npos;
             pos = sText.find("CGameEffect: effect", pos + 1)) {
            n++;
        }
        return n;
    }
    // Whether the world's message window showed the text of the strref.
    static BOOL Shown(STRREF n)
    {
        // The bars on both sides keep 20969 from matching inside a longer number.
        const std::string sText = "|#" + std::to_string(n) + "|";
        for (const std::string& s : CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayTextColored")) {
            if (s.find(sText) != std::string::npos) {
                return TRUE;
            }
        }
        return FALSE;
    }
    INT Visuals(const char* szName) { return static_cast<INT>(VisualEffectProbe::Living(Game(), szName).size()); }

    std::set<CGameSprite*> m_before;
    CGameSprite* m_pMember = nullptr;
};

// The summon's limits for a party member and its allegiance rules by mode and summoner.
TEST_F(CGameEffectSummonTest, SummonLimitsAndAllegiance)
{
    // For a summon that must fail, the fields after bText20969 are not read. In the rest nValue
    // follows the allies list, not the EA: mode 5 from EA 200 gives EA 4 off the list and keeps
    // 300, while creatures on the list have 0.
    const struct {
        const char* szCase;
        BYTE nSummonerEA;
        INT nSummonedAllies; // GENDER 6
        BOOL bSpecialAlly; // GENDER 5 of animation 0x7F3C
        const char* szCre;
        LONG nMode;
        BOOL bMade;
        BOOL bText20969;
        BYTE nEA;
        BOOL bOnAllies;
        DWORD nValue;
    } cases[] = {
        { "five summoned allies stop a party member", 2, 5, FALSE, "ZZHOUND", 0, FALSE, TRUE, 0, FALSE, 0 },
        { "no limit outside the party", SUMMONED_OWN_EA, 5, FALSE, "ZZHOUND", 0, TRUE, FALSE, SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE },
        { "a special ally stops a special summon", 2, 0, TRUE, "PLANEVIL", 0, FALSE, FALSE, 0, FALSE, 0 },
        { "a special summon is held to five too", 2, 5, FALSE, "devagood", 0, FALSE, TRUE, 0, FALSE, 0 },
        { "a special ally does not stop a plain summon", 2, 0, TRUE, "ZZHOUND", 0, TRUE, FALSE, 4, TRUE, 0 },
        { "mode 0 from the party: an ally without value", 2, 0, FALSE, "ZZHOUND", 0, TRUE, FALSE, 4, TRUE, 0 },
        { "mode 3 from a hostile summoner", 255, 0, FALSE, "ZZHOUND", 3, TRUE, FALSE, 255, FALSE, SUMMONED_FILE_VALUE },
        { "mode 0 from EA 128 keeps the creature's own", SUMMONED_OWN_EA, 0, FALSE, "ZZHOUND", 0, TRUE, FALSE, SUMMONED_OWN_EA, FALSE,
            SUMMONED_FILE_VALUE },
        { "mode 2 keeps its own", 2, 0, FALSE, "ZZHOUND", 2, TRUE, FALSE, SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE },
        { "mode 5 from the party", 2, 0, FALSE, "ZZHOUND", 5, TRUE, FALSE, 255, FALSE, SUMMONED_FILE_VALUE },
        { "mode 5 from EA 200: EA 4 off the allies list", 200, 0, FALSE, "ZZHOUND", 5, TRUE, FALSE, 4, FALSE,
            SUMMONED_FILE_VALUE },
        { "mode 9 keeps its own", 255, 0, FALSE, "ZZHOUND", 9, TRUE, FALSE, SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.szCase);
        // The cases share one game. Emptying the list resets the count the limits work with,
        // although the creatures of earlier cases stay in the area.
        Game().m_lstAllies.RemoveAll();
        Allies(k.nSummonedAllies, 6);
        if (k.bSpecialAlly) {
            Allies(1, 5, SUMMONED_SPECIAL_ANIMATION);
            ASSERT_EQ(Game().CountSpecialSummons(), 1);
        }
        CGameSprite& summoner = Summoner(k.nSummonerEA);
        // The logs, visuals and messages are cleared after the allies and summoner exist, so what
        // is counted below comes from the summon alone.
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(Game());
        ClearMessages();
        // Null is expected for refused summons too: reaching a limit ends the effect instead of
        // leaving it to try again in the next pass.
        EXPECT_EQ(Summon(summoner, 67, k.szCre, 0, k.nMode), nullptr) << "the summon acts once";
        const std::vector<CGameSprite*> made = Made();
        // An ASSERT, because made[0] is read below.
        ASSERT_EQ(made.size(), k.bMade ? 1u : 0u);
        EXPECT_EQ(Shown(20969), k.bText20969);
        if (!k.bMade) {
            continue;
        }
        CGameSprite& c = *made[0];
        EXPECT_EQ(c.GetResRef(), CResRef(k.szCre));
        EXPECT_EQ(c.GetArea(), &m_bed.Area());
        // The allegiance must agree in the type, the live type and the persistent type. A summon
        // that set only one of them would fail here.
        EXPECT_EQ(c.m_typeAI.m_ea, k.nEA);
        EXPECT_EQ(c.GetLiveTypeAI().m_ea, k.nEA);
        EXPECT_EQ(c.m_typeAIPersistent.m_ea, k.nEA);
        EXPECT_EQ(OnAllies(c), k.bOnAllies);
        // An ally's memorised spells are sorted as the allies list sorts them.
        EXPECT_EQ(c.m_nSortMemorizedSpellsCalls, k.bOnAllies ? 1 : 0);
        EXPECT_EQ(c.m_baseStats.m_xpValue, k.nValue);
        // Told it was summoned, by its summoner's type.
        std::vector<CMessageSetTrigger*> triggers;
        // Other triggers may be among the messages, so only number 151 is collected.
        for (CMessageSetTrigger* p : Sent<CMessageSetTrigger>()) {
            if (p->m_trigger.m_triggerID == 151) {
                triggers.push_back(p);
            }
        }
        ASSERT_EQ(triggers.size(), 1u);
        EXPECT_EQ(triggers[0]->m_targetId, c.m_id);
        EXPECT_EQ(triggers[0]->m_trigger.m_triggerID, 151);
        EXPECT_EQ(triggers[0]->m_trigger.m_triggerCause.m_ea, summoner.m_typeAI.m_ea);
    }
}

// Where the creature stands, its end timer and its arrival show.
TEST_F(CGameEffectSummonTest, SummonPlacementEndTimerAndArrival)
{
    CGameSprite& summoner = Summoner(SUMMONED_OWN_EA);
    // The top-left corner of the target point's cell, where the visual shows too.
    EXPECT_EQ(Summon(summoner, 67, "ZZHOUND", 0, 2), nullptr);
    std::vector<CGameSprite*> made = Made();
    ASSERT_EQ(made.size(), 1u);
    // Cells are 16 by 12 points. The target (100, 65) lies in cell (6, 5), since 100 / 16 = 6 and
    // 65 / 12 = 5, and the corner of that cell is (96, 60).
    EXPECT_EQ(made[0]->m_pos, CPoint(96, 60));
    const std::vector<CVisualEffect*> aVisual = VisualEffectProbe::Living(Game(), "SPMONSUM");
    ASSERT_EQ(aVisual.size(), 1u);
    EXPECT_EQ(aVisual[0]->GetArea(), &m_bed.Area());
    EXPECT_EQ(aVisual[0]->m_pos, CPoint(96, 60));
    EXPECT_EQ(aVisual[0]->m_targetId, made[0]->m_id);
    EXPECT_EQ(aVisual[0]->m_ptTarget, CPoint(96, 60));
    EXPECT_EQ(aVisual[0]->m_posZ, 32);
    EXPECT_EQ(aVisual[0]->m_bFollow, FALSE);
    EXPECT_EQ(Sent<CMessageCreateVisualEffect>().size(), 1u);
    EXPECT_TRUE(Effects(*made[0], 68).empty()) << "a permanent summon has no end timer";

    // Modes 3 and 4 stand beside the summoner.
    EXPECT_EQ(Summon(summoner, 67, "ZZHOUND", 0, 4), nullptr);
    made = Made();
    ASSERT_EQ(made.size(), 1u);
    // The exact cell is left open. The position must be a cell corner at most four cells from the
    // summoner on each axis, which is 64 points across and 48 down.
    EXPECT_EQ(made[0]->m_pos.x % 16, 0);
    EXPECT_EQ(made[0]->m_pos.y % 12, 0);
    EXPECT_LE(std::abs(made[0]->m_pos.x - summoner.m_pos.x), 64);
    EXPECT_LE(std::abs(made[0]->m_pos.y - summoner.m_pos.y), 48);

    // 10 s and 10.9 s left both give a timer of 10 s, which sends the creature away with the flash.
    for (DWORD nTicksLeft : { 150u, 163u }) {
        SCOPED_TRACE(nTicksLeft);
        CGameEffect* p = Make(67, 0, 2).release();
        p->m_resource = CResRef("ZZHOUND");
        // This visual gives the creature no arrival flash. Other visuals add one that also uses
        // SPGFLSH1, which would blur the count of the departure flash below.
        p->m_resource2 = CResRef("NONE");
        p->m_timing = CGameEffect::TIMING_ABSOLUTE;
        // With absolute timing the duration is the tick at which the effect ends, not a length.
        p->m_duration = Now() + nTicksLeft;
        summoner.AddEffect(p, 1, TRUE, TRUE);
        Pass(summoner);
        made = Made();
        ASSERT_EQ(made.size(), 1u);
        CGameSprite& c = *made[0];
        const std::vector<CGameEffect*> timers = Effects(c, 68);
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0]->m_duration, Now() + 150);
        ClearMessages();
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(Game());
        // Tests both sides of the limit: at 149 ticks the creature is still there, and one tick
        // later, at 150, it goes.
        SetNow(Now() + 149);
        Pass(c);
        EXPECT_FALSE(c.m_bRemoveFromArea);
        SetNow(Now() + 1);
        Pass(c);
        EXPECT_TRUE(c.m_bRemoveFromArea);
        EXPECT_EQ(Visuals("SPGFLSH1"), 1);
        const auto texts = Sent<CMessageDisplayTextRef>();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->m_strText, 5068u);
        // The clock goes back to the start so that the second round begins from the same tick as
        // the first.
        SetNow(START_TICK);
    }
}

// The arrival show by the visual's name.
TEST_F(CGameEffectSummonTest, ArrivalShowByVisual)
{
    const struct {
        const char* szVisual;
        BOOL bProjectile;
        // Both times are ticks from now. The flash comes shortly before the marker ends: 5 ticks
        // earlier for the first three visuals (28 and 23), 3 for the next three (10 and 7).
        DWORD nMarker;
        DWORD nFlash; // 0: none
    } cases[] = {
        { "SPMONSUM", FALSE, 28, 23 },
        { "spportal", FALSE, 20, 15 },
        { "SPSUMGTE", FALSE, 90, 85 },
        { "SPSUMDPL", FALSE, 10, 7 },
        { "SPSUMP", FALSE, 25, 22 },
        { "ZZOTHER", FALSE, 30, 27 },
        { "NONE", FALSE, 0, 0 },
        { "", TRUE, 0, 0 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.szVisual);
        // A new creature for each case, so that markers and flashes do not add up from one case to
        // the next.
        CGameSprite& c = Add();
        ClearMessages();
        CTestCallLog::Clear();
        CGameEffect::PlaySummonVisual(CResRef(k.szVisual), CPoint(7, 9), &c, &m_bed.Area());
        // An empty name replaces the visual with a projectile aimed at the creature. That case has
        // neither marker nor visual, hence the early continue.
        const auto fired = Sent<CMessageFireProjectile>();
        ASSERT_EQ(fired.size(), k.bProjectile ? 1u : 0u);
        if (k.bProjectile) {
            EXPECT_EQ(fired[0]->m_nProjectileType, 144);
            EXPECT_EQ(fired[0]->m_projectileTargetId, c.m_id);
            EXPECT_EQ(fired[0]->m_nTargetHeight, 30);
            EXPECT_TRUE(Effects(c, 271).empty());
            EXPECT_TRUE(Sent<CMessageCreateVisualEffect>().empty());
            continue;
        }
        const std::vector<CGameEffect*> markers = Effects(c, 271);
        // The marker is looked at only in cases that give a time for it, whereas the flash below
        // is also checked to be absent.
        if (k.nMarker != 0) {
            ASSERT_EQ(markers.size(), 1u);
            EXPECT_EQ(markers[0]->m_duration, Now() + k.nMarker);
            EXPECT_EQ(markers[0]->m_param2, 1);
            EXPECT_EQ(markers[0]->m_sourceId, c.m_id);
        }
        const std::vector<CGameEffect*> flashes = Effects(c, 215);
        ASSERT_EQ(flashes.size(), k.nFlash != 0 ? 1u : 0u);
        if (k.nFlash != 0) {
            EXPECT_EQ(flashes[0]->m_duration, Now() + k.nFlash);
            EXPECT_EQ(flashes[0]->m_resource, CResRef("SPGFLSH1"));
        }
        const auto visuals = Sent<CMessageCreateVisualEffect>();
        // The messages are counted instead of living visuals, since some of these names have no
        // BAM registered. Even NONE sends one.
        ASSERT_EQ(visuals.size(), 1u);
        EXPECT_EQ(visuals[0]->m_visual, CResRef(k.szVisual));
        // PlaySummonVisual takes its point in cells and the message carries world points: cell (7,
        // 9) becomes (112, 108).
        EXPECT_EQ(visuals[0]->m_pos, CPoint(7 * 16, 9 * 12));
        EXPECT_EQ(visuals[0]->m_nHeight, 32);
    }
    // No area: nothing.
    CGameSprite& c = Add();
    ClearMessages();
    CGameEffect::PlaySummonVisual(CResRef("SPMONSUM"), CPoint(1, 1), &c, nullptr);
    EXPECT_TRUE(Effects(c, 271).empty());
    EXPECT_TRUE(Sent<CMessageCreateVisualEffect>().empty());
}

// A creature file that does not exist, and a new creature the object table refuses for good, end
// the summon with one log line and leave no creature behind.
TEST_F(CGameEffectSummonTest, SummonRefusalsEndTheEffect)
{
    for (WORD nId : { 67, 127 }) {
        SCOPED_TRACE(nId);
        CGameSprite& summoner = Summoner(SUMMONED_OWN_EA);
        {
            ErrLogCapture log;
            CGameEffect* p = Make(nId, 0, 2).release();
            // The summon names the absent creature itself, the table summon reaches it through the
            // row of ZZGONE. The log line must name ZZNOCRE either way.
            p->m_resource = CResRef(nId == 67 ? "ZZNOCRE" : "ZZGONE");
            summoner.AddEffect(p, 1, TRUE, TRUE);
            Pass(summoner);
            EXPECT_FALSE(Holds(summoner, p));
            EXPECT_TRUE(Made().empty());
            EXPECT_EQ(EffectLines(log), 1) << log.NewText();
            EXPECT_NE(log.NewText().find("ZZNOCRE"), std::string::npos);
        }
        {
            ErrLogCapture log;
            const size_t nObjects = AllSprites().size();
            // This effect is applied directly and stays owned by the test, so m_done can be read
            // afterwards. The one above went through the carrier's list and could only be looked
            // up.
            std::unique_ptr<CGameEffect> p = Make(nId, 0, 2);
            // With an empty name the table summon uses the table of its second parameter, here 2,
            // whose creature file exists. Only the object table can then refuse.
            p->m_resource = CResRef(nId == 67 ? "ZZHOUND" : "");
            // Queued after the summoner and the effect exist, so that the refusal meets the
            // summoned creature.
            GameObjectArrayInjectAnswers(Game().m_cObjectArray, { CGameObjectArray::BAD_INDEX });
            p->ApplyEffect(&summoner);
            GameObjectArrayResetTestHooks(Game().m_cObjectArray);
            EXPECT_TRUE(p->m_done);
            EXPECT_TRUE(Made().empty());
            // The equal count also shows that no existing creature was lost, which Made would not
            // report.
            EXPECT_EQ(AllSprites().size(), nObjects);
            EXPECT_EQ(EffectLines(log), 1) << log.NewText();
            EXPECT_NE(log.NewText().find("object table"), std::string::npos);
        }
    }
    // A summoner in no area keeps the effect.
    CGameSprite* pAway = m_bed.NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(300, 300));
    ASSERT_NE(pAway, nullptr);
    m_before = AllSprites();
    for (WORD nId : { 67, 127 }) {
        std::unique_ptr<CGameEffect> p = Make(nId, 0, 2);
        p->m_resource = CResRef("ZZHOUND");
        p->ApplyEffect(pAway);
        // An effect that is not done can still act once its carrier has entered an area.
        EXPECT_FALSE(p->m_done);
    }
    EXPECT_TRUE(Made().empty());
}

// The table summon: budget against stat 44, one row per application, the tables of the second
// parameter, allegiance and the party limit.
TEST_F(CGameEffectSummonTest, RandomSummonBudgetTablesAndAllegiance)
{
    // Each creature costs its power of 6, and another is made while some budget is left. 10 leaves
    // 4, then -2: two creatures. 18 leaves 12, 6, 0: three. 20 leaves 14, 8, 2, -4: four. The
    // check comes after the first creature, so budgets 0 and -7 still make one.
    const struct {
        const char* szCase;
        BYTE nSummonerEA;
        INT nSummonedAllies;
        const char* szTable; // "": the second parameter's
        LONG nBudget;
        LONG nParam2;
        size_t nMade;
        // Empty where the row is drawn from ZZTABLE, as either of its creatures may come.
        const char* szCre;
        BYTE nEA;
        BOOL bOnAllies;
        DWORD nValue;
        BOOL bText20969;
    } cases[] = {
        { "budget 0 still makes one", SUMMONED_OWN_EA, 0, "", 0, 0, 1, "ZZHOUND", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "a negative budget too", SUMMONED_OWN_EA, 0, "", -7, 0, 1, "ZZHOUND", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "10 against 6: two", SUMMONED_OWN_EA, 0, "", 10, 0, 2, "ZZHOUND", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "12 is table 0", 2, 0, "", 0, 12, 1, "ZZHOUND", 4, TRUE, 0, FALSE },
        { "2 is its own table", 2, 0, "", 0, 2, 1, "ZZPUP", 4, TRUE, 0, FALSE },
        { "7 inverts for the party", 2, 0, "", 0, 7, 1, "ZZPUP", 255, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "7 inverts a named table too", 2, 0, "ZZTABLE", 0, 7, 1, "", 255, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "7 from a hostile carrier: allies", 255, 0, "", 0, 7, 1, "ZZPUP", 4, TRUE, 0, FALSE },
        { "2 from a hostile carrier: enemies", 255, 0, "", 0, 2, 1, "ZZPUP", 255, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "EA 128 keeps the own EA for 2", SUMMONED_OWN_EA, 0, "", 0, 2, 1, "ZZPUP", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "EA 128 keeps the own EA for 7", SUMMONED_OWN_EA, 0, "", 0, 7, 1, "ZZPUP", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "one row per application", SUMMONED_OWN_EA, 0, "ZZTABLE", 20, 0, 4, "", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
        { "four allies and three to make: one", 2, 4, "", 18, 0, 1, "ZZHOUND", 4, TRUE, 0, TRUE },
        { "five allies: none", 2, 5, "", 18, 0, 0, "", 0, FALSE, 0, TRUE },
        { "no limit outside the party", SUMMONED_OWN_EA, 5, "", 18, 0, 3, "ZZHOUND", SUMMONED_OWN_EA, FALSE, SUMMONED_FILE_VALUE, FALSE },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.szCase);
        Game().m_lstAllies.RemoveAll();
        // The party limit is checked for each creature, not once for the effect. With four allies
        // and a budget for three, the first becomes the fifth ally and the second is refused with
        // text 20969.
        Allies(k.nSummonedAllies, 6);
        CGameSprite& summoner = Summoner(k.nSummonerEA);
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(Game());
        ClearMessages();
        CGameEffect* p = Make(127, k.nBudget, k.nParam2).release();
        p->m_resource = CResRef(k.szTable);
        p->m_resource2 = CResRef("SPANISUM");
        p->m_targetX = 300;
        p->m_targetY = 240;
        summoner.AddEffect(p, 1, TRUE, TRUE);
        Pass(summoner);
        EXPECT_FALSE(Holds(summoner, p)) << "the effect acts once";
        const std::vector<CGameSprite*> made = Made();
        ASSERT_EQ(made.size(), k.nMade);
        EXPECT_EQ(Shown(20969), k.bText20969);
        // The sound plays unless the limit stopped the first creature.
        EXPECT_EQ(Sent<CMessagePlaySound>().size(), k.nMade > 0 ? 1u : 0u);
        // Each creature gets its own visual, while the sound above plays once for the whole
        // application.
        EXPECT_EQ(Visuals("SPANISUM"), static_cast<INT>(k.nMade));
        const std::vector<CMessageSetTrigger*> triggers = Sent<CMessageSetTrigger>();
        EXPECT_EQ(static_cast<size_t>(std::count_if(triggers.begin(), triggers.end(),
                      [](CMessageSetTrigger* p) { return p->m_trigger.m_triggerID == 151; })),
            k.nMade);
        for (CGameSprite* c : made) {
            EXPECT_EQ(c->GetResRef(), made[0]->GetResRef()) << "one row";
            if (*k.szCre != 0) {
                EXPECT_EQ(c->GetResRef(), CResRef(k.szCre));
            }
            EXPECT_EQ(c->m_typeAI.m_ea, k.nEA);
            EXPECT_EQ(c->m_typeAIPersistent.m_ea, k.nEA);
            EXPECT_EQ(OnAllies(*c), k.bOnAllies);
            EXPECT_EQ(c->m_baseStats.m_xpValue, k.nValue);
            EXPECT_TRUE(Effects(*c, 68).empty()) << "a permanent summon";
        }
    }
}

// A row whose creature takes nothing from the budget stops after 20 creatures (one log line); a
// timed table summon gives each creature an end timer.
TEST_F(CGameEffectSummonTest, RandomSummonBoundAndEndTimers)
{
    CGameSprite& summoner = Summoner(SUMMONED_OWN_EA);
    {
        ErrLogCapture log;
        // A budget of 5 less a power of 0 stays at 5, so only the bound on the number of passes
        // ends the loop.
        CGameEffect* p = Make(127, 5, 0).release();
        p->m_resource = CResRef("ZZZEROS");
        summoner.AddEffect(p, 1, TRUE, TRUE);
        Pass(summoner);
        EXPECT_FALSE(Holds(summoner, p));
        EXPECT_EQ(Made().size(), static_cast<size_t>(CGameEffectRandomSummon::MAX_PASSES));
        EXPECT_EQ(EffectLines(log), 1) << log.NewText();
        EXPECT_NE(log.NewText().find("20 passes"), std::string::npos);
    }
    // The budget of 10 makes two creatures, and 10 s at 15 ticks each give the 150 ticks expected
    // of both timers.
    Summon(summoner, 127, "", 10, 0, "NONE", CGameEffect::TIMING_DURATION, 10);
    const std::vector<CGameSprite*> made = Made();
    ASSERT_EQ(made.size(), 2u);
    for (CGameSprite* c : made) {
        const std::vector<CGameEffect*> timers = Effects(*c, 68);
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0]->m_duration, Now() + 150);
    }
}

// The unsummon: who vanishes, with which flash, and when.
TEST_F(CGameEffectSummonTest, UnsummonCases)
{
    // The party member's row shows that the parts are independent: the effect is used up and its
    // text is sent, yet there is no flash and the member stays.
    const struct {
        const char* szCase;
        BOOL bMember;
        const char* szVisual;
        LONG nParam1;
        BOOL bGone;
        const char* szFlash;
        size_t nTexts;
    } cases[] = {
        { "the default flash with its text", FALSE, "", 1, TRUE, "SPGFLSH1", 1 },
        { "a flash of its own", FALSE, "SPPORTAL", 1, TRUE, "SPPORTAL", 1 },
        { "no text for parameter 0", FALSE, "", 0, TRUE, "SPGFLSH1", 0 },
        { "a party member stays", TRUE, "", 1, FALSE, "SPGFLSH1", 1 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.szCase);
        // A new creature for each case, since the unsummon marks the one it acts on for removal.
        CGameSprite& c = k.bMember ? AddMember() : Add();
        ClearMessages();
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(Game());
        CGameEffect* p = Make(68, k.nParam1, 0).release();
        p->m_resource = CResRef(k.szVisual);
        c.AddEffect(p, 1, TRUE, TRUE);
        Pass(c);
        EXPECT_FALSE(Holds(c, p));
        EXPECT_EQ(c.m_bRemoveFromArea, k.bGone);
        EXPECT_EQ(Visuals(k.szFlash), k.bGone ? 1 : 0);
        EXPECT_EQ(Sent<CMessageCreateVisualEffect>().size(), k.bGone ? 1u : 0u);
        EXPECT_EQ(Sent<CMessageDisplayTextRef>().size(), k.nTexts);
    }
    // Between areas the effect waits, and acts in the first pass that finds the creature in one.
    CGameSprite* pAway = m_bed.NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(300, 300));
    ASSERT_NE(pAway, nullptr);
    // The test keeps the effect and applies it by hand twice, so the same object is seen waiting
    // first and acting later.
    std::unique_ptr<CGameEffect> timer = Make(68, 1, 0);
    timer->ApplyEffect(pAway);
    EXPECT_FALSE(timer->m_done);
    EXPECT_FALSE(pAway->m_bRemoveFromArea);
    // Entering an area is the only change between the two applications, so it alone accounts for
    // the different result.
    pAway->AddToArea(&m_bed.Area(), CPoint(300, 300), 0, CGameObject::LIST_FRONT);
    timer->ApplyEffect(pAway);
    EXPECT_TRUE(timer->m_done);
    EXPECT_TRUE(pAway->m_bRemoveFromArea);
}
