/*
 * Holds IDS lists in memory and runs the script compiler against them, to compile scripts, check
 * the script texts inside a dialog and turn compiled scripts back into source. Lists go into one
 * map under upper-cased names, either one at a time or from a folder. Every compiler object made
 * here gets the same lookup callback with this object as its context, so lists have to be added
 * before a script that needs them is handled. Failures come back as FALSE with a text that names
 * the place.
 */
#include "CScriptPack.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>

#include "CAIIdList.h"
#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "stream/CReadStream.h"

namespace {

std::string ScriptPackUpper(std::string s)
{
    // Only ASCII a to z change, whatever the locale; other bytes stay as they are.
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 0x20);
        }
    }
    return s;
}

CString ScriptPackText(const BYTE* pData, size_t nSize)
{
    return CString(reinterpret_cast<const char*>(pData), static_cast<int>(nSize));
}

// The compiler's error lines, each after the place they were found in.
std::string ScriptPackErrors(const std::string& sWhere, const CString& sErrors)
{
    std::string sResult;
    std::string sAll(static_cast<const char*>(sErrors), static_cast<size_t>(sErrors.GetLength()));
    size_t nStart = 0;
    // Text "a\nb\n" found at "X" gives "X: a\nX: b": a final newline adds no empty entry, because
    // nStart then equals the size and the loop ends.
    while (nStart < sAll.size()) {
        size_t nEnd = sAll.find('\n', nStart);
        if (nEnd == std::string::npos) {
            nEnd = sAll.size();
        }
        if (!sResult.empty()) {
            sResult += "\n";
        }
        sResult += sWhere + ": " + sAll.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
    }
    return sResult;
}

} // namespace

void CScriptPack::AddIdsSource(const std::string& sName, const std::vector<BYTE>& aText)
{
    // A list added again under the same name, in any letter case, replaces the earlier one.
    m_mapIds[ScriptPackUpper(sName)] = std::string(aText.begin(), aText.end());
}

// Callback for the compiler: pContext must be the CScriptPack given to the constructor beside it.
// A name that is not in the map leaves the list untouched and reports nothing here.
void CScriptPack::LoadIdList(CAIIdList& list, const CString& sName, void* pContext)
{
    const CScriptPack* pThis = static_cast<const CScriptPack*>(pContext);
    auto it = pThis->m_mapIds.find(ScriptPackUpper(std::string(static_cast<const char*>(sName))));
    if (it != pThis->m_mapIds.end()) {
        list.ParseText(CString(it->second.data(), static_cast<int>(it->second.size())), FALSE);
    }
}

BOOL CScriptPack::CompileScript(const std::string& sWhere, const std::vector<BYTE>& aSource,
    std::vector<BYTE>& aCompiled, std::string& sError) const
{
    // The const_cast only fits the callback's void pointer; LoadIdList turns it back into a const
    // pointer, so this method changes nothing in the pack.
    CAIScriptFile compiler(&CScriptPack::LoadIdList, const_cast<CScriptPack*>(this));
    compiler.ParseScriptString(ScriptPackText(aSource.data(), aSource.size()));
    if (!compiler.GetErrorText().IsEmpty()) {
        sError = ScriptPackErrors(sWhere, compiler.GetErrorText());
        return FALSE;
    }
    BYTE* pBuffer = nullptr;
    const LONG nLength = compiler.GetScript()->WriteToBuffer(&pBuffer);
    // A length of zero or less gives an empty result. The buffer belongs to the caller of
    // WriteToBuffer, hence the delete[] after copying.
    aCompiled.assign(pBuffer, pBuffer + (nLength > 0 ? nLength : 0));
    delete[] pBuffer;
    return TRUE;
}

BOOL CScriptPack::CheckDialog(
    const std::string& sWhere, const std::vector<BYTE>& aDialog, std::string& sError) const
{
    // Header (52 bytes): "DLG ", "V1.0", then 32-bit values: state count, state table offset,
    // reply count, reply table offset, state-condition table offset and count, reply-condition
    // table offset and count, action table offset and count, flags. Each entry of the three text
    // tables is 8 bytes: the text's offset and length.
    CReadStream in(aDialog.data(), static_cast<DWORD>(aDialog.size()));
    // Skips the signature, version and the state and reply tables' counts and offsets (6 x 4
    // bytes), to land on the first of three offset and count pairs.
    if (!in.Seek(24)) {
        sError = sWhere + ": the dialog header is cut short";
        return FALSE;
    }
    DWORD aTables[3][2];
    for (auto& table : aTables) {
        table[0] = in.ReadUint32LE();
        table[1] = in.ReadUint32LE();
    }
    if (in.Failed()) {
        sError = sWhere + ": the dialog header is cut short";
        return FALSE;
    }
    static const char* const aszKinds[3] = { "state condition", "reply condition", "action" };
    CAIScriptFile compiler(&CScriptPack::LoadIdList, const_cast<CScriptPack*>(this));
    for (int nTable = 0; nTable < 3; nTable++) {
        // Summed in 64 bits: offset 0xFFFFFFF8 with one entry ends at 0x100000000, which 32 bits
        // would wrap to 0 and let through.
        const uint64_t nEnd = uint64_t(aTables[nTable][0]) + uint64_t(aTables[nTable][1]) * 8;
        if (nEnd > aDialog.size()) {
            sError = sWhere + ": the " + aszKinds[nTable] + " table lies outside the file";
            return FALSE;
        }
        for (DWORD i = 0; i < aTables[nTable][1]; i++) {
            in.Seek(aTables[nTable][0] + i * 8);
            const DWORD nOffset = in.ReadUint32LE();
            const DWORD nLength = in.ReadUint32LE();
            const std::string sText = sWhere + " " + aszKinds[nTable] + " " + std::to_string(i);
            if (uint64_t(nOffset) + nLength > aDialog.size()) {
                sError = sText + ": the text lies outside the file";
                return FALSE;
            }
            const CString sSource = ScriptPackText(aDialog.data() + nOffset, nLength);
            if (nTable == 2) {
                compiler.ParseResponseString(sSource);
            } else {
                compiler.ParseConditionalString(sSource);
            }
            // One compiler serves all the texts; checking after each parse and stopping at the
            // first error ties the message to the text just parsed.
            if (!compiler.GetErrorText().IsEmpty()) {
                sError = ScriptPackErrors(sText, compiler.GetErrorText());
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CScriptPack::AddIdsFolder(const std::string& sFolder, std::string& sError)
{
    namespace fs = std::filesystem;
    static const std::string sExtension = ".ids";
    std::error_code ec;
    for (fs::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string sName = it->path().filename().string();
        // The size test skips a file named just ".ids", and keeps the subtraction after it from
        // wrapping.
        if (!it->is_regular_file() || sName.size() <= sExtension.size()
            || strcasecmp(sName.c_str() + sName.size() - sExtension.size(), sExtension.c_str()) != 0) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        const std::vector<BYTE> aText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            sError = "IDS list \"" + it->path().string() + "\" cannot be read";
            return FALSE;
        }
        // "ACTION.IDS" is stored as "ACTION". Lists added before a later failure stay in the map.
        AddIdsSource(sName.substr(0, sName.size() - sExtension.size()), aText);
    }
    // An error in opening or advancing the iterator ends the loop, so it is reported here.
    if (ec) {
        sError = "folder \"" + sFolder + "\" cannot be read: " + ec.message();
        return FALSE;
    }
    return TRUE;
}

std::string CScriptPack::ScriptSource(const std::vector<BYTE>& aCompiled) const
{
    CAIScriptFile writer(&CScriptPack::LoadIdList, const_cast<CScriptPack*>(this));
    writer.CompiledTextToSource(ScriptPackText(aCompiled.data(), aCompiled.size()));
    const CString sSource = writer.GetSourceText();
    return std::string(static_cast<const char*>(sSource), static_cast<size_t>(sSource.GetLength()));
}
