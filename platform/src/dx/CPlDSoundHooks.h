// The DirectSound layer's test controls (dx/DSoundTestHooks.h stores them here). Any thread.
#pragma once

#include "PlTypes.h"
#include "dx/DSoundTestHooks.h"

class CPlDSoundHooks {
public:
    // TRUE (and *phr) when an injected result is due for this call; counts it.
    static BOOL TakeInjection(PlDSoundCall eCall, HRESULT* phr);
    static void Inject(PlDSoundCall eCall, HRESULT hr, UINT nTimes);
    static UINT Pending(PlDSoundCall eCall);

    static void SetLoopback(BOOL bLoopback);
    static BOOL IsLoopback();

    // Holds a reference to the object (NULL: none); releases the one held before.
    static void Supply(LPDIRECTSOUND pDirectSound);
    // The supplied object with a reference added for the caller, or NULL.
    static LPDIRECTSOUND TakeSupplied();

    static void Reset();
};
