// CTessel: the base bodies of the virtual operations that the game overrides, the mapping
// between resource types and file extensions, and the base resource factory.
#include "CTessel.h"

#include "CResBitmap.h"
#include "CResBAH.h"
#include "CResCell.h"
#include "CResMosaic.h"
#include "CResPLT.h"
#include "CResTile.h"
#include "CResWFX.h"
#include "CResWave.h"
#include "CVidFont.h"
#include "win32/Ini.h"

namespace {

// The base library's resource types and their extensions. ExtensionToResType compares in this
// order.
struct ResTypeEntry {
    // Written without a dot and matched without regard to case: "bam" finds the BAM row, ".BAM"
    // finds none.
    const char* szExtension;
    // For each code here AllocResObject has a case of its own; a row added without one would load
    // as a plain CRes.
    WORD nType;
};
// No extension and no type occurs twice, so the two lookups are exact inverses for these rows.
// Both stop at the first match, so a duplicate further down would never be reached.
const ResTypeEntry BASE_RES_TYPES[] = {
    { "TIS", 1003 },
    { "BAM", 1000 },
    { "BAH", 1100 },
    { "BMP", 1 },
    { "MOS", 1004 },
    { "WAV", 4 },
    { "WFX", 5 },
    { "PLT", 6 },
};

} // namespace

// SwitchFullScreen loads the text of its message box by this id when the desktop depth is not 16,
// 24 or 32 bits.
UINT CTessel::GetWindowsModeErrorId()
{
    return 0;
}
UINT CTessel::GetOpenGLDllErrorId()
{
    return 0;
}
UINT CTessel::GetExclusiveModeErrorId()
{
    return 0;
}
UINT CTessel::GetChoosePixelFormatErrorId()
{
    return 0;
}
UINT CTessel::GetSetPixelFormatErrorId()
{
    return 0;
}
UINT CTessel::GetResolutionErrorId()
{
    return 0;
}
UINT CTessel::GetBitDepthErrorId()
{
    return 0;
}
UINT CTessel::Get3dBitDepthErrorId()
{
    return 0;
}
UINT CTessel::Get3dWindowsFontErrorId()
{
    return 0;
}

// Each call makes a new object and this method keeps no pointer to it, so the caller must hold on
// to the result.
CRes* CTessel::AllocResObject(WORD nType)
{
    // The base library's kinds by type code; every type the base library does not know is a
    // plain resource.
    switch (nType) {
    case 1:
        return new CResBitmap();
    case 4:
        return new CResWave();
    case 5:
        return new CResWFX();
    case 6:
        return new CResPLT();
    case 1000:
        return new CResCell();
    case 1003:
        return new CResTile();
    case 1004:
        return new CResMosaic();
    case 1100:
        return new CResBAH();
    default:
        return new CRes();
    }
}

const CString& CTessel::GetIconName()
{
    return g_sIconName;
}

void CTessel::GetAppName(CString& sName)
{
    sName = g_sScreenShotPrefix;
}

WORD CTessel::ExtensionToResType(const CString& sExtension)
{
    for (const ResTypeEntry& entry : BASE_RES_TYPES) {
        if (sExtension.CompareNoCase(entry.szExtension) == 0) {
            return entry.nType;
        }
    }
    // No row uses 0, so it can only mean an unknown extension. Passed on to AllocResObject, it
    // ends in the default case.
    return 0;
}

void CTessel::ResTypeToExtension(WORD nType, CString& sExtension)
{
    for (const ResTypeEntry& entry : BASE_RES_TYPES) {
        if (entry.nType == nType) {
            sExtension = entry.szExtension;
            return;
        }
    }
    // RES has no row of its own, so the fallback does not map back: type 7 gives "RES", and "RES"
    // gives 0.
    sExtension = "RES";
}

BOOL CTessel::IsWindowsFont()
{
    return FALSE;
}

// While the bar shows progress, SynchronousUpdate calls this instead of the engine's
// TimerSynchronousUpdate, so an override has to draw the whole frame's change itself.
void CTessel::UpdateProgressBar(BYTE /*bActive*/, LONG /*nStatusA*/, LONG /*nActionProgress*/,
    LONG /*nActionTarget*/, BYTE /*bStatusA*/, LONG /*nStatusB*/, BYTE /*bStatusB*/, LONG /*nStatusC*/,
    BYTE /*bWaiting*/, BYTE /*bStatusC*/, LONG /*nWaitNumber*/)
{
}

void CTessel::RestoreProgressBar(BOOL /*bRestore*/) { }
void CTessel::BroadcastProgressBar() { }
// SynchronousUpdate tests for the disc prompt before the progress bar, so during a load the prompt
// takes the bar's place.
void CTessel::DrawDiscSwapPrompt(
    BYTE /*bShow*/, BYTE /*bDraw*/, BYTE /*nDisc*/, CString /*sDrive*/, BYTE /*bPresent*/)
{
}
void CTessel::RestoreDiscSwapPrompt(BOOL /*bRestore*/) { }
void CTessel::OnMultiplayerSessionOpen(CString& /*sText1*/, CString& /*sText2*/, CString& /*sText3*/) { }
void CTessel::OnMultiplayerSessionClosing() { }
void CTessel::OnMultiplayerSessionClosed() { }
void CTessel::OnMultiplayerPlayerJoin(DWORD /*dwPlayerId*/, const CString& /*sName*/) { }
void CTessel::OnMultiplayerPlayerVisible(DWORD /*dwPlayerId*/) { }
void CTessel::OnMultiplayerLeave(DWORD /*dwPlayerId*/, const CString& /*sName*/) { }
BOOL CTessel::IsPriorityMessage(const BYTE* /*pData*/, DWORD /*nSize*/)
{
    return FALSE;
}
BYTE CTessel::OnMatchmakingQuery(BYTE /*nQuery*/, BYTE** /*ppData*/, DWORD* /*pnSize*/)
{
    return FALSE;
}

// SwitchFullScreen calls this after BeginWindowRebuild and before CreateMainWindow, so the flag
// has already changed when the new window is made. The result is the new state, 1 for full screen.
BYTE CTessel::ToggleFullScreen(BOOL /*bSave*/)
{
    m_bFullScreen = m_bFullScreen ? 0 : 1;
    // The requested mode must follow the current one: SynchronousUpdate compares the two every
    // frame and would otherwise switch again on the next.
    m_bNextFullScreen = m_bFullScreen;
    return m_bFullScreen;
}

const char* CTessel::GetIniFileName()
{
    return "Tessel.ini";
}
const char* CTessel::GetKeyFileName()
{
    return "Tessel.key";
}
const char* CTessel::GetLogFileName()
{
    return "Tessel.log";
}
const char* CTessel::GetErrFileName()
{
    return "Tessel.err";
}

// Reached when a depth change and a full-screen switch are pending together; SynchronousUpdate
// then saves the new depth instead of calling SwitchBitDepth.
void CTessel::SaveBitsPerPixel(WORD /*nBitsPerPixel*/) { }

UINT CTessel::LoadBitsPerPixel()
{
    // 16 is the answer when the file or the entry is missing.
    return GetPrivateProfileInt("Program Options", "BitsPerPixel", 16, GetIniFileName());
}

BYTE CTessel::GetNumSoundChannels()
{
    return 16;
}
LONG CTessel::GetSoundAttenuation()
{
    return 0;
}
void CTessel::LoadProgramOptions() { }
void CTessel::RegisterFonts3d() { }
void CTessel::UnregisterFonts3d()
{
    CVidFont::ReleaseAllFontTextures();
}
// StartSound calls this between initializing the mixer and starting the saved song, so volumes set
// by an override are in place before music plays.
void CTessel::ApplyVolumeSettings() { }
WORD CTessel::GetMatchmakingPort()
{
    return 0;
}
WORD CTessel::GetNetworkPort()
{
    return 0;
}
void CTessel::SetNumDisplayBuffers(BYTE nBuffers)
{
    m_nNumDisplayBuffers = nBuffers;
}
UINT CTessel::GetExitMessageStyle()
{
    return 0x24;
} // MB_YESNO | MB_ICONQUESTION
void CTessel::GetExitMessageText(CString& sText)
{
    sText.Empty();
}
void CTessel::GetMatchmakingGameName(CString& sName)
{
    sName.Empty();
}
void CTessel::GetMatchmakingSecretKey(CString& sKey)
{
    sKey.Empty();
}

// All three strings are cleared, so text the caller left in them does not survive the call.
void CTessel::GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter)
{
    sLine1.Empty();
    sBefore.Empty();
    sAfter.Empty();
}

void CTessel::LoadSongList() { }
BOOL CTessel::CheckSoundEnvironment(int /*nEnvironment*/)
{
    return FALSE;
}
int CTessel::GetSoundEnvironment()
{
    return 0;
}
void CTessel::OnWindowMoved() { }
BYTE CTessel::QuerySoundChannelFlag()
{
    return FALSE;
}
