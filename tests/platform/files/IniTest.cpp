// Private-profile ini files (win32/Ini.h): the reading and writing rules, and crash safety.
#include "win32/Ini.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FilesFixture.h"
#include "WaitUntil.h"
#include "win32/Errors.h"
#include "win32/FileWriteHooks.h"

namespace {

using IniTest = CFilesFixture;

// Null means that no file is made before the call, which an empty string could not express: ""
// would stand for a file that exists with no text in it.
const char* const NO_FILE = nullptr;

// A zero-separated name list up to its closing double zero (within nSize bytes), shown with '|'
// for each zero.
std::string ShowList(const char* pList, DWORD nSize)
{
    // The first two zeros in a row end the list, so the bytes "b\0a\0\0" come out as "b|a||" and
    // an empty list as "||". Without such a pair the text runs on through all nSize bytes, filler
    // included, and the comparison with the expected list fails.
    std::string s;
    for (DWORD i = 0; i < nSize; ++i) {
        s += pList[i] == '\0' ? '|' : pList[i];
        // The i > 0 test keeps pList[i - 1] inside the buffer. Both zeros have been added to s by
        // now, so a properly closed list ends in "||".
        if (i > 0 && pList[i] == '\0' && pList[i - 1] == '\0') {
            break;
        }
    }
    return s;
}

// A table test: a case gives the file's text, one call and its expected outcome, and the loop at
// the end plays it against a file of its own. To add a rule, add a row; the loop needs a change
// only for a new kind of operation.
TEST_F(IniTest, ReadingAndWritingRules)
{
    // LIST_KEYS and LIST_SECTIONS go through the same function as READ_STRING, with a null key or
    // a null section and key in place of names.
    enum Op { READ_STRING, READ_INT, LIST_KEYS, LIST_SECTIONS, WRITE };
    // Longer than the 128 bytes its case reads into, so the reader has to cut it: 127 characters
    // and the closing zero fill the buffer, and 127 is the count returned.
    const std::string sLong(300, 'v');
    // A named string, because the table holds just a pointer to its text; a temporary would be
    // gone before the loop reads it.
    const std::string sLongFile = "[a]\nk=" + sLong + "\n";
    // CRLF line ends, a comment inside a section, blanks around "Volume = 42 " and an empty line
    // between sections. The write cases compare the whole text, so what a write does not concern
    // has to survive byte for byte.
    const char* const TREE = "; game settings\r\n"
                             "[Program Options]\r\n"
                             "Full Screen=0\r\n"
                             "; the volume\r\n"
                             "Volume = 42 \r\n"
                             "\r\n"
                             "[Game Options]\r\n"
                             "Difficulty=3\r\n";
    struct {
        const char* szName;
        const char* szFile; // the file before the call (NO_FILE: none)
        Op op;
        const char* szSection;
        // Null in LIST_KEYS, and in a WRITE that removes the whole section.
        const char* szKey;
        // READ_INT turns this text into its numeric default with atoi, so it must not be null
        // there. In a WRITE, null removes the key.
        const char* szValue; // default for reads, value for writes
        DWORD nSize; // buffer size for string and list reads
        // Not looked at for READ_INT, whose result is in nExpected alone.
        std::string sExpected; // string read / list / file text after a write
        // Counts leave out the final zero. For the section list that is 15 + 1 for "Program
        // Options" and 12 + 1 for "Game Options", 29 in all. A cut list returns nSize - 2: with 9
        // bytes, "alpha", a zero and "b" make 7, and two zeros fill the rest.
        UINT nExpected; // number read / count returned / write result
    } cases[] = {
        // Defaults.
        { "missing file", NO_FILE, READ_STRING, "a", "k", "def", 64, "def", 3 },
        { "missing section", "[b]\r\nk=1\r\n", READ_STRING, "a", "k", "def", 64, "def", 3 },
        { "missing key", "[a]\r\nj=1\r\n", READ_STRING, "a", "k", "def", 64, "def", 3 },
        { "null default", "[a]\r\n", READ_STRING, "a", "k", nullptr, 64, "", 0 },
        { "missing file int", NO_FILE, READ_INT, "a", "k", "-5", 0, "", static_cast<UINT>(-5) },
        { "missing key int", "[a]\r\n", READ_INT, "a", "k", "17", 0, "", 17 },
        // Matching.
        { "case-insensitive", TREE, READ_STRING, "program OPTIONS", "FULL screen", "d", 64, "0", 1 },
        { "trimmed names", "[ a ]\n  k  = v \n", READ_STRING, " A", "K ", "d", 64, "v", 1 },
        { "first section wins", "[a]\nk=1\n[A]\nk=2\nj=3\n", READ_STRING, "a", "j", "d", 64, "d", 1 },
        { "first key wins", "[a]\nk=1\nK=2\n", READ_STRING, "a", "k", "d", 64, "1", 1 },
        { "comment is no key", "[a]\n;k=1\n", READ_STRING, "a", ";k", "d", 64, "d", 1 },
        { "keys before sections are lost", "k=1\n[a]\n", READ_STRING, "a", "k", "d", 64, "d", 1 },
        { "LF and CRLF", "[a]\nx=1\r\ny=2\n", READ_STRING, "a", "y", "d", 64, "2", 1 },
        // Values.
        { "surrounding blanks", TREE, READ_STRING, "Program Options", "Volume", "", 64, "42", 2 },
        { "double quotes", "[a]\nk= \" q \" \n", READ_STRING, "a", "k", "", 64, " q ", 3 },
        { "single quotes", "[a]\nk='x'\n", READ_STRING, "a", "k", "", 64, "x", 1 },
        { "unmatched quotes stay", "[a]\nk=\"x'\n", READ_STRING, "a", "k", "", 64, "\"x'", 3 },
        { "only one pair goes", "[a]\nk=\"\"x\"\"\n", READ_STRING, "a", "k", "", 64, "\"x\"", 3 },
        { "empty value", "[a]\nk=\n", READ_STRING, "a", "k", "d", 64, "", 0 },
        { "cut to size - 1", sLongFile.c_str(), READ_STRING, "a", "k", "", 128, sLong.substr(0, 127), 127 },
        { "size 1", "[a]\nk=abc\n", READ_STRING, "a", "k", "", 1, "", 0 },
        // Numbers.
        { "int with blanks", TREE, READ_INT, "Program Options", "Volume", "0", 0, "", 42 },
        { "int -1 is unsigned", "[a]\nk=-1\n", READ_INT, "a", "k", "0", 0, "", 4294967295u },
        { "int letters", "[a]\nk=abc\n", READ_INT, "a", "k", "7", 0, "", 0 },
        { "int stops at non-digit", "[a]\nk=12abc\n", READ_INT, "a", "k", "7", 0, "", 12 },
        { "int sign and blanks", "[a]\nk=\t+8\n", READ_INT, "a", "k", "7", 0, "", 8 },
        { "int no hex", "[a]\nk=0x10\n", READ_INT, "a", "k", "7", 0, "", 0 },
        { "int quoted", "[a]\nk=\"5\"\n", READ_INT, "a", "k", "7", 0, "", 5 },
        // Enumeration.
        { "keys in file order", "[a]\nb=1\n; c=3\na=2\nB=4\nnot a key\n[t]\nx=1\n", LIST_KEYS, "A", nullptr,
            nullptr, 64, "b|a||", 4 },
        { "keys cut", "[a]\nalpha=1\nbeta=2\n", LIST_KEYS, "a", nullptr, nullptr, 9, "alpha|b||", 7 },
        { "keys of missing section", "[a]\nk=1\n", LIST_KEYS, "b", nullptr, nullptr, 64, "||", 0 },
        { "sections", TREE, LIST_SECTIONS, nullptr, nullptr, nullptr, 64, "Program Options|Game Options||",
            29 },
        // Writes.
        { "replace in place", TREE, WRITE, "program options", "VOLUME", "80", 0,
            "; game settings\r\n[Program Options]\r\nFull Screen=0\r\n; the volume\r\nVolume=80\r\n\r\n"
            "[Game Options]\r\nDifficulty=3\r\n",
            TRUE },
        { "new key ends its section", TREE, WRITE, "Program Options", "Gamma", "5", 0,
            "; game settings\r\n[Program Options]\r\nFull Screen=0\r\n; the volume\r\nVolume = 42 "
            "\r\nGamma=5\r\n\r\n"
            "[Game Options]\r\nDifficulty=3\r\n",
            TRUE },
        { "new key in empty section", "[a]\n\n[b]\n", WRITE, "a", "k", "v", 0, "[a]\nk=v\r\n\n[b]\n", TRUE },
        { "new section at the end", TREE, WRITE, "Multiplayer", "Name", "Ann", 0,
            std::string(TREE) + "[Multiplayer]\r\nName=Ann\r\n", TRUE },
        { "no final line break", "[a]\r\nx=1", WRITE, "a", "y", "2", 0, "[a]\r\nx=1\r\ny=2\r\n", TRUE },
        { "missing file is created", NO_FILE, WRITE, "s", "k", "v", 0, "[s]\r\nk=v\r\n", TRUE },
        { "LF line keeps its ending", "[a]\nx=1\n", WRITE, "a", "x", "2", 0, "[a]\nx=2\n", TRUE },
        { "null value removes the key", "[a]\nx=1\ny=2\n", WRITE, "a", "X", nullptr, 0, "[a]\ny=2\n", TRUE },
        { "null key removes the section", "[a]\nx=1\n; c\n[b]\ny=2\n", WRITE, "A", nullptr, nullptr, 0,
            "[b]\ny=2\n", TRUE },
        { "removing what is missing", "[a]\nx=1\n", WRITE, "a", "q", nullptr, 0, "[a]\nx=1\n", TRUE },
        { "line break in value refused", TREE, WRITE, "Game Options", "Difficulty", "1\r\n[Evil]", 0, TREE,
            FALSE },
        { "line break in key refused", TREE, WRITE, "Game Options", "a\nb", "1", 0, TREE, FALSE },
        { "line break in section refused", TREE, WRITE, "x]\n[y", "a", "1", 0, TREE, FALSE },
        { "'=' in key refused", TREE, WRITE, "Game Options", "a=b", "1", 0, TREE, FALSE },
        { "refused write makes no file", NO_FILE, WRITE, "a", "k", "1\n", 0, "", FALSE },
    };
    // Numbers the files, so that no case meets what an earlier one wrote.
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Each case has a file of its own, named in another case than on disk.
        std::string sDiskName = "case" + std::to_string(nCase) + ".ini";
        // The increment belongs in the second name: both names of a case must carry the same
        // number, as in case0.ini and .\CASE0.INI, or the call would look for a file that was
        // never made.
        std::string sEngineName = ".\\CASE" + std::to_string(nCase++) + ".INI";
        if (c.szFile != NO_FILE) {
            m_dir.WriteFile(sDiskName, c.szFile);
        }
        // Must stay larger than the biggest nSize in the table (128), as the checks below look at
        // buffer[c.nSize], one byte past what the call may use.
        char buffer[512];
        // The filler makes a stray write visible: the byte just behind the permitted size must
        // still be 'X' after the call.
        memset(buffer, 'X', sizeof(buffer));
        switch (c.op) {
        case READ_STRING: {
            DWORD n = GetPrivateProfileString(
                c.szSection, c.szKey, c.szValue, buffer, c.nSize, sEngineName.c_str());
            EXPECT_EQ(n, c.nExpected);
            EXPECT_EQ(std::string(buffer), c.sExpected);
            // Matters most for the tight sizes: with size 1 the closing zero takes buffer[0] and
            // buffer[1] must be untouched.
            EXPECT_EQ(buffer[c.nSize], 'X'); // nothing written past the buffer
            break;
        }
        case READ_INT:
            // The result is unsigned, so the default "-5" is expected back as 4294967291, and a
            // stored -1 as 4294967295.
            EXPECT_EQ(GetPrivateProfileInt(c.szSection, c.szKey, atoi(c.szValue), sEngineName.c_str()),
                c.nExpected);
            break;
        case LIST_KEYS:
        case LIST_SECTIONS: {
            // A null key asks for the key names of a section, a null section for the names of all
            // sections. "def" must not show up in either list: a missing section gives an empty
            // list and 0, not the default.
            DWORD n = c.op == LIST_KEYS
                ? GetPrivateProfileString(c.szSection, nullptr, "def", buffer, c.nSize, sEngineName.c_str())
                : GetPrivateProfileString(nullptr, nullptr, "def", buffer, c.nSize, sEngineName.c_str());
            EXPECT_EQ(n, c.nExpected);
            EXPECT_EQ(ShowList(buffer, c.nSize), c.sExpected);
            EXPECT_EQ(buffer[c.nSize], 'X');
            break;
        }
        case WRITE: {
            BOOL bResult = WritePrivateProfileString(c.szSection, c.szKey, c.szValue, sEngineName.c_str());
            EXPECT_EQ(static_cast<UINT>(bResult), c.nExpected);
            // The error code is looked at only after a refusal. The refused rows all break the
            // line format, with a line break in a name or value or '=' in a key, so one code fits
            // them.
            if (!bResult) {
                EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
            }
            // A file that was there keeps its name on disk, whatever spelling the write used. A
            // file made by the write takes the spelling of the call, here with the leading ".\"
            // cut off.
            std::string sName = c.szFile != NO_FILE ? sDiskName : sEngineName.substr(2);
            // For the refused write without a file this compares the text read from a missing file
            // with "", which is why the existence check has to follow.
            EXPECT_EQ(m_dir.ReadFile(sName), c.sExpected);
            // The file must exist if it did before or if the write succeeded. This tells "no file"
            // from "empty file", which the text comparison cannot do.
            EXPECT_EQ(m_dir.Exists(sName), c.szFile != NO_FILE || bResult);
            break;
        }
        }
    }
    // No temporary files are left behind.
    for (const std::string& sName : Names(".")) {
        // Looks for ".tmp" anywhere in the name, after all cases including the refused writes, so
        // a leftover of any of them is caught here.
        EXPECT_EQ(sName.find(".tmp"), std::string::npos) << sName;
    }
}

// Writes through the API first and then reads the same file back as number, string, section and
// name list. The last check on the raw bytes shows which changes happen on writing and which on
// reading.
TEST_F(IniTest, SectionListAndWriteReadRoundTrip)
{
    const char* szFile = ".\\Tavrel.ini";
    ASSERT_TRUE(WritePrivateProfileString("Program Options", "Volume", "80", szFile));
    // The blanks go into the file as given and are dropped on reading: the raw text below has
    // "Name=  Ann  ", the section list "Name=Ann".
    ASSERT_TRUE(WritePrivateProfileString("Program Options", "Name", "  Ann  ", szFile));
    // A colon in the key and a backslash at the end of the value are plain characters. The value
    // comes back with all its 9 characters, so the last backslash does not join the next line to
    // it.
    ASSERT_TRUE(WritePrivateProfileString("Alias", "HD0:", "C:\\Games\\", szFile));
    EXPECT_EQ(GetPrivateProfileInt("PROGRAM OPTIONS", "volume", 0, szFile), 80u);
    char buffer[128];
    EXPECT_EQ(GetPrivateProfileString("alias", "hd0:", "", buffer, sizeof(buffer), szFile), 9u);
    EXPECT_STREQ(buffer, "C:\\Games\\");
    DWORD n = GetPrivateProfileSection("Program Options", buffer, sizeof(buffer), szFile);
    // "Volume=80" and its zero are 10, "Name=Ann" and its zero 9. The second zero that closes the
    // list is not counted.
    EXPECT_EQ(n, 19u);
    EXPECT_EQ(ShowList(buffer, sizeof(buffer)), "Volume=80|Name=Ann||");
    n = GetPrivateProfileSectionNames(buffer, sizeof(buffer), szFile);
    // 15 + 1 for "Program Options" and 5 + 1 for "Alias", again without the closing zero.
    EXPECT_EQ(n, 22u);
    EXPECT_EQ(ShowList(buffer, sizeof(buffer)), "Program Options|Alias||");
    // Keys stand in the order of writing, and a new section follows the last line directly, with
    // no empty line put between.
    EXPECT_EQ(m_dir.ReadFile("Tavrel.ini"),
        "[Program Options]\r\nVolume=80\r\nName=  Ann  \r\n[Alias]\r\nHD0:=C:\\Games\\\r\n");
}

// The value the crash test's writer stores with its write number i (-1: the value before any write),
// and the whole file after that write.
std::string CrashValue(int i)
{
    // Write 27 gives "27:" and 3027 times 'b'. The number in front lets the test work out which
    // write a file came from; the changing length and letter make a mix of two writes, or a cut
    // one, differ from the real value.
    return i < 0 ? "start"
                 : std::to_string(i) + ":" + std::string(3000 + i % 997, static_cast<char>('a' + i % 26));
}

std::string CrashVersion(int i)
{
    // The lines before and after the value are part of the version, so a lost tail fails the
    // comparison too. The writer spells the names "crash" and "DATA", yet "[Crash]" and "data"
    // must stay as they are here.
    return "; kept\r\n[Crash]\r\ndata=" + CrashValue(i) + "\r\n; tail\r\n[Other]\r\nkeep=1\r\n";
}

// In each round a child process rewrites the file in an endless loop and is killed without
// warning. The parent then checks that the file equals exactly one version, using the write number
// inside the text to rebuild that version.
TEST_F(IniTest, AKilledWriterNeverLeavesAHalfFile)
{
    // A fixed seed gives the same delays in each run, though where in its loop the writer is hit
    // still depends on scheduling.
    std::mt19937 random(12345);
    // Counts the rounds in which the file had moved on from its first version, so the test cannot
    // pass on untouched files alone.
    int nRoundsWithWrites = 0;
    for (int nRound = 0; nRound < 12; ++nRound) {
        m_dir.WriteFile("Crash.ini", CrashVersion(-1));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // No exit on purpose: the child must never return into the test framework, where it
            // would go on running tests as a second process. Only the signal ends it.
            for (int i = 0;; ++i) {
                WritePrivateProfileString("crash", "DATA", CrashValue(i).c_str(), ".\\CRASH.INI");
            }
        }
        // Let the writer get going (its first write has replaced the file), then kill it at a
        // random moment of its loop.
        EXPECT_TRUE(WaitUntil([&] { return m_dir.ReadFile("Crash.ini") != CrashVersion(-1); }));
        // A delay of 0 to 19999 microseconds, so the kill can land at different stages of a write.
        usleep(random() % 20000);
        // SIGKILL cannot be caught, so the writer gets no chance to finish the write or to tidy
        // up.
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int nStatus = 0;
        // Waiting for the child makes sure it is gone before the file is read; otherwise a write
        // still under way could change the text between the checks.
        ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(nStatus));

        // The file is one complete version: the first, or the one after some write i.
        std::string sText = m_dir.ReadFile("Crash.ini");
        std::string sHead = "; kept\r\n[Crash]\r\ndata=";
        // Has to come before the number is read: it proves that the text is at least as long as
        // sHead, so the offset used below lies within it.
        ASSERT_EQ(sText.compare(0, sHead.size(), sHead), 0) << "round " << nRound;
        int i = -1;
        if (sText != CrashVersion(-1)) {
            // atoi stops at the colon, so "27:bbb..." gives 27. A damaged number does no harm,
            // since the version rebuilt from it would not match the text.
            i = atoi(sText.c_str() + sHead.size());
            ++nRoundsWithWrites;
        }
        ASSERT_EQ(sText, CrashVersion(i)) << "round " << nRound;
        // Far smaller than the stored value of 3000 characters or more. The read below is cut to
        // 15 characters, which is enough to show that the key is found.
        char buffer[16];
        // This key stands behind the long value, so it can be read only if the end of the file is
        // there.
        EXPECT_EQ(GetPrivateProfileInt("Other", "keep", 0, ".\\crash.ini"), 1u);
        EXPECT_GT(GetPrivateProfileString("Crash", "data", "", buffer, sizeof(buffer), ".\\crash.ini"), 0u);
        // Only the ini file itself and, perhaps, the killed writer's temporary file.
        for (const std::string& sName : Names(".")) {
            // The kill can strike after the temporary file is made and before it takes the place
            // of the ini file, so a name like ".Crash.ini.<something>.tmp" is accepted here,
            // unlike in the other tests. rfind with position 0 tests just the start of the name.
            EXPECT_TRUE(sName == "Crash.ini" || sName == "Data" || sName == "override"
                || (sName.rfind(".Crash.ini.", 0) == 0 && sName.size() > 4
                    && sName.compare(sName.size() - 4, 4, ".tmp") == 0))
                << sName;
        }
    }
    EXPECT_GT(nRoundsWithWrites, 0);
}

// WritePrivateProfileStrings: the same bytes as the writes made one by one, in one replacement of
// the file (the bytes written are the new file's, once).
TEST_F(IniTest, SeveralWritesMakeOneReplacementWithTheSameBytes)
{
    // Mixes CRLF and LF, holds a section to be removed and ends without a line break, so the batch
    // has to treat all of these as the single writes do.
    const char* const START = "; settings\r\n[Program Options]\r\nFull Screen=0\nVolume = 42 \r\n\r\n"
                              "; next\r\n[Old]\r\nx=1\r\n[Game Options]\r\nDifficulty=3";
    // Order matters: "General" is set to 5 and then to 6, and the later entry must stand. The list
    // also replaces, adds and removes, removes what is not there, and has an entry of three nulls
    // that must act as it does in a single call.
    const PL_INI_WRITE writes[] = {
        { "program options", "full screen", "1" },
        { "Program Options", "Resolution", "1024" },
        { "Game Options", "Difficulty", "4" },
        { "Old", nullptr, nullptr },
        { nullptr, nullptr, nullptr },
        { "Config", "General", "5" },
        { "Program Options", "Volume", nullptr },
        { "Missing", "Gone", nullptr },
        { "Config", "General", "6" },
        { "Local", "Zip", " 12345" },
    };
    const DWORD nWrites = sizeof(writes) / sizeof(writes[0]);
    // The cast gives both elements the same type; a bare nullptr beside START would leave the type
    // of the list undecided and not compile.
    for (const char* szStart : { START, static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(szStart ? "existing file" : "no file");
        // The first round leaves both files behind. Without these lines the "no file" round would
        // start from its results.
        std::remove("One.ini");
        std::remove("All.ini");
        if (szStart != nullptr) {
            m_dir.WriteFile("One.ini", szStart);
            m_dir.WriteFile("All.ini", szStart);
        }
        for (const PL_INI_WRITE& w : writes) {
            WritePrivateProfileString(w.szSection, w.szKey, w.szValue, ".\\One.ini");
        }
        // Set after the single writes, so that only the bytes of the batch are taken from the
        // budget of 1048576.
        PlHookWriteBudget(1 << 20);
        // Starts at -1, so the 0 expected below must have been stored by the call itself.
        int nErrno = -1;
        EXPECT_TRUE(WritePrivateProfileStrings(writes, nWrites, ".\\All.ini", &nErrno));
        const std::string sAll = m_dir.ReadFile("All.ini");
        // What is gone from the budget must equal the size of the new file. A batch that rewrote
        // the file for each entry would have used several times as much.
        EXPECT_EQ((1 << 20) - PlGetWriteBudget(), static_cast<LONGLONG>(sAll.size()));
        // Lifts the budget, which would otherwise go on counting in the single writes of the next
        // round.
        PlResetDiskTestHooks();
        EXPECT_EQ(nErrno, 0);
        EXPECT_EQ(sAll, m_dir.ReadFile("One.ini"));
    }
    // Nothing to change: the file is not written.
    PlHookWriteBudget(1 << 20);
    // All.ini now holds "General=6" from the last round, and "Nowhere" was never written, so
    // neither entry alters the text.
    const PL_INI_WRITE same[] = { { "Config", "General", "6" }, { "Nowhere", "Key", nullptr } };
    EXPECT_TRUE(WritePrivateProfileStrings(same, 2, ".\\All.ini"));
    // An untouched budget is the proof: comparing the text alone would not tell a skipped write
    // from one that wrote the same bytes.
    EXPECT_EQ(PlGetWriteBudget(), 1 << 20);
    // An empty batch succeeds even with a null array, and the place for the error number may be
    // left out.
    EXPECT_TRUE(WritePrivateProfileStrings(nullptr, 0, ".\\All.ini"));
    PlResetDiskTestHooks();
}

// A batch that cannot be written leaves the file byte for byte as it was, no temporary file
// behind, and reports the system's reason.
TEST_F(IniTest, AFailedBatchLeavesTheFileAndGivesTheReason)
{
    const std::string sBefore = "[a]\r\nk=1\r\n";
    const PL_INI_WRITE good[] = { { "a", "k", "2" }, { "b", "n", "3" } };
    // The first entry is fine and the second has '=' in its key. The whole batch must be refused:
    // k has to remain 1, not become 2 before the fault is noticed.
    const PL_INI_WRITE bad[] = { { "a", "k", "2" }, { "b", "n=", "3" } };
    struct {
        const char* szName;
        const char* szFile;
        const PL_INI_WRITE* pWrites;
        // Also steers the set-up in the loop: EACCES makes the file read-only and ENOSPC limits
        // the bytes that may be written. A new row with one of these values gets that set-up as
        // well.
        int nExpectedErrno;
        // Not a copy of the errno under another name: both EACCES and EISDIR are reported as
        // ERROR_ACCESS_DENIED.
        DWORD dwExpectedError;
    } cases[] = {
        { "read-only file", ".\\Fail.ini", good, EACCES, ERROR_ACCESS_DENIED },
        { "disk full", ".\\Fail.ini", good, ENOSPC, ERROR_DISK_FULL },
        { "a write that cannot be read back", ".\\Fail.ini", bad, EINVAL, ERROR_INVALID_PARAMETER },
        { "missing folder", ".\\NoFolder\\Fail.ini", good, ENOENT, ERROR_PATH_NOT_FOUND },
        { "a folder in the file's place", ".\\Folder.ini", good, EISDIR, ERROR_ACCESS_DENIED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_dir.WriteFile("Fail.ini", sBefore);
        // Puts a folder where the last case names a file. Repeating this in later rounds does
        // nothing, as the folder is there already.
        std::filesystem::create_directories(m_dir / "Folder.ini");
        chmod((m_dir / "Fail.ini").c_str(), c.nExpectedErrno == EACCES ? 0444 : 0644);
        if (c.nExpectedErrno == ENOSPC) {
            // Five bytes are fewer than the new text needs, so the write fails partway, after the
            // work has begun.
            PlHookWriteBudget(5);
        }
        // Clears the code of the case before, so the value checked below comes from this call.
        SetLastError(ERROR_SUCCESS);
        int nErrno = 0;
        EXPECT_FALSE(WritePrivateProfileStrings(c.pWrites, 2, c.szFile, &nErrno));
        // Lifted at once, before anything else is written, so the limit cannot reach the next
        // case.
        PlResetDiskTestHooks();
        EXPECT_EQ(nErrno, c.nExpectedErrno) << strerror(nErrno);
        EXPECT_EQ(GetLastError(), c.dwExpectedError);
        // Checked in the rows that name another path too: their failure must not touch this file
        // either.
        EXPECT_EQ(m_dir.ReadFile("Fail.ini"), sBefore);
        for (const std::string& sName : Names(".")) {
            EXPECT_EQ(sName.find(".tmp"), std::string::npos) << sName;
        }
    }
    chmod((m_dir / "Fail.ini").c_str(), 0644);
}

// Keeps the check in a fixture of its own, so one table of changes can be run under both kinds of
// time stamps.
class IniCacheTest : public CFilesFixture {
protected:
    // For each row: write a known file, read it twice, change it behind the reader's back or
    // through the writer, and read again with the same spelling. An ASSERT that fails leaves just
    // this function, so the caller still puts the time hook back.
    void CheckEveryReadSeesTheFile()
    {
        enum Change { REWRITE_KEEPING_TIMES, REPLACE_BY_RENAME, LONGER_REWRITE, WRITER, DELETE };
        struct {
            const char* szName;
            const char* szReadAs; // the spelling of both reads
            Change change;
            const char* szWriteAs; // WRITER: the spelling of the write
            // Doubles as the value to store in the WRITER rows.
            const char* szExpected;
        } cases[] = {
            // Same size, same modification time, written in the clock step of the first read: only
            // the bytes tell the two apart.
            { "rewritten in place, same size, times put back", ".\\Cache.ini", REWRITE_KEEPING_TIMES, nullptr,
                "2" },
            { "replaced by a new file of the same size", ".\\Cache.ini", REPLACE_BY_RENAME, nullptr, "3" },
            { "rewritten longer", ".\\Cache.ini", LONGER_REWRITE, nullptr, "12345" },
            { "written through the writer", ".\\Cache.ini", WRITER, ".\\Cache.ini", "4" },
            { "written through the writer in another spelling", ".\\cache.INI", WRITER, ".\\CACHE.ini", "5" },
            { "deleted", ".\\CACHE.INI", DELETE, nullptr, "none" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.szName);
            m_dir.WriteFile("Cache.ini", "[a]\r\nk=1\r\n");
            char buffer[16];
            ASSERT_EQ(GetPrivateProfileString("a", "k", "none", buffer, sizeof(buffer), c.szReadAs), 1u);
            ASSERT_STREQ(buffer, "1");
            // Read twice, so a reader that keeps what it read serves the second from what it kept.
            ASSERT_EQ(GetPrivateProfileInt("A", "K", 0, c.szReadAs), 1u);
            const std::string sPath = m_dir / "Cache.ini";
            struct stat stBefore;
            // Taken before the change, to have the old times at hand for putting back.
            ASSERT_EQ(stat(sPath.c_str(), &stBefore), 0);
            switch (c.change) {
            case REWRITE_KEEPING_TIMES: {
                m_dir.WriteFile("Cache.ini", "[a]\r\nk=2\r\n");
                // The order is fixed by utimensat: access time first, modification time second.
                // "k=2" has the length of "k=1", so size and modification time both end up as
                // before.
                const struct timespec times[2] = { stBefore.st_atim, stBefore.st_mtim };
                ASSERT_EQ(utimensat(AT_FDCWD, sPath.c_str(), times, 0), 0);
                break;
            }
            case REPLACE_BY_RENAME:
                m_dir.WriteFile("Cache.new", "[a]\r\nk=3\r\n");
                // The rename puts a different file under the old name in one step; the path is
                // never without a file in between.
                ASSERT_EQ(rename((m_dir / "Cache.new").c_str(), sPath.c_str()), 0);
                break;
            case LONGER_REWRITE:
                m_dir.WriteFile("Cache.ini", "[a]\r\nk=12345\r\n");
                break;
            case WRITER:
                ASSERT_TRUE(WritePrivateProfileString("a", "k", c.szExpected, c.szWriteAs));
                break;
            case DELETE:
                ASSERT_EQ(unlink(sPath.c_str()), 0);
                break;
            }
            // The count is not checked, since the rows expect values of different lengths.
            GetPrivateProfileString("a", "k", "none", buffer, sizeof(buffer), c.szReadAs);
            EXPECT_STREQ(buffer, c.szExpected);
            // For the deleted file atoi("none") is 0, which is also the default passed here, so
            // one line serves all rows. It shows that the number reader notices the change too.
            EXPECT_EQ(GetPrivateProfileInt("a", "k", 0, c.szReadAs), static_cast<UINT>(atoi(c.szExpected)));
            // Lets the next row begin with a newly made file. After the DELETE row there is
            // nothing to remove and the failure does not matter.
            unlink(sPath.c_str());
        }
    }
};

// Files are read hundreds of times a second, one value a call, so the reader keeps what it parsed.
// Whatever changes the file between two reads, the second read sees the change, in whichever
// spelling the file is named, on a file system with fine time stamps and on one with two-second
// stamps (where a rewrite of the same size leaves size and times as they were).
TEST_F(IniCacheTest, EveryReadSeesTheFileAsItIsNow)
{
    for (BOOL bCoarse : { FALSE, TRUE }) {
        SCOPED_TRACE(bCoarse ? "two-second stamps" : "fine stamps");
        PlHookIniCoarseTimes(bCoarse);
        CheckEveryReadSeesTheFile();
    }
    // The hook is global to the process, so later tests would otherwise run with coarse stamps.
    PlHookIniCoarseTimes(FALSE);
}

// Readers on several threads while another writes: each reader sees the writes in order (never a
// value older than one it has seen) and in the end the last.
TEST_F(IniTest, ConcurrentReadersSeeTheWritesInOrder)
{
    constexpr UINT LAST = 60;
    // Made before the threads start, so no reader can meet a missing file and take the default 0
    // for a value.
    ASSERT_TRUE(WritePrivateProfileString("Counter", "Value", "0", ".\\Counter.ini"));
    std::atomic<bool> bWritten { false };
    // nLast is the highest value seen so far, and nBackwards counts the reads that came out below
    // it.
    struct SReader {
        UINT nBackwards = 0;
        UINT nLast = 0;
    };
    // Sized before the threads start and not to be resized after: each thread keeps a reference to
    // its own element, and growth would move the elements away.
    std::vector<SReader> aReaders(3);
    std::vector<std::thread> threads;
    for (size_t n = 0; n < aReaders.size(); ++n) {
        // n is copied because the loop changes it while the thread runs; bWritten and the reader's
        // element are shared by reference and outlive the threads, which are joined below.
        threads.emplace_back([&bWritten, &reader = aReaders[n], n] {
            // One reader uses the name as on disk and the others a different case, so both ways to
            // the file are checked against the same writes.
            const char* szFile = n == 0 ? ".\\Counter.ini" : ".\\COUNTER.INI";
            for (;;) {
                // The flag must be read before the value. If it is set, the last write is done and
                // the read below has to give 60. The other way round, a reader could fetch 42,
                // find the flag set just afterwards and stop with 42 as its last value.
                const bool bFinal = bWritten;
                const UINT nValue = GetPrivateProfileInt("counter", "value", 0, szFile);
                // A read that found no file during a replacement would return the default 0 and be
                // counted here, once a higher value has been seen.
                if (nValue < reader.nLast) {
                    ++reader.nBackwards;
                }
                reader.nLast = nValue > reader.nLast ? nValue : reader.nLast;
                // The flag ends the loop even if the last value never arrives, so a stale reader
                // shows up as a failed check and not as a hang.
                if (bFinal || reader.nLast >= LAST) {
                    break;
                }
            }
        });
    }
    for (UINT i = 1; i <= LAST; ++i) {
        EXPECT_TRUE(
            WritePrivateProfileString("Counter", "Value", std::to_string(i).c_str(), ".\\counter.ini"));
    }
    // Set only after the last write has returned; the readers' final read relies on that.
    bWritten = true;
    for (std::thread& t : threads) {
        // After the joins the counters can be read without a lock, as no thread writes to them any
        // more.
        t.join();
    }
    for (size_t n = 0; n < aReaders.size(); ++n) {
        EXPECT_EQ(aReaders[n].nBackwards, 0u) << "reader " << n;
        EXPECT_EQ(aReaders[n].nLast, LAST) << "reader " << n;
    }
}

} // namespace
