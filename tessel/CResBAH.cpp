// CResBAH: the sprite-header kind: the sprite cell's tables without pixels, always copied.
#include "CResBAH.h"

#include <cstring>

#include "CResLock.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

// Checks loaded sprite-header data and builds tables of its own from it, from which frames are
// then looked up. Parse validates the bytes, refreshes the tables and keeps one pointer into the
// data; ForgetParse drops that pointer while the tables stay. Parsing runs under the object's
// lock, with m_bParsing marking the time in which the tables change.
CResBAH::CResBAH()
    : CResBAH(0)
{
}

CResBAH::CResBAH(DWORD nID)
    : CRes(nID)
    , m_bParsed(FALSE)
    , m_pBamHeader(nullptr)
    , m_pBamHeaderCopy(nullptr)
    , m_pFrames(nullptr)
    , m_pSequences(nullptr)
    , m_pFrameList(nullptr)
    , m_nFrameListEntries(0)
    , m_frameDoubled {}
    , m_bParsing(FALSE)
{
}

CResBAH::~CResBAH()
{
    m_critSect.Lock();
    if (m_bParsing) {
        m_critSect.Unlock();
        TESSEL_ASSERT(!m_bParsing);
    }
    CResCell::STables tables = Tables();
    CResCell::FreeTables(tables);
    SetTables(tables);
    m_critSect.Unlock();
}

CResCell::STables CResBAH::Tables() const
{
    return { m_pBamHeaderCopy, m_pFrames, m_pSequences, m_pFrameList, m_nFrameListEntries };
}

// Tables returns a copy of the pointers, so after CResCell has worked on that copy it must be
// written back here.
void CResBAH::SetTables(const CResCell::STables& tables)
{
    m_pBamHeaderCopy = tables.pHeader;
    m_pFrames = tables.pFrames;
    m_pSequences = tables.pSequences;
    m_pFrameList = tables.pFrameList;
    m_nFrameListEntries = tables.nFrameListEntries;
}

// The caller holds m_critSect, as ParseLoaded does. Null data changes nothing and returns the
// state of the last parse.
BOOL CResBAH::Parse(const BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    DWORD nSize;
    {
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    if (nSize >= BAM_HEADER_SIZE && memcmp(pData, "BAH V1  ", 8) == 0
        && !(ReadUint32LE(pData + 12) < nSize)) {
        // The game's own files are trusted this far, as with the sprite cell.
        m_critSect.Unlock();
        AssertionFailed(__LINE__, __FILE__, "pBamHeader->nTableOffset < m_nResSizeActual", nullptr);
    }
    if (m_bParsing) {
        m_critSect.Unlock();
        TESSEL_ASSERT(!m_bParsing);
    }
    BAMHEADER header;
    CResCell::SBamFault fault = { 0, nullptr };
    // The layout is checked before any table is touched, so refused data leaves the earlier tables
    // in place.
    if (!CResCell::CheckLayout(pData, nSize, "BAH ", FALSE, header, fault)) {
        if (g_bLoggingOn) {
            g_logLine.Format("Tessel: %s BAH (%u): bad data at byte %lu: %s\n",
                GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()), fault.nOffset,
                fault.szReason);
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return FALSE;
    }
    m_bParsing = TRUE;
    CResCell::STables tables = Tables();
    CResCell::RefreshTables(pData, header, tables);
    SetTables(tables);
    m_pBamHeader = pData;
    m_bParsed = TRUE;
    m_bParsing = FALSE;
    return TRUE;
}

void* CResBAH::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResBAH::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

void CResBAH::ForgetParse()
{
    m_pBamHeader = nullptr;
}

BOOL CResBAH::ParseLoaded()
{
    m_critSect.Lock();
    // Cleared first, because Parse answers null data with this flag and would otherwise report an
    // earlier success.
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

// A doubled frame is built in the member m_frameDoubled, so the next doubled lookup overwrites it;
// a caller needing two at once must copy the first.
const BAMFRAMEENTRY* CResBAH::GetFrame(WORD nSequence, WORD nFrame, BOOL bDouble)
{
    const BAMFRAMEENTRY* pFrame = CResCell::LookupFrame(Tables(), nSequence, nFrame);
    if (pFrame == nullptr || !bDouble) {
        return pFrame;
    }
    CResCell::DoubleFrame(*pFrame, m_frameDoubled);
    return &m_frameDoubled;
}
