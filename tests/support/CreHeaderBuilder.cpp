/*
 * Keeps the header as a plain byte array and writes each field through At(), which turns a file
 * offset into a pointer or fails the test. File() puts the signature in front of the array, while
 * WholeFile() passes it to the creature writer as a ready base record.
 */
#include "CreHeaderBuilder.h"

#include <string>

#include <gtest/gtest.h>

#include "CCreWriter.h"
#include "stream/ByteOrder.h"

CreHeaderBuilder::CreHeaderBuilder()
    : m_aBytes(HEADER_SIZE, 0)
{
}

BYTE* CreHeaderBuilder::At(DWORD nFileOffset, DWORD nWidth)
{
    // The lower bound is tested first because the unsigned subtraction would wrap for offsets
    // below 8. A word at 622 is the last that fits: 614 + 2 = 616.
    if (nFileOffset < FILE_BASE || !IsRangeInside(nFileOffset - FILE_BASE, nWidth, HEADER_SIZE)) {
        ADD_FAILURE() << "creature header field at file offset " << nFileOffset << " (" << nWidth
                      << " bytes) lies outside the header";
        return nullptr;
    }
    return m_aBytes.data() + (nFileOffset - FILE_BASE);
}

CreHeaderBuilder& CreHeaderBuilder::Byte(DWORD nFileOffset, BYTE nValue)
{
    if (BYTE* p = At(nFileOffset, 1)) {
        *p = nValue;
    }
    return *this;
}

CreHeaderBuilder& CreHeaderBuilder::Word(DWORD nFileOffset, WORD nValue)
{
    if (BYTE* p = At(nFileOffset, 2)) {
        WriteUint16LE(p, nValue);
    }
    return *this;
}

CreHeaderBuilder& CreHeaderBuilder::Dword(DWORD nFileOffset, DWORD nValue)
{
    if (BYTE* p = At(nFileOffset, 4)) {
        WriteUint32LE(p, nValue);
    }
    return *this;
}

std::vector<BYTE> CreHeaderBuilder::File() const
{
    static const char SIGNATURE[] = "CRE V1.0";
    // Copying FILE_BASE bytes takes the eight characters and leaves out the terminating zero.
    std::vector<BYTE> aFile(SIGNATURE, SIGNATURE + FILE_BASE);
    aFile.insert(aFile.end(), m_aBytes.begin(), m_aBytes.end());
    return aFile;
}

std::vector<BYTE> CreHeaderBuilder::WholeFile() const
{
    static_assert(HEADER_SIZE == CCreWriter::BASE_RECORD_SIZE, "the builder holds the writer's base record");
    CCreWriter::SCreature cre;
    cre.aBaseRecord = m_aBytes;
    std::vector<BYTE> aFile;
    std::string sError;
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, aFile, sError)) << sError;
    return aFile;
}
