// Loads a key file from any bytes into the key table and checks what the table promises: a refused
// file leaves an empty table without archive block; an accepted one gives a name ending inside the
// block for every archive, finds every entry it holds at that entry's slot, lists each type's
// entries in slot order, and is released without leaks. AddressSanitizer watches the exactly sized
// copy of the input.
#include "FuzzCheck.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "afx/CPtrList.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x100000) {
        return 0;
    }
    std::unique_ptr<BYTE[]> pCopy(new BYTE[nSize == 0 ? 1 : nSize]);
    if (nSize > 0) {
        memcpy(pCopy.get(), pData, nSize);
    }

    CKeyTable table;
    const BOOL bLoaded
        = table.LoadKeyFileFromBytes(pCopy.get(), static_cast<DWORD>(nSize), "Tessel.key", nullptr);
    if (!bLoaded) {
        Check(!table.IsLoaded());
        Check(table.GetTableSize() == 0);
        Check(table.GetBiffCount() == 0);
        Check(table.m_pBiffEntries == nullptr);
        return 0;
    }
    Check(table.IsLoaded());

    for (DWORD i = 0; i <= table.GetBiffCount(); i++) {
        CString sName;
        const BOOL bName = table.GetBiffName(i, sName);
        Check(bName == (i < table.GetBiffCount()));
        if (bName) {
            Check(static_cast<DWORD>(sName.GetLength()) < table.m_nBiffBlockSize);
            table.SetBiffLocation(i, static_cast<WORD>(table.GetBiffLocation(i) | 0x200));
            (void)table.GetBiffLength(i);
        }
    }

    // Every entry is found where it sits; the lists of its type hold it, in slot order.
    for (DWORD i = 0; i < table.GetTableSize(); i++) {
        const CKeyTableEntry* pSlot = table.GetSlot(i);
        if (pSlot->IsEmpty()) {
            continue;
        }
        Check(table.FindKey(pSlot->m_resRef, pSlot->m_nType) == pSlot);
        Check(table.GetResID(pSlot->m_resRef, pSlot->m_nType) == pSlot->m_dwID);
        if (i % 16 == 0) {
            std::unique_ptr<CPtrList> pList(table.GetEntriesOfType(pSlot->m_nType));
            const CKeyTableEntry* pPrevious = nullptr;
            bool bSeen = false;
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                const CKeyTableEntry* pEntry = static_cast<const CKeyTableEntry*>(pList->GetNext(pos));
                Check(pEntry->m_nType == pSlot->m_nType && !pEntry->IsEmpty());
                Check(pPrevious == nullptr || pPrevious < pEntry);
                bSeen = bSeen || pEntry == pSlot;
                pPrevious = pEntry;
            }
            Check(bSeen);
        }
    }
    Check(table.FindKey(CResRef(), 0) == nullptr);
    Check(table.FindKey("ZZZZZZZZ", 0xFFFE) == nullptr || table.GetTableSize() > 0);

    table.Release();
    Check(!table.IsLoaded() && table.GetTableSize() == 0 && table.GetBiffCount() == 0);
    return 0;
}
