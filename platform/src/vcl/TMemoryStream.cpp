// The memory stream, and whole-file reads through the platform's file layer.
#include <algorithm>
#include <cstring>

#include "vcl/Classes.h"
#include "win32/Files.h"

// Keeps a byte buffer with a read and write position, and fills it from memory or from a whole
// file. LoadFromFile reads through VclReadWholeFile, which leaves its output empty on failure.
// Read, Write and Seek share Position, which may lie past the end: Read then gives 0 bytes and
// Write grows the buffer.
bool VclReadWholeFile(const AnsiString& sPath, std::vector<char>& lBytes)
{
    lBytes.clear();
    HANDLE hFile = CreateFile(
        sPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    bool bRead = true;
    // The size only guides the first allocation: the file is read until its end.
    DWORD nHigh = 0;
    DWORD nLow = GetFileSize(hFile, &nHigh);
    if (nLow != INVALID_FILE_SIZE && nHigh == 0 && nLow < 0x7FFFFFFFu)
        lBytes.reserve(nLow);
    char buffer[65536];
    for (;;) {
        DWORD nGot = 0;
        if (!ReadFile(hFile, buffer, sizeof buffer, &nGot, nullptr)) {
            bRead = false;
            break;
        }
        if (nGot == 0)
            break;
        lBytes.insert(lBytes.end(), buffer, buffer + nGot);
    }
    CloseHandle(hFile);
    if (!bRead)
        lBytes.clear();
    return bRead;
}

TMemoryStream::TMemoryStream() = default;

TMemoryStream::~TMemoryStream() = default;

void TMemoryStream::LoadFromFile(const AnsiString& sPath)
{
    // Reading into a local vector keeps the old contents and Position when the load throws.
    std::vector<char> lBytes;
    if (!VclReadWholeFile(sPath, lBytes))
        throw EFOpenError(Format("Cannot open the file \"%s\"", sPath));
    m_lBytes.swap(lBytes);
    Position = 0;
}

void TMemoryStream::LoadFromBuffer(const void* p, int64_t n)
{
    if (n <= 0 || p == nullptr)
        m_lBytes.clear();
    else
        m_lBytes.assign(static_cast<const char*>(p), static_cast<const char*>(p) + n);
    Position = 0;
}

int64_t TMemoryStream::Read(void* p, int64_t n)
{
    if (n <= 0 || Position < 0 || Position >= Size())
        return 0;
    // Near the end the read is short: size 10, Position 8 and n 5 copy 2 bytes.
    int64_t nCopy = std::min(n, Size() - Position);
    std::memcpy(p, m_lBytes.data() + Position, static_cast<size_t>(nCopy));
    Position += nCopy;
    return nCopy;
}

int64_t TMemoryStream::Write(const void* p, int64_t n)
{
    if (n <= 0)
        return 0;
    if (Position < 0)
        Position = 0;
    // A gap before Position is filled with zeros: size 4, Position 6 and n 3 give size 9, with
    // bytes 4 and 5 zero.
    if (Position + n > Size())
        m_lBytes.resize(static_cast<size_t>(Position + n));
    std::memcpy(m_lBytes.data() + Position, p, static_cast<size_t>(n));
    Position += n;
    return n;
}

int64_t TMemoryStream::Seek(int64_t nOffset, int nOrigin)
{
    int64_t nBase = 0;
    if (nOrigin == soFromCurrent)
        nBase = Position;
    else if (nOrigin == soFromEnd)
        nBase = Size();
    // The result is held at 0 from below but not at Size() from above. An origin other than the
    // two tested counts from the start.
    Position = std::max<int64_t>(0, nBase + nOffset);
    return Position;
}

void TMemoryStream::Clear()
{
    m_lBytes.clear();
    m_lBytes.shrink_to_fit();
    Position = 0;
}

void TMemoryStream::SetSize(int64_t n)
{
    m_lBytes.resize(static_cast<size_t>(std::max<int64_t>(0, n)));
    // Shrinking pulls Position back to the new end; growing leaves it alone.
    if (Position > Size())
        Position = Size();
}
