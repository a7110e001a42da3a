// The TKSetup program end to end, headless: started in a game folder as a separate process on
// Qt's "offscreen" platform, where a box writes its caption and text on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CSetupFolder.h"
#include "WaitUntil.h"
#include "vcl/IniFiles.h"

extern char** environ;

namespace {

// A run of the program in a folder, its standard error going to a file there.
class CProgramRun {
public:
    CProgramRun(const CSetupFolder& folder, const std::vector<std::string>& lArguments)
        : m_sErrPath(folder / "stderr.txt")
    {
        std::vector<std::string> lArgv { TKSETUP_PROGRAM };
        lArgv.insert(lArgv.end(), lArguments.begin(), lArguments.end());
        std::vector<char*> argv;
        for (std::string& s : lArgv)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        // The caller's environment, on the platform without a display.
        std::vector<std::string> lEnv;
        for (char** pp = environ; *pp != nullptr; ++pp)
            if (std::strncmp(*pp, "QT_QPA_PLATFORM=", 16) != 0)
                lEnv.emplace_back(*pp);
        lEnv.emplace_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& s : lEnv)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, m_sErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        m_nError = posix_spawn(&m_pid, TKSETUP_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CProgramRun()
    {
        if (Started() && !m_bEnded) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Started() const { return m_nError == 0; }

    // True once the program has installed its handler of sig (the kernel lists it as caught).
    bool Catches(int nSignal) const
    {
        std::ifstream file("/proc/" + std::to_string(m_pid) + "/status");
        std::string sLine;
        while (std::getline(file, sLine)) {
            if (sLine.rfind("SigCgt:", 0) == 0) {
                const unsigned long long nMask = std::stoull(sLine.substr(7), nullptr, 16);
                return (nMask >> (nSignal - 1)) & 1;
            }
        }
        return false;
    }
    void Signal(int nSignal) const { kill(m_pid, nSignal); }

    // The exit code, or -1 when the program did not end in time (it is then killed) or ended by
    // a signal.
    int WaitForExit()
    {
        int nStatus = 0;
        const bool bEnded = WaitUntil([&] { return waitpid(m_pid, &nStatus, WNOHANG) == m_pid; });
        if (!bEnded)
            return -1;
        m_bEnded = true;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    std::string ErrorOutput() const
    {
        std::ifstream file(m_sErrPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string m_sErrPath;
    pid_t m_pid = 0;
    int m_nError = -1;
    bool m_bEnded = false;
};

} // namespace

TEST(TKSetupProgramTest, WithoutALanguageFileTheBoxNamesTheFileAndTheProgramEndsWithOne)
{
    CSetupFolder folder;
    std::remove((folder / "language.txt").c_str());
    CProgramRun run(folder, {});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.WaitForExit(), 1);
    const std::string sErr = run.ErrorOutput();
    EXPECT_NE(sErr.find("TKSetup: "), std::string::npos) << sErr;
    EXPECT_NE(sErr.find("language.txt"), std::string::npos) << sErr;
}

TEST(TKSetupProgramTest, SigtermAndSigintCloseTheWindowWhichWritesItsSizeAndTheProgramEndsWithZero)
{
    struct Case {
        std::vector<std::string> lArguments;
        int nSignal;
    };
    const Case aCases[] = { { {}, SIGTERM }, { { "-keymap" }, SIGINT } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nSignal == SIGTERM ? "full, SIGTERM" : "key map only, SIGINT");
        CSetupFolder folder;
        folder.WriteFile("language.txt", "fConfig=Setup Tool\r\n");
        folder.WriteFile("tavrel.ini", "; kept\r\n[Game Options]\r\nDifficulty Level=2\r\n");
        CProgramRun run(folder, c.lArguments);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(WaitUntil([&] { return run.Catches(SIGTERM) && run.Catches(SIGINT); }));
        run.Signal(c.nSignal);
        EXPECT_EQ(run.WaitForExit(), 0) << run.ErrorOutput();
        const std::string sIni = folder.ReadFile("tavrel.ini");
        EXPECT_EQ(sIni.rfind("; kept\r\n[Game Options]\r\nDifficulty Level=2\r\n[Config]\r\n", 0), 0u)
            << sIni;
        TIniFile ini((folder / "tavrel.ini").c_str());
        EXPECT_GE(ini.ReadInteger("Config", "ConfigWidth", -1), 640);
        EXPECT_GE(ini.ReadInteger("Config", "ConfigHeight", -1), 480);
    }
}
