// CSoundMixer: the device, the channels, the lists of sounds, the listener and the music control.
#include "CSoundMixer.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "CPlayingSound.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "CTessel.h"
#include "Music.h"
#include "PlFormat.h"
#include "SoundLib.h"
#include "SoundMixerTestHooks.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CCriticalSectionHold.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

// All bits set, so it differs from null. As the current area it makes AreaMayPlay refuse sounds
// bound to a real area and admit those without one, whereas null would admit them all.
void* const CSoundMixer::NO_AREA_SHOWN = reinterpret_cast<void*>(~static_cast<uintptr_t>(0));

namespace {

// Atomic because the recorder may be changed while another thread is inside Record.
std::atomic<SOUNDMIXER_RECORDER> s_pfnRecorder { nullptr };

// The warning texts of a failed device creation and of a failed primary buffer.
const char* CreateErrorText(HRESULT hr)
{
    // Codes without a text give null, and Initialize then fails without a warning.
    switch (hr) {
    case DSERR_ALLOCATED:
        return "DirectSoundCreate :: The request failed because resources, such as a priority level, were already in "
               "use by another caller.";
    case DSERR_INVALIDPARAM:
        return "DirectSoundCreate :: An invalid parameter was passed to the returning function. ";
    case DSERR_NOAGGREGATION:
        return "DirectSoundCreate :: The object does not support aggregation. ";
    case DSERR_NODRIVER:
        return "DirectSoundCreate :: No sound driver is available for use. ";
    case DSERR_OUTOFMEMORY:
        return "DirectSoundCreate :: The DirectSound subsystem could not allocate sufficient memory to complete the "
               "caller's request. ";
    default:
        return nullptr;
    }
}

const char* PrimaryErrorText(HRESULT hr)
{
    switch (hr) {
    case DSERR_ALLOCATED:
        return "DirectSoundBuffer.Create: The request failed because resources, such as a priority level, were "
               "already in use by another caller.";
    case DSERR_BADFORMAT:
        return "DirectSoundBuffer.Create: The specified wave format is not supported.";
    case DSERR_INVALIDPARAM:
        return "DirectSoundBuffer.Create: An invalid parameter was passed to the returning function.";
    case DSERR_NOAGGREGATION:
        return "DirectSoundBuffer.Create: The object does not support aggregation.";
    case DSERR_OUTOFMEMORY:
        return "DirectSoundBuffer.Create: The DirectSound subsystem could not allocate sufficient memory to complete "
               "the caller's request.";
    case DSERR_UNINITIALIZED:
        return "DirectSoundBuffer.Create: The IDirectSound::Initialize method has not been called or has not been "
               "called successfully before other methods were called.";
    case DSERR_UNSUPPORTED:
        return "DirectSoundBuffer.Create: The function called is not supported at this time.";
    default:
        return nullptr;
    }
}

// Every music file is compressed.
BOOL AllMusicCompressed(CString& /*sName*/)
{
    return TRUE;
}

// Copies the bit pattern, not the value: 1.0f gives 0x3F800000, where a cast would give 1.
// BitsFloat is the exact inverse, so a value survives the trip through a DWORD.
DWORD FloatBits(FLOAT f)
{
    DWORD dw = 0;
    static_assert(sizeof(dw) == sizeof(f), "a float is 32 bits");
    memcpy(&dw, &f, sizeof(dw));
    return dw;
}

FLOAT BitsFloat(DWORD dw)
{
    FLOAT f = 0.0f;
    memcpy(&f, &dw, sizeof(f));
    return f;
}

} // namespace

void SoundMixerTestSetRecorder(SOUNDMIXER_RECORDER pfnRecorder)
{
    s_pfnRecorder.store(pfnRecorder);
}

void CSoundMixer::Record(const char* szFormat, ...)
{
    // Read once into a local, so the pointer tested for null is the one called below even if the
    // recorder is changed in between. Without a recorder no text is formatted.
    SOUNDMIXER_RECORDER pfnRecorder = s_pfnRecorder.load();
    if (pfnRecorder == nullptr) {
        return;
    }
    char szText[256];
    va_list args;
    va_start(args, szFormat);
    PlVsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    pfnRecorder(szText);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

CSoundMixer::CSoundMixer()
    : m_pDirectSound(nullptr)
    , m_pPrimaryBuffer(nullptr)
    , m_bSoundOn(FALSE)
    , m_bRemovingLooping(FALSE)
    , m_bReleased(FALSE)
    , m_bInUpdate(FALSE)
    , m_bInAdvanceQueues(FALSE)
    , m_hWnd(NULL)
    , m_nChannels(-1)
    , m_nMaxSounds(8)
    , m_nPanScale(1)
    , m_nListenerX(-1)
    , m_nListenerY(-1)
    , m_nListenerZ(0)
    , m_pCurrentArea(nullptr)
    , m_aMusicSlots {}
    , m_sMusicDirectory("./music")
    , m_bMusicReady(FALSE)
    , m_nCurrentSong(-1)
    , m_nNumSongs(0)
    , m_nLastSong(-1)
    , m_dwEnvironmentFlags(0)
    , m_pListener(nullptr)
    , m_bA3DActive(0)
    , m_nDimCount(0)
    , m_nSavedMusicVolume(0)
    , m_dwEnvironment { 0, 0, 0, 0 }
{
    Record("CSoundMixer::CSoundMixer");
    // Square roots rounded down for 0 to 10000, so 99 gives 9 and 10000 gives 100, which still
    // fits a byte. The table needs 10001 entries because the upper bound is included.
    for (INT i = 0; i <= 10000; i++) {
        m_aRootTable[i] = static_cast<BYTE>(static_cast<INT>(std::sqrt(static_cast<double>(i))));
    }
}

CSoundMixer::~CSoundMixer()
{
    Record("CSoundMixer::~CSoundMixer");
    {
        CCriticalSectionHold lock(m_csMusic);
        // The resume positions are dropped here and not in ReleaseDevice, so they outlive a
        // CleanUp followed by a new Initialize.
        m_lSongResume.clear();
    }
    ReleaseDevice();
}

void CSoundMixer::DeleteChannels()
{
    CCriticalSectionHold lock(m_csSounds);
    for (INT i = 0; i < m_aChannels.GetSize(); i++) {
        delete static_cast<CSoundChannel*>(m_aChannels[i]);
    }
    m_aChannels.RemoveAll();
}

// Sets up the channels, then the device, the primary buffer, the music and the 3D environment,
// each building on the one before. A failure before the music step returns FALSE and leaves what
// exists to ReleaseAll. The music and the environment are optional: their failure does not change
// the result.
BOOL CSoundMixer::Initialize(CWnd* pWnd, INT nMaxSounds, BYTE nChannels)
{
    Record("CSoundMixer::Initialize(%d, %d)", nMaxSounds, nChannels);
    {
        CCriticalSectionHold lock(m_csSounds);
        m_nMaxSounds = nMaxSounds;
        m_nPanScale = 1;
        m_bReleased = FALSE;
        m_bInUpdate = FALSE;
        m_bInAdvanceQueues = FALSE;
        m_pCurrentArea = nullptr;
        DeleteChannels();
        m_nChannels = nChannels;
        // Makes one channel more than asked for: 24 gives the indices 0 to 24. The dimming and
        // queue loops stop below m_nChannels and so leave the last channel out, while
        // UpdateChannelTimers goes by the size of the array and includes it.
        for (INT i = 0; i <= m_nChannels; i++) {
            m_aChannels.Add(new CSoundChannel());
        }
    }

    // The channels already exist at this point, so volume queries still work when sound is
    // disabled. GetChannelType, which also looks at m_bSoundOn, answers 0 then.
    if (g_pTessel == nullptr
        || GetPrivateProfileInt("Program Options", "Disable Sound", 0, g_pTessel->GetIniFileName()) != 0) {
        return FALSE;
    }
    if (m_pDirectSound != nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "Direct sound object not Released properly");
    }

    LPDIRECTSOUND pDirectSound = nullptr;
    HRESULT hr = DirectSoundCreate(nullptr, &pDirectSound, nullptr);
    if (FAILED(hr) || pDirectSound == nullptr) {
        const char* szText = CreateErrorText(hr);
        if (szText != nullptr) {
            TESSEL_WARNING_MSG(FALSE, szText);
        }
        return FALSE;
    }
    // Stored before the cooperative level is asked for, so that ReleaseAll can release the device
    // if the next call fails.
    m_pDirectSound = pDirectSound;
    m_hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : NULL;
    if (FAILED(m_pDirectSound->SetCooperativeLevel(m_hWnd, DSSCL_PRIORITY))) {
        return FALSE;
    }
    m_bSoundOn = TRUE;

    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    // The 3D listener is an interface of the primary buffer and needs this control flag. Size and
    // format stay zero, as DirectSound demands for a primary buffer; the format is set separately
    // below.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    hr = m_pDirectSound->CreateSoundBuffer(&desc, &m_pPrimaryBuffer, nullptr);
    if (FAILED(hr) || m_pPrimaryBuffer == nullptr) {
        const char* szText = PrimaryErrorText(hr);
        if (szText != nullptr) {
            TESSEL_WARNING_MSG(FALSE, szText);
        }
        m_pPrimaryBuffer = nullptr;
        m_bSoundOn = FALSE;
        return FALSE;
    }
    DSCAPS caps = {};
    caps.dwSize = sizeof(caps);
    if (SUCCEEDED(m_pDirectSound->GetCaps(&caps))) {
        WAVEFORMATEX wfx = {};
        wfx.wFormatTag = WAVE_FORMAT_PCM;
        // Takes the best format the device reports. Stereo with 16 bits gives blocks of 4 bytes
        // and 88200 bytes a second; mono with 8 bits gives 1 and 22050.
        wfx.nChannels = (caps.dwFlags & DSCAPS_PRIMARYSTEREO) ? 2 : 1;
        wfx.nSamplesPerSec = 22050;
        wfx.wBitsPerSample = (caps.dwFlags & DSCAPS_PRIMARY16BIT) ? 16 : 8;
        wfx.nBlockAlign = static_cast<WORD>(wfx.nChannels * wfx.wBitsPerSample / 8);
        wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
        if (FAILED(m_pPrimaryBuffer->SetFormat(&wfx))) {
            // A refused format does not end the setup. Music and environment are still started,
            // but the function returns FALSE at the end because it answers with this flag.
            m_bSoundOn = FALSE;
        }
    }

    {
        CCriticalSectionHold lock(m_csMusic);
        // The music system is started only when the sound library came up. ReleaseDevice shuts the
        // two down in the opposite order.
        if (SoundInit(m_hWnd, nullptr, 16, 8192, 22050) == SOUND_OK && MusicInit(AllMusicCompressed) == MUSIC_OK) {
            MusicSetDebugCallback(MusicDebugFunc);
            m_bMusicReady = TRUE;
        }
    }
    // Comes after the flag is set, because SetMusicDirectory and the mixer's own LoadSongList
    // return at once without it.
    if (m_bMusicReady) {
        g_pTessel->LoadSongList();
    }

    m_dwEnvironmentFlags = m_cSoundEnvironment.Init(m_pDirectSound);
    // Init has just switched the reverb off. This sends the last explicit setting again, which
    // survives a release of the device; if there is none the values are zero and the reverb stays
    // off.
    m_cSoundEnvironment.ApplyStoredReverb();
    UpdateEnvironmentCopy();
    // Without listener reverb no listener is fetched, and SetListenerPosition then just stores the
    // coordinates. If the interface cannot be had, the mixer's flags are cleared as well, so they
    // do not promise an environment without a listener.
    if (m_dwEnvironmentFlags & CSOUNDENVIRONMENT_LISTENER_REVERB) {
        if (FAILED(m_pPrimaryBuffer->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_pListener)))
            || m_pListener == nullptr) {
            m_pListener = nullptr;
            m_dwEnvironmentFlags = 0;
        } else {
            // The first three numbers are the front vector, along negative Z, and the last three
            // the top vector, along positive Y.
            m_pListener->SetOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, DS3D_IMMEDIATE);
        }
    }
    return m_bSoundOn;
}

void CSoundMixer::CleanUp()
{
    Record("CSoundMixer::CleanUp");
    ReleaseDevice();
}

// Shared by CleanUp and the destructor and made to run twice: the second time the channel array is
// empty, the music flag is down and ReleaseAll finds m_bReleased set.
void CSoundMixer::ReleaseDevice()
{
    DeleteChannels();
    {
        CCriticalSectionHold lock(m_csSounds);
        // Must come before ReleaseAll. Deleting an entry that holds a dimming request calls Dim,
        // whose loops use GetChannel without a null check; with -1 they make no pass over the
        // deleted channels.
        m_nChannels = -1;
    }
    if (m_bMusicReady) {
        CCriticalSectionHold lock(m_csMusic);
        MusicShutdown();
        SoundShutdown();
    }
    m_bMusicReady = FALSE;
    m_nNumSongs = 0;
    ReleaseAll();
    m_bSoundOn = FALSE;
}

void CSoundMixer::ReleaseAll()
{
    CCriticalSectionHold lock(m_csSounds);
    // Refuses to run inside MakeRoom or UpdateSoundList, which are then still walking the lists,
    // and inside a refresh, which borrows m_bReleased as its own guard.
    if (m_bReleased || m_bInUpdate) {
        return;
    }
    // Set before the entries are deleted: the last dimming request given back would otherwise
    // refresh sounds in the middle of the teardown. Initialize sets it back to FALSE.
    m_bReleased = TRUE;
    if (m_pListener != nullptr) {
        m_pListener->Release();
        m_pListener = nullptr;
    }
    m_cSoundEnvironment.Release();
    m_dwEnvironmentFlags = 0;
    // The head is read anew on each pass because DeletePlaying removes it, and the refresh it may
    // ask for returns at once here.
    while (!m_lPlaying.IsEmpty()) {
        DeletePlaying(static_cast<CPlayingSound*>(m_lPlaying.GetHead()));
    }
    POSITION pos = m_lPending.GetHeadPosition();
    while (pos != nullptr) {
        CSound* pSound = static_cast<CSound*>(m_lPending.GetNext(pos));
        // Pending sounds are not owned by the list. They give up their buffers before the device
        // goes, but the objects themselves stay. The looping list is not touched.
        pSound->ReleaseBuffer();
    }
    m_lPending.RemoveAll();
    if (m_pPrimaryBuffer != nullptr) {
        m_pPrimaryBuffer->Release();
        m_pPrimaryBuffer = nullptr;
    }
    if (m_pDirectSound != nullptr) {
        m_pDirectSound->Release();
        m_pDirectSound = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Channels

CSoundChannel* CSoundMixer::GetChannel(INT nChannel)
{
    // Takes no lock. The pointer is good only until DeleteChannels runs, so callers keep
    // m_csSounds while they use it.
    if (nChannel < 0 || nChannel >= m_aChannels.GetSize()) {
        return nullptr;
    }
    return static_cast<CSoundChannel*>(m_aChannels[nChannel]);
}

INT CSoundMixer::GetChannelType(INT nChannel)
{
    CCriticalSectionHold lock(m_csSounds);
    CSoundChannel* pChannel = GetChannel(nChannel);
    // 0 stands both for sound switched off and for a channel that does not exist, so the result
    // alone does not tell them apart.
    if (!m_bSoundOn || pChannel == nullptr) {
        return 0;
    }
    return pChannel->GetType();
}

INT CSoundMixer::GetChannelVolume(INT nChannel)
{
    return GetChannelVolumeFor(nChannel, FALSE);
}

// Not a plain read: while the channel is dimmed, bExempt also decides the reduction the channel
// keeps for the time after the dimming ends. The lock therefore covers the question too.
INT CSoundMixer::GetChannelVolumeFor(INT nChannel, BOOL bExempt)
{
    CCriticalSectionHold lock(m_csSounds);
    CSoundChannel* pChannel = GetChannel(nChannel);
    return pChannel != nullptr ? pChannel->GetVolume(bExempt) : 0;
}

void CSoundMixer::SetPanScale(INT nPanScale)
{
    // Zero and negative scales are ignored and the previous one stays.
    if (nPanScale > 0) {
        m_nPanScale = nPanScale;
    }
}

// ---------------------------------------------------------------------------------------------
// Lists

void CSoundMixer::AddLooping(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    // Each sound is listed once at most, so the single removal in RemoveLooping is enough to take
    // it off.
    if (m_lLooping.Find(pSound) == nullptr) {
        m_lLooping.AddHead(pSound);
    }
}

void CSoundMixer::RemoveLooping(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    m_bRemovingLooping = TRUE;
    POSITION pos = m_lLooping.Find(pSound);
    if (pos != nullptr) {
        m_lLooping.RemoveAt(pos);
    }
    m_bRemovingLooping = FALSE;
}

BOOL CSoundMixer::IsPending(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    return m_lPending.Find(pSound) != nullptr;
}

void CSoundMixer::RemovePending(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    POSITION pos = m_lPending.Find(pSound);
    if (pos != nullptr) {
        m_lPending.RemoveAt(pos);
    }
}

// Takes no lock; MakeRoom and UpdateSoundList hold it when they call. Adding at the tail keeps the
// order in which sounds were displaced, and UpdateSoundList replays them in that order.
void CSoundMixer::AddPending(CSound* pSound)
{
    if (m_lPending.Find(pSound) == nullptr) {
        m_lPending.AddTail(pSound);
    }
}

void CSoundMixer::AddPlaying(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    if (m_bSoundOn) {
        // New entries go to the head, so the list runs from newest to oldest. MakeRoom's choice
        // among equal priorities and the trimming in UpdateSoundList depend on this order.
        m_lPlaying.AddHead(new CPlayingSound(pSound));
    }
}

BOOL CSoundMixer::IsInPlayingList(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    POSITION pos = m_lPlaying.GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<CPlayingSound*>(m_lPlaying.GetNext(pos))->m_pSound == pSound) {
            return TRUE;
        }
    }
    return FALSE;
}

// Lets a buffer play on without its CSound. The buffer and the dimming request move to the entry
// and are cleared in the sound, so each has one holder. The entry's null m_pSound then marks it as
// detached: it belongs to no area and is not put on the pending list.
BOOL CSoundMixer::DetachSound(CSound* pSound)
{
    CCriticalSectionHold lock(m_csSounds);
    POSITION pos = m_lPlaying.GetHeadPosition();
    while (pos != nullptr) {
        CPlayingSound* pEntry = static_cast<CPlayingSound*>(m_lPlaying.GetNext(pos));
        if (pEntry->m_pSound == pSound) {
            pEntry->m_pSoundBuffer = pSound->m_pSoundBuffer;
            pEntry->m_bDimming = pSound->m_bDimming;
            pEntry->m_pSound = nullptr;
            pSound->m_pSoundBuffer = nullptr;
            pSound->m_bDimming = 0;
            return TRUE;
        }
    }
    return FALSE;
}

// Takes the entry off the list before freeing it, so a nested walk started by the refresh cannot
// meet it. A pointer that is no longer listed is ignored, because the search compares addresses
// without reading the entry.
void CSoundMixer::DeletePlaying(CPlayingSound* pEntry)
{
    POSITION pos = m_lPlaying.Find(pEntry);
    if (pos == nullptr) {
        return;
    }
    m_lPlaying.RemoveAt(pos);
    // Read before the delete, since the request has to be given back after the entry is gone.
    const BOOL bDimming = pEntry->m_bDimming;
    delete pEntry;
    if (bDimming) {
        // The refresh this may run can start and delete entries: callers walk copies.
        Dim(FALSE);
    }
}

std::vector<CPlayingSound*> CSoundMixer::PlayingEntries()
{
    // The copy holds bare pointers and keeps nothing alive. Callers hold the lock and look each
    // one up in m_lPlaying before using it, because deleting one entry can lead to the deletion of
    // others.
    std::vector<CPlayingSound*> aEntries;
    POSITION pos = m_lPlaying.GetHeadPosition();
    while (pos != nullptr) {
        aEntries.push_back(static_cast<CPlayingSound*>(m_lPlaying.GetNext(pos)));
    }
    return aEntries;
}

BOOL CSoundMixer::IsChannelBusy(INT nChannel)
{
    CCriticalSectionHold lock(m_csSounds);
    POSITION pos = m_lPlaying.GetHeadPosition();
    while (pos != nullptr) {
        CPlayingSound* pEntry = static_cast<CPlayingSound*>(m_lPlaying.GetNext(pos));
        // A finished entry stays listed until the next clean-up, so being in the list is not
        // enough to count as busy.
        if (pEntry->m_nChannel == nChannel && pEntry->IsPlaying()) {
            return TRUE;
        }
    }
    return FALSE;
}

void CSoundMixer::StopChannel(INT nChannel)
{
    CCriticalSectionHold lock(m_csSounds);
    for (CPlayingSound* pEntry : PlayingEntries()) {
        // The search has to stand first: an earlier pass may have freed this entry, and only a
        // listed one may be read.
        if (m_lPlaying.Find(pEntry) != nullptr && pEntry->m_nChannel == nChannel) {
            DeletePlaying(pEntry);
        }
    }
}

BOOL CSoundMixer::AreaMayPlay(void* pArea)
{
    // Null on either side means no restriction. Otherwise the two pointers must be equal; they are
    // compared and not dereferenced.
    return pArea == nullptr || m_pCurrentArea == nullptr || pArea == m_pCurrentArea;
}

BOOL CSoundMixer::IsOfOtherArea(CPlayingSound* pEntry)
{
    return pEntry->m_pSound != nullptr && !AreaMayPlay(pEntry->m_pSound->m_pArea);
}

// Tells whether one more sound may start, giving up others if needed. First it clears out finished
// entries and those of another area, and only if the list is still full does it sacrifice one
// entry of lower priority. FALSE means the list is full of sounds at least as important.
BOOL CSoundMixer::MakeRoom(INT nPriority)
{
    CCriticalSectionHold lock(m_csSounds);
    if (m_bInUpdate) {
        // Reached from the list update's restart of pending sounds, which runs only while the
        // list has room.
        return m_lPlaying.GetCount() < m_nMaxSounds;
    }
    // Keeps the deletions below from running a nested clean-up or a ReleaseAll over the same list.
    // It has to be cleared again before returning.
    m_bInUpdate = TRUE;
    for (CPlayingSound* pEntry : PlayingEntries()) {
        if (m_lPlaying.Find(pEntry) == nullptr) {
            continue;
        }
        if (!pEntry->IsPlaying()) {
            DeletePlaying(pEntry);
        } else if (IsOfOtherArea(pEntry)) {
            if (pEntry->m_pSound->m_bLooping) {
                // A looping sound is remembered so that it can come back later; a one-shot sound
                // is simply dropped. This precedes the deletion because the sound is reached
                // through the entry.
                AddPending(pEntry->m_pSound);
            }
            DeletePlaying(pEntry);
        }
    }
    BOOL bRoom = TRUE;
    if (m_lPlaying.GetCount() >= m_nMaxSounds) {
        // The entry of the lowest priority strictly below the new sound's (the newest of equals).
        CPlayingSound* pLowest = nullptr;
        POSITION pos = m_lPlaying.GetHeadPosition();
        while (pos != nullptr) {
            CPlayingSound* pEntry = static_cast<CPlayingSound*>(m_lPlaying.GetNext(pos));
            // Each match lowers the bar for the next. For a new priority of 50 and entries 60, 30,
            // 30, 40 from the head, the first 30 is taken: the second is not lower than it, and 40
            // is higher. If no entry lies below 50, nothing is given up.
            if (pEntry->m_nPriority < (pLowest != nullptr ? pLowest->m_nPriority : nPriority)) {
                pLowest = pEntry;
            }
        }
        if (pLowest != nullptr) {
            if (pLowest->m_pSound != nullptr && pLowest->m_pSound->m_bLooping) {
                AddPending(pLowest->m_pSound);
            }
            DeletePlaying(pLowest);
        } else {
            bRoom = FALSE;
        }
    }
    m_bInUpdate = FALSE;
    return bRoom;
}

// The regular upkeep of the lists, in this order: drop finished and out-of-area entries, trim to
// the limit, refresh the looping sounds, then restart pending ones while there is room. The
// restarts come last so that they can use the room just gained.
void CSoundMixer::UpdateSoundList()
{
    CCriticalSectionHold lock(m_csSounds);
    if (m_bInUpdate) {
        return;
    }
    m_bInUpdate = TRUE;
    // Also TRUE during a refresh, so a call from within one skips the clean-up and goes straight
    // to the pending sounds.
    if (!m_bReleased) {
        for (CPlayingSound* pEntry : PlayingEntries()) {
            if (m_lPlaying.Find(pEntry) == nullptr) {
                continue;
            }
            // Asked without giving back the sound's dimming request.
            if (!pEntry->IsPlaying()) {
                DeletePlaying(pEntry);
            } else if (IsOfOtherArea(pEntry)) {
                if (pEntry->m_pSound->m_bLooping) {
                    AddPending(pEntry->m_pSound);
                }
                DeletePlaying(pEntry);
            }
        }
        // Trims from the head, so the newest sounds go first whatever their priority. Exactly
        // m_nMaxSounds entries are allowed here, whereas MakeRoom has to get below that number to
        // fit one more.
        while (m_lPlaying.GetCount() > m_nMaxSounds) {
            CPlayingSound* pEntry = static_cast<CPlayingSound*>(m_lPlaying.GetHead());
            if (pEntry->m_pSound != nullptr && pEntry->m_pSound->m_bLooping) {
                AddPending(pEntry->m_pSound);
            }
            DeletePlaying(pEntry);
        }
        // A refresh may restart a sound and change the list: walk a copy, checking each sound is
        // still listed.
        std::vector<CSound*> aLooping;
        POSITION pos = m_lLooping.GetHeadPosition();
        while (pos != nullptr) {
            aLooping.push_back(static_cast<CSound*>(m_lLooping.GetNext(pos)));
        }
        for (CSound* pSound : aLooping) {
            if (m_lLooping.Find(pSound) != nullptr && AreaMayPlay(pSound->m_pArea)) {
                pSound->Refresh();
            }
        }
    }
    // A copy again, since restarting or dropping a sound can change the pending list during the
    // walk.
    std::vector<CSound*> aPending;
    POSITION pos = m_lPending.GetHeadPosition();
    while (pos != nullptr) {
        aPending.push_back(static_cast<CSound*>(m_lPending.GetNext(pos)));
    }
    for (CSound* pSound : aPending) {
        // The sounds not reached stay pending and keep their places for the next update.
        if (m_lPlaying.GetCount() >= m_nMaxSounds) {
            break;
        }
        // Checked before the sound is touched, because an earlier replay may have taken it off the
        // list.
        if (m_lPending.Find(pSound) == nullptr) {
            continue;
        }
        // A looping sound of another area keeps waiting until its area is current again. A
        // one-shot sound would come too late by then, so it is dropped and its buffer released.
        if (AreaMayPlay(pSound->m_pArea)) {
            pSound->Replay();
        } else if (!pSound->m_bLooping) {
            RemovePending(pSound);
            pSound->ReleaseBuffer();
        }
    }
    m_bInUpdate = FALSE;
}

void CSoundMixer::RefreshSounds()
{
    CCriticalSectionHold lock(m_csSounds);
    RefreshSoundsLocked();
}

// Refreshes the looping sounds first and then the one-shot sounds now playing. The caller holds
// m_csSounds. Unlike UpdateSoundList it does not check the area of a looping sound.
void CSoundMixer::RefreshSoundsLocked()
{
    // Nothing loops and nothing plays (the common case of a moving object's silent sound): no
    // sound to refresh.
    if (m_bReleased || (m_lLooping.IsEmpty() && m_lPlaying.IsEmpty())) {
        return;
    }
    // Used as a guard for the time of the walk: a refresh asked for by one of the sounds returns
    // at once, and ReleaseAll refuses. An early return added below would leave the mixer looking
    // released, so the flag must be cleared on each way out.
    m_bReleased = TRUE;
    std::vector<CSound*> aLooping;
    POSITION pos = m_lLooping.GetHeadPosition();
    while (pos != nullptr) {
        aLooping.push_back(static_cast<CSound*>(m_lLooping.GetNext(pos)));
    }
    for (CSound* pSound : aLooping) {
        if (m_lLooping.Find(pSound) != nullptr) {
            pSound->Refresh();
        }
    }
    std::vector<CSound*> aPlaying;
    pos = m_lPlaying.GetHeadPosition();
    while (pos != nullptr) {
        CPlayingSound* pEntry = static_cast<CPlayingSound*>(m_lPlaying.GetNext(pos));
        // Looping sounds had their turn above, and a detached entry has no sound left to refresh.
        if (pEntry->m_pSound != nullptr && !pEntry->m_pSound->m_bLooping && pEntry->IsPlaying()) {
            aPlaying.push_back(pEntry->m_pSound);
        }
    }
    for (CSound* pSound : aPlaying) {
        // Compares addresses only, so it is sound to ask even if an earlier refresh has removed
        // this one.
        if (IsInPlayingList(pSound)) {
            pSound->Refresh();
        }
    }
    m_bReleased = FALSE;
}

void CSoundMixer::AdvanceQueues()
{
    CCriticalSectionHold lock(m_csSounds);
    // PlayBuffer may lead back here. The guard stops a nested call from advancing a queue that is
    // being changed.
    if (m_bInAdvanceQueues) {
        return;
    }
    m_bInAdvanceQueues = TRUE;
    for (INT nChannel = 0; nChannel < m_nChannels; nChannel++) {
        CSoundChannel* pChannel = GetChannel(nChannel);
        if (pChannel == nullptr || pChannel->GetType() != CSoundChannel::TYPE_QUEUE || pChannel->m_lQueue.IsEmpty()) {
            continue;
        }
        // The head is the sound now playing; it stays in the queue until it has finished. With A,
        // B, C queued, the first call after A ends removes A and starts B, and later calls then
        // wait for B. A queue moves on by one sound a call at most.
        CSound* pFirst = static_cast<CSound*>(pChannel->m_lQueue.GetHead());
        if (pFirst->IsSoundPlaying(TRUE)) {
            continue;
        }
        pChannel->m_lQueue.RemoveHead();
        if (!pChannel->m_lQueue.IsEmpty()) {
            static_cast<CSound*>(pChannel->m_lQueue.GetHead())->PlayBuffer(FALSE);
        }
    }
    m_bInAdvanceQueues = FALSE;
}

// Counts the requests, so that several sounds can ask for dimming at once. After two requests the
// first Dim(FALSE) just lowers the count to 1, and the second, reaching 0, ends the dimming.
void CSoundMixer::Dim(BOOL bOn)
{
    CCriticalSectionHold lock(m_csSounds);
    if (bOn) {
        if (m_nDimCount++ == 0) {
            for (INT i = 0; i < m_nChannels; i++) {
                GetChannel(i)->m_bDimmed = TRUE;
            }
            // Runs after the flags are set, because a channel works out its reduction when its
            // volume is asked for. The lock is taken a second time by the same thread here.
            RefreshSounds();
        }
        return;
    }
    // A surplus Dim(FALSE) is ignored. Otherwise the count would fall below zero and the next
    // request would not dim.
    if (m_nDimCount == 0) {
        return;
    }
    if (--m_nDimCount == 0) {
        for (INT i = 0; i < m_nChannels; i++) {
            GetChannel(i)->m_bDimmed = FALSE;
        }
        // The channels still hold their last reduction now, so this refresh does not bring back
        // the full volume at once; UpdateChannelDimming does that bit by bit.
        RefreshSounds();
    }
}

void CSoundMixer::UpdateChannelDimming()
{
    CCriticalSectionHold lock(m_csSounds);
    for (INT i = 0; i < m_nChannels; i++) {
        CSoundChannel* pChannel = GetChannel(i);
        // Takes one point off per call, so a reduction of 12 is gone after 12 calls. A dimmed
        // channel is skipped, as its reduction is still in force.
        if (pChannel != nullptr && !pChannel->m_bDimmed && pChannel->m_nReduction > 0) {
            pChannel->m_nReduction--;
        }
    }
}

void CSoundMixer::UpdateChannelTimers()
{
    CCriticalSectionHold lock(m_csSounds);
    for (INT i = 0; i < m_aChannels.GetSize(); i++) {
        CSoundChannel* pChannel = GetChannel(i);
        // The count stands still while the channel is looping and stops at zero.
        if (pChannel != nullptr && !pChannel->m_bLooping && pChannel->m_nHoldCount > 0) {
            pChannel->m_nHoldCount--;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Listener and area

void CSoundMixer::GetListenerPosition(CPoint& ptXY, INT& nZ)
{
    CCriticalSectionHold lock(m_csSounds);
    ptXY = CPoint(m_nListenerX, m_nListenerY);
    nZ = m_nListenerZ;
}

void CSoundMixer::SetListenerPosition(INT nX, INT nY, INT nZ)
{
    CCriticalSectionHold lock(m_csSounds);
    m_nListenerX = nX;
    m_nListenerY = nY;
    m_nListenerZ = nZ;
    // The device has a listener only when Initialize found listener reverb. The coordinates are
    // stored either way.
    if (m_pListener != nullptr) {
        m_pListener->SetPosition(static_cast<D3DVALUE>(nX), static_cast<D3DVALUE>(nY), static_cast<D3DVALUE>(nZ),
            DS3D_IMMEDIATE);
    }
    // Comes after the new position is stored, so that the refreshed sounds can already read it.
    RefreshSounds();
}

void CSoundMixer::SetCurrentArea(void* pArea)
{
    CCriticalSectionHold lock(m_csSounds);
    // Only stores the pointer. Sounds of the previous area go on until the next UpdateSoundList or
    // MakeRoom takes them off.
    m_pCurrentArea = pArea;
}

void* CSoundMixer::GetCurrentArea()
{
    CCriticalSectionHold lock(m_csSounds);
    return m_pCurrentArea;
}

void CSoundMixer::UpdateListener()
{
    Record("CSoundMixer::UpdateListener");
}

// ---------------------------------------------------------------------------------------------
// 3D environment

void CSoundMixer::UpdateEnvironmentCopy()
{
    // The order and bit patterns are those SetEnvironment takes, so the four values can be handed
    // back to it unchanged. The copy does not follow by itself and is renewed after each call that
    // may change the stored reverb.
    m_dwEnvironment[0] = static_cast<DWORD>(m_cSoundEnvironment.m_nEnvironment);
    m_dwEnvironment[1] = FloatBits(m_cSoundEnvironment.m_fVolume);
    m_dwEnvironment[2] = FloatBits(m_cSoundEnvironment.m_fDecayTime);
    m_dwEnvironment[3] = FloatBits(m_cSoundEnvironment.m_fDamping);
}

void CSoundMixer::SetEnvironment(DWORD dwEnvironment, DWORD dwVolume, DWORD dwDecayTime, DWORD dwDamping)
{
    Record("CSoundMixer::SetEnvironment(%u, %u, %u, %u)", dwEnvironment, dwVolume, dwDecayTime, dwDamping);
    // The last three numbers are bit patterns of floats, as FloatBits makes them: 0x3F000000 means
    // 0.5. The environment is an ordinary integer.
    SetReverb(static_cast<INT>(dwEnvironment), BitsFloat(dwVolume), BitsFloat(dwDecayTime), BitsFloat(dwDamping));
}

BOOL CSoundMixer::SetReverb(INT nEnvironment, FLOAT fVolume, FLOAT fDecayTime, FLOAT fDamping)
{
    CCriticalSectionHold lock(m_csSounds);
    const BOOL bResult = m_cSoundEnvironment.SetReverb(nEnvironment, fVolume, fDecayTime, fDamping);
    // Done after a failure too, where it changes nothing because the stored values were kept.
    UpdateEnvironmentCopy();
    return bResult;
}

BOOL CSoundMixer::SetPreset(INT nIndex)
{
    Record("CSoundMixer::SetPreset(%d)", nIndex);
    CCriticalSectionHold lock(m_csSounds);
    const BOOL bResult = m_cSoundEnvironment.SetPreset(nIndex);
    // A successful preset clears the stored reverb, so the copy becomes four zeros and does not
    // show the preset's values. The same holds for ApplyAreaReverb.
    UpdateEnvironmentCopy();
    return bResult;
}

BOOL CSoundMixer::ApplyAreaReverb(const CString& sAreaName)
{
    Record("CSoundMixer::ApplyAreaReverb(%s)", static_cast<const char*>(sAreaName));
    CCriticalSectionHold lock(m_csSounds);
    const BOOL bResult = m_cSoundEnvironment.ApplyAreaReverb(sAreaName);
    UpdateEnvironmentCopy();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// Music

int CSoundMixer::MusicDebugFunc(const char* szText)
{
    if (g_bLoggingOn) {
        CString sLine;
        sLine.Format("TsSound::MusicDebugFunc : %s", szText != nullptr ? szText : "");
        g_logLine = sLine;
        LogWrite(&g_logFile, &g_logLine);
    }
    return 0;
}

void CSoundMixer::SetMusicDirectory(const CString& sDirectory)
{
    if (!m_bMusicReady) {
        return;
    }
    // The directory has to be set before the songs are loaded, because LoadSongList builds it into
    // each path.
    TESSEL_ASSERT(m_nNumSongs == 0);
    CCriticalSectionHold lock(m_csMusic);
    m_sMusicDirectory = sDirectory;
    const int nLength = m_sMusicDirectory.GetLength();
    // LoadSongList puts a slash between directory and name, so one trailing separator is cut:
    // "./music/" becomes "./music". The length test protects the index when the string is empty.
    if (nLength > 0 && (m_sMusicDirectory[nLength - 1] == '/' || m_sMusicDirectory[nLength - 1] == '\\')) {
        m_sMusicDirectory = m_sMusicDirectory.Left(nLength - 1);
    }
}

void CSoundMixer::LoadSongList(INT nNumSongs, const char* const* apszNames)
{
    if (!m_bMusicReady) {
        return;
    }
    TESSEL_ASSERT(m_nNumSongs == 0);
    TESSEL_ASSERT(0 < nNumSongs && nNumSongs <= CSOUNDMIXER_MAX_SONGS);
    CCriticalSectionHold lock(m_csMusic);
    MusicSetDirectory(m_sMusicDirectory, "acm");
    // Owns the text that apszPaths points to. Both vectors get their full size at once, so no
    // string moves after its address has been taken.
    std::vector<CString> aPaths(nNumSongs);
    std::vector<const char*> apszPaths(nNumSongs);
    for (INT i = 0; i < nNumSongs; i++) {
        // An entry without a name is a slot without a song: it has no playlist to open.
        if (apszNames[i] == NULL || apszNames[i][0] == '\0') {
            apszPaths[i] = NULL;
            continue;
        }
        aPaths[i].Format("%s/%s", static_cast<const char*>(m_sMusicDirectory), apszNames[i]);
        apszPaths[i] = aPaths[i];
    }
    MusicLoadPlaylists(apszPaths.data(), nNumSongs);
    // Counts the slots without a song too, so a song's number stays its index in the caller's
    // array.
    m_nNumSongs = nNumSongs;
}

void CSoundMixer::SetMusicSlot(INT nSlot, INT nSong)
{
    if (!m_bMusicReady) {
        return;
    }
    TESSEL_ASSERT(0 <= nSong && nSong < m_nNumSongs);
    TESSEL_ASSERT(0 <= nSlot && nSlot < CSOUNDMIXER_MAX_MUSICSLOTS);
    m_aMusicSlots[nSlot] = nSong;
}

void CSoundMixer::StartMusic(INT nSlot, BOOL bImmediate)
{
    if (!m_bMusicReady) {
        return;
    }
    TESSEL_ASSERT(0 <= nSlot && nSlot < CSOUNDMIXER_MAX_MUSICSLOTS);
    CCriticalSectionHold lock(m_csMusic);
    const INT nSong = m_aMusicSlots[nSlot];
    // A song that is already current goes on undisturbed, even when bImmediate asks for a cut.
    if (nSong == m_nCurrentSong) {
        return;
    }
    if (nSong == -1) {
        StopMusic(bImmediate);
        return;
    }
    if (bImmediate) {
        // Slot music starts at the beginning and does not look at the resume positions; those are
        // used by StartSong.
        MusicPlaySong(nSong, 0, 0);
    } else {
        MusicQueueSong(nSong, 0, 0);
    }
    // A queued song counts as current from now on, though the previous one may still be heard.
    m_nCurrentSong = nSong;
    m_nLastSong = nSong;
}

void CSoundMixer::StartSong(INT nSong, INT nMode, BOOL bRestart)
{
    Record("CSoundMixer::StartSong(%d, %d, %d)", nSong, nMode, bRestart);
    if (!m_bMusicReady) {
        return;
    }
    CCriticalSectionHold lock(m_csMusic);
    // At volume zero the request is dropped without changing m_nCurrentSong, so the same song can
    // be asked for again once the volume is up.
    if (MusicGetVolume() == 0 || nSong == m_nCurrentSong) {
        return;
    }
    if (nSong == -1) {
        // Song -1 asks for silence, and the mode tells how: 1 cuts, 4 to 7 fade with the lengths
        // used for starting a song, and the others let StopMusic end the song. Only the ways
        // through StopMusic save a resume position.
        switch (nMode) {
        case 1:
            StopMusic(TRUE);
            break;
        case 4:
        case 6:
            MusicFadeToSong(-1, 0, -1, 15000);
            break;
        case 5:
            MusicFadeToSong(-1, 0, -1, 200);
            break;
        case 7:
            MusicFadeToSong(-1, 0, -1, 10);
            break;
        default:
            StopMusic(FALSE);
            break;
        }
        m_nCurrentSong = -1;
        // StopMusic puts the stopped song here, so this must follow the switch to leave no last
        // song.
        m_nLastSong = -1;
        return;
    }
    INT nSection = 0;
    INT nOffset = 0;
    // Without bRestart the song continues where StopMusic last left it. A song not seen before
    // gets an entry at its beginning, which StopMusic fills in later.
    if (!bRestart) {
        SSongResume* pResume = nullptr;
        for (SSongResume& resume : m_lSongResume) {
            if (resume.nSong == nSong) {
                pResume = &resume;
                break;
            }
        }
        if (pResume == nullptr) {
            m_lSongResume.push_back({ nSong, 0, 0 });
        } else {
            nSection = pResume->nSection;
            nOffset = pResume->nOffset;
            // A negative section makes the offset meaningless, so both start at zero. A negative
            // offset alone goes to the start of the saved section: section 3 with offset -1
            // becomes 3 and 0.
            if (nSection < 0) {
                nSection = 0;
                nOffset = 0;
            }
            if (nOffset < 0) {
                nOffset = 0;
            }
        }
    }
    // Nothing has been changed for the music so far, so a missing section leaves the current song
    // playing and current.
    if (!MusicSectionExists(nSong, nSection)) {
        return;
    }
    switch (nMode) {
    case 1:
        MusicPlaySong(nSong, nSection, nOffset);
        break;
    case 2:
        MusicQueueSong(nSong, nSection, nOffset);
        break;
    case 3:
        MusicFadeToSong(nSong, nSection, nOffset, 1500);
        break;
    case 4:
    case 6:
        MusicFadeToSong(nSong, nSection, nOffset, 15000);
        break;
    case 5:
        MusicFadeToSong(nSong, nSection, nOffset, 200);
        break;
    case 7:
        MusicFadeToSong(nSong, nSection, nOffset, 10);
        break;
    default:
        break;
    }
    m_nCurrentSong = nSong;
    m_nLastSong = nSong;
}

void CSoundMixer::StopMusic(BOOL bImmediate)
{
    Record("CSoundMixer::StopMusic(%d)", bImmediate);
    if (!m_bMusicReady) {
        return;
    }
    CCriticalSectionHold lock(m_csMusic);
    // Without this, an entry for song -1 would be stored and m_nLastSong would lose the song
    // stopped before.
    if (m_nCurrentSong == -1) {
        return;
    }
    // The position has to be read before the music is stopped or ended below, while the song is
    // still playing.
    const INT nSection = MusicGetPlayingSection();
    const INT nOffset = MusicGetPlayingOffset();
    BOOL bFound = FALSE;
    for (SSongResume& resume : m_lSongResume) {
        if (resume.nSong == m_nCurrentSong) {
            resume.nSection = nSection;
            resume.nOffset = nOffset;
            bFound = TRUE;
            break;
        }
    }
    if (!bFound) {
        m_lSongResume.push_back({ m_nCurrentSong, nSection, nOffset });
    }
    if (bImmediate) {
        MusicStop();
    } else {
        MusicEndSong();
    }
    // The order matters: the song is remembered as the last one before the current one is cleared.
    m_nLastSong = m_nCurrentSong;
    m_nCurrentSong = -1;
}

// On FALSE *pResume is left as it was, so the caller must check the result before reading it.
BOOL CSoundMixer::GetSongResume(INT nSong, SSongResume* pResume)
{
    CCriticalSectionHold lock(m_csMusic);
    for (const SSongResume& resume : m_lSongResume) {
        if (resume.nSong == nSong) {
            *pResume = resume;
            return TRUE;
        }
    }
    return FALSE;
}

void CSoundMixer::SetMusicVolume(INT nPercent)
{
    if (!m_bMusicReady) {
        return;
    }
    CCriticalSectionHold lock(m_csMusic);
    // Turns percent into the music system's scale and rounds down: 100 gives 32767 and 50 gives
    // 16383. The wider type keeps a large percentage from overflowing in the product.
    const INT nVolume = static_cast<INT>(static_cast<LONGLONG>(nPercent) * 32767 / 100);
    if (m_nSavedMusicVolume != 0) {
        // While halved, the full volume is restored, replaced and halved again, so that the saved
        // value becomes the new one. With 32767 saved, setting 50 percent saves 16383 and plays at
        // 8191. A new volume of zero leaves nothing to halve, so the saved value stays zero.
        HalveMusicVolume(FALSE);
        MusicSetVolume(nVolume);
        HalveMusicVolume(TRUE);
    } else {
        MusicSetVolume(nVolume);
    }
}

// m_nSavedMusicVolume holds the full volume and also serves as the "halved" flag, with zero
// meaning not halved. A second halving therefore does nothing, and neither does undoing one that
// was not made.
void CSoundMixer::HalveMusicVolume(BOOL bHalve)
{
    if (!m_bMusicReady) {
        return;
    }
    CCriticalSectionHold lock(m_csMusic);
    const INT nVolume = MusicGetVolume();
    // Both must be zero to leave here. A volume of 1 is halved to 0, and it must still be possible
    // to restore it from the saved value.
    if (nVolume == 0 && m_nSavedMusicVolume == 0) {
        return;
    }
    if (m_nSavedMusicVolume != 0) {
        if (!bHalve) {
            MusicSetVolume(m_nSavedMusicVolume);
            m_nSavedMusicVolume = 0;
            // Services the music at once after the change instead of waiting for the next regular
            // call.
            UpdateMusic();
        }
        return;
    }
    if (bHalve) {
        m_nSavedMusicVolume = nVolume;
        MusicSetVolume(static_cast<INT>(static_cast<FLOAT>(nVolume) * 50.0f / 100.0f));
        UpdateMusic();
    }
}

void CSoundMixer::UpdateMusic()
{
    Record("CSoundMixer::UpdateMusic");
    if (!m_bMusicReady) {
        return;
    }
    CCriticalSectionHold lock(m_csMusic);
    // At volume zero the music is not serviced; StartSong uses the same test to refuse new songs.
    if (MusicGetVolume() != 0) {
        MusicService();
    }
}
