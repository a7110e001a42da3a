// A loaded module with a small thread-local variable, for the leak check's own test
// (DynamicTlsThreads.cpp): each thread that calls it gets a dynamic TLS block of its own from the
// dynamic linker, holding the only pointer to a heap block.
#include <cstdlib>

namespace {
thread_local void* g_pDynamicTlsHeld = nullptr;
}

extern "C" __attribute__((visibility("default"))) void HoldInDynamicTls()
{
    if (g_pDynamicTlsHeld == nullptr) {
        g_pDynamicTlsHeld = malloc(100);
    }
}
