// The voice-chat launcher with a folder of the test holding a small script under the program's
// name: the folder setting and its separator, the two starts and their arguments, a program that
// is not there, and stopping once.
#include "CVoiceChatLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "CTestTessel.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Process.h"

namespace {

class VoiceChatLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        // The program writes its arguments, one a line, and stays until it is ended.
        m_dir.WriteFile("voice/roger.exe",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
            "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\nexec sleep 60\n");
        chmod((m_dir / "voice/roger.exe").c_str(), 0755);
    }
    void TearDown() override
    {
        m_pApp->cVoiceChat.Stop();
        m_pApp.reset();
        g_pTessel = nullptr;
    }
    void SetFolder(const std::string& sFolder)
    {
        WritePrivateProfileString("RogerWilco", "Path", sFolder.c_str(), m_pApp->GetIniFileName());
    }
    std::string Arguments()
    {
        if (!WaitUntil([&] { return !m_dir.ReadFile("voice/args.txt").empty(); })) {
            return "";
        }
        return m_dir.ReadFile("voice/args.txt");
    }
    CVoiceChatLauncher& Launcher() { return m_pApp->cVoiceChat; }

    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
};

TEST_F(VoiceChatLauncherTest, TheFolderGetsASeparatorBeforeTheFileName)
{
    const struct {
        std::string sFolder;
        std::string sPath;
        BYTE bFound;
    } aCases[] = {
        { m_dir / "voice", m_dir / "voice\\roger.exe", 1 },
        { (m_dir / "voice") + "\\", (m_dir / "voice") + "\\\\roger.exe", 1 },
        { m_dir / "elsewhere", m_dir / "elsewhere\\roger.exe", 0 },
        { "", "roger.exe", 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sFolder);
        SetFolder(c.sFolder);
        Launcher().FindProgram(m_pApp->GetIniFileName());
        EXPECT_EQ(std::string(static_cast<const char*>(Launcher().GetProgramPath())), c.sPath);
        EXPECT_EQ(Launcher().m_bFound, c.bFound);
    }
}

TEST_F(VoiceChatLauncherTest, StartsWithTheirArgumentsAndStopsOnce)
{
    SetFolder(m_dir / "voice");
    ASSERT_TRUE(Launcher().StartHost());
    EXPECT_TRUE(Launcher().m_bRunning);
    ASSERT_NE(Launcher().m_hProcess, nullptr);
    EXPECT_EQ(Arguments(), "/create\n");
    // A second start while it runs starts nothing.
    EXPECT_FALSE(Launcher().StartClient());

    HANDLE hProcess = NULL;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), Launcher().m_hProcess, GetCurrentProcess(), &hProcess, 0,
        FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_TRUE(Launcher().Stop());
    EXPECT_EQ(WaitForSingleObject(hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(hProcess);
    EXPECT_FALSE(Launcher().m_bRunning);
    EXPECT_EQ(Launcher().m_hProcess, nullptr);
    EXPECT_TRUE(Launcher().Stop());

    m_dir.WriteFile("voice/args.txt", "");
    Launcher().SetHostAddress("10.0.0.2");
    ASSERT_TRUE(Launcher().StartClient());
    EXPECT_EQ(Arguments(), "/join\n10.0.0.2\n");
}

TEST_F(VoiceChatLauncherTest, AMissingProgramStartsNothing)
{
    for (const std::string& sFolder : { std::string(), m_dir / "elsewhere" }) {
        SCOPED_TRACE(sFolder);
        SetFolder(sFolder);
        EXPECT_FALSE(Launcher().StartHost());
        Launcher().SetHostAddress("10.0.0.2");
        EXPECT_FALSE(Launcher().StartClient());
        EXPECT_FALSE(Launcher().m_bRunning);
        EXPECT_EQ(Launcher().m_hProcess, nullptr);
        EXPECT_TRUE(Launcher().Stop());
    }
    // A file that is there but cannot run: the spawn fails and keeps no handle.
    m_dir.WriteFile("plain/roger.exe", "not a program");
    chmod((m_dir / "plain/roger.exe").c_str(), 0644);
    SetFolder(m_dir / "plain");
    EXPECT_FALSE(Launcher().StartHost());
    EXPECT_EQ(Launcher().m_hProcess, nullptr);
    EXPECT_FALSE(Launcher().m_bRunning);
}

} // namespace
