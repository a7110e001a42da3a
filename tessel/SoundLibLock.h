// The sound library's one recursive lock, shared with the music player (inside the base library
// only). Every library and music-player entry point, MusicService and the fade tick hold it.
#pragma once

class CCriticalSection;

CCriticalSection& SoundLibLockObject();

// Holds the lock for a scope.
class CSoundLibLock {
public:
    CSoundLibLock();
    ~CSoundLibLock();
    CSoundLibLock(const CSoundLibLock&) = delete;
    CSoundLibLock& operator=(const CSoundLibLock&) = delete;
};
