// CResBIO: the BIO resource kind (see the header).
#include "CResBIO.h"

#include <cstring>

#include "GameResParse.h"

CResBIO::CResBIO()
    : m_bParsed(FALSE)
    , m_nParses(0)
    , m_pText(nullptr)
    , m_nSize(0)
{
}

CResBIO::~CResBIO() = default;

void* CResBIO::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); },
        [this] {
            m_pText = nullptr;
            m_nSize = 0;
        });
}

LONG CResBIO::Release()
{
    return ReleaseParsed(m_bParsed, [this] {
        m_pText = nullptr;
        m_nSize = 0;
    });
}

BOOL CResBIO::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    // Counts each call that brings data; a null call returns earlier and is not counted.
    m_nParses++;
    // The whole data is text; no header.
    m_pText = pData;
    m_nSize = GameResLoadedSize(this);
    m_bParsed = TRUE;
    return TRUE;
}

BOOL CResBIO::ParseLoaded()
{
    m_critSect.Lock();
    // Must precede Parse, which hands back the current flag when m_pData is null.
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

CString CResBIO::GetText() const
{
    if (!m_bParsed || m_pText == nullptr) {
        return CString();
    }
    // The text ends at the first zero byte, or at the loaded size if there is none, so
    // unterminated data is not read past its end. Five bytes 'a', 'b', 0, 'c', 'd' give "ab".
    const void* pZero = memchr(m_pText, 0, m_nSize);
    const DWORD nLength = pZero != nullptr ? static_cast<DWORD>(static_cast<const BYTE*>(pZero) - m_pText) : m_nSize;
    return CString(reinterpret_cast<const char*>(m_pText), static_cast<int>(nLength));
}
