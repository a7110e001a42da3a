// CPersistentEffectList: clearing, copying, removal by type and the pass over the objects, with
// probe objects that count their steps, copies and deletions.
#include <gtest/gtest.h>

#include <vector>

#include "CPersistentEffect.h"
#include "CPersistentEffectList.h"

namespace {

// A periodic object that records what happens to it; it finishes in the step whose number
// reaches m_nFinishAt (0: never).
class PersistentListProbe : public CPersistentEffect {
public:
    struct SLog {
        int nSteps = 0;
        int nDeleted = 0;
        std::vector<LONG> aTicks; // m_tick at each step
    };

    PersistentListProbe(SLog* pLog, SHORT nType, int nFinishAt = 0)
        : m_pLog(pLog)
        , m_nFinishAt(nFinishAt)
    {
        m_type = nType;
    }
    ~PersistentListProbe() override { m_pLog->nDeleted++; }

    void Update(CGameSprite* /*pSprite*/, LONG nTicks) override
    {
        m_pLog->nSteps++;
        m_pLog->aTicks.push_back(m_tick);
        m_nValue += nTicks;
        if (m_nFinishAt != 0 && m_pLog->nSteps >= m_nFinishAt) {
            m_done = TRUE;
        }
    }
    CPersistentEffect* Copy() const override { return new PersistentListProbe(*this); }

    SLog* m_pLog;
    int m_nFinishAt;
    LONG m_nValue = 0;
};

std::vector<PersistentListProbe*> PersistentListProbes(const CPersistentEffectList& list)
{
    std::vector<PersistentListProbe*> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        a.push_back(static_cast<PersistentListProbe*>(list.GetNext(pos)));
    }
    return a;
}

} // namespace

// A pass steps each object with the pass counter in m_tick and drops those that finished in it;
// an object marked by RemoveByType goes at the next pass without a step; an empty pass still
// counts.
TEST(CPersistentEffectListTest, PassesRemovalAndTheCounter)
{
    PersistentListProbe::SLog poison;
    PersistentListProbe::SLog disease;
    PersistentListProbe::SLog quick;
    CPersistentEffectList list;
    list.m_nPass = 40;
    list.AddTail(new PersistentListProbe(&poison, CPersistentEffect::TYPE_POISON));
    list.AddTail(new PersistentListProbe(&quick, CPersistentEffect::TYPE_REGENERATION, 2));
    list.AddTail(new PersistentListProbe(&disease, CPersistentEffect::TYPE_DISEASE));

    list.Process(nullptr, 1);
    EXPECT_EQ(list.m_nPass, 41);
    EXPECT_EQ(list.GetCount(), 3);
    // Finished in its second step: gone in the same pass.
    list.Process(nullptr, 1);
    EXPECT_EQ(quick.nSteps, 2);
    EXPECT_EQ(quick.nDeleted, 1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(poison.aTicks, (std::vector<LONG> { 40, 41 }));

    // Marked: dropped unstepped at the next pass; nothing is deleted by the marking itself.
    list.RemoveByType(CPersistentEffect::TYPE_POISON);
    EXPECT_EQ(poison.nDeleted, 0);
    EXPECT_EQ(list.GetCount(), 2);
    list.Process(nullptr, 1);
    EXPECT_EQ(poison.nSteps, 2);
    EXPECT_EQ(poison.nDeleted, 1);
    EXPECT_EQ(disease.nSteps, 3);
    ASSERT_EQ(list.GetCount(), 1);

    // A type no object has marks nothing.
    list.RemoveByType(CPersistentEffect::TYPE_MOVE);
    list.Process(nullptr, 1);
    EXPECT_EQ(disease.nSteps, 4);

    // ClearAll deletes through the virtual destructor; the counter stays and still counts.
    list.ClearAll();
    EXPECT_EQ(disease.nDeleted, 1);
    EXPECT_TRUE(list.IsEmpty());
    const LONG nBefore = list.m_nPass;
    list.Process(nullptr, 1);
    EXPECT_EQ(list.m_nPass, nBefore + 1);
}

// Assignment replaces the list's objects with copies of the other's, in order, without its pass
// counter; clearing the source afterwards leaves the copies alone.
TEST(CPersistentEffectListTest, AssignmentCopies)
{
    PersistentListProbe::SLog a;
    PersistentListProbe::SLog b;
    PersistentListProbe::SLog old;
    CPersistentEffectList source;
    source.m_nPass = 17;
    auto* pA = new PersistentListProbe(&a, CPersistentEffect::TYPE_POISON);
    pA->m_nValue = 5;
    pA->m_sourceId = 9;
    source.AddTail(pA);
    source.AddTail(new PersistentListProbe(&b, CPersistentEffect::TYPE_DISEASE));
    CPersistentEffectList copy;
    copy.m_nPass = 3;
    copy.AddTail(new PersistentListProbe(&old, CPersistentEffect::TYPE_MOVE));

    copy = source;
    EXPECT_EQ(old.nDeleted, 1);
    EXPECT_EQ(copy.m_nPass, 3);
    const std::vector<PersistentListProbe*> aCopies = PersistentListProbes(copy);
    ASSERT_EQ(aCopies.size(), 2u);
    EXPECT_NE(aCopies[0], pA);
    EXPECT_EQ(aCopies[0]->m_type, CPersistentEffect::TYPE_POISON);
    EXPECT_EQ(aCopies[0]->m_nValue, 5);
    EXPECT_EQ(aCopies[0]->m_sourceId, 9);
    EXPECT_EQ(aCopies[1]->m_type, CPersistentEffect::TYPE_DISEASE);

    // The copies share the probes' logs: count the deletions of the source's own objects.
    source.ClearAll();
    EXPECT_EQ(a.nDeleted, 1);
    EXPECT_EQ(b.nDeleted, 1);
    ASSERT_EQ(copy.GetCount(), 2);
    copy.Process(nullptr, 2);
    EXPECT_EQ(PersistentListProbes(copy)[0]->m_nValue, 7);
    // Assigning a list to itself changes nothing.
    CPersistentEffectList& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetCount(), 2);
}
