/*
 * Collects archive and resource entries in memory and writes them out as one key file, front to
 * back. AddArchive hands out the archive's number, MakeLocator packs it into a locator, and
 * AddResource takes a locator once that archive has been added, so archives go in before the
 * resources that name them. The Add methods refuse bad or repeated entries, which lets Write work
 * out the offsets first and then emit the three tables without seeking back.
 */
#include "CKeyFileWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstring>
#include <strings.h>

WORD CKeyFileWriter::LocationOfDisc(int n)
{
    if (n < 0 || n > 7) {
        return 0;
    }
    return static_cast<WORD>(0x002 << n);
}

BOOL CKeyFileWriter::MakeLocator(DWORD nArchive, DWORD nTileSet, DWORD nIndex, DWORD& nLocator)
{
    if (nArchive >= LOCATOR_FIRST_LOOSE_ARCHIVE || nTileSet > LOCATOR_MAX_TILESET
        || nIndex > LOCATOR_MAX_INDEX) {
        return FALSE;
    }
    // Archive 2, tile set 1, index 5 gives 0x200000 | 0x4000 | 5 = 0x204005. The range checks
    // above keep the three parts from running into each other's bits.
    nLocator = (nArchive << 20) | (nTileSet << 14) | nIndex;
    return TRUE;
}

BOOL CKeyFileWriter::AddArchive(
    const std::string& sName, DWORD nLength, WORD wLocation, DWORD* pnArchive, std::string& sError)
{
    // The length field written later has 16 bits and counts the terminating zero, so the longest
    // name taken is 0xFFFE characters. A zero byte inside would end the name early for a reader.
    if (sName.empty() || sName.find('\0') != std::string::npos || sName.size() >= 0xFFFF) {
        sError = "archive name \"" + sName + "\" is empty, too long or holds a zero byte";
        return FALSE;
    }
    // Bits 0 to 8 are hd0 and discs 0 to 7 (0x002 << 7 = 0x100). Refusing higher bits also keeps
    // LOCATION_DIRECTORIES out of the file.
    if ((wLocation & 0x1FF) == 0 || (wLocation & ~0x1FF) != 0) {
        sError = "archive \"" + sName + "\" needs a drive location (hd0 or a disc) and nothing else";
        return FALSE;
    }
    if (m_aArchives.size() >= LOCATOR_FIRST_LOOSE_ARCHIVE) {
        sError = "too many archives";
        return FALSE;
    }
    for (const SArchive& a : m_aArchives) {
        if (strcasecmp(a.sName.c_str(), sName.c_str()) == 0) {
            sError = "archive \"" + sName + "\" added twice";
            return FALSE;
        }
    }
    if (pnArchive != nullptr) {
        *pnArchive = static_cast<DWORD>(m_aArchives.size());
    }
    m_aArchives.push_back({ sName, nLength, wLocation });
    return TRUE;
}

BOOL CKeyFileWriter::AddResource(const std::string& sName, WORD nType, DWORD nLocator, std::string& sError)
{
    if (sName.empty() || sName.size() > 8 || sName.find('\0') != std::string::npos) {
        sError = "resource name \"" + sName + "\" must have 1 to 8 characters";
        return FALSE;
    }
    DWORD nArchive = nLocator >> 20;
    if (nArchive >= m_aArchives.size()) {
        sError = "resource " + sName + " names archive " + std::to_string(nArchive) + ", which was not added";
        return FALSE;
    }
    SResource r = {};
    // Upper-casing comes before the duplicate check, so "abc" and "ABC" of one type clash. The
    // zeroed record supplies the fill bytes, which memcmp and Write both rely on.
    for (size_t i = 0; i < sName.size(); i++) {
        char c = sName[i];
        r.aName[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
    }
    r.nType = nType;
    r.nLocator = nLocator;
    for (const SResource& o : m_aResources) {
        if (o.nType == nType && memcmp(o.aName, r.aName, sizeof(r.aName)) == 0) {
            sError = "resource " + sName + " of type " + std::to_string(nType) + " added twice";
            return FALSE;
        }
    }
    m_aResources.push_back(r);
    return TRUE;
}

BOOL CKeyFileWriter::Write(CWriteStream& out, std::string& sError) const
{
    if (m_aArchives.empty() && m_aResources.empty()) {
        sError = "a key file needs at least one archive or resource";
        return FALSE;
    }
    DWORD nArchives = static_cast<DWORD>(m_aArchives.size());
    DWORD nResources = static_cast<DWORD>(m_aResources.size());

    // The names block follows the archive entries; the resource entries follow the names.
    DWORD nNamesOffset = 0;
    DWORD nResourceOffset = 0;
    DWORD nResourceBytes = 0;
    BOOL bFits = CheckedMul(nArchives, ARCHIVE_ENTRY_SIZE, nNamesOffset)
        && CheckedAdd(nNamesOffset, HEADER_SIZE, nNamesOffset);
    nResourceOffset = nNamesOffset;
    for (const SArchive& a : m_aArchives) {
        bFits = bFits && CheckedAdd(nResourceOffset, static_cast<DWORD>(a.sName.size() + 1), nResourceOffset);
    }
    // nResourceBytes ends up as the size of the whole file. With one archive "a.bif" and two
    // resources: names at 24 + 12 = 36, resources at 36 + 6 = 42, end at 42 + 28 = 70.
    bFits = bFits && CheckedMul(nResources, RESOURCE_ENTRY_SIZE, nResourceBytes)
        && CheckedAdd(nResourceOffset, nResourceBytes, nResourceBytes);
    if (!bFits) {
        sError = "the key file would not fit in 32-bit offsets";
        return FALSE;
    }

    if (out.Tell() != 0) {
        sError = "the key file must start an empty stream (its offsets count from the stream's start)";
        return FALSE;
    }
    out.WriteBytes("KEY ", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint32LE(nArchives);
    out.WriteUint32LE(nResources);
    out.WriteUint32LE(HEADER_SIZE);
    out.WriteUint32LE(nResourceOffset);

    DWORD nNameOffset = nNamesOffset;
    for (const SArchive& a : m_aArchives) {
        DWORD nNameLength = static_cast<DWORD>(a.sName.size() + 1);
        out.WriteUint32LE(a.nLength);
        out.WriteUint32LE(nNameOffset);
        out.WriteUint16LE(static_cast<WORD>(nNameLength));
        out.WriteUint16LE(a.wLocation);
        nNameOffset += nNameLength;
    }
    for (const SArchive& a : m_aArchives) {
        out.WriteBytes(a.sName.data(), static_cast<DWORD>(a.sName.size()));
        out.WriteUint8(0);
    }
    for (const SResource& r : m_aResources) {
        out.WriteBytes(r.aName, sizeof(r.aName));
        out.WriteUint16LE(r.nType);
        out.WriteUint32LE(r.nLocator);
    }
    // Comparing the position with the size computed beforehand catches a layout change made in one
    // place and not the other.
    if (out.Failed() || out.Tell() != nResourceBytes) {
        sError = "the key file could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
