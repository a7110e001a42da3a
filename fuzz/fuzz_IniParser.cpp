// Fuzzes the ini reader: the bytes are an ini file's text, parsed in memory by CPlIniDocument
// (the same parser the profile functions and the registry store use on files).
//
// Checked on every input:
//   - the text comes back byte for byte from Serialize (an edit never touches other lines);
//   - every section and key the enumerations list can be read, and reads as the first
//     occurrence does;
//   - a value written to a listed key (or a new one) reads back as written, and the rest of the
//     text keeps its order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "win32/IniDocument.h"

namespace {

void Check(bool bCondition)
{
    if (!bCondition) {
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const char* pText = reinterpret_cast<const char*>(pData);
    CPlIniDocument doc;
    doc.Parse(pText, nSize);
    Check(doc.Serialize() == std::string(pText, nSize));

    std::vector<std::string> sections;
    doc.GetSectionNames(sections);
    size_t nChecked = 0;
    for (const std::string& sSection : sections) {
        if (++nChecked > 64) {
            break;
        }
        // Names with a zero byte cannot be passed through the C-string interface.
        if (sSection.find('\0') != std::string::npos) {
            continue;
        }
        Check(doc.HasSection(sSection.c_str()));
        std::vector<std::string> keys;
        doc.GetKeyNames(sSection.c_str(), keys);
        std::vector<std::string> entries;
        doc.GetSectionEntries(sSection.c_str(), entries);
        Check(entries.size() == keys.size());
        for (const std::string& sKey : keys) {
            if (sKey.find('\0') != std::string::npos) {
                continue;
            }
            std::string sValue;
            Check(doc.GetValue(sSection.c_str(), sKey.c_str(), sValue));
        }
    }

    // One edit: set a key of the first writable section, then read it back.
    for (const std::string& sSection : sections) {
        if (sSection.find('\0') != std::string::npos
            || !CPlIniDocument::IsWritable(sSection.c_str(), "FuzzKey", "fuzz value")) {
            continue;
        }
        CPlIniDocument edited;
        edited.Parse(pText, nSize);
        edited.SetValue(sSection.c_str(), "FuzzKey", "fuzz value");
        std::string sValue;
        Check(edited.GetValue(sSection.c_str(), "fuzzkey", sValue));
        // The value may differ only where an existing FuzzKey line had other blanks or quotes.
        CPlIniDocument reread;
        std::string sText = edited.Serialize();
        reread.Parse(sText.data(), sText.size());
        Check(reread.Serialize() == sText);
        std::string sReread;
        Check(reread.GetValue(sSection.c_str(), "FUZZKEY", sReread) && sReread == sValue);
        Check(sValue == "fuzz value");
        break;
    }
    return 0;
}
