// CSoundEnvironment: listener reverb and buffer reverb mix (see the header).
#include "CSoundEnvironment.h"

#include <cstring>

#include "CTessel.h"

// Entry 0 switches the reverb off; entries 1-26 are the environments 0 (generic) to 25
// (psychotic): environment, volume, decay time in seconds, damping.
const CSoundEnvironment::SReverb CSoundEnvironment::PRESETS[CSOUNDENVIRONMENT_NUM_PRESETS] = {
    { 0, 0.0f, 0.0f, 0.0f },
    { 0, 0.5f, 1.493f, 0.5f },
    { 1, 0.25f, 0.1f, 0.0f },
    { 2, 0.417f, 0.4f, 0.666f },
    { 3, 0.653f, 1.499f, 0.166f },
    { 4, 0.208f, 0.478f, 0.0f },
    { 5, 0.5f, 2.309f, 0.888f },
    { 6, 0.403f, 4.279f, 0.5f },
    { 7, 0.5f, 3.961f, 0.5f },
    { 8, 0.5f, 2.886f, 1.304f },
    { 9, 0.361f, 7.284f, 0.332f },
    { 10, 0.5f, 10.0f, 0.3f },
    { 11, 0.153f, 0.259f, 2.0f },
    { 12, 0.361f, 1.493f, 0.0f },
    { 13, 0.444f, 2.697f, 0.638f },
    { 14, 0.25f, 1.752f, 0.776f },
    { 15, 0.111f, 3.145f, 0.472f },
    { 16, 0.111f, 2.767f, 0.224f },
    { 17, 0.194f, 7.841f, 0.472f },
    { 18, 1.0f, 1.499f, 0.5f },
    { 19, 0.097f, 2.767f, 0.224f },
    { 20, 0.208f, 1.652f, 1.5f },
    { 21, 0.652f, 2.886f, 0.25f },
    { 22, 1.0f, 1.499f, 0.0f },
    { 23, 0.875f, 8.392f, 1.388f },
    { 24, 0.139f, 17.234f, 0.666f },
    { 25, 0.486f, 7.563f, 0.806f },
};

namespace {

// The dummy buffer: 32 bytes of 16-bit mono PCM at 22,050 Hz, with 3D control, static.
const DWORD DUMMY_BUFFER_BYTES = 32;

// TRUE when QuerySupport answers that the property of the set can be set; *pbAsked tells
// whether the question itself succeeded.
BOOL CanSet(IKsPropertySet* pPropertySet, REFGUID guidSet, ULONG nId, BOOL* pbAsked = nullptr)
{
    ULONG nSupport = 0;
    const HRESULT hr = pPropertySet->QuerySupport(guidSet, nId, &nSupport);
    if (pbAsked != nullptr) {
        *pbAsked = SUCCEEDED(hr);
    }
    // A failed question also gives FALSE, so a caller that must tell "cannot be asked" from "asked
    // and refused" needs pbAsked.
    return SUCCEEDED(hr) && (nSupport & KSPROPERTY_SUPPORT_SET) != 0;
}

} // namespace

CSoundEnvironment::CSoundEnvironment()
    : m_pDummyBuffer(nullptr)
    , m_pPropertySet(nullptr)
    , m_dwFlags(0)
    , m_nVoiceManagerMode(0)
    , m_nEnvironment(0)
    , m_fVolume(0.0f)
    , m_fDecayTime(0.0f)
    , m_fDamping(0.0f)
    , m_fReverbMix(0.0f)
{
}

CSoundEnvironment::~CSoundEnvironment()
{
    Release();
}

// Builds what is not there yet and returns the features found. A buffer or property set kept from
// an earlier call is reused, so a second call just asks the device again. After a zero result the
// objects already made stay held until Release.
DWORD CSoundEnvironment::Init(LPDIRECTSOUND pDirectSound)
{
    if (m_pDummyBuffer == nullptr) {
        if (pDirectSound == nullptr) {
            return 0;
        }
        WAVEFORMATEX wfx;
        std::memset(&wfx, 0, sizeof(wfx));
        wfx.wFormatTag = WAVE_FORMAT_PCM;
        wfx.nChannels = 1;
        wfx.nSamplesPerSec = 22050;
        // Follows from the other fields: one channel of 16 bits is a block of 2 bytes, and 22050
        // blocks of 2 bytes make 44100 bytes a second.
        wfx.nAvgBytesPerSec = 44100;
        wfx.nBlockAlign = 2;
        wfx.wBitsPerSample = 16;
        DSBUFFERDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        // The property sets belong to 3D buffers, so the buffer needs 3D control although nothing
        // is played through it here.
        desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_STATIC;
        desc.dwBufferBytes = DUMMY_BUFFER_BYTES;
        desc.lpwfxFormat = &wfx;
        if (FAILED(pDirectSound->CreateSoundBuffer(&desc, &m_pDummyBuffer, nullptr))) {
            m_pDummyBuffer = nullptr;
            return 0;
        }
    }
    if (m_pPropertySet == nullptr) {
        void* pInterface = nullptr;
        if (FAILED(m_pDummyBuffer->QueryInterface(IID_IKsPropertySet, &pInterface))
            || pInterface == nullptr) {
            m_pPropertySet = nullptr;
            return 0;
        }
        m_pPropertySet = static_cast<IKsPropertySet*>(pInterface);
    }

    if (CanSet(m_pPropertySet, DSPROPSETID_VoiceManager, DSPROPERTY_VMANAGER_MODE)) {
        // The flag has to be set before the call below, because SetVoiceManagerMode returns FALSE
        // without it.
        m_dwFlags |= CSOUNDENVIRONMENT_VOICE_MANAGER;
        SetVoiceManagerMode(DSPROPERTY_VMANAGER_MODE_AUTO);
    }
    if (CanSet(m_pPropertySet, DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL)) {
        m_dwFlags |= CSOUNDENVIRONMENT_LISTENER_REVERB;
        // Reverb off until an area or the mixer's stored values say otherwise; the stored
        // explicit reverb stays for the mixer to re-apply.
        SetListenerReverb(PRESETS[0]);
    }
    // Three outcomes: a failed question leaves both values FALSE and keeps the flags gathered so
    // far, a granted one adds the buffer flag, and an answered refusal clears the flags.
    BOOL bAsked = FALSE;
    const BOOL bMix = CanSet(
        m_pPropertySet, DSPROPSETID_EAXBUFFER_ReverbProperties, DSPROPERTY_EAXBUFFER_REVERBMIX, &bAsked);
    if (bAsked && !bMix) {
        // The device knows the buffer mix but will not take it: no 3D features at all.
        m_dwFlags = 0;
        return 0;
    }
    if (bMix) {
        m_dwFlags |= CSOUNDENVIRONMENT_BUFFER_REVERB;
    }
    return m_dwFlags;
}

void CSoundEnvironment::Release()
{
    // The property set is an interface of the dummy buffer and holds its own reference, so each
    // gets its own release. Clearing the pointers makes a second call do nothing and lets Init
    // build them again.
    if (m_pPropertySet != nullptr) {
        m_pPropertySet->Release();
        m_pPropertySet = nullptr;
    }
    if (m_pDummyBuffer != nullptr) {
        m_pDummyBuffer->Release();
        m_pDummyBuffer = nullptr;
    }
    // Without flags the preset, explicit and area setters refuse to work until the next Init. The
    // stored reverb is left alone, which is what lets ApplyStoredReverb bring it back on a new
    // device.
    m_dwFlags = 0;
}

BOOL CSoundEnvironment::SetVoiceManagerMode(DWORD nMode)
{
    if (!(m_dwFlags & CSOUNDENVIRONMENT_VOICE_MANAGER) || m_pPropertySet == nullptr) {
        return FALSE;
    }
    DWORD nValue = nMode;
    if (FAILED(m_pPropertySet->Set(
            DSPROPSETID_VoiceManager, DSPROPERTY_VMANAGER_MODE, nullptr, 0, &nValue, sizeof(nValue)))) {
        return FALSE;
    }
    // Kept only after the device accepted the mode, so the member still holds the previous one
    // after a failure.
    m_nVoiceManagerMode = nMode;
    return TRUE;
}

BOOL CSoundEnvironment::SetPreset(INT nIndex)
{
    if (!(m_dwFlags & CSOUNDENVIRONMENT_LISTENER_REVERB)) {
        return FALSE;
    }
    // The remainder of a negative number is negative or zero in C++, so it is moved up by one
    // table length. With the 27 entries, 28 becomes 1 and -1 becomes 26.
    INT nEntry = nIndex % CSOUNDENVIRONMENT_NUM_PRESETS;
    if (nEntry < 0) {
        nEntry += CSOUNDENVIRONMENT_NUM_PRESETS;
    }
    if (!SetListenerReverb(PRESETS[nEntry])) {
        return FALSE;
    }
    // The stored values describe an explicit SetReverb. Once a preset has replaced it they go back
    // to zero, and a later ApplyStoredReverb then switches the reverb off instead of bringing back
    // the old setting.
    ClearStoredReverb();
    return TRUE;
}

BOOL CSoundEnvironment::SetReverb(INT nEnvironment, FLOAT fVolume, FLOAT fDecayTime, FLOAT fDamping)
{
    if (!(m_dwFlags & CSOUNDENVIRONMENT_LISTENER_REVERB)) {
        return FALSE;
    }
    const SReverb reverb = { nEnvironment, fVolume, fDecayTime, fDamping };
    if (!SetListenerReverb(reverb)) {
        return FALSE;
    }
    // Stored after the device took the values, so a refused reverb leaves the previous one to be
    // applied again.
    m_nEnvironment = nEnvironment;
    m_fVolume = fVolume;
    m_fDecayTime = fDecayTime;
    m_fDamping = fDamping;
    return TRUE;
}

BOOL CSoundEnvironment::ApplyStoredReverb()
{
    return SetReverb(m_nEnvironment, m_fVolume, m_fDecayTime, m_fDamping);
}

BOOL CSoundEnvironment::ApplyAreaReverb(const CString& sAreaName)
{
    // The area's reverb needs both the listener feature and the area parameters. When either is
    // lacking, or the device refuses the values, control falls through to the end, where the mix
    // set below is taken back to zero.
    if ((m_dwFlags & CSOUNDENVIRONMENT_LISTENER_REVERB) && g_pTessel != nullptr) {
        SReverb reverb = { 0, 0.0f, 0.0f, 0.0f };
        FLOAT fMix = 0.0f;
        if (g_pTessel->GetSoundEnvironmentParams(sAreaName, &reverb.nEnvironment, &reverb.fVolume,
                &reverb.fDecayTime, &reverb.fDamping, &fMix)) {
            m_fReverbMix = fMix;
            if (SetListenerReverb(reverb)) {
                ClearStoredReverb();
                return TRUE;
            }
        }
    }
    m_fReverbMix = 0.0f;
    return FALSE;
}

BOOL CSoundEnvironment::SetBufferReverbMix(LPDIRECTSOUNDBUFFER pBuffer, FLOAT fMix)
{
    if (!(m_dwFlags & CSOUNDENVIRONMENT_BUFFER_REVERB) || pBuffer == nullptr) {
        return FALSE;
    }
    if (fMix > 1.0f) {
        fMix = 1.0f;
    }
    // Written as a negation so that a NaN, for which each comparison is false, also becomes 0. The
    // "use distance" value passes unchanged, 1.7 has already become 1, and other negative values
    // become 0.
    if (!(fMix == EAX_REVERBMIX_USEDISTANCE || fMix >= 0.0f)) {
        fMix = 0.0f;
    }
    void* pInterface = nullptr;
    if (FAILED(pBuffer->QueryInterface(IID_IKsPropertySet, &pInterface)) || pInterface == nullptr) {
        return FALSE;
    }
    IKsPropertySet* pPropertySet = static_cast<IKsPropertySet*>(pInterface);
    // The result is kept in a variable so that the interface obtained for this one call is
    // released on success and on failure alike.
    const HRESULT hr = pPropertySet->Set(DSPROPSETID_EAXBUFFER_ReverbProperties,
        DSPROPERTY_EAXBUFFER_REVERBMIX, nullptr, 0, &fMix, sizeof(fMix));
    pPropertySet->Release();
    return SUCCEEDED(hr);
}

// Sends the four values as one property and neither checks the feature flags nor stores anything.
// That is left to the callers, which is why Init can switch the reverb off without losing the
// stored values.
BOOL CSoundEnvironment::SetListenerReverb(const SReverb& reverb)
{
    if (m_pPropertySet == nullptr) {
        return FALSE;
    }
    EAX_REVERBPROPERTIES props;
    props.environment = static_cast<DWORD>(reverb.nEnvironment);
    props.fVolume = reverb.fVolume;
    props.fDecayTime_sec = reverb.fDecayTime;
    props.fDamping = reverb.fDamping;
    return SUCCEEDED(m_pPropertySet->Set(
        DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, nullptr, 0, &props, sizeof(props)));
}

void CSoundEnvironment::ClearStoredReverb()
{
    m_nEnvironment = 0;
    m_fVolume = 0.0f;
    m_fDecayTime = 0.0f;
    m_fDamping = 0.0f;
}
