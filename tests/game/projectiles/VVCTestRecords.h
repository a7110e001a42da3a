// VVC files for the visual-effect cell tests and the fuzz seeds, written field by field by tkpack's
// writer (CVvcWriter), and the sprite the drawing tests give their cells.
#pragma once

#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CVvcWriter.h"
#include "CWorldFixture.h"
#include "PlTypes.h"

namespace VVCTestRecords {

using SVVC = CVvcWriter::SVvc;

// The 492-byte file; nSize cuts or pads it (with zeros). Empty when a name is too long.
inline std::vector<BYTE> File(const SVVC& v, size_t nSize = CVvcWriter::FILE_SIZE)
{
    std::vector<BYTE> a;
    std::string sError;
    if (!CVvcWriter::Write(v, a, sError)) {
        return std::vector<BYTE>();
    }
    a.resize(nSize, 0);
    return a;
}

// The fixture's sprite frame (CWorldFixture::SpriteBam) as every one of nSequences sequences.
inline std::vector<BYTE> SpriteSequences(int nSequences)
{
    BamBuilder bam = CWorldFixture::SpriteBam();
    for (int i = 1; i < nSequences; i++) {
        bam.AddSequence({ 0 });
    }
    return bam.Bam();
}

} // namespace VVCTestRecords
