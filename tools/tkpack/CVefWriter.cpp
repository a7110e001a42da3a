// Writes the visual-effect resource (see the header).
#include "CVefWriter.h"

#include <cstring>

namespace {

void PutVef32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    }
}

} // namespace

BOOL CVefWriter::Write(const SVef& v, std::vector<BYTE>& aOut, std::string& sError)
{
    const size_t nComponents = v.first.size() + v.second.size();
    std::vector<BYTE> a(HEADER_SIZE + nComponents * COMPONENT_SIZE, 0);
    memcpy(a.data(), "VEF V1.0", 8);
    const DWORD nFirst = HEADER_SIZE;
    const DWORD nSecond = nFirst + static_cast<DWORD>(v.first.size()) * COMPONENT_SIZE;
    PutVef32(a, 0x08, nFirst);
    PutVef32(a, 0x0C, static_cast<DWORD>(v.first.size()));
    PutVef32(a, 0x10, nSecond);
    PutVef32(a, 0x14, static_cast<DWORD>(v.second.size()));
    for (size_t i = 0; i < v.settings.size(); i++) {
        PutVef32(a, 0x18 + 4 * i, v.settings[i]);
    }
    size_t nAt = HEADER_SIZE;
    for (const std::vector<SComponent>* pList : { &v.first, &v.second }) {
        for (const SComponent& c : *pList) {
            if (c.name.size() > 8) {
                sError = "component name \"" + c.name + "\" is longer than 8 characters";
                return FALSE;
            }
            PutVef32(a, nAt + 0x00, static_cast<DWORD>(c.start));
            PutVef32(a, nAt + 0x04, c.kept);
            PutVef32(a, nAt + 0x08, static_cast<DWORD>(c.repeatPeriod));
            PutVef32(a, nAt + 0x0C, static_cast<DWORD>(c.kind));
            memcpy(a.data() + nAt + 0x10, c.name.data(), c.name.size());
            PutVef32(a, nAt + 0x18, c.flags);
            nAt += COMPONENT_SIZE;
        }
    }
    aOut = a;
    return TRUE;
}
