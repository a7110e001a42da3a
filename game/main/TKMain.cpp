// TKMain: the game's program, started from the game folder (the folder of Tavrel.ini and
// Tessel.key).
//
// TEMPORARY (replaced by issue 18): until the game's screens exist, the program builds the
// application object, reads the key file and the override folder, loads every resource the key
// table lists, prints what it found, builds the game object's rule tables and says how many of them
// the set holds, and ends. For each game record kind it says how many resources the kind's
// wrapper accepted and refused. Archives on a disc are copied into the archive cache first. A bad key
// file ends it with the assertion of the application's Init.
#include <cstdio>
#include <map>

#include "CBiffFile.h"
#include "CDimm.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TavrelGlobals.h"

int main(int /*argc*/, char** /*argv*/)
{
    CTavrelTessel app;
    app.Init();

    CDimm& dimm = app.cDimm;
    // Archives on a disc, and compressed ones, are read from the archive cache: copy them there
    // first, as the game does before it loads an area.
    for (int nArchive = 0; nArchive < dimm.GetBiffCount(); nArchive++) {
        CBiffFile* pBiff = dimm.GetBiff(static_cast<DWORD>(nArchive) << 20);
        if (pBiff != NULL && pBiff->GetCacheSize() > 0 && !pBiff->CopyToCache()) {
            CString sName;
            dimm.GetBiffName(nArchive, sName);
            printf("TKMain: %s cannot be copied into the archive cache\n", static_cast<LPCSTR>(sName));
        }
    }
    CKeyTable* pTable = dimm.GetKeyTable();
    // The game's record kinds, whose wrappers parse the record on demand: per kind, the resources
    // the wrapper accepted and refused.
    static const WORD RECORD_TYPES[]
        = { 1001, 1002, 1005, 1006, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1018, 1022 };
    struct SRecordCount {
        DWORD nAccepted = 0;
        DWORD nRefused = 0;
    };
    std::map<WORD, SRecordCount> mapRecords;
    DWORD nResources = 0;
    DWORD nLoose = 0;
    DWORD nLoaded = 0;
    ULONGLONG nBytes = 0;
    for (DWORD nSlot = 0; nSlot < pTable->GetTableSize(); nSlot++) {
        const CKeyTableEntry* pEntry = pTable->GetSlot(nSlot);
        if (pEntry == NULL || pEntry->IsEmpty()) {
            continue;
        }
        nResources++;
        if (CDimm::IsLooseFile(pEntry->m_dwID)) {
            nLoose++;
        }
        const CResRef name = pEntry->m_resRef;
        const WORD nType = pEntry->m_nType;
        CRes* pRes = dimm.GetResObject(name, nType);
        if (pRes == NULL) {
            continue;
        }
        const BOOL bDemanded = pRes->Demand() != NULL;
        for (WORD nRecordType : RECORD_TYPES) {
            if (nRecordType == nType) {
                SRecordCount& count = mapRecords[nType];
                (bDemanded ? count.nAccepted : count.nRefused)++;
            }
        }
        if (bDemanded) {
            nLoaded++;
            nBytes += pRes->m_nResSizeActual;
        } else {
            CString sExtension;
            app.ResTypeToExtension(nType, sExtension);
            printf("TKMain: %s.%s cannot be loaded\n", name.GetTerminated().c_str(), static_cast<LPCSTR>(sExtension));
        }
        pRes->Release();
        dimm.ReleaseResObject(pRes);
    }
    printf("TKMain: %u archives, %u resources (%u from the override folder); %u loaded, %llu bytes\n",
        dimm.GetBiffCount(), nResources, nLoose, nLoaded, static_cast<unsigned long long>(nBytes));
    for (const auto& [nType, count] : mapRecords) {
        CString sExtension;
        app.ResTypeToExtension(nType, sExtension);
        printf("TKMain: %s records: %u accepted, %u refused\n", static_cast<LPCSTR>(sExtension),
            count.nAccepted, count.nRefused);
    }

    // The game object's rule tables, read from the set as the game reads them at start.
    COmnGame* pGame = new COmnGame();
    g_pObjectGame = pGame;
    int nTables = 0;
    int nFilled = 0;
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        if (entry.pTable != nullptr) {
            nTables++;
            nFilled += (pGame->m_ruleTables.*entry.pTable).GetHeight() > 0 ? 1 : 0;
        }
    }
    int nKitTables = 0;
    for (const C2DArray* pKitTable : pGame->m_ruleTables.m_pKitAbilityTables) {
        if (pKitTable != nullptr && pKitTable->GetHeight() > 0) {
            nKitTables++;
        }
    }
    printf("TKMain: rule tables: %d of the %d tables hold rows, %d kit ability tables\n", nFilled,
        nTables, nKitTables);
    g_pObjectGame = nullptr;
    delete pGame;
    return nLoaded == nResources ? 0 : 1;
}
