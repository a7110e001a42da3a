// The configuration tool tests' folder: its default files read back through the ini layer, and
// the stub program under its three names.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CSetupFolder.h"
#include "vcl/IniFiles.h"

extern char** environ;

namespace {

std::vector<std::string> Lines(const TStringList& l)
{
    std::vector<std::string> lLines;
    for (int i = 0; i < l.Count(); ++i)
        lLines.emplace_back(static_cast<const char*>(l[i]));
    return lLines;
}

TEST(CSetupFolderTest, DefaultFilesReadBackAsWritten)
{
    CSetupFolder folder;
    TIniFile keymap((folder / "keymap.ini").c_str());
    TStringList lNames;
    keymap.ReadSection("Keyboard", &lNames);
    ASSERT_EQ(Lines(lNames), CSetupFolder::KeyboardNames());
    ASSERT_EQ(CSetupFolder::KeyNames().size(), 72u);
    for (size_t i = 0; i < 72; ++i)
        EXPECT_EQ("<" + CSetupFolder::KeyNames()[i] + ">", CSetupFolder::KeyboardNames()[i]);
    for (const char* szSection : { "Keymap Page", "Keymap Actions", "Keymap Miscellaneous",
             "Keymap Quick Slots", "Keymap Wizard Spells", "Keymap Priest Spells", "Keymap Fixed" }) {
        TStringList lKeys;
        keymap.ReadSection(szSection, &lKeys);
        EXPECT_GE(lKeys.Count(), 2) << szSection;
        // Every function of the key map has a text, and every key is a key name or "Ctrl-" + one.
        TStringList lLanguage;
        lLanguage.LoadFromFile((folder / "language.txt").c_str());
        for (int i = 0; i < lKeys.Count(); ++i) {
            EXPECT_NE(lLanguage.Values(lKeys[i]), "") << static_cast<const char*>(lKeys[i]);
            std::string sKey = static_cast<const char*>(keymap.ReadString(szSection, lKeys[i], ""));
            if (sKey.rfind("Ctrl-", 0) == 0)
                sKey = sKey.substr(5);
            if (!sKey.empty()) {
                EXPECT_NE(std::find(CSetupFolder::KeyNames().begin(), CSetupFolder::KeyNames().end(), sKey),
                    CSetupFolder::KeyNames().end())
                    << sKey;
            }
        }
    }
    TStringList lLanguage;
    lLanguage.LoadFromFile((folder / "language.txt").c_str());
    EXPECT_EQ(lLanguage.Values("msgAssigned"), " is assigned to ");
    EXPECT_EQ(lLanguage.Values("msgReassign"), "'. Reassign?");
    TIniFile language((folder / "language.txt").c_str());
    EXPECT_EQ(language.ReadString("Codes", "DE", ""), "Westmark");
    EXPECT_EQ(language.ReadString("TreeNames", "Difficulty", ""), "Challenge");
    EXPECT_EQ(language.ReadString("Import", "Rest", ""), "Camp");
    TIniFile import((folder / "import.ini").c_str());
    EXPECT_EQ(import.ReadString("Keymap", "Camp", ""), ";");
    EXPECT_EQ(folder.ReadFile("tavrel.ini"), "");
}

// Each stub logs its arguments, its folder and the four video keys, waits for its release, then
// ends with 0 and leaves "<name>.done".
TEST(CSetupFolderTest, StubsLogAndWaitForTheirRelease)
{
    CSetupFolder folder;
    folder.WriteFile("tavrel.ini",
        "[Program Options]\r\nResolution=1024\r\nBitsPerPixel=32\r\n"
        "16Bit Textures=1\r\n");
    folder.AddStubs(true, false, true);
    EXPECT_TRUE(folder.Exists("tkdxtest"));
    EXPECT_FALSE(folder.Exists("tkgltest"));
    EXPECT_TRUE(folder.Exists("glsetup"));
    folder.Enter();
    for (const std::string sName : { "tkdxtest", "glsetup" }) {
        SCOPED_TRACE(sName);
        const std::string sArg = "./" + sName;
        char* aArgs[] = { const_cast<char*>(sArg.c_str()), const_cast<char*>("extra"), nullptr };
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, sArg.c_str(), nullptr, nullptr, aArgs, environ), 0);
        // The log is there before the stub waits; release it and wait for its end.
        folder.ReleaseStub(sName);
        int nStatus = 0;
        ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(nStatus));
        EXPECT_EQ(WEXITSTATUS(nStatus), 0);
        EXPECT_EQ(folder.StubLog(sName),
            "argv[0]=" + sArg + "\nargv[1]=extra\ncwd=" + folder.Path()
                + "\nGLSetup Driver=<absent>\n16Bit Textures=1\nResolution=1024\nBitsPerPixel=32\n");
        EXPECT_TRUE(folder.StubDone(sName));
    }
    folder.Leave();
}

} // namespace
