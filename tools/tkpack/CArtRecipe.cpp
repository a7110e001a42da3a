/*
 * Turns JSON recipes, text drawings with a table of values, into the bytes of a BAM, BMP or PLT.
 * Each public function is a wrapper that catches JSON exceptions and hands the work to its
 * Unchecked partner, which parses the recipe, reads the value table, the characters and then the
 * rows, and passes the resulting indexes to a format writer. That order matters because the
 * character list is checked against the number of values, and rows are translated through the
 * character list. Failures return FALSE with the reason in sError, and aOut is assigned only after
 * the writer has succeeded.
 */
#include "CArtRecipe.h"

#include "CBamWriter.h"
#include "CBitmapWriter.h"
#include "CPltWriter.h"
#include "stream/CWriteStream.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

BOOL Parse(const std::vector<BYTE>& aRecipe, json& j, std::string& sError)
{
    // With the last argument false, malformed text comes back as a discarded value instead of an
    // exception, so the test below covers both bad syntax and a top level that is not an object.
    j = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        sError = "the recipe is not a JSON object";
        return FALSE;
    }
    return TRUE;
}

// A list of n-number lists, each number 0 to nMax.
BOOL GetTuples(const json& j, const char* pszKey, size_t nWidth, DWORD nMax,
    std::vector<std::vector<DWORD>>& aOut, std::string& sError)
{
    if (!j.contains(pszKey) || !j[pszKey].is_array()) {
        sError = std::string("the recipe needs a list \"") + pszKey + "\"";
        return FALSE;
    }
    aOut.clear();
    for (const json& t : j[pszKey]) {
        if (!t.is_array() || t.size() != nWidth) {
            sError
                = std::string("every entry of \"") + pszKey + "\" has " + std::to_string(nWidth) + " numbers";
            return FALSE;
        }
        std::vector<DWORD> a;
        for (const json& v : t) {
            // The parser marks only whole numbers without a minus sign as unsigned, so -1 and 1.0
            // are both refused. The limit is tested on 64 bits before the cast, so 4294967296
            // cannot wrap round to 0 and pass.
            if (!v.is_number_unsigned() || v.get<ULONGLONG>() > nMax) {
                sError = std::string("the numbers of \"") + pszKey + "\" are 0 to " + std::to_string(nMax);
                return FALSE;
            }
            a.push_back(static_cast<DWORD>(v.get<ULONGLONG>()));
        }
        aOut.push_back(std::move(a));
    }
    return TRUE;
}

// The characters and their values: "chars" with one entry of the value list per character.
BOOL GetChars(const json& j, size_t nValues, std::string& sChars, std::string& sError)
{
    if (!j.contains("chars") || !j["chars"].is_string()) {
        sError = "the recipe needs a string \"chars\"";
        return FALSE;
    }
    sChars = j["chars"].get<std::string>();
    // Entries are counted in bytes, so a character that UTF-8 stores in two bytes counts as two.
    // The limit of 256 lets a position in the string fit the BYTE that GetRows stores.
    if (sChars.empty() || sChars.size() != nValues || sChars.size() > 256) {
        sError = "\"chars\" needs one character per value (at most 256)";
        return FALSE;
    }
    for (size_t i = 0; i < sChars.size(); i++) {
        // find gives the first position of the character, so a repeat shows up as a mismatch: in
        // "aba" the last a is at 2 but is found at 0. A repeat would leave its second value
        // unreachable from the rows.
        if (sChars.find(sChars[i]) != i) {
            sError = std::string("character '") + sChars[i] + "' is listed twice in \"chars\"";
            return FALSE;
        }
    }
    return TRUE;
}

// Rows of characters into values (top row first); all rows of one length, 1 to 1024 each way.
BOOL GetRows(const json& j, const std::string& sChars, DWORD& nWidth, DWORD& nHeight,
    std::vector<BYTE>& aPixels, std::string& sError)
{
    if (!j.contains("rows") || !j["rows"].is_array() || j["rows"].empty() || j["rows"].size() > 1024) {
        sError = "the picture needs 1 to 1024 \"rows\"";
        return FALSE;
    }
    nHeight = static_cast<DWORD>(j["rows"].size());
    // Zero means that no row has been read yet; the first row sets the width and later rows must
    // match it.
    nWidth = 0;
    aPixels.clear();
    for (const json& r : j["rows"]) {
        if (!r.is_string()) {
            sError = "every row is a string";
            return FALSE;
        }
        std::string s = r.get<std::string>();
        if (s.empty() || s.size() > 1024 || (nWidth != 0 && s.size() != nWidth)) {
            sError = "every row has the same length, 1 to 1024 characters";
            return FALSE;
        }
        nWidth = static_cast<DWORD>(s.size());
        for (char c : s) {
            // The position in sChars is the pixel's value: with "chars" of ".#" the row "#.#"
            // appends 1, 0, 1. Pixels are stored row after row, so column x of row y is at y *
            // nWidth + x.
            size_t n = sChars.find(c);
            if (n == std::string::npos) {
                sError = std::string("character '") + c + "' is not in \"chars\"";
                return FALSE;
            }
            aPixels.push_back(static_cast<BYTE>(n));
        }
    }
    return TRUE;
}

// The colours as a palette of red, green, blue triples (768 bytes, the rest black).
BOOL GetColours(const json& j, std::string& sChars, std::vector<BYTE>& aRgb, std::string& sError)
{
    std::vector<std::vector<DWORD>> aColours;
    if (!GetTuples(j, "colours", 3, 255, aColours, sError) || !GetChars(j, aColours.size(), sChars, sError)) {
        return FALSE;
    }
    // GetChars has already held the number of colours to 256, so the last possible triple ends
    // exactly at byte 768.
    aRgb.assign(768, 0);
    for (size_t i = 0; i < aColours.size(); i++) {
        for (size_t c = 0; c < 3; c++) {
            aRgb[3 * i + c] = static_cast<BYTE>(aColours[i][c]);
        }
    }
    return TRUE;
}

} // namespace

BOOL CArtRecipe::MakeSprite(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    // JSON errors become an ordinary failure here, for instance a text where "compressedIndex"
    // needs a number.
    try {
        return MakeSpriteUnchecked(aRecipe, aOut, sError);
    } catch (const json::exception& e) {
        sError = std::string("recipe: ") + e.what();
        return FALSE;
    }
}

BOOL CArtRecipe::MakeSpriteUnchecked(
    const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    json j;
    std::string sChars;
    std::vector<BYTE> aRgb;
    if (!Parse(aRecipe, j, sError) || !GetColours(j, sChars, aRgb, sError)) {
        return FALSE;
    }
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    // The sprite palette takes four bytes per colour in the order blue, green, red, with the
    // fourth left at 0: the colour 10, 20, 30 becomes 30, 20, 10, 0.
    for (DWORD i = 0; i < 256; i++) {
        aPalette[4 * i] = aRgb[3 * i + 2];
        aPalette[4 * i + 1] = aRgb[3 * i + 1];
        aPalette[4 * i + 2] = aRgb[3 * i];
    }
    bam.SetPalette(aPalette);
    DWORD nIndex = j.value("compressedIndex", 0u);
    if (nIndex > 255) {
        sError = "\"compressedIndex\" is 0 to 255";
        return FALSE;
    }
    bam.SetCompressedIndex(static_cast<BYTE>(nIndex));
    if (!j.contains("frames") || !j["frames"].is_array() || j["frames"].empty()) {
        sError = "the sprite needs a list \"frames\"";
        return FALSE;
    }
    for (const json& f : j["frames"]) {
        DWORD nWidth, nHeight;
        std::vector<BYTE> aPixels;
        if (!f.is_object()) {
            sError = "every frame is an object";
            return FALSE;
        }
        if (!GetRows(f, sChars, nWidth, nHeight, aPixels, sError)) {
            return FALSE;
        }
        json c = f.value("centre", json::array({ 0, 0 }));
        // The tests run left to right: the list and its length before the elements are indexed,
        // their kind before get<int>, and the range of a SHORT before the casts below. A missing
        // "centre" has become 0, 0 by now.
        if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer()
            || c[0].get<int>() < -32768 || c[0].get<int>() > 32767 || c[1].get<int>() < -32768
            || c[1].get<int>() > 32767) {
            sError = "a frame's \"centre\" is two whole numbers";
            return FALSE;
        }
        SHORT nX = static_cast<SHORT>(c[0].get<int>());
        SHORT nY = static_cast<SHORT>(c[1].get<int>());
        // GetRows has held both sides to 1024, so they fit a WORD. A frame without "rle" is added
        // plain.
        BOOL bOk = f.value("rle", false)
            ? bam.AddRleFrame(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), nX, nY, aPixels.data(),
                nullptr, sError)
            : bam.AddPlainFrame(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), nX, nY, aPixels.data(),
                nullptr, sError);
        if (!bOk) {
            return FALSE;
        }
    }
    std::vector<std::vector<DWORD>> aSequences;
    if (!j.contains("sequences") || !j["sequences"].is_array()) {
        sError = "the sprite needs a list \"sequences\"";
        return FALSE;
    }
    for (const json& s : j["sequences"]) {
        if (!s.is_array()) {
            sError = "every sequence is a list of frame numbers";
            return FALSE;
        }
        std::vector<WORD> aLookup;
        for (const json& v : s) {
            // The frames must be added before the sequences are read, because this check needs the
            // final count: with three frames the numbers 0 to 2 pass.
            if (!v.is_number_unsigned() || v.get<ULONGLONG>() >= bam.GetFrameCount()) {
                sError = "a sequence names a frame that does not exist";
                return FALSE;
            }
            aLookup.push_back(static_cast<WORD>(v.get<ULONGLONG>()));
        }
        if (!bam.AddSequence(aLookup, sError)) {
            return FALSE;
        }
    }
    CWriteStream out;
    if (!bam.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CArtRecipe::MakePicture(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    try {
        return MakePictureUnchecked(aRecipe, aOut, sError);
    } catch (const json::exception& e) {
        sError = std::string("recipe: ") + e.what();
        return FALSE;
    }
}

BOOL CArtRecipe::MakePictureUnchecked(
    const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    json j;
    std::string sChars;
    std::vector<BYTE> aRgb, aPixels;
    DWORD nWidth, nHeight;
    if (!Parse(aRecipe, j, sError) || !GetColours(j, sChars, aRgb, sError)
        || !GetRows(j, sChars, nWidth, nHeight, aPixels, sError)) {
        return FALSE;
    }
    // "bits": 8 (the default) stores the indexes with the colours as palette; 4 does the same
    // with at most 16 colours (an area's search map); 24 stores each pixel's colour.
    const DWORD nBits = j.contains("bits") ? j["bits"].get<DWORD>() : 8;
    if (nBits != 4 && nBits != 8 && nBits != 24) {
        sError = "recipe: bits is 4, 8 or 24";
        return FALSE;
    }
    // The listed characters are counted, not the colours the rows use: 17 characters are refused
    // even if the picture draws with two.
    if (nBits == 4 && sChars.size() > 16) {
        sError = "recipe: a 4-bit picture has at most 16 colours";
        return FALSE;
    }
    CWriteStream out;
    if (nBits == 24) {
        std::vector<BYTE> aColours;
        aColours.reserve(aPixels.size() * 3);
        for (BYTE n : aPixels) {
            // Index n covers bytes 3 * n to 3 * n + 2. For n = 255 the end pointer is one past the
            // 768 bytes, which is still a valid end of a range.
            aColours.insert(aColours.end(), &aRgb[3 * n], &aRgb[3 * n] + 3);
        }
        if (!CBitmapWriter::Write24(nWidth, nHeight, aColours.data(), out, sError)) {
            return FALSE;
        }
    } else if (nBits == 4) {
        if (!CBitmapWriter::Write4(nWidth, nHeight, aRgb.data(), aPixels.data(), out, sError)) {
            return FALSE;
        }
    } else if (!CBitmapWriter::Write8(nWidth, nHeight, aRgb.data(), aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CArtRecipe::MakeDoll(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    try {
        return MakeDollUnchecked(aRecipe, aOut, sError);
    } catch (const json::exception& e) {
        sError = std::string("recipe: ") + e.what();
        return FALSE;
    }
}

BOOL CArtRecipe::MakeDollUnchecked(
    const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError)
{
    json j;
    std::string sChars;
    std::vector<std::vector<DWORD>> aValues;
    std::vector<BYTE> aPixels;
    DWORD nWidth, nHeight;
    if (!Parse(aRecipe, j, sError) || !GetTuples(j, "pixels", 2, 255, aValues, sError)
        || !GetChars(j, aValues.size(), sChars, sError)
        || !GetRows(j, sChars, nWidth, nHeight, aPixels, sError)) {
        return FALSE;
    }
    // The file's rows run bottom-up: the recipe's last row is stored first.
    std::vector<BYTE> aStored;
    aStored.reserve(aPixels.size() * 2);
    // Testing y before lowering it lets the unsigned counter stop after row 0: a height of 2
    // visits rows 1 and 0.
    for (DWORD y = nHeight; y-- > 0;) {
        for (DWORD x = 0; x < nWidth; x++) {
            const std::vector<DWORD>& v = aValues[aPixels[static_cast<size_t>(y) * nWidth + x]];
            // A pixel takes two bytes, the first number of its entry before the second. The limit
            // of 255 given to GetTuples makes both casts lossless.
            aStored.push_back(static_cast<BYTE>(v[0]));
            aStored.push_back(static_cast<BYTE>(v[1]));
        }
    }
    CWriteStream out;
    if (!CPltWriter::Write(nWidth, nHeight, aStored.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}
