// CGameEffectList: passes with the position protocol (effects that append, remove or run another
// pass while they run), the removal and dispel operations, and the list as records.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEffWriter.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// A permanent effect named by a letter that logs each run and may act while it runs.
class ListTestEffect : public CGameEffect {
public:
    // The log is borrowed, not owned: ApplyEffect and OnRemove both write through pLog, so the
    // string must outlive the effect. Without an action the effect only logs its letter.
    ListTestEffect(char cName, std::string* pLog, std::function<BOOL(ListTestEffect&, CGameSprite*)> action = {})
        : m_cName(cName)
        , m_pLog(pLog)
        , m_action(std::move(action))
    {
        // All test effects share id 23 unless a test overwrites it, so a removal by type can
        // single one out only after its id has been changed.
        m_effectId = 23;
        m_timing = TIMING_PERMANENT;
    }
    BOOL ApplyEffect(CGameSprite* pSprite) override
    {
        *m_pLog += m_cName;
        // The action's answer becomes the effect's own answer to the pass; a FALSE stops the
        // effects behind it from running. The letter is logged first, so it shows up before
        // anything the action causes.
        return m_action ? m_action(*this, pSprite) : TRUE;
    }
    // A removal logs the same "-" for each effect, so the log tells when and how many went, and
    // Names() tells which ones are left.
    void OnRemove(CGameSprite* /*pSprite*/) override { *m_pLog += '-'; }
    char m_cName;
    std::string* m_pLog;
    std::function<BOOL(ListTestEffect&, CGameSprite*)> m_action;
};

// Each test builds its own list, separate from the lists the creature carries, and passes the
// creature only as the target. The checks compare two strings: the log of runs and removals, and
// the letters still in the list.
class CGameEffectListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An EFF resource holding an effect of id 30 with second parameter 4.
        CEffWriter::SEffectBlock block;
        block.effectId = 30;
        block.param2 = 4;
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CEffWriter::WriteFile(block, out, sError, "EFF V2.0")) << sError;
        // The record has to be in the set before Build. RemovalLooksIntoEffectFiles refers to it
        // by the name FXFILE and relies on the id 30 and second parameter 4 written above.
        m_bed.Set().ArchiveRecord("FXFILE", 1016, out.Buffer());
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(200, 200));
        ASSERT_NE(m_pSprite, nullptr);
        // The tests on end times count from this clock value: a duration of 1010 ends 10 ticks
        // from now, one of 990 is already over.
        m_bed.Game().m_worldTime.m_gameTime = 1000;
        // Taken after the creature exists, so effects made along with it belong to the baseline
        // and TearDown measures only what the test itself created.
        m_nEffects = CGameEffect::GetInstanceCount();
    }
    void TearDown() override
    {
        // Emptying the list deletes its effects, so the instance count must be back at the
        // baseline; a higher count means an effect was taken out or read in without being deleted.
        // It also has to happen here because m_log is declared after m_list and is therefore
        // destroyed before it.
        m_list.ClearAll();
        EXPECT_EQ(CGameEffect::GetInstanceCount(), m_nEffects);
    }
    ListTestEffect* Add(char cName, std::function<BOOL(ListTestEffect&, CGameSprite*)> action = {})
    {
        // The list owns the effect from AddTail on. The returned pointer serves to adjust fields
        // right after adding and is dead once the list removes the effect.
        auto* p = new ListTestEffect(cName, &m_log, std::move(action));
        m_list.AddTail(p);
        return p;
    }
    std::string Names()
    {
        std::string s;
        POSITION pos = m_list.GetHeadPosition();
        while (pos != nullptr) {
            // The cast holds only while the list contains nothing but ListTestEffect objects;
            // lists filled by Unmarshal or CreateEffect must not be read this way.
            s += static_cast<ListTestEffect*>(m_list.GetNext(pos))->m_cName;
        }
        return s;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
    CGameEffectList m_list;
    std::string m_log;
    LONG m_nEffects = 0;
};

// What the running effect does to its own list, and the runs and removals ("-") that follow.
struct ProtocolRow {
    const char* szCase;
    int nActor; // index of the acting effect among a, b, c
    int nAction; // 0 append d, 1 remove the next effect, 2 dispel own list, 3 remove everything,
                 // 4 remove all of its source, 5 a nested pass that ends the actor
    const char* szFirstPass;
    const char* szLeft;
    const char* szSecondPass;
};

} // namespace

TEST_F(CGameEffectListTest, ThePositionProtocol)
{
    // An effect appended by a or b's turn is still reached in the same pass, but one appended
    // while the last effect runs waits: with c as actor the first log is "abc" and d first runs in
    // the second pass.
    const ProtocolRow rows[] = {
        { "append during the first", 0, 0, "abcd", "abcd", "abcd" },
        { "append during the last", 2, 0, "abc", "abcd", "abcd" },
        { "remove the next", 0, 1, "a-c", "ac", "ac" },
        { "remove the next of the middle", 1, 1, "ab-", "ab", "ab" },
        { "dispel own list", 1, 2, "ab--", "b", "b" },
        { "remove everything", 1, 3, "ab--", "b", "b" },
        { "remove all of the source", 0, 4, "a--", "a", "a" },
        { "a nested pass", 1, 5, "ababc-", "ac", "ac" },
    };
    for (const ProtocolRow& row : rows) {
        SCOPED_TRACE(row.szCase);
        m_list.ClearAll();
        m_log.clear();
        CGameEffectList* pList = &m_list;
        std::string* pLog = &m_log;
        // The action keeps a reference to the current row, so it may run only within this turn of
        // the loop. The next turn starts with ClearAll, which drops the old effects before any
        // pass can run them.
        auto action = [&, pList, pLog](ListTestEffect& self, CGameSprite* pSprite) -> BOOL {
            // The mark must be set before the action starts. In action 5 the nested pass runs the
            // actor again, which would recurse without end, and the second pass would otherwise
            // append or remove once more.
            if (self.m_param1 != 0) {
                return TRUE;
            }
            self.m_param1 = 1; // act once
            switch (row.nAction) {
            case 0:
                pList->AddTail(new ListTestEffect('d', pLog));
                break;
            case 1: {
                // While a pass runs, GetPosCurrent gives the position of the running effect.
                // GetNext returns that effect and moves pos on, so afterwards pos names the
                // following one, or is null when the actor is last.
                POSITION pos = pList->GetPosCurrent();
                pList->GetNext(pos);
                if (pos != nullptr) {
                    auto* pNext = static_cast<ListTestEffect*>(pList->GetAt(pos));
                    // The unique id limits the removal to this one effect; with the shared id 23
                    // the others would match as well. For actor a, b goes before its turn and the
                    // log reads "a-c".
                    pNext->m_effectId = 99;
                    pList->RemoveAllOfType(pSprite, 99, pList->GetPosCurrent());
                }
                break;
            }
            case 2:
                // The position passed in is spared, so b survives its own dispel while a and c go.
                // The second FALSE switches the roll off; with it on, a roll of 0 would dispel
                // nothing.
                pList->DispelEffects(pSprite, pList->GetPosCurrent(), FALSE, FALSE, 0, 0);
                break;
            case 3:
                pList->RemoveAllEffects(pSprite, pList->GetPosCurrent(), FALSE, FALSE, 0, 0);
                break;
            case 4:
                pList->RemoveAllOfSource(pSprite, pList->GetPosCurrent(), CResRef());
                break;
            case 5:
                // The finished actor is not taken out at once: the nested pass runs a, b and c and
                // the single "-" comes after them. The expected log "ababc-" is the outer "ab"
                // followed by that; c is not run a second time by the outer pass.
                self.m_done = TRUE;
                self.m_forceRepass = TRUE;
                pList->Process(pSprite);
                break;
            }
            return TRUE;
        };
        const char names[] = "abc";
        for (int n = 0; n < 3; n++) {
            if (n == row.nActor) {
                Add(names[n], action);
            } else {
                Add(names[n]);
            }
        }
        EXPECT_TRUE(m_list.Process(m_pSprite));
        EXPECT_EQ(m_log, row.szFirstPass);
        EXPECT_EQ(Names(), row.szLeft);
        // Outside a pass there is no current effect. A position left over here could point to an
        // effect that was removed during the pass.
        EXPECT_EQ(m_list.GetPosCurrent(), nullptr);
        if (row.nAction == 5) {
            EXPECT_TRUE(m_list.m_repass) << "the outer pass read the repass flag of the effect it ran";
        }
        m_log.clear();
        m_list.Process(m_pSprite);
        // Every actor has already acted, so this pass shows the plain order of the remaining list,
        // with no further removals.
        EXPECT_EQ(m_log, std::string(row.szSecondPass));
    }
}

// A FALSE answer stops the runs of the pass, not the removal of finished effects; an inactive
// creature runs only effect 212; an empty list answers TRUE.
TEST_F(CGameEffectListTest, PassResultsAndInactiveCreatures)
{
    EXPECT_TRUE(m_list.Process(m_pSprite));
    EXPECT_FALSE(m_list.m_repass);
    EXPECT_FALSE(m_list.HasEffectType(23));
    // The pointer starts as a non-null dummy that is never read, to show that Marshal itself sets
    // it to null when there is nothing to write.
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(m_list.Marshal(&pData, FALSE, FALSE), 0);
    EXPECT_EQ(pData, nullptr);

    Add('a', [](ListTestEffect&, CGameSprite*) { return FALSE; });
    Add('b');
    Add('c')->m_done = TRUE;
    EXPECT_FALSE(m_list.Process(m_pSprite));
    // a answers FALSE, so b gets no run, yet the finished c is still removed: one letter and one
    // "-".
    EXPECT_EQ(m_log, "a-");
    EXPECT_EQ(Names(), "ab");

    m_list.ClearAll();
    m_log.clear();
    Add('a');
    Add('b')->m_effectId = 212;
    Add('c')->m_done = TRUE;
    m_pSprite->m_bActive = FALSE;
    m_list.Process(m_pSprite);
    m_pSprite->m_bActive = TRUE;
    // With the creature inactive only b, the one with id 212, runs. The finished c also stays in
    // the list, unlike in the active pass above.
    EXPECT_EQ(m_log, "b");
    EXPECT_EQ(Names(), "abc");
}

// Dispel and remove-all rolls against caster levels, with the dispellable flag and timing 9.
TEST_F(CGameEffectListTest, DispelThresholds)
{
    struct Row {
        const char* szCase;
        BOOL bDispel; // DispelEffects, else RemoveAllEffects
        BYTE nRoll;
        LONG nEffectLevel;
        BYTE nLevel;
        DWORD nTiming;
        BOOL bGoes;
    };
    // The roll must exceed the threshold: at equal levels 51 removes and 50 does not. For effect
    // level 3 against 5 the threshold is 50 - 2 * 5 = 40, so 41 is enough. At 1 against 20 it is
    // 50 - 19 * 5 = -45, which lets RemoveAllEffects succeed with a roll of 0, whereas
    // DispelEffects treats 0 as a failure whatever the levels.
    const Row rows[] = {
        { "roll 0 never dispels", TRUE, 0, 1, 20, 1, FALSE },
        { "roll 100 always dispels", TRUE, 100, 30, 1, 1, TRUE },
        { "levels 10 and 5: threshold 145", TRUE, 99, 10, 5, 1, FALSE },
        { "equal levels: threshold 50", TRUE, 51, 5, 5, 1, TRUE },
        { "equal levels, roll 50", TRUE, 50, 5, 5, 1, FALSE },
        { "lower effect level: 50 - 5 per level", TRUE, 41, 3, 5, 1, TRUE },
        { "timing 9 is dispelled", TRUE, 100, 1, 1, 9, TRUE },
        { "remove all, roll 51", FALSE, 51, 5, 5, 1, TRUE },
        { "remove all, roll 50", FALSE, 50, 5, 5, 1, FALSE },
        { "remove all, roll 0 at a much higher level", FALSE, 0, 1, 20, 1, TRUE },
        { "remove all keeps timing 9", FALSE, 200, 1, 1, 9, FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        for (BOOL bDispellableOnly : { FALSE, TRUE }) {
            m_list.ClearAll();
            ListTestEffect* p = Add('a');
            p->m_casterLevel = row.nEffectLevel;
            p->m_timing = row.nTiming;
            ListTestEffect* pMarked = Add('b');
            pMarked->m_casterLevel = row.nEffectLevel;
            pMarked->m_timing = row.nTiming;
            // The two effects differ only in this flag bit, which marks b as dispellable; a must
            // therefore survive whenever only dispellable effects are asked for.
            pMarked->m_effectFlags = 1;
            if (row.bDispel) {
                // No pass is running, so there is no position to spare, and the TRUE makes the
                // roll and the level count.
                m_list.DispelEffects(m_pSprite, nullptr, bDispellableOnly, TRUE, row.nRoll, row.nLevel);
            } else {
                m_list.RemoveAllEffects(m_pSprite, nullptr, bDispellableOnly, TRUE, row.nRoll, row.nLevel);
            }
            // A successful roll leaves a when only dispellable effects may go and nothing
            // otherwise; a failed one leaves both.
            std::string sLeft = row.bGoes ? (bDispellableOnly ? "a" : "") : "ab";
            EXPECT_EQ(Names(), sLeft) << (bDispellableOnly ? "dispellable only" : "all");
        }
    }
}

// Removal by type, by school and by the strongest source of a school.
TEST_F(CGameEffectListTest, RemovalByTypeAndSchool)
{
    // Sets every field the removals select by. Only c carries a resource name, so a removal by
    // "RES" can hit it alone.
    auto make = [&](char c, WORD id, LONG param2, DWORD school, DWORD power, const char* szSource, DWORD timing) {
        ListTestEffect* p = Add(c);
        p->m_effectId = id;
        p->m_param2 = param2;
        p->m_school = school;
        p->m_power = power;
        p->m_sourceType = 1;
        p->m_sourceResource = CResRef(szSource);
        p->m_timing = timing;
        p->m_resource = CResRef(c == 'c' ? "RES" : "");
    };
    auto fill = [&]() {
        m_list.ClearAll();
        make('a', 5, 1, 2, 3, "SPA", 1);
        make('b', 5, 2, 2, 5, "SPB", 1);
        make('c', 5, 1, 2, 5, "SPB", 9);
        make('d', 112, 0, 2, 1, "SPB", 1);
        make('e', 6, 0, 3, 9, "SPC", 1);
    };
    fill();
    // A second parameter of -1 matches any value. The final TRUE spares timing 9, so c stays
    // although it has id 5; the next call leaves that argument out and removes c along with a.
    m_list.RemoveAllOfType(m_pSprite, 5, nullptr, -1, CResRef(), TRUE);
    EXPECT_EQ(Names(), "cde");
    fill();
    m_list.RemoveAllOfType(m_pSprite, 5, nullptr, 1, CResRef());
    EXPECT_EQ(Names(), "bde");
    fill();
    m_list.RemoveAllOfType(m_pSprite, 5, nullptr, -1, CResRef("RES"));
    EXPECT_EQ(Names(), "abde");
    fill();
    // Only the first match in list order goes, here a, although b and c have the same id. The
    // answer tells whether anything was found.
    EXPECT_TRUE(m_list.RemoveOneOfType(m_pSprite, 5, nullptr, -1, CResRef()));
    EXPECT_EQ(Names(), "bcde");
    EXPECT_FALSE(m_list.RemoveOneOfType(m_pSprite, 7, nullptr, -1, CResRef()));

    BOOL bRemoved = FALSE;
    fill();
    EXPECT_TRUE(m_list.RemoveAllOfSchool(m_pSprite, 2, nullptr, 4, &bRemoved));
    EXPECT_TRUE(bRemoved);
    EXPECT_EQ(Names(), "bce") << "power above 4 and timing 9 stay";
    fill();
    // The strongest of school 2 within power 5 is b (the first of the two of power 5): every
    // effect of its source in the school goes, timing 9 and the weaker d included.
    EXPECT_TRUE(m_list.RemoveStrongestOfSchool(m_pSprite, 2, nullptr, 5, &bRemoved));
    EXPECT_TRUE(bRemoved);
    // a is in school 2 too but comes from another source, and e is in another school, so both
    // stay.
    EXPECT_EQ(Names(), "ae");
    fill();
    EXPECT_FALSE(m_list.RemoveStrongestOfSchool(m_pSprite, 3, nullptr, 8, &bRemoved));
    // bRemoved still holds TRUE from the call before, so this shows that a call without a hit
    // writes FALSE. The only effect of school 3 has power 9, above the limit of 8.
    EXPECT_FALSE(bRemoved);
    EXPECT_EQ(Names(), "abcde");
}

// An effect of id 177 goes with the effects its EFF resource applies.
TEST_F(CGameEffectListTest, RemovalLooksIntoEffectFiles)
{
    struct Row {
        const char* szCase;
        BOOL bOne;
        WORD nId;
        LONG nParam2;
        const char* szLeft;
        const char* szLog;
    };
    const Row rows[] = {
        { "all of the file's id", FALSE, 30, -1, "b", "-" },
        { "all, matching second parameter", FALSE, 30, 4, "b", "-" },
        { "all, other second parameter", FALSE, 30, 5, "ab", "" },
        { "another id", FALSE, 31, -1, "ab", "" },
        { "one of the file's id", TRUE, 30, -1, "b", "-" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        m_list.ClearAll();
        m_log.clear();
        // This effect's own id is 177, never 30; it can match only through the contents of FXFILE,
        // and the second parameter is compared with the 4 stored there.
        ListTestEffect* pFile = Add('a');
        pFile->m_effectId = 177;
        pFile->m_resource = CResRef("FXFILE");
        Add('b');
        if (row.bOne) {
            EXPECT_TRUE(m_list.RemoveOneOfType(m_pSprite, row.nId, nullptr, row.nParam2, CResRef()));
        } else {
            m_list.RemoveAllOfType(m_pSprite, row.nId, nullptr, row.nParam2, CResRef());
        }
        EXPECT_EQ(Names(), row.szLeft);
        EXPECT_EQ(m_log, row.szLog) << "the file effect's own OnRemove";
    }
}

// ModifyEffects and RemoveExpiredEffects.
TEST_F(CGameEffectListTest, ModifyAndExpire)
{
    Add('a')->m_param2 = 1;
    Add('b')->m_timing = 9;
    ListTestEffect* pTimed = Add('c');
    pTimed->m_timing = CGameEffect::TIMING_ABSOLUTE;
    pTimed->m_duration = 1010;
    ListTestEffect* pWaiting = Add('d');
    pWaiting->m_timing = CGameEffect::TIMING_WAIT_DURATION;
    pWaiting->m_duration = 1020;
    // Only a has the second parameter 1 and must take the new value 5; the call after it must
    // reach b, the effect with timing 9. The answer is FALSE when no effect has the id, as with
    // 24.
    EXPECT_TRUE(m_list.ModifyEffects(23, 5, TRUE, 1, TRUE, FALSE));
    EXPECT_EQ(static_cast<ListTestEffect*>(m_list.GetHead())->m_param1, 5);
    EXPECT_TRUE(m_list.ModifyEffects(23, 7, FALSE, 0, FALSE, TRUE));
    EXPECT_EQ(static_cast<ListTestEffect*>(m_list.GetAt(m_list.FindIndex(1)))->m_param1, 7);
    EXPECT_FALSE(m_list.ModifyEffects(24, 7, FALSE, 0, FALSE, FALSE));
    // The second argument is added to the clock: 1000 + 10 reaches c's end at 1010 but not d's at
    // 1020, and with 20 d goes too, even though it is still waiting. An end tick that is just
    // reached counts as expired; a and b have no end.
    m_list.RemoveExpiredEffects(m_pSprite, 10);
    EXPECT_EQ(Names(), "abd");
    m_list.RemoveExpiredEffects(m_pSprite, 20);
    EXPECT_EQ(Names(), "ab");
    EXPECT_EQ(m_list.GetPosCurrent(), nullptr);
}

// An effect that is over is not written, whatever the form: a done one, and a running timed one
// at or past its end tick (the clock reads 1000); one that ends later and one whose delay is over
// (it takes hold at the next pass) are. What is written reads back and is written again the same.
TEST_F(CGameEffectListTest, EffectsThatAreOverAreNotWritten)
{
    struct SCase {
        char cName;
        DWORD nTiming;
        DWORD nDuration;
        BOOL bDone;
    };
    const SCase cases[] = {
        { 'a', CGameEffect::TIMING_ABSOLUTE, 1010, FALSE },
        { 'b', CGameEffect::TIMING_ABSOLUTE, 1000, FALSE },
        { 'c', CGameEffect::TIMING_ABSOLUTE, 990, FALSE },
        { 'd', 1, 0, TRUE },
        { 'e', CGameEffect::TIMING_WAIT_DURATION, 990, FALSE },
        { 'f', 1, 0, FALSE },
    };
    for (const SCase& c : cases) {
        ListTestEffect* p = Add(c.cName);
        p->m_timing = c.nTiming;
        p->m_duration = c.nDuration;
        p->m_done = c.bDone;
        // The letter travels in the first parameter, so the written records can be told apart
        // without reading them back.
        p->m_param1 = c.cName;
    }
    for (BOOL bSkipTiming2 : { FALSE, TRUE }) {
        BYTE* pData = nullptr;
        const LONG nSize = m_list.Marshal(&pData, FALSE, bSkipTiming2);
        // Of the six, a, e and f are left: 3 * 264 = 792 bytes. Both rounds expect the same, since
        // writing does not alter the list and the flag leaves none of these out.
        ASSERT_EQ(nSize, 3 * 264);
        std::string sWritten;
        for (LONG n = 0; n < 3; n++) {
            // The first parameter lies 20 bytes into each 264-byte record.
            sWritten += static_cast<char>(ReadUint32LE(pData + 264 * n + 20));
        }
        EXPECT_EQ(sWritten, "aef");
        CGameEffectList back;
        back.Unmarshal(pData, static_cast<DWORD>(nSize), nullptr, TRUE);
        BYTE* pAgain = nullptr;
        ASSERT_EQ(back.Marshal(&pAgain, FALSE, bSkipTiming2), nSize);
        EXPECT_EQ(memcmp(pAgain, pData, static_cast<size_t>(nSize)), 0);
        delete[] pAgain;
        // Marshal hands over a new array each time, and the caller must free it with delete[].
        delete[] pData;
        back.ClearAll();
    }
}

// Saved lists: the selection flags, both record forms, whole records only, OnLoad for the short form.
TEST_F(CGameEffectListTest, MarshalAndUnmarshal)
{
    const DWORD timings[] = { 1, 2, 9, 2, 9 };
    for (DWORD nTiming : timings) {
        ITEM_EFFECT item;
        CGameEffect::ClearItemEffect(&item, 196);
        item.timing = static_cast<WORD>(nTiming);
        m_list.AddTail(CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
    }
    struct Row {
        BOOL bOnlyTiming9;
        BOOL bSkipTiming2;
        LONG nRecords;
    };
    // Of the timings 1, 2, 9, 2, 9, leaving out 2 keeps three and taking only 9 keeps two; with
    // both flags the skip has nothing more to drop.
    for (const Row& row : { Row { FALSE, FALSE, 5 }, Row { FALSE, TRUE, 3 }, Row { TRUE, FALSE, 2 }, Row { TRUE, TRUE, 2 } }) {
        BYTE* pData = nullptr;
        const LONG nSize = m_list.Marshal(&pData, row.bOnlyTiming9, row.bSkipTiming2);
        EXPECT_EQ(nSize, row.nRecords * 264);
        CGameEffectList back;
        // A torn last record is left out.
        back.Unmarshal(pData, static_cast<DWORD>(nSize) + 0, nullptr, TRUE);
        // Unmarshal appends to what the list already holds. One byte short, the second read yields
        // one record less: with five records, 5 + 4 = 9.
        back.Unmarshal(pData, static_cast<DWORD>(nSize) - 1, nullptr, TRUE);
        EXPECT_EQ(back.GetCount(), 2 * row.nRecords - 1);
        BYTE* pAgain = nullptr;
        const LONG nAgain = back.Marshal(&pAgain, FALSE, FALSE);
        ASSERT_EQ(nAgain, (2 * row.nRecords - 1) * 264);
        // Only the first nSize bytes are compared, the records of the complete first read, which
        // must stand in their original order.
        EXPECT_EQ(memcmp(pAgain, pData, static_cast<size_t>(nSize)), 0) << "read back byte for byte";
        delete[] pAgain;
        delete[] pData;
        back.ClearAll();
    }
    // The short form: whole 48-byte records, unknown ids skipped.
    std::vector<BYTE> records(3 * 48 + 7, 0);
    const WORD ids[] = { 196, 61, 23 };
    for (int n = 0; n < 3; n++) {
        ITEM_EFFECT item;
        CGameEffect::ClearItemEffect(&item, ids[n]);
        // Three records of 48 bytes fill 144 of the 151 bytes; the 7 left over are no whole record
        // and must not become an effect.
        WriteItemEffect(item, records.data() + 48 * n);
    }
    // The cast gives both entries the same type, which the braced list needs. Reading must work
    // without a creature as well, with the same two effects as a result.
    for (CGameSprite* pSprite : { static_cast<CGameSprite*>(nullptr), m_pSprite }) {
        CGameEffectList back;
        back.Unmarshal(records.data(), static_cast<DWORD>(records.size()), pSprite, FALSE);
        EXPECT_EQ(back.GetCount(), 2);
        EXPECT_TRUE(back.HasEffectType(196));
        EXPECT_TRUE(back.HasEffectType(23));
        back.ClearAll();
    }
}
