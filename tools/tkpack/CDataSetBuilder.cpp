/*
 * Turns a source folder with a JSON manifest into the game's data files, first in memory and then
 * on disk. BuildDataSet calls Assemble, which fills m_mapOutputs (relative output path to bytes),
 * and then WriteTo, which stores that map and removes what an earlier build left. A resource bound
 * for an archive becomes an SPackedRes, goes into that archive's stream and gets a locator in the
 * one key file. Order matters: identifier lists come before scripts, archives and override files
 * before the talk tables that name their sounds, and the key after the last archive. Helpers
 * return FALSE with the reason in sError.
 */
#include "CDataSetBuilder.h"

#include "CArtRecipe.h"
#include "CCharacterSet.h"
#include "CPaperDollGenerator.h"
#include "CBiffWriter.h"
#include "CCompressedBiffWriter.h"
#include "CAttackScheduleGenerator.h"
#include "CDemoGenerator.h"
#include "CDemoMovieGenerator.h"
#include "CFontGenerator.h"
#include "CGroundTileGenerator.h"
#include "CSceneArtGenerator.h"
#include "CShellArtGenerator.h"
#include "CKeyFileWriter.h"
#include "CPackFiles.h"
#include "CRecordRecipe.h"
#include "CResTypeTable.h"
#include "CScriptPack.h"
#include "CTableSource.h"
#include "CMusWriter.h"
#include "CTlkWriter.h"
#include "CWfxWriter.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <strings.h>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The highest talk-table reference a source may name. The references below it that no entry
// names are written as empty entries of 26 bytes each, so this keeps a talk table under 26 MB.
const DWORD MAX_TLK_ID = 999999;

// Identifier lists (IDS), packed from table folders.
const WORD TYPE_IDS = 1008;
// Compiled scripts, made from the script sources of a script folder.
const WORD TYPE_BCS = 1007;
// Dialogs, whose condition and action texts are compiled to check them.
const WORD TYPE_DLG = 1011;

// One resource going into an archive: a plain file, or a tile set.
struct SPackedRes {
    // The name and nType together identify a resource: Assemble sorts by this pair and refuses a
    // second resource with the same pair anywhere in the archives.
    std::string sName;
    WORD nType;
    // For a tile set this holds the data of all its tiles. CBiffWriter::AddTileSet gets just the
    // pointer with nTileSize and nTiles, so those two numbers must describe the buffer exactly;
    // for a plain file the vector's own size is used.
    std::vector<BYTE> aData;
    // Also the mark that tells the two kinds apart: Assemble refuses a non-zero value under
    // "generated" and a zero under "tileSets". Code that makes a new kind of tile set must
    // therefore set it, and other generators must leave it at 0.
    DWORD nTileSize; // 0 for a plain file
    DWORD nTiles;
};

// TRUE for 1 to nMax ASCII letters, digits, '_' or '-'. An empty name fails, and so do a dot, a
// slash, a space and bytes above 127, so a name that passes can be put into an output path without
// adding a folder or an extension to it.
BOOL IsPlainName(const std::string& s, size_t nMax)
{
    if (s.empty() || s.size() > nMax) {
        return FALSE;
    }
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                || c == '-')) {
            return FALSE;
        }
    }
    return TRUE;
}

// Works on its own copy and changes ASCII letters alone, whatever the locale: 'a' (0x61) less 0x20
// is 'A' (0x41). Assemble uses the result to compare archive, talk table and sound names without
// regard to case.
std::string Upper(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 0x20);
        }
    }
    return s;
}

// Refuses members that the manifest format does not know, so that a misspelt key is noticed.
BOOL OnlyKnownKeys(
    const json& j, const std::set<std::string>& setKnown, const std::string& sWhere, std::string& sError)
{
    // The type is tested first because the loop below looks at member names, which a list or a
    // plain value does not have. Callers rely on this: once the function returns TRUE they may use
    // value() and contains() on j as an object.
    if (!j.is_object()) {
        sError = sWhere + " must be an object";
        return FALSE;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (setKnown.count(it.key()) == 0) {
            sError = sWhere + ": unknown member \"" + it.key() + "\"";
            return FALSE;
        }
    }
    return TRUE;
}

// Reads an optional whole number. An absent key gives nDefault, which is not held against nMin and
// nMax, so the caller must pass a default that suits it. Negative numbers, fractions, strings and
// null are refused because they are not unsigned integers in the parsed JSON. On FALSE nOut is
// left unset, which is why callers chain these calls with || and return before they use any of the
// numbers.
BOOL GetUint(const json& j, const char* pszKey, DWORD nDefault, DWORD nMin, DWORD nMax, DWORD& nOut,
    const std::string& sWhere, std::string& sError)
{
    if (!j.contains(pszKey)) {
        nOut = nDefault;
        return TRUE;
    }
    const json& v = j[pszKey];
    // The comparison is made in 64 bits, before the value is narrowed to a DWORD. Otherwise
    // 4294967297 would be cut to 1 and pass a range of 1 to 8.
    if (!v.is_number_unsigned() || v.get<ULONGLONG>() < nMin || v.get<ULONGLONG>() > nMax) {
        sError = sWhere + ": \"" + pszKey + "\" must be a whole number from " + std::to_string(nMin) + " to "
            + std::to_string(nMax);
        return FALSE;
    }
    nOut = static_cast<DWORD>(v.get<ULONGLONG>());
    return TRUE;
}

// A member that must be a list when present; an empty list when absent.
BOOL GetArray(const json& j, const char* pszKey, json& jOut, const std::string& sWhere, std::string& sError)
{
    // The list is copied into jOut, so it does not depend on j afterwards. A key that is present
    // with the value null is not the same as an absent key: null is no list and is refused.
    jOut = j.contains(pszKey) ? j[pszKey] : json::array();
    if (!jOut.is_array()) {
        sError = sWhere + ": \"" + pszKey + "\" must be a list";
        return FALSE;
    }
    return TRUE;
}

// Reads and parses a whole JSON file. Unlike ReadSource it takes a path that is used as it is,
// without the checks for a path inside the source folder; Assemble uses it for the manifest, whose
// name is a constant.
BOOL ReadJson(const std::string& sPath, json& j, std::string& sError)
{
    std::vector<BYTE> aText;
    if (!CPackFiles::ReadFile(sPath, aText, sError)) {
        return FALSE;
    }
    // The last argument turns parse exceptions off, so a syntax error gives a discarded value that
    // can be reported with the file's name. With exceptions on, the error would end up in
    // Assemble's catch, whose message speaks of the manifest.
    j = json::parse(aText.begin(), aText.end(), nullptr, false);
    if (j.is_discarded()) {
        sError = sPath + " is not valid JSON";
        return FALSE;
    }
    return TRUE;
}

// Reads a source file named in the manifest: a safe relative path inside the source folder.
// The picture recipe aRecipe with its colours tinted half-way towards the entry's "tint" and its
// rows enlarged by its "scale" (1 to 8); FALSE with sError for a tint that is not three bytes, a
// scale outside its range or a recipe without colours and rows.
BOOL TintAndScalePicture(
    const json& j, std::vector<BYTE>& aRecipe, const std::string& sWhere, std::string& sError)
{
    // The recipe is changed as JSON and written back as text, so the picture maker reads it as if
    // the file had been written that way. "colours" and "rows" must both be lists here, because
    // the steps below walk through them without testing again.
    json jRecipe = json::parse(aRecipe.begin(), aRecipe.end(), nullptr, false);
    if (jRecipe.is_discarded() || !jRecipe.is_object() || !jRecipe.contains("colours")
        || !jRecipe["colours"].is_array() || !jRecipe.contains("rows") || !jRecipe["rows"].is_array()) {
        sError = sWhere + ": a tinted or scaled picture's recipe has \"colours\" and \"rows\"";
        return FALSE;
    }
    if (j.contains("tint")) {
        const json& jTint = j["tint"];
        if (!jTint.is_array() || jTint.size() != 3) {
            sError = sWhere + ": \"tint\" is [r, g, b]";
            return FALSE;
        }
        for (const json& v : jTint) {
            if (!v.is_number_unsigned() || v.get<uint64_t>() > 255) {
                sError = sWhere + ": \"tint\" is [r, g, b]";
                return FALSE;
            }
        }
        // Each channel becomes the mean of itself and the tint, rounded down: a colour [200, 40,
        // 0] with the tint [100, 100, 255] becomes [150, 70, 127]. Every entry of the colour list
        // is treated alike. A channel that is not an unsigned number is left as it stands.
        for (json& jColour : jRecipe["colours"]) {
            if (!jColour.is_array() || jColour.size() != 3) {
                continue; // the recipe's own reader reports it
            }
            for (size_t n = 0; n < 3; n++) {
                if (jColour[n].is_number_unsigned()) {
                    jColour[n] = (jColour[n].get<uint64_t>() % 256 + jTint[n].get<uint64_t>()) / 2;
                }
            }
        }
    }
    DWORD nScale = 1;
    if (!GetUint(j, "scale", 1, 1, 8, nScale, sWhere, sError)) {
        return FALSE;
    }
    // Enlarges by repetition, first along the row and then down: with a scale of 2 the rows "ab"
    // and "cd" become "aabb", "aabb", "ccdd" and "ccdd". A scale of 1 skips the work, and the rows
    // stay untouched.
    if (nScale > 1) {
        json jRows = json::array();
        for (const json& jRow : jRecipe["rows"]) {
            if (!jRow.is_string()) {
                jRows.push_back(jRow); // the recipe's own reader reports it
                continue;
            }
            std::string sRow;
            for (char ch : jRow.get<std::string>()) {
                sRow.append(nScale, ch);
            }
            for (DWORD n = 0; n < nScale; n++) {
                jRows.push_back(sRow);
            }
        }
        jRecipe["rows"] = jRows;
    }
    // aRecipe is replaced at the very end, so on each error return above the caller still has the
    // bytes it passed in.
    const std::string sRecipe = jRecipe.dump();
    aRecipe.assign(sRecipe.begin(), sRecipe.end());
    return TRUE;
}

// Reads one source that a manifest entry names. jPath is taken as JSON and not as a string so that
// a missing member, passed in as null, is reported here like any other wrong type; callers that
// already have a string wrap it with json(...). sRelative receives the path for use in later
// messages, and it is set even when one of the path checks then fails.
BOOL ReadSource(const std::string& sSourceDir, const json& jPath, std::string& sRelative,
    std::vector<BYTE>& aData, std::string& sError)
{
    if (!jPath.is_string()) {
        sError = "a source file must be given as a string";
        return FALSE;
    }
    sRelative = jPath.get<std::string>();
    if (!CPackFiles::IsSafeRelativePath(sRelative)) {
        sError = "source \"" + sRelative + "\" is not a plain relative path inside the source folder";
        return FALSE;
    }
    // The textual check above cannot see links. Both paths are resolved here, so a link in the
    // source folder that points elsewhere is found by comparing the real places.
    std::error_code ec;
    fs::path p = fs::path(sSourceDir) / sRelative;
    fs::path real = fs::weakly_canonical(p, ec);
    fs::path root = fs::weakly_canonical(sSourceDir, ec);
    std::string sReal = real.string();
    // The closing slash keeps a neighbour with a longer name out: with the root "/data/src", the
    // file "/data/src2/a.json" begins with "/data/src" but not with "/data/src/".
    std::string sRoot = root.string() + "/";
    if (ec || sReal.compare(0, sRoot.size(), sRoot) != 0) {
        sError = "source \"" + sRelative + "\" leads outside the source folder";
        return FALSE;
    }
    return CPackFiles::ReadFile(p.string(), aData, sError);
}

// Text resources must be text: the engine reads them up to their size, and a zero byte in a
// table is a sign of a wrong file.
BOOL CheckText(const std::string& sWhat, WORD nType, const std::vector<BYTE>& aData, std::string& sError)
{
    // 1007 and 1008 are TYPE_BCS and TYPE_IDS above. Other types pass with whatever bytes they
    // hold, since a zero byte is normal in binary resources. Assemble applies this to files taken
    // over as they are, from an archive's "files" and from the override list; generated resources
    // do not come through here.
    if (nType == 1007 || nType == 1008 || nType == 1012 || nType == 1017) {
        if (std::find(aData.begin(), aData.end(), 0) != aData.end()) {
            sError = sWhat + " is a text resource but holds a zero byte";
            return FALSE;
        }
    }
    return TRUE;
}

// A generated resource: {"resource": "NAME.EXT", "generator": ..., parameters}. Generators that
// draw from a recipe name it with "source" (a file of the source folder).
BOOL Generate(const std::string& sSourceDir, const json& j, SPackedRes& res, std::string& sError)
{
    // Makes one resource from a manifest entry. The resource's file name gives its name and type,
    // and "generator" picks one of the branches below. A branch refuses unknown members first,
    // then checks its numbers and the resource type, then reads a source if it needs one, and at
    // last lets the generator class fill res.aData. To add a generator, follow that order and
    // extend the list in the closing error message.
    std::string sWhere = "generated resource";
    if (!j.is_object() || !j.contains("resource") || !j["resource"].is_string() || !j.contains("generator")
        || !j["generator"].is_string()) {
        sError = sWhere + ": needs \"resource\" and \"generator\"";
        return FALSE;
    }
    std::string sFile = j["resource"].get<std::string>();
    std::string sGenerator = j["generator"].get<std::string>();
    sWhere += " " + sFile;
    if (!CPackFiles::ParseResourceFileName(sFile, res.sName, res.nType)) {
        sError = sWhere + ": not a resource file name (NAME.EXT, name of 1 to 8 characters, known type)";
        return FALSE;
    }
    // Plain file is the default. The "tiles" branch is the one place in this function that sets
    // these to something else, and Assemble decides by nTileSize in which list the entry may
    // stand.
    res.nTileSize = 0;
    res.nTiles = 0;
    if (sGenerator == "tone") {
        DWORD nHz, nMs, nRate, nBits;
        // The || chain stops at the first failure, so when the branch goes on, all four numbers
        // have been set, either from the entry or from their defaults.
        if (!OnlyKnownKeys(j, { "resource", "generator", "hz", "ms", "rate", "bits" }, sWhere, sError)
            || !GetUint(j, "hz", 440, 20, 12000, nHz, sWhere, sError)
            || !GetUint(j, "ms", 250, 1, 10000, nMs, sWhere, sError)
            || !GetUint(j, "rate", 22050, 8000, 48000, nRate, sWhere, sError)
            || !GetUint(j, "bits", 16, 8, 16, nBits, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_WAV) {
            sError = sWhere + ": a tone is a WAV resource";
            return FALSE;
        }
        return CDemoGenerator::MakeTone(nHz, nMs, nRate, res.aData, sError, static_cast<WORD>(nBits));
    }
    if (sGenerator == "effect") {
        if (!OnlyKnownKeys(j, { "resource", "generator", "kind" }, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_WAV) {
            sError = sWhere + ": an effect is a WAV resource";
            return FALSE;
        }
        // value() returns the default for an absent "kind", but it throws when the member is there
        // and is not a string. Assemble catches that exception and reports it as a manifest error.
        if (!CDemoGenerator::MakeEffect(j.value("kind", ""), res.aData, sError)) {
            sError = sWhere + ": " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "wfx") {
        // The playback settings of the sound of the same name.
        DWORD nFlags, nRadius, nPitch, nVolume;
        if (!OnlyKnownKeys(j, { "resource", "generator", "flags", "radius", "pitchVariance", "volumeVariance" },
                sWhere, sError)
            || !GetUint(j, "flags", 0, 0, 15, nFlags, sWhere, sError)
            || !GetUint(j, "radius", 0, 0, 0xFFFFFFFF, nRadius, sWhere, sError)
            || !GetUint(j, "pitchVariance", 0, 0, 0xFFFFFFFF, nPitch, sWhere, sError)
            || !GetUint(j, "volumeVariance", 0, 0, 0xFFFFFFFF, nVolume, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_WFX) {
            sError = sWhere + ": a wfx is a WFX resource";
            return FALSE;
        }
        // The writer works on a stream, so its buffer is copied into the resource afterwards. The
        // generators of the other branches fill res.aData directly.
        CWriteStream out;
        if (!CWfxWriter::Write(nRadius, nFlags, nPitch, nVolume, out, sError)) {
            return FALSE;
        }
        res.aData = out.Buffer();
        return TRUE;
    }
    if (sGenerator == "mosaic") {
        DWORD nWidth, nHeight, nBlockSize;
        if (!OnlyKnownKeys(j, { "resource", "generator", "width", "height", "blockSize", "style" }, sWhere, sError)
            || !GetUint(j, "width", 64, 1, 2048, nWidth, sWhere, sError)
            || !GetUint(j, "height", 64, 1, 2048, nHeight, sWhere, sError)
            || !GetUint(j, "blockSize", 64, 8, 256, nBlockSize, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_MOS) {
            sError = sWhere + ": a mosaic is a MOS resource";
            return FALSE;
        }
        // "ramp" (the default): hue ramps per block; "panel": a dark panel with a light border.
        const std::string sStyle = (j.contains("style") && j["style"].is_string()) ? j["style"].get<std::string>() : "ramp";
        if (sStyle != "ramp" && sStyle != "panel") {
            sError = sWhere + ": a mosaic's style is \"ramp\" or \"panel\"";
            return FALSE;
        }
        return CDemoGenerator::MakeMosaic(nWidth, nHeight, nBlockSize, res.aData, sError,
            sStyle == "panel" ? CDemoGenerator::MOSAIC_PANEL : CDemoGenerator::MOSAIC_RAMP);
    }
    if (sGenerator == "masterPalette") {
        // "height": the rows, one a colour number the paper dolls are exported with (8 without).
        DWORD nHeight = 8;
        if (!OnlyKnownKeys(j, { "resource", "generator", "height" }, sWhere, sError)
            || !GetUint(j, "height", 8, 1, 256, nHeight, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BMP) {
            sError = sWhere + ": the master palette is a BMP resource";
            return FALSE;
        }
        return CDemoGenerator::MakeMasterPalette(res.aData, sError, nHeight);
    }
    if (sGenerator == "sprite" || sGenerator == "picture" || sGenerator == "doll") {
        // The three generators share one path and differ in the resource type they must make, in
        // the keys they allow and in the CArtRecipe method called. The type is worked out first so
        // that a single test and a single message serve all three.
        const WORD nType = sGenerator == "sprite" ? CResTypeTable::TYPE_BAM
            : sGenerator == "picture"             ? CResTypeTable::TYPE_BMP
                                                  : CResTypeTable::TYPE_PLT;
        // A picture may be made from its recipe tinted ("tint": [r, g, b], every colour half-way
        // towards it) and enlarged ("scale": n, each pixel n x n), so that one recipe gives a set
        // of portraits in their sizes.
        const std::set<std::string> setPictureKeys = { "resource", "generator", "source", "tint", "scale" };
        const std::set<std::string> setPlainKeys = { "resource", "generator", "source" };
        if (!OnlyKnownKeys(j, sGenerator == "picture" ? setPictureKeys : setPlainKeys, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != nType) {
            sError = sWhere + ": a " + sGenerator + " is a " + CResTypeTable::TypeToExtension(nType) + " resource";
            return FALSE;
        }
        std::string sRelative;
        std::vector<BYTE> aRecipe;
        // An entry without "source" passes null here, and ReadSource answers that a source must be
        // given as a string. The other branches that draw from a recipe do the same, so none of
        // them needs its own test for a missing member.
        if (!ReadSource(sSourceDir, j.value("source", json()), sRelative, aRecipe, sError)) {
            return FALSE;
        }
        // Just a picture can get here with one of these members, because the key check above
        // refuses them for a sprite or a doll. The recipe is changed before it is drawn, so
        // palette and size are already final when MakePicture reads it.
        if ((j.contains("tint") || j.contains("scale")) && !TintAndScalePicture(j, aRecipe, sWhere, sError)) {
            return FALSE;
        }
        BOOL bOk = sGenerator == "sprite" ? CArtRecipe::MakeSprite(aRecipe, res.aData, sError)
            : sGenerator == "picture"     ? CArtRecipe::MakePicture(aRecipe, res.aData, sError)
                                          : CArtRecipe::MakeDoll(aRecipe, res.aData, sError);
        if (!bOk) {
            sError = sWhere + " (" + sRelative + "): " + sError;
        }
        return bOk;
    }
    if (sGenerator == "gradients") {
        // The colour-gradient picture: one ramp a row from its colour ("source": the rows).
        if (!OnlyKnownKeys(j, { "resource", "generator", "source" }, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BMP) {
            sError = sWhere + ": gradients are a BMP resource";
            return FALSE;
        }
        std::string sRelative;
        std::vector<BYTE> aRecipe;
        if (!ReadSource(sSourceDir, j.value("source", json()), sRelative, aRecipe, sError)) {
            return FALSE;
        }
        if (!CPaperDollGenerator::MakeGradients(aRecipe, res.aData, sError)) {
            sError = sWhere + " (" + sRelative + "): " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "record") {
        // A game record (item, spell, store, dialog, effect, biography, area tile map) from its
        // JSON recipe; the resource's type says which. An interface layout may name the screen
        // it is placed for ("screen": [width, height]; 640 x 480 without).
        if (!OnlyKnownKeys(j, { "resource", "generator", "source", "screen" }, sWhere, sError)) {
            return FALSE;
        }
        DWORD aScreen[2] = { 640, 480 };
        if (j.contains("screen")) {
            const json& jScreen = j["screen"];
            // The screen size makes sense for an interface layout alone, so any other type that
            // names one is refused and does not have it ignored. The two numbers are read below
            // without another type test, which is why both are tested here.
            if (res.nType != CResTypeTable::TYPE_CHU || !jScreen.is_array() || jScreen.size() != 2
                || !jScreen[0].is_number_unsigned() || !jScreen[1].is_number_unsigned()) {
                sError = sWhere + ": \"screen\" is [width, height] of an interface layout (CHU)";
                return FALSE;
            }
            aScreen[0] = jScreen[0].get<DWORD>();
            aScreen[1] = jScreen[1].get<DWORD>();
        }
        std::string sRelative;
        std::vector<BYTE> aRecipe;
        if (!ReadSource(sSourceDir, j.value("source", json()), sRelative, aRecipe, sError)) {
            return FALSE;
        }
        // The presence of "screen", not its value, picks the method. A layout without it goes
        // through Make like every other record, with the type taken from the resource's file name.
        const BOOL bMade = j.contains("screen")
            ? CRecordRecipe::MakeLayout(aScreen[0], aScreen[1], aRecipe, res.aData, sError)
            : CRecordRecipe::Make(res.nType, aRecipe, res.aData, sError);
        if (!bMade) {
            sError = sWhere + " (" + sRelative + "): " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "font") {
        // The font of the resource's name in the fonts recipe.
        if (!OnlyKnownKeys(j, { "resource", "generator", "source" }, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BAM) {
            sError = sWhere + ": a font is a BAM resource";
            return FALSE;
        }
        std::string sRelative;
        std::vector<BYTE> aRecipe;
        if (!ReadSource(sSourceDir, j.value("source", json()), sRelative, aRecipe, sError)) {
            return FALSE;
        }
        // One recipe file describes several fonts, and the resource's own name selects the one to
        // draw. Renaming the resource in the manifest therefore asks the recipe for another font.
        // The "labelButton" branch selects by its "font" member instead.
        CFontGenerator::SSpec spec;
        if (!CFontGenerator::ReadSpec(aRecipe, res.sName, spec, sError)
            || !CFontGenerator::Make(spec, res.aData, sError)) {
            sError = sWhere + " (" + sRelative + "): " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "movie") {
        // The demo movie (fixed content), optionally cut to its first "frames" frames.
        if (!OnlyKnownKeys(j, { "resource", "generator", "frames" }, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_MVE) {
            sError = sWhere + ": a movie is an MVE resource";
            return FALSE;
        }
        DWORD nFrames = CDemoMovieGenerator::FRAMES;
        if (j.contains("frames")) {
            if (!j["frames"].is_number_unsigned()) {
                sError = sWhere + ": \"frames\" is a count of frames";
                return FALSE;
            }
            // The count is capped before it is narrowed, so that a huge number stays huge:
            // 4294967297 becomes 4294967295, where a bare cast would have turned it into 1 and cut
            // the movie to a single frame.
            nFrames = static_cast<DWORD>(std::min<uint64_t>(j["frames"].get<uint64_t>(), 0xFFFFFFFFull));
        }
        if (!CDemoMovieGenerator::Make(res.aData, sError, nFrames)) {
            sError = sWhere + ": " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "sceneSprite") {
        if (!OnlyKnownKeys(j, { "resource", "generator", "kind" }, sWhere, sError)) {
            return FALSE;
        }
        // A BAH resource holds the same animation's header tables alone.
        if (res.nType != CResTypeTable::TYPE_BAM && res.nType != CResTypeTable::TYPE_BAH) {
            sError = sWhere + ": a scene sprite is a BAM or BAH resource";
            return FALSE;
        }
        // A missing "kind", or one that is not a string, becomes an empty string and goes on to
        // the generator, so the generator's own answer about the kind is what the user sees. The
        // "shellSprite" branch does the same.
        const std::string sKind = (j.contains("kind") && j["kind"].is_string()) ? j["kind"].get<std::string>() : "";
        if (!CSceneArtGenerator::Make(sKind, res.aData, sError, res.nType == CResTypeTable::TYPE_BAH)) {
            sError = sWhere + ": " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "shellSprite") {
        if (!OnlyKnownKeys(j, { "resource", "generator", "kind" }, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BAM) {
            sError = sWhere + ": a shell sprite is a BAM resource";
            return FALSE;
        }
        const std::string sKind = (j.contains("kind") && j["kind"].is_string()) ? j["kind"].get<std::string>() : "";
        if (!CShellArtGenerator::MakeSprite(sKind, res.aData, sError)) {
            sError = sWhere + ": " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "labelButton") {
        // A button with its word ("text") drawn in the font "font" of the fonts recipe ("source").
        DWORD nWidth, nHeight;
        if (!OnlyKnownKeys(j, { "resource", "generator", "source", "font", "text", "width", "height" }, sWhere, sError)
            || !GetUint(j, "width", 56, 8, 256, nWidth, sWhere, sError)
            || !GetUint(j, "height", 30, 8, 256, nHeight, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BAM) {
            sError = sWhere + ": a labelled button is a BAM resource";
            return FALSE;
        }
        if (!j.contains("font") || !j["font"].is_string() || !j.contains("text") || !j["text"].is_string()) {
            sError = sWhere + ": a labelled button needs \"font\" (a font of the recipe) and \"text\"";
            return FALSE;
        }
        std::string sRelative;
        std::vector<BYTE> aRecipe;
        if (!ReadSource(sSourceDir, j.value("source", json()), sRelative, aRecipe, sError)) {
            return FALSE;
        }
        CFontGenerator::SSpec font;
        std::vector<CFontGenerator::SFrame> aGlyphs;
        // Three steps that need each other: the named font is looked up in the recipe, its glyphs
        // are drawn as frames, and the button is composed from those frames. Since || stops at the
        // first failure, sError belongs to the step that failed, and the recipe's path is put in
        // front of it.
        if (!CFontGenerator::ReadSpec(aRecipe, j["font"].get<std::string>(), font, sError)
            || !CFontGenerator::MakeFrames(font, aGlyphs, sError)
            || !CShellArtGenerator::MakeLabelButton(
                nWidth, nHeight, j["text"].get<std::string>(), aGlyphs, res.aData, sError)) {
            sError = sWhere + " (" + sRelative + "): " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "flatSprite") {
        // Flat frames of one size in shades of "colour": [red, green, blue].
        DWORD nWidth, nHeight, nFrames, nSequences;
        if (!OnlyKnownKeys(j, { "resource", "generator", "width", "height", "frames", "sequences", "colour", "colours" },
                sWhere, sError)
            || !GetUint(j, "width", 32, 1, 256, nWidth, sWhere, sError)
            || !GetUint(j, "height", 32, 1, 256, nHeight, sWhere, sError)
            || !GetUint(j, "frames", 1, 1, 256, nFrames, sWhere, sError)
            || !GetUint(j, "sequences", 1, 1, 8, nSequences, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BAM) {
            sError = sWhere + ": a flat sprite is a BAM resource";
            return FALSE;
        }
        BYTE aColour[3] = { 128, 128, 128 };
        if (j.contains("colour")) {
            const json& jColour = j["colour"];
            if (!jColour.is_array() || jColour.size() != 3) {
                sError = sWhere + ": \"colour\" is [red, green, blue]";
                return FALSE;
            }
            for (size_t i = 0; i < 3; i++) {
                if (!jColour[i].is_number_unsigned() || jColour[i].get<unsigned>() > 255) {
                    sError = sWhere + ": \"colour\" is [red, green, blue], each 0 to 255";
                    return FALSE;
                }
                aColour[i] = static_cast<BYTE>(jColour[i].get<unsigned>());
            }
        }
        // "colours": one [red, green, blue] for each sequence, in place of "colour".
        std::vector<std::array<BYTE, 3>> aColours { { aColour[0], aColour[1], aColour[2] } };
        if (j.contains("colours")) {
            const json& jColours = j["colours"];
            // The count must match "sequences", which was read above and is 1 when absent. With
            // "sequences" 3, a "colours" list of 2 or 4 entries is refused. Naming "colour" as
            // well is an error, because one of the two would have to be dropped silently.
            if (j.contains("colour") || !jColours.is_array() || jColours.size() != nSequences) {
                sError = sWhere + ": \"colours\" is one [red, green, blue] for each sequence, in place of \"colour\"";
                return FALSE;
            }
            aColours.clear();
            for (const json& jOne : jColours) {
                std::array<BYTE, 3> rgb {};
                if (!jOne.is_array() || jOne.size() != 3) {
                    sError = sWhere + ": each of \"colours\" is [red, green, blue]";
                    return FALSE;
                }
                for (size_t i = 0; i < 3; i++) {
                    if (!jOne[i].is_number_unsigned() || jOne[i].get<unsigned>() > 255) {
                        sError = sWhere + ": each of \"colours\" is [red, green, blue], each 0 to 255";
                        return FALSE;
                    }
                    rgb[i] = static_cast<BYTE>(jOne[i].get<unsigned>());
                }
                aColours.push_back(rgb);
            }
        }
        if (!CShellArtGenerator::MakeFlatSprite(nWidth, nHeight, nFrames, nSequences, aColours, res.aData, sError)) {
            sError = sWhere + ": " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "flatMosaic" || sGenerator == "slide") {
        // One colour, "colour": [red, green, blue].
        DWORD nWidth, nHeight, nBorder;
        // Both generators fill a rectangle with one colour and have the same parameters. This flag
        // decides the resource type that is required, the wording of the error and the method that
        // is called.
        const BOOL bMosaic = sGenerator == "flatMosaic";
        if (!OnlyKnownKeys(j, { "resource", "generator", "width", "height", "colour", "border" }, sWhere, sError)
            || !GetUint(j, "width", 64, 1, 2048, nWidth, sWhere, sError)
            || !GetUint(j, "height", 64, 1, 2048, nHeight, sWhere, sError)
            || !GetUint(j, "border", 1, 1, 64, nBorder, sWhere, sError)) {
            return FALSE;
        }
        BYTE aColour[3] = { 0, 0, 0 };
        if (j.contains("colour")) {
            const json& jColour = j["colour"];
            if (!jColour.is_array() || jColour.size() != 3) {
                sError = sWhere + ": \"colour\" is [red, green, blue]";
                return FALSE;
            }
            for (size_t i = 0; i < 3; i++) {
                if (!jColour[i].is_number_unsigned() || jColour[i].get<unsigned>() > 255) {
                    sError = sWhere + ": \"colour\" is [red, green, blue], each 0 to 255";
                    return FALSE;
                }
                aColour[i] = static_cast<BYTE>(jColour[i].get<unsigned>());
            }
        }
        if (res.nType != (bMosaic ? CResTypeTable::TYPE_MOS : CResTypeTable::TYPE_BMP)) {
            sError = sWhere + (bMosaic ? ": a flat mosaic is a MOS resource" : ": a slide is a BMP resource");
            return FALSE;
        }
        const BOOL bOk = bMosaic ? CShellArtGenerator::MakeFlatMosaic(nWidth, nHeight, aColour, res.aData, sError, nBorder)
                                 : CShellArtGenerator::MakeSlide(nWidth, nHeight, aColour, res.aData, sError);
        if (!bOk) {
            sError = sWhere + ": " + sError;
        }
        return bOk;
    }
    if (sGenerator == "gradient") {
        DWORD nWidth, nHeight;
        if (!OnlyKnownKeys(j, { "resource", "generator", "width", "height" }, sWhere, sError)
            || !GetUint(j, "width", 64, 2, 1024, nWidth, sWhere, sError)
            || !GetUint(j, "height", 64, 2, 1024, nHeight, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BMP) {
            sError = sWhere + ": a gradient is a BMP resource";
            return FALSE;
        }
        return CDemoGenerator::MakeGradient(nWidth, nHeight, res.aData, sError);
    }
    if (sGenerator == "noise") {
        // An 8-bit bitmap of seeded indexes over a grey ramp ("seed").
        DWORD nWidth, nHeight, nSeed;
        if (!OnlyKnownKeys(j, { "resource", "generator", "width", "height", "seed" }, sWhere, sError)
            || !GetUint(j, "width", 64, 1, 1024, nWidth, sWhere, sError)
            || !GetUint(j, "height", 64, 1, 1024, nHeight, sWhere, sError)
            || !GetUint(j, "seed", 1, 0, 0xFFFFFF, nSeed, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BMP) {
            sError = sWhere + ": noise is a BMP resource";
            return FALSE;
        }
        return CDemoGenerator::MakeNoise(nWidth, nHeight, nSeed, res.aData, sError);
    }
    if (sGenerator == "attackSchedule") {
        // The phases of a creature's attack round for a number of attacks ("attacks", 1 to 5).
        DWORD nAttacks;
        if (!OnlyKnownKeys(j, { "resource", "generator", "attacks" }, sWhere, sError)
            || !GetUint(j, "attacks", 1, 1, CAttackScheduleGenerator::MAX_ATTACKS, nAttacks, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_BMP) {
            sError = sWhere + ": an attack schedule is a BMP resource";
            return FALSE;
        }
        if (!CAttackScheduleGenerator::Make(nAttacks, res.aData, sError)) {
            sError = sWhere + ": " + sError;
            return FALSE;
        }
        return TRUE;
    }
    if (sGenerator == "tiles") {
        DWORD nTiles;
        if (!OnlyKnownKeys(j, { "resource", "generator", "tiles", "kind" }, sWhere, sError)
            || !GetUint(j, "tiles", 4, 1, 64, nTiles, sWhere, sError)) {
            return FALSE;
        }
        if (res.nType != CResTypeTable::TYPE_TIS) {
            sError = sWhere + ": tiles make a TIS tile set";
            return FALSE;
        }
        // "checker" (the default): coloured checkerboards; "stencil": stencil tiles; "ground",
        // "groundNight" and "water": the demo area's ground (their own number of tiles).
        const std::string sKind = (j.contains("kind") && j["kind"].is_string()) ? j["kind"].get<std::string>() : "checker";
        // These kinds bring their own picture and so their own number of tiles:
        // CGroundTileGenerator reports it in nTiles, over the default that was set above. A
        // "tiles" member could not be honoured and is refused.
        if (sKind == "ground" || sKind == "groundNight" || sKind == "water") {
            if (j.contains("tiles")) {
                sError = sWhere + ": a " + sKind + " tile set has its own number of tiles";
                return FALSE;
            }
            // Setting the tile size is what makes the entry count as a tile set in Assemble. The
            // count goes into res.nTiles after the generator has succeeded, because it is not
            // known before that.
            res.nTileSize = CDemoGenerator::TILE_SIZE;
            if (!CGroundTileGenerator::Make(sKind, res.aData, nTiles, sError)) {
                sError = sWhere + ": " + sError;
                return FALSE;
            }
            res.nTiles = nTiles;
            return TRUE;
        }
        if (sKind != "checker" && sKind != "stencil") {
            sError = sWhere + ": a tile set's kind is \"checker\", \"stencil\", \"ground\", \"groundNight\" or \"water\"";
            return FALSE;
        }
        res.nTileSize = CDemoGenerator::TILE_SIZE;
        res.nTiles = nTiles;
        return CDemoGenerator::MakeTiles(nTiles, res.aData, sError, sKind == "stencil");
    }
    sError = sWhere + ": unknown generator \"" + sGenerator
        + "\" (tone, effect, wfx, gradient, gradients, noise, attackSchedule, tiles, mosaic, flatMosaic, flatSprite, labelButton, slide, masterPalette, sprite, "
          "picture, doll, record, font, movie, sceneSprite, shellSprite)";
    return FALSE;
}

// The rule tables and identifier lists of a folder (every file of it, in name order): each is a
// 2DA or IDS source, read and written again through the tkdata writers, which check it.
BOOL ReadTableFolder(
    const std::string& sSourceDir, const json& jFolder, std::vector<SPackedRes>& aFiles, std::string& sError)
{
    // Reads one archive's table folder, or the same folder a second time: CollectIdsSources calls
    // this before the archives are built, and Assemble calls it again to pack the tables. It must
    // therefore give the same result each time, and it has no effect beyond appending to aFiles.
    if (!jFolder.is_string() || !CPackFiles::IsSafeRelativePath(jFolder.get<std::string>())) {
        sError = "\"tableFolder\" must be a plain relative path inside the source folder";
        return FALSE;
    }
    const std::string sFolder = jFolder.get<std::string>();
    std::error_code ec;
    std::vector<std::string> aNames;
    // The error_code forms keep a missing or unreadable folder from throwing. An error while
    // stepping ends the loop with ec set, so the test after the loop covers both opening and
    // reading.
    for (fs::directory_iterator it(fs::path(sSourceDir) / sFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        aNames.push_back(it->path().filename().string());
    }
    if (ec) {
        sError = "table folder \"" + sFolder + "\" cannot be read: " + ec.message();
        return FALSE;
    }
    // A directory yields its entries in no fixed order. Sorting makes the build handle them in the
    // same order on every machine, and it also fixes which of several bad files is reported first.
    std::sort(aNames.begin(), aNames.end());
    for (const std::string& sName : aNames) {
        const std::string sRelative = sFolder + "/" + sName;
        SPackedRes res = {};
        // Nothing in the folder is passed over: a note, a backup copy or a subfolder whose name is
        // not NAME.2DA or NAME.IDS stops the build. The script and recipe folders behave
        // differently and ignore files with other extensions.
        if (!CPackFiles::ParseResourceFileName(sName, res.sName, res.nType)
            || (res.nType != CResTypeTable::TYPE_2DA && res.nType != TYPE_IDS)) {
            sError = "table source \"" + sRelative + "\" is not a NAME.2DA or NAME.IDS file";
            return FALSE;
        }
        std::string sChecked;
        std::vector<BYTE> aSource;
        if (!ReadSource(sSourceDir, json(sRelative), sChecked, aSource, sError)) {
            return FALSE;
        }
        BOOL bOk = res.nType == CResTypeTable::TYPE_2DA
            ? CTableSource::Rewrite2DA(aSource, res.aData, sError)
            : CTableSource::RewriteIds(aSource, res.aData, sError);
        if (!bOk) {
            sError = "table source \"" + sRelative + "\": " + sError;
            return FALSE;
        }
        aFiles.push_back(std::move(res));
    }
    return TRUE;
}

// The IDS lists of every archive's table folder, handed to the script compiler before anything is
// compiled (a script may be packed before the rules it names).
BOOL CollectIdsSources(const std::string& sSourceDir, const json& jArchives, CScriptPack& scripts, std::string& sError)
{
    // An entry that is not an object is skipped here without a word, since Assemble's main loop
    // checks each archive and reports it. The tables themselves are fully checked here, so a bad
    // table stops the build before any archive has been started.
    for (const json& jArchive : jArchives) {
        if (!jArchive.is_object() || !jArchive.contains("tableFolder")) {
            continue;
        }
        std::vector<SPackedRes> aTables;
        if (!ReadTableFolder(sSourceDir, jArchive["tableFolder"], aTables, sError)) {
            return FALSE;
        }
        for (const SPackedRes& res : aTables) {
            // 2DA tables are read along with the rest of the folder, but they are of no use to the
            // compiler. The lists of all archives end up in one CScriptPack, so a script can use a
            // list that is packed in a different archive.
            if (res.nType == TYPE_IDS) {
                scripts.AddIdsSource(res.sName, res.aData);
            }
        }
    }
    return TRUE;
}

// The script sources of a folder (every NAME.ais directly in it, in name order; other files are
// left alone): each is compiled into NAME.BCS. Any compile error stops the build.
BOOL ReadScriptFolder(const std::string& sSourceDir, const json& jFolder, const CScriptPack& scripts,
    std::vector<SPackedRes>& aFiles, std::string& sError)
{
    // scripts must already hold every identifier list when this runs; Assemble sees to that by
    // calling CollectIdsSources before its archive loop.
    if (!jFolder.is_string() || !CPackFiles::IsSafeRelativePath(jFolder.get<std::string>())) {
        sError = "\"scriptFolder\" must be a plain relative path inside the source folder";
        return FALSE;
    }
    const std::string sFolder = jFolder.get<std::string>();
    const std::string sExtension = CScriptPack::SOURCE_EXTENSION;
    std::error_code ec;
    std::vector<std::string> aNames;
    for (fs::directory_iterator it(fs::path(sSourceDir) / sFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string sName = it->path().filename().string();
        // The size test keeps out a file whose whole name is the extension, as it would leave an
        // empty resource name. The extension is compared without regard to case.
        if (it->is_regular_file() && sName.size() > sExtension.size()
            && strcasecmp(sName.c_str() + sName.size() - sExtension.size(), sExtension.c_str()) == 0) {
            aNames.push_back(sName);
        }
    }
    if (ec) {
        sError = "script folder \"" + sFolder + "\" cannot be read: " + ec.message();
        return FALSE;
    }
    std::sort(aNames.begin(), aNames.end());
    for (const std::string& sName : aNames) {
        const std::string sRelative = sFolder + "/" + sName;
        SPackedRes res = {};
        res.nType = TYPE_BCS;
        // The resource name is the file name without its extension, in upper case: "guard1" plus
        // the extension becomes GUARD1. Two files that differ in case alone give the same name,
        // and Assemble then refuses the second one as packed twice.
        res.sName = Upper(sName.substr(0, sName.size() - sExtension.size()));
        if (!IsPlainName(res.sName, 8)) {
            sError = "script source \"" + sRelative + "\": the name must have 1 to 8 letters, digits, '_' or '-'";
            return FALSE;
        }
        std::string sChecked;
        std::vector<BYTE> aSource;
        if (!ReadSource(sSourceDir, json(sRelative), sChecked, aSource, sError)) {
            return FALSE;
        }
        if (!scripts.CompileScript("script source \"" + sRelative + "\"", aSource, res.aData, sError)) {
            return FALSE;
        }
        aFiles.push_back(std::move(res));
    }
    return TRUE;
}

// The recipe files (NAME.json) directly in the folder that the object's "folder" names, in name
// order. FALSE, with sError, when the folder is not a plain relative path or cannot be read;
// szWhat names the manifest key and szKind the folder in the messages.
BOOL ListJsonFolder(const std::string& sSourceDir, const json& jObject, const char* szWhat, const char* szKind,
    std::string& sFolder, std::vector<std::string>& aNames, std::string& sError)
{
    // Shared by the "characters" of an archive and the manifest's "characterFiles". jObject must
    // be an object, because value() throws on anything else; both callers check that first. A
    // missing "folder" comes out as null and fails the string test below.
    const json jFolder = jObject.value("folder", json());
    if (!jFolder.is_string() || !CPackFiles::IsSafeRelativePath(jFolder.get<std::string>())) {
        sError = std::string(szWhat) + ": \"folder\" must be a plain relative path inside the source folder";
        return FALSE;
    }
    sFolder = jFolder.get<std::string>();
    aNames.clear();
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(sSourceDir) / sFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string sName = it->path().filename().string();
        // 5 is the length of ".json". The name must be longer than that, so callers may cut 5
        // characters off and still have something left. Subfolders are skipped, which lets the
        // "items" folder of the characters lie beside the recipes.
        if (it->is_regular_file() && sName.size() > 5 && sName.compare(sName.size() - 5, 5, ".json") == 0) {
            aNames.push_back(sName);
        }
    }
    if (ec) {
        sError = std::string(szKind) + " \"" + sFolder + "\" cannot be read: " + ec.message();
        return FALSE;
    }
    std::sort(aNames.begin(), aNames.end());
    return TRUE;
}

// The characters of a folder: {"folder": F, "figures": RECIPE, "menagerie": RECIPE, "newCharacterFigures": BOOL}
// (the last: the unequipped figures of every character the generation screen makes, too). Every NAME.json directly in F (in
// name order) is a character; its items' recipes lie in F/items (CCharacterSet).
BOOL ReadCharacters(
    const std::string& sSourceDir, const json& jCharacters, std::vector<SPackedRes>& aFiles, std::string& sError)
{
    // Collects what CCharacterSet::Build needs: the list of recipe names, the figures recipe and a
    // way to read further files. It then moves the finished creatures, items and images into
    // aFiles. There they are treated like any other file of the archive, including the check that
    // no resource is packed twice.
    if (!OnlyKnownKeys(jCharacters, { "folder", "figures", "menagerie", "newCharacterFigures" }, "\"characters\"",
            sError)) {
        return FALSE;
    }
    std::string sFolder;
    std::vector<std::string> aNames;
    if (!ListJsonFolder(sSourceDir, jCharacters, "\"characters\"", "character folder", sFolder, aNames, sError)) {
        return FALSE;
    }
    std::string sRelative;
    std::vector<BYTE> aFigures;
    if (!ReadSource(sSourceDir, jCharacters.value("figures", json()), sRelative, aFigures, sError)) {
        return FALSE;
    }
    // Build finds out which item recipes it needs only while it reads the characters, so it gets a
    // reader in place of the data. Each path goes through ReadSource and thus through the same
    // checks as a path written in the manifest.
    auto read = [&](const std::string& sPath, std::vector<BYTE>& aData, std::string& sReadError) -> BOOL {
        std::string sChecked;
        return ReadSource(sSourceDir, json(sPath), sChecked, aData, sReadError);
    };
    std::vector<CCharacterSet::SResource> aMade;
    // The monsters' looks ("menagerie": RECIPE), when the folder holds creatures of the monster
    // families.
    std::vector<BYTE> aMenagerie;
    const BOOL bMenagerie = jCharacters.contains("menagerie");
    if (bMenagerie && !ReadSource(sSourceDir, jCharacters["menagerie"], sRelative, aMenagerie, sError)) {
        return FALSE;
    }
    const BOOL bNewCharacterFigures = jCharacters.value("newCharacterFigures", false) ? TRUE : FALSE;
    // A null pointer tells Build that there are no monster looks, in which case it refuses
    // creatures of the monster families. Passing the empty vector instead would look like a recipe
    // with nothing in it.
    if (!CCharacterSet::Build(sFolder, aNames, aFigures, read, aMade, sError, bMenagerie ? &aMenagerie : nullptr,
            bNewCharacterFigures)) {
        sError = "characters of \"" + sFolder + "\": " + sError;
        return FALSE;
    }
    for (CCharacterSet::SResource& r : aMade) {
        // The data is moved, not copied, so aMade is used up here. The zeroed nTileSize marks each
        // of these as a plain file.
        SPackedRes res = {};
        res.sName = r.sName;
        res.nType = r.nType;
        res.aData = std::move(r.aData);
        aFiles.push_back(std::move(res));
    }
    return TRUE;
}

// Parses "hd0" or "cd1" to "cd7" into the location flag and the output folder prefix.
BOOL ParseLocation(const std::string& s, WORD& wLocation, std::string& sPrefix, int& nDisc)
{
    // The outputs are set on success alone. Letters must be lower case. "cd3" gives nDisc 3, that
    // disc's location flag and the prefix "cd3/", while "hd0" gives 0 and an empty prefix, so that
    // its archives land directly under the game's folder.
    if (s == "hd0") {
        wLocation = CKeyFileWriter::LOCATION_HD0;
        sPrefix = "";
        nDisc = 0;
        return TRUE;
    }
    // Disc 0 has no alias that the ini file can set, so archives go on discs 1 to 7.
    if (s.size() == 3 && s[0] == 'c' && s[1] == 'd' && s[2] >= '1' && s[2] <= '7') {
        nDisc = s[2] - '0';
        wLocation = CKeyFileWriter::LocationOfDisc(nDisc);
        sPrefix = s + "/";
        return TRUE;
    }
    return FALSE;
}

} // namespace

// Declared ahead because Assemble calls these helpers, which are defined further down with the
// text and loose-file helpers they share. Each adds its files to the map it is given.
static BOOL AssembleKeymap(const std::string& sSourceDir, const json& jPath,
    std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError);
static BOOL AssembleViewerFiles(const std::string& sSourceDir, const json& jManifest,
    std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError);
static BOOL AssembleScripts(const std::string& sSourceDir, const json& jScripts, const char* szKey,
    const std::string& sFolder, std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError);

// Builds everything in memory and writes nothing to disk, so a mistake in the manifest leaves the
// output folder as it was. The steps are: archives, override files, talk tables, music, key, ini,
// key map, viewer files and scripts. Later steps depend on earlier ones through setPacked,
// setWavs, nMaxDisc and the outputs already in the map.
BOOL CDataSetBuilder::Assemble(const std::string& sSourceDir, std::string& sError)
{
    // Starts from an empty map, so that calling this a second time on the same object does not mix
    // in the files of the first set.
    m_mapOutputs.clear();
    try {
        json jManifest;
        if (!ReadJson((fs::path(sSourceDir) / MANIFEST_NAME).string(), jManifest, sError)
            || !OnlyKnownKeys(
                jManifest,
                { "archives", "override", "talkTables", "ini", "music", "keymap", "language", "portraits",
                    "soundSets", "characterFiles", "scripts", "playerScripts" },
                MANIFEST_NAME, sError)) {
            return FALSE;
        }

        // One key file covers the whole set. Each archive adds itself and its resources in the
        // loop, and the key is written after the loop, when nothing more can be added.
        CKeyFileWriter key;
        std::set<std::pair<std::string, WORD>> setPacked; // every (name, type) in an archive
        std::set<std::string> setArchiveNames;
        // The highest disc number used by an archive, 0 when all are on the hard disk. The ini
        // step near the end writes an alias for each disc up to it.
        int nMaxDisc = 0;

        json jArchives, jOverride, jTlks;
        if (!GetArray(jManifest, "archives", jArchives, MANIFEST_NAME, sError)
            || !GetArray(jManifest, "override", jOverride, MANIFEST_NAME, sError)
            || !GetArray(jManifest, "talkTables", jTlks, MANIFEST_NAME, sError)) {
            return FALSE;
        }
        if (jArchives.empty()) {
            sError = "\"archives\" must list at least one archive";
            return FALSE;
        }
        CScriptPack scripts;
        // This must stay ahead of the archive loop. The first archive may hold a script or a
        // dialog whose identifiers are defined in a table folder of the last one.
        if (!CollectIdsSources(sSourceDir, jArchives, scripts, sError)) {
            return FALSE;
        }
        for (const json& jArchive : jArchives) {
            if (!OnlyKnownKeys(jArchive,
                    { "name", "location", "compressed", "blockSize", "files", "generated", "tileSets",
                        "tableFolder", "characters", "scriptFolder" },
                    "archive", sError)) {
                return FALSE;
            }
            std::string sName = jArchive.value("name", "");
            std::string sWhere = "archive " + sName;
            if (!IsPlainName(sName, 32)) {
                sError = "archive name \"" + sName + "\" must have 1 to 32 letters, digits, '_' or '-'";
                return FALSE;
            }
            // Compared in upper case because the game's paths do not distinguish case: "Rules" and
            // "rules" would name the same archive. The set spans all locations, so the same name
            // on two different discs is refused as well.
            if (!setArchiveNames.insert(Upper(sName)).second) {
                sError = sWhere + " is listed twice";
                return FALSE;
            }
            WORD wLocation = 0;
            std::string sPrefix;
            int nDisc = 0;
            if (!ParseLocation(jArchive.value("location", "hd0"), wLocation, sPrefix, nDisc)) {
                sError = sWhere + ": location must be \"hd0\" or \"cd1\" to \"cd7\"";
                return FALSE;
            }
            nMaxDisc = std::max(nMaxDisc, nDisc);
            BOOL bCompressed = jArchive.value("compressed", false) ? TRUE : FALSE;
            if (bCompressed && nDisc == 0) {
                // The engine reads compressed archives only through its cache, which it fills
                // from discs; one on the hard disk would be opened in place and refused.
                sError = sWhere + ": a compressed archive must be on a disc (cd1 to cd7)";
                return FALSE;
            }
            DWORD nBlockSize;
            // Accepts 256 bytes to 16 MiB (0x1000000). The value is checked for every archive,
            // although CCompressedBiffWriter alone uses it.
            if (!GetUint(jArchive, "blockSize", CCompressedBiffWriter::DEFAULT_BLOCK_SIZE, 256, 0x1000000,
                    nBlockSize, sWhere, sError)) {
                return FALSE;
            }

            json jFiles, jGenerated, jTileSetList;
            if (!GetArray(jArchive, "files", jFiles, sWhere, sError)
                || !GetArray(jArchive, "generated", jGenerated, sWhere, sError)
                || !GetArray(jArchive, "tileSets", jTileSetList, sWhere, sError)) {
                return FALSE;
            }

            // Collect, then order by name and type so that the manifest's order does not matter.
            std::vector<SPackedRes> aFiles;
            std::vector<SPackedRes> aTileSets;
            // The sources are gathered in a fixed sequence: plain files, tables, characters,
            // scripts, generated resources, tile sets. They are sorted afterwards, so the sequence
            // decides only which error is found first, not the layout of the archive.
            for (const json& jFile : jFiles) {
                SPackedRes res = {};
                std::string sRelative;
                if (!ReadSource(sSourceDir, jFile, sRelative, res.aData, sError)) {
                    return FALSE;
                }
                if (!CPackFiles::ParseResourceFileName(
                        CPackFiles::BaseName(sRelative), res.sName, res.nType)) {
                    sError = "source \"" + sRelative
                        + "\": not a resource file name (NAME.EXT, name of 1 to 8 characters, known type)";
                    return FALSE;
                }
                // A tile set needs its tile size and tile count for the archive, and a bare file
                // listed here does not supply them. Generate does, which is why tile sets go
                // through "tileSets".
                if (res.nType == CResTypeTable::TYPE_TIS) {
                    sError = "source \"" + sRelative + "\": tile sets are listed under \"tileSets\"";
                    return FALSE;
                }
                if (!CheckText("source \"" + sRelative + "\"", res.nType, res.aData, sError)) {
                    return FALSE;
                }
                aFiles.push_back(std::move(res));
            }
            if (jArchive.contains("tableFolder")
                && !ReadTableFolder(sSourceDir, jArchive["tableFolder"], aFiles, sError)) {
                return FALSE;
            }
            if (jArchive.contains("characters")
                && !ReadCharacters(sSourceDir, jArchive["characters"], aFiles, sError)) {
                return FALSE;
            }
            if (jArchive.contains("scriptFolder")
                && !ReadScriptFolder(sSourceDir, jArchive["scriptFolder"], scripts, aFiles, sError)) {
                return FALSE;
            }
            for (const json& jGen : jGenerated) {
                SPackedRes res = {};
                if (!Generate(sSourceDir, jGen, res, sError)) {
                    return FALSE;
                }
                if (res.nTileSize != 0) {
                    sError = sWhere + ": tile sets are listed under \"tileSets\"";
                    return FALSE;
                }
                aFiles.push_back(std::move(res));
            }
            for (const json& jGen : jTileSetList) {
                SPackedRes res = {};
                if (!Generate(sSourceDir, jGen, res, sError)) {
                    return FALSE;
                }
                if (res.nTileSize == 0) {
                    sError = sWhere + ": \"tileSets\" holds only tile sets";
                    return FALSE;
                }
                aTileSets.push_back(std::move(res));
            }
            // Done once all plain files of this archive are together, so dialogs listed as files
            // and dialogs generated from recipes are both checked. The check compiles their texts
            // and leaves the packed bytes alone.
            for (const SPackedRes& r : aFiles) {
                if (r.nType == TYPE_DLG && !scripts.CheckDialog("dialog " + r.sName, r.aData, sError)) {
                    return FALSE;
                }
            }
            // Name first, then type: AAA of type 2 comes before AAA of type 5, and both before
            // AAB. Two entries equal in both may come out in either order, which does no harm
            // because addKey refuses the second one.
            auto byNameType = [](const SPackedRes& a, const SPackedRes& b) {
                return a.sName != b.sName ? a.sName < b.sName : a.nType < b.nType;
            };
            std::sort(aFiles.begin(), aFiles.end(), byNameType);
            std::sort(aTileSets.begin(), aTileSets.end(), byNameType);
            if (aFiles.empty() && aTileSets.empty()) {
                sError = sWhere + " holds nothing";
                return FALSE;
            }

            CBiffWriter biff;
            // These two lists run in step with aFiles and aTileSets and hold the position that the
            // archive writer gave each resource. Neither aFiles nor aTileSets may be sorted or
            // changed between here and the addKey loops, or the key would point at the wrong data.
            std::vector<DWORD> aFileIndexes;
            std::vector<DWORD> aTileSetNumbers;
            for (const SPackedRes& r : aFiles) {
                DWORD n = 0;
                if (!biff.AddFile(r.nType, r.aData.data(), static_cast<DWORD>(r.aData.size()), &n, sError)) {
                    sError = sWhere + ": " + sError;
                    return FALSE;
                }
                aFileIndexes.push_back(n);
            }
            for (const SPackedRes& r : aTileSets) {
                DWORD n = 0;
                if (!biff.AddTileSet(r.nType, r.nTileSize, r.nTiles, r.aData.data(), &n, sError)) {
                    sError = sWhere + ": " + sError;
                    return FALSE;
                }
                aTileSetNumbers.push_back(n);
            }
            // The uncompressed archive is always made first, because its size goes into the key
            // and, for a compressed archive, it is the input of the compressor.
            CWriteStream plain;
            if (!biff.Write(plain, sError)) {
                sError = sWhere + ": " + sError;
                return FALSE;
            }

            // The key names the archive as the engine writes paths; its length is the plain
            // archive's, which is also what the cache holds of a compressed one.
            std::string sKeyName = std::string(ARCHIVE_FOLDER) + "\\" + sName + ".bif";
            std::string sOutName = sPrefix + ARCHIVE_FOLDER + "/" + sName + ".bif";
            DWORD nArchive = 0;
            // Must come before addKey is used: it fills nArchive, the archive's number that goes
            // into the locator of each of its resources.
            if (!key.AddArchive(sKeyName, plain.Size(), wLocation, &nArchive, sError)) {
                return FALSE;
            }
            auto addKey = [&](const SPackedRes& r, DWORD nTileSet, DWORD nIndex) -> BOOL {
                // setPacked lives across all archives, so a resource that lies in two different
                // archives is refused just like one listed twice in the same archive. The set also
                // feeds the list of known sounds further down.
                if (!setPacked.insert({ r.sName, r.nType }).second) {
                    sError = std::string("resource ") + r.sName + "."
                        + CResTypeTable::TypeToExtension(r.nType) + " is packed twice";
                    return FALSE;
                }
                DWORD nLocator = 0;
                if (!CKeyFileWriter::MakeLocator(nArchive, nTileSet, nIndex, nLocator)) {
                    sError = sWhere + ": locator out of range";
                    return FALSE;
                }
                return key.AddResource(r.sName, r.nType, nLocator, sError);
            };
            for (size_t i = 0; i < aFiles.size(); i++) {
                // A locator has separate places for a tile set number and a file index. A plain
                // file fills the index and leaves the tile set at 0; the loop below does the
                // reverse for tile sets.
                if (!addKey(aFiles[i], 0, aFileIndexes[i])) {
                    return FALSE;
                }
            }
            for (size_t i = 0; i < aTileSets.size(); i++) {
                if (!addKey(aTileSets[i], aTileSetNumbers[i], 0)) {
                    return FALSE;
                }
            }

            // Compression changes only the stored bytes. The locators and the size in the key were
            // taken from the plain archive and stay valid, as the game works on the unpacked copy.
            if (bCompressed) {
                CWriteStream packed;
                CCompressedBiffWriter writer(nBlockSize, CCompressedBiffWriter::DEFAULT_LEVEL);
                if (!writer.Write(plain.Data(), plain.Size(), packed, sError)) {
                    sError = sWhere + ": " + sError;
                    return FALSE;
                }
                m_mapOutputs[sOutName] = packed.Buffer();
            } else {
                m_mapOutputs[sOutName] = plain.Buffer();
            }
        }

        // Loose files of the override folder, under their own names.
        std::set<std::pair<std::string, WORD>> setOverride;
        std::set<std::string> setWavs;
        // Sounds from the archives start the list of names a talk table may use, and WAV files of
        // the override folder are added in the loop below. Both must be complete before the talk
        // tables are read.
        for (const auto& p : setPacked) {
            if (p.second == CResTypeTable::TYPE_WAV) {
                setWavs.insert(p.first);
            }
        }
        for (const json& jFile : jOverride) {
            std::string sRelative;
            std::vector<BYTE> aData;
            if (!ReadSource(sSourceDir, jFile, sRelative, aData, sError)) {
                return FALSE;
            }
            std::string sBase = CPackFiles::BaseName(sRelative);
            std::string sResName;
            WORD nType = 0;
            if (!CPackFiles::ParseResourceFileName(sBase, sResName, nType)) {
                sError = "override source \"" + sRelative + "\": not a resource file name";
                return FALSE;
            }
            if (!CheckText("override source \"" + sRelative + "\"", nType, aData, sError)) {
                return FALSE;
            }
            // Repeats are looked for inside the override list alone. A file may have the same name
            // and type as a packed resource, which is the point of an override folder.
            if (!setOverride.insert({ sResName, nType }).second) {
                sError = "override file " + sBase + " is listed twice";
                return FALSE;
            }
            if (nType == CResTypeTable::TYPE_WAV) {
                setWavs.insert(sResName);
            }
            if (nType == TYPE_DLG && !scripts.CheckDialog("override dialog " + sBase, aData, sError)) {
                return FALSE;
            }
            m_mapOutputs[std::string(OVERRIDE_FOLDER) + "/" + sBase] = std::move(aData);
        }

        // Talk tables.
        std::set<std::string> setTlkNames;
        for (const json& jTlk : jTlks) {
            if (!OnlyKnownKeys(jTlk, { "file", "source", "variants" }, "talk table", sError)) {
                return FALSE;
            }
            std::string sFile = jTlk.value("file", "");
            size_t nDot = sFile.rfind('.');
            // The part before the last dot must be plain, so "dialog.tlk" passes while "a.b.tlk"
            // fails because of the inner dot, and "x/dialog.tlk" because of the slash. The
            // extension is accepted in any case.
            if (nDot == std::string::npos || !IsPlainName(sFile.substr(0, nDot), 32)
                || strcasecmp(sFile.c_str() + nDot, ".tlk") != 0) {
                sError = "talk table file \"" + sFile + "\" must be a plain name ending in .tlk";
                return FALSE;
            }
            if (!setTlkNames.insert(Upper(sFile)).second) {
                sError = "talk table " + sFile + " is listed twice";
                return FALSE;
            }
            // The source is one file or a list of files. An entry's "id" defaults to the one
            // after the previous entry, and the ids of one file rise; the files' entries are
            // merged by id (a reference given twice is an error), and the references between them are
            // empty entries (so a source can name sparse references). "variants" (one file or a
            // list) holds entries that replace the text of references the sources gave: a
            // second table of the same texts with a few of them worded otherwise.
            struct STlkEntry {
                WORD wFlags;
                std::string sText;
                std::string sSound;
                DWORD nVolume;
                DWORD nPitch;
            };
            // Keyed and therefore ordered by reference. The sources may name their references in
            // any order across files; the writing loop below needs them rising, and the map
            // provides that.
            std::map<DWORD, STlkEntry> mapEntries;
            CTlkWriter tlk;
            BOOL bLanguage = FALSE;
            // While the sources are read, this is the reference that an entry without "id" gets.
            // It is carried from one file to the next and is used again, from 0, as the counter of
            // the writing loop.
            DWORD nNext = 0;
            // Runs twice over the same state, first for "source" and then for "variants". The
            // order is fixed: a variant must name a reference that is already in mapEntries, and a
            // source must name one that is not.
            auto readSources = [&](const char* pszKey, BOOL bVariants) -> BOOL {
                json jSources = jTlk.contains(pszKey) ? jTlk[pszKey] : json();
                if (jSources.is_null() && bVariants) {
                    return TRUE;
                }
                // A single file is wrapped in a list so that one loop serves both forms. A missing
                // "source" becomes a list holding null, which ReadSource refuses, so a talk table
                // cannot do without its sources; a missing "variants" has already returned above.
                if (!jSources.is_array()) {
                    jSources = json::array({ jSources });
                }
                for (const json& jSource : jSources) {
                    std::string sRelative;
                    std::vector<BYTE> aJson;
                    if (!ReadSource(sSourceDir, jSource, sRelative, aJson, sError)) {
                        return FALSE;
                    }
                    json jStrings = json::parse(aJson.begin(), aJson.end(), nullptr, false);
                    if (jStrings.is_discarded()) {
                        sError = sRelative + " is not valid JSON";
                        return FALSE;
                    }
                    if (!OnlyKnownKeys(jStrings, { "language", "strings" }, sRelative, sError)) {
                        return FALSE;
                    }
                    if (jStrings.contains("language")) {
                        DWORD nLanguage;
                        if (!GetUint(jStrings, "language", 0, 0, 0xFFFF, nLanguage, sRelative, sError)) {
                            return FALSE;
                        }
                        if (bLanguage) {
                            sError = sRelative + ": only the first source of a talk table names its language";
                            return FALSE;
                        }
                        tlk.SetLanguage(static_cast<WORD>(nLanguage));
                    }
                    // Set after the first file, whether or not that file named a language. A
                    // second file that names one is refused even if the first was silent, so the
                    // language belongs in the first source of the table.
                    bLanguage = TRUE;
                    json jEntries;
                    if (!GetArray(jStrings, "strings", jEntries, sRelative, sError)) {
                        return FALSE;
                    }
                    // An entry without "id" follows the one before it, also across files; the
                    // ids of one file rise.
                    DWORD nFirstFree = 0;
                    for (const json& jEntry : jEntries) {
                        std::string sWhere = sRelative + " entry " + std::to_string(nNext);
                        if (!OnlyKnownKeys(
                                jEntry, { "id", "text", "sound", "volume", "pitch", "tokens" }, sWhere, sError)) {
                            return FALSE;
                        }
                        DWORD nId, nVolume, nPitch;
                        if (!GetUint(jEntry, "id", nNext, 0, MAX_TLK_ID, nId, sWhere, sError)
                            || !GetUint(jEntry, "volume", 0, 0, 0xFFFFFFFF, nVolume, sWhere, sError)
                            || !GetUint(jEntry, "pitch", 0, 0, 0xFFFFFFFF, nPitch, sWhere, sError)) {
                            return FALSE;
                        }
                        if (nId < nFirstFree) {
                            sError = sWhere + ": \"id\" " + std::to_string(nId)
                                + " does not follow the entry before it";
                            return FALSE;
                        }
                        const BOOL bGiven = mapEntries.count(nId) != 0;
                        if (bVariants && !bGiven) {
                            sError = sWhere + ": variant of reference " + std::to_string(nId)
                                + ", which the sources do not give";
                            return FALSE;
                        }
                        if (!bVariants && bGiven) {
                            sError = sWhere + ": reference " + std::to_string(nId) + " is given twice";
                            return FALSE;
                        }
                        std::string sText = jEntry.value("text", "");
                        std::string sSound = jEntry.value("sound", "");
                        // A sound must be known by the time the text names it: a name of up to 8
                        // characters that is a WAV of an archive or of the override folder. It is
                        // looked up in upper case. An empty sound means that the entry has none.
                        if (!sSound.empty() && (!IsPlainName(sSound, 8) || setWavs.count(Upper(sSound)) == 0)) {
                            sError = sWhere + ": sound \"" + sSound + "\" is not a WAV resource of the data set";
                            return FALSE;
                        }
                        // Without "tokens", a '<' anywhere in the text counts as the start of a
                        // token: "Hail, <NAME>" gets the flag and "Hail" does not. A text that
                        // just happens to contain the character can set "tokens" to false, and the
                        // entry's own word wins.
                        BOOL bTokens = jEntry.contains("tokens")
                            ? (jEntry["tokens"].get<bool>() ? TRUE : FALSE)
                            : (sText.find('<') != std::string::npos ? TRUE : FALSE);
                        WORD wFlags = static_cast<WORD>((sText.empty() ? 0 : CTlkWriter::FLAG_TEXT)
                            | (sSound.empty() ? 0 : CTlkWriter::FLAG_SOUND)
                            | (bTokens ? CTlkWriter::FLAG_TOKENS : 0));
                        // A variant takes the place of the whole entry, not of its text alone. It
                        // must therefore repeat the sound, volume and pitch of the first wording
                        // if those are to remain.
                        mapEntries[nId] = STlkEntry { wFlags, sText, sSound, nVolume, nPitch };
                        nNext = nId + 1;
                        nFirstFree = nNext;
                    }
                }
                return TRUE;
            };
            if (!readSources("source", FALSE) || !readSources("variants", TRUE)) {
                return FALSE;
            }
            nNext = 0;
            for (const auto& [nId, entry] : mapEntries) {
                // AddEntry is given no number, so an entry's reference is the count of the calls
                // before it, and every gap has to be filled. With the references 0 and 3, the loop
                // writes entry 0, then two empty entries for 1 and 2, and then entry 3. A table
                // without entries is written empty.
                for (; nNext <= nId; nNext++) {
                    const BOOL bEntry = nNext == nId;
                    if (!tlk.AddEntry(bEntry ? entry.wFlags : 0, bEntry ? entry.sText : "",
                            bEntry ? entry.sSound : "", bEntry ? entry.nVolume : 0, bEntry ? entry.nPitch : 0,
                            nullptr, sError)) {
                        sError = sFile + " entry " + std::to_string(nNext) + ": " + sError;
                        return FALSE;
                    }
                }
            }
            CWriteStream out;
            if (!tlk.Write(out, sError)) {
                sError = sFile + ": " + sError;
                return FALSE;
            }
            m_mapOutputs[sFile] = out.Buffer();
        }

        // The music folder: {"folder": "music", "list": "songs.txt", "songs": [song sources]}. A
        // song source names the song (its folder and file prefix), its playlist file, the beat in
        // milliseconds and its sections in order, each a note list ([key, beats] pairs, key 0 a
        // rest) with an optional tag ("end" or "none"). Each section becomes
        // <folder>/<song>/<song><section>.acm, the playlist <folder>/<playlist>, and the list file
        // names every playlist.
        if (jManifest.contains("music")) {
            const json& jMusic = jManifest["music"];
            const std::string sWhere = "music";
            json jSongs;
            if (!OnlyKnownKeys(jMusic, { "folder", "list", "songs" }, sWhere, sError)
                || !GetArray(jMusic, "songs", jSongs, sWhere, sError)) {
                return FALSE;
            }
            const std::string sFolder = jMusic.value("folder", "music");
            const std::string sListName = jMusic.value("list", "songs.txt");
            // The list file lies directly in the music folder, so a slash in its name is refused
            // even though it would make a proper relative path. The folder name is one plain level
            // for the same reason.
            if (!IsPlainName(sFolder, 32) || !CPackFiles::IsSafeRelativePath(sListName)
                || sListName.find('/') != std::string::npos) {
                sError = "music: \"folder\" and \"list\" must be plain names";
                return FALSE;
            }
            // The two lists run in step: the note at a position belongs to the playlist at the
            // same position. Both are extended together at the end of each song and handed to
            // WriteList after the last one.
            std::vector<std::string> aPlaylists, aNotes;
            for (const json& jSource : jSongs) {
                std::string sRelative;
                std::vector<BYTE> aJson;
                if (!ReadSource(sSourceDir, jSource, sRelative, aJson, sError)) {
                    return FALSE;
                }
                json jSong = json::parse(aJson.begin(), aJson.end(), nullptr, false);
                if (jSong.is_discarded()) {
                    sError = sRelative + " is not valid JSON";
                    return FALSE;
                }
                json jSections;
                DWORD nBeatMs, nRate;
                if (!OnlyKnownKeys(jSong, { "song", "playlist", "note", "beatMs", "rate", "sections" }, sRelative, sError)
                    || !GetArray(jSong, "sections", jSections, sRelative, sError)
                    || !GetUint(jSong, "beatMs", 250, 20, 5000, nBeatMs, sRelative, sError)
                    || !GetUint(jSong, "rate", 22050, 8000, 48000, nRate, sRelative, sError)) {
                    return FALSE;
                }
                const std::string sSong = jSong.value("song", "");
                const std::string sPlaylist = jSong.value("playlist", "");
                // The part before the last dot is checked as a plain name. If there is no dot,
                // rfind returns npos and substr takes the whole name. The slash and the total
                // length of 40 are tested separately because the extension is not covered by the
                // first check.
                if (!CMusWriter::IsValidName(sSong) || !IsPlainName(sPlaylist.substr(0, sPlaylist.rfind('.')), 32)
                    || sPlaylist.find('/') != std::string::npos || sPlaylist.size() > 40) {
                    sError = sRelative + ": \"song\" must be a music name and \"playlist\" a plain file name";
                    return FALSE;
                }
                CMusWriter mus;
                mus.SetSongName(sSong);
                mus.AddComment(sSong + ": generated by tkpack from " + sRelative);
                for (const json& jSection : jSections) {
                    json jNotes;
                    if (!OnlyKnownKeys(jSection, { "name", "notes", "tag" }, sRelative, sError)
                        || !GetArray(jSection, "notes", jNotes, sRelative, sError)) {
                        return FALSE;
                    }
                    const std::string sSection = jSection.value("name", "");
                    const std::string sTag = jSection.value("tag", "");
                    const std::string sSectionWhere = sRelative + " section " + sSection;
                    if (!CMusWriter::IsValidName(sSection) || (!sTag.empty() && sTag != "end" && sTag != "none")) {
                        sError = sSectionWhere + ": needs a music name, and a tag of \"end\" or \"none\" if any";
                        return FALSE;
                    }
                    std::vector<CDemoGenerator::SNote> aSectionNotes;
                    for (const json& jNote : jNotes) {
                        if (!jNote.is_array() || jNote.size() != 2 || !jNote[0].is_number_unsigned()
                            || !jNote[1].is_number_unsigned()) {
                            sError = sSectionWhere + ": a note is [key, beats]";
                            return FALSE;
                        }
                        // The key and the beats are passed on as they are, with no range check at
                        // this place. MakeSection turns them into sound, using the song's beat
                        // length in milliseconds and its sample rate; the rate is at most 48000
                        // and so fits the WORD it is cast to.
                        aSectionNotes.push_back({ jNote[0].get<DWORD>(), jNote[1].get<DWORD>() });
                    }
                    std::vector<BYTE> aAcm;
                    if (!CDemoGenerator::MakeSection(aSectionNotes, nBeatMs, static_cast<WORD>(nRate), aAcm, sError)) {
                        sError = sSectionWhere + ": " + sError;
                        return FALSE;
                    }
                    // The song name stands twice, as the folder and as the prefix of the file: the
                    // song TOWN with the section A gives "TOWN/TOWNA.acm" under the music folder.
                    // The playlist names the section alone, so this pattern must match what the
                    // game puts together from the playlist.
                    const std::string sOut = sFolder + "/" + sSong + "/" + sSong + sSection + ".acm";
                    if (m_mapOutputs.count(sOut) != 0) {
                        sError = sSectionWhere + ": " + sOut + " is made twice";
                        return FALSE;
                    }
                    m_mapOutputs[sOut] = std::move(aAcm);
                    mus.AddSection(sSection, {}, sTag);
                }
                CWriteStream musOut;
                if (!mus.Write(musOut, sError)) {
                    sError = sRelative + ": " + sError;
                    return FALSE;
                }
                // Two songs may not share a playlist file, since the second would replace the
                // first and leave the first song's sections without a list that plays them.
                if (m_mapOutputs.count(sFolder + "/" + sPlaylist) != 0) {
                    sError = sRelative + ": playlist " + sPlaylist + " is made twice";
                    return FALSE;
                }
                m_mapOutputs[sFolder + "/" + sPlaylist] = musOut.Buffer();
                aPlaylists.push_back(sPlaylist);
                aNotes.push_back(jSong.value("note", ""));
            }
            CWriteStream listOut;
            if (!CMusWriter::WriteList(aPlaylists, aNotes, listOut, sError)) {
                sError = "music list: " + sError;
                return FALSE;
            }
            m_mapOutputs[sFolder + "/" + sListName] = listOut.Buffer();
        }

        // The key file.
        CWriteStream keyOut;
        if (!key.Write(keyOut, sError)) {
            return FALSE;
        }
        m_mapOutputs[KEY_FILE_NAME] = keyOut.Buffer();

        // The ini: the aliases that make "hd0:" the game's folder and "cdN:" its disc folders
        // (the game reads CD1:, CD2: ... up to the first missing one), then the manifest's text.
        std::string sIni = "[Alias]\r\nHD0:=.\\\r\n";
        // Every disc up to the highest one gets an alias, even if no archive lies on it. With
        // archives on cd1 and cd4, the lines for CD2 and CD3 are needed too, because the game
        // would stop at the gap and not find CD4.
        for (int n = 1; n <= nMaxDisc; n++) {
            sIni += "CD" + std::to_string(n) + ":=.\\cd" + std::to_string(n) + "\\\r\n";
        }
        if (jManifest.contains("ini")) {
            std::string sRelative;
            std::vector<BYTE> aText;
            if (!ReadSource(sSourceDir, jManifest["ini"], sRelative, aText, sError)) {
                return FALSE;
            }
            std::string sExtra(aText.begin(), aText.end());
            std::string sLower = sExtra;
            std::transform(sLower.begin(), sLower.end(), sLower.begin(),
                [](char c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 0x20 : c); });
            // The section is looked for in a lower-case copy, so "[ALIAS]" is found as well. The
            // builder writes that section itself above, from the locations of the archives, and
            // the manifest's text may not bring a second one.
            if (sLower.find("[alias]") != std::string::npos || sExtra.find('\0') != std::string::npos) {
                sError = "ini source \"" + sRelative + "\" must be text without an [Alias] section";
                return FALSE;
            }
            // Lines end with CR LF, as the game writes them.
            sIni += "\r\n";
            // Each CR is dropped and each LF becomes CR LF, so sources with either kind of line
            // end give the same output, and "a\r\n" does not turn into "a\r\r\n". The step after
            // the loop ends the last line if the source did not.
            for (size_t i = 0; i < sExtra.size(); i++) {
                if (sExtra[i] == '\r') {
                    continue;
                }
                if (sExtra[i] == '\n') {
                    sIni += "\r\n";
                } else {
                    sIni += sExtra[i];
                }
            }
            if (!sExtra.empty() && sExtra.back() != '\n') {
                sIni += "\r\n";
            }
        }
        m_mapOutputs[INI_FILE_NAME] = std::vector<BYTE>(sIni.begin(), sIni.end());
        if (jManifest.contains("keymap") && !AssembleKeymap(sSourceDir, jManifest["keymap"], m_mapOutputs, sError)) {
            return FALSE;
        }
        if (!AssembleViewerFiles(sSourceDir, jManifest, m_mapOutputs, sError)) {
            m_mapOutputs.clear();
            return FALSE;
        }
        // Scripts come last on purpose. They are written under their own file names, and
        // AssembleScripts refuses a name that is already in the map, so the talk tables, the key,
        // the ini and the rest must be there by then.
        if (jManifest.contains("scripts")
            && !AssembleScripts(sSourceDir, jManifest["scripts"], "scripts", "", m_mapOutputs, sError)) {
            m_mapOutputs.clear();
            return FALSE;
        }
        if (jManifest.contains("playerScripts")
            && !AssembleScripts(sSourceDir, jManifest["playerScripts"], "playerScripts",
                CDataSetBuilder::PLAYER_SCRIPT_FOLDER, m_mapOutputs, sError)) {
            m_mapOutputs.clear();
            return FALSE;
        }
    } catch (const json::exception& e) {
        sError = std::string("manifest: ") + e.what();
        m_mapOutputs.clear();
        return FALSE;
    }
    return TRUE;
}

// Works in three steps: delete outdated files, write the new ones, write the new record. It needs
// a successful Assemble before it; an empty map is refused, because going on would delete
// everything the old record lists and put nothing in its place.
BOOL CDataSetBuilder::WriteTo(const std::string& sOutDir, std::string& sError) const
{
    if (m_mapOutputs.empty()) {
        sError = "nothing was assembled";
        return FALSE;
    }
    std::error_code ec;
    fs::create_directories(sOutDir, ec);
    if (ec) {
        sError = "cannot create " + sOutDir + ": " + ec.message();
        return FALSE;
    }

    // Remove what the previous build made and this one does not; only names from the record that
    // are plain relative paths are touched, so a damaged record cannot delete anything else.
    std::ifstream record(fs::path(sOutDir) / RECORD_FILE_NAME);
    std::string sLine;
    while (std::getline(record, sLine)) {
        // A path that the new set also has is left for the writing loop to replace. The record
        // itself is excluded because it is not in the map and would otherwise count as outdated if
        // a line named it.
        if (CPackFiles::IsSafeRelativePath(sLine) && m_mapOutputs.count(sLine) == 0
            && sLine != RECORD_FILE_NAME) {
            // The result in ec is not looked at: a file that someone has already removed is no
            // reason to fail the build.
            fs::remove(fs::path(sOutDir) / sLine, ec);
        }
    }
    record.close();

    std::string sList;
    for (const auto& [sPath, aData] : m_mapOutputs) {
        if (!CPackFiles::WriteFileAtomic(
                (fs::path(sOutDir) / sPath).string(), aData.data(), aData.size(), sError)) {
            return FALSE;
        }
        sList += sPath + "\n";
    }
    // Written after all the files, so a build that fails midway keeps the old record. The paths
    // are in the map's order, one to a line, which is the form the loop above reads back in the
    // next build.
    return CPackFiles::WriteFileAtomic((fs::path(sOutDir) / RECORD_FILE_NAME).string(),
        reinterpret_cast<const BYTE*>(sList.data()), sList.size(), sError);
}

// Runs the whole build: it checks the two folders, assembles in memory and then writes. Because of
// &&, WriteTo is reached only if Assemble has succeeded, so a faulty source does not touch the
// files of the last good build.
BOOL BuildDataSet(const std::string& sSourceDir, const std::string& sOutDir, std::string& sError)
{
    // Building into the source folder would mix outputs with sources.
    std::error_code ec;
    // Both paths are made absolute with links resolved, and both get a closing slash. The output
    // "/d/src" for the source "/d/src" is then refused just like "/d/src/out", while the neighbour
    // "/d/src-out" is accepted, since "/d/src-out/" does not begin with "/d/src/".
    std::string sSrc = fs::weakly_canonical(sSourceDir, ec).string() + "/";
    std::string sOut = fs::weakly_canonical(sOutDir, ec).string() + "/";
    if (sOut.compare(0, sSrc.size(), sSrc) == 0) {
        sError = "the output folder must not lie inside the source folder";
        return FALSE;
    }
    CDataSetBuilder builder;
    return builder.Assemble(sSourceDir, sError) && builder.WriteTo(sOutDir, sError);
}

// A text source with CR LF line ends, as the game's ini files have. A source with a zero byte is
// refused.
static BOOL ReadCrLfText(const std::string& sSourceDir, const json& jPath, const char* pszWhat,
    std::vector<BYTE>& aOut, std::string& sError)
{
    // Takes one pass over the bytes: a zero byte ends it with an error, CR is dropped and LF is
    // written as CR LF. "a\nb" comes out as "a\r\nb\r\n". An empty source gives an empty result,
    // not a blank line. pszWhat appears in the error message alone.
    std::string sRelative;
    std::vector<BYTE> aText;
    if (!ReadSource(sSourceDir, jPath, sRelative, aText, sError)) {
        return FALSE;
    }
    aOut.clear();
    for (BYTE ch : aText) {
        if (ch == '\0') {
            sError = std::string(pszWhat) + " source \"" + sRelative + "\" must be text";
            return FALSE;
        }
        if (ch == '\r') {
            continue;
        }
        if (ch == '\n') {
            aOut.push_back('\r');
        }
        aOut.push_back(ch);
    }
    if (!aText.empty() && aText.back() != '\n') {
        aOut.push_back('\r');
        aOut.push_back('\n');
    }
    return TRUE;
}

// The manifest's list KEY of generated resources of type nType, each written as loose file
// "FOLDER/NAME.EXTENSION" in the game's folder; sWhat names one in the errors.
static BOOL AssembleLooseResources(const std::string& sSourceDir, const json& jManifest, const char* szKey,
    const char* szFolder, WORD nType, const char* szExtension, const std::string& sWhat,
    std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError)
{
    // A set without this list is fine and adds nothing. Otherwise each entry goes through
    // Generate, so loose resources can use the same generators and parameters as packed ones.
    if (!jManifest.contains(szKey)) {
        return TRUE;
    }
    json jList;
    if (!GetArray(jManifest, szKey, jList, CDataSetBuilder::MANIFEST_NAME, sError)) {
        return FALSE;
    }
    for (const json& jGen : jList) {
        SPackedRes res = {};
        if (!Generate(sSourceDir, jGen, res, sError)) {
            return FALSE;
        }
        // The output's extension is fixed by the caller, so the type that Generate took from the
        // entry's file name has to agree with it. Without this test a resource of another type
        // could be written under a misleading extension.
        if (res.nType != nType) {
            sError = sWhat + " " + res.sName + ": a " + sWhat + " is a " + Upper(szExtension) + " resource";
            return FALSE;
        }
        // The file name is built from the parsed resource name, not from the text in the manifest.
        // The path is looked up among all outputs made so far, so a clash with a file of another
        // kind would be noticed too.
        const std::string sPath = std::string(szFolder) + "/" + res.sName + "." + szExtension;
        if (mapOutputs.count(sPath) != 0) {
            sError = sWhat + " " + res.sName + " is listed twice";
            return FALSE;
        }
        mapOutputs[sPath] = std::move(res.aData);
    }
    return TRUE;
}

// The character viewer's files in the game's folder:
//   "language": a text source, or a list of them joined in order, that becomes "Language.txt" (CR LF
//   line ends; the configuration tool's texts and the viewer's section share the file);
//   "portraits": generated BMP resources written as "portraits/NAME.bmp" (the viewer's loose
//   portraits, found by the large portrait's name; the generation screen's custom portraits);
//   "soundSets": generated WAV resources written as "sounds/NAME.wav" (the generation screen's
//   sound sets: a set is the samples whose names differ only in the last character);
//   "characterFiles": {"folder": F}: every NAME.json directly in F (in name order) is a character
//   file recipe (CRecordRecipe, type CHR) written as "characters/NAME.CHR".
static BOOL AssembleViewerFiles(const std::string& sSourceDir, const json& jManifest,
    std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError)
{
    // The resource type of a character export file.
    const WORD CHR_RESOURCE_TYPE = 1018;
    if (jManifest.contains("language")) {
        // One source, or several joined in order: the configuration tool reads the file as one
        // list in which the first line of a name counts, the viewer reads only its own section.
        const json& jLanguage = jManifest["language"];
        std::vector<BYTE> aAll;
        // A single source is wrapped in a list so that the loop handles one and several alike.
        // ReadCrLfText ends each non-empty source with a line end, so the first line of the next
        // source cannot run on from the last line of the one before.
        for (const json& jSource : jLanguage.is_array() ? jLanguage : json::array({ jLanguage })) {
            std::vector<BYTE> aText;
            if (!ReadCrLfText(sSourceDir, jSource, "language", aText, sError)) {
                return FALSE;
            }
            aAll.insert(aAll.end(), aText.begin(), aText.end());
        }
        mapOutputs[CDataSetBuilder::LANGUAGE_FILE_NAME] = aAll;
    }
    // Both lists follow the same pattern and differ in folder, type and extension. The WAV files
    // made here are not added to the sounds that a talk table may name; that check has already run
    // and knows the archives and the override folder.
    if (!AssembleLooseResources(sSourceDir, jManifest, "portraits", CDataSetBuilder::PORTRAIT_FOLDER,
            CResTypeTable::TYPE_BMP, "bmp", "portrait", mapOutputs, sError)
        || !AssembleLooseResources(sSourceDir, jManifest, "soundSets", CDataSetBuilder::SOUND_SET_FOLDER,
            CResTypeTable::TYPE_WAV, "wav", "sound set sample", mapOutputs, sError)) {
        return FALSE;
    }
    if (jManifest.contains("characterFiles")) {
        const json& jCharacters = jManifest["characterFiles"];
        if (!jCharacters.is_object() || !OnlyKnownKeys(jCharacters, { "folder" }, "\"characterFiles\"", sError)) {
            if (sError.empty()) {
                sError = "\"characterFiles\" must be an object";
            }
            return FALSE;
        }
        std::string sFolder;
        std::vector<std::string> aNames;
        if (!ListJsonFolder(sSourceDir, jCharacters, "\"characterFiles\"", "character file folder", sFolder, aNames,
                sError)) {
            return FALSE;
        }
        for (const std::string& sFile : aNames) {
            // Cuts off ".json", which ListJsonFolder guarantees to be there. The rest becomes the
            // file's name in upper case and may have at most 8 characters: "hero.json" gives
            // HERO.CHR.
            const std::string sName = Upper(sFile.substr(0, sFile.size() - 5));
            if (!IsPlainName(sName, 8)) {
                sError = "character file recipe \"" + sFile + "\": the name must have 1 to 8 letters, digits, '_' or '-'";
                return FALSE;
            }
            std::string sRelative;
            std::vector<BYTE> aRecipe;
            std::vector<BYTE> aChr;
            if (!ReadSource(sSourceDir, json(sFolder + "/" + sFile), sRelative, aRecipe, sError)) {
                return FALSE;
            }
            // The type picks the record format. CRecordRecipe writes the character file with the
            // same call that serves the packed records, but the result goes out as a loose file
            // and gets no entry in the key.
            if (!CRecordRecipe::Make(CHR_RESOURCE_TYPE, aRecipe, aChr, sError)) {
                sError = "character file " + sRelative + ": " + sError;
                return FALSE;
            }
            mapOutputs[std::string(CDataSetBuilder::CHARACTER_FOLDER) + "/" + sName + ".CHR"] = std::move(aChr);
        }
    }
    return TRUE;
}

// The key map: the manifest's "keymap" names a text source that becomes "Keymap.ini" in the
// game's folder, with CR LF line ends as the game's ini files have. A source with a zero byte is
// refused (the game reads it as text).
static BOOL AssembleKeymap(const std::string& sSourceDir, const json& jPath,
    std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError)
{
    // Follows the same line-end rule as ReadCrLfText, with an error message of its own. A change
    // to how line ends or zero bytes are treated has to be made in both places, or the key map and
    // the language file will differ.
    std::string sRelative;
    std::vector<BYTE> aText;
    if (!ReadSource(sSourceDir, jPath, sRelative, aText, sError)) {
        return FALSE;
    }
    std::vector<BYTE> aOut;
    for (BYTE ch : aText) {
        if (ch == '\0') {
            sError = "key-map source \"" + sRelative + "\" must be text";
            return FALSE;
        }
        if (ch == '\r') {
            continue;
        }
        if (ch == '\n') {
            aOut.push_back('\r');
        }
        aOut.push_back(ch);
    }
    if (!aText.empty() && aText.back() != '\n') {
        aOut.push_back('\r');
        aOut.push_back('\n');
    }
    mapOutputs[CDataSetBuilder::KEYMAP_FILE_NAME] = aOut;
    return TRUE;
}

// The game's start and end scripts: "scripts" lists text sources, each copied byte for byte into
// the game's folder under its own file name (the game runs them from its current folder). A name
// must be plain (letters, digits, '_', '-' and '.', not starting with '.'), given once and not
// taken by another output; a source with a zero byte, or one that starts with byte 27 (the mark of
// a precompiled chunk, which the game refuses), is refused. The characters' own scripts
// ("playerScripts") go the same way into the scripts folder (sFolder), where the record screen's
// script picker lists them.
static BOOL AssembleScripts(const std::string& sSourceDir, const json& jScripts, const char* szKey,
    const std::string& sFolder, std::map<std::string, std::vector<BYTE>>& mapOutputs, std::string& sError)
{
    if (!jScripts.is_array()) {
        sError = std::string("\"") + szKey + "\" must be a list of source files";
        return FALSE;
    }
    for (const json& jSource : jScripts) {
        std::string sRelative;
        std::vector<BYTE> aText;
        if (!ReadSource(sSourceDir, jSource, sRelative, aText, sError)) {
            return FALSE;
        }
        // Only the last part of the source path survives, so "a/start.lua" and "b/start.lua" would
        // both become "start.lua". The map test below refuses the second one.
        const std::string sName = fs::path(sRelative).filename().string();
        const BOOL bPlain = !sName.empty() && sName.size() <= 64 && sName[0] != '.'
            && std::all_of(sName.begin(), sName.end(), [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                       || c == '_' || c == '-' || c == '.';
               });
        if (!bPlain) {
            sError = "script source \"" + sRelative
                + "\": the file name must be letters, digits, '_', '-' and '.'";
            return FALSE;
        }
        // An empty folder name means the game's own folder, so no slash is put in front; otherwise
        // the path would begin with "/" and no longer be relative.
        const std::string sOutput = sFolder.empty() ? sName : sFolder + "/" + sName;
        if (mapOutputs.count(sOutput) != 0) {
            sError = "script " + sOutput + " is listed twice or takes the name of another file of the set";
            return FALSE;
        }
        // The bytes are checked and then stored unchanged, with no treatment of line ends, unlike
        // the ini, key map and language texts. An empty script is accepted; the size is tested
        // before the first byte is looked at for that reason.
        if (std::find(aText.begin(), aText.end(), BYTE(0)) != aText.end()
            || (!aText.empty() && aText[0] == 27)) {
            sError = "script source \"" + sRelative + "\" must be text";
            return FALSE;
        }
        mapOutputs[sOutput] = std::move(aText);
    }
    return TRUE;
}
