/*
 * Opens OpenAL Soft either on an output device or in loopback, then shares that one device among
 * its holders through a process-wide weak pointer. Sound moves on in feed passes over the
 * registered buffers: a thread makes them on an output device, Render makes them in loopback. The
 * AL state and both buffer lists are worked on under the recursive m_mutex, while g_deviceMutex
 * covers finding, opening and tearing down a device, and m_feederMutex covers just the stop flag.
 * Reverb settings go into one effect object, which is then loaded into one auxiliary slot.
 */
#include "CPlAlDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CPlDSoundBuffer.h"
#include "CPlDSoundHooks.h"

namespace {

// The reverb presets in the order of the environments 0-25.
const EFXEAXREVERBPROPERTIES g_aPresets[EAX_ENVIRONMENT_COUNT] = {
    EFX_REVERB_PRESET_GENERIC,
    EFX_REVERB_PRESET_PADDEDCELL,
    EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,
    EFX_REVERB_PRESET_LIVINGROOM,
    EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM,
    EFX_REVERB_PRESET_CONCERTHALL,
    EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,
    EFX_REVERB_PRESET_HANGAR,
    EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,
    EFX_REVERB_PRESET_STONECORRIDOR,
    EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,
    EFX_REVERB_PRESET_CITY,
    EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,
    EFX_REVERB_PRESET_PLAIN,
    EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,
    EFX_REVERB_PRESET_UNDERWATER,
    EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,
    EFX_REVERB_PRESET_PSYCHOTIC,
};

// Guards g_device, and is held through opening and through the closing part of the destructor, so
// a new device is not opened while the old one is being closed.
std::mutex g_deviceMutex;
// Weak, so this entry does not keep the device open; the holders of the shared pointers do.
std::weak_ptr<CPlAlDevice> g_device;

// Period of the feeder thread on an output device.
const auto FEED_PERIOD = std::chrono::milliseconds(5);

// TRUE when the folder holds a playback device ("pcmC<card>D<device>p").
BOOL HasPlaybackDevice(const char* szDir)
{
    DIR* pDir = opendir(szDir);
    if (pDir == nullptr) {
        return FALSE;
    }
    BOOL bFound = FALSE;
    while (const dirent* pEntry = readdir(pDir)) {
        const size_t nLength = std::strlen(pEntry->d_name);
        // "pcmC0D0p" passes, while the capture device "pcmC0D0c" fails on its last letter and
        // "controlC0" on its prefix.
        if (nLength > 5 && std::strncmp(pEntry->d_name, "pcmC", 4) == 0
            && pEntry->d_name[nLength - 1] == 'p') {
            bFound = TRUE;
            break;
        }
    }
    closedir(pDir);
    return bFound;
}

// OpenAL Soft reads its back-end list once, when the process first calls it: the list is set
// before that and only when DefaultDrivers gives one.
void ChooseDrivers()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        const std::string sDrivers = CPlAlDevice::DefaultDrivers(
            std::getenv("ALSOFT_DRIVERS"), std::getenv("ALSOFT_CONF"), "/dev/snd");
        // Overwriting is needed: DefaultDrivers also gives a list when ALSOFT_DRIVERS exists but
        // is empty, and without the overwrite flag setenv would leave that empty value in place.
        if (!sDrivers.empty()) {
            setenv("ALSOFT_DRIVERS", sDrivers.c_str(), 1);
        }
    });
}

} // namespace

// The lock is held from the lookup to the store in g_device, so two threads that call at once get
// the same device instead of opening two.
std::shared_ptr<CPlAlDevice> CPlAlDevice::Acquire(HRESULT* phr)
{
    // A device that failed to open is destroyed after the lock is let go: its destructor takes it.
    std::shared_ptr<CPlAlDevice> pFailed;
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    std::shared_ptr<CPlAlDevice> pDevice = g_device.lock();
    if (pDevice != nullptr) {
        *phr = DS_OK;
        return pDevice;
    }
    // The constructor is private, which rules out std::make_shared here.
    pDevice.reset(new CPlAlDevice);
    if (!pDevice->Open(CPlDSoundHooks::IsLoopback())) {
        // Moving the pointer out keeps the object alive past the return, until the lock declared
        // after pFailed has been released. Destroying it under the lock would make the destructor
        // wait for a mutex its own thread holds.
        pFailed = std::move(pDevice);
        *phr = DSERR_NODRIVER;
        return nullptr;
    }
    g_device = pDevice;
    *phr = DS_OK;
    return pDevice;
}

std::string CPlAlDevice::DefaultDrivers(
    const char* szUserDrivers, const char* szUserConf, const char* szSoundDevDir)
{
    // A user's choice comes first, before the folder is looked at. Null and empty both count as no
    // choice.
    if ((szUserDrivers != nullptr && szUserDrivers[0] != '\0')
        || (szUserConf != nullptr && szUserConf[0] != '\0')) {
        return std::string();
    }
    // An empty result leaves OpenAL Soft's own list in force. A folder that is null, cannot be
    // opened or holds only capture devices falls through to the list below.
    if (szSoundDevDir != nullptr && HasPlaybackDevice(szSoundDevDir)) {
        return std::string();
    }
    return "pipewire,pulse,null";
}

std::shared_ptr<CPlAlDevice> CPlAlDevice::Current()
{
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    return g_device.lock();
}

// Steps depend on each other: the driver list must be set before the first ALC call, the
// attributes before the context, and the context must be current before any AL call. On failure
// m_pDevice and m_pContext are both null, so the destructor has nothing to close.
BOOL CPlAlDevice::Open(BOOL bLoopback)
{
    ChooseDrivers();
    m_bLoopback = bLoopback;
    std::vector<ALCint> attributes;
    if (bLoopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            return FALSE;
        }
        m_pDevice = alcLoopbackOpenDeviceSOFT(nullptr);
        if (m_pDevice == nullptr) {
            return FALSE;
        }
        // A loopback device has no hardware to take a format from, so channels, sample type and
        // rate must be given when the context is created.
        attributes = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
            ALC_FREQUENCY, PLDSOUND_LOOPBACK_RATE };
    } else {
        m_pDevice = alcOpenDevice(nullptr);
        if (m_pDevice == nullptr) {
            return FALSE;
        }
    }
    // Attributes of an extension are added only where the device reports that extension. Switching
    // HRTF off keeps its head filtering out of the mix.
    if (alcIsExtensionPresent(m_pDevice, "ALC_SOFT_HRTF")) {
        attributes.insert(attributes.end(), { ALC_HRTF_SOFT, ALC_FALSE });
    }
    if (alcIsExtensionPresent(m_pDevice, "ALC_SOFT_output_limiter")) {
        // Samples come out as the buffers hold them: no limiter scales loud mixes down.
        attributes.insert(attributes.end(), { ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE });
    }
    const BOOL bEfx = alcIsExtensionPresent(m_pDevice, "ALC_EXT_EFX");
    if (bEfx) {
        // One send per source is enough, as there is a single reverb slot.
        attributes.insert(attributes.end(), { ALC_MAX_AUXILIARY_SENDS, 1 });
    }
    // The attribute list is read in pairs up to a zero, so this must be the last entry.
    attributes.push_back(0);
    m_pContext = alcCreateContext(m_pDevice, attributes.data());
    if (m_pContext == nullptr || !alcMakeContextCurrent(m_pContext)) {
        if (m_pContext != nullptr) {
            alcDestroyContext(m_pContext);
            m_pContext = nullptr;
        }
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
        return FALSE;
    }
    alcGetIntegerv(m_pDevice, ALC_FREQUENCY, 1, &m_nDeviceRate);
    ALCint nRefresh = 0;
    alcGetIntegerv(m_pDevice, ALC_REFRESH, 1, &nRefresh);
    // Frames the device mixes per update: 48000 Hz at 50 updates a second gives 960. Zero means
    // unknown, and LeadFrames then leaves the device's updates out of its sum.
    m_nUpdateFrames = nRefresh > 0 && m_nDeviceRate > 0 ? m_nDeviceRate / nRefresh : 0;
    m_bCanDisconnect = alcIsExtensionPresent(m_pDevice, "ALC_EXT_disconnect");
    // Positions are the area's coordinates; attenuation starts at each source's reference
    // distance and falls as the inverse of the distance, without a maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (bEfx) {
        CreateReverb();
    }
    // Started last, so that the thread finds the device complete. Loopback gets no thread because
    // Render feeds at fixed points, which keeps feeding in step with the rendered frames.
    if (!bLoopback) {
        m_feeder = std::thread([this] { FeederLoop(); });
    }
    return TRUE;
}

// Needs the current context. If either the slot or the effect cannot be made, m_slot ends as 0,
// which is what HasReverb and the reverb methods test; the device still opens, without reverb.
void CPlAlDevice::CreateReverb()
{
    // Clears an error left by an earlier call, which would otherwise be taken for a failure of the
    // next one.
    alGetError();
    alGenAuxiliaryEffectSlots(1, &m_slot);
    if (alGetError() != AL_NO_ERROR) {
        m_slot = 0;
        return;
    }
    alGenEffects(1, &m_effect);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteAuxiliaryEffectSlots(1, &m_slot);
        m_slot = 0;
        m_effect = 0;
        return;
    }
    // The slot starts without an effect, so sources routed to it add no reverb until
    // SetListenerReverb loads one.
    alAuxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    alAuxiliaryEffectSlotf(m_slot, AL_EFFECTSLOT_GAIN, 1.0f);
}

CPlAlDevice::~CPlAlDevice()
{
    // The feeder uses the context and the buffer lists, so it must have ended before anything is
    // torn down. Setting the flag under m_feederMutex means the thread either sees it in its check
    // or is already waiting and gets the notification.
    if (m_feeder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_feederMutex);
            m_bStopFeeder = true;
        }
        m_feederWake.notify_all();
        m_feeder.join();
    }
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (m_pContext != nullptr) {
        // The slot is emptied and deleted before the effect, and both go while the context still
        // exists.
        if (m_slot != 0) {
            alAuxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
            alDeleteAuxiliaryEffectSlots(1, &m_slot);
        }
        if (m_effect != 0) {
            alDeleteEffects(1, &m_effect);
        }
        // Another device may have become current since this one lost its last holder.
        if (alcGetCurrentContext() == m_pContext) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(m_pContext);
    }
    if (m_pDevice != nullptr) {
        alcCloseDevice(m_pDevice);
    }
}

// Without the extension a loss cannot be detected and the device counts as connected. The preset
// ALC_TRUE gives the same answer if the query writes nothing.
BOOL CPlAlDevice::IsConnected()
{
    if (!m_bCanDisconnect) {
        return TRUE;
    }
    ALCint nConnected = ALC_TRUE;
    alcGetIntegerv(m_pDevice, ALC_CONNECTED, 1, &nConnected);
    return nConnected != ALC_FALSE;
}

BOOL CPlAlDevice::Reconnect()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (IsConnected()) {
        return TRUE;
    }
    // alcResetDeviceSOFT belongs to ALC_SOFT_HRTF, hence the test for that extension although HRTF
    // is not wanted. Without it nothing is tried and the answer is just the present state.
    if (alcIsExtensionPresent(m_pDevice, "ALC_SOFT_HRTF")) {
        alcResetDeviceSOFT(m_pDevice, nullptr);
    }
    return IsConnected();
}

UINT CPlAlDevice::LeadFrames(float fPitch) const
{
    // Four segments at normal pitch; a source that plays faster uses its lead up faster.
    // Between two mixes of an output device the source must not run dry, so the lead covers two
    // of the device's updates as well.
    const float fSpeed = std::max(1.0f, fPitch);
    // In loopback, pitch 1 gives 4 * 256 = 1024 frames and pitch 2 gives 2048; pitch 0.5 still
    // gives 1024, because fSpeed is at least 1.
    double dFrames = 4.0 * SEGMENT_FRAMES * fSpeed;
    if (!m_bLoopback && m_nUpdateFrames > 0 && m_nDeviceRate > 0) {
        // The update is counted in device frames, so it is scaled by PLDSOUND_LOOPBACK_RATE /
        // m_nDeviceRate. The larger of the two leads wins.
        dFrames = std::max(dFrames, 2.0 * m_nUpdateFrames * fSpeed * PLDSOUND_LOOPBACK_RATE / m_nDeviceRate);
    }
    // The cap is 64 * 256 = 16384 frames: pitch 20 would ask for 20480 and gets 16384.
    return static_cast<UINT>(std::min(dFrames, 64.0 * SEGMENT_FRAMES));
}

void CPlAlDevice::RegisterFeed(CPlDSoundBuffer* pBuffer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Registering again has no effect, so a buffer is fed once per pass.
    if (std::find(m_apFeed.begin(), m_apFeed.end(), pBuffer) == m_apFeed.end()) {
        m_apFeed.push_back(pBuffer);
    }
}

void CPlAlDevice::UnregisterFeed(CPlDSoundBuffer* pBuffer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_apFeed.erase(std::remove(m_apFeed.begin(), m_apFeed.end(), pBuffer), m_apFeed.end());
}

void CPlAlDevice::RegisterBuffer(CPlDSoundBuffer* pBuffer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_apBuffers.push_back(pBuffer);
}

// Leaves the feed list too, so that no later pass calls Feed on a buffer that is gone. The lock
// makes another thread wait until a running pass has ended.
void CPlAlDevice::UnregisterBuffer(CPlDSoundBuffer* pBuffer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_apBuffers.erase(std::remove(m_apBuffers.begin(), m_apBuffers.end(), pBuffer), m_apBuffers.end());
    m_apFeed.erase(std::remove(m_apFeed.begin(), m_apFeed.end(), pBuffer), m_apFeed.end());
}

void CPlAlDevice::FeedAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A buffer's feed may end its own registration (a one-shot switch): walk a copy.
    const std::vector<CPlDSoundBuffer*> apFeed = m_apFeed;
    for (CPlDSoundBuffer* pBuffer : apFeed) {
        pBuffer->Feed();
    }
}

void CPlAlDevice::FeederLoop()
{
    std::unique_lock<std::mutex> lock(m_feederMutex);
    while (!m_bStopFeeder) {
        // Sleeps for one period, or less when the destructor signals. The predicate is tested
        // before waiting, so a stop set during the previous pass ends the loop at once.
        m_feederWake.wait_for(lock, FEED_PERIOD, [this] { return m_bStopFeeder; });
        if (m_bStopFeeder) {
            break;
        }
        // Released during the pass, so the destructor can set the flag meanwhile and m_feederMutex
        // is not held while m_mutex is taken.
        lock.unlock();
        FeedAll();
        lock.lock();
    }
}

BOOL CPlAlDevice::Render(float* pfFrames, UINT nFrames)
{
    if (!m_bLoopback) {
        return FALSE;
    }
    UINT nDone = 0;
    while (nDone < nFrames) {
        // 600 frames are rendered as 256, 256 and 88. Feeding before each piece keeps the queues
        // filled, however many frames are asked for.
        const UINT nChunk = std::min(RENDER_CHUNK_FRAMES, nFrames - nDone);
        // Taken per chunk, so other threads can get in between two chunks. FeedAll locks again,
        // which the recursive mutex allows.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        FeedAll();
        alcRenderSamplesSOFT(m_pDevice, pfFrames + static_cast<size_t>(nDone) * PLDSOUND_LOOPBACK_CHANNELS,
            static_cast<ALCsizei>(nChunk));
        nDone += nChunk;
    }
    return TRUE;
}

void CPlAlDevice::SetListenerGain(float fGain)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    alListenerf(AL_GAIN, fGain);
}

void CPlAlDevice::SetRolloff(float fRolloff)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Stored for Rolloff() as well as handed out, since RegisterBuffer applies nothing to a buffer
    // that joins later.
    m_fRolloff = fRolloff;
    for (CPlDSoundBuffer* pBuffer : m_apBuffers) {
        pBuffer->ApplyRolloff(fRolloff);
    }
}

HRESULT CPlAlDevice::SetListenerReverb(const EAX_REVERBPROPERTIES& props)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_slot == 0) {
        return E_PROP_ID_UNSUPPORTED;
    }
    // The environment indexes g_aPresets, so it must be below the count. The finite tests are
    // needed because std::clamp lets NaN through.
    if (props.environment >= EAX_ENVIRONMENT_COUNT || !std::isfinite(props.fVolume)
        || !std::isfinite(props.fDecayTime_sec) || !std::isfinite(props.fDamping)) {
        return DSERR_INVALIDPARAM;
    }
    // Kept as the caller gave it, before clamping: a volume of 2.0 plays as 1.0 but ListenerReverb
    // still returns 2.0.
    m_reverb = props;
    const float fVolume = std::clamp(props.fVolume, 0.0f, 1.0f);
    // Negative volumes are clamped to 0 and end here too.
    if (fVolume == 0.0f) {
        // No reverb at all: the slot holds no effect, so nothing reaches it.
        alAuxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        m_bEffectLoaded = FALSE;
        return DS_OK;
    }
    const EFXEAXREVERBPROPERTIES& preset = g_aPresets[props.environment];
    alGetError();
    // The type comes first, because the EAX reverb parameters are accepted only by an effect of
    // that type.
    alEffecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alEffectf(m_effect, AL_EAXREVERB_DENSITY, preset.flDensity);
    alEffectf(m_effect, AL_EAXREVERB_DIFFUSION, preset.flDiffusion);
    alEffectf(m_effect, AL_EAXREVERB_GAIN, preset.flGain);
    alEffectf(m_effect, AL_EAXREVERB_GAINHF, preset.flGainHF);
    alEffectf(m_effect, AL_EAXREVERB_GAINLF, preset.flGainLF);
    alEffectf(m_effect, AL_EAXREVERB_DECAY_LFRATIO, preset.flDecayLFRatio);
    alEffectf(m_effect, AL_EAXREVERB_REFLECTIONS_GAIN, preset.flReflectionsGain);
    alEffectf(m_effect, AL_EAXREVERB_REFLECTIONS_DELAY, preset.flReflectionsDelay);
    alEffectfv(m_effect, AL_EAXREVERB_REFLECTIONS_PAN, preset.flReflectionsPan);
    alEffectf(m_effect, AL_EAXREVERB_LATE_REVERB_GAIN, preset.flLateReverbGain);
    alEffectf(m_effect, AL_EAXREVERB_LATE_REVERB_DELAY, preset.flLateReverbDelay);
    alEffectfv(m_effect, AL_EAXREVERB_LATE_REVERB_PAN, preset.flLateReverbPan);
    alEffectf(m_effect, AL_EAXREVERB_ECHO_TIME, preset.flEchoTime);
    alEffectf(m_effect, AL_EAXREVERB_ECHO_DEPTH, preset.flEchoDepth);
    alEffectf(m_effect, AL_EAXREVERB_MODULATION_TIME, preset.flModulationTime);
    alEffectf(m_effect, AL_EAXREVERB_MODULATION_DEPTH, preset.flModulationDepth);
    alEffectf(m_effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, preset.flAirAbsorptionGainHF);
    alEffectf(m_effect, AL_EAXREVERB_HFREFERENCE, preset.flHFReference);
    alEffectf(m_effect, AL_EAXREVERB_LFREFERENCE, preset.flLFReference);
    alEffectf(m_effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, preset.flRoomRolloffFactor);
    alEffecti(m_effect, AL_EAXREVERB_DECAY_HFLIMIT, preset.iDecayHFLimit);
    // The environment's own decay time and damping replace the preset's.
    alEffectf(m_effect, AL_EAXREVERB_DECAY_TIME, std::clamp(props.fDecayTime_sec, 0.1f, 20.0f));
    // Clamped to the range EFX accepts, as the decay time is to 0.1-20 s: a value outside would
    // raise an AL error and fail the call. A damping of 3.0 becomes 2.0.
    alEffectf(m_effect, AL_EAXREVERB_DECAY_HFRATIO, std::clamp(props.fDamping, 0.1f, 2.0f));
    // Loading copies the effect's parameters into the slot, and later changes to the effect do not
    // reach it. So this must follow all the settings above.
    alAuxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_effect));
    alAuxiliaryEffectSlotf(m_slot, AL_EFFECTSLOT_GAIN, fVolume);
    // AL keeps the first error until it is read, so one test covers the whole series.
    if (alGetError() != AL_NO_ERROR) {
        return DSERR_GENERIC;
    }
    m_bEffectLoaded = TRUE;
    return DS_OK;
}

BOOL CPlAlDevice::ReadReverbState(PlDSoundReverbState* pState)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_slot == 0 || pState == nullptr) {
        return FALSE;
    }
    *pState = PlDSoundReverbState();
    ALint nType = AL_EFFECT_NULL;
    alGetEffecti(m_effect, AL_EFFECT_TYPE, &nType);
    // The type alone is not enough: volume 0 empties the slot but leaves m_effect as an EAX
    // reverb. The parameters below are then still those set last, with bReverb FALSE, and the slot
    // gain is still the last one set.
    pState->bReverb = m_bEffectLoaded && nType == AL_EFFECT_EAXREVERB;
    alGetAuxiliaryEffectSlotf(m_slot, AL_EFFECTSLOT_GAIN, &pState->fSlotGain);
    // Before the first load the effect has no type and no reverb parameters to query; the state
    // keeps its defaults.
    if (nType != AL_EFFECT_EAXREVERB) {
        return TRUE;
    }
    alGetEffectf(m_effect, AL_EAXREVERB_DENSITY, &pState->fDensity);
    alGetEffectf(m_effect, AL_EAXREVERB_DIFFUSION, &pState->fDiffusion);
    alGetEffectf(m_effect, AL_EAXREVERB_GAIN, &pState->fGain);
    alGetEffectf(m_effect, AL_EAXREVERB_GAINHF, &pState->fGainHF);
    alGetEffectf(m_effect, AL_EAXREVERB_GAINLF, &pState->fGainLF);
    alGetEffectf(m_effect, AL_EAXREVERB_DECAY_TIME, &pState->fDecayTime);
    alGetEffectf(m_effect, AL_EAXREVERB_DECAY_HFRATIO, &pState->fDecayHFRatio);
    alGetEffectf(m_effect, AL_EAXREVERB_DECAY_LFRATIO, &pState->fDecayLFRatio);
    alGetEffectf(m_effect, AL_EAXREVERB_REFLECTIONS_GAIN, &pState->fReflectionsGain);
    alGetEffectf(m_effect, AL_EAXREVERB_REFLECTIONS_DELAY, &pState->fReflectionsDelay);
    alGetEffectf(m_effect, AL_EAXREVERB_LATE_REVERB_GAIN, &pState->fLateReverbGain);
    alGetEffectf(m_effect, AL_EAXREVERB_LATE_REVERB_DELAY, &pState->fLateReverbDelay);
    alGetEffectf(m_effect, AL_EAXREVERB_ECHO_TIME, &pState->fEchoTime);
    alGetEffectf(m_effect, AL_EAXREVERB_ECHO_DEPTH, &pState->fEchoDepth);
    alGetEffectf(m_effect, AL_EAXREVERB_MODULATION_TIME, &pState->fModulationTime);
    alGetEffectf(m_effect, AL_EAXREVERB_MODULATION_DEPTH, &pState->fModulationDepth);
    alGetEffectf(m_effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, &pState->fAirAbsorptionGainHF);
    alGetEffectf(m_effect, AL_EAXREVERB_HFREFERENCE, &pState->fHFReference);
    alGetEffectf(m_effect, AL_EAXREVERB_LFREFERENCE, &pState->fLFReference);
    alGetEffectf(m_effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, &pState->fRoomRolloffFactor);
    ALint nLimit = 0;
    alGetEffecti(m_effect, AL_EAXREVERB_DECAY_HFLIMIT, &nLimit);
    pState->bDecayHFLimit = nLimit != 0;
    return TRUE;
}
