// CBenchAlignedBytes: a buffer of bytes that starts on a page of its own, for the memcpy floors.
// Two heap vectors of one size may lie a few bytes apart within a page; a copy between them then
// runs many times slower than between the same bytes at other offsets (loads and stores alias),
// and the floor says more about the allocator than about the copy. Each buffer made here starts
// at a page boundary (so 64-byte aligned) and owns whole pages, so that two of them never share a
// page.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

class CBenchAlignedBytes {
public:
    static constexpr size_t PAGE = 4096;

    explicit CBenchAlignedBytes(size_t nBytes, unsigned char nFill = 0)
        : m_nBytes(nBytes)
        , m_p(static_cast<unsigned char*>(std::aligned_alloc(PAGE, (nBytes + PAGE) / PAGE * PAGE)))
    {
        if (m_p != nullptr) {
            std::memset(m_p, nFill, nBytes);
        }
    }
    ~CBenchAlignedBytes() { std::free(m_p); }
    CBenchAlignedBytes(const CBenchAlignedBytes&) = delete;
    CBenchAlignedBytes& operator=(const CBenchAlignedBytes&) = delete;

    unsigned char* data() { return m_p; }
    const unsigned char* data() const { return m_p; }
    size_t size() const { return m_nBytes; }

private:
    size_t m_nBytes;
    unsigned char* m_p;
};
