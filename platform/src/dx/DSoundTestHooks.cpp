// The DirectSound layer's test controls (dx/DSoundTestHooks.h).
#include "dx/DSoundTestHooks.h"

#include "CPlAlDevice.h"
#include "CPlDSoundHooks.h"

void PlDSoundInjectResult(PlDSoundCall eCall, HRESULT hr, UINT nTimes)
{
    CPlDSoundHooks::Inject(eCall, hr, nTimes);
}

UINT PlDSoundPendingInjections(PlDSoundCall eCall)
{
    return CPlDSoundHooks::Pending(eCall);
}

void PlDSoundUseLoopback(BOOL bLoopback)
{
    CPlDSoundHooks::SetLoopback(bLoopback);
}

// Fails when there is no current device or no buffer to render into.
BOOL PlDSoundRenderFrames(float* pfFrames, UINT nFrames)
{
    // The shared pointer keeps the device alive until Render has returned, even if its other
    // owners let go of it meanwhile.
    std::shared_ptr<CPlAlDevice> pDevice = CPlAlDevice::Current();
    if (pDevice == nullptr || pfFrames == nullptr) {
        return FALSE;
    }
    return pDevice->Render(pfFrames, nFrames);
}

void PlDSoundSupplyObject(LPDIRECTSOUND pDirectSound)
{
    CPlDSoundHooks::Supply(pDirectSound);
}

// pState is passed on unchecked; FALSE also means that no device is current.
BOOL PlDSoundGetReverbState(PlDSoundReverbState* pState)
{
    std::shared_ptr<CPlAlDevice> pDevice = CPlAlDevice::Current();
    if (pDevice == nullptr) {
        return FALSE;
    }
    return pDevice->ReadReverbState(pState);
}

// Goes to the hooks alone; a current CPlAlDevice is not called from here.
void PlResetDSoundTestHooks()
{
    CPlDSoundHooks::Reset();
}
