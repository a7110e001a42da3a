// CVidTextureCache (see the header).
#include "CVidTextureCache.h"

#include <algorithm>
#include <cstring>

#include "CVidMode.h"
#include "Video3d.h"
#include "gl/GLTable.h"

namespace {

// Bind turns away anything wider or taller, and since 256 is itself a power of two, no texture
// made here is larger than 256 by 256.
const LONG MAX_EDGE = 256;

// Doubles from 1 until n is reached: 1 stays 1, 60 gives 64, 100 gives 128 and 256 stays 256. Bind
// passes only 1 to MAX_EDGE, so the shift cannot overflow.
LONG PowerOfTwoAtLeast(LONG n)
{
    LONG p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

void DeleteTextureName(DWORD nName)
{
    if (g_glTable.glDeleteTextures == nullptr) {
        return; // no OpenGL loaded: nothing was made
    }
    // glDeleteTextures reads an array of GLuint, so the name is copied into one whose address can
    // be passed.
    const GLuint name = nName;
    g_glTable.glDeleteTextures(1, &name);
    CheckGLError(FALSE);
}

} // namespace

size_t CVidTextureCache::SKeyHash::operator()(const SKey& k) const
{
    uint64_t h = k.nHash ^ (reinterpret_cast<uintptr_t>(k.pOwner) * 0x9E3779B97F4A7C15ull);
    // Width goes in the upper half and height in the lower. The casts through uint32_t keep a sign
    // extension of the height out of the width's half.
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.nWidth)) << 32) | static_cast<uint32_t>(k.nHeight);
    h ^= h >> 29;
    return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull);
}

// Made on the first call and held by a plain static pointer, which has no destructor: the cache
// stays usable while other static objects are destroyed at exit.
CVidTextureCache& CVidTextureCache::Get()
{
    static CVidTextureCache* s_pCache = new CVidTextureCache;
    return *s_pCache;
}

uint64_t CVidTextureCache::HashTexels(const DWORD* pTexels, size_t nCount)
{
    // Four lanes of 64 bits, each a multiply-and-rotate over its share of the texels: fast enough
    // to cost less than the decoding before it. Equal hashes are still compared in full.
    const uint64_t K = 0x9E3779B97F4A7C15ull;
    // Different seeds here, and different factors where the lanes are joined, make the result
    // depend on which lane a value was in.
    uint64_t a[4] = { 1, 2, 3, 4 };
    const BYTE* p = reinterpret_cast<const BYTE*>(pTexels);
    const size_t nBytes = nCount * 4;
    size_t i = 0;
    for (; i + 32 <= nBytes; i += 32) {
        for (int l = 0; l < 4; l++) {
            uint64_t v;
            std::memcpy(&v, p + i + static_cast<size_t>(l) * 8, sizeof(v));
            a[l] = (a[l] ^ v) * K;
            a[l] ^= a[l] >> 31;
        }
    }
    uint64_t h = a[0] ^ (a[1] * 3) ^ (a[2] * 5) ^ (a[3] * 7) ^ nBytes;
    // Takes the texels left over after the 32-byte blocks: 10 texels are 40 bytes, one block and
    // then two single texels.
    for (; i + 4 <= nBytes; i += 4) {
        uint32_t v;
        std::memcpy(&v, p + i, sizeof(v));
        h = (h ^ v) * K;
        h ^= h >> 31;
    }
    return h;
}

// Takes m_mutex itself for an entry with an owner, so the caller must not hold it. The iterator is
// dead afterwards, and the name is back in m_aFreeNames.
void CVidTextureCache::DropEntry(EntryList::iterator it)
{
    DeleteTextureName(it->nName);
    m_aFreeNames.push_back(it->nName);
    m_nTexels -= static_cast<size_t>(it->nTextureWidth) * static_cast<size_t>(it->nTextureHeight);
    if (it->key.pOwner != nullptr) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto owner = m_owners.find(it->key.pOwner);
        // m_owners counts the entries of each owner. At zero the owner leaves the map, and
        // ForgetOwner then has nothing to note for it.
        if (owner != m_owners.end() && --owner->second == 0) {
            m_owners.erase(owner);
        }
    }
    // The key is read from the list node, so the index entry has to go before the node does.
    m_index.erase(it->key);
    m_entries.erase(it);
}

// Names given back are used first, then fresh numbers counted up from CACHE_TEXTURE_BASE, at most
// MAX_ENTRIES of them.
DWORD CVidTextureCache::TakeName()
{
    if (!m_aFreeNames.empty()) {
        const DWORD nName = m_aFreeNames.back();
        m_aFreeNames.pop_back();
        return nName;
    }
    if (m_nNextName < CACHE_TEXTURE_BASE + MAX_ENTRIES) {
        return m_nNextName++;
    }
    // Every name is in use (cannot happen while the entries are bounded by MAX_ENTRIES; kept
    // for safety): the least recently used entry gives its name up.
    DropEntry(std::prev(m_entries.end()));
    const DWORD nName = m_aFreeNames.back();
    m_aFreeNames.pop_back();
    return nName;
}

void CVidTextureCache::DeletePendingNames()
{
    std::vector<const void*> aForgotten;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_aForgotten.empty()) {
            return;
        }
        // Swapped out under the lock and worked on after it is released, because DropEntry locks
        // the same mutex.
        aForgotten.swap(m_aForgotten);
    }
    if (aForgotten.empty()) {
        return;
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Fetched before the inner loop, since DropEntry erases the node that it points to.
        auto next = std::next(it);
        for (const void* pOwner : aForgotten) {
            if (it->key.pOwner == pOwner) {
                DropEntry(it);
                break;
            }
        }
        it = next;
    }
}

// Walks from the most recently used entry to the least, so the last match is the oldest variant of
// this owner and size. end() means there is no need to drop one.
CVidTextureCache::EntryList::iterator CVidTextureCache::CrowdedVariant(
    const void* pOwner, LONG nWidth, LONG nHeight)
{
    if (pOwner == nullptr) {
        return m_entries.end();
    }
    size_t nCount = 0;
    EntryList::iterator oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key.pOwner == pOwner && it->key.nWidth == nWidth && it->key.nHeight == nHeight) {
            nCount++;
            oldest = it;
        }
    }
    return nCount >= MAX_VARIANTS ? oldest : m_entries.end();
}

// m_mutex guards only m_owners and m_aForgotten. The entries, index and counters are touched
// without it, so the calls that use them must not overlap.
BOOL CVidTextureCache::Bind(const void* pOwner, const DWORD* pTexels, LONG nWidth, LONG nHeight,
    LONG* pnTextureWidth, LONG* pnTextureHeight)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_EDGE || nHeight > MAX_EDGE || pTexels == nullptr) {
        return FALSE;
    }
    // Comes before the lookup and the insertion: a new owner may have the address of a forgotten
    // one, and its new entry must not be dropped with the old ones.
    DeletePendingNames();
    const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    const SKey key = { pOwner, nWidth, nHeight, HashTexels(pTexels, nCount) };
    auto found = m_index.find(key);
    if (found != m_index.end()) {
        EntryList::iterator it = found->second;
        if (std::memcmp(it->aTexels.data(), pTexels, nCount * 4) == 0) {
            // Moves the node to the front, which marks it as most recently used. splice keeps
            // iterators valid, so the index needs no update.
            m_entries.splice(m_entries.begin(), m_entries, it);
            CVidMode::BindTexture3d(it->nName);
            *pnTextureWidth = it->nTextureWidth;
            *pnTextureHeight = it->nTextureHeight;
            m_stats.nHits++;
            return TRUE;
        }
        // Other texels of the same hash: the new ones take the key.
        DropEntry(it);
    }

    const LONG nTextureWidth = PowerOfTwoAtLeast(nWidth);
    const LONG nTextureHeight = PowerOfTwoAtLeast(nHeight);
    const size_t nTexels = static_cast<size_t>(nTextureWidth) * static_cast<size_t>(nTextureHeight);
    EntryList::iterator crowded = CrowdedVariant(pOwner, nWidth, nHeight);
    if (crowded != m_entries.end()) {
        DropEntry(crowded);
    }
    // Evicts from the back until both limits hold. The budget counts the padded size: a 100 by 60
    // image costs 128 * 64 = 8192 texels, the same product that DropEntry subtracts.
    while (!m_entries.empty() && (m_entries.size() >= MAX_ENTRIES || m_nTexels + nTexels > MAX_TEXELS)) {
        DropEntry(std::prev(m_entries.end()));
    }
    const DWORD nName = TakeName();
    // A name given up earlier was deleted with its entry: binding it makes fresh storage, which
    // no drawing still in flight reads.
    // Rows of 32-bit texels need no unpack alignment of their own.
    CVidMode::BindTexture3d(nName);
    // The null pointer only allocates the padded storage; the next call fills the nWidth by
    // nHeight part at its origin.
    g_glTable.glTexImage2D(
        GL_TEXTURE_2D, 0, GL_RGBA, nTextureWidth, nTextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    CheckGLError(FALSE);
    g_glTable.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pTexels);
    CheckGLError(FALSE);

    // The entry keeps its own copy of the texels for the memcmp of a later hit, so the caller's
    // buffer may go after the call.
    m_entries.push_front(
        SEntry { key, nName, nTextureWidth, nTextureHeight, std::vector<DWORD>(pTexels, pTexels + nCount) });
    m_index[key] = m_entries.begin();
    m_nTexels += nTexels;
    if (pOwner != nullptr) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_owners[pOwner]++;
    }
    m_stats.nUploads++;
    *pnTextureWidth = nTextureWidth;
    *pnTextureHeight = nTextureHeight;
    return TRUE;
}

// Makes no OpenGL call and only compares the pointer, so the owner may already be half destroyed.
// Its entries go at the next Bind that gets past its argument checks.
void CVidTextureCache::ForgetOwner(const void* pOwner)
{
    if (pOwner == nullptr) {
        return;
    }
    // Only owners with entries are noted: resources come and go all the time, most of them
    // never drawn through the cache.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_owners.count(pOwner) != 0
        && std::find(m_aForgotten.begin(), m_aForgotten.end(), pOwner) == m_aForgotten.end()) {
        m_aForgotten.push_back(pOwner);
    }
}

void CVidTextureCache::Clear()
{
    for (const SEntry& entry : m_entries) {
        DeleteTextureName(entry.nName);
    }
    Forget();
}

// Drops the records without deleting any texture, which Clear does beforehand.
void CVidTextureCache::Forget()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aForgotten.clear();
        m_owners.clear();
    }
    m_entries.clear();
    m_index.clear();
    m_aFreeNames.clear();
    // Restarts together with the emptied free list; keeping old free names would let one number be
    // handed out twice.
    m_nNextName = CACHE_TEXTURE_BASE;
    m_nTexels = 0;
    m_stats = SStats();
}

// Hits and uploads are counted as they happen, while the entry and texel totals are filled in at
// the call.
CVidTextureCache::SStats CVidTextureCache::Stats()
{
    SStats stats = m_stats;
    stats.nEntries = m_entries.size();
    stats.nTexels = m_nTexels;
    return stats;
}
