// CWriterFirstMutex: a reader/writer lock on which a waiting writer goes first.
//
// Once a writer waits, threads that ask to read wait behind it. The standard shared mutex lets
// readers in while a writer waits, so a few threads looking up in turn can keep a writer out
// without bound. It meets the shared-mutex requirements (std::unique_lock, std::shared_lock).
// It is not recursive: a thread that holds it shared may not take it shared again, since a
// writer waiting in between would hold both up.
#pragma once

#include <pthread.h>

class CWriterFirstMutex {
public:
    CWriterFirstMutex()
    {
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&m_lock, &attr);
        pthread_rwlockattr_destroy(&attr);
    }
    ~CWriterFirstMutex() { pthread_rwlock_destroy(&m_lock); }

    CWriterFirstMutex(const CWriterFirstMutex&) = delete;
    CWriterFirstMutex& operator=(const CWriterFirstMutex&) = delete;

    void lock() { pthread_rwlock_wrlock(&m_lock); }
    bool try_lock() { return pthread_rwlock_trywrlock(&m_lock) == 0; }
    void unlock() { pthread_rwlock_unlock(&m_lock); }

    void lock_shared() { pthread_rwlock_rdlock(&m_lock); }
    bool try_lock_shared() { return pthread_rwlock_tryrdlock(&m_lock) == 0; }
    void unlock_shared() { pthread_rwlock_unlock(&m_lock); }

private:
    pthread_rwlock_t m_lock;
};
