// The default states of the records the opcode classes build for other subsystems, field by
// field: the action-bar button with its ability reference, the spell-level memorisation record,
// the resource holder, a variable's name, and the burn visuals deleted through their base.
#include <cstring>

#include <gtest/gtest.h>

#include "CButtonData.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CPersistentEffect.h"
#include "CResHelper.h"
#include "CSpell.h"
#include "CVariable.h"

TEST(CDefaultRecordsTest, AButtonStartsClearedFieldByField)
{
    const CButtonData b;
    const struct {
        const char* szField;
        LONG nValue;
        LONG nExpected;
    } aFields[] = {
        { "icon", b.m_icon.IsEmpty(), TRUE },
        { "name", static_cast<LONG>(b.m_name), -1 },
        { "launcher icon", b.m_launcherIcon.IsEmpty(), TRUE },
        { "launcher name", static_cast<LONG>(b.m_launcherName), -1 },
        { "count", b.m_count, 0 },
        { "ability kind", b.m_abilityId.m_kind, -1 },
        { "ability slot", b.m_abilityId.m_slot, -1 },
        { "ability index", b.m_abilityId.m_ability, -1 },
        { "ability spell", b.m_abilityId.m_spellResRef.IsEmpty(), TRUE },
        { "ability target type", b.m_abilityId.m_targetType, 0 },
        { "ability target count", b.m_abilityId.m_targetCount, 0 },
        { "ability text", static_cast<LONG>(b.m_abilityId.m_tooltip), -1 },
        { "first flag", b.m_bDisabled, 0 },
        { "second flag", b.m_bUsableWithoutCount, 1 },
    };
    for (const auto& f : aFields) {
        EXPECT_EQ(f.nValue, f.nExpected) << f.szField;
    }
    const BYTE aZero[8] = {};
    EXPECT_EQ(std::memcmp(b.m_icon.GetBuffer(), aZero, 8), 0);
    EXPECT_EQ(std::memcmp(b.m_launcherIcon.GetBuffer(), aZero, 8), 0);
    EXPECT_EQ(std::memcmp(b.m_abilityId.m_spellResRef.GetBuffer(), aZero, 8), 0);
}

TEST(CDefaultRecordsTest, ASpellLevelRecordStartsAtZero)
{
    // Placement into bytes that are not zero shows the constructor clears every field.
    alignas(CCreatureFileMemorizedSpellLevel) BYTE aStorage[sizeof(CCreatureFileMemorizedSpellLevel)];
    std::memset(aStorage, 0xA5, sizeof(aStorage));
    auto* p = new (aStorage) CCreatureFileMemorizedSpellLevel();
    EXPECT_EQ(p->m_nSpellLevel, 0);
    EXPECT_EQ(p->m_nMemorizable, 0);
    EXPECT_EQ(p->m_nMemorizableAfterEffects, 0);
    EXPECT_EQ(p->m_nSpellType, 0);
    EXPECT_EQ(p->m_nFirstSpell, 0u);
    EXPECT_EQ(p->m_nSpellCount, 0u);
    p->~CCreatureFileMemorizedSpellLevel();
}

TEST(CDefaultRecordsTest, AResourceHolderStartsEmptyAndGivesNothingBack)
{
    auto* pHolder = new CResHelper<CResSpell, CResSpell::RES_TYPE>();
    EXPECT_FALSE(pHolder->m_bRequested);
    EXPECT_EQ(pHolder->GetRes(), nullptr);
    EXPECT_TRUE(pHolder->GetResRef().IsEmpty());
    EXPECT_FALSE(pHolder->Demand());
    EXPECT_FALSE(pHolder->Release());
    delete pHolder; // no resource manager is needed to destroy it
}

TEST(CDefaultRecordsTest, AVariableNameIsReadUpToItsFirstNul)
{
    CVariable v;
    EXPECT_EQ(v.GetName(), CString(""));
    std::memcpy(v.m_name, "DM_PIM_TRICK", 12);
    EXPECT_EQ(v.GetName(), CString("DM_PIM_TRICK"));
    // A name that fills the field has no terminator: all 32 characters, and nothing of the next field.
    std::memset(v.m_name, 'Q', sizeof(v.m_name));
    v.m_wData1 = 0x4141;
    EXPECT_EQ(v.GetName().GetLength(), 32);
    EXPECT_EQ(v.GetName(), CString('Q', 32));
}

TEST(CDefaultRecordsTest, BurnVisualsFreeOnlyThemselves)
{
    // The address checker reports any member left behind or freed twice.
    CPersistentEffect* apEffects[] = { new CPersistentEffectFire(), new CPersistentEffectElectric() };
    for (CPersistentEffect* p : apEffects) {
        CPersistentEffect* pCopy = p->Copy();
        delete p;
        delete pCopy;
    }
}
