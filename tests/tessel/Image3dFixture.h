// Image3dFixture: the shared set-up of the OpenGL image tests (recording table, no display).
//
// The display comes up on mode 0 at 32 bits as the drawing tests bring it up; then the video
// object is switched to the OpenGL path (m_b3dAccelerated) and a RecordingGL records every call.
// The realized palette starts as a pattern of distinct opaque values, so that texels can be told
// apart whatever the realize writes; tests compare uploads with the table as it stands after the
// call.
//
// Calls are compared as text: "name(arg, arg, ...)" with each argument printed exactly
// (%.17g), so float arguments match only when the code formed the same float.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "CVidTextureCache.h"
#include "RecordingGL.h"
#include "gl/GLTypes.h"

namespace image3d {

inline std::string Arg(double d)
{
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%.17g", d);
    return sz;
}

inline std::string Text(const SGLCall& call)
{
    std::string s = call.sName + "(";
    for (size_t i = 0; i < call.aArgs.size(); i++) {
        s += (i > 0 ? ", " : "") + Arg(call.aArgs[i]);
    }
    return s + ")";
}

inline std::vector<std::string> Texts(const std::vector<SGLCall>& aCalls)
{
    std::vector<std::string> a;
    for (const SGLCall& c : aCalls) {
        a.push_back(Text(c));
    }
    return a;
}

inline double Address(const void* p)
{
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

// The texture cache's first name, and the side of the texture it keeps an image of n texels in.
const DWORD CACHE = CVidTextureCache::CACHE_TEXTURE_BASE;
inline int Pow2(int n)
{
    int p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}
// Texel coordinate of texel n in a texture kept for an image nSide texels long on that axis.
inline float TexIn(int n, int nSide)
{
    return static_cast<float>(n) / static_cast<float>(Pow2(nSide));
}

// An expected call sequence.
class Seq {
public:
    Seq& Call(const std::string& sName, std::vector<double> aArgs = {})
    {
        SGLCall c;
        c.sName = sName;
        c.aArgs = std::move(aArgs);
        m_a.push_back(Text(c));
        return *this;
    }
    // The textured strip of the image quads: each vertex at (x + 0.2, y + 0.2, 0).
    Seq& Strip(float s0, float t0, float s1, float t1, float x0, float y0, float x1, float y1)
    {
        const float ax0 = x0 + 0.2f, ay0 = y0 + 0.2f, ax1 = x1 + 0.2f, ay1 = y1 + 0.2f;
        Call("glBegin", { GL_TRIANGLE_STRIP });
        Call("glTexCoord2f", { s0, t0 }).Call("glVertex3f", { ax0, ay0, 0 });
        Call("glTexCoord2f", { s0, t1 }).Call("glVertex3f", { ax0, ay1, 0 });
        Call("glTexCoord2f", { s1, t0 }).Call("glVertex3f", { ax1, ay0, 0 });
        Call("glTexCoord2f", { s1, t1 }).Call("glVertex3f", { ax1, ay1, 0 });
        return Call("glEnd");
    }
    Seq& SubImage(double w, double h)
    {
        return Call("glTexSubImage2D",
            { GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                Address(CVidMode::GetFXStagingBuffer()) });
    }
    // The texture cache's upload of a w x h image into texture nName: fresh storage of the
    // powers of two, then the texels from the staging buffer.
    Seq& Upload(double nName, int w, int h)
    {
        BindNearest(nName);
        Call("glTexImage2D",
            { GL_TEXTURE_2D, 0, GL_RGBA, static_cast<double>(Pow2(w)), static_cast<double>(Pow2(h)), 0,
                GL_RGBA, GL_UNSIGNED_BYTE, 0 });
        return SubImage(w, h);
    }
    Seq& FullImage()
    {
        return Call("glTexImage2D",
            { GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                Address(CVidMode::GetFXStagingBuffer()) });
    }
    Seq& Blend(double src, double dst)
    {
        return Call("glEnable", { GL_BLEND }).Call("glBlendFunc", { src, dst });
    }
    Seq& BindNearest(double nName)
    {
        Call("glEnable", { GL_TEXTURE_2D }).Call("glBindTexture", { GL_TEXTURE_2D, nName });
        Call("glTexParameterf", { GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST });
        return Call("glTexParameterf", { GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST });
    }
    Seq& Modulate() { return Call("glTexEnvf", { GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE }); }
    Seq& White() { return Call("glColor4f", { 1, 1, 1, 1 }); }
    const std::vector<std::string>& Get() const { return m_a; }

private:
    std::vector<std::string> m_a;
};

// The calls of aCalls from the first of name sFirst on (all of them when sFirst is empty).
inline std::vector<std::string> From(const std::vector<SGLCall>& aCalls, const std::string& sFirst)
{
    std::vector<std::string> a = Texts(aCalls);
    for (size_t i = 0; i < aCalls.size(); i++) {
        if (aCalls[i].sName == sFirst) {
            return std::vector<std::string>(a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
        }
    }
    return {};
}

// The texels of one upload as 32-bit words (R, G, B, A bytes little-endian).
inline std::vector<DWORD> Words(const SGLCall& call)
{
    std::vector<DWORD> a(call.aData.size() / 4);
    if (!a.empty()) {
        std::memcpy(a.data(), call.aData.data(), a.size() * 4);
    }
    return a;
}

} // namespace image3d

class Image3dFixture : public CSpriteFixture {
protected:
    void Activate3d(BOOL bBackwardsCompatible = FALSE)
    {
        Activate(EVidFormat::BPP32);
        CVideo& video = Tessel().cVideo;
        video.m_b3dAccelerated = TRUE;
        video.m_bBackwardsCompatible3d = bBackwardsCompatible;
        video.m_nTextureFormat = GL_RGBA;
        FillPalettePattern();
        CVidTextureCache::Get().Forget();
        m_pGL = std::make_unique<RecordingGL>();
    }

    void TearDown() override
    {
        CVidTextureCache::Get().Forget();
        m_pGL.reset();
        if (m_pTessel != nullptr) {
            Tessel().cVideo.m_b3dAccelerated = FALSE;
            Tessel().cVideo.m_bBackwardsCompatible3d = FALSE;
        }
        CSpriteFixture::TearDown();
    }

    // Entry n: opaque and distinct (alpha 0xFF, colour bytes from n).
    static void FillPalettePattern()
    {
        for (DWORD n = 0; n < 256; n++) {
            CVidImage::m_realizedPalette[n] = 0xFF000000 | (n * 0x00010305u + 0x00204060u);
        }
    }

    // Fills the staging buffer with one word.
    static void FillStaging(DWORD dwValue)
    {
        DWORD* p = CVidMode::GetFXStagingBuffer();
        for (int n = 0; n < 256 * 256; n++) {
            p[n] = dwValue;
        }
    }

    RecordingGL& GL() { return *m_pGL; }

    std::unique_ptr<RecordingGL> m_pGL;
};
