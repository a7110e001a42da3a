#include "font/PlFontRaster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace {

// FreeType's library object and fontconfig's configuration are shared by every face; FreeType
// faces are not safe to use from two threads at once. One lock covers all of it.
std::mutex& Lock()
{
    static std::mutex s_lock;
    return s_lock;
}

// Called under the lock.
FT_Library Library()
{
    static FT_Library s_library = nullptr;
    static bool s_bTried = false;
    if (!s_bTried) {
        s_bTried = true;
        if (FT_Init_FreeType(&s_library) != 0) {
            s_library = nullptr;
        }
    }
    return s_library;
}

// A 26.6 value rounded to whole pixels.
int Round26(FT_Pos v)
{
    return static_cast<int>((v + 32) >> 6);
}

FT_Int32 LoadFlags(CPlFontRaster::RenderKind eKind)
{
    return eKind == CPlFontRaster::RENDER_MONO ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
}

// The font file and face index fontconfig matches; false when it has none. Called under the lock.
bool Match(const char* pszFamily, int nWeight, std::string* psFile, int* pnIndex)
{
    if (FcInit() != FcTrue) {
        return false;
    }
    FcPattern* pPattern = FcPatternCreate();
    if (pPattern == nullptr) {
        return false;
    }
    if (pszFamily != nullptr && pszFamily[0] != '\0') {
        FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(pszFamily));
    }
    if (nWeight > 0) {
        FcPatternAddInteger(pPattern, FC_WEIGHT, FcWeightFromOpenType(nWeight > 1000 ? 1000 : nWeight));
    }
    FcPatternAddBool(pPattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcPatternDestroy(pPattern);
    if (pMatch == nullptr) {
        return false;
    }
    FcChar8* pFile = nullptr;
    int nIndex = 0;
    bool bFound = FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch && pFile != nullptr;
    if (bFound) {
        *psFile = reinterpret_cast<const char*>(pFile);
        if (FcPatternGetInteger(pMatch, FC_INDEX, 0, &nIndex) != FcResultMatch) {
            nIndex = 0;
        }
        *pnIndex = nIndex;
    }
    FcPatternDestroy(pMatch);
    return bFound;
}

// Converts one code point's worth of bytes; answers the bytes used (0: they do not convert).
size_t ConvertOne(iconv_t cd, const char* p, size_t nLeft, uint32_t* pnCode)
{
    // A character takes one or two bytes in the code pages the system knows.
    for (size_t nTake = 1; nTake <= 2 && nTake <= nLeft; ++nTake) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* pIn = const_cast<char*>(p);
        size_t nIn = nTake;
        unsigned char out[8];
        char* pOut = reinterpret_cast<char*>(out);
        size_t nOut = sizeof(out);
        size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        if (r != static_cast<size_t>(-1) && nIn == 0 && nOut == sizeof(out) - 4) {
            *pnCode = static_cast<uint32_t>(out[0]) | static_cast<uint32_t>(out[1]) << 8
                | static_cast<uint32_t>(out[2]) << 16 | static_cast<uint32_t>(out[3]) << 24;
            return nTake;
        }
        if (r == static_cast<size_t>(-1) && errno != EINVAL) {
            return 0; // an invalid sequence: taking more bytes will not help
        }
    }
    return 0;
}

// The face's cell (rounded ascender less rounded descender) at its current size.
int CellOf(FT_Face face)
{
    return Round26(face->size->metrics.ascender) - Round26(face->size->metrics.descender);
}

// Sizes the face: SIZE_EM asks for an em of nPixels. SIZE_CELL asks for ascender - descender =
// nPixels; since FreeType rounds the ascender up and the descender down, that request can give
// a cell a pixel taller, so the size taken is the largest (in 64ths of a pixel) whose rounded
// cell is at most nPixels, as GDI gives a cell of exactly the height asked for.
bool SizeFace(FT_Face face, CPlFontRaster::SizeKind eKind, int nPixels)
{
    FT_Size_RequestRec request;
    std::memset(&request, 0, sizeof(request));
    request.height = static_cast<FT_Long>(nPixels) << 6;
    if (eKind == CPlFontRaster::SIZE_EM) {
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        return FT_Request_Size(face, &request) == 0;
    }
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    if (FT_Request_Size(face, &request) != 0) {
        return false;
    }
    if (CellOf(face) <= nPixels || request.height <= 64) {
        return true;
    }
    // The rounded cell grows with the size: search the largest size that fits, but no smaller
    // than a pixel (FreeType refuses sizes below that, and tiny cells cannot fit anyway).
    FT_Long lo = 64; // fits, or the smallest size taken
    FT_Long hi = request.height - 1;
    while (lo < hi) {
        FT_Long mid = lo + (hi - lo + 1) / 2;
        request.height = mid;
        if (FT_Request_Size(face, &request) != 0) {
            return false;
        }
        if (CellOf(face) <= nPixels) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    request.height = lo;
    return FT_Request_Size(face, &request) == 0;
}

} // namespace

struct CPlFontRaster::Impl {
    FT_Face face = nullptr;
    PlFontMetrics metrics;
    std::string sFile;
    std::string sFamily;
};

CPlFontRaster::CPlFontRaster(std::unique_ptr<Impl> pImpl)
    : m_pImpl(std::move(pImpl))
{
}

CPlFontRaster::~CPlFontRaster()
{
    std::lock_guard<std::mutex> lock(Lock());
    FT_Done_Face(m_pImpl->face);
}

std::unique_ptr<CPlFontRaster> CPlFontRaster::Open(
    const char* pszFamily, int nWeight, SizeKind eKind, int nPixels)
{
    std::lock_guard<std::mutex> lock(Lock());
    FT_Library library = Library();
    if (library == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Impl> pImpl(new Impl);
    int nIndex = 0;
    if (!Match(pszFamily, nWeight, &pImpl->sFile, &nIndex)) {
        return nullptr;
    }
    if (FT_New_Face(library, pImpl->sFile.c_str(), nIndex, &pImpl->face) != 0) {
        return nullptr;
    }
    FT_Face face = pImpl->face;
    if (!SizeFace(face, eKind, nPixels < 1 ? 1 : (nPixels > 4096 ? 4096 : nPixels))) {
        FT_Done_Face(face);
        return nullptr;
    }
    pImpl->sFamily = face->family_name != nullptr ? face->family_name : "";
    PlFontMetrics& m = pImpl->metrics;
    m.nAscent = Round26(face->size->metrics.ascender);
    m.nDescent = -Round26(face->size->metrics.descender);
    m.nHeight = m.nAscent + m.nDescent;
    m.nMaxCharWidth = Round26(face->size->metrics.max_advance);
    FT_UInt nX = FT_Get_Char_Index(face, 'x');
    if (FT_Load_Glyph(face, nX, FT_LOAD_TARGET_MONO) == 0) {
        m.nAveCharWidth = Round26(face->glyph->advance.x);
    }
    return std::unique_ptr<CPlFontRaster>(new CPlFontRaster(std::move(pImpl)));
}

const PlFontMetrics& CPlFontRaster::Metrics() const
{
    return m_pImpl->metrics;
}

const std::string& CPlFontRaster::FilePath() const
{
    return m_pImpl->sFile;
}

const std::string& CPlFontRaster::FamilyName() const
{
    return m_pImpl->sFamily;
}

bool CPlFontRaster::RenderCode(uint32_t nCode, RenderKind eKind, PlGlyphImage* pGlyph) const
{
    *pGlyph = PlGlyphImage();
    std::lock_guard<std::mutex> lock(Lock());
    FT_Face face = m_pImpl->face;
    FT_UInt nIndex = nCode == MISSING ? 0 : FT_Get_Char_Index(face, nCode);
    if (FT_Load_Glyph(face, nIndex, LoadFlags(eKind)) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, eKind == RENDER_MONO ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    pGlyph->nAdvance = Round26(slot->advance.x);
    pGlyph->nLeft = slot->bitmap_left;
    pGlyph->nTop = slot->bitmap_top;
    pGlyph->nWidth = static_cast<int>(bitmap.width);
    pGlyph->nRows = static_cast<int>(bitmap.rows);
    pGlyph->coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.rows, 0);
    for (unsigned int r = 0; r < bitmap.rows; ++r) {
        // The pitch may be negative (rows stored bottom-up).
        const unsigned char* pRow = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        BYTE* pOut = pGlyph->coverage.data() + static_cast<size_t>(r) * bitmap.width;
        for (unsigned int c = 0; c < bitmap.width; ++c) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                pOut[c] = (pRow[c >> 3] & (0x80 >> (c & 7))) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256) {
                pOut[c] = pRow[c];
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays > 1) {
                pOut[c] = static_cast<BYTE>(pRow[c] * 255 / (bitmap.num_grays - 1));
            }
        }
    }
    return true;
}

int CPlFontRaster::Advance(uint32_t nCode, RenderKind eKind) const
{
    std::lock_guard<std::mutex> lock(Lock());
    FT_Face face = m_pImpl->face;
    FT_UInt nIndex = nCode == MISSING ? 0 : FT_Get_Char_Index(face, nCode);
    if (FT_Load_Glyph(face, nIndex, LoadFlags(eKind)) != 0) {
        return 0;
    }
    return Round26(face->glyph->advance.x);
}

std::vector<uint32_t> CPlFontRaster::Decode(UINT nCodePage, const char* pText, size_t nBytes)
{
    std::vector<uint32_t> codes;
    if (pText == nullptr || nBytes == 0) {
        return codes;
    }
    const char* pszSource = "CP1252";
    char szName[16];
    switch (nCodePage) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
        snprintf(szName, sizeof(szName), "CP%u", nCodePage);
        pszSource = szName;
        break;
    default:
        break;
    }
    iconv_t cd = iconv_open("UTF-32LE", pszSource);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        cd = iconv_open("UTF-32LE", "CP1252");
    }
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        codes.assign(nBytes, MISSING);
        return codes;
    }
    codes.reserve(nBytes);
    size_t i = 0;
    while (i < nBytes) {
        uint32_t nCode = MISSING;
        size_t nUsed = ConvertOne(cd, pText + i, nBytes - i, &nCode);
        if (nUsed == 0) {
            codes.push_back(MISSING);
            // A lead byte and its partner that fail together count as one missing character.
            nUsed = 1;
        } else {
            codes.push_back(nCode);
        }
        i += nUsed;
    }
    iconv_close(cd);
    return codes;
}

// Under LeakSanitizer: fontconfig loses a few hundred bytes while it parses its configuration
// files, once per process. It is not ours to free; every program that draws text would
// otherwise end with a leak report.
#if defined(__SANITIZE_ADDRESS__)
#define PLFONT_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define PLFONT_LSAN 1
#endif
#endif
#ifdef PLFONT_LSAN
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
// And without a report of the suppression at every exit.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
