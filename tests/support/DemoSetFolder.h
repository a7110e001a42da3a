// The demo data set built by tkpack's own code into a new temporary folder, with the engine's ini
// file whose aliases point at it (HD0: the folder, CD1: its "cd1" folder), for suites that play in
// the demo's own data.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CDataSetBuilder.h"
#include "CTestIni.h"
#include "TempDir.h"
#include "TestSourcePaths.h"

// The folder, or NULL with sError saying why.
inline std::unique_ptr<TempDir> MakeDemoSetFolder(const std::string& sSource, std::string& sError)
{
    auto pSet = std::make_unique<TempDir>();
    if (!BuildDataSet(sSource, pSet->Path(), sError)) {
        return nullptr;
    }
    CTestIni ini;
    ini.Set("Alias", "HD0:", pSet->Path());
    ini.Set("Alias", "CD1:", pSet->Path() + "/cd1");
    if (!ini.Write(pSet->Path() + "/Tessel.ini")) {
        sError = "the ini file could not be written";
        return nullptr;
    }
    return pSet;
}

// A test suite whose tests share one demo set folder, built in the suite's set-up and removed in
// its tear-down. Suite is the deriving class, so that every suite has a folder of its own.
template <class Suite>
class DemoSetSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string sError;
        s_pSet = MakeDemoSetFolder(DEMO_SOURCE_DIR, sError).release();
        ASSERT_NE(s_pSet, nullptr) << sError;
    }

    static void TearDownTestSuite()
    {
        delete s_pSet;
        s_pSet = nullptr;
    }

    static inline TempDir* s_pSet = nullptr;
};
