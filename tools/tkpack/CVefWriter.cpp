// Writes and reads back the visual-effect resource (see the header).
#include "CVefWriter.h"

#include "stream/ByteOrder.h"

#include <cstring>

namespace {

// The array also holds a terminating zero; the copy and the comparison take just the 8 characters.
constexpr char VEF_SIGNATURE[] = "VEF V1.0";

// The settings words after the list descriptors: those of a new visual effect.
constexpr DWORD VEF_SETTINGS[8] = { 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 2 };

// Builds the place named in an error, with a zero-based index: the third component of the first
// list gives "first[2].kind".
std::string Where(const char* szList, size_t n, const char* szField)
{
    return std::string(szList) + "[" + std::to_string(n) + "]." + szField;
}

// FALSE, with sError naming the field, for a component the resource cannot hold as the game
// reads it.
BOOL CheckComponent(const CVefWriter::SComponent& c, const char* szList, size_t n, std::string& sError)
{
    if (c.start < 0) {
        sError = Where(szList, n, "start") + " is below 0";
        return FALSE;
    }
    if (c.repeatPeriod < 0) {
        sError = Where(szList, n, "repeatPeriod") + " is below 0";
        return FALSE;
    }
    if (c.kind != CVefWriter::KIND_SOUND && c.kind != CVefWriter::KIND_CELL
        && c.kind != CVefWriter::KIND_EFFECT) {
        sError = Where(szList, n, "kind") + " must be 0 (sound), 1 (cell) or 2 (visual effect)";
        return FALSE;
    }
    // The name field spans 0x10 to 0x17 of the record. PutComponent copies the name without a
    // length test of its own, so a ninth character would run into the flags.
    if (c.name.empty() || c.name.size() > 8) {
        sError = Where(szList, n, "name") + " \"" + c.name + "\" must have 1 to 8 characters";
        return FALSE;
    }
    for (char ch : c.name) {
        // Bytes from 0x80 up are refused whether char is signed (they are negative, so below 0x21)
        // or unsigned (above 0x7E). A space, 0x20, is refused too.
        if (ch < 0x21 || ch > 0x7E) {
            sError = Where(szList, n, "name") + " \"" + c.name
                + "\" holds a character that is no letter, digit or sign";
            return FALSE;
        }
    }
    if ((c.flags & ~CVefWriter::FLAG_CONTINUOUS) != 0) {
        sError = Where(szList, n, "flags") + " has a bit other than bit 0";
        return FALSE;
    }
    // The test above leaves 0 or bit 0 as the possible values, so non-zero means the bit is set.
    if (c.flags != 0 && c.kind != CVefWriter::KIND_CELL) {
        sError = Where(szList, n, "flags") + " bit 0 belongs to a cell (kind 1)";
        return FALSE;
    }
    return TRUE;
}

// Expects a record that is already zeroed, since it writes neither the padding after a short name
// nor the bytes from 0x1C on. The component must have passed CheckComponent.
void PutComponent(BYTE* p, const CVefWriter::SComponent& c)
{
    WriteUint32LE(p + 0x00, static_cast<DWORD>(c.start));
    WriteUint32LE(p + 0x04, c.unnamed);
    WriteUint32LE(p + 0x08, static_cast<DWORD>(c.repeatPeriod));
    WriteUint32LE(p + 0x0C, static_cast<DWORD>(c.kind));
    memcpy(p + 0x10, c.name.data(), c.name.size());
    WriteUint32LE(p + 0x18, c.flags);
}

// Takes the values as they are; the caller checks them afterwards. A stored start of 0xFFFFFFFF
// becomes -1 here and is then refused as below 0. The bytes from 0x1C on are not kept, so writing
// the component again puts zeros there.
CVefWriter::SComponent GetComponent(const BYTE* p)
{
    CVefWriter::SComponent c;
    c.start = static_cast<LONG>(ReadUint32LE(p + 0x00));
    c.unnamed = ReadUint32LE(p + 0x04);
    c.repeatPeriod = static_cast<LONG>(ReadUint32LE(p + 0x08));
    c.kind = static_cast<LONG>(ReadUint32LE(p + 0x0C));
    const char* szName = reinterpret_cast<const char*>(p + 0x10);
    // A name of 8 characters fills its field and has no terminating zero, so the search must stop
    // at 8.
    c.name.assign(szName, strnlen(szName, 8));
    c.flags = ReadUint32LE(p + 0x18);
    return c;
}

} // namespace

// Works in two passes: the first checks the components and adds up the file size, the second fills
// a buffer of exactly that size. With two components in the first list and one in the second, the
// size is 56 + 3 * 224 = 728, and the lists start at 56 and 504.
BOOL CVefWriter::Write(const SVef& vef, std::vector<BYTE>& aOut, std::string& sError)
{
    const std::vector<SComponent>* aLists[2] = { &vef.first, &vef.second };
    const char* const aNames[2] = { "first", "second" };
    // Summed in 64 bits so that the limit test below sees the true size and not one wrapped at 32
    // bits.
    unsigned long long nSize = HEADER_SIZE;
    for (int nList = 0; nList < 2; nList++) {
        for (size_t n = 0; n < aLists[nList]->size(); n++) {
            if (!CheckComponent((*aLists[nList])[n], aNames[nList], n, sError)) {
                return FALSE;
            }
        }
        nSize += static_cast<unsigned long long>(aLists[nList]->size()) * COMPONENT_SIZE;
    }
    if (nSize > 0xFFFFFFFFull) {
        sError = "the components do not fit a file of 32-bit offsets";
        return FALSE;
    }
    std::vector<BYTE> a(static_cast<size_t>(nSize), 0);
    memcpy(a.data(), VEF_SIGNATURE, 8);
    DWORD nOffset = HEADER_SIZE;
    for (int nList = 0; nList < 2; nList++) {
        const std::vector<SComponent>& list = *aLists[nList];
        // The size fits a DWORD after the test above. nOffset moves on only with written records,
        // so an empty first list leaves the second one starting right behind the header.
        WriteUint32LE(&a[0x08 + 8 * nList], list.empty() ? static_cast<DWORD>(nSize) : nOffset);
        WriteUint32LE(&a[0x0C + 8 * nList], static_cast<DWORD>(list.size()));
        for (const SComponent& c : list) {
            PutComponent(&a[nOffset], c);
            nOffset += COMPONENT_SIZE;
        }
    }
    // Eight words from 0x18 end at 0x38, exactly where the records begin.
    for (int n = 0; n < 8; n++) {
        WriteUint32LE(&a[0x18 + 4 * n], VEF_SETTINGS[n]);
    }
    aOut = a;
    return TRUE;
}

// Applies the same component check as Write, so a component accepted here can be written again.
// The settings words are neither compared nor returned; a rewritten file gets those of
// VEF_SETTINGS.
BOOL CVefWriter::Read(const BYTE* pData, size_t nSize, SVef& vef, std::string& sError)
{
    if (pData == nullptr || nSize < HEADER_SIZE) {
        sError = "shorter than the " + std::to_string(HEADER_SIZE) + "-byte header";
        return FALSE;
    }
    if (memcmp(pData, VEF_SIGNATURE, 8) != 0) {
        sError = "no \"VEF V1.0\" signature";
        return FALSE;
    }
    SVef read;
    std::vector<SComponent>* aLists[2] = { &read.first, &read.second };
    const char* const aNames[2] = { "first", "second" };
    for (int nList = 0; nList < 2; nList++) {
        const unsigned long long nOffset = ReadUint32LE(pData + 0x08 + 8 * nList);
        const unsigned long long nCount = ReadUint32LE(pData + 0x0C + 8 * nList);
        // The offset is tested first because nSize - nOffset would wrap for an offset beyond the
        // end. In a file of 728 bytes, a list at 504 may hold one record (224 <= 224) but not two
        // (448 > 224). An empty list at offset 728 passes, which is how Write stores it.
        if (nOffset > nSize || nCount * COMPONENT_SIZE > nSize - nOffset) {
            sError = std::string(aNames[nList]) + " list (offset " + std::to_string(nOffset) + ", "
                + std::to_string(nCount) + " components) reaches beyond the end of the file";
            return FALSE;
        }
        for (unsigned long long n = 0; n < nCount; n++) {
            const SComponent c = GetComponent(pData + nOffset + n * COMPONENT_SIZE);
            if (!CheckComponent(c, aNames[nList], static_cast<size_t>(n), sError)) {
                return FALSE;
            }
            aLists[nList]->push_back(c);
        }
    }
    // Assigned only after both lists have passed, so a refused file leaves the caller's effect
    // unchanged.
    vef = read;
    return TRUE;
}
