// CVidTextureCache: the OpenGL path's decoded images kept as textures across frames.
//
// Every image of the OpenGL path (a mosaic block, a sprite frame, a bitmap block, an FX
// composition) is decoded into the staging buffer before it is drawn. Uploading it again every
// frame costs more than drawing it: a software OpenGL finishes the drawing that reads a texture
// before the texture may change. The cache keeps each decoded image as a texture of its own,
// keyed by the image's owner (the resource it was decoded from, or none), its size and its
// texels: an image whose texels are the same as a kept one's is drawn from that texture without
// an upload, whatever made the texels (palette, tint, lighting, frame, flags, wall polygons), and
// a kept texture is never shown for texels that differ, as the texels are compared in full.
//
// An image not kept yet is uploaded into fresh texture storage (a name of the cache's range,
// deleted and made again), so that no upload waits for drawing still reading an earlier image:
// the names rotate through the least recently used entries. The cache is bounded in entries and
// in texels; an owner keeps at most a few images of one size (an animated or moving image
// replaces its own least recently used one rather than everyone's). When a resource goes, its
// entries go too (ForgetOwner, any thread); everything goes with the display mode (Clear).
//
// Texture names: CACHE_TEXTURE_BASE and up, above every name the display mode, the tiles and the
// fonts use. Main (drawing) thread only, except ForgetOwner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "PlTypes.h"

class CVidTextureCache {
public:
    static constexpr DWORD CACHE_TEXTURE_BASE = 0x00100000;
    static constexpr size_t MAX_ENTRIES = 2048;
    // Texels of texture storage (each texture is a power of two on each side).
    static constexpr size_t MAX_TEXELS = size_t(8) << 20;
    // Images of one owner and size kept at once.
    static constexpr size_t MAX_VARIANTS = 8;

    static CVidTextureCache& Get();

    // Binds a texture holding the nWidth x nHeight texels at pTexels (rows packed, RGBA bytes),
    // uploading them when no kept texture holds them; *pnTextureWidth and *pnTextureHeight
    // receive the texture's size (texel coordinates divide by it). FALSE, with nothing bound,
    // for an empty or oversized image.
    BOOL Bind(const void* pOwner, const DWORD* pTexels, LONG nWidth, LONG nHeight, LONG* pnTextureWidth,
        LONG* pnTextureHeight);

    // The entries decoded from pOwner go (their textures at the next Bind or Clear). Any thread.
    void ForgetOwner(const void* pOwner);
    // Every entry and texture goes (the display mode goes, or the OpenGL context).
    void Clear();
    // Every entry goes without an OpenGL call: the context its textures belonged to is gone.
    void Forget();

    // What the cache did since the last Clear, for tests and measurements.
    struct SStats {
        size_t nHits = 0;
        size_t nUploads = 0;
        size_t nEntries = 0;
        size_t nTexels = 0;
    };
    SStats Stats();

private:
    struct SKey {
        const void* pOwner;
        LONG nWidth;
        LONG nHeight;
        uint64_t nHash;
        bool operator==(const SKey& o) const
        {
            return pOwner == o.pOwner && nWidth == o.nWidth && nHeight == o.nHeight && nHash == o.nHash;
        }
    };
    struct SKeyHash {
        size_t operator()(const SKey& k) const;
    };
    struct SEntry {
        SKey key;
        DWORD nName;
        LONG nTextureWidth;
        LONG nTextureHeight;
        std::vector<DWORD> aTexels; // the texels uploaded, compared in full on a hit
    };
    typedef std::list<SEntry> EntryList; // most recently used first

    CVidTextureCache() = default;
    static uint64_t HashTexels(const DWORD* pTexels, size_t nCount);
    // A free name: from the free list, a new one of the range, or the least recently used
    // entry's (that entry goes).
    DWORD TakeName();
    void DropEntry(EntryList::iterator it);
    void DeletePendingNames();
    // The owner's least recently used entry of that size when it has MAX_VARIANTS of them.
    EntryList::iterator CrowdedVariant(const void* pOwner, LONG nWidth, LONG nHeight);

    EntryList m_entries;
    std::unordered_map<SKey, EntryList::iterator, SKeyHash> m_index;
    std::vector<DWORD> m_aFreeNames;
    DWORD m_nNextName = CACHE_TEXTURE_BASE;
    size_t m_nTexels = 0;
    SStats m_stats;

    // ForgetOwner's requests from other threads, applied on the drawing thread, and the owners
    // that have entries (with their counts), which ForgetOwner reads.
    std::mutex m_mutex;
    std::vector<const void*> m_aForgotten;
    std::unordered_map<const void*, size_t> m_owners;
};
