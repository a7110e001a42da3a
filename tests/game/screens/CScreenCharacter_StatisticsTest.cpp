// The statistics popup: the favourite spell and weapon labels and the kills with their shares of
// the party's sums, over a party of two. The popup is the top of the popup stack.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCharacterStatistics.h"
#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CSplWriter.h"
#include "ItemPresets.h"
#include "RecordTextsFixture.h"

namespace {

class CScreenCharacterStatisticsTest : public RecordTextsFixture {
public:
    // A one-month calendar, weapons of types 5, 14, 31 and 20 (generic names 501 to 504) and one
    // spell named 600.
    void BeforeBuild(const std::string& sOverride) override
    {
        // A calendar for the time in the party.
        if (m_bCalendar) {
            m_fx.Set().Table("MONTHS", "0", { "DAYS", "NAME" }, { { "0", "30", "1000" } });
        }
        const struct {
            const char* szName;
            WORD nType;
            DWORD nName;
        } WEAPONS[] = { { "ZZARROW", 5, 501 }, { "ZZBULLET", 14, 502 }, { "ZZBOLT", 31, 503 },
            { "ZZSWORD", 20, 504 } };
        for (const auto& weapon : WEAPONS) {
            // Lore 5: an item built from the name alone is not identified and shows its generic
            // name.
            SItmFile item = ItemPresets::Item("");
            item.nItemType = weapon.nType;
            item.nGenericName = weapon.nName;
            item.nIdentifiedName = weapon.nName + 100;
            ASSERT_TRUE(ItemPresets::WriteFile(sOverride, weapon.szName, item));
        }
        SSplFile spell;
        spell.nName = 600;
        std::vector<BYTE> aBytes;
        std::string sError;
        ASSERT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
        std::ofstream file(sOverride + "/ZZSPELL.SPL", std::ios::binary);
        file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    }

    void SetUp() override
    {
        RecordTextsFixture::SetUp();
        m_pScreen->m_lPopupStack.AddTail(m_pStatistics);
        m_pMember = AddMember(2);
        m_pOther = AddMember(1);
    }

    // Kills of a member: chapter experience and count, game experience and count.
    static void SetKills(
        CGameSprite* pSprite, DWORD nChapterXP, DWORD nChapterKills, DWORD nGameXP, DWORD nGameKills)
    {
        CCharacterStatistics& statistics = *pSprite->GetCharacterStats();
        statistics.m_chapterKillXP = nChapterXP;
        statistics.m_chapterKills = nChapterKills;
        statistics.m_gameKillXP = nGameXP;
        statistics.m_gameKills = nGameKills;
    }

    BOOL m_bCalendar = TRUE;
    CGameSprite* m_pMember = nullptr;
    CGameSprite* m_pOther = nullptr;
};

// The same over a data set without a calendar.
class CScreenCharacterStatisticsNoCalendarTest : public CScreenCharacterStatisticsTest {
public:
    CScreenCharacterStatisticsNoCalendarTest() { m_bCalendar = FALSE; }
};

// Favourites: none, a spell that does not load, a spell, and a weapon of each kind with the
// weapon's name in place of the token.
TEST_F(CScreenCharacterStatisticsTest, Favourites)
{
    struct SRow {
        const char* szName;
        const char* szSpell; // "" none
        const char* szWeapon;
        std::string sSpellLabel;
        std::string sWeaponLabel;
    };
    const SRow aRows[] = {
        { "never cast a spell, never used a weapon", "", "", "", "" },
        { "a spell that does not load", "ZZNONE", "", "Bad spell resref", "" },
        { "a spell", "ZZSPELL", "", "#600", "" },
        { "arrows carry the weapon's name", "", "ZZARROW", "", "#10476 #501" },
        { "bullets", "", "ZZBULLET", "", "#10478" },
        { "bolts", "", "ZZBOLT", "", "#10477" },
        { "any other weapon", "", "ZZSWORD", "", "#10479" },
        { "a weapon that does not load", "", "ZZNONE", "", "" },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szName);
        CCharacterStatistics& statistics = *m_pMember->GetCharacterStats();
        statistics = CCharacterStatistics();
        if (row.szSpell[0] != '\0') {
            statistics.AddFavouriteSpell(CResRef(row.szSpell));
        }
        if (row.szWeapon[0] != '\0') {
            statistics.AddFavouriteWeapon(CResRef(row.szWeapon));
        }
        m_pScreen->UpdateStatisticsPanel(m_pMember);
        EXPECT_EQ(Label(m_pStatistics, 0x10000007), row.sSpellLabel);
        EXPECT_EQ(Label(m_pStatistics, 0x10000008), row.sWeaponLabel);
        EXPECT_EQ(Label(m_pStatistics, 0x10000000), "#100");
        EXPECT_TRUE(Enabled(m_pStatistics, 24));
    }
}

// The values and their shares of the party's sums, in 64 bits: 30,000,000 of 40,000,000 is 75%
// (the product overflows 32 bits), 2,000,000,000 of 4,000,000,000 is 50% (so does the sum), and a
// sum of 0 gives 0%.
TEST_F(CScreenCharacterStatisticsTest, KillsAndPartyShares)
{
    struct SRow {
        const char* szName;
        DWORD aMember[4];
        DWORD aOther[4];
        std::vector<std::string> aValues; // chapter XP, chapter kills, game XP, game kills
        std::vector<std::string> aShares;
    };
    const SRow aRows[] = {
        { "no kills at all", { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { "0", "0", "0", "0" },
            { "0%", "0%", "0%", "0%" } },
        { "shares of the party", { 30000000, 1, 2000000000, 0 }, { 10000000, 3, 2000000000, 7 },
            { "30000000", "1", "2000000000", "0" }, { "75%", "25%", "50%", "0%" } },
        { "the only killer", { 90, 3, 90, 3 }, { 0, 0, 0, 0 }, { "90", "3", "90", "3" },
            { "100%", "100%", "100%", "100%" } },
    };
    const DWORD VALUE_LABELS[] = { 0x10000011, 0x10000012, 0x10000015, 0x10000016 };
    const DWORD SHARE_LABELS[] = { 0x1000000F, 0x10000010, 0x10000013, 0x10000014 };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szName);
        SetKills(m_pMember, row.aMember[0], row.aMember[1], row.aMember[2], row.aMember[3]);
        SetKills(m_pOther, row.aOther[0], row.aOther[1], row.aOther[2], row.aOther[3]);
        m_pScreen->UpdateStatisticsPanel(m_pMember);
        for (int n = 0; n < 4; n++) {
            EXPECT_EQ(Label(m_pStatistics, VALUE_LABELS[n]), row.aValues[n]) << n;
            EXPECT_EQ(Label(m_pStatistics, SHARE_LABELS[n]), row.aShares[n]) << n;
        }
    }
    ULONGLONG aSums[4] = {};
    m_pScreen->GetPartyKillTotals(aSums[0], aSums[1], aSums[2], aSums[3]);
    EXPECT_EQ(aSums[2], 90u);
}

// The time in the party as the calendar tells it; a data set without a calendar shows no time
// (and the popup still opens).
TEST_F(CScreenCharacterStatisticsTest, TimeInParty)
{
    m_pMember->GetCharacterStats()->m_timeInParty = 4500;
    m_pScreen->UpdateStatisticsPanel(m_pMember);
    EXPECT_EQ(Label(m_pStatistics, 0x10000006), "#16043");
}

TEST_F(CScreenCharacterStatisticsNoCalendarTest, TimeInPartyWithoutACalendar)
{
    m_pMember->GetCharacterStats()->m_timeInParty = 4500;
    SetKills(m_pMember, 5, 1, 5, 1);
    m_pScreen->UpdateStatisticsPanel(m_pMember);
    EXPECT_EQ(Label(m_pStatistics, 0x10000006), "");
    EXPECT_EQ(Label(m_pStatistics, 0x1000000F), "100%");
}

} // namespace
