// A game on the demo data set that tkpack's own code builds (once per suite): the test tessel
// opened in the set's folder with its key file and override folder, fresh temporary save folders,
// a new game with a party of the demo's creatures, and the game loop's long operations run on a
// thread of their own whose sleeps return at once. Shared by the screen tests that need a real
// game rather than fixture records (the save screen's overwrite, the world map's area entry).
#pragma once

#include <unistd.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CTavrelTessel.h"
#include "CTestTessel.h"
#include "DemoSetFolder.h"
#include "OffMainThread.h"
#include "SaveFolderBuilder.h"
#include "win32/TestHooks.h"

template <class Suite> class DemoGameFixture : public DemoSetSuite<Suite> {
protected:
    using DemoSetSuite<Suite>::s_pSet;

    // Opens the test tessel in the set's folder (the working folder while the test runs) with
    // empty "temp" and "tempsave" folders, and "save" emptied when asked; the game object is made
    // but holds no game. The caller adds its screens.
    void OpenDemoSet(bool bEmptySaves)
    {
        char szFolder[4096];
        m_sPrevious = getcwd(szFolder, sizeof(szFolder)) != nullptr ? szFolder : "";
        ASSERT_EQ(chdir(s_pSet->Path().c_str()), 0);
        if (bEmptySaves) {
            SaveFolderBuilder::Remove(s_pSet->Path() + "/save");
        }
        for (const char* szName : { "temp", "tempsave" }) {
            SaveFolderBuilder::Remove(s_pSet->Path() + "/" + szName);
            SaveFolderBuilder::Write(s_pSet->Path() + "/" + szName, {});
        }
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CGameTestTessel>(s_pSet->Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
    }

    // The game object goes (taken out of the tessel first, so that nothing reaches it while it
    // goes); the screens follow it.
    void ReleaseGame()
    {
        if (m_pApp != nullptr) {
            m_pApp->m_pObjectGame = nullptr;
        }
        m_pGame.reset();
    }

    // The game object and the tessel go (the caller has taken its screens out); the working folder
    // is the one before OpenDemoSet.
    void CloseDemoSet()
    {
        ReleaseGame();
        m_pApp.reset();
        if (!m_sPrevious.empty()) {
            EXPECT_EQ(chdir(m_sPrevious.c_str()), 0);
        }
    }

    // Runs f on a thread of its own whose sleeps return at once, taking a pending frame as drawn
    // (the game's long operations wait for the main thread).
    template <class F> static void OffMain(F f) { RunOffMainThread(f); }

    // A creature made from the set's CRE resource of that name; -1 when there is none.
    static LONG MakeCreature(const char* szName)
    {
        CResHelper<CResCreature, CResCreature::RES_TYPE> res { CResRef(szName) };
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData == nullptr) {
            return -1;
        }
        CGameSprite* pSprite = new CGameSprite(pData, res.GetDataSize());
        res.ReleaseData();
        return pSprite->m_id;
    }

    // A new game whose party is the creatures named, in order, in the start area; FALSE when the
    // new game could not be made.
    BOOL NewDemoGame(std::initializer_list<const char*> aParty)
    {
        BOOL bOk = FALSE;
        OffMain([&] {
            bOk = m_pGame->NewGame(FALSE, FALSE);
            if (!bOk) {
                return;
            }
            INT n = 0;
            for (const char* szName : aParty) {
                m_pGame->SetCharacterSlot(n++, MakeCreature(szName));
            }
            m_pGame->BuildParty();
            m_pGame->SetupCharacters(0);
        });
        return bOk;
    }

    std::string m_sPrevious;
    std::unique_ptr<CGameTestTessel> m_pApp;
    std::unique_ptr<COmnGame> m_pGame;
};
