// The record screen's spell popup: the mage spells offered on a level, which buttons a kit
// enables and highlights, and the high-level abilities that may be picked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CGameEffect.h"
#include "CLevelUpAbilityList.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CSplWriter.h"
#include "RecordPopupFixture.h"

namespace {

// The tests write the screen's members and call its methods directly, so what one step leaves in
// m_pScreen and m_pSprite is the input of the next. Tables supplies the spells, SetUp the panel
// with its buttons and labels, and Pick and Learn put the screen and the sprite into the state of
// an ability chosen or already known.
class CScreenCharacterChoicesTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        // The second number decides the order in the list, the third is the spell level. On level
        // 9 the numbers 200, 300, 300, 400 give SPWI902, SPWI901, SPWI903, SPWI910, with SPWI901
        // ahead of SPWI903 on the tie. The reserved spells carry 100, so one that slipped through
        // would head the list.
        WriteSpells(set, {
            { "SPWI901", 300, 9, 0, 1 },
            { "SPWI902", 200, 9, 0, 1 },
            { "SPWI903", 300, 9, 0, 1 },
            { "SPWI904", 100, 8, 0, 1 }, // of another level
            { "SPWI910", 400, 9, 0, 1 },
            // The spells of step 5 that are never offered, the end and one past it.
            { "SPWI920", 100, 9, 0, 1 },
            { "SPWI925", 100, 9, 0, 1 },
            { "SPWI926", 100, 9, 0, 1 },
            { "SPWI927", 100, 9, 0, 1 },
            // Level 1: own school (1), the opposition's (excludes the abjurer kit 0x40), another
            // school, and one no generalist may learn.
            { "SPWI101", 501, 1, 0, 1 },
            { "SPWI102", 502, 1, 0x40, 2 },
            { "SPWI103", 503, 1, 0, 3 },
            { "SPWI104", 504, 1, 0x4000, 4 },
        });
    }

    void SetUp() override
    {
        // The base goes first because the panel and its controls are built on what it prepares.
        RecordPopupFixture::SetUp();
        m_pPanel = Panel(CScreenCharacter::PANEL_SPELLS);
        // The vector keeps creation order, so m_aButtons[n] is the button made from record n and
        // stands for the n-th spell or ability. The vector only borrows the buttons; nothing in
        // this fixture deletes them.
        for (DWORD n = 0; n < 24; n++) {
            const CHU_CONTROL_BUTTON record = Record<CHU_CONTROL_BUTTON>(n);
            auto* pButton = new CUIControlButtonCharacterSpellChoice(m_pPanel, &record);
            m_pPanel->AddControl(pButton);
            m_aButtons.push_back(pButton);
        }
        Text(m_pPanel, 26);
        Scroll(m_pPanel, 27);
        Button(m_pPanel, 29);
        // The tests read this label as the title with the spell level, and the next one as the
        // number of choices left.
        Label(m_pPanel, 0x10000017);
        Label(m_pPanel, 0x10000018);
        OnTop(m_pPanel);
    }

    void TearDown() override
    {
        // Only the ability tests create the list, hence the null check. The entries come from
        // Ability and have to be released before the list that holds them, and the pointer is
        // cleared so that the base's TearDown doesn't meet a dangling one.
        if (m_pScreen->m_pAbilities != nullptr) {
            m_pScreen->m_pAbilities->DeleteAll();
            delete m_pScreen->m_pAbilities;
            m_pScreen->m_pAbilities = nullptr;
        }
        RecordPopupFixture::TearDown();
    }

    std::vector<std::string> Offered()
    {
        // The names are collected in list order, so comparing the result checks the sorting as
        // well as the selection. GetNext returns the element and moves pos on, which is why the
        // loop has no step of its own.
        std::vector<std::string> aNames;
        for (POSITION pos = m_pScreen->m_lSpellChoices.GetHeadPosition(); pos != nullptr;) {
            aNames.emplace_back(m_pScreen->m_lSpellChoices.GetNext(pos)->GetResRefStr());
        }
        return aNames;
    }

    // An ability entry: name, band, times, prerequisite, excluding ability, alignment rule.
    static CLevelUpAbilityEntry* Ability(const char* szName, INT nLowest, INT nHighest, INT nTimes,
        const char* szNeeds = "*", const char* szExcludedBy = "*", const char* szAlignment = "*")
    {
        auto* pEntry = new CLevelUpAbilityEntry();
        // The label carries the prefix GA_, while the learned effect and the counting methods use
        // the bare resource: "GA_SPCL903" here is "SPCL903" there.
        pEntry->m_sLabel = szName;
        // The lower bound is inclusive: a band of 5 to 9 is closed at m_nAbilityLevel 1 and open
        // at 5.
        pEntry->m_nSecond = nLowest;
        pEntry->m_nThird = nHighest;
        pEntry->m_nFourth = nTimes;
        // A "*" in this or the next two texts means no condition, so an entry made with the
        // defaults depends on its band and count alone.
        pEntry->m_sText1 = szNeeds;
        pEntry->m_sText2 = szExcludedBy;
        pEntry->m_sText3 = szAlignment;
        return pEntry;
    }

    // The ability as learned: an effect 313 of its resource.
    void Learn(const char* szResource)
    {
        CGameEffect* pEffect = CGameEffect::NewOfId(313);
        pEffect->m_effectId = 313;
        pEffect->m_resource = CResRef(szResource);
        // One effect counts as one time learned, so calling this twice for a resource would use up
        // a limit of two.
        m_pSprite->m_timedEffects.AddTail(pEffect);
    }

    void Pick(BYTE nIndex)
    {
        // m_nSelectedAbilityInd is both the number of picks and the next free slot. The slot
        // stores the entry's position in m_pAbilities, which is also its button's index, so nIndex
        // has to be valid for both. The slot, the button and the remaining count must change
        // together, since UpdateSpellPanel works from them.
        m_pScreen->m_nSelectedAbilities[m_pScreen->m_nSelectedAbilityInd++] = nIndex;
        m_aButtons[nIndex]->SetSelected(TRUE);
        m_pScreen->m_nAbilitiesToChoose--;
    }

    CUIPanel* m_pPanel = nullptr;
    std::vector<CUIControlButtonCharacterSpellChoice*> m_aButtons;
};

TEST_F(CScreenCharacterChoicesTest, TheSpellsOfALevelComeSortedByNameWithoutTheReservedOnes)
{
    struct Case {
        const char* szWhat;
        BOOL bLevelingUp;
        BYTE nDualClass;
        DWORD nKit;
        INT nChoices; // what the reset leaves in m_nSpellChoices (7 before)
        std::vector<std::string> aOffered;
    };
    const std::vector<std::string> aAll = { "SPWI902", "SPWI901", "SPWI903", "SPWI910" };
    const Case aCases[] = {
        { "dual-classing into mage", FALSE, 1, 0x4000, 2, aAll },
        { "a specialist dual-classing into mage", FALSE, 1, 0x40, 3, aAll },
        { "no new class", FALSE, 0, 0x4000, 0, aAll },
        // At a level-up the spells known already are left out and the count is the level-up's.
        { "levelling up", TRUE, 0, 0x4000, 7, { "SPWI902", "SPWI901", "SPWI903" } },
    };
    // The level is counted from zero here, so 8 files the spell under level 9. Only the level-up
    // row drops it; the other three still offer it although it is known.
    ASSERT_TRUE(m_pSprite->AddKnownSpellMage(CResRef("SPWI910"), 8));
    for (const Case& c : aCases) {
        m_pSprite->m_bLevelingUp = c.bLevelingUp;
        m_pSprite->SetKit(c.nKit);
        m_pScreen->m_nDualClass = c.nDualClass;
        // No reset result equals 7, so the level-up row shows the count left alone and the other
        // rows show it overwritten: 2 for kit 0x4000, 3 for the specialist, 0 without a new class.
        m_pScreen->m_nSpellChoices = 7;
        m_pScreen->m_nSpellLevel = 9;
        m_pScreen->m_nSpellsChosen = 2;
        // Slot 4 lies beyond the two spells counted as chosen, so the check below fails if the
        // reset clears only the counted slots. An empty slot has level 0xFF, not 0.
        m_pScreen->m_aChosenSpells[4].m_resRef = CResRef("SPWI999");
        m_pScreen->m_aChosenSpells[4].m_nLevel = 9;
        m_aButtons[3]->SetSelected(TRUE);
        m_pScreen->ResetSpellPanel(m_pSprite);
        EXPECT_EQ(m_pScreen->m_nSpellChoices, c.nChoices) << c.szWhat;
        EXPECT_EQ(Offered(), c.aOffered) << c.szWhat;
        EXPECT_EQ(m_pScreen->m_nSpellsChosen, 0);
        EXPECT_TRUE(m_pScreen->m_aChosenSpells[4].m_resRef.IsEmpty());
        EXPECT_EQ(m_pScreen->m_aChosenSpells[4].m_nLevel, 0xFF);
        EXPECT_FALSE(m_aButtons[3]->GetSelected());
        EXPECT_EQ(LabelText(m_pPanel, 0x10000017), "#11989: #7192 9") << c.szWhat;
    }
    // The last row leaves the flag set, so it is put back before TearDown.
    m_pSprite->m_bLevelingUp = FALSE;
}

TEST_F(CScreenCharacterChoicesTest, TheKitEnablesAndHighlightsTheSpellButtons)
{
    struct Case {
        const char* szWhat;
        BYTE nClass;
        DWORD nKit;
        // Per spell SPWI101 ... SPWI104: enabled, highlighted.
        BOOL aEnabled[4];
        BOOL aHighlighted[4];
    };
    // A spell is disabled when its mask shares a bit with the kit: 0x40 shuts SPWI102 to the
    // abjurer, 0x4000 shuts SPWI104 to the generalist and the bard. 0x80000000 meets neither mask,
    // so the wild mage gets all four, with SPWI104 highlighted.
    const Case aCases[] = {
        { "abjurer", 1, 0x40, { TRUE, FALSE, TRUE, TRUE }, { TRUE, FALSE, FALSE, FALSE } },
        { "generalist", 1, 0x4000, { TRUE, TRUE, TRUE, FALSE }, { FALSE, FALSE, FALSE, FALSE } },
        { "wild mage", 1, 0x80000000, { TRUE, TRUE, TRUE, TRUE }, { FALSE, FALSE, FALSE, TRUE } },
        { "bard", 5, 0x4000, { TRUE, TRUE, TRUE, FALSE }, { FALSE, FALSE, FALSE, FALSE } },
    };
    m_pScreen->m_nSpellChoices = 2;
    // The list is filled by hand and stays the same for every row, so only class and kit differ
    // and each update has to undo the previous row's states.
    for (const char* szSpell : { "SPWI101", "SPWI102", "SPWI103", "SPWI104" }) {
        m_pScreen->m_lSpellChoices.AddTail(new CResRef(szSpell));
    }
    for (const Case& c : aCases) {
        m_pSprite->GetAIType().m_class = c.nClass;
        m_pSprite->SetKit(c.nKit);
        m_pScreen->UpdateSpellPanel(m_pSprite);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(m_aButtons[i]->GetEnabled(), c.aEnabled[i]) << c.szWhat << " spell " << i;
            EXPECT_EQ(m_aButtons[i]->GetHighlight(), c.aHighlighted[i]) << c.szWhat << " spell " << i;
        }
        EXPECT_EQ(m_aButtons[1]->GetIcon(), CResRef("SPWI102B")) << "the icon with its last letter made B";
        // Four spells fill the first four buttons; the remaining twenty must be disabled.
        for (int i = 4; i < 24; i++) {
            EXPECT_FALSE(m_aButtons[i]->GetEnabled()) << i;
        }
        EXPECT_EQ(LabelText(m_pPanel, 0x10000018), "2");
    }
}

TEST_F(CScreenCharacterChoicesTest, AnAbilityIsOfferedByBandPrerequisiteExclusionAlignmentAndCount)
{
    m_pScreen->m_pAbilities = new CLevelUpAbilityList();
    CLevelUpAbilityList& abilities = *m_pScreen->m_pAbilities;
    // Apart from the first, each entry isolates one rule, in the order prerequisite, count of two,
    // exclusion, alignment, band.
    abilities.Add(Ability("GA_SPCL901", 1, 99, 1));
    abilities.Add(Ability("GA_SPCL902", 1, 99, 1, "GA_SPCL901"));
    abilities.Add(Ability("GA_SPCL903", 1, 99, 2));
    abilities.Add(Ability("GA_SPCL904", 1, 99, 1, "*", "GA_SPCL901"));
    abilities.Add(Ability("GA_SPCL905", 1, 99, 1, "*", "*", "ALL_GOOD"));
    abilities.Add(Ability("GA_SPCL906", 5, 9, 1));
    m_pScreen->m_nAbilityLevel = 1;
    // Every call asks the screen afresh, and position i of the result is entry i, the same index
    // Pick takes.
    auto Available = [&]() {
        std::vector<BOOL> a;
        for (int i = 0; i < abilities.GetSize(); i++) {
            a.push_back(m_pScreen->IsAbilityAvailable(m_pSprite, abilities.GetEntry(i)));
        }
        return a;
    };
    m_pSprite->GetAIType().m_align = 0x11;
    // The second waits for SPCL901, the fifth fails on alignment 0x11 and the sixth starts at 5.
    // The fourth is open because the ability that excludes it isn't picked yet.
    EXPECT_EQ(Available(), (std::vector<BOOL> { TRUE, FALSE, TRUE, TRUE, FALSE, FALSE }));
    m_pSprite->GetAIType().m_align = 0x13;
    m_pScreen->m_nAbilityLevel = 5;
    EXPECT_EQ(Available(), (std::vector<BOOL> { TRUE, FALSE, TRUE, TRUE, TRUE, TRUE }));
    // Picking the first: it is used up, its dependant opens, the one it excludes closes.
    m_pScreen->m_nAbilitiesToChoose = 3;
    Pick(0);
    EXPECT_EQ(Available(), (std::vector<BOOL> { FALSE, TRUE, TRUE, FALSE, TRUE, TRUE }));
    // Allowed twice and learned once: one pick more, then none.
    Learn("SPCL903");
    EXPECT_TRUE(m_pScreen->HasLearnedAbility(m_pSprite, CResRef("SPCL903")));
    EXPECT_TRUE(Available()[2]);
    Pick(2);
    // Learned and chosen are counted apart, from effects and from picks. Their sum, 1 + 1, reaches
    // the limit of 2 and closes the entry.
    EXPECT_EQ(m_pScreen->CountLearnedAbility(m_pSprite, CResRef("SPCL903")), 1);
    EXPECT_EQ(m_pScreen->CountAbilityChosen(CResRef("SPCL903")), 1);
    EXPECT_FALSE(Available()[2]);
}

TEST_F(CScreenCharacterChoicesTest, GivingBackAPrerequisiteGivesBackItsDependants)
{
    m_pScreen->m_pAbilities = new CLevelUpAbilityList();
    CLevelUpAbilityList& abilities = *m_pScreen->m_pAbilities;
    // The first three form a chain, each needing the one before; the fourth needs nothing and must
    // survive.
    abilities.Add(Ability("GA_SPCL901", 1, 99, 1));
    abilities.Add(Ability("GA_SPCL902", 1, 99, 1, "GA_SPCL901"));
    abilities.Add(Ability("GA_SPCL907", 1, 99, 1, "GA_SPCL902"));
    abilities.Add(Ability("GA_SPCL903", 1, 99, 1));
    // In this mode UpdateSpellPanel fills the buttons from m_pAbilities instead of the spell list.
    m_pScreen->m_nSpellPanelMode = 1;
    m_pScreen->m_nAbilityLevel = 1;
    m_pScreen->m_nAbilitiesToChoose = 4;
    Pick(0);
    Pick(1);
    Pick(2);
    Pick(3);
    m_pScreen->UpdateSpellPanel(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nSelectedAbilityInd, 4);
    EXPECT_EQ(LabelText(m_pPanel, 0x10000018), "0");
    // The first pick is given back (its button's click): the two that rest on it follow.
    m_aButtons[0]->SetSelected(FALSE);
    m_pScreen->RemoveSelectedAbility(0);
    m_pScreen->m_nAbilitiesToChoose++;
    m_pScreen->UpdateSpellPanel(m_pSprite);
    // One choice came back by hand and the update returns two more: 0 + 1 + 2 = 3. SPCL907 needs
    // only SPCL902, so dropping just the direct dependants of the first would give 2.
    EXPECT_EQ(m_pScreen->m_nAbilitiesToChoose, 3);
    ASSERT_EQ(m_pScreen->m_nSelectedAbilityInd, 1);
    // The remaining picks close up, so index 3 moves from the last slot to slot 0.
    EXPECT_EQ(m_pScreen->m_nSelectedAbilities[0], 3);
    for (int i : { 1, 2 }) {
        EXPECT_FALSE(m_aButtons[i]->GetSelected()) << i;
        EXPECT_FALSE(m_aButtons[i]->GetEnabled()) << i;
    }
    EXPECT_TRUE(m_aButtons[0]->GetEnabled());
    EXPECT_TRUE(m_aButtons[3]->GetSelected());
    for (int i = 4; i < 24; i++) {
        EXPECT_FALSE(m_aButtons[i]->GetEnabled()) << i;
    }
    EXPECT_EQ(m_aButtons[3]->GetIcon(), CResRef());
    EXPECT_EQ(LabelText(m_pPanel, 0x10000018), "3");
}

} // namespace
