// A temporary game folder for the file-layer tests: it holds "Data/ARCHIVE1.bif" and
// "override/sword01.itm" and is the current folder while a test runs (the previous current
// folder comes back afterwards, before the folder is removed).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

class CFilesFixture : public ::testing::Test {
protected:
    static constexpr const char* ARCHIVE_BYTES = "archive-1 bytes";
    static constexpr const char* SWORD_BYTES = "sword-01 bytes";

    void SetUp() override
    {
        char buffer[PATH_MAX];
        ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
        m_sPreviousFolder = buffer;
        m_dir.WriteFile("Data/ARCHIVE1.bif", ARCHIVE_BYTES);
        m_dir.WriteFile("override/sword01.itm", SWORD_BYTES);
        ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    }

    void TearDown() override { ASSERT_EQ(chdir(m_sPreviousFolder.c_str()), 0); }

    // The names in a folder of the temporary tree, sorted bytewise.
    std::vector<std::string> Names(const std::string& sRelative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / sRelative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_dir;
    std::string m_sPreviousFolder;
};
