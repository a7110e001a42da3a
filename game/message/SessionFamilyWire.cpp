// SessionFamilyWire (see the header).
#include "SessionFamilyWire.h"

#include "CTavrelMessage.h"

namespace SessionFamilyWire {

CBodyReader::CBodyReader(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
    : m_szHandler(szHandler)
    , m_nPlayerSlot(nPlayerSlot)
    , m_dwSize(dwSize)
{
    // The size test comes before the subtraction, which is unsigned and would wrap for a shorter
    // packet. A packet of exactly the header length gives an empty body, not a failure.
    if (pMessage != nullptr && dwSize >= CTavrelMessage::SPEC_MSG_HEADER_LENGTH) {
        m_in.Reset(pMessage + CTavrelMessage::SPEC_MSG_HEADER_LENGTH, dwSize - CTavrelMessage::SPEC_MSG_HEADER_LENGTH);
    } else {
        m_in.SetError();
    }
}

CString CBodyReader::LongText()
{
    const LONG n = m_in.ReadInt32LE();
    // With 4 bytes left, n = 5 fails here before any text is read. The empty string returned is
    // also what a valid n = 0 gives, so only Finish tells the two apart.
    if (m_in.Failed() || n < 0 || static_cast<DWORD>(n) > m_in.Remaining()) {
        m_in.SetError();
        return CString();
    }
    const BYTE* p = m_in.ReadSpan(static_cast<DWORD>(n));
    return p != nullptr ? CString(reinterpret_cast<const char*>(p), static_cast<int>(n)) : CString();
}

CString CBodyReader::ShortText(DWORD nMax)
{
    const DWORD m = m_in.ReadUint8();
    // With nMax = 8, m = 9 fails even when all 9 bytes are present.
    if (m_in.Failed() || m > nMax || m > m_in.Remaining()) {
        m_in.SetError();
        return CString();
    }
    const BYTE* p = m_in.ReadSpan(m);
    return p != nullptr ? CString(reinterpret_cast<const char*>(p), static_cast<int>(m)) : CString();
}

BOOL CBodyReader::Finish()
{
    // Reads hand back values even after a failure, so a handler must call this before it applies
    // them.
    if (m_in.Failed()) {
        CTavrelMessage::LogLine("%s: %lu bytes from slot %d do not hold its layout; refused", m_szHandler,
            static_cast<unsigned long>(m_dwSize), m_nPlayerSlot);
        return FALSE;
    }
    if (m_in.Remaining() != 0) {
        CTavrelMessage::LogLine("cnt == dwSize: %s: %lu bytes from slot %d, %lu past its layout; applied", m_szHandler,
            static_cast<unsigned long>(m_dwSize), m_nPlayerSlot, static_cast<unsigned long>(m_in.Remaining()));
    }
    return TRUE;
}

void AppendU8(std::vector<BYTE>& body, BYTE n)
{
    body.push_back(n);
}

void AppendU16(std::vector<BYTE>& body, WORD n)
{
    body.push_back(static_cast<BYTE>(n & 0xFF));
    body.push_back(static_cast<BYTE>(n >> 8));
}

void AppendU32(std::vector<BYTE>& body, DWORD n)
{
    // Low byte first, as U32 and I32 read it: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; i++) {
        body.push_back(static_cast<BYTE>((n >> (8 * i)) & 0xFF));
    }
}

void AppendLongText(std::vector<BYTE>& body, const CString& sText)
{
    const int n = sText.GetLength();
    AppendU32(body, static_cast<DWORD>(n));
    const char* p = sText;
    body.insert(body.end(), p, p + n);
}

void AppendShortText(std::vector<BYTE>& body, const CString& sName)
{
    // The cut keeps the length byte equal to the bytes copied: 300 becomes 255, where the cast
    // alone would give 44.
    const int m = sName.GetLength() < 255 ? sName.GetLength() : 255;
    body.push_back(static_cast<BYTE>(m));
    const char* p = sName;
    body.insert(body.end(), p, p + m);
}

} // namespace SessionFamilyWire
