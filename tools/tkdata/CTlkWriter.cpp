/*
 * Collects texts and sounds as entries and writes them as a talk table. AddEntry assigns indexes
 * in call order, and the override methods change only the numbers that Write stores, not where the
 * texts go. Write first computes the full size, then puts out the header, all entries and all
 * texts in the same order.
 */
#include "CTlkWriter.h"

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

CTlkWriter::CTlkWriter()
    : m_nLanguage(0)
    , m_bDataOffsetSet(FALSE)
    , m_nDataOffset(0)
{
}

BOOL CTlkWriter::AddEntry(WORD wFlags, const std::string& sText, const std::string& sSound,
    DWORD nVolumeVariance, DWORD nPitchVariance, DWORD* pnIndex, std::string& sError)
{
    if (m_aEntries.size() >= MAX_ENTRIES) {
        sError = "a talk table holds at most 16777216 entries";
        return FALSE;
    }
    if (sSound.size() > 8 || sSound.find('\0') != std::string::npos) {
        sError = "sound name \"" + sSound + "\" has more than 8 characters";
        return FALSE;
    }
    if (sText.size() > 0xFFFFFFFFu) {
        sError = "text too long";
        return FALSE;
    }
    // Value-initialising clears both override flags and zero-fills aSound, which pads short sound
    // names.
    SEntry e = {};
    e.wFlags = wFlags;
    for (size_t i = 0; i < sSound.size(); i++) {
        char c = sSound[i];
        // Only ASCII a to z are changed, independent of the locale: "snd1" is stored as "SND1".
        e.aSound[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
    }
    e.nVolumeVariance = nVolumeVariance;
    e.nPitchVariance = nPitchVariance;
    e.sText = sText;
    if (pnIndex != nullptr) {
        *pnIndex = static_cast<DWORD>(m_aEntries.size());
    }
    m_aEntries.push_back(std::move(e));
    return TRUE;
}

void CTlkWriter::OverrideDataOffset(DWORD nOffset)
{
    // A separate flag marks the override, so that any offset, 0 included, can be forced.
    m_bDataOffsetSet = TRUE;
    m_nDataOffset = nOffset;
}

BOOL CTlkWriter::OverrideTextOffset(DWORD nIndex, DWORD nOffset, std::string& sError)
{
    // An override needs its entry to exist, so AddEntry must come first.
    if (nIndex >= m_aEntries.size()) {
        sError = "entry " + std::to_string(nIndex) + " has not been added";
        return FALSE;
    }
    m_aEntries[nIndex].bOffsetSet = TRUE;
    m_aEntries[nIndex].nOffset = nOffset;
    return TRUE;
}

BOOL CTlkWriter::OverrideTextLength(DWORD nIndex, DWORD nLength, std::string& sError)
{
    if (nIndex >= m_aEntries.size()) {
        sError = "entry " + std::to_string(nIndex) + " has not been added";
        return FALSE;
    }
    m_aEntries[nIndex].bLengthSet = TRUE;
    m_aEntries[nIndex].nLength = nLength;
    return TRUE;
}

BOOL CTlkWriter::Write(CWriteStream& out, std::string& sError) const
{
    if (out.Tell() != 0) {
        sError = "the talk table must start an empty stream";
        return FALSE;
    }
    DWORD nEntries = static_cast<DWORD>(m_aEntries.size());
    DWORD nStrings = 0;
    // Three entries give nStrings = 3 × 26 + 18 = 96, the start of the texts. Adding each text's
    // length then gives nEnd; once a step overflows, bFits stays false and the later additions are
    // skipped.
    BOOL bFits = CheckedMul(nEntries, ENTRY_SIZE, nStrings) && CheckedAdd(nStrings, HEADER_SIZE, nStrings);
    DWORD nEnd = nStrings;
    for (const SEntry& e : m_aEntries) {
        bFits = bFits && CheckedAdd(nEnd, static_cast<DWORD>(e.sText.size()), nEnd);
    }
    if (!bFits) {
        sError = "the talk table would not fit in 32-bit offsets";
        return FALSE;
    }

    out.WriteBytes("TLK ", 4);
    out.WriteBytes("V1  ", 4);
    out.WriteUint16LE(m_nLanguage);
    out.WriteUint32LE(nEntries);
    out.WriteUint32LE(m_bDataOffsetSet ? m_nDataOffset : nStrings);
    DWORD nTextOffset = 0;
    for (const SEntry& e : m_aEntries) {
        DWORD nLength = static_cast<DWORD>(e.sText.size());
        out.WriteUint16LE(e.wFlags);
        out.WriteBytes(e.aSound, sizeof(e.aSound));
        out.WriteUint32LE(e.nVolumeVariance);
        out.WriteUint32LE(e.nPitchVariance);
        // Texts "Hi", "" and "Bye" get offsets 0, 0 and 2; the empty one stores 0 rather than the
        // running offset.
        out.WriteUint32LE(e.bOffsetSet ? e.nOffset : (nLength == 0 ? 0 : nTextOffset));
        out.WriteUint32LE(e.bLengthSet ? e.nLength : nLength);
        // Advances by the real length even when the stored one is overridden, so the following
        // entries still point at their own texts.
        nTextOffset += nLength;
    }
    for (const SEntry& e : m_aEntries) {
        out.WriteBytes(e.sText.data(), static_cast<DWORD>(e.sText.size()));
    }
    // The end position must match the size computed beforehand, so a difference between the two
    // passes is reported as a failure too.
    if (out.Failed() || out.Tell() != nEnd) {
        sError = "the talk table could not be written to memory";
        return FALSE;
    }
    return TRUE;
}
