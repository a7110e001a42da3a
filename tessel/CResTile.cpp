// CResTile: one tile of a tile set, a fixed-size record of its tile set's file.
#include "CResTile.h"

#include "CResLock.h"
#include "TsLog.h"

CResTile::CResTile()
    : CResTile(0)
{
}

// The two pointers will refer to bytes inside the resource's data, so this class neither allocates
// nor frees them.
CResTile::CResTile(DWORD nID)
    : CRes(nID)
    , m_pPalette(nullptr)
    , m_pPixels(nullptr)
    , m_bParsed(FALSE)
{
}

CResTile::~CResTile() = default;

int CResTile::GetFixedSize()
{
    return TILE_RECORD_SIZE;
}

int CResTile::GetFixedOffset()
{
    return TILE_FILE_HEADER_SIZE;
}

CResRef CResTile::GetResRef() const
{
    return m_resRef;
}

WORD CResTile::GetType() const
{
    return TILE_RES_TYPE;
}

void* CResTile::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResTile::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

// Runs as the clean-up callback of both Demand and Release, so that no pointer into the data is
// kept once the parse is given up.
void CResTile::ForgetParse()
{
    m_pPalette = nullptr;
    m_pPixels = nullptr;
}

// Record layout: 0, 1,024 bytes, the palette; 1,024, 4,096 bytes, the pixels (64 rows of 64).
BOOL CResTile::Parse(BYTE* pData)
{
    // Cleared before any check, so a parse that fails leaves null pointers and not those of an
    // earlier load.
    m_pPalette = nullptr;
    m_pPixels = nullptr;
    if (pData == nullptr) {
        return FALSE;
    }
    DWORD nSize = 0;
    {
        // The lock covers just the read of the size; it is gone before the slower logging below.
        CResLock lock(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    // A longer record is accepted and its extra bytes are ignored; a shorter one would put the
    // pixel rows past the end.
    if (nSize < static_cast<DWORD>(TILE_RECORD_SIZE)) {
        if (g_bLoggingOn) {
            g_logLine.Format("Tessel: %s.TIS (tile 0x%08X): a tile needs %d bytes, the record holds %u\n",
                GetSourceResRef().GetTerminated().c_str(), GetID(), TILE_RECORD_SIZE, nSize);
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        return FALSE;
    }
    m_pPalette = pData;
    m_pPixels = pData + TILE_PALETTE_SIZE;
    return TRUE;
}
