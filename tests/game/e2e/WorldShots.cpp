// world_shots: compares the game's screenshots (24-bit bottom-up BMPs as Print Screen writes them)
// with one another and with a window read back from the X display (binary PPM), for the
// end-to-end run of the world screen. Each command prints one line; exit code 0 when the pictures
// are as asked, 1 when they are not, 2 for unusable arguments or files.
//
//   world_shots shift A.bmp B.bmp LEFT TOP RIGHT BOTTOM
//       B's rectangle equals A's moved left by some k > 0 on their overlap:
//       B(x, y) = A(x + k, y) for LEFT <= x < RIGHT - k, TOP <= y < BOTTOM, with an overlap of at
//       least MIN_OVERLAP columns; prints "shift k" for the smallest such k.
//   world_shots down A.bmp B.bmp LEFT TOP RIGHT BOTTOM
//       the same downwards (the view moved up): B(x, y) = A(x, y - k) for TOP + k <= y < BOTTOM,
//       with an overlap of at least MIN_OVERLAP rows.
//   world_shots same A.bmp B.bmp LEFT TOP RIGHT BOTTOM
//       the rectangle is the same in both.
//   world_shots flat A.bmp LEFT TOP RIGHT BOTTOM XREF
//       every pixel of the rectangle equals the pixel of its row at column XREF (a part of a
//       flat panel drawn as the rest of it).
//   world_shots window SHOT.bmp WINDOW.ppm RED GREEN BLUE MASK_LEFT MASK_TOP MASK_RIGHT MASK_BOTTOM
//       every pixel of the window outside the mask equals the screenshot's, each channel of
//       RED/GREEN/BLUE bits widened to 8 bits as the present does it (the top bits repeated
//       below), while the screenshot holds the channel shifted up with zeros below.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const int MIN_OVERLAP = 64;

struct Picture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> aRgb; // top row first, 3 bytes a pixel

    const uint8_t* At(int x, int y) const { return &aRgb[(static_cast<size_t>(y) * nWidth + x) * 3]; }
};

bool ReadFile(const char* szName, std::vector<uint8_t>& a)
{
    std::ifstream f(szName, std::ios::binary);
    if (!f) {
        return false;
    }
    a.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

bool ReadBmp(const char* szName, Picture& pic)
{
    std::vector<uint8_t> a;
    if (!ReadFile(szName, a) || a.size() < 54 || a[0] != 'B' || a[1] != 'M') {
        fprintf(stderr, "world_shots: %s is not a BMP\n", szName);
        return false;
    }
    const uint32_t nOffset = Le32(&a[10]);
    const int32_t nWidth = static_cast<int32_t>(Le32(&a[18]));
    const int32_t nHeight = static_cast<int32_t>(Le32(&a[22]));
    const int nBits = a[28] | (a[29] << 8);
    if (nBits != 24 || nWidth <= 0 || nHeight <= 0 || nWidth > 16384 || nHeight > 16384) {
        fprintf(stderr, "world_shots: %s is not a 24-bit bottom-up BMP\n", szName);
        return false;
    }
    const size_t nRow = (static_cast<size_t>(nWidth) * 3 + 3) / 4 * 4;
    if (nOffset > a.size() || (a.size() - nOffset) / nRow < static_cast<size_t>(nHeight)) {
        fprintf(stderr, "world_shots: %s is cut short\n", szName);
        return false;
    }
    pic.nWidth = nWidth;
    pic.nHeight = nHeight;
    pic.aRgb.resize(static_cast<size_t>(nWidth) * nHeight * 3);
    for (int y = 0; y < nHeight; y++) {
        const uint8_t* pRow = &a[nOffset + nRow * static_cast<size_t>(nHeight - 1 - y)];
        for (int x = 0; x < nWidth; x++) {
            uint8_t* pOut = &pic.aRgb[(static_cast<size_t>(y) * nWidth + x) * 3];
            pOut[0] = pRow[3 * x + 2];
            pOut[1] = pRow[3 * x + 1];
            pOut[2] = pRow[3 * x];
        }
    }
    return true;
}

// The next number of a PPM header, past blanks and comments.
bool PpmNumber(const std::vector<uint8_t>& a, size_t& n, int& nValue)
{
    for (;;) {
        while (n < a.size() && (a[n] == ' ' || a[n] == '\t' || a[n] == '\r' || a[n] == '\n')) {
            n++;
        }
        if (n < a.size() && a[n] == '#') {
            while (n < a.size() && a[n] != '\n') {
                n++;
            }
            continue;
        }
        break;
    }
    if (n >= a.size() || a[n] < '0' || a[n] > '9') {
        return false;
    }
    nValue = 0;
    while (n < a.size() && a[n] >= '0' && a[n] <= '9' && nValue < 100000) {
        nValue = nValue * 10 + (a[n++] - '0');
    }
    return true;
}

bool ReadPpm(const char* szName, Picture& pic)
{
    std::vector<uint8_t> a;
    size_t n = 2;
    int nWidth = 0, nHeight = 0, nMax = 0;
    if (!ReadFile(szName, a) || a.size() < 2 || a[0] != 'P' || a[1] != '6' || !PpmNumber(a, n, nWidth)
        || !PpmNumber(a, n, nHeight) || !PpmNumber(a, n, nMax) || nMax != 255 || nWidth <= 0 || nHeight <= 0) {
        fprintf(stderr, "world_shots: %s is not a binary PPM of 8-bit channels\n", szName);
        return false;
    }
    n++; // the one blank after the header
    const size_t nBytes = static_cast<size_t>(nWidth) * nHeight * 3;
    if (n > a.size() || a.size() - n < nBytes) {
        fprintf(stderr, "world_shots: %s is cut short\n", szName);
        return false;
    }
    pic.nWidth = nWidth;
    pic.nHeight = nHeight;
    pic.aRgb.assign(a.begin() + static_cast<std::ptrdiff_t>(n), a.begin() + static_cast<std::ptrdiff_t>(n + nBytes));
    return true;
}

struct Rect {
    int left, top, right, bottom;
};

bool ReadRect(char** argv, const Picture& a, const Picture& b, Rect& r)
{
    r = { atoi(argv[0]), atoi(argv[1]), atoi(argv[2]), atoi(argv[3]) };
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight) {
        fprintf(stderr, "world_shots: the pictures differ in size\n");
        return false;
    }
    if (r.left < 0 || r.top < 0 || r.right > a.nWidth || r.bottom > a.nHeight || r.left >= r.right
        || r.top >= r.bottom) {
        fprintf(stderr, "world_shots: the rectangle is not inside the pictures\n");
        return false;
    }
    return true;
}

// TRUE when b(x, y) = a(x + k, y) over the rectangle's columns left ... right - k - 1.
bool ShiftedBy(const Picture& a, const Picture& b, const Rect& r, int k)
{
    const size_t nBytes = static_cast<size_t>(r.right - k - r.left) * 3;
    for (int y = r.top; y < r.bottom; y++) {
        if (std::memcmp(b.At(r.left, y), a.At(r.left + k, y), nBytes) != 0) {
            return false;
        }
    }
    return true;
}

// TRUE when b(x, y) = a(x, y - k) over the rectangle's rows top + k ... bottom - 1.
bool ShiftedDownBy(const Picture& a, const Picture& b, const Rect& r, int k)
{
    const size_t nBytes = static_cast<size_t>(r.right - r.left) * 3;
    for (int y = r.top + k; y < r.bottom; y++) {
        if (std::memcmp(b.At(r.left, y), a.At(r.left, y - k), nBytes) != 0) {
            return false;
        }
    }
    return true;
}

// The first differing pixel of the rectangle, for the failure line.
bool FirstDifference(const Picture& a, const Picture& b, const Rect& r, int& x, int& y)
{
    for (y = r.top; y < r.bottom; y++) {
        for (x = r.left; x < r.right; x++) {
            if (std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) {
                return true;
            }
        }
    }
    return false;
}

int Widen(int v, int nBits) { return v | (v >> nBits); }

int Usage()
{
    fprintf(stderr,
        "usage: world_shots {shift | down | same} A.bmp B.bmp L T R B |\n"
        "       flat A.bmp L T R B XREF |\n"
        "       window SHOT.bmp WINDOW.ppm RED GREEN BLUE L T R B\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    const std::string sCommand = argv[1];
    if ((sCommand == "shift" || sCommand == "down" || sCommand == "same") && argc == 8) {
        Picture a, b;
        Rect r;
        if (!ReadBmp(argv[2], a) || !ReadBmp(argv[3], b) || !ReadRect(argv + 4, a, b, r)) {
            return 2;
        }
        if (sCommand == "same") {
            int x, y;
            if (FirstDifference(a, b, r, x, y)) {
                printf("differ first at (%d, %d)\n", x, y);
                return 1;
            }
            printf("same\n");
            return 0;
        }
        if (sCommand == "down") {
            for (int k = 1; r.bottom - k - r.top >= MIN_OVERLAP; k++) {
                if (ShiftedDownBy(a, b, r, k)) {
                    printf("down %d\n", k);
                    return 0;
                }
            }
            printf("no shift downwards\n");
            return 1;
        }
        for (int k = 1; r.right - k - r.left >= MIN_OVERLAP; k++) {
            if (ShiftedBy(a, b, r, k)) {
                printf("shift %d\n", k);
                return 0;
            }
        }
        printf("no shift to the left\n");
        return 1;
    }
    if (sCommand == "flat" && argc == 8) {
        Picture a;
        if (!ReadBmp(argv[2], a)) {
            return 2;
        }
        const Rect r = { atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]) };
        const int nRef = atoi(argv[7]);
        if (r.left < 0 || r.top < 0 || r.right > a.nWidth || r.bottom > a.nHeight || r.left >= r.right
            || r.top >= r.bottom || nRef < 0 || nRef >= a.nWidth) {
            return Usage();
        }
        for (int y = r.top; y < r.bottom; y++) {
            for (int x = r.left; x < r.right; x++) {
                if (std::memcmp(a.At(x, y), a.At(nRef, y), 3) != 0) {
                    printf("(%d, %d) differs from (%d, %d)\n", x, y, nRef, y);
                    return 1;
                }
            }
        }
        printf("flat\n");
        return 0;
    }
    if (sCommand == "window" && argc == 11) {
        Picture shot, shown;
        if (!ReadBmp(argv[2], shot) || !ReadPpm(argv[3], shown)) {
            return 2;
        }
        const int aBits[3] = { atoi(argv[4]), atoi(argv[5]), atoi(argv[6]) };
        for (int nBits : aBits) {
            if (nBits < 1 || nBits > 8) {
                return Usage();
            }
        }
        const Rect mask = { atoi(argv[7]), atoi(argv[8]), atoi(argv[9]), atoi(argv[10]) };
        if (shot.nWidth != shown.nWidth || shot.nHeight != shown.nHeight) {
            printf("the window is %d x %d, the screenshot %d x %d\n", shown.nWidth, shown.nHeight, shot.nWidth,
                shot.nHeight);
            return 1;
        }
        for (int y = 0; y < shot.nHeight; y++) {
            for (int x = 0; x < shot.nWidth; x++) {
                if (x >= mask.left && x < mask.right && y >= mask.top && y < mask.bottom) {
                    continue;
                }
                for (int c = 0; c < 3; c++) {
                    const int nExpected = Widen(shot.At(x, y)[c], aBits[c]);
                    if (shown.At(x, y)[c] != nExpected) {
                        printf("window differs at (%d, %d) channel %d: %d, expected %d\n", x, y, c, shown.At(x, y)[c],
                            nExpected);
                        return 1;
                    }
                }
            }
        }
        printf("window equals the screenshot\n");
        return 0;
    }
    return Usage();
}
