// CGameTestTessel: the game's application object over a test's data folder, built without Init.
//
// The ini file and the key file are the folder's "Tessel.ini" and "Tessel.key" (the folder of the
// rule and record sets); a factory hook may make a type's resource object before the game's own
// factory does. Tests set the members the game code reaches through g_pTavrelTessel themselves:
// the game object (m_pObjectGame), the character record screen (m_pEngineCharacter), the talk
// table (m_cTlkTable, opened with AddTlkFile). The destructor deletes what those members hold, so a
// test that deletes them itself clears them first.
#pragma once

#include <functional>
#include <string>

#include "CTavrelTessel.h"

class CGameTestTessel : public CTavrelTessel {
public:
    explicit CGameTestTessel(const char* szFolder = ".", std::function<CRes*(WORD)> fnAlloc = {});
    ~CGameTestTessel() override;

    CRes* AllocResObject(WORD nType) override;
    const char* GetKeyFileName() override;

    std::string m_sKeyFile;
    std::function<CRes*(WORD)> m_fnAlloc;
};
