// BarSpellFiles: the spells the action-bar tests memorise, as SPL files in a folder of the test's
// game folder that the resource manager searches: SPPR000-024 (priest), SPWI000-007 and SPWI101
// (mage) of location 2 and SPIN000-012 (innate) of location 4, one ability each whose icon is
// the spell's own name. The bar's spell lists hold only spells that can be read.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "ShellFixture.h"
#include "TempDir.h"

namespace BarSpellFiles {

inline std::vector<BYTE> Spell(const std::string& sName, WORD nType, WORD nLocation)
{
    SSplFile spell;
    spell.nName = 1000;
    spell.nSpellType = nType;
    SSplAbility a;
    a.sIcon = sName;
    a.nDword00 = static_cast<DWORD>(nLocation) << 16;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    CSplWriter::Build(spell, bytes, sError);
    return bytes;
}

// Writes the spells into "<game folder>/barspell" and adds that folder to the search.
inline void Add(ShellFixture& shell, CTavrelTessel& app)
{
    const std::string sFolder = (shell.Folder() / "barspell");
    mkdir(sFolder.c_str(), 0755);
    auto write = [&shell](const char* szFormat, int n, WORD nType, WORD nLocation) {
        char szName[16];
        std::snprintf(szName, sizeof(szName), szFormat, n);
        shell.WriteFile(std::string("barspell/") + szName + ".SPL", Spell(szName, nType, nLocation));
    };
    for (int n = 0; n < 25; n++) {
        write("SPPR%03d", n, 2, 2);
    }
    for (int n = 0; n < 8; n++) {
        write("SPWI%03d", n, 1, 2);
    }
    write("SPWI%03d", 101, 1, 2);
    for (int n = 0; n < 13; n++) {
        write("SPIN%03d", n, 4, 4);
    }
    // An empty key table, so that the folder's files are indexed by the scan.
    shell.WriteKeyFile();
    app.cDimm.LoadKeyFile();
    app.cDimm.AddDirectory(CString(sFolder.c_str()), TRUE);
}

} // namespace BarSpellFiles
