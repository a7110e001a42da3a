// The texture cache on the recording table: texels drawn again come from the texture they were
// uploaded into, other texels (one texel, another owner, another size) get a fresh texture; the
// bounds (an owner's variants of one size, the entries, the texels) evict the least recently used
// entry and its name is made fresh before reuse; a resource's entries go when it goes, whichever
// thread says so.
#include "CVidTextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RecordingGL.h"
#include "gl/GLTypes.h"

namespace {

const DWORD BASE = CVidTextureCache::CACHE_TEXTURE_BASE;

class CVidTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Cache().Clear(); }
    void TearDown() override
    {
        Cache().Clear();
        m_gl.reset();
    }

    static CVidTextureCache& Cache() { return CVidTextureCache::Get(); }

    // Binds nWidth x nHeight texels of value dwValue (texel 0 dwFirst); answers the name bound
    // (0 when nothing was), the calls recorded and the texture's size.
    DWORD Bind(const void* pOwner, LONG nWidth, LONG nHeight, DWORD dwValue, DWORD dwFirst,
        LONG* pnW = nullptr, LONG* pnH = nullptr)
    {
        std::vector<DWORD> aTexels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), dwValue);
        aTexels[0] = dwFirst;
        LONG nW = 0;
        LONG nH = 0;
        m_gl->Clear();
        if (!Cache().Bind(pOwner, aTexels.data(), nWidth, nHeight, &nW, &nH)) {
            return 0;
        }
        if (pnW != nullptr) {
            *pnW = nW;
        }
        if (pnH != nullptr) {
            *pnH = nH;
        }
        const std::vector<SGLCall> aBinds = m_gl->CallsOf("glBindTexture");
        return aBinds.empty() ? 0 : static_cast<DWORD>(aBinds.back().aArgs[1]);
    }

    size_t Uploads() const { return m_gl->Count("glTexSubImage2D"); }
    std::vector<GLuint> Deleted() const
    {
        std::vector<GLuint> a;
        for (const SGLCall& c : m_gl->CallsOf("glDeleteTextures")) {
            a.insert(a.end(), c.aNames.begin(), c.aNames.end());
        }
        return a;
    }

    std::unique_ptr<RecordingGL> m_gl = std::make_unique<RecordingGL>();
};

TEST_F(CVidTextureCacheTest, TexelsDrawnAgainComeFromTheirTextureAndOthersGetAFreshOne)
{
    const int a = 0;
    const int b = 0;
    // Each step binds an image; what it should get: a new upload into the name given, or the
    // name of an earlier step without an upload.
    struct Step {
        const char* szWhat;
        const void* pOwner;
        LONG nWidth, nHeight;
        DWORD dwValue, dwFirst;
        bool bUpload;
        DWORD nName;
    };
    const Step steps[] = {
        { "first image", &a, 60, 40, 0xFF112233, 0xFF112233, true, BASE },
        { "the same texels", &a, 60, 40, 0xFF112233, 0xFF112233, false, BASE },
        { "one texel differs", &a, 60, 40, 0xFF112233, 0xFF112234, true, BASE + 1 },
        { "the first again", &a, 60, 40, 0xFF112233, 0xFF112233, false, BASE },
        { "another owner", &b, 60, 40, 0xFF112233, 0xFF112233, true, BASE + 2 },
        { "no owner", nullptr, 60, 40, 0xFF112233, 0xFF112233, true, BASE + 3 },
        { "no owner again", nullptr, 60, 40, 0xFF112233, 0xFF112233, false, BASE + 3 },
        { "the same words at another width", &a, 40, 60, 0xFF112233, 0xFF112233, true, BASE + 4 },
        { "the second again", &a, 60, 40, 0xFF112233, 0xFF112234, false, BASE + 1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.szWhat);
        LONG nW = 0;
        LONG nH = 0;
        EXPECT_EQ(
            Bind(step.pOwner, step.nWidth, step.nHeight, step.dwValue, step.dwFirst, &nW, &nH), step.nName);
        EXPECT_EQ(Uploads(), step.bUpload ? 1u : 0u);
        EXPECT_EQ(nW, 64); // powers of two at least the image's sides
        EXPECT_EQ(nH, 64);
        if (step.bUpload) {
            // Fresh storage of the texture's size, then the texels at their own size.
            const std::vector<SGLCall> aImages = m_gl->CallsOf("glTexImage2D");
            ASSERT_EQ(aImages.size(), 1u);
            EXPECT_EQ(aImages[0].aArgs[3], 64);
            EXPECT_EQ(aImages[0].aArgs[4], 64);
            const SGLCall upload = m_gl->CallsOf("glTexSubImage2D")[0];
            EXPECT_EQ(upload.aArgs[4], step.nWidth);
            EXPECT_EQ(upload.aArgs[5], step.nHeight);
            ASSERT_EQ(upload.aData.size(), static_cast<size_t>(step.nWidth * step.nHeight * 4));
            DWORD dwFirst = 0;
            std::memcpy(&dwFirst, upload.aData.data(), 4);
            EXPECT_EQ(dwFirst, step.dwFirst);
        }
    }
    EXPECT_EQ(Cache().Stats().nHits, 4u);
    EXPECT_EQ(Cache().Stats().nUploads, 5u);

    // Empty and oversized images are not the cache's.
    for (const SIZE size : { SIZE { 0, 10 }, SIZE { 10, 0 }, SIZE { 257, 10 }, SIZE { 10, 257 } }) {
        std::vector<DWORD> aTexels(
            static_cast<size_t>(std::max<LONG>(size.cx, 1) * std::max<LONG>(size.cy, 1)));
        LONG nW = 0;
        LONG nH = 0;
        EXPECT_FALSE(Cache().Bind(&a, aTexels.data(), size.cx, size.cy, &nW, &nH));
    }
}

// The bounds: an owner's ninth image of one size replaces its own least recently used one; the
// entry bound and the texel bound evict the least recently used of all. A name given up is
// deleted before it is bound again, so its storage is fresh.
TEST_F(CVidTextureCacheTest, BoundsEvictTheLeastRecentlyUsedAndItsNameComesBackFresh)
{
    const int owner = 0;
    const int other = 0;
    ASSERT_EQ(Bind(&other, 8, 8, 0xFF000000, 0xFF000000), BASE);
    for (DWORD i = 0; i < CVidTextureCache::MAX_VARIANTS; i++) {
        ASSERT_EQ(Bind(&owner, 8, 8, 0xFF000000, i), BASE + 1 + i);
    }
    // Variant 0 is made the most recent: variant 1 is the one to go.
    ASSERT_EQ(Bind(&owner, 8, 8, 0xFF000000, 0), BASE + 1);
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_EQ(Bind(&owner, 8, 8, 0xFF000000, 100), BASE + 2);
    EXPECT_EQ(Deleted(), std::vector<GLuint>({ BASE + 2 }));
    EXPECT_EQ(Uploads(), 1u);
    // The other owner's image and the owner's variants of another size stayed.
    EXPECT_EQ(Bind(&other, 8, 8, 0xFF000000, 0xFF000000), BASE);
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_EQ(Bind(&owner, 8, 8, 0xFF000000, 1), BASE + 3); // variant 2 was the oldest now
    EXPECT_EQ(Deleted(), std::vector<GLuint>({ BASE + 3 }));

    // The entry bound: images of no owner until the cache is full; the next evicts the oldest.
    Cache().Clear();
    for (DWORD i = 0; i < CVidTextureCache::MAX_ENTRIES; i++) {
        ASSERT_EQ(Bind(nullptr, 1, 1, 0, i), BASE + i);
    }
    EXPECT_EQ(Bind(nullptr, 1, 1, 0, 0), BASE);
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_EQ(Bind(nullptr, 1, 1, 0, 0xFFFFFFFF), BASE + 1);
    EXPECT_EQ(Deleted(), std::vector<GLuint>({ BASE + 1 }));
    EXPECT_EQ(Cache().Stats().nEntries, CVidTextureCache::MAX_ENTRIES);

    // The texel bound: 256 x 256 images of no owner fill it; the next evicts the oldest.
    Cache().Clear();
    const size_t nFull = CVidTextureCache::MAX_TEXELS / (256 * 256);
    for (size_t i = 0; i < nFull; i++) {
        ASSERT_EQ(Bind(nullptr, 256, 256, 0, static_cast<DWORD>(i)), BASE + i);
    }
    EXPECT_EQ(Cache().Stats().nTexels, CVidTextureCache::MAX_TEXELS);
    EXPECT_EQ(Bind(nullptr, 200, 130, 0, 0), BASE);
    EXPECT_EQ(Deleted(), std::vector<GLuint>({ BASE }));
    EXPECT_EQ(Cache().Stats().nTexels, CVidTextureCache::MAX_TEXELS);
    EXPECT_EQ(Bind(nullptr, 1, 1, 0, 0), BASE + 1);
    EXPECT_EQ(Deleted(), std::vector<GLuint>({ BASE + 1 }));
}

// A resource that goes takes its entries with it: noted on any thread, the textures deleted on the
// drawing thread at the next bind; owners without entries are not noted at all.
TEST_F(CVidTextureCacheTest, AnOwnerThatGoesOnAnotherThreadTakesItsTexturesAtTheNextBind)
{
    const int gone = 0;
    const int kept = 0;
    const int never = 0;
    ASSERT_EQ(Bind(&gone, 4, 4, 1, 1), BASE);
    ASSERT_EQ(Bind(&gone, 4, 4, 2, 2), BASE + 1);
    ASSERT_EQ(Bind(&kept, 4, 4, 1, 1), BASE + 2);
    std::thread([&] {
        Cache().ForgetOwner(&gone);
        Cache().ForgetOwner(&never);
    }).join();
    // The forgotten texels come back as new uploads; the names deleted first are reused.
    EXPECT_EQ(Bind(&kept, 4, 4, 1, 1), BASE + 2);
    std::vector<GLuint> aDeleted = Deleted();
    std::sort(aDeleted.begin(), aDeleted.end());
    EXPECT_EQ(aDeleted, std::vector<GLuint>({ BASE, BASE + 1 }));
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_NE(Bind(&gone, 4, 4, 1, 1), 0u);
    EXPECT_EQ(Uploads(), 1u);
    EXPECT_EQ(Cache().Stats().nEntries, 2u);
}

} // namespace
