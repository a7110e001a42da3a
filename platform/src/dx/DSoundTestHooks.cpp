// The DirectSound layer's test controls (dx/DSoundTestHooks.h).
#include "dx/DSoundTestHooks.h"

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

BOOL PlDSoundRenderFrames(float*, UINT)
{
    return FALSE;
}

void PlDSoundSupplyObject(LPDIRECTSOUND pDirectSound)
{
    CPlDSoundHooks::Supply(pDirectSound);
}

BOOL PlDSoundGetReverbState(PlDSoundReverbState*)
{
    return FALSE;
}

void PlResetDSoundTestHooks()
{
    CPlDSoundHooks::Reset();
}
