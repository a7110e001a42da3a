/*
 * Plays the part of DirectSound in tests: device, buffers and their 3D, listener and property-set
 * interfaces log calls and keep their state in memory, without sound. The control object and the
 * interface objects share one State under one mutex, so interfaces held by the code under test can
 * outlive the control object. A method generally checks its arguments, takes a result the test
 * injected, changes the buffer's record, and logs what it returns. Time moves only when a test
 * advances the microsecond clock; Sync then works out play cursors from the last Anchor. Tests
 * read the log and the records back.
 */
#include "FakeDirectSound.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

// What the fake remembers of one buffer. The record stays in State::buffers after the buffer
// object is released, with nRefs at 0, so a test can still read it and its number is not used
// again.
struct BufferState {
    FakeDSoundBufferInfo info;
    std::vector<BYTE> bytes;
    // Where a buffer that follows the clock was, and when, at its last change.
    ULONGLONG nClockAtAnchor = 0;
    // Byte offset of the play cursor at nClockAtAnchor. Anchor writes the two together, and Sync
    // adds the bytes played since then to this one.
    DWORD dwPositionAtAnchor = 0;
};

// A result waiting to be returned in place of the normal outcome. nLeft counts the calls that will
// still get it; at 0 the entry is idle and hr is not looked at.
struct Injection {
    HRESULT hr = DS_OK;
    UINT nLeft = 0;
};

} // namespace

// Everything the objects share. The mutex is recursive because locked methods call others that
// lock again: SetFrequency calls SetControl, and DuplicateSoundBuffer calls NumberOf. Record,
// TakeInjection, Buffer, Sync and Anchor do not lock, so their caller must hold the mutex.
struct FakeDirectSound::State {
    std::recursive_mutex mutex;
    FakeDirectSoundOptions options;
    std::vector<FakeDSoundCall> calls;
    Injection aInjections[PLDSOUND_CALL_COUNT];
    // CreateSoundBuffer answers hrRefuse for a buffer that has all of these flags; 0 switches the
    // refusal off.
    DWORD dwRefuseFlags = 0;
    HRESULT hrRefuse = DS_OK;
    // A deque leaves its elements in place when one is added at the end, so a BufferState
    // reference stays valid while further buffers are made.
    std::deque<BufferState> buffers; // buffer n at index n − 1
    std::vector<const void*> apObjects; // the buffer objects, null once released
    ULONGLONG nClock = 0;
    // Set by an accepted reverb write, so a test can tell written zeros from a reverb that was
    // left alone.
    BOOL bReverbSet = FALSE;
    EAX_REVERBPROPERTIES reverb = {};
    BOOL bVoiceManagerSet = FALSE;
    DWORD dwVoiceManagerMode = 0;
    // The device's reference count is kept here and not in FakeDevice, so DeviceRefs can read it
    // without touching the device object.
    ULONG nDeviceRefs = 0;
    // TRUE while the control object's own reference is part of nDeviceRefs; DeviceRefs then takes
    // it off the number it reports.
    BOOL bControllerHoldsDevice = TRUE;

    // Appends one entry to the log and returns hr unchanged, so a method can log and return in one
    // statement. The arguments are kept as doubles, which hold 32-bit integers and floats exactly.
    HRESULT Record(
        const char* pszMethod, int nObject, std::vector<double> adArgs, HRESULT hr, const char* pszSet = "")
    {
        FakeDSoundCall call;
        call.sMethod = pszMethod;
        call.nObject = nObject;
        call.adArgs = std::move(adArgs);
        call.sSet = pszSet;
        call.hr = hr;
        calls.push_back(std::move(call));
        return hr;
    }

    // Uses up one pending result for eCall and returns TRUE with it in phr; otherwise phr is left
    // as it was. With a result injected for 2 calls, nLeft goes 2, 1, 0: the first two calls get
    // it and the third runs normally. Some entries are shared, such as PLDSOUND_CALL_SET3D by the
    // setters of the 3D buffer and the listener, so whichever call comes first takes the result.
    BOOL TakeInjection(PlDSoundCall eCall, HRESULT* phr)
    {
        Injection& injection = aInjections[eCall];
        if (injection.nLeft == 0) {
            return FALSE;
        }
        --injection.nLeft;
        *phr = injection.hr;
        return TRUE;
    }

    // n counts from 1 and is not checked here; the caller must turn away 0 and numbers beyond the
    // last buffer.
    BufferState& Buffer(int n) { return buffers[static_cast<size_t>(n - 1)]; }

    // A live buffer's number; 0 for a pointer that is not one of ours.
    int NumberOf(const void* pBuffer)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (pBuffer == nullptr) {
            return 0;
        }
        // Released entries are null, so if a new buffer object lands on a freed address, the
        // search finds the new number and not the old one.
        for (size_t i = 0; i < apObjects.size(); ++i) {
            if (apObjects[i] == pBuffer) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }

    // Bytes played per second. A dwFrequency of 0 stands for the rate of the buffer's own format:
    // 22050 Hz with a block align of 2 gives 44100 bytes, and a set frequency of 11025 halves
    // that.
    static DWORD ByteRate(const BufferState& buffer)
    {
        const WAVEFORMATEX& wfx = buffer.info.wfx;
        const DWORD dwRate = buffer.info.dwFrequency != 0 ? buffer.info.dwFrequency : wfx.nSamplesPerSec;
        return dwRate * wfx.nBlockAlign;
    }

    // Brings a buffer that follows the clock up to the clock.
    void Sync(BufferState& buffer)
    {
        FakeDSoundBufferInfo& info = buffer.info;
        // A buffer that does not follow the clock keeps the cursor it was given. The size test
        // also keeps the primary buffer, whose dwBytes is 0, away from the modulo below.
        if (!info.bFollowClock || !info.bPlaying || info.dwBytes == 0) {
            return;
        }
        const ULONGLONG nElapsed = nClock - buffer.nClockAtAnchor;
        // The distance is taken from the anchor and not from the previous Sync, so frequent calls
        // lose nothing to rounding. At 44100 bytes per second, 10000 microseconds give 441 bytes,
        // cut to 440 for a block align of 2. The product is 64 bits wide because a 32-bit one
        // would overflow within a second at this rate.
        ULONGLONG nAdvance = nElapsed * ByteRate(buffer) / 1000000u;
        const DWORD dwAlign = info.wfx.nBlockAlign != 0 ? info.wfx.nBlockAlign : 1;
        nAdvance -= nAdvance % dwAlign;
        const ULONGLONG nPosition = buffer.dwPositionAtAnchor + nAdvance;
        if (info.bLooping) {
            // A looping buffer of 1000 bytes with its anchor at 800 and an advance of 440 reaches
            // 1240 and so stands at 240.
            info.dwPlayCursor = static_cast<DWORD>(nPosition % info.dwBytes);
        } else if (nPosition >= info.dwBytes) {
            // A one-shot buffer that reaches its end stops and goes back to 0, so the next Play
            // starts from the beginning.
            info.dwPlayCursor = 0;
            info.bPlaying = FALSE;
        } else {
            info.dwPlayCursor = static_cast<DWORD>(nPosition);
        }
    }

    // Starts the clock's count for a buffer afresh from where it is now.
    void Anchor(BufferState& buffer)
    {
        // The cursor must already hold its new value here. Where time may have passed, Sync has to
        // come first, or the stretch since the old anchor is dropped.
        buffer.nClockAtAnchor = nClock;
        buffer.dwPositionAtAnchor = buffer.info.dwPlayCursor;
    }
};

namespace {

typedef FakeDirectSound::State State;

// Compares two GUIDs byte by byte; it serves for interface ids as well as property set ids.
bool IsSet(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Short names for the log. A set that is not known here is logged as "other", and Support then
// gives 0 for it.
const char* SetName(REFGUID guid)
{
    if (IsSet(guid, DSPROPSETID_EAX_ReverbProperties)) {
        return "EAX";
    }
    if (IsSet(guid, DSPROPSETID_EAXBUFFER_ReverbProperties)) {
        return "EAXBUFFER";
    }
    if (IsSet(guid, DSPROPSETID_VoiceManager)) {
        return "VMANAGER";
    }
    return "other";
}

// Checks a secondary buffer's format as the platform layer does.
HRESULT CheckFormat(const WAVEFORMATEX* pFormat)
{
    // The block align must equal channels times bits divided by 8: 16-bit stereo needs 2 times 16
    // / 8 = 4. nAvgBytesPerSec is not looked at. pFormat must not be null.
    if (pFormat->wFormatTag != WAVE_FORMAT_PCM || pFormat->nChannels < 1 || pFormat->nChannels > 2
        || (pFormat->wBitsPerSample != 8 && pFormat->wBitsPerSample != 16)
        || pFormat->nBlockAlign != pFormat->nChannels * pFormat->wBitsPerSample / 8
        || pFormat->nSamplesPerSec < DSBFREQUENCY_MIN || pFormat->nSamplesPerSec > DSBFREQUENCY_MAX) {
        return DSERR_BADFORMAT;
    }
    return DS_OK;
}

class FakeBuffer;

// The sub-interfaces of a buffer: each holds a reference to its buffer.
class FakeBuffer3D final : public IDirectSound3DBuffer {
public:
    // Takes a reference on pBuffer, which the last Release gives back, so the buffer object lives
    // at least as long as this one.
    FakeBuffer3D(std::shared_ptr<State> pState, int nBuffer, IDirectSoundBuffer* pBuffer);
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // This count is the sub-interface's own, apart from the buffer's. It is atomic because AddRef
    // and Release run without the state's mutex.
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override;
    HRESULT GetPosition(LPD3DVECTOR pvPosition) override;
    HRESULT GetMinDistance(D3DVALUE* pfl) override;
    HRESULT GetMaxDistance(D3DVALUE* pfl) override;
    HRESULT GetMode(LPDWORD pdwMode) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) override;
    HRESULT SetMinDistance(D3DVALUE fl, DWORD dwApply) override;
    HRESULT SetMaxDistance(D3DVALUE fl, DWORD dwApply) override;
    HRESULT SetMode(DWORD dwMode, DWORD dwApply) override;

private:
    // Private, so that outside code cannot delete the object or put it on the stack; it goes
    // through Release.
    ~FakeBuffer3D() = default;
    std::shared_ptr<State> m_pState;
    int m_nBuffer;
    IDirectSoundBuffer* m_pBuffer;
    std::atomic<ULONG> m_nRefs { 1 };
};

// Handed out by a primary buffer with 3D control. Position and orientation are stored in that
// buffer's record, where a test can read them through FakeDirectSound::Buffer.
class FakeListener final : public IDirectSound3DListener {
public:
    FakeListener(std::shared_ptr<State> pState, int nBuffer, IDirectSoundBuffer* pBuffer);
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override;
    HRESULT GetPosition(LPD3DVECTOR pvPosition) override;
    HRESULT GetOrientation(LPD3DVECTOR pvFront, LPD3DVECTOR pvTop) override;
    HRESULT GetRolloffFactor(D3DVALUE* pfl) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) override;
    HRESULT SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop, D3DVALUE yTop,
        D3DVALUE zTop, DWORD dwApply) override;
    HRESULT SetRolloffFactor(D3DVALUE fl, DWORD dwApply) override;
    HRESULT CommitDeferredSettings() override;

private:
    ~FakeListener() = default;
    std::shared_ptr<State> m_pState;
    int m_nBuffer;
    IDirectSoundBuffer* m_pBuffer;
    // Kept in this object and not in the buffer's record, so a test sees it through
    // GetRolloffFactor or in the logged arguments.
    float m_fRolloff = 1.0f;
    std::atomic<ULONG> m_nRefs { 1 };
};

// Property access through a 3D secondary buffer. The listener reverb and the voice manager mode go
// to values shared by the whole device, whichever buffer the object came from; the reverb mix goes
// to that buffer's own record.
class FakePropertySet final : public IKsPropertySet {
public:
    FakePropertySet(std::shared_ptr<State> pState, int nBuffer, IDirectSoundBuffer* pBuffer);
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override;
    HRESULT Get(REFGUID rguidPropSet, ULONG ulId, LPVOID pInstanceData, ULONG ulInstanceLength,
        LPVOID pPropertyData, ULONG ulDataLength, ULONG* pulBytesReturned) override;
    HRESULT Set(REFGUID rguidPropSet, ULONG ulId, LPVOID pInstanceData, ULONG ulInstanceLength,
        LPVOID pPropertyData, ULONG ulDataLength) override;
    HRESULT QuerySupport(REFGUID rguidPropSet, ULONG ulId, ULONG* pulTypeSupport) override;

private:
    ~FakePropertySet() = default;
    // The support word of a set and property (0: unsupported).
    ULONG Support(REFGUID rguidPropSet, ULONG ulId) const;
    std::shared_ptr<State> m_pState;
    int m_nBuffer;
    IDirectSoundBuffer* m_pBuffer;
    std::atomic<ULONG> m_nRefs { 1 };
};

// A handle to record number m_nBuffer in State, with no sound state of its own; even the reference
// count is in the record. That is why a test can look at a buffer after its object is gone.
class FakeBuffer final : public IDirectSoundBuffer {
public:
    FakeBuffer(std::shared_ptr<State> pState, int nBuffer)
        : m_pState(std::move(pState))
        , m_nBuffer(nBuffer)
    {
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr) {
            return E_POINTER;
        }
        *ppv = nullptr;
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        HRESULT hr = DS_OK;
        // The injected result comes before the interface is looked up, so a test can make even a
        // supported interface fail. The out pointer is already null by then.
        if (m_pState->TakeInjection(PLDSOUND_CALL_QUERYINTERFACE, &hr)) {
            return m_pState->Record("Buffer.QueryInterface", m_nBuffer, {}, hr);
        }
        const DWORD dwFlags = Info().dwFlags;
        const bool bPrimary = (dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
        const bool b3D = (dwFlags & DSBCAPS_CTRL3D) != 0;
        // The creation flags decide what is offered: with DSBCAPS_CTRL3D a primary buffer gives
        // the listener, and a secondary one gives the 3D buffer and, if the options allow it, the
        // property set. Sub-interface objects are made new for each request and start with a count
        // of 1, so AddRef is needed only in this first branch.
        if (IsSet(riid, IID_IDirectSoundBuffer)) {
            AddRef();
            *ppv = static_cast<IDirectSoundBuffer*>(this);
        } else if (IsSet(riid, IID_IDirectSound3DBuffer) && b3D && !bPrimary) {
            *ppv = static_cast<IDirectSound3DBuffer*>(new FakeBuffer3D(m_pState, m_nBuffer, this));
        } else if (IsSet(riid, IID_IDirectSound3DListener) && b3D && bPrimary) {
            *ppv = static_cast<IDirectSound3DListener*>(new FakeListener(m_pState, m_nBuffer, this));
        } else if (IsSet(riid, IID_IKsPropertySet) && b3D && !bPrimary && m_pState->options.bPropertySets) {
            *ppv = static_cast<IKsPropertySet*>(new FakePropertySet(m_pState, m_nBuffer, this));
        } else {
            hr = E_NOINTERFACE;
        }
        return m_pState->Record("Buffer.QueryInterface", m_nBuffer, {}, hr);
    }

    ULONG AddRef() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        // Live sub-interface objects count here with one reference each: a caller who holds the
        // buffer and one 3D interface shows as 2.
        return ++Info().nRefs;
    }

    ULONG Release() override
    {
        ULONG nLeft = 0;
        {
            // The inner block ends the lock before the delete. Deleting the object drops its hold
            // on State, which may be the last one, and the mutex must not be destroyed while the
            // guard still has to unlock it.
            std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
            FakeDSoundBufferInfo& info = Info();
            nLeft = --info.nRefs;
            if (nLeft == 0) {
                info.bPlaying = FALSE;
                // From here on NumberOf no longer finds this pointer, while the record in buffers
                // stays readable.
                m_pState->apObjects[static_cast<size_t>(m_nBuffer - 1)] = nullptr;
                m_pState->Record("Buffer.Release", m_nBuffer, {}, DS_OK);
            }
        }
        if (nLeft == 0) {
            delete this;
        }
        return nLeft;
    }

    HRESULT GetCaps(LPDSBCAPS pCaps) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        // The caller has to fill in dwSize; a structure smaller than DSBCAPS is refused before
        // anything is written to it.
        if (pCaps == nullptr || pCaps->dwSize < sizeof(DSBCAPS)) {
            return m_pState->Record("Buffer.GetCaps", m_nBuffer, {}, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_GETCAPS, &hr)) {
            return m_pState->Record("Buffer.GetCaps", m_nBuffer, {}, hr);
        }
        pCaps->dwFlags = Info().dwFlags;
        pCaps->dwBufferBytes = Info().dwBytes;
        pCaps->dwUnlockTransferRate = 0;
        pCaps->dwPlayCpuOverhead = 0;
        return m_pState->Record("Buffer.GetCaps", m_nBuffer, {}, DS_OK);
    }

    HRESULT GetCurrentPosition(LPDWORD pdwPlay, LPDWORD pdwWrite) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_GETPOSITION, &hr)) {
            return m_pState->Record("Buffer.GetCurrentPosition", m_nBuffer, {}, hr);
        }
        BufferState& buffer = Buffer();
        m_pState->Sync(buffer);
        const FakeDSoundBufferInfo& info = buffer.info;
        // The write cursor runs dwWriteLead bytes ahead and wraps: in a buffer of 1000 bytes, a
        // play cursor at 900 with a lead of 200 gives 100. A buffer without bytes reports 0
        // instead of dividing by zero.
        const DWORD dwWrite = info.dwBytes != 0 ? (info.dwPlayCursor + info.dwWriteLead) % info.dwBytes : 0;
        // Either pointer may be null; the log gets both positions regardless.
        if (pdwPlay != nullptr) {
            *pdwPlay = info.dwPlayCursor;
        }
        if (pdwWrite != nullptr) {
            *pdwWrite = dwWrite;
        }
        return m_pState->Record("Buffer.GetCurrentPosition", m_nBuffer,
            { static_cast<double>(info.dwPlayCursor), static_cast<double>(dwWrite) }, DS_OK);
    }

    HRESULT GetFormat(LPWAVEFORMATEX pwfx, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        const DWORD dwSize = sizeof(WAVEFORMATEX);
        // A null pwfx is a size query: the caller learns how many bytes to allocate. Without
        // pdwSizeWritten there is nowhere to put the answer, so the call fails.
        if (pwfx == nullptr) {
            if (pdwSizeWritten == nullptr) {
                return m_pState->Record("Buffer.GetFormat", m_nBuffer, {}, DSERR_INVALIDPARAM);
            }
            *pdwSizeWritten = dwSize;
            return m_pState->Record("Buffer.GetFormat", m_nBuffer, {}, DS_OK);
        }
        // Copies no more than the caller has room for, so a short allocation gets the first part
        // of the format and its length.
        const DWORD dwCopy = dwSizeAllocated < dwSize ? dwSizeAllocated : dwSize;
        std::memcpy(pwfx, &Info().wfx, dwCopy);
        if (pdwSizeWritten != nullptr) {
            *pdwSizeWritten = dwCopy;
        }
        return m_pState->Record(
            "Buffer.GetFormat", m_nBuffer, { static_cast<double>(dwSizeAllocated) }, DS_OK);
    }

    HRESULT GetVolume(LPLONG plVolume) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (plVolume == nullptr) {
            return m_pState->Record("Buffer.GetVolume", m_nBuffer, {}, DSERR_INVALIDPARAM);
        }
        // The getter needs the same creation flag as the setter: a buffer made without
        // DSBCAPS_CTRLVOLUME can neither report nor change its volume.
        if ((Info().dwFlags & DSBCAPS_CTRLVOLUME) == 0) {
            return m_pState->Record("Buffer.GetVolume", m_nBuffer, {}, DSERR_CONTROLUNAVAIL);
        }
        *plVolume = Info().lVolume;
        return m_pState->Record("Buffer.GetVolume", m_nBuffer, { static_cast<double>(*plVolume) }, DS_OK);
    }

    HRESULT GetPan(LPLONG plPan) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (plPan == nullptr) {
            return m_pState->Record("Buffer.GetPan", m_nBuffer, {}, DSERR_INVALIDPARAM);
        }
        if ((Info().dwFlags & DSBCAPS_CTRLPAN) == 0) {
            return m_pState->Record("Buffer.GetPan", m_nBuffer, {}, DSERR_CONTROLUNAVAIL);
        }
        *plPan = Info().lPan;
        return m_pState->Record("Buffer.GetPan", m_nBuffer, { static_cast<double>(*plPan) }, DS_OK);
    }

    HRESULT GetFrequency(LPDWORD pdwFrequency) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (pdwFrequency == nullptr) {
            return m_pState->Record("Buffer.GetFrequency", m_nBuffer, {}, DSERR_INVALIDPARAM);
        }
        // Once past this check, a stored frequency of 0 is reported as the format's sample rate,
        // the same reading that ByteRate uses.
        if ((Info().dwFlags & DSBCAPS_CTRLFREQUENCY) == 0) {
            return m_pState->Record("Buffer.GetFrequency", m_nBuffer, {}, DSERR_CONTROLUNAVAIL);
        }
        *pdwFrequency = Info().dwFrequency != 0 ? Info().dwFrequency : Info().wfx.nSamplesPerSec;
        return m_pState->Record(
            "Buffer.GetFrequency", m_nBuffer, { static_cast<double>(*pdwFrequency) }, DS_OK);
    }

    HRESULT GetStatus(LPDWORD pdwStatus) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (pdwStatus == nullptr) {
            return m_pState->Record("Buffer.GetStatus", m_nBuffer, {}, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_GETSTATUS, &hr)) {
            return m_pState->Record("Buffer.GetStatus", m_nBuffer, {}, hr);
        }
        BufferState& buffer = Buffer();
        // Sync may clear bPlaying when a one-shot buffer has run out, so it has to come before the
        // status bits are put together.
        m_pState->Sync(buffer);
        DWORD dwStatus = 0;
        if (buffer.info.bPlaying) {
            dwStatus |= DSBSTATUS_PLAYING;
            // Looping is reported only together with playing. bLooping keeps its value after Stop
            // but does not show.
            if (buffer.info.bLooping) {
                dwStatus |= DSBSTATUS_LOOPING;
            }
        }
        if (buffer.info.bLost) {
            dwStatus |= DSBSTATUS_BUFFERLOST;
        }
        *pdwStatus = dwStatus;
        return m_pState->Record("Buffer.GetStatus", m_nBuffer, { static_cast<double>(dwStatus) }, DS_OK);
    }

    HRESULT Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        // Buffers come from the device ready for use, so a further Initialize is refused.
        return m_pState->Record("Buffer.Initialize", m_nBuffer, {}, DSERR_ALREADYINITIALIZED);
    }

    // Gives out pointers straight into the buffer's bytes, so what the caller writes is there at
    // once and Unlock has nothing to copy.
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppv1, LPDWORD pdw1, LPVOID* ppv2, LPDWORD pdw2,
        DWORD dwFlags) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        // Taken before the flags below replace dwOffset and dwBytes, so the log shows what the
        // caller passed.
        const std::vector<double> adArgs
            = { static_cast<double>(dwOffset), static_cast<double>(dwBytes), static_cast<double>(dwFlags) };
        BufferState& buffer = Buffer();
        FakeDSoundBufferInfo& info = buffer.info;
        if (ppv1 == nullptr || pdw1 == nullptr) {
            return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
        }
        *ppv1 = nullptr;
        *pdw1 = 0;
        // The outputs are cleared ahead of the remaining checks, so a Lock that fails there leaves
        // null pointers and zero lengths behind.
        if (ppv2 != nullptr) {
            *ppv2 = nullptr;
        }
        if (pdw2 != nullptr) {
            *pdw2 = 0;
        }
        if ((info.dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
            return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, DSERR_INVALIDCALL);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_LOCK, &hr)) {
            // An injected loss lasts: later Lock and Play calls fail too, without a further
            // injection, until Restore or SetLost clears the mark.
            if (hr == DSERR_BUFFERLOST) {
                info.bLost = TRUE;
            }
            return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, hr);
        }
        if (info.bLost) {
            return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, DSERR_BUFFERLOST);
        }
        m_pState->Sync(buffer);
        // DSBLOCK_ENTIREBUFFER wins if both flags are given, and replaces offset and size.
        // DSBLOCK_FROMWRITECURSOR replaces only the offset, and the size stays the caller's.
        if ((dwFlags & DSBLOCK_ENTIREBUFFER) != 0) {
            dwOffset = 0;
            dwBytes = info.dwBytes;
        } else if ((dwFlags & DSBLOCK_FROMWRITECURSOR) != 0) {
            dwOffset = (info.dwPlayCursor + info.dwWriteLead) % info.dwBytes;
        }
        if (dwOffset >= info.dwBytes || dwBytes == 0 || dwBytes > info.dwBytes) {
            return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
        }
        // A range that runs past the end is split: in a buffer of 1000 bytes, 300 bytes from 800
        // give 200 at offset 800 and 100 at the start. Comparing with the room left avoids adding
        // offset and length, a sum that could overflow.
        const DWORD dwFirst = dwBytes < info.dwBytes - dwOffset ? dwBytes : info.dwBytes - dwOffset;
        *ppv1 = buffer.bytes.data() + dwOffset;
        *pdw1 = dwFirst;
        if (dwFirst < dwBytes) {
            // A split range needs the second pair of pointers. Without it the lock fails as a
            // whole, so the first pair is cleared again.
            if (ppv2 == nullptr || pdw2 == nullptr) {
                *ppv1 = nullptr;
                *pdw1 = 0;
                return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
            }
            *ppv2 = buffer.bytes.data();
            *pdw2 = dwBytes - dwFirst;
        }
        // Only successful locks are counted. Unlock takes one off and refuses when the count is 0.
        ++info.nLocks;
        return m_pState->Record("Buffer.Lock", m_nBuffer, adArgs, DS_OK);
    }

    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        const std::vector<double> adArgs = { static_cast<double>(dwReserved1),
            static_cast<double>(dwPriority), static_cast<double>(dwFlags) };
        BufferState& buffer = Buffer();
        FakeDSoundBufferInfo& info = buffer.info;
        if (dwReserved1 != 0) {
            return m_pState->Record("Buffer.Play", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_PLAY, &hr)) {
            if (hr == DSERR_BUFFERLOST) {
                info.bLost = TRUE;
            }
            return m_pState->Record("Buffer.Play", m_nBuffer, adArgs, hr);
        }
        if (info.bLost) {
            return m_pState->Record("Buffer.Play", m_nBuffer, adArgs, DSERR_BUFFERLOST);
        }
        // Sync works with the old playing and looping flags, so it must come before they are
        // replaced: a one-shot buffer that has run out is first put back to 0. Anchor below then
        // starts the count from the cursor reached.
        m_pState->Sync(buffer);
        info.bPlaying = TRUE;
        info.bLooping = (dwFlags & DSBPLAY_LOOPING) != 0 ? TRUE : FALSE;
        // A Play on a buffer that is already playing counts as well; it sets the looping flag anew
        // and leaves the cursor where it is.
        ++info.nPlays;
        m_pState->Anchor(buffer);
        return m_pState->Record("Buffer.Play", m_nBuffer, adArgs, DS_OK);
    }

    HRESULT SetCurrentPosition(DWORD dwPosition) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        BufferState& buffer = Buffer();
        // The position must lie inside the buffer, so dwBytes itself is already too far. A bad
        // position is refused before an injected result is taken, which leaves that result for the
        // next call.
        if ((buffer.info.dwFlags & DSBCAPS_PRIMARYBUFFER) != 0 || dwPosition >= buffer.info.dwBytes) {
            return m_pState->Record("Buffer.SetCurrentPosition", m_nBuffer,
                { static_cast<double>(dwPosition) }, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_SETPOSITION, &hr)) {
            return m_pState->Record(
                "Buffer.SetCurrentPosition", m_nBuffer, { static_cast<double>(dwPosition) }, hr);
        }
        // The cursor is rounded down to a whole sample block: with a block align of 4, position 10
        // becomes 8. The log keeps the 10.
        const DWORD dwAlign = buffer.info.wfx.nBlockAlign != 0 ? buffer.info.wfx.nBlockAlign : 1;
        buffer.info.dwPlayCursor = dwPosition - dwPosition % dwAlign;
        // Without a new anchor, the next Sync would count on from the old position and undo the
        // move.
        m_pState->Anchor(buffer);
        return m_pState->Record(
            "Buffer.SetCurrentPosition", m_nBuffer, { static_cast<double>(dwPosition) }, DS_OK);
    }

    HRESULT SetFormat(LPCWAVEFORMATEX pwfx) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (pwfx == nullptr) {
            return m_pState->Record("Buffer.SetFormat", m_nBuffer, {}, DSERR_INVALIDPARAM);
        }
        const std::vector<double> adArgs = { static_cast<double>(pwfx->nChannels),
            static_cast<double>(pwfx->nSamplesPerSec), static_cast<double>(pwfx->wBitsPerSample) };
        FakeDSoundBufferInfo& info = Info();
        // A secondary buffer keeps the format it was created with; only the primary buffer accepts
        // a new one.
        if ((info.dwFlags & DSBCAPS_PRIMARYBUFFER) == 0) {
            return m_pState->Record("Buffer.SetFormat", m_nBuffer, adArgs, DSERR_INVALIDCALL);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_SETFORMAT, &hr)) {
            return m_pState->Record("Buffer.SetFormat", m_nBuffer, adArgs, hr);
        }
        hr = CheckFormat(pwfx);
        // A refused format leaves wfx and bFormatSet as they were.
        if (SUCCEEDED(hr)) {
            info.wfx = *pwfx;
            info.bFormatSet = TRUE;
        }
        return m_pState->Record("Buffer.SetFormat", m_nBuffer, adArgs, hr);
    }

    HRESULT SetVolume(LONG lVolume) override
    {
        // The range is tested here, but SetControl acts on the outcome after its look at the
        // creation flag, so a missing flag is reported ahead of a value out of range.
        return SetControl("Buffer.SetVolume", PLDSOUND_CALL_SETVOLUME, DSBCAPS_CTRLVOLUME, lVolume,
            lVolume >= DSBVOLUME_MIN && lVolume <= DSBVOLUME_MAX,
            [](FakeDSoundBufferInfo& info, LONG l) { info.lVolume = l; });
    }

    HRESULT SetPan(LONG lPan) override
    {
        return SetControl("Buffer.SetPan", PLDSOUND_CALL_SETPAN, DSBCAPS_CTRLPAN, lPan,
            lPan >= DSBPAN_LEFT && lPan <= DSBPAN_RIGHT,
            [](FakeDSoundBufferInfo& info, LONG l) { info.lPan = l; });
    }

    HRESULT SetFrequency(DWORD dwFrequency) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        BufferState& buffer = Buffer();
        // The time up to now has to be counted at the old rate, hence Sync before the change and
        // Anchor after it. Without them, the whole stretch since the last anchor would be worked
        // out again at the new rate.
        m_pState->Sync(buffer);
        // DSBFREQUENCY_ORIGINAL is 0 and passes although it lies below the minimum; stored as 0,
        // it brings back the format's own rate.
        const bool bValid = dwFrequency == DSBFREQUENCY_ORIGINAL
            || (dwFrequency >= DSBFREQUENCY_MIN && dwFrequency <= DSBFREQUENCY_MAX);
        // The frequency travels as a LONG and is cast back in the lambda. A value too large for
        // LONG is above the maximum, so bValid is false and it is not stored.
        HRESULT hr = SetControl("Buffer.SetFrequency", PLDSOUND_CALL_SETFREQUENCY, DSBCAPS_CTRLFREQUENCY,
            static_cast<LONG>(dwFrequency), bValid,
            [](FakeDSoundBufferInfo& info, LONG l) { info.dwFrequency = static_cast<DWORD>(l); });
        m_pState->Anchor(buffer);
        return hr;
    }

    HRESULT Stop() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_STOP, &hr)) {
            return m_pState->Record("Buffer.Stop", m_nBuffer, {}, hr);
        }
        BufferState& buffer = Buffer();
        // Settles the cursor at the moment of the stop. Stop does not rewind, so a later Play goes
        // on from there.
        m_pState->Sync(buffer);
        buffer.info.bPlaying = FALSE;
        return m_pState->Record("Buffer.Stop", m_nBuffer, {}, DS_OK);
    }

    HRESULT Unlock(LPVOID pv1, DWORD dw1, LPVOID pv2, DWORD dw2) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        const std::vector<double> adArgs = { static_cast<double>(dw1), static_cast<double>(dw2) };
        BufferState& buffer = Buffer();
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_UNLOCK, &hr)) {
            return m_pState->Record("Buffer.Unlock", m_nBuffer, adArgs, hr);
        }
        const BYTE* pFirst = buffer.bytes.data();
        const BYTE* pEnd = pFirst + buffer.bytes.size();
        const BYTE* p1 = static_cast<const BYTE*>(pv1);
        const BYTE* p2 = static_cast<const BYTE*>(pv2);
        // A Lock must be open, the first pointer must lie in the buffer's memory, and the second
        // must be null or the very start, where a split range continues. The lengths are held
        // against the end of the memory, not against the lengths that were locked.
        if (buffer.info.nLocks == 0 || p1 == nullptr || p1 < pFirst || p1 + dw1 > pEnd
            || (p2 != nullptr && p2 != pFirst) || (p2 != nullptr && p2 + dw2 > pEnd)) {
            return m_pState->Record("Buffer.Unlock", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
        }
        --buffer.info.nLocks;
        return m_pState->Record("Buffer.Unlock", m_nBuffer, adArgs, DS_OK);
    }

    HRESULT Restore() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_RESTORE, &hr)) {
            return m_pState->Record("Buffer.Restore", m_nBuffer, {}, hr);
        }
        // Clears the mark only; the bytes, the cursor and the playing state stay as they are.
        Info().bLost = FALSE;
        return m_pState->Record("Buffer.Restore", m_nBuffer, {}, DS_OK);
    }

private:
    ~FakeBuffer() = default;

    // Looks the record up by number under the caller's lock, as does Info; both need the mutex
    // held.
    BufferState& Buffer() { return m_pState->Buffer(m_nBuffer); }
    FakeDSoundBufferInfo& Info() { return Buffer().info; }

    // Common path of the volume, pan and frequency setters. A missing creation flag is reported
    // first, then a bad value, then an injected result, so a call that would fail anyway does not
    // use up an injection. fnSet writes its field only after these three.
    template <class F>
    HRESULT SetControl(
        const char* pszMethod, PlDSoundCall eCall, DWORD dwControl, LONG lValue, bool bValid, F fnSet)
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        const std::vector<double> adArgs = { static_cast<double>(lValue) };
        FakeDSoundBufferInfo& info = Info();
        if ((info.dwFlags & dwControl) == 0) {
            return m_pState->Record(pszMethod, m_nBuffer, adArgs, DSERR_CONTROLUNAVAIL);
        }
        if (!bValid) {
            return m_pState->Record(pszMethod, m_nBuffer, adArgs, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(eCall, &hr)) {
            return m_pState->Record(pszMethod, m_nBuffer, adArgs, hr);
        }
        fnSet(info, lValue);
        return m_pState->Record(pszMethod, m_nBuffer, adArgs, DS_OK);
    }

    std::shared_ptr<State> m_pState;
    int m_nBuffer;
};

// --- 3D buffer --------------------------------------------------------------------------------

FakeBuffer3D::FakeBuffer3D(std::shared_ptr<State> pState, int nBuffer, IDirectSoundBuffer* pBuffer)
    : m_pState(std::move(pState))
    , m_nBuffer(nBuffer)
    , m_pBuffer(pBuffer)
{
    m_pBuffer->AddRef();
}

HRESULT FakeBuffer3D::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr) {
        return E_POINTER;
    }
    // The object's own interface is answered without a log entry or an injected result. Other ids
    // go to the buffer's QueryInterface, which logs and may take one.
    if (IsSet(riid, IID_IDirectSound3DBuffer)) {
        AddRef();
        *ppv = static_cast<IDirectSound3DBuffer*>(this);
        return DS_OK;
    }
    return m_pBuffer->QueryInterface(riid, ppv);
}

ULONG FakeBuffer3D::Release()
{
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        // The pointer is copied out because the member is gone after the delete. Giving back the
        // buffer's reference comes last and may delete the buffer in turn.
        IDirectSoundBuffer* pBuffer = m_pBuffer;
        delete this;
        pBuffer->Release();
    }
    return nLeft;
}

HRESULT FakeBuffer3D::GetPosition(LPD3DVECTOR pv)
{
    // The getters of the 3D buffer and the listener take no injected result; PLDSOUND_CALL_SET3D
    // reaches the setters only.
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (pv == nullptr) {
        return m_pState->Record("Buffer3D.GetPosition", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pv = m_pState->Buffer(m_nBuffer).info.position;
    return m_pState->Record("Buffer3D.GetPosition", m_nBuffer, {}, DS_OK);
}

HRESULT FakeBuffer3D::GetMinDistance(D3DVALUE* pfl)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (pfl == nullptr) {
        return m_pState->Record("Buffer3D.GetMinDistance", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pfl = m_pState->Buffer(m_nBuffer).info.fMinDistance;
    return m_pState->Record("Buffer3D.GetMinDistance", m_nBuffer, {}, DS_OK);
}

HRESULT FakeBuffer3D::GetMaxDistance(D3DVALUE* pfl)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (pfl == nullptr) {
        return m_pState->Record("Buffer3D.GetMaxDistance", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pfl = m_pState->Buffer(m_nBuffer).info.fMaxDistance;
    return m_pState->Record("Buffer3D.GetMaxDistance", m_nBuffer, {}, DS_OK);
}

HRESULT FakeBuffer3D::GetMode(LPDWORD pdwMode)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (pdwMode == nullptr) {
        return m_pState->Record("Buffer3D.GetMode", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pdwMode = m_pState->Buffer(m_nBuffer).info.dwMode3D;
    return m_pState->Record("Buffer3D.GetMode", m_nBuffer, {}, DS_OK);
}

HRESULT FakeBuffer3D::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs = { x, y, z, static_cast<double>(dwApply) };
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Buffer3D.SetPosition", m_nBuffer, adArgs, hr);
    }
    // The position takes effect at once whatever dwApply says; a deferred change can be told only
    // by the last logged argument.
    m_pState->Buffer(m_nBuffer).info.position = { x, y, z };
    return m_pState->Record("Buffer3D.SetPosition", m_nBuffer, adArgs, DS_OK);
}

HRESULT FakeBuffer3D::SetMinDistance(D3DVALUE fl, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs = { fl, static_cast<double>(dwApply) };
    // The negated comparison refuses NaN along with zero and negative values, since NaN > 0 is
    // false; a test for fl <= 0 would let it through.
    if (!(fl > 0.0f)) {
        return m_pState->Record("Buffer3D.SetMinDistance", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
    }
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Buffer3D.SetMinDistance", m_nBuffer, adArgs, hr);
    }
    m_pState->Buffer(m_nBuffer).info.fMinDistance = fl;
    return m_pState->Record("Buffer3D.SetMinDistance", m_nBuffer, adArgs, DS_OK);
}

HRESULT FakeBuffer3D::SetMaxDistance(D3DVALUE fl, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs = { fl, static_cast<double>(dwApply) };
    // The value is not compared with the minimum distance, so the two can be set in either order.
    if (!(fl > 0.0f)) {
        return m_pState->Record("Buffer3D.SetMaxDistance", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
    }
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Buffer3D.SetMaxDistance", m_nBuffer, adArgs, hr);
    }
    m_pState->Buffer(m_nBuffer).info.fMaxDistance = fl;
    return m_pState->Record("Buffer3D.SetMaxDistance", m_nBuffer, adArgs, DS_OK);
}

HRESULT FakeBuffer3D::SetMode(DWORD dwMode, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs = { static_cast<double>(dwMode), static_cast<double>(dwApply) };
    // The modes are numbered from 0 up to DS3DMODE_DISABLE, and a DWORD has no negative values, so
    // one comparison is enough.
    if (dwMode > DS3DMODE_DISABLE) {
        return m_pState->Record("Buffer3D.SetMode", m_nBuffer, adArgs, DSERR_INVALIDPARAM);
    }
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Buffer3D.SetMode", m_nBuffer, adArgs, hr);
    }
    m_pState->Buffer(m_nBuffer).info.dwMode3D = dwMode;
    return m_pState->Record("Buffer3D.SetMode", m_nBuffer, adArgs, DS_OK);
}

// --- Listener ---------------------------------------------------------------------------------

FakeListener::FakeListener(std::shared_ptr<State> pState, int nBuffer, IDirectSoundBuffer* pBuffer)
    : m_pState(std::move(pState))
    , m_nBuffer(nBuffer)
    , m_pBuffer(pBuffer)
{
    m_pBuffer->AddRef();
}

HRESULT FakeListener::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr) {
        return E_POINTER;
    }
    if (IsSet(riid, IID_IDirectSound3DListener)) {
        AddRef();
        *ppv = static_cast<IDirectSound3DListener*>(this);
        return DS_OK;
    }
    // Other ids end at the primary buffer, which offers neither the 3D buffer nor the property
    // set, so these cannot be reached from a listener.
    return m_pBuffer->QueryInterface(riid, ppv);
}

ULONG FakeListener::Release()
{
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        // As in FakeBuffer3D::Release: copy the pointer, delete the object, then let the buffer
        // go.
        IDirectSoundBuffer* pBuffer = m_pBuffer;
        delete this;
        pBuffer->Release();
    }
    return nLeft;
}

HRESULT FakeListener::GetPosition(LPD3DVECTOR pv)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (pv == nullptr) {
        return m_pState->Record("Listener.GetPosition", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pv = m_pState->Buffer(m_nBuffer).info.listenerPosition;
    return m_pState->Record("Listener.GetPosition", m_nBuffer, {}, DS_OK);
}

HRESULT FakeListener::GetOrientation(LPD3DVECTOR pvFront, LPD3DVECTOR pvTop)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Both vectors are required; with one missing, neither is written.
    if (pvFront == nullptr || pvTop == nullptr) {
        return m_pState->Record("Listener.GetOrientation", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pvFront = m_pState->Buffer(m_nBuffer).info.listenerFront;
    *pvTop = m_pState->Buffer(m_nBuffer).info.listenerTop;
    return m_pState->Record("Listener.GetOrientation", m_nBuffer, {}, DS_OK);
}

HRESULT FakeListener::GetRolloffFactor(D3DVALUE* pfl)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (pfl == nullptr) {
        return m_pState->Record("Listener.GetRolloffFactor", m_nBuffer, {}, DSERR_INVALIDPARAM);
    }
    *pfl = m_fRolloff;
    return m_pState->Record("Listener.GetRolloffFactor", m_nBuffer, {}, DS_OK);
}

HRESULT FakeListener::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs = { x, y, z, static_cast<double>(dwApply) };
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Listener.SetPosition", m_nBuffer, adArgs, hr);
    }
    m_pState->Buffer(m_nBuffer).info.listenerPosition = { x, y, z };
    return m_pState->Record("Listener.SetPosition", m_nBuffer, adArgs, DS_OK);
}

HRESULT FakeListener::SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop,
    D3DVALUE yTop, D3DVALUE zTop, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs
        = { xFront, yFront, zFront, xTop, yTop, zTop, static_cast<double>(dwApply) };
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Listener.SetOrientation", m_nBuffer, adArgs, hr);
    }
    // The vectors are stored as given, without being made perpendicular or of unit length, so a
    // test reads back the very numbers that were passed.
    m_pState->Buffer(m_nBuffer).info.listenerFront = { xFront, yFront, zFront };
    m_pState->Buffer(m_nBuffer).info.listenerTop = { xTop, yTop, zTop };
    return m_pState->Record("Listener.SetOrientation", m_nBuffer, adArgs, DS_OK);
}

HRESULT FakeListener::SetRolloffFactor(D3DVALUE fl, DWORD dwApply)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const std::vector<double> adArgs = { fl, static_cast<double>(dwApply) };
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return m_pState->Record("Listener.SetRolloffFactor", m_nBuffer, adArgs, hr);
    }
    m_fRolloff = fl;
    return m_pState->Record("Listener.SetRolloffFactor", m_nBuffer, adArgs, DS_OK);
}

// Only logs the call. The setters write their values at once, so nothing is waiting to be
// committed.
HRESULT FakeListener::CommitDeferredSettings()
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    return m_pState->Record("Listener.CommitDeferredSettings", m_nBuffer, {}, DS_OK);
}

// --- Property set -----------------------------------------------------------------------------

FakePropertySet::FakePropertySet(std::shared_ptr<State> pState, int nBuffer, IDirectSoundBuffer* pBuffer)
    : m_pState(std::move(pState))
    , m_nBuffer(nBuffer)
    , m_pBuffer(pBuffer)
{
    m_pBuffer->AddRef();
}

HRESULT FakePropertySet::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr) {
        return E_POINTER;
    }
    if (IsSet(riid, IID_IKsPropertySet)) {
        AddRef();
        *ppv = static_cast<IKsPropertySet*>(this);
        return DS_OK;
    }
    // The request ends at the secondary buffer this object was made from, so its 3D interface can
    // be had from here as well.
    return m_pBuffer->QueryInterface(riid, ppv);
}

ULONG FakePropertySet::Release()
{
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        IDirectSoundBuffer* pBuffer = m_pBuffer;
        delete this;
        pBuffer->Release();
    }
    return nLeft;
}

ULONG FakePropertySet::Support(REFGUID rguidPropSet, ULONG ulId) const
{
    const FakeDirectSoundOptions& options = m_pState->options;
    // The EAX ids run from DSPROPERTY_EAX_ALL to DSPROPERTY_EAX_DAMPING, so one upper bound covers
    // them, and a higher id ends at 0. The word itself comes from the options, which lets a test
    // play a device with get only, set only or no support.
    if (IsSet(rguidPropSet, DSPROPSETID_EAX_ReverbProperties) && ulId <= DSPROPERTY_EAX_DAMPING) {
        return options.ulListenerReverbSupport;
    }
    if (IsSet(rguidPropSet, DSPROPSETID_EAXBUFFER_ReverbProperties)
        && ulId <= DSPROPERTY_EAXBUFFER_REVERBMIX) {
        return options.ulBufferReverbSupport;
    }
    if (IsSet(rguidPropSet, DSPROPSETID_VoiceManager) && ulId == DSPROPERTY_VMANAGER_MODE) {
        return options.ulVoiceManagerSupport;
    }
    return 0;
}

HRESULT FakePropertySet::Get(REFGUID rguidPropSet, ULONG ulId, LPVOID, ULONG, LPVOID pData,
    ULONG ulDataLength, ULONG* pulBytesReturned)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const char* pszSet = SetName(rguidPropSet);
    const std::vector<double> adArgs = { static_cast<double>(ulId) };
    // Cleared at the start, so a Get that fails reports no bytes.
    if (pulBytesReturned != nullptr) {
        *pulBytesReturned = 0;
    }
    HRESULT hr = DS_OK;
    // The injected result comes ahead of the support check, so it also reaches a property that the
    // options leave unsupported.
    if (m_pState->TakeInjection(PLDSOUND_CALL_PROPERTYGET, &hr)) {
        return m_pState->Record("PropertySet.Get", m_nBuffer, adArgs, hr, pszSet);
    }
    if ((Support(rguidPropSet, ulId) & KSPROPERTY_SUPPORT_GET) == 0) {
        return m_pState->Record("PropertySet.Get", m_nBuffer, adArgs, E_PROP_ID_UNSUPPORTED, pszSet);
    }
    // The value is gathered here first, because its size has to be known before the caller's
    // buffer is judged. A single property takes 4 bytes; the whole reverb structure is the one
    // case with a size of its own.
    BYTE abValue[16] = {};
    ULONG ulSize = 4;
    const EAX_REVERBPROPERTIES& reverb = m_pState->reverb;
    if (IsSet(rguidPropSet, DSPROPSETID_EAX_ReverbProperties)) {
        switch (ulId) {
        case DSPROPERTY_EAX_ALL:
            std::memcpy(abValue, &reverb, sizeof(reverb));
            ulSize = sizeof(reverb);
            break;
        case DSPROPERTY_EAX_ENVIRONMENT:
            std::memcpy(abValue, &reverb.environment, 4);
            break;
        case DSPROPERTY_EAX_VOLUME:
            std::memcpy(abValue, &reverb.fVolume, 4);
            break;
        case DSPROPERTY_EAX_DECAYTIME:
            std::memcpy(abValue, &reverb.fDecayTime_sec, 4);
            break;
        default:
            // Support has let through only ids up to DSPROPERTY_EAX_DAMPING, so damping is the one
            // left here.
            std::memcpy(abValue, &reverb.fDamping, 4);
            break;
        }
    } else if (IsSet(rguidPropSet, DSPROPSETID_EAXBUFFER_ReverbProperties)) {
        std::memcpy(abValue, &m_pState->Buffer(m_nBuffer).info.fReverbMix, 4);
    } else {
        // Sets without support were refused above, which leaves the voice manager for this branch.
        std::memcpy(abValue, &m_pState->dwVoiceManagerMode, 4);
    }
    // A buffer that is too small gets an error and no partial value; a larger one gets ulSize
    // bytes, and the rest of it is left alone.
    if (pData == nullptr || ulDataLength < ulSize) {
        return m_pState->Record("PropertySet.Get", m_nBuffer, adArgs, DSERR_INVALIDPARAM, pszSet);
    }
    std::memcpy(pData, abValue, ulSize);
    if (pulBytesReturned != nullptr) {
        *pulBytesReturned = ulSize;
    }
    return m_pState->Record("PropertySet.Get", m_nBuffer, adArgs, DS_OK, pszSet);
}

HRESULT FakePropertySet::Set(
    REFGUID rguidPropSet, ULONG ulId, LPVOID, ULONG, LPVOID pData, ULONG ulDataLength)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const char* pszSet = SetName(rguidPropSet);
    std::vector<double> adArgs = { static_cast<double>(ulId) };
    const bool bAll = IsSet(rguidPropSet, DSPROPSETID_EAX_ReverbProperties) && ulId == DSPROPERTY_EAX_ALL;
    // The size of the whole structure is asked for only with DSPROPERTY_EAX_ALL of the EAX set;
    // the same id number in another set needs 4 bytes.
    const ULONG ulNeeded = bAll ? sizeof(EAX_REVERBPROPERTIES) : 4;
    if (pData == nullptr || ulDataLength < ulNeeded) {
        return m_pState->Record("PropertySet.Set", m_nBuffer, adArgs, DSERR_INVALIDPARAM, pszSet);
    }
    // Works on a copy, so an injected failure or missing support below returns with the shared
    // reverb unchanged. Starting from the current values also lets a single property replace its
    // own field and keep the others.
    EAX_REVERBPROPERTIES reverb = m_pState->reverb;
    DWORD dwValue = 0;
    float fValue = 0.0f;
    // The same four bytes are read as an integer and as a float, and the property decides which
    // reading counts. memcpy works whatever the alignment of pData.
    std::memcpy(&dwValue, pData, 4);
    std::memcpy(&fValue, pData, 4);
    if (bAll) {
        std::memcpy(&reverb, pData, sizeof(reverb));
        // The decoded values follow the id in the log, so a test can compare numbers: five
        // arguments for the whole structure, two for a single property.
        adArgs.insert(adArgs.end(),
            { static_cast<double>(reverb.environment), reverb.fVolume, reverb.fDecayTime_sec,
                reverb.fDamping });
    } else if (IsSet(rguidPropSet, DSPROPSETID_EAX_ReverbProperties) && ulId == DSPROPERTY_EAX_ENVIRONMENT) {
        adArgs.push_back(static_cast<double>(dwValue));
    } else if (IsSet(rguidPropSet, DSPROPSETID_VoiceManager)) {
        adArgs.push_back(static_cast<double>(dwValue));
    } else {
        adArgs.push_back(fValue);
    }
    HRESULT hr = DS_OK;
    // The arguments are complete by now, so a call that fails by injection or for lack of support
    // is logged with its value too.
    if (m_pState->TakeInjection(PLDSOUND_CALL_PROPERTYSET, &hr)) {
        return m_pState->Record("PropertySet.Set", m_nBuffer, adArgs, hr, pszSet);
    }
    if ((Support(rguidPropSet, ulId) & KSPROPERTY_SUPPORT_SET) == 0) {
        return m_pState->Record("PropertySet.Set", m_nBuffer, adArgs, E_PROP_ID_UNSUPPORTED, pszSet);
    }
    if (IsSet(rguidPropSet, DSPROPSETID_EAX_ReverbProperties)) {
        switch (ulId) {
        case DSPROPERTY_EAX_ENVIRONMENT:
            reverb.environment = dwValue;
            break;
        case DSPROPERTY_EAX_VOLUME:
            reverb.fVolume = fValue;
            break;
        case DSPROPERTY_EAX_DECAYTIME:
            reverb.fDecayTime_sec = fValue;
            break;
        case DSPROPERTY_EAX_DAMPING:
            reverb.fDamping = fValue;
            break;
        // This is DSPROPERTY_EAX_ALL: the copy was already replaced as a whole above.
        default:
            break;
        }
        m_pState->reverb = reverb;
        m_pState->bReverbSet = TRUE;
    } else if (IsSet(rguidPropSet, DSPROPSETID_EAXBUFFER_ReverbProperties)) {
        FakeDSoundBufferInfo& info = m_pState->Buffer(m_nBuffer).info;
        // The mix belongs to the buffer this object came from; bReverbMixSet lets a test tell a
        // written mix from the starting value.
        info.fReverbMix = fValue;
        info.bReverbMixSet = TRUE;
    } else {
        m_pState->dwVoiceManagerMode = dwValue;
        m_pState->bVoiceManagerSet = TRUE;
    }
    return m_pState->Record("PropertySet.Set", m_nBuffer, adArgs, DS_OK, pszSet);
}

HRESULT FakePropertySet::QuerySupport(REFGUID rguidPropSet, ULONG ulId, ULONG* pulTypeSupport)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    const char* pszSet = SetName(rguidPropSet);
    const std::vector<double> adArgs = { static_cast<double>(ulId) };
    if (pulTypeSupport == nullptr) {
        return m_pState->Record("PropertySet.QuerySupport", m_nBuffer, adArgs, DSERR_INVALIDPARAM, pszSet);
    }
    *pulTypeSupport = 0;
    HRESULT hr = DS_OK;
    if (m_pState->TakeInjection(PLDSOUND_CALL_QUERYSUPPORT, &hr)) {
        return m_pState->Record("PropertySet.QuerySupport", m_nBuffer, adArgs, hr, pszSet);
    }
    const ULONG ulSupport = Support(rguidPropSet, ulId);
    // Missing support is an error and leaves the word at 0. Otherwise the caller gets the bits and
    // has to see for itself whether get, set or both are there.
    if (ulSupport == 0) {
        return m_pState->Record("PropertySet.QuerySupport", m_nBuffer, adArgs, E_PROP_ID_UNSUPPORTED, pszSet);
    }
    *pulTypeSupport = ulSupport;
    return m_pState->Record("PropertySet.QuerySupport", m_nBuffer, adArgs, DS_OK, pszSet);
}

// --- Device -----------------------------------------------------------------------------------

class FakeDevice final : public IDirectSound {
public:
    explicit FakeDevice(std::shared_ptr<State> pState)
        : m_pState(std::move(pState))
    {
        // This first reference belongs to the control object, which creates the device and gives
        // it back in its destructor.
        m_pState->nDeviceRefs = 1;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr) {
            return E_POINTER;
        }
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (IsSet(riid, IID_IDirectSound)) {
            AddRef();
            *ppv = static_cast<IDirectSound*>(this);
            return m_pState->Record("Device.QueryInterface", 0, {}, DS_OK);
        }
        *ppv = nullptr;
        return m_pState->Record("Device.QueryInterface", 0, {}, E_NOINTERFACE);
    }

    ULONG AddRef() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        return ++m_pState->nDeviceRefs;
    }

    ULONG Release() override
    {
        ULONG nLeft = 0;
        {
            // The lock ends before the delete for the same reason as in FakeBuffer::Release. Here
            // every release is logged with the count left, not just the last, so a test can follow
            // the count down.
            std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
            nLeft = --m_pState->nDeviceRefs;
            m_pState->Record("Device.Release", 0, { static_cast<double>(nLeft) }, DS_OK);
        }
        if (nLeft == 0) {
            delete this;
        }
        return nLeft;
    }

    // The checks run in a fixed order: output pointer, descriptor size, aggregation, flags with
    // size and format, an injected result, and last the refusal set by RefuseBuffers. A record is
    // made only after these, so a failed call uses up no buffer number.
    HRESULT CreateSoundBuffer(
        LPCDSBUFFERDESC pDesc, LPDIRECTSOUNDBUFFER* ppBuffer, LPUNKNOWN pUnkOuter) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        // Gathered ahead of the checks, so refused requests are logged in full: flags and size,
        // then channels, rate and bits if there is a format. A null descriptor gives no arguments.
        std::vector<double> adArgs;
        if (pDesc != nullptr) {
            adArgs = { static_cast<double>(pDesc->dwFlags), static_cast<double>(pDesc->dwBufferBytes) };
            if (pDesc->lpwfxFormat != nullptr) {
                adArgs.insert(adArgs.end(),
                    { static_cast<double>(pDesc->lpwfxFormat->nChannels),
                        static_cast<double>(pDesc->lpwfxFormat->nSamplesPerSec),
                        static_cast<double>(pDesc->lpwfxFormat->wBitsPerSample) });
            }
        }
        if (ppBuffer == nullptr) {
            return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, DSERR_INVALIDPARAM);
        }
        *ppBuffer = nullptr;
        if (pDesc == nullptr || pDesc->dwSize < sizeof(DSBUFFERDESC)) {
            return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, DSERR_INVALIDPARAM);
        }
        if (pUnkOuter != nullptr) {
            return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, DSERR_NOAGGREGATION);
        }
        const DWORD dwFlags = pDesc->dwFlags;
        const bool bPrimary = (dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
        HRESULT hr = DS_OK;
        if (bPrimary) {
            // A primary buffer is asked for by its flag alone; its format comes later through
            // SetFormat.
            if (pDesc->dwBufferBytes != 0 || pDesc->lpwfxFormat != nullptr) {
                hr = DSERR_INVALIDPARAM;
            }
        } else if (pDesc->lpwfxFormat == nullptr || pDesc->dwBufferBytes < DSBSIZE_MIN
            || pDesc->dwBufferBytes > DSBSIZE_MAX
            || ((dwFlags & DSBCAPS_CTRL3D) != 0 && (dwFlags & DSBCAPS_CTRLPAN) != 0)) {
            // A secondary buffer needs a format and a size within DirectSound's limits, and 3D
            // control excludes pan control.
            hr = DSERR_INVALIDPARAM;
        } else {
            hr = CheckFormat(pDesc->lpwfxFormat);
            // CheckFormat accepts stereo, but a 3D buffer has to be mono.
            if (SUCCEEDED(hr) && (dwFlags & DSBCAPS_CTRL3D) != 0 && pDesc->lpwfxFormat->nChannels != 1) {
                hr = DSERR_INVALIDPARAM;
            }
        }
        if (FAILED(hr)) {
            return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, hr);
        }
        if (m_pState->TakeInjection(PLDSOUND_CALL_CREATEBUFFER, &hr)) {
            return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, hr);
        }
        // All the refused flags must be present. With DSBCAPS_CTRL3D and DSBCAPS_CTRLVOLUME
        // refused together, a buffer that asks for just one of them is still made.
        if (m_pState->dwRefuseFlags != 0 && (dwFlags & m_pState->dwRefuseFlags) == m_pState->dwRefuseFlags) {
            return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, m_pState->hrRefuse);
        }
        BufferState buffer;
        // Buffers are numbered from 1 in order of creation; 0 stands for the device in the log.
        buffer.info.nNumber = static_cast<int>(m_pState->buffers.size()) + 1;
        buffer.info.dwFlags = dwFlags;
        buffer.info.nRefs = 1;
        buffer.info.bFollowClock = m_pState->options.bFollowClock;
        // The primary buffer keeps a size of 0 and no bytes. Sync skips it for that reason, and
        // Lock turns it away by its flag.
        if (!bPrimary) {
            buffer.info.dwBytes = pDesc->dwBufferBytes;
            buffer.info.wfx = *pDesc->lpwfxFormat;
            // Worked out anew because CheckFormat does not look at the caller's value: 22050 Hz
            // with a block align of 2 gives 44100.
            buffer.info.wfx.nAvgBytesPerSec = buffer.info.wfx.nSamplesPerSec * buffer.info.wfx.nBlockAlign;
            buffer.info.wfx.cbSize = 0;
            // Fills the buffer with silence: 8-bit PCM is unsigned with its middle at 0x80, 16-bit
            // PCM is signed with its middle at 0.
            buffer.bytes.assign(pDesc->dwBufferBytes, buffer.info.wfx.wBitsPerSample == 8 ? 0x80 : 0);
        }
        // The record goes in before the object is made, so size() is already the new number.
        // apObjects must grow along with buffers, because NumberOf turns an index there into the
        // number of the record here.
        m_pState->buffers.push_back(std::move(buffer));
        *ppBuffer = new FakeBuffer(m_pState, static_cast<int>(m_pState->buffers.size()));
        m_pState->apObjects.push_back(*ppBuffer);
        return m_pState->Record("Device.CreateSoundBuffer", 0, adArgs, DS_OK);
    }

    HRESULT GetCaps(LPDSCAPS pCaps) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (pCaps == nullptr || pCaps->dwSize < sizeof(DSCAPS)) {
            return m_pState->Record("Device.GetCaps", 0, {}, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_GETCAPS, &hr)) {
            return m_pState->Record("Device.GetCaps", 0, {}, hr);
        }
        // The caller's dwSize is kept across the clearing; fields that are not set below read as
        // 0.
        const DWORD dwSize = pCaps->dwSize;
        std::memset(pCaps, 0, sizeof(DSCAPS));
        pCaps->dwSize = dwSize;
        pCaps->dwFlags = m_pState->options.dwCapsFlags;
        pCaps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
        pCaps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
        pCaps->dwPrimaryBuffers = 1;
        return m_pState->Record("Device.GetCaps", 0, {}, DS_OK);
    }

    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pOriginal, LPDIRECTSOUNDBUFFER* ppDuplicate) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (ppDuplicate == nullptr) {
            return m_pState->Record("Device.DuplicateSoundBuffer", 0, {}, DSERR_INVALIDPARAM);
        }
        *ppDuplicate = nullptr;
        const int nOriginal = NumberOf(pOriginal);
        // A null, foreign or released pointer gives 0 and ends the test early, so no record is
        // looked up for it. The primary buffer cannot be duplicated.
        if (nOriginal == 0 || (m_pState->Buffer(nOriginal).info.dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
            return m_pState->Record("Device.DuplicateSoundBuffer", 0, {}, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        // Shares its injection entry with CreateSoundBuffer. The flags given to RefuseBuffers are
        // not looked at here.
        if (m_pState->TakeInjection(PLDSOUND_CALL_CREATEBUFFER, &hr)) {
            return m_pState->Record("Device.DuplicateSoundBuffer", 0, { static_cast<double>(nOriginal) }, hr);
        }
        // The copy brings the bytes along as memory of its own, so later writes to one buffer do
        // not show in the other. The info is built afresh with just the flags, size, format and
        // clock setting carried over; cursor, playing state, volume and 3D values start from their
        // defaults.
        BufferState copy = m_pState->Buffer(nOriginal);
        FakeDSoundBufferInfo fresh;
        fresh.nNumber = static_cast<int>(m_pState->buffers.size()) + 1;
        fresh.dwFlags = copy.info.dwFlags;
        fresh.dwBytes = copy.info.dwBytes;
        fresh.wfx = copy.info.wfx;
        fresh.nRefs = 1;
        fresh.bFollowClock = copy.info.bFollowClock;
        copy.info = fresh;
        m_pState->buffers.push_back(std::move(copy));
        *ppDuplicate = new FakeBuffer(m_pState, static_cast<int>(m_pState->buffers.size()));
        m_pState->apObjects.push_back(*ppDuplicate);
        return m_pState->Record("Device.DuplicateSoundBuffer", 0, { static_cast<double>(nOriginal) }, DS_OK);
    }

    HRESULT SetCooperativeLevel(HWND, DWORD dwLevel) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        const std::vector<double> adArgs = { static_cast<double>(dwLevel) };
        // The levels are consecutive numbers from DSSCL_NORMAL to DSSCL_WRITEPRIMARY, so two
        // comparisons cover them. The window handle is ignored.
        if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY) {
            return m_pState->Record("Device.SetCooperativeLevel", 0, adArgs, DSERR_INVALIDPARAM);
        }
        HRESULT hr = DS_OK;
        if (m_pState->TakeInjection(PLDSOUND_CALL_SETCOOPERATIVELEVEL, &hr)) {
            return m_pState->Record("Device.SetCooperativeLevel", 0, adArgs, hr);
        }
        return m_pState->Record("Device.SetCooperativeLevel", 0, adArgs, DS_OK);
    }

    HRESULT Compact() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        return m_pState->Record("Device.Compact", 0, {}, DS_OK);
    }

    HRESULT GetSpeakerConfig(LPDWORD pdwConfig) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        if (pdwConfig == nullptr) {
            return m_pState->Record("Device.GetSpeakerConfig", 0, {}, DSERR_INVALIDPARAM);
        }
        *pdwConfig = 0;
        return m_pState->Record("Device.GetSpeakerConfig", 0, {}, DS_OK);
    }

    HRESULT SetSpeakerConfig(DWORD dwConfig) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        // The value is logged and not stored; GetSpeakerConfig goes on reporting 0.
        return m_pState->Record("Device.SetSpeakerConfig", 0, { static_cast<double>(dwConfig) }, DS_OK);
    }

    HRESULT Initialize(LPCGUID) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        return m_pState->Record("Device.Initialize", 0, {}, DSERR_ALREADYINITIALIZED);
    }

    int NumberOf(LPDIRECTSOUNDBUFFER pBuffer) const { return m_pState->NumberOf(pBuffer); }

private:
    ~FakeDevice() = default;
    std::shared_ptr<State> m_pState;
};

} // namespace

// --- FakeDSoundCall -----------------------------------------------------------------------------

std::string FakeDSoundCall::Text() const
{
    // Builds lines such as Buffer.Play#2(0, 0, 1) = 0x0. A property call has the name of its set
    // after the number, as in PropertySet.Get#3[EAX](1) = 0x0.
    std::string sText = sMethod + "#" + std::to_string(nObject);
    if (!sSet.empty()) {
        sText += "[" + sSet + "]";
    }
    sText += "(";
    for (size_t i = 0; i < adArgs.size(); ++i) {
        char szValue[48];
        // Nine significant digits are enough to tell neighbouring floats apart, and they print
        // whole numbers up to 999999999 in full; 1234567890 comes out as 1.23456789e+09.
        std::snprintf(szValue, sizeof(szValue), "%s%.9g", i == 0 ? "" : ", ", adArgs[i]);
        sText += szValue;
    }
    char szResult[32];
    // The cast turns the signed HRESULT into the usual form: E_NOINTERFACE prints as 0x80004002.
    std::snprintf(szResult, sizeof(szResult), ") = 0x%X", static_cast<unsigned>(hr));
    return sText + szResult;
}

// --- FakeDirectSound ----------------------------------------------------------------------------

FakeDirectSound::FakeDirectSound(const FakeDirectSoundOptions& options)
    : m_pState(std::make_shared<State>())
{
    m_pState->options = options;
    // A plain pointer, because the device deletes itself in its last Release.
    m_pDevice = new FakeDevice(m_pState);
}

FakeDirectSound::~FakeDirectSound()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
        m_pState->bControllerHoldsDevice = FALSE;
    }
    // Gives back only the control object's reference. If the code under test still holds the
    // device or a buffer, that object lives on and keeps State alive.
    m_pDevice->Release();
}

LPDIRECTSOUND FakeDirectSound::Device() const
{
    return m_pDevice;
}

void FakeDirectSound::Install()
{
    PlDSoundSupplyObject(m_pDevice);
}

ULONG FakeDirectSound::DeviceRefs() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Reports what others hold: with nDeviceRefs at 3 while the control object has its own
    // reference, the answer is 2.
    return m_pState->nDeviceRefs - (m_pState->bControllerHoldsDevice ? 1u : 0u);
}

std::vector<FakeDSoundCall> FakeDirectSound::Calls() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    return m_pState->calls;
}

UINT FakeDirectSound::Count(const std::string& sMethod, int nObject) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    UINT nCount = 0;
    for (const FakeDSoundCall& call : m_pState->calls) {
        // A negative nObject takes in calls on all objects, 0 those on the device, and a buffer's
        // number those on the buffer and on its 3D, listener and property-set interfaces.
        if (call.sMethod == sMethod && (nObject < 0 || call.nObject == nObject)) {
            ++nCount;
        }
    }
    return nCount;
}

BOOL FakeDirectSound::Last(const std::string& sMethod, FakeDSoundCall* pCall, int nObject) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Runs from the newest call back. The test i-- > 0 ends the loop before the unsigned index is
    // used at a wrapped value. pCall is left alone when nothing matches.
    for (size_t i = m_pState->calls.size(); i-- > 0;) {
        const FakeDSoundCall& call = m_pState->calls[i];
        if (call.sMethod == sMethod && (nObject < 0 || call.nObject == nObject)) {
            if (pCall != nullptr) {
                *pCall = call;
            }
            return TRUE;
        }
    }
    return FALSE;
}

std::string FakeDirectSound::Log() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    std::string sLog;
    for (const FakeDSoundCall& call : m_pState->calls) {
        sLog += call.Text() + "\n";
    }
    return sLog;
}

void FakeDirectSound::ClearCalls()
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Empties the log only; buffers, pending injections and the clock stay, so a test can look at
    // one phase of a run by itself.
    m_pState->calls.clear();
}

void FakeDirectSound::InjectResult(PlDSoundCall eCall, HRESULT hr, UINT nTimes)
{
    // A value outside the enumeration is ignored, as it would index past aInjections.
    if (eCall < 0 || eCall >= PLDSOUND_CALL_COUNT) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // A new result replaces the one still pending for the same call, count included; an nTimes of
    // 0 cancels it.
    m_pState->aInjections[eCall].hr = hr;
    m_pState->aInjections[eCall].nLeft = nTimes;
}

void FakeDirectSound::RefuseBuffers(DWORD dwFlags, HRESULT hr)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // A success code switches the refusal off, and so does passing no flags.
    m_pState->dwRefuseFlags = SUCCEEDED(hr) ? 0 : dwFlags;
    m_pState->hrRefuse = hr;
}

UINT FakeDirectSound::BufferCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Released buffers are included, since their records are kept; LiveBuffers counts those that
    // still have references.
    return static_cast<UINT>(m_pState->buffers.size());
}

UINT FakeDirectSound::LiveBuffers() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    UINT nLive = 0;
    for (const BufferState& buffer : m_pState->buffers) {
        if (buffer.info.nRefs != 0) {
            ++nLive;
        }
    }
    return nLive;
}

int FakeDirectSound::NumberOf(LPDIRECTSOUNDBUFFER pBuffer) const
{
    return m_pState->NumberOf(pBuffer);
}

FakeDSoundBufferInfo FakeDirectSound::Buffer(int nBuffer) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Numbers outside 1 to the buffer count give a default record instead of an access out of
    // range.
    if (nBuffer < 1 || static_cast<size_t>(nBuffer) > m_pState->buffers.size()) {
        return FakeDSoundBufferInfo();
    }
    BufferState& buffer = m_pState->Buffer(nBuffer);
    m_pState->Sync(buffer);
    return buffer.info;
}

std::vector<BYTE> FakeDirectSound::BufferBytes(int nBuffer) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    if (nBuffer < 1 || static_cast<size_t>(nBuffer) > m_pState->buffers.size()) {
        return {};
    }
    // Shows what has been written so far even before Unlock, because Lock hands out this memory
    // directly. The result is a copy.
    return m_pState->Buffer(nBuffer).bytes;
}

int FakeDirectSound::LastBufferWith(DWORD dwFlags) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    for (size_t i = m_pState->buffers.size(); i-- > 0;) {
        // All the given flags must be present and others may be; with dwFlags 0 the newest buffer
        // matches. Released buffers are found too.
        if ((m_pState->buffers[i].info.dwFlags & dwFlags) == dwFlags) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

namespace {

// Common path of a test's changes to a buffer. Sync settles the time gone by under the old values,
// fn makes the change, and Anchor starts the count from the outcome, so a change does not reach
// back in time. A number out of range does nothing.
template <class F> void WithBuffer(State* pState, int nBuffer, F fn)
{
    std::lock_guard<std::recursive_mutex> lock(pState->mutex);
    if (nBuffer < 1 || static_cast<size_t>(nBuffer) > pState->buffers.size()) {
        return;
    }
    BufferState& buffer = pState->Buffer(nBuffer);
    pState->Sync(buffer);
    fn(buffer);
    pState->Anchor(buffer);
}

} // namespace

void FakeDirectSound::SetPlayCursor(int nBuffer, DWORD dwPosition)
{
    WithBuffer(m_pState.get(), nBuffer, [&](BufferState& buffer) {
        // A position past the end wraps: 1200 in a buffer of 1000 bytes becomes 200. Unlike
        // SetCurrentPosition, this does not round to a sample block.
        buffer.info.dwPlayCursor = buffer.info.dwBytes != 0 ? dwPosition % buffer.info.dwBytes : 0;
    });
}

void FakeDirectSound::SetWriteLead(int nBuffer, DWORD dwBytes)
{
    // The lead may exceed the buffer's size; GetCurrentPosition and Lock wrap the sum when they
    // use it.
    WithBuffer(m_pState.get(), nBuffer, [&](BufferState& buffer) { buffer.info.dwWriteLead = dwBytes; });
}

void FakeDirectSound::SetPlaying(int nBuffer, BOOL bPlaying)
{
    // Changes the state behind the back of the code under test: nothing is logged, nPlays stays
    // the same, and bLooping keeps its last value.
    WithBuffer(m_pState.get(), nBuffer, [&](BufferState& buffer) { buffer.info.bPlaying = bPlaying; });
}

void FakeDirectSound::SetLost(int nBuffer, BOOL bLost)
{
    // Lock and Play fail while the mark is set, GetStatus reports it, and Restore clears it.
    WithBuffer(m_pState.get(), nBuffer, [&](BufferState& buffer) { buffer.info.bLost = bLost; });
}

void FakeDirectSound::FollowClock(int nBuffer, BOOL bFollow)
{
    // WithBuffer anchors after the change, so a buffer that begins to follow the clock counts from
    // now and skips the time before.
    WithBuffer(m_pState.get(), nBuffer, [&](BufferState& buffer) { buffer.info.bFollowClock = bFollow; });
}

void FakeDirectSound::AdvanceClock(ULONGLONG nMicroseconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // The clock moves first, then the buffers are brought up to it, so a one-shot buffer whose
    // time is up is already stopped when this returns.
    m_pState->nClock += nMicroseconds;
    for (BufferState& buffer : m_pState->buffers) {
        m_pState->Sync(buffer);
    }
}

ULONGLONG FakeDirectSound::ClockMicroseconds() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    return m_pState->nClock;
}

BOOL FakeDirectSound::ListenerReverb(EAX_REVERBPROPERTIES* pProps) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // The values are handed over even if no reverb was written; the caller then gets the zeroed
    // structure along with FALSE.
    if (pProps != nullptr) {
        *pProps = m_pState->reverb;
    }
    return m_pState->bReverbSet;
}

BOOL FakeDirectSound::VoiceManagerMode(DWORD* pdwMode) const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->mutex);
    // Before a first accepted write, the mode handed over is 0 and the result is FALSE, so a test
    // should look at the result to tell it from a written 0.
    if (pdwMode != nullptr) {
        *pdwMode = m_pState->dwVoiceManagerMode;
    }
    return m_pState->bVoiceManagerSet;
}
