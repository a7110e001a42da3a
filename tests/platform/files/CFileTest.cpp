// CFile over the file layer.
#include "afx/CFile.h"

#include <gtest/gtest.h>

#include "FilesFixture.h"
#include "win32/Errors.h"

namespace {

using CFileTest = CFilesFixture;

// Exercises CFile with engine-style paths on the files of CFilesFixture: reading, seeking,
// creating, resizing and the sharing rules between open objects. One set of flags given to Open
// chooses access, creation and sharing together. Remove and Rename take paths, yet they still
// respect CFile objects that hold the file open.
TEST_F(CFileTest, ReadsAnEngineNamedFile)
{
    CFile file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Open(".\\DATA\\archive1.BIF", CFile::modeRead | CFile::typeBinary));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetLength(), strlen(ARCHIVE_BYTES));
    // The getters return the text given to Open, not the name on disk, which is ARCHIVE1.bif.
    EXPECT_STREQ(file.GetFilePath(), ".\\DATA\\archive1.BIF");
    EXPECT_STREQ(file.GetFileName(), "archive1.BIF");
    EXPECT_STREQ(file.GetFileTitle(), "archive1");
    char buffer[64] = {};
    EXPECT_EQ(file.Read(buffer, 7), 7u);
    EXPECT_EQ(std::string(buffer, 7), "archive");
    EXPECT_EQ(file.GetPosition(), 7u);
    // ARCHIVE_BYTES has 15 characters, so five before the end is position 10 and a 64-byte read
    // gets just "bytes".
    EXPECT_EQ(file.Seek(-5, CFile::end), static_cast<LONG>(strlen(ARCHIVE_BYTES) - 5));
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5u);
    EXPECT_EQ(std::string(buffer, 5), "bytes");
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(file.Seek(-1, CFile::begin), -1);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_FALSE(file.Write("x", 1)); // opened for reading only
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(".\\DATA\\missing.BIF", CFile::modeRead));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(CFileTest, CreateModes)
{
    // The log files' mode: created when missing, appended to otherwise.
    const UINT nLogMode = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone;
    // Each pass uses a new CFile; the second must find the first line intact, and SeekToEnd puts
    // the new text after it.
    for (const char* szLine : { "first\r\n", "second\r\n" }) {
        CFile log;
        ASSERT_TRUE(log.Open(".\\Game.LOG", nLogMode));
        log.SeekToEnd();
        EXPECT_TRUE(log.Write(szLine, static_cast<UINT>(strlen(szLine))));
        EXPECT_TRUE(log.Flush());
    }
    EXPECT_EQ(m_dir.ReadFile("Game.LOG"), "first\r\nsecond\r\n");
    {
        // modeCreate alone empties the file; the name on disk stays.
        CFile file;
        ASSERT_TRUE(file.Open(".\\GAME.log", CFile::modeCreate | CFile::modeReadWrite));
        EXPECT_EQ(file.GetLength(), 0u);
        EXPECT_TRUE(file.Write("0123456789", 10));
        EXPECT_TRUE(file.SetLength(4));
        EXPECT_EQ(file.GetLength(), 4u);
        // Cutting does not move the position: it stays at 10 after the ten bytes written, beyond
        // the new end at 4.
        EXPECT_EQ(file.GetPosition(), 10u);
        EXPECT_TRUE(file.SetLength(6));
        EXPECT_EQ(file.GetLength(), 6u);
    }
    // Growing from 4 to 6 fills the gap with zero bytes; the explicit length keeps std::string
    // from stopping at the first one.
    EXPECT_EQ(m_dir.ReadFile("Game.LOG"), std::string("0123\0\0", 6));
    EXPECT_FALSE(m_dir.Exists("GAME.log"));
}

TEST_F(CFileTest, ShareModesRemoveAndRename)
{
    CFile reader;
    ASSERT_TRUE(reader.Open(".\\override\\sword01.itm", CFile::modeRead | CFile::shareDenyWrite));
    CFile second;
    EXPECT_TRUE(second.Open(".\\OVERRIDE\\SWORD01.ITM", CFile::modeRead | CFile::shareDenyNone));
    second.Close();
    // The reader denies writing, so this fails however much the second open is willing to share.
    EXPECT_FALSE(second.Open(".\\OVERRIDE\\SWORD01.ITM", CFile::modeWrite | CFile::shareDenyNone));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CFile exclusive;
    ASSERT_TRUE(exclusive.Open(".\\DATA\\archive1.bif", CFile::modeRead | CFile::shareExclusive));
    EXPECT_FALSE(second.Open(".\\DATA\\archive1.bif", CFile::modeRead | CFile::shareDenyNone));
    exclusive.Abort();
    // Abort may be called again on an object that is already closed.
    exclusive.Abort();

    // The reader is still open, so the file can be neither removed nor renamed; the same rename
    // works after reader.Close().
    EXPECT_FALSE(CFile::Remove(".\\override\\SWORD01.itm"));
    EXPECT_FALSE(CFile::Rename(".\\override\\SWORD01.itm", ".\\override\\sword02.itm"));
    reader.Close();
    EXPECT_TRUE(CFile::Rename(".\\override\\SWORD01.itm", ".\\override\\sword02.itm"));
    EXPECT_TRUE(CFile::Remove(".\\OVERRIDE\\SWORD02.ITM"));
    EXPECT_EQ(Names("override"), std::vector<std::string>());
}

} // namespace
