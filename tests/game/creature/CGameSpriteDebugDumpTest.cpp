// The creature's debug dump: its lines in the log and in the message window, the presence hours
// with the last comma blanked, the weapon and quiver lines with the selected one marked, the worn
// slots in their order, and the memorised spells counted by available copy; with logging off and
// no screen pass nothing is written or shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CItem.h"
#include "CTestCallLog.h"
#include "CreatureTestBed.h"
#include "ItemHandlersBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "TempDir.h"
#include "TsLog.h"

namespace {

class CGameSpriteDebugDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* szItem : { "ZZBOW", "ZZARROW", "ZZRING", "ZZMAIL", "ZZCLOAK", "ZZPOTION" }) {
            m_bed.Set().Record(szItem, "ITM", ItemPresets::Bytes(SItmFile {}));
        }
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(ItemHandlersBed::ANIMATION), CPoint(210, 330));
        ASSERT_NE(m_pSprite, nullptr);
        CGameSprite& c = *m_pSprite;
        c.m_resRef = CResRef("ZZDUMP");
        c.m_sName = "Dumpling";
        c.m_baseStats.m_hitPoints = -3;
        c.m_typeAI.m_name = "ZZDumpling";
        const char* aScripts[5] = { "OVR", "CLS", "RACE", "GEN", "DEFAULT1" };
        for (int n = 0; n < 5; n++) {
            std::memset(c.m_baseStats.m_scripts[n], 0, 8);
            std::memcpy(c.m_baseStats.m_scripts[n], aScripts[n], std::strlen(aScripts[n]));
        }
        c.m_resRefSpecificScript = CResRef("SPECIFIC");
        c.m_dialog = CResRef("ZZTALK");
        c.m_baseStats.m_morale = 10;
        c.m_baseStats.m_moraleBreak = 200;
        c.m_dwSchedule = (1u << 0) | (1u << 1) | (1u << 23);
        c.m_equipment.ClearAll(FALSE);
        const auto item = [&c](INT nSlot, const char* szName) {
            c.m_equipment.m_items[nSlot] = new CItem(CResRef(szName), 1, 0, 0, 0, 0);
        };
        // A bow in weapon slot 2 while the arrows of quiver slot 1 are selected.
        item(CGameSprite::SLOT_WEAPON + 1, "ZZBOW");
        item(CGameSprite::SLOT_AMMO, "ZZARROW");
        c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_AMMO;
        item(CGameSprite::SLOT_RING_RIGHT, "ZZRING");
        item(CGameSprite::SLOT_ARMOR, "ZZMAIL");
        item(CGameSpriteEquipment::SLOT_CLOAK, "ZZCLOAK"); // not listed
        item(CGameSprite::SLOT_MISC + 2, "ZZPOTION");
        auto* pKnown = new CCreatureFileKnownSpell();
        pKnown->m_knownSpellId = CResRef("ZZBOLT");
        pKnown->m_spellLevel = 0;
        pKnown->m_spellType = CCreatureFileKnownSpell::KIND_MAGE;
        c.m_knownSpellsMage[0].AddTail(pKnown);
        // Three available copies of one mage spell and one cast copy.
        for (WORD nFlags : { WORD(1), WORD(0), WORD(1), WORD(1) }) {
            auto* pSpell = new CCreatureFileMemorizedSpell();
            pSpell->m_spellId = CResRef("ZZBOLT");
            pSpell->m_flags = nFlags;
            c.m_memorizedSpellsMage[0].AddTail(pSpell);
        }
        CTestCallLog::Clear();
    }

    // The dump with logging on or off; the log's text.
    std::string Dump(BOOL bLogging, BOOL bShow)
    {
        TempDir dir;
        LogOpenFiles((dir / "log.txt").c_str(), (dir / "err.txt").c_str());
        g_bLoggingOn = bLogging;
        m_pSprite->DebugDump(CString("heading"), bShow);
        g_bLoggingOn = 0;
        LogClose();
        return dir.ReadFile("log.txt");
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

TEST_F(CGameSpriteDebugDumpTest, LogAndMessageWindowLines)
{
    const std::string sArea(m_pSprite->m_pArea->m_resRef.GetTerminated().c_str());
    const std::string sLog = Dump(TRUE, TRUE);
    const std::string sExpected = "\nDEBUG DUMP: CGameSprite\nheading\nCurrent Area: " + sArea
        + "\nCurrent Position: x=210 y=330\nCRE Resref: ZZDUMP\nName: Dumpling\nHitpoints: -3\n"
          "My scriptname: ZZDumpling\nScripts: OVR, CLS, RACE, GEN, DEFAULT1\nSpecific Script: SPECIFIC\n"
          "Dialog: ZZTALK\nMorale: 10\nMorale Breaking Point: 200\nTime Of Day Active: 0,1,23 \nItems:\n"
          "    Weapon2: ZZBOW\n    Quiver1: ZZARROW Selected\n    Armor: ZZMAIL\n    RingRight: ZZRING\n"
          "    QuickSlot3: ZZPOTION\nSpells Known:\n    ZZBOLT\nSpells Memorized:\n    ZZBOLT 3\n";
    // The message window copies its own lines into the log after the dump's.
    EXPECT_EQ(sLog.substr(0, sExpected.size()), sExpected);

    std::vector<std::string> aExpected;
    for (const std::string& s : { std::string("DEBUG DUMP: CGameSprite"), std::string("heading"),
             "Current Area: " + sArea, std::string("Current Position: x=210 y=330"),
             std::string("CRE Resref: ZZDUMP\n"), std::string("Name: Dumpling"), std::string("Hitpoints: -3"),
             std::string("My scriptname: ZZDumpling"), std::string("Scripts: OVR, CLS, RACE, GEN, DEFAULT1"),
             std::string("Specific Script: SPECIFIC"), std::string("Dialog: ZZTALK"), std::string("Morale: 10"),
             std::string("Morale Breaking Point: 200"), std::string("Time Of Day Active: 0,1,23 "),
             std::string("Items:"), std::string("    Weapon2: ZZBOW\n"), std::string("    Quiver1: ZZARROW Selected\n"),
             std::string("    Armor: ZZMAIL\n"), std::string("    RingRight: ZZRING\n"),
             std::string("    QuickSlot3: ZZPOTION\n"), std::string("Spells Known:"), std::string("    ZZBOLT\n"),
             std::string("Spells Memorized:"), std::string("    ZZBOLT 3\n") }) {
        aExpected.push_back("CScreenWorld::DisplayText |" + s + "|-1|0");
    }
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText "), aExpected);
}

// Without hours the heading keeps its own blank; with logging off and no screen pass nothing is
// written or shown, and the screen pass alone writes nothing to the log.
TEST_F(CGameSpriteDebugDumpTest, EmptyScheduleAndQuietDumps)
{
    m_pSprite->m_dwSchedule = 0;
    EXPECT_NE(Dump(TRUE, FALSE).find("\nTime Of Day Active: \nItems:\n"), std::string::npos);
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText ").empty());

    EXPECT_EQ(Dump(FALSE, FALSE), "");
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText ").empty());

    EXPECT_EQ(Dump(FALSE, TRUE), "");
    const auto shown = CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText ");
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "CScreenWorld::DisplayText |Time Of Day Active: |-1|0"),
        shown.end());
}
