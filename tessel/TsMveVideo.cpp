// The movie player's video decoders.
#include "TsMveVideo.h"

// TEMPORARY (replaced within issue 17 by the block decoders): the decoders refuse every record.
void MveSetColorMasks(MVE_VIDEO_FRAME* pFrame, DWORD dwRed, DWORD dwGreen, DWORD dwBlue)
{
    pFrame->wRedMask = static_cast<WORD>(dwRed);
    pFrame->wGreenMask = static_cast<WORD>(dwGreen);
    pFrame->wBlueMask = static_cast<WORD>(dwBlue);
}

void MvePrepareVideo(MVE_VIDEO_FRAME* pFrame)
{
    for (int i = 0; i < 256; i++) {
        pFrame->aRowOffset[i] = static_cast<long>(i < 128 ? i : i - 256) * pFrame->nPitch;
    }
}

int MveDecodeBlocks(const MVE_VIDEO_FRAME&, const MVE_VIDEO_AREA&, const BYTE*, size_t, const BYTE*,
    size_t, DWORD)
{
    return MVE_VIDEO_INVALID;
}

int MveDecodeWords(const MVE_VIDEO_FRAME&, const MVE_VIDEO_AREA&, const BYTE*, size_t, DWORD)
{
    return MVE_VIDEO_INVALID;
}

int MveDecodeSkipped(const MVE_VIDEO_FRAME&, const MVE_VIDEO_AREA&, const BYTE*, size_t,
    const BYTE*, size_t, const BYTE*, size_t, DWORD)
{
    return MVE_VIDEO_INVALID;
}
