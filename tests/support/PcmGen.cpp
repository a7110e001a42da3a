/*
 * Writes numbered stereo frames and reads them back, so that a test can name the source of the
 * bytes it heard. PcmCounterFile packs pattern and frame number into each 4-byte frame and
 * PcmCounterFrame undoes this. PcmCounterDescribe decodes frame by frame and joins those that
 * follow on into runs. Bytes are handled low byte first on any host.
 */
#include "PcmGen.h"

std::vector<BYTE> PcmCounterFile(int nPattern, size_t nBytes)
{
    std::vector<BYTE> a(nBytes, 0);
    // A tail of fewer than 4 bytes stays zero.
    for (size_t i = 0; i + 4 <= nBytes; i += 4) {
        const DWORD f = static_cast<DWORD>(i / 4);
        // The frame's top four bits share the left sample with the pattern: pattern 3, frame 65537
        // gives left 49 and right 1.
        const WORD wLeft = static_cast<WORD>((static_cast<DWORD>(nPattern) << 4) | (f >> 16));
        const WORD wRight = static_cast<WORD>(f & 0xFFFF);
        a[i] = static_cast<BYTE>(wLeft & 0xFF);
        a[i + 1] = static_cast<BYTE>(wLeft >> 8);
        a[i + 2] = static_cast<BYTE>(wRight & 0xFF);
        a[i + 3] = static_cast<BYTE>(wRight >> 8);
    }
    return a;
}

void PcmCounterFrame(const BYTE* p, int* pnPattern, DWORD* pnFrame)
{
    const WORD wLeft = static_cast<WORD>(p[0] | (p[1] << 8));
    const WORD wRight = static_cast<WORD>(p[2] | (p[3] << 8));
    *pnPattern = wLeft >> 4;
    *pnFrame = (static_cast<DWORD>(wLeft & 0xF) << 16) | wRight;
}

std::string PcmCounterDescribe(const BYTE* p, size_t nBytes, const std::vector<std::string>& aNames)
{
    std::string sOut;
    size_t i = 0;
    while (i + 4 <= nBytes) {
        int nPattern = 0;
        DWORD nFrame = 0;
        PcmCounterFrame(p + i, &nPattern, &nFrame);
        const BOOL bSilent = p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0 && p[i + 3] == 0;
        size_t j = i + 4;
        while (j + 4 <= nBytes) {
            int nNextPattern = 0;
            DWORD nNextFrame = 0;
            PcmCounterFrame(p + j, &nNextPattern, &nNextFrame);
            const BOOL bNextSilent = p[j] == 0 && p[j + 1] == 0 && p[j + 2] == 0 && p[j + 3] == 0;
            // Silence lasts while frames are zero. Other runs need the same pattern and a frame
            // number counted from the run's start, so a skipped or repeated frame begins a new
            // piece.
            if (bSilent ? !bNextSilent
                        : (bNextSilent || nNextPattern != nPattern || nNextFrame != nFrame + (j - i) / 4)) {
                break;
            }
            j += 4;
        }
        if (!sOut.empty()) {
            sOut += " ";
        }
        if (bSilent) {
            sOut += "-";
        } else if (nPattern >= 1 && static_cast<size_t>(nPattern) <= aNames.size()) {
            // Frames become byte offsets: four frames of pattern 1, named A, from frame 2 read
            // "A@8+16".
            sOut += aNames[static_cast<size_t>(nPattern) - 1] + "@" + std::to_string(nFrame * 4);
        } else {
            sOut += "?";
        }
        sOut += "+" + std::to_string(j - i);
        i = j;
    }
    return sOut;
}
