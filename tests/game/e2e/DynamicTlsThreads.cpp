// dynamictlsthreads: a program that ends while many threads hold dynamic TLS blocks, for the
// options the end-to-end runs give the leak check.
//
//   dynamictlsthreads MODULE [leak]
//
// Loads MODULE (DynamicTlsHolder.cpp), starts 200 threads that each call its HoldInDynamicTls
// and then wait for good, and returns 0 from main with the threads still there: the exit-time
// leak check stops them and scans their blocks. With "leak" it also drops the only pointer to a
// block of 77 bytes first, a leak the check must report. Exit code 2 when the module cannot be
// used.
#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int DYNAMIC_TLS_THREADS = 200;

// Made once and never destroyed: the threads still wait on them while the program ends (a
// condition variable destroyed under its waiters blocks the exit).
struct DynamicTlsSync {
    std::mutex m_lock;
    std::condition_variable m_signal;
    int m_nReady = 0;
};
DynamicTlsSync* const g_pDynamicTlsSync = new DynamicTlsSync;

void* volatile g_pDynamicTlsSink = nullptr;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: dynamictlsthreads MODULE [leak]\n");
        return 2;
    }
    void* pModule = dlopen(argv[1], RTLD_NOW);
    if (pModule == nullptr) {
        fprintf(stderr, "dynamictlsthreads: %s\n", dlerror());
        return 2;
    }
    auto pfnHold = reinterpret_cast<void (*)()>(dlsym(pModule, "HoldInDynamicTls"));
    if (pfnHold == nullptr) {
        fprintf(stderr, "dynamictlsthreads: no HoldInDynamicTls in %s\n", argv[1]);
        return 2;
    }
    pfnHold();
    for (int i = 0; i < DYNAMIC_TLS_THREADS; i++) {
        std::thread([pfnHold] {
            pfnHold();
            std::unique_lock<std::mutex> lock(g_pDynamicTlsSync->m_lock);
            g_pDynamicTlsSync->m_nReady++;
            g_pDynamicTlsSync->m_signal.notify_all();
            for (;;) {
                g_pDynamicTlsSync->m_signal.wait(lock);
            }
        }).detach();
    }
    {
        std::unique_lock<std::mutex> lock(g_pDynamicTlsSync->m_lock);
        g_pDynamicTlsSync->m_signal.wait(
            lock, [] { return g_pDynamicTlsSync->m_nReady == DYNAMIC_TLS_THREADS; });
    }
    if (argc > 2 && strcmp(argv[2], "leak") == 0) {
        // On a thread of its own, ended before the check: no stack or register of a live thread
        // keeps a copy of the pointer.
        std::thread([] {
            g_pDynamicTlsSink = malloc(77);
            g_pDynamicTlsSink = nullptr;
        }).join();
    }
    printf("%d threads hold dynamic TLS blocks\n", DYNAMIC_TLS_THREADS);
    return 0;
}
