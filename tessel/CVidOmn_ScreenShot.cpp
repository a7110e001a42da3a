// CVidOmn: surface bitmaps and screenshots (see the header).
#include "CVidOmn.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CTessel.h"
#include "ScreenBitmapHeaders.h"
#include "TsAssert.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"

CString CVidOmn::m_sScreenShotDir(".\\ScrnShot");
CString CVidOmn::m_sScreenShotExt("bmp");

namespace {

const DWORD BMP_HEADER_SIZE = SCREEN_BITMAP_HEADER_SIZE;

void PutWord(BYTE* p, WORD w)
{
    p[0] = static_cast<BYTE>(w & 0xFF);
    p[1] = static_cast<BYTE>(w >> 8);
}

void PutDword(BYTE* p, DWORD dw)
{
    for (int i = 0; i < 4; i++) {
        p[i] = static_cast<BYTE>((dw >> (8 * i)) & 0xFF);
    }
}


// Writes all of the bytes to fd; FALSE on any failure.
BOOL WriteAll(int fd, const BYTE* pData, DWORD nSize)
{
    DWORD nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = write(fd, pData + nDone, nSize - nDone);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return FALSE;
        }
        nDone += static_cast<DWORD>(n);
    }
    return TRUE;
}

} // namespace

void WriteScreenBitmapHeaders(BYTE* p, DWORD nFileSize, DWORD nWidth, DWORD nHeight)
{
    PutWord(p + 0, 0x4D42); // "BM"
    PutDword(p + 2, nFileSize);
    PutWord(p + 6, 0);
    PutWord(p + 8, 0);
    PutDword(p + 10, BMP_HEADER_SIZE);
    PutDword(p + 14, 40);
    PutDword(p + 18, nWidth);
    PutDword(p + 22, nHeight);
    PutWord(p + 26, 1);
    PutWord(p + 28, 24);
    PutDword(p + 30, 0);
    PutDword(p + 34, 0);
    PutDword(p + 38, 0);
    PutDword(p + 42, 0);
    PutDword(p + 46, 0x1000000);
    PutDword(p + 50, 0);
}

BOOL CVidOmn::GetScreenBitmap(BYTE** ppData, INT nSurface, const RECT* pRect, DWORD* pnSize, SHORT nFactor)
{
    if (ppData == NULL) {
        return FALSE;
    }
    *ppData = NULL;
    if (g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated()) {
        return GetScreenBitmap3d(ppData, nSurface, pRect, pnSize, nFactor);
    }
    // A factor below 1 would divide by zero or mirror the picture: nothing is captured.
    if (pRect == NULL || pnSize == NULL || nFactor < 1) {
        return FALSE;
    }
    // The extents in 64 bits: any rectangle handed in is measured without overflow.
    const LONGLONG nWide = static_cast<LONGLONG>(pRect->right) - pRect->left;
    const LONGLONG nHigh = static_cast<LONGLONG>(pRect->bottom) - pRect->top;
    if (nWide < 0 || nHigh < 0 || nWide > 0x7FFFFFFF || nHigh > 0x7FFFFFFF) {
        return FALSE;
    }
    const LONG nRectWidth = static_cast<LONG>(nWide);
    const LONG nRectHeight = static_cast<LONG>(nHigh);
    const DWORD nWidth = static_cast<DWORD>(nRectWidth / nFactor);
    const DWORD nHeight = static_cast<DWORD>(nRectHeight / nFactor);
    const DWORD nRowBytes = nWidth * 3;
    const DWORD nRowSize = nRowBytes + (4 - nRowBytes % 4) % 4;
    const DWORD nFileSize = BMP_HEADER_SIZE + nRowSize * nHeight;

    // The lock comes before the allocation: a rectangle outside the surface fails there, so
    // the sizes below are bounded by the surface's.
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    if (!LockSurface(nSurface, &desc, pRect)) {
        return FALSE;
    }
    const DWORD nBits = desc.ddpfPixelFormat.dwRGBBitCount;
    if (nBits != 16 && nBits != 24 && nBits != 32) {
        UnLockSurface(nSurface, desc.lpSurface);
        return FALSE;
    }
    // Padding bytes are written as zeros: the buffer starts cleared.
    BYTE* pData = new BYTE[nFileSize]();
    WriteScreenBitmapHeaders(pData, nFileSize, nWidth, nHeight);
    const DWORD nBytes = nBits / 8;
    const BYTE* pBits = static_cast<const BYTE*>(desc.lpSurface);
    const DWORD masks[3] = { m_dwRBitMask, m_dwGBitMask, m_dwBBitMask };
    const INT shifts[3] = { m_nRShift, m_nGShift, m_nBShift };
    const INT widths[3] = { m_nRBits, m_nGBits, m_nBBits };
    const LONG f = nFactor;

    BYTE* pOut = pData + BMP_HEADER_SIZE;
    // The bottom block row first; rows left over below the last block row are not used.
    for (LONG by = static_cast<LONG>(nHeight) - 1; by >= 0; by--) {
        const LONG nTop = by * f;
        for (DWORD bx = 0; bx < nWidth; bx++) {
            const LONG nLeft = static_cast<LONG>(bx) * f;
            // The rightmost block also takes the columns the division left over.
            const LONG nRight = (bx + 1 == nWidth) ? nRectWidth : nLeft + f;
            ULONGLONG sums[3] = { 0, 0, 0 };
            for (LONG y = nTop; y < nTop + f; y++) {
                const BYTE* pRow = pBits + static_cast<ptrdiff_t>(y) * desc.lPitch;
                for (LONG x = nLeft; x < nRight; x++) {
                    const BYTE* pPixel = pRow + static_cast<ptrdiff_t>(x) * nBytes;
                    if (nBits == 16) {
                        const DWORD dwPixel
                            = static_cast<DWORD>(pPixel[0]) | (static_cast<DWORD>(pPixel[1]) << 8);
                        for (int c = 0; c < 3; c++) {
                            sums[c] += (dwPixel & masks[c]) >> shifts[c];
                        }
                    } else {
                        for (int c = 0; c < 3; c++) {
                            sums[c] += pPixel[shifts[c] / 8];
                        }
                    }
                }
            }
            const ULONGLONG nCount = static_cast<ULONGLONG>(nRight - nLeft) * static_cast<ULONGLONG>(f);
            BYTE channels[3];
            for (int c = 0; c < 3; c++) {
                ULONGLONG nAverage = (nCount != 0) ? sums[c] / nCount : 0;
                if (nBits == 16) {
                    nAverage = (nAverage * 256) >> widths[c];
                }
                channels[c] = static_cast<BYTE>((nAverage > 255) ? 255 : nAverage);
            }
            pOut[0] = channels[2]; // blue
            pOut[1] = channels[1]; // green
            pOut[2] = channels[0]; // red
            pOut += 3;
        }
        pOut += nRowSize - nRowBytes;
    }
    UnLockSurface(nSurface, desc.lpSurface);
    *ppData = pData;
    *pnSize = nFileSize;
    return TRUE;
}

BOOL CVidOmn::PrintScreen()
{
    if (g_pTessel == NULL) {
        return FALSE;
    }
    // The folder: made when nothing of its name exists; anything else of that name stops here.
    CPlPathResolver& resolver = CPlPathResolver::Instance();
    std::string sFolder;
    DWORD dwError = ERROR_SUCCESS;
    BOOL bExists = FALSE;
    if (!resolver.Resolve(
            m_sScreenShotDir, CPlPathResolver::RESOLVE_FOR_WRITE, sFolder, &dwError, &bExists)) {
        return FALSE;
    }
    if (!bExists) {
        if (!CreateDirectory(m_sScreenShotDir, NULL)) {
            return FALSE;
        }
        if (!resolver.Resolve(
                m_sScreenShotDir, CPlPathResolver::RESOLVE_EXISTING, sFolder, &dwError, &bExists)) {
            return FALSE;
        }
    }
    struct stat st;
    if (stat(sFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return FALSE;
    }

    CString sPrefix;
    g_pTessel->GetAppName(sPrefix);

    BYTE* pData = NULL;
    DWORD nSize = 0;
    RECT rScreen = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };
    if (!GetScreenBitmap(&pData, CVIDOMN_SURFACE_BACK, &rScreen, &nSize, 1) || pData == NULL) {
        delete[] pData;
        return FALSE;
    }

    // The first free number: names that exist (in any case) are skipped, and the file is made
    // exclusively without following a link, so that an entry appearing meanwhile, or a link
    // placed under the name, moves on to the next number instead of being written through.
    BOOL bWritten = FALSE;
    for (;;) {
        if (m_nScreenShotNumber < 0 || m_nScreenShotNumber == INT_MAX) {
            break;
        }
        CString sName;
        sName.Format("%s\\%s%03d.%s", static_cast<LPCSTR>(m_sScreenShotDir), static_cast<LPCSTR>(sPrefix),
            m_nScreenShotNumber, static_cast<LPCSTR>(m_sScreenShotExt));
        std::string sHost;
        BOOL bNameExists = FALSE;
        if (!resolver.Resolve(sName, CPlPathResolver::RESOLVE_FOR_WRITE, sHost, &dwError, &bNameExists)) {
            if (dwError == ERROR_PATH_NOT_FOUND) {
                break; // the folder went away
            }
            // An entry of the name that cannot be looked at (a link to nothing): taken.
            m_nScreenShotNumber++;
            continue;
        }
        if (bNameExists) {
            m_nScreenShotNumber++;
            continue;
        }
        const int fd = open(sHost.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                m_nScreenShotNumber++;
                continue;
            }
            break;
        }
        bWritten = WriteAll(fd, pData, nSize);
        if (close(fd) != 0) {
            bWritten = FALSE;
        }
        if (!bWritten) {
            // No half-written screenshot is left behind.
            unlink(sHost.c_str());
        }
        resolver.Forget(sFolder);
        break;
    }
    delete[] pData;
    return bWritten;
}
