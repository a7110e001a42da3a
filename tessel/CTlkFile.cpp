// CTlkFile: a talk-table file and its header.
#include "CTlkFile.h"

#include <cstring>

#include "TsAssert.h"
#include "stream/ByteOrder.h"

namespace {

// Offset of the string-data offset in the header.
constexpr DWORD OFFSET_DATA_OFFSET = 14;

} // namespace

CTlkFile::CTlkFile()
    : m_bOpen(FALSE)
{
    memset(m_header, 0, sizeof(m_header));
}

CTlkFile::~CTlkFile() { }

BOOL CTlkFile::ReadHeader()
{
    if (Seek(0, CFile::begin) != 0 || Read(m_header, HEADER_SIZE) != HEADER_SIZE
        || memcmp(m_header, "TLK ", 4) != 0) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }
    return TRUE;
}

DWORD CTlkFile::GetDataOffset() const
{
    return ReadUint32LE(m_header + OFFSET_DATA_OFFSET);
}
