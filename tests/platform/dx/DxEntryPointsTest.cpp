// The DirectX entry points: DirectDraw makes its object by either entry point, DirectSound makes
// its object on the default device (OpenAL Soft's null back-end in the tests); DirectPlay makes
// its session and lobby objects (their behaviour is tested with the session layer).
#include <gtest/gtest.h>

#include "dx/DDraw.h"
#include "dx/DPlay.h"
#include "dx/DSound.h"

namespace {

// The objects are made and released one after another, and the counts returned by Release show
// that no reference is left over. Creation results use ASSERT because the following lines call
// through the pointer.
TEST(DxEntryPoints, DirectDrawDirectSoundAndDirectPlayMakeTheirObjects)
{
    LPDIRECTDRAW pDraw = nullptr;
    ASSERT_EQ(DD_OK, DirectDrawCreate(NULL, &pDraw, NULL));
    ASSERT_NE(nullptr, pDraw);
    IDirectDraw2* pDraw2 = nullptr;
    EXPECT_EQ(DD_OK, pDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&pDraw2)));
    ASSERT_NE(nullptr, pDraw2);
    // Both interfaces count on one object: the second Release of the pair, not the first, brings
    // it to 0.
    EXPECT_EQ(1u, pDraw2->Release());
    EXPECT_EQ(0u, pDraw->Release());
    LPVOID pDrawEx = &pDrawEx;
    ASSERT_EQ(DD_OK, DirectDrawCreateEx(NULL, &pDrawEx, IID_IDirectDraw2, NULL));
    ASSERT_NE(nullptr, pDrawEx);
    EXPECT_EQ(0u, static_cast<IDirectDraw2*>(pDrawEx)->Release());
    const GUID iidOther = {};
    // The pointer is filled with a non-null value first, so the check below proves that a refused
    // interface sets it to NULL.
    pDrawEx = &pDrawEx;
    EXPECT_EQ(E_NOINTERFACE, DirectDrawCreateEx(NULL, &pDrawEx, iidOther, NULL));
    EXPECT_EQ(nullptr, pDrawEx);
    EXPECT_EQ(DDERR_INVALIDPARAMS, DirectDrawCreate(NULL, NULL, NULL));

    LPDIRECTSOUND pSound = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &pSound, NULL));
    ASSERT_NE(nullptr, pSound);
    IDirectSound* pSound2 = nullptr;
    EXPECT_EQ(DS_OK, pSound->QueryInterface(IID_IDirectSound, reinterpret_cast<void**>(&pSound2)));
    // Asking for the interface already held returns the same pointer with one more reference,
    // which the next line gives back.
    EXPECT_EQ(pSound, pSound2);
    EXPECT_EQ(1u, pSound2->Release());
    EXPECT_EQ(0u, pSound->Release());
    EXPECT_EQ(DSERR_INVALIDPARAM, DirectSoundCreate(NULL, NULL, NULL));
    const GUID device = {};
    // Again a non-null start value, to show that a refused device GUID clears the output.
    pSound = reinterpret_cast<LPDIRECTSOUND>(&pSound);
    EXPECT_EQ(DSERR_INVALIDPARAM, DirectSoundCreate(&device, &pSound, NULL));
    EXPECT_EQ(nullptr, pSound);

    LPDIRECTPLAY pPlay = nullptr;
    ASSERT_EQ(DP_OK, DirectPlayCreate(NULL, &pPlay, NULL));
    ASSERT_NE(nullptr, pPlay);
    EXPECT_EQ(0u, pPlay->Release());
    LPDIRECTPLAYLOBBY pLobby = nullptr;
    ASSERT_EQ(DP_OK, DirectPlayLobbyCreate(NULL, &pLobby, NULL, NULL, 0));
    ASSERT_NE(nullptr, pLobby);
    EXPECT_EQ(0u, pLobby->Release());

    // Error codes need the top bit set for FAILED to recognise them.
    for (HRESULT hr : { DDERR_SURFACELOST, DSERR_NODRIVER, DPERR_UNAVAILABLE }) {
        EXPECT_TRUE(FAILED(hr));
    }
    // The facility sits in the bits above the low 16. In 0x88760037 the top bit marks failure,
    // 0x876 is the facility and 0x37 the code.
    EXPECT_EQ(0x876, HRESULT_FACILITY(DDERR_SURFACELOST));
    EXPECT_EQ(static_cast<HRESULT>(0x88760037), DDERR_EXCEPTION);
    EXPECT_EQ(0x878, HRESULT_FACILITY(DSERR_NODRIVER));
    EXPECT_EQ(0x877, HRESULT_FACILITY(DPERR_UNAVAILABLE));
}

} // namespace
