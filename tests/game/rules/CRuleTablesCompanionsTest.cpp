// CRuleTables: companion dialog and script files, the companion level table, area sound
// environments and the expansion start equipment.
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CDeathLogFolder.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CreHeaderBuilder.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "RuleSetBuilder.h"
#include "TempDir.h"
#include "TsLog.h"

namespace {

std::string RuleTablesCompanionsStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

// The companion tables: DMNPC has every column, DMHALF lacks the expansion cells (its row is short).
void WriteCompanionTables(RuleSetBuilder& set, bool bWithExpansionColumns)
{
    // Both tables use the companion's scripting name as the row name. The first element of aNpc is
    // that name, and the files follow in column order.
    std::vector<std::string> aColumns { "POST_DIALOG_FILE", "JOIN_DIALOG_FILE", "DREAM_SCRIPT_FILE" };
    std::vector<std::string> aNpc { "DMNPC", "DMNPCP", "DMNPCJ", "DMNPCD" };
    if (bWithExpansionColumns) {
        // Column names and cells have to grow together and in the same order, or a file would end
        // up under the wrong heading.
        aColumns.insert(
            aColumns.end(), { "25POST_DIALOG_FILE", "25JOIN_DIALOG_FILE", "25DREAM_SCRIPT_FILE" });
        aNpc.insert(aNpc.end(), { "DMNPC25P", "DMNPC25J", "DMNPC25D" });
    }
    // The default "DMNONE" differs from every real file name here, so an answer taken from the
    // default is easy to tell from a base file or an empty string.
    set.Table("PDIALOG", "DMNONE", aColumns, { aNpc });
    std::vector<std::string> aInterColumns { "FILE" };
    std::vector<std::string> aInter { "DMNPC", "DMNPCI" };
    if (bWithExpansionColumns) {
        aInterColumns.push_back("25FILE");
        aInter.push_back("DMNPC25I");
    }
    set.Table("INTERDIA", "DMNONE", aInterColumns, { aInter });
    set.Table("NPCLevel", "0", { "A" }, { { "DMNPC", "1" } });
    set.Table("NPCLvl25", "0", { "A" }, { { "DMNPC", "2" } });
}

} // namespace

TEST(CRuleTablesCompanionsTest, CompanionFilesFollowTheExpansionFlag)
{
    struct SCase {
        bool bColumns;
        BYTE bExpansion;
        const char* szRow;
        const char* szPost;
        const char* szJoin;
        const char* szDream;
        const char* szInter;
    };
    const SCase cases[] = {
        { true, 0, "DMNPC", "DMNPCP", "DMNPCJ", "DMNPCD", "DMNPCI" },
        { true, 1, "DMNPC", "DMNPC25P", "DMNPC25J", "DMNPC25D", "DMNPC25I" },
        { true, 1, "dmnpc", "DMNPC25P", "DMNPC25J", "DMNPC25D", "DMNPC25I" }, // row names ignore case
        // No expansion column: the default, never the base column.
        { false, 1, "DMNPC", "DMNONE", "DMNONE", "DMNONE", "DMNONE" },
        { false, 0, "DMNPC", "DMNPCP", "DMNPCJ", "DMNPCD", "DMNPCI" },
        // An unknown scripting name: the default in both forms.
        { true, 0, "DMOTHER", "DMNONE", "DMNONE", "DMNONE", "DMNONE" },
        { true, 1, "DMOTHER", "DMNONE", "DMNONE", "DMNONE", "DMNONE" },
    };
    // The table shape is fixed when the set is built, so the outer loop builds one set for each
    // shape and the inner loop runs the cases that belong to it.
    for (bool bColumns : { true, false }) {
        RuleSetBuilder set;
        WriteCompanionTables(set, bColumns);
        COmnGame& game = set.Build();
        const CRuleTables& rules = game.m_ruleTables;
        for (const SCase& c : cases) {
            if (c.bColumns != bColumns) {
                continue;
            }
            SCOPED_TRACE(std::string(c.szRow) + " expansion " + std::to_string(c.bExpansion) + " columns "
                + std::to_string(bColumns));
            // The flag changes long after Build(), and the answers must follow it. The lookups
            // therefore read the game's flag at the time of the call and keep nothing from
            // loading.
            game.m_bExpansionCampaign = c.bExpansion;
            const CString sRow(c.szRow);
            EXPECT_EQ(RuleTablesCompanionsStr(rules.GetPostDialogFile(sRow)), c.szPost);
            EXPECT_EQ(RuleTablesCompanionsStr(rules.GetJoinDialogFile(sRow)), c.szJoin);
            EXPECT_EQ(RuleTablesCompanionsStr(rules.GetDreamScriptFile(sRow)), c.szDream);
            EXPECT_EQ(RuleTablesCompanionsStr(rules.GetInteractionDialogFile(sRow)), c.szInter);
        }
        game.m_bExpansionCampaign = 0;
        // The level table comes back by reference, so comparing addresses tells which of the two
        // tables was chosen, whatever their cells hold.
        EXPECT_EQ(&rules.GetNPCLevelTable(), &rules.m_tNPCLevel);
        game.m_bExpansionCampaign = 1;
        EXPECT_EQ(&rules.GetNPCLevelTable(), &rules.m_tNPCLvl25);
        // The flag lives in the game object and not in the tables, so it is put back before the
        // next set is built.
        game.m_bExpansionCampaign = 0;
    }
}

TEST(CRuleTablesCompanionsTest, CompanionFilesOfMissingTablesAreEmpty)
{
    // No table is added at all. A missing table gives an empty name, which is a different answer
    // from the default text that a loaded table gives for an unknown row.
    RuleSetBuilder set;
    const CRuleTables& rules = set.Build().m_ruleTables;
    EXPECT_EQ(RuleTablesCompanionsStr(rules.GetPostDialogFile(CString("DMNPC"))), "");
    EXPECT_EQ(RuleTablesCompanionsStr(rules.GetInteractionDialogFile(CString("DMNPC"))), "");
    // -7 is no value that a lookup would write, so finding it again after the call proves that a
    // failed lookup leaves the caller's variable alone.
    INT nEnvironment = -7;
    FLOAT f[4] = { -7, -7, -7, -7 };
    EXPECT_FALSE(rules.GetSoundEnvironment(CString("DM0001"), &nEnvironment, &f[0], &f[1], &f[2], &f[3]));
    EXPECT_EQ(nEnvironment, -7);
}

TEST(CRuleTablesCompanionsTest, SoundEnvironmentsAreLookedUpAndLimited)
{
    RuleSetBuilder set;
    // The lookup has two steps: this table turns the area into an environment name, and SndEnvrn
    // turns that name into numbers. Either step can fail, through an area without a row, a name
    // equal to the default, or a name that SndEnvrn lacks.
    set.Table("SndResRf", "NONE", { "ENVIRONMENT" },
        {
            { "DMHIGH", "HIGH" }, { "DMLOW", "LOW" }, { "DMPLAIN", "PLAIN" }, { "DMWORDS", "WORDS" },
            { "DMDEFAULT", "NONE" }, // the table's default: no environment
            { "DMNOROW", "MISSING" }, // names no SndEnvrn row
        });
    // Column names and output arguments are in the same order here: environment, damping, decay,
    // volume, reverb. The HIGH and LOW rows overshoot the limits on opposite sides.
    set.Table("SndEnvrn", "*", { "ENVIRONMENT", "DAMPING", "DECAY", "VOLUME", "REVERB_LEVEL" },
        {
            { "HIGH", "30", "1.5", "0", "0.5", "0.5" },
            { "LOW", "-1", "-0.5", "200", "2", "-1" },
            { "PLAIN", "7", "0.25", "1.5", "1", "0" },
            { "WORDS", "x", "none", "0.5", "0.75", "0.125" },
        });
    const CRuleTables& rules = set.Build().m_ruleTables;

    // An environment outside the range becomes 25 on both sides, for 30 as well as for -1, so a
    // negative number does not turn into 0. Damping is held within 0 to 1 and decay within 0.1 to
    // 100: HIGH's decay of 0 becomes 0.1 and LOW's 200 becomes 100. A volume of 2 drops to 1, and
    // a reverb level of -1 rises to 0.
    struct SCase {
        const char* szArea;
        BOOL bFound;
        INT nEnvironment;
        FLOAT fDamping, fDecay, fVolume, fReverb;
    };
    // Outputs start at (-7, 0.5, 50, 0.5, 0.5); a FALSE answer leaves them so.
    const SCase cases[] = {
        { "DMHIGH", TRUE, 25, 1.0f, 0.1f, 0.5f, 0.5f },
        { "DMLOW", TRUE, 25, 0.0f, 100.0f, 1.0f, 0.0f },
        { "dmplain", TRUE, 7, 0.25f, 1.5f, 1.0f, 0.0f },
        // No number: environment 0, damping keeps the caller's value.
        { "DMWORDS", TRUE, 0, 0.5f, 0.5f, 0.75f, 0.125f },
        { "DMABSENT", FALSE, -7, 0.5f, 50.0f, 0.5f, 0.5f },
        { "DMDEFAULT", FALSE, -7, 0.5f, 50.0f, 0.5f, 0.5f },
        { "DMNOROW", FALSE, -7, 0.5f, 50.0f, 0.5f, 0.5f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szArea);
        // The outputs are set again for every case. They are also inputs in a sense, because a
        // damping cell without a number keeps what the caller put there, as DMWORDS shows with
        // 0.5.
        INT nEnvironment = -7;
        FLOAT fDamping = 0.5f, fDecay = 50.0f, fVolume = 0.5f, fReverb = 0.5f;
        EXPECT_EQ(rules.GetSoundEnvironment(
                      CString(c.szArea), &nEnvironment, &fDamping, &fDecay, &fVolume, &fReverb),
            c.bFound);
        EXPECT_EQ(nEnvironment, c.nEnvironment);
        // The results went through text and float conversion, and 0.1 has no exact binary form, so
        // the comparison allows for rounding.
        EXPECT_FLOAT_EQ(fDamping, c.fDamping);
        EXPECT_FLOAT_EQ(fDecay, c.fDecay);
        EXPECT_FLOAT_EQ(fVolume, c.fVolume);
        EXPECT_FLOAT_EQ(fReverb, c.fReverb);
    }
}

namespace {

// 25StWeap: 54 columns "C0" ... "C53" and 21 rows "R0" ... "R20" of "*", with the given cells.
struct SCell {
    int nColumn;
    int nRow;
    const char* szText;
};
void WriteStartEquipment(RecordSetBuilder& set, const std::vector<SCell>& aCells)
{
    // The columns cover the class columns and also column 53, which is read when the second
    // argument of GiveExpansionStartEquipment is TRUE.
    std::vector<std::string> aColumns;
    for (int x = 0; x < 54; x++) {
        aColumns.push_back("C" + std::to_string(x));
    }
    std::vector<std::vector<std::string>> aRows;
    for (int y = 0; y <= 20; y++) {
        std::vector<std::string> aRow { "R" + std::to_string(y) };
        // 55 is the row name plus 54 cells. The resize keeps the name and fills the rest with "*",
        // the mark of an empty cell.
        aRow.resize(55, "*");
        aRows.push_back(aRow);
    }
    for (const SCell& c : aCells) {
        // The 1 added to the column steps over the row name: column 53 is element 54, the last
        // one.
        aRows[static_cast<size_t>(c.nRow)][static_cast<size_t>(c.nColumn) + 1] = c.szText;
    }
    set.Table("25StWeap", "*", aColumns, aRows);
    // These three items get a real record. Any other name in the table, such as DMNOSUCH, has no
    // resource behind it.
    for (const char* szItem : { "DMRING", "DMSWORD", "DMARROW" }) {
        set.Record(szItem, "ITM", ItemPresets::Bytes(szItem));
    }
}

// A member of the game object's party (portrait 0), in the object handle table.
struct SRuleTablesCompanionsMember {
    // The sprite is built from the bytes of a whole creature file and then joins the party through
    // its handle, so m_sprite.m_id must be valid by the time the constructor body runs.
    explicit SRuleTablesCompanionsMember(COmnGame& game)
        : m_game(game)
        , m_aFile(CreHeaderBuilder().WholeFile())
        , m_sprite(m_aFile.data(), static_cast<LONG>(m_aFile.size()))
    {
        game.AddCharacterToParty(m_sprite.m_id, -1);
    }
    ~SRuleTablesCompanionsMember()
    {
        // This body runs before the members are destroyed, so the party lets go of the handle
        // while the sprite still exists.
        BOOL bOverflow = FALSE;
        m_game.RemoveCharacterFromParty(m_sprite.m_id, &bOverflow);
    }
    // Since this is a reference, the game has to outlive the member. The tests declare the set
    // first and the member after it, so the member is destroyed first.
    COmnGame& m_game;
    // The bytes must stay declared before m_sprite. Members are built in the order of declaration,
    // and the sprite's constructor reads this buffer.
    std::vector<BYTE> m_aFile;
    CGameSprite m_sprite;
};

std::string ResName(const CResRef& r)
{
    return std::string(r.GetTerminated().c_str());
}

} // namespace

TEST(CRuleTablesCompanionsTest, StartEquipmentGoesIntoItsSlotOrTheInventory)
{
    RecordSetBuilder set;
    // A cell holds an item name and, after a comma, a count. The row decides the place: row 4
    // leads to slot 7, while rows without a slot lead to the inventory.
    WriteStartEquipment(set,
        {
            { 53, 4, "DMRING,20" }, // row 4: the left ring
            { 53, 3, "DMARROW,5" }, // rows 3, 14 and 20 have no slot
            { 53, 14, "DMARROW" }, { 53, 20, "DMARROW," }, { 53, 5, "DMNOSUCH" }, // unknown: skipped
            { 52, 8, "DMRING" }, // another column: never read
        });
    COmnGame& game = set.Build();
    SRuleTablesCompanionsMember member(game);
    CGameSprite& sprite = member.m_sprite;
    // The wielded weapon is noted before the call, because the equipment given here must not
    // change it.
    const BYTE nWielded = sprite.m_equipment.m_selectedWeapon;
    const WORD nWieldedAbility = sprite.m_equipment.m_selectedWeaponAbility;

    // Logging is switched on just around the call, and the log is closed before it is read so that
    // the whole text is in the file.
    TempDir logs;
    g_bLoggingOn = 1;
    LogOpenFiles((logs / "log.txt").c_str(), (logs / "err.txt").c_str());
    game.m_ruleTables.GiveExpansionStartEquipment(&sprite, TRUE);
    LogClose();
    g_bLoggingOn = 0;
    const std::string sLog = logs.ReadFile("log.txt");
    // An unknown item leaves a line in the log and does not end the run: rows 14 and 20 come after
    // it and still deliver their arrows.
    EXPECT_NE(sLog.find("Could Not Find Resource: DMNOSUCH.ITM\n"), std::string::npos) << sLog;

    // The ring: checked and swapped into slot 7 of the party member.
    CItem* pRing = sprite.m_equipment.m_items[7];
    ASSERT_NE(pRing, nullptr);
    EXPECT_EQ(ResName(pRing->GetResRef()), "DMRING");
    EXPECT_EQ(pRing->GetUsageCount(0), 0); // a ring without abilities: no use count to read
    // The count comes from the cell "DMRING,20" and goes into the first use count, even though a
    // ring has no ability to spend it on.
    EXPECT_EQ(pRing->m_useCount1, 20);
    EXPECT_EQ(pRing->GetFlags() & CItem::FLAG_IDENTIFIED, CItem::FLAG_IDENTIFIED);

    // The arrows of rows 3, 14 and 20 went to the inventory slots 18 up, in row order, with their
    // counts, one item each.
    const WORD aCounts[3] = { 5, 1, 1 };
    // Equal items are not merged into one stack: three rows of arrows take the three slots 18, 19
    // and 20.
    for (size_t i = 0; i < 3; i++) {
        CItem* pItem = sprite.m_equipment.m_items[18 + i];
        ASSERT_NE(pItem, nullptr) << i;
        EXPECT_EQ(ResName(pItem->GetResRef()), "DMARROW") << i;
        EXPECT_EQ(pItem->m_useCount1, aCounts[i]) << i;
        EXPECT_EQ(pItem->GetFlags() & CItem::FLAG_IDENTIFIED, CItem::FLAG_IDENTIFIED);
    }
    // The next slot stays empty, so neither the unknown item of row 5 nor the ring in column 52
    // took a place.
    EXPECT_EQ(sprite.m_equipment.m_items[21], nullptr);
    // No weapon came: the wielded choice stays.
    EXPECT_EQ(sprite.m_equipment.m_selectedWeapon, nWielded);
    EXPECT_EQ(sprite.m_equipment.m_selectedWeaponAbility, nWieldedAbility);
}

TEST(CRuleTablesCompanionsTest, StartEquipmentFallsBackToTheInventory)
{
    // The ring of row 4 goes to the inventory when the slot is taken, the check refuses (a
    // restricted item) or the swap refuses (an exclusive item while the amulet slot holds one).
    enum { TAKEN, REFUSED, SWAP_FAILS };
    for (int nCase : { TAKEN, REFUSED, SWAP_FAILS }) {
        SCOPED_TRACE(nCase);
        RecordSetBuilder set;
        WriteStartEquipment(set, { { 53, 4, "DMRING" } });
        // The ring is marked as exclusive in all three cases, but this matters in the last one
        // alone, where the amulet slot already holds such an item.
        set.Table("itemexcl", "0", { "VALUE" }, { { "DMRING", "1" } });
        COmnGame& game = set.Build();
        SRuleTablesCompanionsMember member(game);
        CGameSprite& sprite = member.m_sprite;
        if (nCase == TAKEN) {
            // Whatever is in the slot is freed before the pointer is replaced. Deleting null does
            // nothing, so an empty slot needs no test.
            delete sprite.m_equipment.m_items[7];
            sprite.m_equipment.m_items[7] = new CItem();
        } else if (nCase == REFUSED) {
            // The restriction goes into the creature's active statistics, which are what the equip
            // check consults. The slot itself is free, so this case cannot be mistaken for TAKEN.
            sprite.GetActiveStats()->m_itemRestrictions.AddRestriction(CResRef("DMRING"), 4321, nullptr);
        } else {
            sprite.m_equipment.m_items[CGameSprite::SLOT_AMULET] = new CItem(CResRef("DMRING"), 1, 0, 0, 0, 0);
        }
        game.m_ruleTables.GiveExpansionStartEquipment(&sprite, TRUE);
        // 18 is the first inventory slot. In each case the ring must arrive there exactly once,
        // with the count 1 that a cell without a number means.
        CItem* pPacked = sprite.m_equipment.m_items[18];
        ASSERT_NE(pPacked, nullptr);
        EXPECT_EQ(ResName(pPacked->GetResRef()), "DMRING");
        EXPECT_EQ(pPacked->m_useCount1, 1);
        EXPECT_EQ(sprite.m_equipment.m_items[19], nullptr);
        // After a refusal slot 7 must be empty again, so the ring is not left in both places. When
        // the slot was taken, the item that was there must still be in it.
        EXPECT_EQ(sprite.m_equipment.m_items[7] == nullptr, nCase != TAKEN);
    }
}

TEST(CRuleTablesCompanionsTest, StartWeaponIsWieldedWithItsFirstAbility)
{
    // Row 19 in the column of the creature's class and kit (a fighter without kit); every other
    // class column offers arrows there.
    INT nColumn = -1;
    {
        // The column is asked from the rules and not written down as a number, so the test still
        // holds if the column order changes. No tables are needed for the answer. The inner block
        // ends the probe's life before the real set is built.
        RuleSetBuilder probe;
        nColumn = probe.Build().m_ruleTables.GetClassColumn(CAIObjectType::C_FIGHTER, CRuleTables::KIT_NONE);
    }
    // Column 53 is not a class column but the one read with TRUE, so the answer has to lie below
    // it.
    ASSERT_TRUE(nColumn >= 0 && nColumn < 53) << nColumn;
    std::vector<SCell> aCells;
    for (int x = 0; x <= 53; x++) {
        // Arrows fill the other 53 columns of the row. A wrong column would then put arrows on the
        // creature and no sword in slot 35.
        aCells.push_back({ x, 19, x == nColumn ? "DMSWORD" : "DMARROW" });
    }

    RecordSetBuilder weapons;
    WriteStartEquipment(weapons, aCells);
    COmnGame& game = weapons.Build();
    SRuleTablesCompanionsMember member(game);
    CGameSprite& sprite = member.m_sprite;
    // Class and kit have to be set before the call, since FALSE makes it choose its column from
    // them.
    sprite.m_typeAI.m_class = CAIObjectType::C_FIGHTER;
    sprite.SetKit(CRuleTables::KIT_NONE);
    game.m_ruleTables.GiveExpansionStartEquipment(&sprite, FALSE);

    // Row 19 leads to slot 35, the same slot that the first quick weapon points at below.
    CItem* pSword = sprite.m_equipment.m_items[35];
    ASSERT_NE(pSword, nullptr);
    EXPECT_EQ(ResName(pSword->GetResRef()), "DMSWORD");
    // The sword is wielded with its first ability, and the choice asks for a rebuild.
    EXPECT_EQ(sprite.m_equipment.m_selectedWeapon, 35);
    EXPECT_EQ(sprite.m_equipment.m_selectedWeaponAbility, 0);
    EXPECT_EQ(sprite.m_nLastSelectedWeapon, 35);
    EXPECT_TRUE(sprite.m_bRefreshStats);
    // The counter shows that the item ability list was fetched once for this choice, and not again
    // for each field that is set.
    EXPECT_EQ(sprite.m_nGetItemAbilityListCalls, 1);
    EXPECT_EQ(sprite.m_quickWeapons[0].m_abilityId.m_kind, CAbilityId::KIND_ITEM);
    EXPECT_EQ(sprite.m_quickWeapons[0].m_abilityId.m_slot, 35);
    EXPECT_EQ(sprite.m_quickWeapons[0].m_abilityId.m_ability, 0);
    // These sixteen slots are the inventory. They must stay empty: the sword went to its weapon
    // slot without a second copy, and no arrows from another column came along.
    for (INT n = 18; n <= 33; n++) {
        EXPECT_EQ(sprite.m_equipment.m_items[n], nullptr) << n;
    }
}

TEST(CRuleTablesCompanionsTest, StartEquipmentForACreatureOutsideThePartyIsABrokenInvariant)
{
    CDeathLogFolder logs("TAVREL_RULE_COMPANIONS_DEATH_DIR");
    // The sprite here is built from the same file bytes but is never added to the party, which is
    // the broken condition. The cell and the item are valid, so nothing else should stop the call.
    // The set is built inside the child, before the logs are opened, and a call that returns ends
    // in _exit(0) and fails the expectation.
    EXPECT_EXIT(
        {
            RecordSetBuilder set;
            WriteStartEquipment(set, { { 53, 4, "DMRING" } });
        set.Table("itemexcl", "0", { "VALUE" }, { { "DMRING", "1" } });
            set.Build();
            logs.OpenLogs();
            const std::vector<BYTE> aFile = CreHeaderBuilder().WholeFile();
            CGameSprite sprite(aFile.data(), static_cast<LONG>(aFile.size()));
            set.Rules().GiveExpansionStartEquipment(&sprite, TRUE);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The death log has to name the source file and the failed expression FALSE, which tells this
    // assertion from an abort for some other reason.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
    }
}
