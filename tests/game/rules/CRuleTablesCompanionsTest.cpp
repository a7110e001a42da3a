// CRuleTables: companion dialog and script files, the companion level table, area sound
// environments and the expansion start equipment.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "COmnGame.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"

namespace {

std::string Str(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

// The companion tables: DMNPC has every column, DMHALF lacks the expansion cells (its row is short).
void WriteCompanionTables(RuleSetBuilder& set, bool bWithExpansionColumns)
{
    std::vector<std::string> aColumns { "POST_DIALOG_FILE", "JOIN_DIALOG_FILE", "DREAM_SCRIPT_FILE" };
    std::vector<std::string> aNpc { "DMNPC", "DMNPCP", "DMNPCJ", "DMNPCD" };
    if (bWithExpansionColumns) {
        aColumns.insert(aColumns.end(), { "25POST_DIALOG_FILE", "25JOIN_DIALOG_FILE", "25DREAM_SCRIPT_FILE" });
        aNpc.insert(aNpc.end(), { "DMNPC25P", "DMNPC25J", "DMNPC25D" });
    }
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
            game.m_bExpansion = c.bExpansion;
            const CString sRow(c.szRow);
            EXPECT_EQ(Str(rules.GetPostDialogFile(sRow)), c.szPost);
            EXPECT_EQ(Str(rules.GetJoinDialogFile(sRow)), c.szJoin);
            EXPECT_EQ(Str(rules.GetDreamScriptFile(sRow)), c.szDream);
            EXPECT_EQ(Str(rules.GetInteractionDialogFile(sRow)), c.szInter);
        }
        game.m_bExpansion = 0;
        EXPECT_EQ(&rules.GetNPCLevelTable(), &rules.m_tNPCLevel);
        game.m_bExpansion = 1;
        EXPECT_EQ(&rules.GetNPCLevelTable(), &rules.m_tNPCLvl25);
        game.m_bExpansion = 0;
    }
}

TEST(CRuleTablesCompanionsTest, CompanionFilesOfMissingTablesAreEmpty)
{
    RuleSetBuilder set;
    const CRuleTables& rules = set.Build().m_ruleTables;
    EXPECT_EQ(Str(rules.GetPostDialogFile(CString("DMNPC"))), "");
    EXPECT_EQ(Str(rules.GetInteractionDialogFile(CString("DMNPC"))), "");
    INT nEnvironment = -7;
    FLOAT f[4] = { -7, -7, -7, -7 };
    EXPECT_FALSE(rules.GetSoundEnvironment(CString("DM0001"), &nEnvironment, &f[0], &f[1], &f[2], &f[3]));
    EXPECT_EQ(nEnvironment, -7);
}

TEST(CRuleTablesCompanionsTest, SoundEnvironmentsAreLookedUpAndLimited)
{
    RuleSetBuilder set;
    set.Table("SndResRf", "NONE", { "ENVIRONMENT" },
        {
            { "DMHIGH", "HIGH" },
            { "DMLOW", "LOW" },
            { "DMPLAIN", "PLAIN" },
            { "DMWORDS", "WORDS" },
            { "DMDEFAULT", "NONE" }, // the table's default: no environment
            { "DMNOROW", "MISSING" }, // names no SndEnvrn row
        });
    set.Table("SndEnvrn", "*", { "ENVIRONMENT", "DAMPING", "DECAY", "VOLUME", "REVERB_LEVEL" },
        {
            { "HIGH", "30", "1.5", "0", "0.5", "0.5" },
            { "LOW", "-1", "-0.5", "200", "2", "-1" },
            { "PLAIN", "7", "0.25", "1.5", "1", "0" },
            { "WORDS", "x", "none", "0.5", "0.75", "0.125" },
        });
    const CRuleTables& rules = set.Build().m_ruleTables;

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
        INT nEnvironment = -7;
        FLOAT fDamping = 0.5f, fDecay = 50.0f, fVolume = 0.5f, fReverb = 0.5f;
        EXPECT_EQ(rules.GetSoundEnvironment(CString(c.szArea), &nEnvironment, &fDamping, &fDecay, &fVolume, &fReverb),
            c.bFound);
        EXPECT_EQ(nEnvironment, c.nEnvironment);
        EXPECT_FLOAT_EQ(fDamping, c.fDamping);
        EXPECT_FLOAT_EQ(fDecay, c.fDecay);
        EXPECT_FLOAT_EQ(fVolume, c.fVolume);
        EXPECT_FLOAT_EQ(fReverb, c.fReverb);
    }
}
