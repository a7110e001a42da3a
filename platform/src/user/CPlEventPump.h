// The bridge to the system's windowing layer (internal to the user area): starts it, keeps
// which thread is the main thread, and turns the system's events into window messages and
// key-state changes (see User.h for the list).
#pragma once

#include <memory>

#include "PlTypes.h"

class CPlMessageQueue;
union SDL_Event;

class CPlEventPump {
public:
    // Starts the windowing layer when no thread has yet; the calling thread then becomes the
    // main thread. TRUE when the layer runs (on whichever thread started it).
    static bool EnsureVideo();
    static bool IsVideoReady();
    // TRUE on the main thread (once there is one).
    static bool IsMainThread();
    // The main thread's queue, or null before there is a main thread.
    static std::shared_ptr<CPlMessageQueue> MainQueue();
    // TRUE when nothing can be shown: the dummy or offscreen driver, no display, or a layer
    // that failed to start.
    static bool IsHeadless();

    // Main thread: takes every pending system event and translates it. Elsewhere: nothing.
    static void Pump();

    // SPI_SETSCREENSAVEACTIVE: applied by the next pump.
    static void SetScreenSaverAllowed(bool bAllowed);
    static bool IsScreenSaverAllowed();

private:
    static void Translate(const SDL_Event& event);
};
