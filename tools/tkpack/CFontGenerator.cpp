// Font sprites from a system typeface (see the header).
#include "CFontGenerator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "CBamWriter.h"
#include "font/PlFontRaster.h"
#include "stream/CWriteStream.h"

using json = nlohmann::json;

namespace {

const UINT FONT_CODE_PAGE = 1252;

// Reads an optional whole number. A missing key gives nDefault and succeeds. The parser stores
// negative numbers, fractions and strings as other types, so is_number_unsigned turns them away.
BOOL ReadUint(const json& j, const char* szKey, DWORD nDefault, DWORD nMin, DWORD nMax, DWORD& nValue,
    const std::string& sWhere, std::string& sError)
{
    nValue = nDefault;
    if (!j.contains(szKey)) {
        return TRUE;
    }
    const json& v = j[szKey];
    // The range is checked at 64 bits before the cast; otherwise 4,294,967,309 would shrink to 13
    // and pass.
    if (!v.is_number_unsigned() || v.get<ULONGLONG>() < nMin || v.get<ULONGLONG>() > nMax) {
        sError = sWhere + ": \"" + szKey + "\" is a whole number from " + std::to_string(nMin) + " to "
            + std::to_string(nMax);
        return FALSE;
    }
    nValue = static_cast<DWORD>(v.get<ULONGLONG>());
    return TRUE;
}

} // namespace

BOOL CFontGenerator::ReadSpec(
    const std::vector<BYTE>& aRecipe, const std::string& sName, SSpec& spec, std::string& sError)
{
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value
    // that has to be tested before it is used.
    json j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("fonts") || !j["fonts"].is_object()) {
        sError = "a fonts recipe is an object with an object \"fonts\"";
        return FALSE;
    }
    const json& fonts = j["fonts"];
    if (!fonts.contains(sName)) {
        sError = "the fonts recipe has no font \"" + sName + "\"";
        return FALSE;
    }
    const json& f = fonts[sName];
    const std::string sWhere = "font \"" + sName + "\"";
    if (!f.is_object() || !f.contains("face") || !f["face"].is_string()) {
        sError = sWhere + ": needs a \"face\" name";
        return FALSE;
    }
    // Without this check a misspelt key such as "pixelsize" would silently give the default size.
    for (auto it = f.begin(); it != f.end(); ++it) {
        if (it.key() != "face" && it.key() != "pixelSize" && it.key() != "weight") {
            sError = sWhere + ": unknown key \"" + it.key() + "\" (face, pixelSize, weight)";
            return FALSE;
        }
    }
    spec.sFace = f["face"].get<std::string>();
    // When one of these fails, spec already holds the new face.
    return ReadUint(f, "pixelSize", 13, 6, 128, spec.nPixelSize, sWhere, sError)
        && ReadUint(f, "weight", 400, 100, 900, spec.nWeight, sWhere, sError);
}

// Opens the face once, then builds a frame for each code by copying the glyph's coverage into a
// box of advance × line height. On failure aFrames may be partly filled.
BOOL CFontGenerator::MakeFrames(const SSpec& spec, std::vector<SFrame>& aFrames, std::string& sError)
{
    std::unique_ptr<CPlFontRaster> pRaster = CPlFontRaster::Open(spec.sFace.c_str(),
        static_cast<int>(spec.nWeight), CPlFontRaster::SIZE_EM, static_cast<int>(spec.nPixelSize));
    if (pRaster == nullptr) {
        sError = "no face for \"" + spec.sFace + "\"";
        return FALSE;
    }
    const PlFontMetrics& m = pRaster->Metrics();
    const int nAscent = m.nAscent;
    const int nLine = m.nHeight;
    aFrames.assign(256, SFrame());
    for (int nSequence = 0; nSequence < 256; ++nSequence) {
        SFrame& frame = aFrames[static_cast<size_t>(nSequence)];
        // Sequence 64 is code 65, the letter A; sequence 255 wraps round to code 0.
        const BYTE c = static_cast<BYTE>((nSequence + 1) & 0xFF);
        frame.nHeight = static_cast<WORD>(nLine);
        frame.nCentreY = static_cast<SHORT>(nAscent);
        if (nSequence == 0) {
            frame.nHeight = static_cast<WORD>(nAscent); // the base height
            continue;
        }
        // Such frames keep width 0 and no pixels. Code 0 ends here too, being below 0x20.
        if (nSequence == 1 || c < 0x20 || c == 0x7F) {
            continue; // the line height, and control codes: nothing to draw
        }
        const char ch = static_cast<char>(c);
        std::vector<uint32_t> codes = CPlFontRaster::Decode(FONT_CODE_PAGE, &ch, 1);
        PlGlyphImage glyph;
        // The byte has to decode to exactly one character, and a single code that fails makes the
        // whole font fail.
        if (codes.size() != 1 || !pRaster->RenderCode(codes[0], CPlFontRaster::RENDER_GREY, &glyph)) {
            sError = "code " + std::to_string(c) + " does not render in \"" + spec.sFace + "\"";
            return FALSE;
        }
        // The advance is stored in a WORD; a negative one becomes 0.
        const int nWidth = std::clamp(glyph.nAdvance, 0, 0xFFFF);
        frame.nWidth = static_cast<WORD>(nWidth);
        frame.aPixels.assign(static_cast<size_t>(nWidth) * static_cast<size_t>(nLine), 0);
        for (int r = 0; r < glyph.nRows; ++r) {
            // nTop counts upwards from the baseline at nAscent: with ascent 12 and nTop 9 the
            // glyph's first row lands on y 3.
            const int y = nAscent - glyph.nTop + r;
            if (y < 0 || y >= nLine) {
                continue;
            }
            for (int col = 0; col < glyph.nWidth; ++col) {
                // nLeft can be negative. Without the test below, such ink would end up in the row
                // above.
                const int x = glyph.nLeft + col;
                if (x < 0 || x >= nWidth) {
                    continue;
                }
                // The two images have different row lengths: the advance in the frame, the
                // bitmap's own width in the glyph.
                frame.aPixels[static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)]
                    = glyph.coverage[static_cast<size_t>(r) * static_cast<size_t>(glyph.nWidth)
                        + static_cast<size_t>(col)];
            }
        }
    }
    return TRUE;
}

BOOL CFontGenerator::Make(const SSpec& spec, std::vector<BYTE>& aOut, std::string& sError)
{
    std::vector<SFrame> aFrames;
    if (!MakeFrames(spec, aFrames, sError)) {
        return FALSE;
    }
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    for (DWORD i = 0; i < 256; i++) {
        aPalette[4 * i] = static_cast<BYTE>(i);
        aPalette[4 * i + 1] = static_cast<BYTE>(i);
        aPalette[4 * i + 2] = static_cast<BYTE>(i);
    }
    // This has to follow the loop, which made entry 0 black. Index 0 means no ink and is also the
    // index that gets run-length coded.
    aPalette[0] = 0; // entry 0: pure green
    aPalette[1] = 255;
    aPalette[2] = 0;
    bam.SetPalette(aPalette);
    bam.SetCompressedIndex(0);
    for (const SFrame& frame : aFrames) {
        // The sequence takes the frame index that AddRleFrame hands back. Sequences are added in
        // the order of aFrames, which is what ties sequence n to code n + 1.
        DWORD nFrame = 0;
        if (!bam.AddRleFrame(frame.nWidth, frame.nHeight, frame.nCentreX, frame.nCentreY,
                frame.aPixels.data(), &nFrame, sError)
            || !bam.AddSequence({ static_cast<WORD>(nFrame) }, sError)) {
            return FALSE;
        }
    }
    CWriteStream out;
    if (!bam.Write(out, sError)) {
        return FALSE;
    }
    // aOut is replaced only once the whole font has been written.
    aOut = out.Buffer();
    return TRUE;
}
