// The demo data set built by tkpack's own code into a new temporary folder, with the engine's ini
// file whose aliases point at it (HD0: the folder, CD1: its "cd1" folder), for suites that play in
// the demo's own data.
#pragma once

#include <memory>
#include <string>

#include "CDataSetBuilder.h"
#include "CTestIni.h"
#include "TempDir.h"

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
