// Every script of the demo set, and every condition and action text of its dialogs, compiles with
// the set's own IDS lists, is written back as source (what `tkpack source` prints) and compiles
// again to the same bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CScriptPack.h"
#include "TestSourcePaths.h"

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> ScriptSourceDemoRead(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<BYTE> ScriptSourceDemoBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

class CScriptSourceDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(m_pack.AddIdsFolder((fs::path(DEMO_SOURCE_DIR) / "rules").string(), sError)) << sError;
    }

    // Compiles sSource, writes it back and compiles the written text: both compilations succeed
    // and give the same bytes. The first compilation's bytes go to aCompiled.
    void RoundTrip(const std::string& sWhere, const std::string& sSource, std::vector<BYTE>& aCompiled)
    {
        std::string sError;
        ASSERT_TRUE(m_pack.CompileScript(sWhere, ScriptSourceDemoBytes(sSource), aCompiled, sError))
            << sError;
        // An empty script (the player characters' own) is written back as no text at all.
        const std::string sWritten = m_pack.ScriptSource(aCompiled);
        std::vector<BYTE> aAgain;
        ASSERT_TRUE(
            m_pack.CompileScript(sWhere + " (written back)", ScriptSourceDemoBytes(sWritten), aAgain, sError))
            << sError << "\nwritten back as:\n"
            << sWritten;
        EXPECT_EQ(aAgain, aCompiled) << sWhere << " written back as:\n" << sWritten;
    }

    CScriptPack m_pack;
};

TEST_F(CScriptSourceDemoTest, EveryDemoScriptIsWrittenBackAsSourceOfTheSameBytes)
{
    int nScripts = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(DEMO_SOURCE_DIR) / "scripts")) {
        if (entry.path().extension() != CScriptPack::SOURCE_EXTENSION) {
            continue;
        }
        const std::vector<BYTE> aSource = ScriptSourceDemoRead(entry.path());
        std::vector<BYTE> aCompiled;
        SCOPED_TRACE(entry.path().filename().string());
        RoundTrip(entry.path().filename().string(), std::string(aSource.begin(), aSource.end()), aCompiled);
        nScripts++;
    }
    // The field's area script and its walker are among them.
    EXPECT_GE(nScripts, 16);
}

// A dialog's texts are not whole scripts: each condition is written back as the condition of a
// block and each action text as the response of one.
TEST_F(CScriptSourceDemoTest, EveryDialogConditionAndActionIsWrittenBackAsSourceOfTheSameBytes)
{
    int nTexts = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(DEMO_SOURCE_DIR) / "records")) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::vector<BYTE> aJson = ScriptSourceDemoRead(entry.path());
        const nlohmann::json j = nlohmann::json::parse(aJson.begin(), aJson.end());
        if (!j.is_object() || !j.contains("states")) {
            continue;
        }
        const std::string sFile = entry.path().filename().string();
        for (const char* szTable : { "stateConditions", "replyConditions" }) {
            int n = 0;
            for (const auto& jText : j.value(szTable, nlohmann::json::array())) {
                const std::string sWhere = sFile + " " + szTable + " " + std::to_string(n++);
                SCOPED_TRACE(sWhere);
                std::vector<BYTE> aCompiled;
                RoundTrip(sWhere,
                    "IF\n" + jText.get<std::string>() + "\nTHEN\nRESPONSE #100\nCarryOn()\nEND\n", aCompiled);
                nTexts++;
            }
        }
        int n = 0;
        for (const auto& jText : j.value("actions", nlohmann::json::array())) {
            const std::string sWhere = sFile + " action " + std::to_string(n++);
            SCOPED_TRACE(sWhere);
            std::vector<BYTE> aCompiled;
            RoundTrip(sWhere, "IF\nTrue()\nTHEN\nRESPONSE #100\n" + jText.get<std::string>() + "\nEND\n",
                aCompiled);
            nTexts++;
        }
    }
    EXPECT_GT(nTexts, 0);
}

} // namespace
