// The font's OpenGL text: the registrations of font textures shared by every CVidFont of one BAM
// name, their layout and upload, textured strings and the glyph-by-glyph form (see the header).
//
// Layout: each texture is filled row by row, glyphs left to right on the row's baseline. A new
// row is opened only when its whole cell (base height above the baseline, font height in all)
// fits in the texture, so no glyph cell ever reaches past the texture's last row.
//
// Threads: everything here that touches the registrations runs under renderLock. OpenGL calls are
// made on the main thread only (the one that holds the context); a font loaded elsewhere keeps its
// texels in the registration until its first textured drawing on the main thread uploads them.
// Before a font texture is uploaded the current mode's deletion queue is emptied, so that a name
// queued by the registration that held the slot before cannot delete the new texels later.
#include "CVidFont.h"

#include <algorithm>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "gl/GLTable.h"
#include "win32/Thread.h"

struct FONT_REGISTRATION {
    DWORD nSerial = 0; // never reused
    CResRef cName;
    BOOL bLoaded = FALSE;
    INT nSlot = -1; // the slot held while loaded
    LONG nReferences = 1;
    LONG aTextures[CVIDFONTS_MAX_FONT_TEXTURES];
    // Last glyph held by texture i: 255 every remaining glyph, -1 none.
    INT aLastGlyph[CVIDFONTS_MAX_FONT_TEXTURES];
    SIZE texSize = { 0, 0 };
    LONG nFontHeight = 0;
    LONG nBaseHeight = 0;
    LONG nGlyphs = 0;
    std::vector<LONG> aWidths;
    std::vector<POINT> aPositions;
    // Texels built off the main thread, by texture; empty once uploaded.
    std::vector<std::vector<DWORD>> aPending;

    FONT_REGISTRATION()
    {
        std::fill(std::begin(aTextures), std::end(aTextures), -1);
        std::fill(std::begin(aLastGlyph), std::end(aLastGlyph), 255);
    }
};

namespace {

const LONG FONT_TEXTURE_SIZE = 256;
const int STAGING_WORDS = 256 * 256;

// The shared state of the font textures: the registration list, the slots and renderLock.
struct SFontTextures {
    CCriticalSection renderLock;
    std::list<std::unique_ptr<FONT_REGISTRATION>> lRegistrations;
    BYTE bFontSlotUsed[CVIDFONTS_MAX_FONTS] = {};
    DWORD nNextSerial = 1;
};

SFontTextures& Shared()
{
    static SFontTextures s_shared;
    return s_shared;
}

// Holds renderLock for its lifetime.
class CRenderLock {
public:
    CRenderLock()
    {
        if (!Shared().renderLock.Lock(INFINITE)) {
            AssertionFailed(__LINE__, __FILE__, "renderLock.Lock(INFINITE) != 0", nullptr);
        }
    }
    ~CRenderLock() { Shared().renderLock.Unlock(); }
    CRenderLock(const CRenderLock&) = delete;
    CRenderLock& operator=(const CRenderLock&) = delete;
};

BOOL OpenGLOutput()
{
    return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
}

BOOL DBCSOn()
{
    return g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled;
}

// Registering and releasing do nothing in 2D output and in double-byte mode.
BOOL TexturesInUse()
{
    return OpenGLOutput() && !DBCSOn();
}

// The thread that holds the OpenGL context.
BOOL OnMainThread()
{
    return g_pTessel != nullptr && GetCurrentThreadId() == g_pTessel->m_nMainThreadId;
}

FONT_REGISTRATION* FindBySerial(DWORD nSerial)
{
    if (nSerial == 0) {
        return nullptr;
    }
    for (const std::unique_ptr<FONT_REGISTRATION>& p : Shared().lRegistrations) {
        if (p->nSerial == nSerial) {
            return p.get();
        }
    }
    return nullptr;
}

FONT_REGISTRATION* FindByName(const CResRef& cName)
{
    for (const std::unique_ptr<FONT_REGISTRATION>& p : Shared().lRegistrations) {
        if (p->cName == cName) {
            return p.get();
        }
    }
    return nullptr;
}

int AllocateFontSlot()
{
    for (int i = 0; i < CVIDFONTS_MAX_FONTS; i++) {
        if (!Shared().bFontSlotUsed[i]) {
            Shared().bFontSlotUsed[i] = TRUE;
            return i;
        }
    }
    return -1;
}

void FreeFontSlot(int nSlot)
{
    if (nSlot >= 0 && nSlot < CVIDFONTS_MAX_FONTS) {
        Shared().bFontSlotUsed[nSlot] = FALSE;
    }
}

// Frees the slot of a loaded registration and queues its texture names for deletion with the
// current mode (nothing is queued without one). The slot is kept in the registration rather than
// worked out from texture 0's name: a font without glyphs gets no texture but holds a slot.
void ReleaseTextures(FONT_REGISTRATION& reg)
{
    if (!reg.bLoaded) {
        return;
    }
    FreeFontSlot(reg.nSlot);
    reg.nSlot = -1;
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    if (pMode != nullptr) {
        for (LONG nName : reg.aTextures) {
            if (nName != -1) {
                pMode->QueueTextureDeletion(static_cast<DWORD>(nName));
            }
        }
    }
    reg.aWidths.clear();
    reg.aPositions.clear();
    reg.aPending.clear();
    reg.bLoaded = FALSE;
}

// Empties the current mode's deletion queue before a font texture is uploaded (main thread).
void DeleteStaleTextureNames()
{
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    if (pMode != nullptr) {
        pMode->DeleteQueuedTextures();
    }
}

// Loads pPixels (size->cx x size->cy, 32 bits) into texture nName with nearest filtering.
void UploadFontTexture(const DWORD* pPixels, LONG nName, const SIZE& size)
{
    const GLuint nTexture = static_cast<GLuint>(nName);
    g_glTable.glDeleteTextures(1, &nTexture);
    CheckGLError(FALSE);
    g_glTable.glEnable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    g_pTessel->cVideo.m_nBoundTexture = nTexture;
    g_glTable.glBindTexture(GL_TEXTURE_2D, nTexture);
    CheckGLError(FALSE);
    g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    g_glTable.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(g_pTessel->cVideo.m_nTextureFormat), size.cx,
        size.cy, 0, GL_RGBA, GL_UNSIGNED_BYTE, pPixels);
    CheckGLError(FALSE);
}

// Uploads the texels a registration got off the main thread (main thread only).
void UploadPending(FONT_REGISTRATION& reg)
{
    if (reg.aPending.empty()) {
        return;
    }
    DeleteStaleTextureNames();
    for (size_t i = 0; i < reg.aPending.size() && i < CVIDFONTS_MAX_FONT_TEXTURES; i++) {
        if (reg.aTextures[i] != -1 && !reg.aPending[i].empty()) {
            UploadFontTexture(reg.aPending[i].data(), reg.aTextures[i], reg.texSize);
        }
    }
    reg.aPending.clear();
}

// Demands the BAM unless the caller holds it; FALSE (the failed demand given back) when it
// cannot be had.
BOOL DemandBam(CResCell* pRes, BOOL bDemanded)
{
    if (bDemanded) {
        return pRes != nullptr;
    }
    if (pRes == nullptr) {
        return FALSE;
    }
    if (pRes->Demand() == nullptr) {
        pRes->Release();
        return FALSE;
    }
    return TRUE;
}

BOOL Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BYTE Scale(BYTE nValue, BYTE nFactor)
{
    return static_cast<BYTE>((static_cast<unsigned>(nValue) * nFactor) / 256);
}

void WarnBadCharacter(const CString& sText, int nPosition)
{
    std::string sMessage = "The String ";
    sMessage.append(static_cast<LPCSTR>(sText), static_cast<size_t>(sText.GetLength()));
    sMessage += " has a bad character at position " + std::to_string(nPosition);
    WarningFailed(__LINE__, __FILE__, "FALSE", sMessage.c_str());
}

} // namespace

// ---- registrations ---------------------------------------------------------------------------------

int CVidFont::RegisterFont()
{
    if (!TexturesInUse()) {
        return 1;
    }
    CRenderLock lock;
    FONT_REGISTRATION* pReg = FindByName(GetResRef());
    if (pReg != nullptr) {
        pReg->nReferences++;
        m_nFontReg = pReg->nSerial;
        return 3;
    }
    std::unique_ptr<FONT_REGISTRATION> pNew(new (std::nothrow) FONT_REGISTRATION);
    if (pNew == nullptr) {
        m_nFontReg = 0;
        WarningFailed(__LINE__, __FILE__, "FALSE", "Could not allocate new font.");
        return 2;
    }
    pNew->nSerial = Shared().nNextSerial++;
    pNew->cName = GetResRef();
    m_nFontReg = pNew->nSerial;
    Shared().lRegistrations.push_back(std::move(pNew));
    return 1;
}

void CVidFont::UnregisterFont()
{
    if (!TexturesInUse()) {
        return;
    }
    CRenderLock lock;
    if (m_nFontReg == 0) {
        return;
    }
    // A registration emptied by ReleaseAllFontTextures is simply gone: its serial is never given
    // to another one.
    std::list<std::unique_ptr<FONT_REGISTRATION>>& lRegs = Shared().lRegistrations;
    auto it = std::find_if(lRegs.begin(), lRegs.end(),
        [this](const std::unique_ptr<FONT_REGISTRATION>& p) { return p->nSerial == m_nFontReg; });
    m_nFontReg = 0;
    if (it == lRegs.end()) {
        return;
    }
    FONT_REGISTRATION& reg = **it;
    reg.nReferences--;
    if (reg.nReferences <= 0) {
        ReleaseTextures(reg);
        lRegs.erase(it);
    }
}

BOOL CVidFont::LoadFont(BOOL bDemanded)
{
    if (!TexturesInUse()) {
        return TRUE;
    }
    CRenderLock lock;
    switch (RegisterFont()) {
    case 1:
        if (LoadFontTexture(bDemanded) != 1) {
            UnregisterFont();
            return FALSE;
        }
        return TRUE;
    case 3:
        // The textures are built when the font is first drawn.
        return TRUE;
    default:
        return FALSE;
    }
}

int CVidFont::AttachFontTexture(BOOL bDemanded)
{
    CRenderLock lock;
    FONT_REGISTRATION* pReg = FindByName(GetResRef());
    if (pReg == nullptr) {
        return 2;
    }
    m_nFontReg = pReg->nSerial;
    if (pReg->bLoaded || LoadFontTexture(bDemanded) == 1) {
        return 3;
    }
    m_nFontReg = 0;
    return 2;
}

void CVidFont::ReleaseAllFontTextures()
{
    if (!TexturesInUse()) {
        return;
    }
    CRenderLock lock;
    for (std::unique_ptr<FONT_REGISTRATION>& p : Shared().lRegistrations) {
        ReleaseTextures(*p);
    }
    Shared().lRegistrations.clear();
}

BOOL CVidFont::GetFontTextureSize(SIZE* pSize)
{
    pSize->cx = FONT_TEXTURE_SIZE;
    pSize->cy = FONT_TEXTURE_SIZE;
    return TRUE;
}

void CVidFont::BuildAlphaPalette()
{
    CVidImage::m_realizedPalette[0] = 0;
    for (DWORD i = 1; i < 256; i++) {
        CVidImage::m_realizedPalette[i] = (i << 24) | 0xFFFFFF;
    }
}

BOOL CVidFont::GetFontRegistration(const CResRef& cName, SFontRegistrationInfo* pInfo)
{
    CRenderLock lock;
    const FONT_REGISTRATION* pReg = FindByName(cName);
    if (pReg == nullptr || pInfo == nullptr) {
        return FALSE;
    }
    pInfo->cName = pReg->cName;
    pInfo->bLoaded = pReg->bLoaded;
    pInfo->nReferences = pReg->nReferences;
    std::copy(std::begin(pReg->aTextures), std::end(pReg->aTextures), pInfo->aTextures);
    std::copy(std::begin(pReg->aLastGlyph), std::end(pReg->aLastGlyph), pInfo->aLastGlyph);
    pInfo->nFontHeight = pReg->nFontHeight;
    pInfo->nBaseHeight = pReg->nBaseHeight;
    pInfo->nGlyphs = pReg->nGlyphs;
    pInfo->aWidths = pReg->aWidths;
    pInfo->aPositions = pReg->aPositions;
    pInfo->bUploadPending = pReg->aPending.empty() ? FALSE : TRUE;
    return TRUE;
}

INT CVidFont::GetNumFontRegistrations()
{
    CRenderLock lock;
    return static_cast<INT>(Shared().lRegistrations.size());
}

// ---- building the textures ----------------------------------------------------------------------

BOOL CVidFont::RenderGlyphToBuffer(DWORD* pPixels, LONG lPitch, int x, int y, const RECT& rClip)
{
    if (m_pFrame == nullptr && !GetFrame(TRUE)) {
        return FALSE;
    }
    CPoint centre(0, 0);
    GetCurrentCenterPoint(centre, TRUE);
    const POINT ptPos = { x, static_cast<LONG>(y) - centre.y };
    const POINT ptSource = { 0, 0 };
    const BOOL bResult = RenderDirect32(pPixels, lPitch, &ptPos, &rClip, nullptr, &ptSource, FALSE);
    m_pFrame = nullptr;
    return bResult;
}

int CVidFont::LoadFontTexture(BOOL bDemanded)
{
    CRenderLock lock;
    FONT_REGISTRATION* pReg = FindBySerial(m_nFontReg);
    if (pReg == nullptr) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Loading an unregistered font to a texture");
        return 2;
    }
    if (pReg->bLoaded) {
        return 1;
    }
    const int nSlot = AllocateFontSlot();
    if (nSlot == -1) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Fonts loaded exceed max fonts allowable");
        return 2;
    }
    CResCell* pRes = m_cResCell.GetRes();
    if (!DemandBam(pRes, bDemanded)) {
        FreeFontSlot(nSlot);
        WarningFailed(__LINE__, __FILE__, "FALSE", "Unknown font texture dimentions");
        return 2;
    }
    // The heights are read from sequences 0 and 1: a BAM without them is no font.
    if (GetNumberSequences(TRUE) < 2) {
        if (!bDemanded) {
            pRes->Release();
        }
        FreeFontSlot(nSlot);
        WarningFailed(__LINE__, __FILE__, "FALSE", "Unknown font texture dimentions");
        return 2;
    }
    FONT_REGISTRATION& reg = *pReg;

    SIZE texSize;
    GetFontTextureSize(&texSize);
    const BOOL bDoubleSize = m_bDoubleSize;
    m_bDoubleSize = FALSE;
    reg.texSize = texSize;
    reg.nFontHeight = GetFontHeight(TRUE);
    reg.nBaseHeight = GetBaseHeight(TRUE);
    reg.nGlyphs = GetNumberSequences(TRUE);
    reg.aWidths.assign(static_cast<size_t>(reg.nGlyphs), 0);
    reg.aPositions.assign(static_cast<size_t>(reg.nGlyphs), POINT { 0, 0 });
    reg.aPending.clear();

    // The owner's colours make the glyph's index its opacity (the colour comes from the vertex);
    // otherwise the BAM's own colours.
    if (m_bPaletteSet) {
        BuildAlphaPalette();
    } else if (pRes->GetPalette() != nullptr) {
        m_cPalette.SetPalette(const_cast<RGBQUAD*>(pRes->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
        m_cPalette.Realize(CVidImage::m_realizedPalette, 32, 0, nullptr, 255, FALSE);
    }

    const BOOL bUploadNow = OnMainThread();
    if (bUploadNow) {
        DeleteStaleTextureNames();
    }
    std::vector<DWORD> aBuffer;
    const LONG W = texSize.cx;
    const LONG H = texSize.cy;
    const LONG nBase = reg.nBaseHeight;
    const LONG nLine = reg.nFontHeight;
    const RECT rTexture = { 0, 0, W, H };
    LONG g = 0;
    int i = 0;
    for (; i < CVIDFONTS_MAX_FONT_TEXTURES && g < reg.nGlyphs; i++) {
        reg.aTextures[i] = CVIDFONTS_TEXTURE_BASE + CVIDFONTS_MAX_FONT_TEXTURES * nSlot + i;
        aBuffer.assign(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
        LONG x = 0;
        LONG y = nBase;
        while (g < reg.nGlyphs) {
            SetSequence(static_cast<WORD>(g));
            SetFrame(0);
            CSize size(0, 0);
            GetCurrentFrameSize(size, TRUE);
            const LONG w = size.cx;
            if (x + w > W) {
                x = 0;
                y += nLine;
                if (y - nBase + nLine > H) {
                    // Texture full: glyph g starts the next one.
                    reg.aLastGlyph[i] = static_cast<INT>(g - 1);
                    break;
                }
            }
            reg.aWidths[static_cast<size_t>(g)] = w;
            reg.aPositions[static_cast<size_t>(g)] = POINT { x, y - nBase };
            RenderGlyphToBuffer(aBuffer.data(), W * 4, static_cast<int>(x), static_cast<int>(y), rTexture);
            x += w;
            g++;
        }
        if (x - 1 >= W) {
            WarningFailed(
                __LINE__, __FILE__, "(x-1) < pFontReg->texSize.cx", "Font Texture not large enough");
        }
        if (bUploadNow) {
            UploadFontTexture(aBuffer.data(), reg.aTextures[i], texSize);
        } else {
            reg.aPending.resize(static_cast<size_t>(i) + 1);
            reg.aPending[static_cast<size_t>(i)].swap(aBuffer);
        }
    }
    if (g < reg.nGlyphs) {
        // The glyphs that found no texture keep width 0 and draw nothing.
        WarningFailed(__LINE__, __FILE__, "cnt<CVIDFONTS_MAX_FONT_TEXTURES", "Font Texture not large enough");
    }

    if (!bDemanded) {
        pRes->Release();
    }
    reg.bLoaded = TRUE;
    reg.nSlot = nSlot;
    m_bDoubleSize = bDoubleSize;
    return 1;
}

// ---- drawing --------------------------------------------------------------------------------------

void CVidFont::DrawTexturedString(
    const CString& sText, int x, int y, const FONT_REGISTRATION& reg, const RECT& rClip)
{
    const LONG nTop = static_cast<LONG>(y) - reg.nBaseHeight;
    const LONG nHeight = reg.nFontHeight;
    if (rClip.bottom < nTop || nTop + nHeight < rClip.top) {
        return;
    }
    const float fWidth = static_cast<float>(reg.texSize.cx);
    const float fHeight = static_cast<float>(reg.texSize.cy);
    const int nLength = sText.GetLength();
    auto bad = [&reg](BYTE c) { return c == 0 || static_cast<LONG>(c) - 1 >= reg.nGlyphs; };

    // Characters wholly left of the clip are skipped by width.
    LONG nX = x;
    int i = 0;
    for (; i < nLength; i++) {
        const BYTE c = static_cast<BYTE>(sText[i]);
        if (bad(c)) {
            WarnBadCharacter(sText, i);
            continue;
        }
        const LONG w = reg.aWidths[static_cast<size_t>(c - 1)];
        if (nX + w >= rClip.left) {
            break;
        }
        nX += w;
    }

    LONG nBound = -1;
    for (; i < nLength && nX < rClip.right; i++) {
        const BYTE c = static_cast<BYTE>(sText[i]);
        if (bad(c)) {
            WarnBadCharacter(sText, i);
            continue;
        }
        const int nIndex = c - 1;
        const LONG w = reg.aWidths[static_cast<size_t>(nIndex)];
        const POINT pt = reg.aPositions[static_cast<size_t>(nIndex)];
        LONG nTexture = -1;
        for (int t = 0; t < CVIDFONTS_MAX_FONT_TEXTURES; t++) {
            if (reg.aTextures[t] != -1 && reg.aLastGlyph[t] >= nIndex) {
                nTexture = reg.aTextures[t];
                break;
            }
        }
        if (nTexture == -1) {
            // A glyph that found no texture when the font was loaded.
            nX += w;
            continue;
        }
        LONG x0, x1, y0, y1;
        LONG s0, s1, t0, t1; // in texels
        if (nX < rClip.left) {
            x0 = rClip.left;
            s0 = pt.x + (rClip.left - nX);
        } else {
            x0 = nX;
            s0 = pt.x;
        }
        if (nX + w > rClip.right) {
            x1 = rClip.right;
            s1 = pt.x + w - (nX + w - rClip.right);
        } else {
            x1 = nX + w;
            s1 = pt.x + w;
        }
        if (nTop < rClip.top) {
            y0 = rClip.top;
            t0 = pt.y + (rClip.top - nTop);
        } else {
            y0 = nTop;
            t0 = pt.y;
        }
        if (nTop + nHeight > rClip.bottom) {
            y1 = rClip.bottom;
            t1 = pt.y + nHeight - (nTop + nHeight - rClip.bottom);
        } else {
            y1 = nTop + nHeight;
            t1 = pt.y + nHeight;
        }
        if (nTexture != nBound) {
            nBound = nTexture;
            g_pTessel->cVideo.m_nBoundTexture = static_cast<DWORD>(nTexture);
            g_glTable.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nTexture));
            CheckGLError(FALSE);
        }
        const float fs0 = static_cast<float>(s0) / fWidth;
        const float fs1 = static_cast<float>(s1) / fWidth;
        const float ft0 = static_cast<float>(t0) / fHeight;
        const float ft1 = static_cast<float>(t1) / fHeight;
        const float fx0 = static_cast<float>(x0) + 0.2f;
        const float fx1 = static_cast<float>(x1) + 0.2f;
        const float fy0 = static_cast<float>(y0) + 0.2f;
        const float fy1 = static_cast<float>(y1) + 0.2f;
        g_glTable.glBegin(GL_TRIANGLE_STRIP);
        g_glTable.glTexCoord2f(fs0, ft0);
        g_glTable.glVertex3f(fx0, fy0, 0.0f);
        g_glTable.glTexCoord2f(fs0, ft1);
        g_glTable.glVertex3f(fx0, fy1, 0.0f);
        g_glTable.glTexCoord2f(fs1, ft0);
        g_glTable.glVertex3f(fx1, fy0, 0.0f);
        g_glTable.glTexCoord2f(fs1, ft1);
        g_glTable.glVertex3f(fx1, fy1, 0.0f);
        g_glTable.glEnd();
        CheckGLError(FALSE);
        nX += w;
    }
}

int CVidFont::Render3d(const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded)
{
    // Only the main thread holds the context: OpenGL calls elsewhere would draw nothing.
    if (!OpenGLOutput() || rClip == nullptr || !OnMainThread()) {
        return 0;
    }
    CRenderLock lock;
    // Drawing never changes which registration the font holds: an attach only borrows one.
    const DWORD nHeld = m_nFontReg;
    FONT_REGISTRATION* pReg = nullptr;
    if (!m_bDoubleSize && !DBCSOn() && AttachFontTexture(bDemanded) == 3) {
        pReg = FindBySerial(m_nFontReg);
    }
    if (pReg == nullptr) {
        m_nFontReg = nHeld;
        return RenderGlyphs3d(sText, x, y, rClip, dwFlags, bDemanded);
    }
    UploadPending(*pReg);

    g_glTable.glEnable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    if (m_bPaletteSet || (dwFlags & CVIDPALETTE_TINT)) {
        g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
        CheckGLError(FALSE);
        COLORREF rgb = 0xFFFFFF;
        if (m_bPaletteSet) {
            CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
            rgb = pMode != nullptr ? pMode->ApplyBrightnessContrast(m_rgbForeground) : m_rgbForeground;
        }
        if (dwFlags & CVIDPALETTE_TINT) {
            const COLORREF rgbTint = GetTintColor();
            rgb = RGB(Scale(GetRValue(rgb), GetRValue(rgbTint)), Scale(GetGValue(rgb), GetGValue(rgbTint)),
                Scale(GetBValue(rgb), GetBValue(rgbTint)));
        }
        g_glTable.glColor4f(static_cast<float>(GetRValue(rgb)) / 255.0f,
            static_cast<float>(GetGValue(rgb)) / 255.0f, static_cast<float>(GetBValue(rgb)) / 255.0f, 1.0f);
        CheckGLError(FALSE);
    } else {
        g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE));
        CheckGLError(FALSE);
    }
    g_glTable.glEnable(GL_BLEND);
    CheckGLError(FALSE);
    g_glTable.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CheckGLError(FALSE);
    DrawTexturedString(sText, x, y, *pReg, *rClip);
    g_glTable.glDisable(GL_BLEND);
    CheckGLError(FALSE);
    m_nFontReg = nHeld;
    return 1;
}

BOOL CVidFont::RenderGlyphs3d(
    const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded)
{
    if (rClip == nullptr || g_pTessel == nullptr) {
        return FALSE;
    }
    CResCell* pRes = m_cResCell.GetRes();
    if (!DemandBam(pRes, bDemanded)) {
        return FALSE;
    }
    if (m_bPaletteSet) {
        if (m_cPalette.m_nEntries <= 0 || m_rgbForeground != m_rgbPaletteForeground
            || m_rgbBackground != m_rgbPaletteBackground) {
            BuildPalette(m_rgbForeground, m_rgbBackground);
        }
    } else {
        if (pRes->GetPalette() == nullptr) {
            if (!bDemanded) {
                pRes->Release();
            }
            return FALSE;
        }
        m_cPalette.SetPalette(const_cast<RGBQUAD*>(pRes->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
    }
    m_cPalette.Realize(CVidImage::m_realizedPalette, g_pTessel->cVideo.GetBitsPerPixels(),
        dwFlags | CVIDIMG_TRANSPARENT, this, 255, FALSE);

    const BOOL bDBCS = DBCSOn();
    const BOOL bWholeRows = g_pTessel->cVideo.m_bBackwardsCompatible3d;
    const int nLength = sText.GetLength();
    LONG nX = x;
    for (int i = 0; i < nLength;) {
        i += SelectGlyph(sText, i, bDBCS);
        CSize size(0, 0);
        CPoint centre(0, 0);
        if (!GetCurrentFrameSize(size, TRUE) || !GetCurrentCenterPoint(centre, TRUE)) {
            continue;
        }
        RECT rBox;
        rBox.left = nX;
        rBox.top = static_cast<LONG>(y) - centre.y;
        rBox.right = nX + size.cx;
        rBox.bottom = rBox.top + size.cy;
        if (Meets(rBox, *rClip)) {
            // Each glyph is staged alone: the staging buffer is cleared for its rows (whole rows of
            // 256 texels for drivers that need the full width).
            const LONG nWords = (bWholeRows ? 256 : size.cx) * size.cy;
            CVidMode::ClearPixelBuffer(
                CVidMode::GetFXStagingBuffer(), static_cast<INT>(std::min<LONG>(nWords, STAGING_WORDS)));
            RenderBlocks3d(static_cast<INT>(nX + centre.x), y, *rClip, TRUE, dwFlags | CVIDIMG_TRANSPARENT);
        }
        nX += size.cx;
    }

    if (!bDemanded) {
        pRes->Release();
    }
    return TRUE;
}

BOOL CVidFont::RenderFX3d(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
    DWORD dwFlags, BOOL bDemanded)
{
    if (!OpenGLOutput() || !OnMainThread()) {
        return FALSE;
    }
    g_glTable.glEnable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    g_pTessel->cVideo.m_nBoundTexture = 2;
    g_glTable.glBindTexture(GL_TEXTURE_2D, 2);
    CheckGLError(FALSE);
    g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    CheckGLError(FALSE);
    const BOOL bResult = Render(sText, pSurface, lPitch, x, y, rClip, dwFlags, bDemanded);
    // The colours are in the texels already: the vertex colour of images is opaque white.
    g_glTable.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    CheckGLError(FALSE);
    return bResult;
}
