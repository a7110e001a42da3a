// TBAMData: one sprite (BAM) image in memory, its frames and cycles, and the drawing of a frame
// into a plain picture.
//
// Layout read (little-endian):
//   header
//     8   2  frame count                    10   1  cycle count
//    11   1  transparent colour index       12   4  offset of the frame entries
//    16   4  offset of the palette          20   4  offset of the frame lookup table
//   frame entry, 12 bytes: 0 u16 width, 2 u16 height, 8 u32 data offset (top bit set: pixels
//     stored plain; clear: a byte equal to the transparent index is followed by a count byte n
//     standing for n + 1 transparent pixels)
//   cycle entries, 4 bytes each, directly after the frame entries: 0 u16 frame count, 2 u16 index
//     of the first lookup entry
//   lookup table: signed 16-bit frame numbers (-1: none)
//   palette: 256 × (blue, green, red, unused)
// The compressed form "BAMC" "V1  " holds the inflated size at 8 and zlib data from 12.
//
// Every read lies inside the image: LoadFromStream refuses an image whose frame entries, cycle
// entries or palette are not inside it, and the lookups and drawing check what they read.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "vcl/Classes.h"

// A drawn frame: Width × Height colours (0x00BBGGRR), row after row. Empty when 0 × 0.
struct TBAMPicture {
    int Width = 0;
    int Height = 0;
    std::vector<DWORD> Pixels;

    bool IsEmpty() const { return Width == 0 || Height == 0; }
    DWORD GetPixel(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

class TBAMData {
public:
    static constexpr DWORD FRAME_ENTRY_SIZE = 12;
    static constexpr DWORD CYCLE_ENTRY_SIZE = 4;
    static constexpr DWORD PALETTE_SIZE = 1024;
    // The side of the viewer's icons.
    static constexpr int ICON_SIZE = 32;

    TBAMData();
    ~TBAMData();

    // Forgets the image and both lists.
    void Clear();
    // Reads the whole stream from its current position as one image. false (no icon), with one
    // line on standard error, when the frame entries, the cycle entries or the palette are not
    // inside it.
    // sName names the resource in the lines on standard error.
    bool LoadFromStream(TMemoryStream* pStream, const AnsiString& sName = "BAM");
    bool LoadFromBytes(const BYTE* pData, DWORD nSize, const AnsiString& sName = "BAM");

    int FrameCount() const { return static_cast<int>(m_aFrames.size()); }
    int CycleCount() const { return static_cast<int>(m_aCycles.size()); }
    // The 12 bytes of a frame entry / 4 bytes of a cycle entry; null outside 0 to count - 1.
    const BYTE* GetFrame(int nFrame) const;
    const BYTE* GetCycle(int nCycle) const;
    // The frame number at a position of a cycle; -1 for a position not below the cycle's frame
    // count or a lookup entry outside the image. A lookup entry of -1 shows "Frame is -1".
    int GetFrameIndex(int nCycle, int nPosition) const;
    // Draws the frame at a position of a cycle into picture, starting at the given row and
    // column, transparent pixels in the background colour. An empty picture when there is no
    // such frame, it has no pixels, or the bytes after its data offset cannot describe it (fewer
    // than width × height for a plain frame, width × height ÷ 128 for a run-length one).
    void DrawFrame(int nCycle, DWORD clBackground, int nStartRow, int nStartColumn, int nPosition,
        TBAMPicture& picture) const;

    // Inflates a "BAMC" resource into aOut: a buffer of the size its header gives, at most 1,032
    // times the zlib data's length; aOut keeps the bytes actually inflated. false when the resource
    // is shorter than its 12-byte header or zlib reports anything but success.
    static bool Uncompress(
        const BYTE* pData, DWORD nSize, std::vector<BYTE>& aOut, const AnsiString& sName = "BAMC");
    // The picture stretched to nSize × nSize, nearest neighbour: pixel (i, j) is the frame's
    // (i × w ÷ nSize, j × h ÷ nSize). An empty frame gives the background alone.
    static void ScaleToIcon(const TBAMPicture& frame, int nSize, DWORD clBackground, TBAMPicture& icon);

private:
    AnsiString m_sName;
    std::vector<BYTE> m_aImage;
    std::vector<DWORD> m_aFrames; // offsets of the frame entries in the image
    std::vector<DWORD> m_aCycles; // offsets of the cycle entries
    DWORD m_nPalette;
    DWORD m_nLookup;
    BYTE m_nTransparent;
};
