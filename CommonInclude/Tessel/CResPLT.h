// CResPLT: the paper-doll kind (type 6, "PLT"): per pixel an intensity and a colour-range number.
//
// File layout (little-endian):
//   0   4  "PLT "
//   4   4  "V1  "
//   8   4  not read
//   12  4  compressed flag, must be 0
//   16  4  width
//   20  4  height
//   24     width x height pixels of 2 bytes: the intensity (0 to 255) and the colour-range number
//          (0 to 6; larger values are empty pixels); the file's rows run bottom-up
//
// Demand parses the bytes (the header is read field by field into m_header, m_pHeader points at
// it while parsed; m_pPixels points into the bytes); the last Release forgets the parse. A file
// whose pixels do not all fit does not parse (Demand answers null, one line is logged); a
// compressed one is an assertion, since the game's own paper dolls are never stored that way.
// Parsing and its clearing run under m_critSect.
#pragma once

#include "CRes.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CResPLT : public CRes {
public:
    static constexpr WORD PLT_RES_TYPE = 6;
    static constexpr DWORD HEADER_SIZE = 24;
    // Colour-range numbers 0 to 6 are colours; the export reads the colour rows C[0..6].
    static constexpr int NUM_RANGES = 7;

    // The header as read.
    struct SHeader {
        BYTE nSignature[4];
        BYTE nVersion[4];
        DWORD nUnused;
        DWORD nCompressed;
        DWORD nWidth;
        DWORD nHeight;
    };

    CResPLT();
    explicit CResPLT(DWORD nID);
    ~CResPLT() override;

    // CRes::Demand, then the parse unless the picture is parsed and already demanded; the bytes
    // when parsed, else null. Balance with Release either way.
    void* Demand();
    // CRes::Release; the last one clears the parse.
    LONG Release();

    // Writes the demanded picture as the 24-bit bitmap sFileName.BMP into sDirectory, the key
    // entry (sFileName, BMP) then pointing at it. Pixel (x, y) takes the colour of the master
    // palette "MPAL256" at column = its intensity and row = pColorRanges[map[range]], map being
    // (3, 6, 0, 5, 4, 1, 2); ranges of 7 and more, and rows outside the master palette, are
    // black. sFileName must name a bitmap of the key table, and pColorRanges hold 7 bytes
    // (assertions). FALSE when the picture is not parsed, the master palette cannot be demanded,
    // the bitmap would exceed 4 GiB or both write attempts fail.
    BOOL ExportToBitmap(const CString& sDirectory, const CString& sFileName, const BYTE* pColorRanges);

    BOOL m_bParsed;
    BYTE* m_pPixels; // the pixels (in the bytes)
    SHeader* m_pHeader; // &m_header while parsed

    SHeader m_header;

private:
    // Forgets the pointers a parse set.
    void ForgetParse();
    // Parses the bytes pData (m_nResSizeActual of them); sets or clears every field.
    BOOL Parse(BYTE* pData);
};
