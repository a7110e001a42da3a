/*
 * Assembles a movie file in memory from records and chunks, with every number written low byte
 * first. The methods named for a kind of record lay out its data and pass it to Record, which
 * appends it to the chunk being built, m_aCurrent. EndChunk puts a length and type before those
 * records and moves them to m_aChunks. Bytes joins the header and the finished chunks, so records
 * added since the last EndChunk are not in its result.
 */
#include "MveBuilder.h"

#include <cstring>

void MveBuilder::Put16(std::vector<BYTE>& a, DWORD n)
{
    a.push_back(static_cast<BYTE>(n));
    a.push_back(static_cast<BYTE>(n >> 8));
}

void MveBuilder::Put32(std::vector<BYTE>& a, DWORD n)
{
    Put16(a, n & 0xFFFF);
    Put16(a, n >> 16);
}

std::vector<BYTE> MveBuilder::Words(std::initializer_list<DWORD> an)
{
    std::vector<BYTE> a;
    for (DWORD n : an) {
        Put16(a, n);
    }
    return a;
}

MveBuilder& MveBuilder::Record(BYTE nOpcode, BYTE nVersion, const std::vector<BYTE>& aData)
{
    // The length field has 16 bits, so the data must stay within 65535 bytes.
    return RawRecord(static_cast<WORD>(aData.size()), nOpcode, nVersion, aData);
}

// Writes nLength as given, whatever the size of aData, so a record can claim more or less than it
// holds.
MveBuilder& MveBuilder::RawRecord(WORD nLength, BYTE nOpcode, BYTE nVersion, const std::vector<BYTE>& aData)
{
    Put16(m_aCurrent, nLength);
    m_aCurrent.push_back(nOpcode);
    m_aCurrent.push_back(nVersion);
    m_aCurrent.insert(m_aCurrent.end(), aData.begin(), aData.end());
    return *this;
}

MveBuilder& MveBuilder::EndChunk(BOOL bEndRecord, WORD nType)
{
    if (bEndRecord) {
        // Added before the length is taken, so the chunk's length includes it.
        Record(1, 0);
    }
    std::vector<BYTE> aChunk;
    // Counts the records but not these four header bytes: a chunk with only its end record has
    // length 4 and takes 8 bytes.
    Put16(aChunk, static_cast<DWORD>(m_aCurrent.size()));
    Put16(aChunk, nType);
    aChunk.insert(aChunk.end(), m_aCurrent.begin(), m_aCurrent.end());
    m_aChunks.push_back(aChunk);
    m_aCurrent.clear();
    return *this;
}

MveBuilder& MveBuilder::EndMovie()
{
    // Records still pending get a chunk of their own, so the final one holds nothing but the
    // opcode 0 record.
    if (!m_aCurrent.empty()) {
        EndChunk();
    }
    Record(0, 0);
    return EndChunk(FALSE);
}

MveBuilder& MveBuilder::Timer(DWORD nRate, WORD nSubdivision)
{
    std::vector<BYTE> a;
    Put32(a, nRate);
    Put16(a, nSubdivision);
    return Record(2, 0, a);
}

MveBuilder& MveBuilder::AudioSetup(BYTE nVersion, WORD nFlags, WORD nRate, DWORD nMinimum)
{
    std::vector<BYTE> a;
    Put16(a, 0);
    Put16(a, nFlags);
    Put16(a, nRate);
    // The version sets the width of the last field: four bytes from version 1 on, the low two
    // before, for 10 or 8 bytes of data.
    if (nVersion >= 1) {
        Put32(a, nMinimum);
    } else {
        Put16(a, nMinimum);
    }
    return Record(3, nVersion, a);
}

MveBuilder& MveBuilder::VideoBuffers(WORD w, WORD h, WORD nCount, WORD bTrueColor, BYTE nVersion)
{
    std::vector<BYTE> a;
    Put16(a, w);
    Put16(a, h);
    // Fields the version lacks are left out and their arguments ignored: versions 0, 1 and 2 give
    // 4, 6 and 8 bytes.
    if (nVersion >= 1) {
        Put16(a, nCount);
    }
    if (nVersion >= 2) {
        Put16(a, bTrueColor);
    }
    return Record(5, nVersion, a);
}

MveBuilder& MveBuilder::ShowFrame(WORD nFirst, WORD nCount, BYTE nVersion, WORD nVariant)
{
    std::vector<BYTE> a;
    Put16(a, nFirst);
    Put16(a, nCount);
    if (nVersion >= 1) {
        Put16(a, nVariant);
    }
    return Record(7, nVersion, a);
}

MveBuilder& MveBuilder::Audio(WORD nMask, const std::vector<BYTE>& aData, DWORD nLength)
{
    std::vector<BYTE> a;
    Put16(a, 0);
    Put16(a, nMask);
    // 0xFFFFFFFF stands for the true size. Another value is written as the claimed length, while
    // the data still follows in full.
    Put16(a, nLength == 0xFFFFFFFF ? static_cast<DWORD>(aData.size()) : nLength);
    a.insert(a.end(), aData.begin(), aData.end());
    return Record(8, 0, a);
}

MveBuilder& MveBuilder::Silence(WORD nMask, WORD nLength)
{
    return Record(9, 0, Words({ 0, nMask, nLength }));
}

MveBuilder& MveBuilder::Palette(WORD nFirst, WORD nCount, const std::vector<BYTE>& aTriples)
{
    std::vector<BYTE> a = Words({ nFirst, nCount });
    a.insert(a.end(), aTriples.begin(), aTriples.end());
    return Record(12, 0, a);
}

MveBuilder& MveBuilder::PaletteMasked(const std::vector<BYTE>& aMask32, const std::vector<BYTE>& aTriples)
{
    std::vector<BYTE> a = aMask32;
    // Pads a short mask with zeros and cuts a long one, so the triples start at byte 32.
    a.resize(32, 0);
    a.insert(a.end(), aTriples.begin(), aTriples.end());
    return Record(13, 0, a);
}

MveBuilder& MveBuilder::Gradient(BYTE a0, BYTE a1, BYTE a2, BYTE b0, BYTE b1, BYTE b2)
{
    return Record(11, 0, { a0, a1, a2, b0, b1, b2 });
}

MveBuilder& MveBuilder::Video(
    BYTE nOpcode, BYTE nVersion, WORD x, WORD y, WORD w, WORD h, WORD nFlags, const std::vector<BYTE>& aData)
{
    // Seven words, 14 bytes, come before the block data.
    std::vector<BYTE> a = Words({ 0, 0, x, y, w, h, nFlags });
    a.insert(a.end(), aData.begin(), aData.end());
    return Record(nOpcode, nVersion, a);
}

MveBuilder& MveBuilder::Mode(WORD nFlags)
{
    return Record(10, 0, Words({ 0, 0, nFlags }));
}

std::vector<BYTE> MveBuilder::Bytes(BOOL bTrailer) const
{
    std::vector<BYTE> a = m_aHeader;
    for (const auto& aChunk : m_aChunks) {
        a.insert(a.end(), aChunk.begin(), aChunk.end());
    }
    if (bTrailer) {
        a.insert(a.end(), 4, 0);
    }
    return a;
}

std::vector<BYTE> MveBuilder::Header(WORD nSize, WORD nVersion, WORD nCheck)
{
    static const char s_szSignature[] = "Velquarin MVE File\x1A";
    std::vector<BYTE> a(s_szSignature, s_szSignature + 20); // the terminator is the 20th byte
    Put16(a, nSize);
    Put16(a, nVersion);
    Put16(a, nCheck);
    return a;
}

std::vector<DWORD> MveBuilder::ChunkBodies() const
{
    std::vector<DWORD> a;
    for (const auto& aChunk : m_aChunks) {
        // Each chunk starts with the four bytes EndChunk wrote, so this cannot go below zero.
        a.push_back(static_cast<DWORD>(aChunk.size() - 4));
    }
    return a;
}
