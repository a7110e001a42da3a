// The small constructors and accessors the creature code builds its messages and actions with,
// and the creature's member records as it builds and releases them: one table of the fields each
// constructor sets, then the members' own edge cases.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CButtonData.h"
#include "CGameSprite.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessagePlaySoundSet.h"
#include "CResHelper.h"
#include "CSpell.h"
#include "CSpriteAnimation.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

// One row of a field table. Ids, colours, flags and truth values are all held as LONG, so one
// table can mix them. The value is copied when the row is built, so later changes to the object
// don't reach it.
struct SField {
    const char* szField;
    LONG nValue;
    LONG nExpected;
};

// Uses EXPECT, not ASSERT, so one wrong field does not hide the rows after it. A failure is
// reported at the line inside this helper, so szWhat and szField are what lead back to the table
// and row.
void ExpectFields(const char* szWhat, std::initializer_list<SField> aFields)
{
    for (const SField& f : aFields) {
        EXPECT_EQ(f.nValue, f.nExpected) << szWhat << ": " << f.szField;
    }
}

} // namespace

TEST(CGameSpriteMembersTest, ConstructorsSetTheirFields)
{
    // Caller 7 and target 8 differ, as do the two colours, so a constructor that swaps either pair
    // fails here.
    CMessageDisplayText text(CString("Pim"), CString("A trick"), 0xBED7D7, 0xC8FFC8, -1, 7, 8);
    // The casts are explicit because a brace list rejects a narrowing conversion from an unsigned
    // colour to LONG.
    ExpectFields("display text",
        {
            { "caller", text.m_callerId, 7 },
            { "target", text.m_targetId, 8 },
            { "name colour", static_cast<LONG>(text.m_rgbNameColor), 0xBED7D7 },
            { "text colour", static_cast<LONG>(text.m_rgbTextColor), 0xC8FFC8 },
            { "third value", text.m_nMarker, -1 },
            { "display byte", text.m_bMessageWindow, 0 },
            { "floating", text.m_bFloatingText, 0 },
            { "dialog", text.m_bShowInMode502, 0 },
        });
    // The strings are compared outside the table, since a row holds numbers only.
    EXPECT_EQ(text.m_sName, CString("Pim"));
    EXPECT_EQ(text.m_sText, CString("A trick"));
    text.SetShowInDialog(1);
    EXPECT_EQ(text.m_bShowInMode502, 1);

    const CMessageDisplayTextRef ref(100, 200, 0xBED7D7, 0xBED7D7, -1, 3, 4);
    // Name and text are numbers in this message, so they fit in the table. The sound flag has no
    // constructor argument and must start at 1, while the other three flags start at 0.
    ExpectFields("display text ref",
        {
            { "name", static_cast<LONG>(ref.m_strName), 100 },
            { "text", static_cast<LONG>(ref.m_strText), 200 },
            { "caller", ref.m_callerId, 3 },
            { "target", ref.m_targetId, 4 },
            { "third value", ref.m_nMarker, -1 },
            { "display byte", ref.m_bMessageWindow, 0 },
            { "floating", ref.m_bFloatingText, 0 },
            { "dialog", ref.m_bShowInMode502, 0 },
            { "sound", ref.m_bPlaySound, 1 },
        });

    const CMessagePlaySoundSet sound(40, 1, 0, 5, 5);
    ExpectFields("sound set",
        {
            { "type", sound.m_nSoundType, 40 },
            { "value", sound.m_nFlag1, 1 },
            { "flags", sound.m_nFlag2, 0 },
            { "caller", sound.m_callerId, 5 },
            { "target", sound.m_targetId, 5 },
        });

    const CAIAction action(145, 77);
    // Only the id and the first number are passed in; the other rows pin the defaults. The last
    // five rows compare with TRUE, which is 1, so a test returning some other nonzero value would
    // fail.
    ExpectFields("action",
        {
            { "id", action.m_actionID, 145 },
            { "first number", action.m_specificID, 77 },
            { "second number", action.m_specificID2, 0 },
            { "third number", action.m_specificID3, 0 },
            { "internal flags", action.m_internalFlags, 0 },
            { "string 1 empty", action.m_string1.IsEmpty(), TRUE },
            { "string 2 empty", action.m_string2.IsEmpty(), TRUE },
            { "actor empty", action.m_actor == CAIObjectType::ANYONE, TRUE },
            { "target empty", action.m_target == CAIObjectType::ANYONE, TRUE },
            { "second target empty", action.m_target2 == CAIObjectType::ANYONE, TRUE },
        });
}

TEST(CGameSpriteMembersTest, AccessorsReachTheirMembers)
{
    CreatureTestBed bed;
    bed.Build();
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    // Addresses are compared, so returning a copy or another record with equal contents would
    // fail. The record behind this accessor is m_typeAIOriginal, not m_typeAI.
    EXPECT_EQ(&p->GetLiveTypeAI(), &p->m_typeAIOriginal);
    EXPECT_EQ(g_pTavrelTessel->GetMessageHandler(), &g_pTavrelTessel->m_cMessageHandler);

    // A token set a second time keeps the second value.
    CTlkTable* pTable = g_pTavrelTessel->GetTlkTable();
    pTable->SetToken(CString("DMTRICK"), CString("first"));
    pTable->SetToken(CString("DMTRICK"), CString("second"));
    CString sValue;
    ASSERT_TRUE(pTable->LookupToken(CString("DMTRICK"), sValue));
    EXPECT_EQ(sValue, CString("second"));

    // The quick-spell and quick-item records of a creature without spells or items are in the
    // button's default state (the quick weapons take the fist).
    const CButtonData cleared;
    // The two names are compared with a default-built button, the rest with literal values: -1 in
    // the three ability fields, a count of 0, and 1 for m_bUsableWithoutCount.
    auto same = [&cleared](const CButtonData& b) {
        return b.m_name == cleared.m_name && b.m_launcherName == cleared.m_launcherName && b.m_count == 0
            && b.m_abilityId.m_kind == -1 && b.m_abilityId.m_slot == -1 && b.m_abilityId.m_ability == -1
            && b.m_icon.IsEmpty() && b.m_bDisabled == 0 && b.m_bUsableWithoutCount == 1;
    };
    for (INT n = 0; n < CGameSprite::NUM_QUICK_SPELLS; n++) {
        EXPECT_TRUE(same(p->m_quickSpells[n])) << "spell " << n;
    }
    for (INT n = 0; n < CGameSprite::NUM_QUICK_ITEMS; n++) {
        EXPECT_TRUE(same(p->m_quickItems[n])) << "item " << n;
    }
}

TEST(CGameSpriteMembersTest, MembersBuildAndReleaseWhatTheyOwn)
{
    // An animation holder without an animation is destroyed without a call.
    {
        CSpriteAnimation holder;
    }

    // A spell holder built from an empty name holds nothing and asks for nothing.
    {
        // The braces matter: with parentheses around CResRef() this line would declare a function
        // instead of building a holder.
        CResHelper<CResSpell, CResSpell::RES_TYPE> spell { CResRef() };
        EXPECT_EQ(spell.GetRes(), nullptr);
        EXPECT_FALSE(spell.m_bRequested);
        EXPECT_TRUE(spell.GetResRef().IsEmpty());
    }

    // CAbilityId::Set copies every field, the spell's eight bytes as they stand (no upper-casing).
    CAbilityId from;
    from.m_kind = CAbilityId::KIND_SPELL;
    from.m_slot = 3;
    from.m_ability = 2;
    // Copying raw bytes bypasses any conversion a name constructor might apply. The z after the
    // zero byte is the eighth byte, which a copy that stops at the terminator would lose.
    std::memcpy(const_cast<BYTE*>(from.m_spellResRef.GetBuffer()), "spwi1x\0z", 8);
    from.m_targetType = 4;
    from.m_targetCount = 5;
    from.m_tooltip = 4242;
    CAbilityId to;
    // Set must return the object it was called on, not the source or a copy.
    EXPECT_EQ(&to.Set(from), &to);
    ExpectFields("ability id",
        {
            { "kind", to.m_kind, CAbilityId::KIND_SPELL },
            { "slot", to.m_slot, 3 },
            { "ability", to.m_ability, 2 },
            { "target type", to.m_targetType, 4 },
            { "target count", to.m_targetCount, 5 },
            { "text", static_cast<LONG>(to.m_tooltip), 4242 },
        });
    // memcmp looks at all eight bytes, where a string comparison would stop at the zero and miss
    // the z.
    EXPECT_EQ(std::memcmp(to.m_spellResRef.GetBuffer(), "spwi1x\0z", 8), 0);
}
