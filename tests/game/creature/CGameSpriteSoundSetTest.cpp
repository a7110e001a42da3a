// CGameSprite: what creatures say. Each line of a sound set is a talk-table line with a sound of
// its own name, so the voice a creature loads names the entry it chose.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"
#include "SoundSetLines.h"

namespace {

constexpr WORD SOUNDSET_ANIMATION = 0x7F01;

// The sound of entry n: "ZZSND<n>".
std::string EntrySound(int n) { return "ZZSND" + std::to_string(n); }

class CGameSpriteSoundSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 0; n < CGameSprite::NUM_SOUND_SET; n++) {
            m_bed.Set().Record(EntrySound(n), "WAV", CreatureTestBed::SilentWave());
        }
        m_bed.Set().Record("ZZPA", "WAV", CreatureTestBed::SilentWave());
        m_bed.Build();
        m_pLines = std::make_unique<SoundSetLines>();
        for (int n = 0; n < CGameSprite::NUM_SOUND_SET; n++) {
            m_aLines[n] = m_pLines->Add("line " + std::to_string(n), EntrySound(n));
        }
        m_bed.Game().m_cOptions.m_nCommandSoundsFrequency = 3;
        m_bed.Game().m_cOptions.m_nSelectionSoundsFrequency = 3;
    }
    void TearDown() override { m_pLines.reset(); }

    // A creature in the area (EA 128) whose sound set holds the entries listed.
    CGameSprite* Speaker(const std::vector<int>& aEntries, WORD nAnimation = SOUNDSET_ANIMATION)
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(SOUNDSET_ANIMATION), CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        if (p == nullptr) {
            return nullptr;
        }
        // The animation id the speaking rules read (the figure stays the test bed's).
        p->m_baseStats.m_animationType = nAnimation;
        for (STRREF& strref : p->m_baseStats.m_soundSet) {
            strref = STRREF_NOSTRREF;
        }
        for (int n : aEntries) {
            p->m_baseStats.m_soundSet[n] = m_aLines[n];
        }
        p->CacheSoundSetTexts();
        return p;
    }
    // The entry whose sound the creature's voice holds now (-1 for none), and forgets it.
    static int Said(CGameSprite& c)
    {
        const std::string sName = static_cast<const char*>(c.m_sndVoice.m_cResRef.GetResRef().GetResRefStr());
        c.m_sndVoice.Stop();
        c.m_sndVoice.m_cResRef.SetResRef(CResRef(""), FALSE, FALSE);
        if (sName.rfind("ZZSND", 0) != 0) {
            return sName.empty() ? -1 : -2;
        }
        return std::stoi(sName.substr(5));
    }
    static std::vector<int> Range(int nFirst, int nCount)
    {
        std::vector<int> a;
        for (int n = nFirst; n < nFirst + nCount; n++) {
            a.push_back(n);
        }
        return a;
    }

    CreatureTestBed m_bed;
    std::unique_ptr<SoundSetLines> m_pLines;
    STRREF m_aLines[CGameSprite::NUM_SOUND_SET] = {};
};

} // namespace

// The runs of the sound types: the selection lines in turn up to the first empty entry, the order
// acknowledgements (nine ordinary ones in turn, then the two special ones, then again from 32),
// the greeting falling back to the selection lines, the twenty entries of type 30, a type with no
// usable entry, and the sound types outside 1 to 44.
TEST_F(CGameSpriteSoundSetTest, RunsAndTurns)
{
    struct SCase {
        const char* szCase;
        std::vector<int> aEntries;
        BYTE nType;
        std::vector<int> aSaid; // one call each
    } cases[] = {
        { "selection in turn, the run ends at the first empty entry", { 26, 27, 28, 30 }, 20, { 26, 27, 28, 26, 27 } },
        { "acknowledgements: nine in turn, the special ones, again", Range(32, 7), 22,
            { 32, 33, 34, 35, 36, 37, 38, 32, 33, 63, 64, 32 } },
        { "greeting without entry 0: the selection lines in turn", { 26, 27 }, 1, { 26, 27, 26 } },
        { "greeting with entry 0", { 0, 26 }, 1, { 0, 0 } },
        { "type 30 takes twenty entries", { 74 }, 30, { -1 } },
        { "a type with no usable entry says nothing", { 2 }, 2, { -1 } },
        { "a feedback comment", { 65 }, 37, { 65 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        std::vector<int> aEntries = c.aEntries;
        if (c.nType == 22) {
            aEntries.push_back(63);
            aEntries.push_back(64);
        }
        CGameSprite* p = Speaker(aEntries);
        ASSERT_NE(p, nullptr);
        std::vector<int> aSaid;
        for (size_t i = 0; i < c.aSaid.size(); i++) {
            p->PlaySoundSet(c.nType, TRUE, TRUE, FALSE);
            aSaid.push_back(Said(*p));
        }
        EXPECT_EQ(aSaid, c.aSaid);
    }
    // Type 30's twenty entries: with all of 55 to 74 one of them is said.
    CGameSprite* pMany = Speaker(Range(55, 20));
    for (int i = 0; i < 20; i++) {
        pMany->PlaySoundSet(30, TRUE, FALSE, FALSE);
        const int n = Said(*pMany);
        EXPECT_GE(n, 55);
        EXPECT_LE(n, 74);
    }
    // Outside 1 to 44: nothing, one log line each.
    CGameSprite* pAll = Speaker(Range(0, CGameSprite::NUM_SOUND_SET));
    for (BYTE nType : { 0, 45, 255 }) {
        ErrLogCapture log;
        pAll->PlaySoundSet(nType, TRUE, TRUE, TRUE);
        EXPECT_EQ(Said(*pAll), -1) << int(nType);
        EXPECT_EQ(log.NewLines(), 1) << int(nType);
    }
}

// Who may speak, and the options that hold lines back: a sleeping creature only with an animation
// of 0x4400 to 0x4FFF, a dead one only its dying line, a silenced or interrupted one never; the
// selection line by its frequency (1: only when forced), the acknowledgement with frequency 2 only
// after a selection; the hurt line once until its wait ends.
TEST_F(CGameSpriteSoundSetTest, WhoMaySpeakAndWhen)
{
    struct SCase {
        const char* szCase;
        WORD nAnimation;
        DWORD dwState;
        BYTE bInterruptible;
        BYTE nType;
        BOOL bForce;
        DWORD nSelectionFrequency;
        DWORD nCommandFrequency;
        BOOL bJustSelected;
        int nSaid;
    } cases[] = {
        { "awake", SOUNDSET_ANIMATION, 0, 1, 20, FALSE, 3, 3, FALSE, 26 },
        { "asleep", SOUNDSET_ANIMATION, 0x1, 1, 20, FALSE, 3, 3, FALSE, -1 },
        { "asleep with an animation that speaks in its sleep", 0x4410, 0x1, 1, 20, FALSE, 3, 3, FALSE, 26 },
        { "dead: no selection line", SOUNDSET_ANIMATION, 0x800, 1, 20, FALSE, 3, 3, FALSE, -1 },
        { "dead: the dying line", SOUNDSET_ANIMATION, 0x800, 1, 13, FALSE, 3, 3, FALSE, 19 },
        { "silenced", SOUNDSET_ANIMATION, 0x1000, 1, 20, FALSE, 3, 3, FALSE, -1 },
        { "not interruptible", SOUNDSET_ANIMATION, 0, 0, 20, TRUE, 3, 3, FALSE, -1 },
        { "selection frequency 1", SOUNDSET_ANIMATION, 0, 1, 20, FALSE, 1, 3, FALSE, -1 },
        { "selection frequency 1, forced (a right click)", SOUNDSET_ANIMATION, 0, 1, 20, TRUE, 1, 3, FALSE, 26 },
        { "command frequency 2, not just selected", SOUNDSET_ANIMATION, 0, 1, 22, FALSE, 3, 2, FALSE, -1 },
        { "command frequency 2, just selected", SOUNDSET_ANIMATION, 0, 1, 22, FALSE, 3, 2, TRUE, 32 },
        { "command frequency 1, forced", SOUNDSET_ANIMATION, 0, 1, 22, TRUE, 3, 1, FALSE, 32 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Speaker({ 19, 26, 32 }, c.nAnimation);
        ASSERT_NE(p, nullptr);
        p->m_derivedStats.m_generalState = c.dwState;
        p->m_tempStats.m_generalState = c.dwState;
        p->m_bInterruptible = c.bInterruptible;
        p->m_bJustSelected = c.bJustSelected;
        m_bed.Game().m_cOptions.m_nSelectionSoundsFrequency = c.nSelectionFrequency;
        m_bed.Game().m_cOptions.m_nCommandSoundsFrequency = c.nCommandFrequency;
        p->PlaySoundSet(c.nType, TRUE, FALSE, c.bForce);
        EXPECT_EQ(Said(*p), c.nSaid);
        if (c.nType == 22) {
            // A second order after the selection is not acknowledged with frequency 2.
            p->PlaySoundSet(c.nType, TRUE, FALSE, c.bForce);
            EXPECT_EQ(Said(*p), c.nCommandFrequency == 2 ? -1 : c.nSaid);
        }
    }
    m_bed.Game().m_cOptions.m_nSelectionSoundsFrequency = 3;
    m_bed.Game().m_cOptions.m_nCommandSoundsFrequency = 3;

    // The muted state answers with the reason.
    CGameSprite* pMuted = Speaker({ 26 });
    pMuted->m_derivedStats.m_generalState = 0x2000;
    STRREF nError = 0;
    EXPECT_FALSE(pMuted->CanPlaySoundSet(FALSE, &nError));
    EXPECT_EQ(nError, 29725u);
    pMuted->m_derivedStats.m_generalState = 0;
    EXPECT_TRUE(pMuted->CanPlaySoundSet(FALSE, &nError));
    EXPECT_EQ(nError, STRREF_NOSTRREF);

    // While time is stopped only the one who stopped it and the creatures it does not hold (stat
    // 197 set) speak; the others stand frozen and silent.
    struct STimeCase {
        const char* szCase;
        LONG nFreezeTicks;
        BOOL bStopper;
        DWORD nStat197;
        int nSaid;
    } timeCases[] = {
        { "time runs", 0, FALSE, 0, 26 },
        { "held by the stop", 40, FALSE, 0, -1 },
        { "not held by the stop", 40, FALSE, 1, 26 },
        { "the one who stopped it", 40, TRUE, 0, 26 },
    };
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    for (const STimeCase& c : timeCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Speaker({ 26 });
        ASSERT_NE(p, nullptr);
        p->m_derivedStats.m_nStat197 = c.nStat197;
        p->m_tempStats.m_nStat197 = c.nStat197;
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = c.nFreezeTicks;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = c.bStopper ? p->m_id : -1;
        EXPECT_EQ(p->CanPlaySoundSet(FALSE, nullptr), c.nSaid >= 0);
        p->PlaySoundSet(20, TRUE, FALSE, TRUE);
        EXPECT_EQ(Said(*p), c.nSaid);
    }
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;

    // The hurt line (type 11) waits 90 updates after it was said.
    CGameSprite* pHurt = Speaker({ 14 });
    pHurt->PlaySoundSet(11, TRUE, FALSE, FALSE);
    EXPECT_EQ(Said(*pHurt), 14);
    EXPECT_EQ(pHurt->m_nBattleCryTime, 90);
    pHurt->PlaySoundSet(11, TRUE, FALSE, FALSE);
    EXPECT_EQ(Said(*pHurt), -1);
    pHurt->m_nBattleCryTime = 0;
    pHurt->PlaySoundSet(11, TRUE, FALSE, FALSE);
    EXPECT_EQ(Said(*pHurt), 14);
}

// A player character's custom sounds: the "CSOUND" suffix after the prefix; a "!" suffix only when
// the file exists (a missing one keeps the talk table's line, with one log line); "*" ends a run.
// ChooseSoundSetIndex picks as PlaySoundSet does, with the same counters.
TEST_F(CGameSpriteSoundSetTest, CustomSoundsAndChoosing)
{
    const char* szCsound = "2DA V1.0\n*\n RESREF\n"
                           "0 *\n1 *\n2 *\n3 *\n4 *\n5 *\n6 *\n7 *\n8 *\n9 *\n10 *\n11 *\n12 *\n13 *\n14 *\n"
                           "15 *\n16 *\n17 *\n18 *\n19 *\n20 *\n21 *\n22 *\n23 *\n24 *\n25 *\n26 A\n27 !B\n28 *\n";
    m_bed.Game().m_ruleTables.m_tCSOUND.Parse(szCsound, static_cast<int>(std::strlen(szCsound)), FALSE);
    CGameSprite* p = Speaker({ 1, 26, 27, 28, 29 });
    ASSERT_NE(p, nullptr);
    p->m_resRefSoundPrefix = CResRef("ZZP");
    ErrLogCapture log;
    // Entry 26: ZZPA; entry 27: ZZPB is missing, the line's own sound stays; the run ends at 28.
    std::vector<std::string> aSaid;
    for (int i = 0; i < 3; i++) {
        p->PlaySoundSet(20, TRUE, FALSE, FALSE);
        aSaid.push_back(static_cast<const char*>(p->m_sndVoice.m_cResRef.GetResRef().GetResRefStr()));
        Said(*p);
    }
    EXPECT_EQ(aSaid, (std::vector<std::string> { "ZZPA", EntrySound(27), "ZZPA" }));
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("ZZPB"), std::string::npos);
    // Row 1 is "*": the custom set has no morale line.
    p->PlaySoundSet(2, TRUE, FALSE, TRUE);
    EXPECT_EQ(Said(*p), -1);
    EXPECT_EQ(p->CountSoundSetEntries(26, 6), 2);
    EXPECT_EQ(p->CountSoundSetEntries(1, 1), 0);

    // Choosing without playing: the same turns, no sound.
    CGameSprite* pChooser = Speaker(Range(26, 3));
    EXPECT_EQ(pChooser->ChooseSoundSetIndex(20), 26);
    EXPECT_EQ(pChooser->ChooseSoundSetIndex(20), 27);
    pChooser->PlaySoundSet(20, TRUE, FALSE, TRUE);
    EXPECT_EQ(Said(*pChooser), 28);
    EXPECT_EQ(pChooser->ChooseSoundSetIndex(2), 1); // no usable entry: the run's first
    EXPECT_EQ(Said(*pChooser), -1);
    EXPECT_EQ(pChooser->GetSoundSetLength(100), 0);
    EXPECT_EQ(pChooser->GetSoundSetLength(-1), 0);
}

// An empty entry, -1 or 0, is an empty line: neither the talk table's first text (reference 0)
// nor a sound, whether fetched, pre-fetched or said as an order acknowledgement with no usable
// entry of its own.
TEST_F(CGameSpriteSoundSetTest, EmptyEntriesAreEmptyLines)
{
    m_pLines->AddAt(0, "the talk table's first text", EntrySound(0));
    for (STRREF nEmpty : { STRREF(0), STRREF_NOSTRREF }) {
        SCOPED_TRACE(static_cast<int>(nEmpty));
        CGameSprite* p = Speaker({});
        ASSERT_NE(p, nullptr);
        for (STRREF& strref : p->m_baseStats.m_soundSet) {
            strref = nEmpty;
        }
        p->CacheSoundSetTexts();
        for (INT nIndex : { 18, 26, 32, 63 }) {
            STR_RES line;
            p->FetchSoundSetLine(nIndex, line, FALSE);
            EXPECT_TRUE(line.szText.IsEmpty()) << nIndex;
            EXPECT_TRUE(line.GetSoundName().IsEmpty()) << nIndex;
            EXPECT_TRUE(p->m_soundSet[nIndex].szText.IsEmpty()) << nIndex;
        }
        EXPECT_EQ(p->CountSoundSetEntries(32, 7), 0);
        p->PlaySoundSet(22, TRUE, TRUE, TRUE);
        EXPECT_EQ(Said(*p), -1);
        EXPECT_EQ(p->m_nTalkingTicks, 0);
    }
}
