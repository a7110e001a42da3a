// The DirectDraw, DirectSound and DirectPlay entry points fail cleanly for now: an error
// result and no object.
#include <gtest/gtest.h>

#include "dx/DDraw.h"
#include "dx/DPlay.h"
#include "dx/DSound.h"

namespace {

TEST(DxEntryPoints, FailWithTheirErrorCodesAndHandBackNoObject)
{
    LPDIRECTDRAW pDraw = reinterpret_cast<LPDIRECTDRAW>(&pDraw);
    EXPECT_EQ(DDERR_NODIRECTDRAWHW, DirectDrawCreate(NULL, &pDraw, NULL));
    EXPECT_EQ(nullptr, pDraw);
    const GUID iid = {};
    LPVOID pDraw7 = &pDraw7;
    EXPECT_EQ(DDERR_NODIRECTDRAWHW, DirectDrawCreateEx(NULL, &pDraw7, iid, NULL));
    EXPECT_EQ(nullptr, pDraw7);
    EXPECT_EQ(DDERR_INVALIDPARAMS, DirectDrawCreate(NULL, NULL, NULL));

    LPDIRECTSOUND pSound = reinterpret_cast<LPDIRECTSOUND>(&pSound);
    EXPECT_EQ(DSERR_NODRIVER, DirectSoundCreate(NULL, &pSound, NULL));
    EXPECT_EQ(nullptr, pSound);
    EXPECT_EQ(DSERR_INVALIDPARAM, DirectSoundCreate(NULL, NULL, NULL));

    LPDIRECTPLAY pPlay = reinterpret_cast<LPDIRECTPLAY>(&pPlay);
    EXPECT_EQ(DPERR_UNAVAILABLE, DirectPlayCreate(NULL, &pPlay, NULL));
    EXPECT_EQ(nullptr, pPlay);
    LPDIRECTPLAYLOBBY pLobby = reinterpret_cast<LPDIRECTPLAYLOBBY>(&pLobby);
    EXPECT_EQ(DPERR_UNAVAILABLE, DirectPlayLobbyCreate(NULL, &pLobby, NULL, NULL, 0));
    EXPECT_EQ(nullptr, pLobby);

    for (HRESULT hr : { DDERR_NODIRECTDRAWHW, DSERR_NODRIVER, DPERR_UNAVAILABLE }) {
        EXPECT_TRUE(FAILED(hr));
    }
    EXPECT_EQ(0x876, HRESULT_FACILITY(DDERR_NODIRECTDRAWHW));
    EXPECT_EQ(0x878, HRESULT_FACILITY(DSERR_NODRIVER));
    EXPECT_EQ(0x877, HRESULT_FACILITY(DPERR_UNAVAILABLE));
}

} // namespace
