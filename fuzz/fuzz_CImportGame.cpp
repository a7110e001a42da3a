// Fuzzes the character import's reader of game records (CImportGame::ReadGameData) with the name
// list and the import of every listed character.
//
// Checked on every input:
//   - a refused input leaves the party read before it (a fixed two-member game) as it was;
//   - an accepted one holds as many creature blocks as party records, each of the size its record
//     gives, and a name list with no empty name, in ascending byte order unless double-byte text
//     is on (inputs whose last byte is odd);
//   - importing a listed name creates a creature (a valid id in the object table) unless the
//     creature reader refuses that member's data, and an unknown name creates none; the party
//     read before every input holds a whole creature file, so its member always imports.
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// data-set writer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCreWriter.h"
#include "CGameObjectArray.h"
#include "CGameRecordWriter.h"
#include "CGameSprite.h"
#include "CImportGame.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "FuzzCheck.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "afx/CStringList.h"
#include "stream/ByteOrder.h"
#include "win32/TestHooks.h"

namespace {

CGameRecordWriter::SPartyMember Member(const std::string& sName, WORD nFlags, size_t nCreatureBytes)
{
    CGameRecordWriter::SPartyMember m;
    m.sName = sName;
    m.nFlags = nFlags;
    m.sResRef = "DMHERO";
    m.aQuickWeaponSlots[0] = 35;
    m.aQuickSpells[0] = "DMSPELL";
    m.aQuickItemSlots[0] = 15;
    m.aCreature.assign(nCreatureBytes, 0x5A);
    if (nCreatureBytes >= 8) {
        std::memcpy(m.aCreature.data(), "CRE V1.0", 8);
    }
    return m;
}

std::vector<BYTE> Write(const CGameRecordWriter::SGame& game)
{
    std::vector<BYTE> a;
    std::string sError;
    CGameRecordWriter::WriteToBuffer(game, a, sError);
    return a;
}

// A whole creature file: a living creature of an animation that draws nothing.
std::vector<BYTE> WholeCreature()
{
    CCreWriter::SCreature cre;
    cre.nAnimationId = 0x7F01;
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    std::vector<BYTE> a;
    std::string sError;
    Check(CCreWriter::WriteToBuffer(cre, a, sError) == TRUE);
    return a;
}

// The party every input is read over: a listed member with a whole creature file and a hidden
// one with 4 bytes.
std::vector<BYTE> Before()
{
    CGameRecordWriter::SGame game;
    game.aParty = { Member("Dmbefore", 0, 0), Member("Dmhidden", 0x800, 4) };
    game.aParty[0].aCreature = WholeCreature();
    return Write(game);
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CGameRecordWriter::SGame game;
    game.aParty = { Member("Zeta", 0, 64), Member("alpha", 0, 32), Member("Beta", 0, 0), Member("", 0, 8) };
    game.aGlobals.resize(2);
    game.aGlobals[0].sName = "SPRITE_IS_DEADVORLAN";
    game.aGlobals[0].nValue = 1;
    game.aGlobals[1].sName = "DMCHAPTER";
    WriteFuzzSeed(sCorpus, "seed-four-members", Write(game));
    game.sVersion = "V1.0";
    game.aGlobals.clear();
    WriteFuzzSeed(sCorpus, "seed-v10-no-globals", Write(game));
    game.aParty.resize(1);
    game.aParty[0].nCreatureOffset = 0xFFFFFF00u;
    WriteFuzzSeed(sCorpus, "seed-creature-outside", Write(game));
    WriteFuzzSeed(sCorpus, "seed-before", Before());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // An application object over an empty data set, and a game object whose handle table takes
    // the imported creatures.
    static CFuzzRuleSet* s_pSet = new CFuzzRuleSet({}, {});
    static COmnGame* s_pGame = new COmnGame();
    g_pTavrelTessel->m_pObjectGame = s_pGame;
    (void)s_pSet;
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    static const std::vector<BYTE> s_aBefore = Before();
    static const size_t s_nBeforeCreature = WholeCreature().size();
    CImportGame import;
    Check(import.ReadGameData(s_aBefore.data(), static_cast<DWORD>(s_aBefore.size())) == TRUE);
    const BOOL bAccepted = import.ReadGameData(pData, static_cast<DWORD>(nSize));
    if (!bAccepted) {
        Check(import.GetPartyCount() == 2 && import.GetCreatureData(0).size() == s_nBeforeCreature
            && import.GetCreatureData(1).size() == 4 && import.GetPartyName(0) == "Dmbefore");
    } else {
        Check(import.GetPartyCount() > 0);
        for (INT i = 0; i < import.GetPartyCount(); i++) {
            Check(import.GetCreatureData(i).size() == ReadUint32LE(import.GetPartyRecord(i).data() + 8));
            Check(import.GetPartyName(i).GetLength() <= 32);
        }
    }
    // Double-byte text for inputs whose last byte is odd: lead bytes of code page 932 then join
    // their trail bytes in the comparison, and the list is in character order instead.
    const BOOL bDoubleByte = nSize > 0 && (pData[nSize - 1] & 1) != 0;
    PlHookCodePage(bDoubleByte ? 932 : 1252);
    g_pTessel->m_bDBCSEnabled = bDoubleByte;
    CStringList* pNames = import.GetNameList();
    g_pTessel->m_bDBCSEnabled = FALSE;
    if (pNames != nullptr) {
        Check(pNames->GetCount() <= import.GetPartyCount());
        CString sPrevious;
        POSITION pos = pNames->GetHeadPosition();
        while (pos != nullptr) {
            const CString& sName = pNames->GetNext(pos);
            Check(!sName.IsEmpty());
            if (bDoubleByte) {
                continue;
            }
            const int nCompare = std::memcmp(static_cast<LPCTSTR>(sPrevious), static_cast<LPCTSTR>(sName),
                static_cast<size_t>(std::min(sPrevious.GetLength(), sName.GetLength())));
            Check(nCompare < 0 || (nCompare == 0 && sPrevious.GetLength() <= sName.GetLength()));
            sPrevious = sName;
        }
        // A listed name imports a creature unless the creature reader refuses the member's data
        // (fuzzed data mostly is); the party kept from before always imports.
        pos = pNames->GetHeadPosition();
        while (pos != nullptr) {
            const CString sName = pNames->GetNext(pos);
            const LONG id = import.ImportCharacter(sName);
            if (id == CImportGame::INVALID_INDEX) {
                Check(bAccepted);
                continue;
            }
            CGameObjectArray& objects = g_pTavrelTessel->GetObjectGame()->m_cObjectArray;
            CGameObject* pObject = nullptr;
            Check(objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0) == CGameObjectArray::SUCCESS);
            Check(objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0) == CGameObjectArray::SUCCESS);
        }
        delete pNames;
    }
    Check(import.ImportCharacter(CString("no such name: longer than any stored 32-byte name"))
        == CImportGame::INVALID_INDEX);
    // The imported creatures go, and the table starts again from its first id: it gives out
    // 32,767 ids in all, which a long run would use up.
    g_pTavrelTessel->GetObjectGame()->m_cObjectArray.Clean();
    return 0;
}
