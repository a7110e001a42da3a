// What the fuzz targets of the base library share: an application
// object whose members (resource manager, video object, talk table) are used without its
// threads, and the content kinds holding a copy of the input as code that places bytes itself.
#pragma once

#include <cstring>

#include "CRes.h"
#include "CTessel.h"
#include "FuzzCheck.h"

// The application object: sets g_pTessel; its thread bodies do nothing.
class CFuzzTessel : public CTessel {
public:
    CFuzzTessel() { g_pTessel = this; }
    void NetworkThreadLoop() override { }
    void ResourceThreadLoop() override { }
    void MainThreadLoop() override { }
    BOOL GetSoundEnvironmentParams(CString, INT*, FLOAT*, FLOAT*, FLOAT*, FLOAT*) override { return FALSE; }
};

// A resource of a content kind without key entry, holding a copy of the bytes.
template <class TBase> class CPlaced : public TBase {
public:
    CPlaced(const BYTE* pData, size_t nSize)
    {
        this->m_pData = new BYTE[nSize == 0 ? 1 : nSize];
        if (nSize > 0) {
            memcpy(this->m_pData, pData, nSize);
        }
        this->m_nResSizeFile = static_cast<DWORD>(nSize);
        this->m_nResSizeActual = static_cast<DWORD>(nSize);
    }
    // The kind's parse of the placed bytes (for the kinds that parse after loading).
    BOOL Parse() { return this->ParseLoaded(); }
    // Loaded as far as the resource manager can tell (a loose-file locator, every byte read, the
    // completion step done), so that the kind's own Demand finds the bytes in place.
    void MarkLoaded()
    {
        this->m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        this->m_dwID = 0xFFF00000;
        this->m_nBytesRead = this->m_nResSizeFile;
    }
};
