/*
 * Builds the music player's text files line by line. AddComment and AddSection store finished
 * lines together with the names they contain, without checking them; Write checks the song name,
 * the section count and the stored names before it emits anything, so a refused playlist leaves
 * the stream as it was. WriteList and WriteIndex are independent of that state and work straight
 * from their arguments.
 */
#include "CMusWriter.h"

#include "stream/CWriteStream.h"

namespace {

void WriteLine(CWriteStream& out, const std::string& sText, BOOL bCrLf)
{
    out.WriteBytes(sText.data(), static_cast<DWORD>(sText.size()));
    if (bCrLf) {
        out.WriteUint8('\r');
    }
    out.WriteUint8('\n');
}

BOOL HasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

// A token of a list or section line: no spaces, line breaks or control bytes.
BOOL IsToken(const std::string& s)
{
    if (s.empty() || s[0] == '#') {
        return FALSE;
    }
    for (char ch : s) {
        // The unsigned cast matters where char is signed: bytes from 0x80 up would otherwise be
        // negative and count as control bytes.
        if (static_cast<unsigned char>(ch) <= 0x20) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

CMusWriter::CMusWriter()
    : m_nSections(0)
    , m_bCrLf(FALSE)
{
}

void CMusWriter::AddComment(const std::string& sText)
{
    m_aLines.push_back({ TRUE, "# " + sText, {} });
}

void CMusWriter::AddSection(
    const std::string& sName, const std::vector<std::pair<std::string, std::string>>& aPairs, const std::string& sTag)
{
    // The text is for output and aNames for the later check. Name "A1", pair ("SNG", "B1") and tag
    // "T1" give the line "A1 SNG B1 @tag T1" and the names A1, SNG, B1, T1.
    std::string sLine = sName;
    std::vector<std::string> aNames = { sName };
    for (const auto& [sKey, sValue] : aPairs) {
        sLine += " " + sKey + " " + sValue;
        aNames.push_back(sKey);
        aNames.push_back(sValue);
    }
    if (!sTag.empty()) {
        sLine += " @tag " + sTag;
        aNames.push_back(sTag);
    }
    m_aLines.push_back({ FALSE, sLine, aNames });
    ++m_nSections;
}

BOOL CMusWriter::IsValidName(const std::string& sName)
{
    if (sName.empty() || sName.size() > MAX_NAME || !IsToken(sName) || sName.find("..") != std::string::npos) {
        return FALSE;
    }
    return sName.find_first_of("/\\:") == std::string::npos;
}

BOOL CMusWriter::Write(CWriteStream& out, std::string& sError) const
{
    if (!IsValidName(m_sSong)) {
        sError = "CMusWriter: bad song name \"" + m_sSong + "\"";
        return FALSE;
    }
    if (m_nSections > MAX_SECTIONS) {
        sError = "CMusWriter: more than 255 sections";
        return FALSE;
    }
    for (const SLine& line : m_aLines) {
        if (line.bComment) {
            if (HasLineBreak(line.sText)) {
                sError = "CMusWriter: line break in a comment";
                return FALSE;
            }
            continue;
        }
        for (const std::string& sName : line.aNames) {
            if (!IsValidName(sName)) {
                sError = "CMusWriter: bad name \"" + sName + "\" in \"" + line.sText + "\"";
                return FALSE;
            }
        }
    }
    WriteLine(out, m_sSong, m_bCrLf);
    WriteLine(out, std::to_string(m_nSections), m_bCrLf);
    for (const SLine& line : m_aLines) {
        WriteLine(out, line.sText, m_bCrLf);
    }
    if (!out.Good()) {
        sError = "CMusWriter: out of memory";
        return FALSE;
    }
    return TRUE;
}

BOOL CMusWriter::WriteList(const std::vector<std::string>& aNames, const std::vector<std::string>& aNotes,
    CWriteStream& out, std::string& sError, BOOL bCrLf)
{
    if (aNames.size() > MAX_LIST_ENTRIES) {
        sError = "CMusWriter: more than 75 list entries";
        return FALSE;
    }
    for (size_t i = 0; i < aNames.size(); ++i) {
        // Notes pair with names by index, and a missing one counts as empty. The conditional
        // yields a temporary, whose life the reference extends to the end of the loop body.
        const std::string& sNote = i < aNotes.size() ? aNotes[i] : std::string();
        // List entries are file names, so MAX_NAME does not apply. Each entry is checked just
        // before its line is written; on FALSE the lines before it are already in out.
        if (!IsToken(aNames[i]) || aNames[i].find_first_of("/\\:") != std::string::npos
            || aNames[i].find("..") != std::string::npos || HasLineBreak(sNote)) {
            sError = "CMusWriter: bad list entry \"" + aNames[i] + "\"";
            return FALSE;
        }
        WriteLine(out, sNote.empty() ? aNames[i] : aNames[i] + " " + sNote, bCrLf);
    }
    return out.Good();
}

BOOL CMusWriter::WriteIndex(
    const std::vector<std::string>& aPaths, CWriteStream& out, std::string& sError, BOOL bCrLf)
{
    for (const std::string& sPath : aPaths) {
        // The limit includes the line ending: a path may have 78 characters with LF and 77 with CR
        // LF. All paths are checked before the count line goes out.
        if (sPath.empty() || sPath.size() + (bCrLf ? 2 : 1) > MAX_INDEX_LINE || HasLineBreak(sPath)) {
            sError = "CMusWriter: bad index path \"" + sPath + "\"";
            return FALSE;
        }
    }
    WriteLine(out, std::to_string(aPaths.size()), bCrLf);
    for (const std::string& sPath : aPaths) {
        WriteLine(out, sPath, bCrLf);
    }
    return out.Good();
}
