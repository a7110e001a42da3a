// The Display and AdvancedGraphics pages: resolution, colour depth and window mode; software
// blitting, 3D acceleration with its driver, texture depth, 3D animations and vertex padding; the
// video test and the driver installer.
//
// Only the sizes and depths the display offers can be chosen (ModeSupported, DepthSupported, filled
// once at start), the sizes from 1024 x 768 up only after "Unlock Modes", and 3D acceleration
// always draws at 32 bits. The video test and the installer are outside programs; their buttons
// are live only when the program is in the tool's folder.
#include "TfrmMain.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "GLDriverLoader.h"
#include "vcl/DisplaySettings.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"
#include "win32/Process.h"

namespace {

// The game's sizes, by resolution index r (the buttons' Tags), and its depths, by index d.
struct TResolution {
    int nWidth;
    int nHeight;
};
constexpr TResolution RESOLUTIONS[6]
    = { { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 960 }, { 1600, 1200 }, { 2048, 1536 } };
constexpr int DEPTHS[3] = { 16, 24, 32 };
// The first locked resolution: from here on a size needs "Unlock Modes".
constexpr int FIRST_LOCKED = 2;

const char* const PROGRAM_SECTION = "Program Options";
const char* const GL_TEST_PROGRAM = "tkgltest.exe";
const char* const DX_TEST_PROGRAM = "tkdxtest.exe";
const char* const GL_SETUP_PROGRAM = "glsetup.exe";

// The index r of a "Resolution" value, -1 for a value of no button.
int ResolutionIndex(int nResolution)
{
    for (int r = 0; r < 6; ++r) {
        if (RESOLUTIONS[r].nWidth == nResolution)
            return r;
    }
    return -1;
}

bool EndsWithExe(const AnsiString& s)
{
    const int n = s.GetLength();
    return n > 4 && s.Right(4).CompareNoCase(".exe") == 0;
}

AnsiString WithSeparator(const AnsiString& sFolder)
{
    if (sFolder.IsEmpty())
        return "./";
    const char c = sFolder[sFolder.GetLength() - 1];
    return (c == '/' || c == '\\') ? sFolder : sFolder + "/";
}

// Starts sHostPath with the command line sCommandLine in the current folder; the process handle,
// or null when it could not be started.
HANDLE StartProgram(const AnsiString& sHostPath, const AnsiString& sCommandLine)
{
    STARTUPINFO si;
    std::memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    std::memset(&pi, 0, sizeof(pi));
    std::string sLine(static_cast<const char*>(sCommandLine));
    if (!CreateProcess(sHostPath, &sLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

template <class T> T* Make(TfrmMain* pForm, TWinControl* pParent, const char* szName)
{
    T* p = new T(pForm);
    p->SetName(szName);
    if (pParent)
        p->SetParent(pParent);
    return p;
}

template <class T>
T* MakeAt(TfrmMain* pForm, TWinControl* pParent, const char* szName, int nLeft, int nTop, int nWidth,
    int nHeight, const char* szCaption)
{
    T* p = Make<T>(pForm, pParent, szName);
    p->SetBounds(nLeft, nTop, nWidth, nHeight);
    p->SetCaption(szCaption);
    return p;
}

} // namespace

// ---- building -----------------------------------------------------------------------------------

void TfrmMain::BuildDisplayPage()
{
    const auto help = [this](TObject* s, TShiftState sh, int x, int y) { ControlShowInfo(s, sh, x, y); };

    ScrollBox3 = Make<TScrollBox>(this, tsDisplay, "ScrollBox3");
    ScrollBox3->SetBorderStyle(bsNone);
    ScrollBox3->SetAlign(alClient);
    ScrollBox3->OnMouseMove = help;

    pDisplay = MakeAt<TPanel>(this, ScrollBox3, "pDisplay", 0, 0, 417, 265, "");
    pDisplay->SetBevelOuter(bvNone);
    pDisplay->OnMouseMove = help;

    gbGameResolution
        = MakeAt<TGroupBox>(this, pDisplay, "gbGameResolution", 8, 8, 201, 249, " Game Resolution ");
    gbGameResolution->OnMouseMove = help;
    lSupported = MakeAt<TLabel>(this, gbGameResolution, "lSupported", 12, 8, 50, 13, "Supported");
    rb640 = MakeAt<TRadioButton>(this, gbGameResolution, "rb640", 20, 26, 160, 17, "640 x 480");
    rb800 = MakeAt<TRadioButton>(this, gbGameResolution, "rb800", 20, 46, 160, 17, "800 x 600");
    cbUnlockModes
        = MakeAt<TCheckBox>(this, gbGameResolution, "cbUnlockModes", 12, 74, 170, 17, "Unlock Modes");
    lUnsupported = MakeAt<TLabel>(this, gbGameResolution, "lUnsupported", 12, 100, 62, 13, "Unsupported");
    lUnsupported->Font()->SetColor(clRed);
    rb1024 = MakeAt<TRadioButton>(this, gbGameResolution, "rb1024", 20, 118, 160, 17, "1024 x 768");
    rb1280 = MakeAt<TRadioButton>(this, gbGameResolution, "rb1280", 20, 138, 160, 17, "1280 x 960");
    rb1600 = MakeAt<TRadioButton>(this, gbGameResolution, "rb1600", 20, 158, 160, 17, "1600 x 1200");
    rb2048 = MakeAt<TRadioButton>(this, gbGameResolution, "rb2048", 20, 178, 160, 17, "2048 x 1536");
    cbUnlockModes->OnClick = [this](TObject* s) { cbUnlockModesClick(s); };

    gbColorDepth = MakeAt<TGroupBox>(this, pDisplay, "gbColorDepth", 216, 8, 193, 89, " Color Depth ");
    gbColorDepth->OnMouseMove = help;
    rb16bit = MakeAt<TRadioButton>(this, gbColorDepth, "rb16bit", 12, 8, 170, 17, "16 bit");
    rb24bit = MakeAt<TRadioButton>(this, gbColorDepth, "rb24bit", 12, 28, 170, 17, "24 bit");
    rb32bit = MakeAt<TRadioButton>(this, gbColorDepth, "rb32bit", 12, 48, 170, 17, "32 bit");

    gbWindowMode = MakeAt<TGroupBox>(this, pDisplay, "gbWindowMode", 216, 104, 193, 69, " Window Mode ");
    gbWindowMode->OnMouseMove = help;
    rbFullScreen = MakeAt<TRadioButton>(this, gbWindowMode, "rbFullScreen", 12, 8, 170, 17, "Full Screen");
    rbWindowed = MakeAt<TRadioButton>(this, gbWindowMode, "rbWindowed", 12, 28, 170, 17, "Window");

    bTest = MakeAt<TButton>(this, pDisplay, "bTest", 334, 232, 75, 25, "Test");
    bTest->OnClick = [this](TObject* s) { actTestVideoSettingsExecute(s); };
    m_aProgramButtons[0].pButton = bTest;

    ResolutionButtons = { rb640, rb800, rb1024, rb1280, rb1600, rb2048 };
    for (size_t r = 0; r < ResolutionButtons.size(); ++r)
        ResolutionButtons[r]->Tag = static_cast<int>(r);
    ColorDepthButtons = { rb16bit, rb24bit, rb32bit };
    for (size_t d = 0; d < ColorDepthButtons.size(); ++d) {
        ColorDepthButtons[d]->Tag = static_cast<int>(d);
        ColorDepthButtons[d]->OnClick = [this](TObject* s) { actColorDepthsExecute(s); };
    }

    ScrollBox3->OnResize = [this](TObject* s) { ScrollBox3Resize(s); };
    ScrollBox3Resize(ScrollBox3);

    AddAction("actDetectVideo", [this](TObject* s) { actDetectVideoExecute(s); });
    AddAction("actGetDisplay", [this](TObject* s) { actGetDisplayExecute(s); });
    AddAction("actSetDisplay", [this](TObject* s) { actSetDisplayExecute(s); });
    AddAction("actColorDepths", [this](TObject* s) { actColorDepthsExecute(s); });
    AddAction("actUnsupportedResolution", [this](TObject* s) { actUnsupportedResolutionExecute(s); });
    AddAction("actAdjustResolution", [this](TObject* s) { actAdjustResolutionExecute(s); });
    AddAction("actValidate16bit", [this](TObject* s) { actValidate16bitExecute(s); });
    AddAction("actTestVideoSettings", [this](TObject* s) { actTestVideoSettingsExecute(s); });
}

void TfrmMain::BuildAdvancedGraphicsPage()
{
    const auto help = [this](TObject* s, TShiftState sh, int x, int y) { ControlShowInfo(s, sh, x, y); };

    sbAdvancedGraphics = Make<TScrollBox>(this, tsAdvancedGraphics, "sbAdvancedGraphics");
    sbAdvancedGraphics->SetBorderStyle(bsNone);
    sbAdvancedGraphics->SetAlign(alClient);

    pAdvancedGraphics = MakeAt<TPanel>(this, sbAdvancedGraphics, "pAdvancedGraphics", 0, 0, 417, 265, "");
    pAdvancedGraphics->SetBevelOuter(bvNone);

    gb2d16bitOptions = MakeAt<TGroupBox>(
        this, pAdvancedGraphics, "gb2d16bitOptions", 8, 8, 401, 89, " 2D and 16 bit Only Options ");
    gb2d16bitOptions->OnMouseMove = help;
    cbSoftwareMirror = MakeAt<TCheckBox>(
        this, gb2d16bitOptions, "cbSoftwareMirror", 12, 8, 370, 17, "Software Mirror BLT");
    cbSoftware = MakeAt<TCheckBox>(this, gb2d16bitOptions, "cbSoftware", 12, 28, 370, 17, "Software BLT");
    cbSoftwareTransparent = MakeAt<TCheckBox>(
        this, gb2d16bitOptions, "cbSoftwareTransparent", 12, 48, 370, 17, "Software Transparent BLT");

    gb3dOptions = MakeAt<TGroupBox>(this, pAdvancedGraphics, "gb3dOptions", 8, 104, 401, 153, " 3D Options ");
    gb3dOptions->OnMouseMove = help;
    cb3dAnimations = MakeAt<TCheckBox>(this, gb3dOptions, "cb3dAnimations", 12, 8, 370, 17, "3D Animations");
    cb3dAcceleration
        = MakeAt<TCheckBox>(this, gb3dOptions, "cb3dAcceleration", 12, 32, 370, 17, "Use 3D Acceleration");
    // Grayed until the page is first loaded: whatever the setting, that load changes the state and
    // so runs actToggle3DAcceleration once (the handler is attached after this).
    cb3dAcceleration->SetState(cbGrayed);
    lGLDrivers = MakeAt<TLabel>(this, gb3dOptions, "lGLDrivers", 28, 60, 30, 13, "Driver");
    cbGLDrivers = MakeAt<TComboBox>(this, gb3dOptions, "cbGLDrivers", 72, 56, 313, 21, "");
    cb32bitTextures
        = MakeAt<TCheckBox>(this, gb3dOptions, "cb32bitTextures", 28, 86, 200, 17, "32 bit Textures");
    bGLSetup = MakeAt<TButton>(this, gb3dOptions, "bGLSetup", 310, 82, 75, 25, "3D Setup ...");
    cbDisableVertexPadding = MakeAt<TCheckBox>(
        this, gb3dOptions, "cbDisableVertexPadding", 12, 116, 200, 17, "Disable Vertex Padding");
    cbDisableVertexPadding->OnMouseMove = help;
    bTest2 = MakeAt<TButton>(this, gb3dOptions, "bTest2", 310, 112, 75, 25, "Test");

    cb3dAcceleration->OnClick = [this](TObject* s) { actToggle3DAccelerationExecute(s); };
    bGLSetup->OnClick = [this](TObject* s) { actGLSetupExecute(s); };
    bTest2->OnClick = [this](TObject* s) { actTestVideoSettingsExecute(s); };

    m_aProgramButtons[1].pButton = bTest2;
    m_aProgramButtons[2].pButton = bGLSetup;

    sbAdvancedGraphics->OnResize = [this](TObject* s) { sbAdvancedGraphicsResize(s); };
    sbAdvancedGraphicsResize(sbAdvancedGraphics);

    AddAction("actGetGLDrivers", [this](TObject* s) { actGetGLDriversExecute(s); });
    AddAction("actGetAdvancedGraphics", [this](TObject* s) { actGetAdvancedGraphicsExecute(s); });
    AddAction("actSetAdvancedGraphics", [this](TObject* s) { actSetAdvancedGraphicsExecute(s); });
    AddAction("actToggle3DAcceleration", [this](TObject* s) { actToggle3DAccelerationExecute(s); });
    AddAction("actGLSetup", [this](TObject* s) { actGLSetupExecute(s); });
}

void TfrmMain::ScrollBox3Resize(TObject* Sender)
{
    (void)Sender;
    CentreIn(ScrollBox3, pDisplay);
}

void TfrmMain::sbAdvancedGraphicsResize(TObject* Sender)
{
    (void)Sender;
    CentreIn(sbAdvancedGraphics, pAdvancedGraphics);
}

// ---- what the display and the driver loader offer -----------------------------------------------

// A size outside the game's table sets nothing, not even its depth: a depth button must never
// offer a depth at which no resolution button could be chosen.
void TfrmMain::actDetectVideoExecute(TObject* Sender)
{
    (void)Sender;
    std::fill(std::begin(ModeSupported), std::end(ModeSupported), false);
    std::fill(std::begin(DepthSupported), std::end(DepthSupported), false);
    DEVMODE mode;
    for (DWORD nMode = 0; EnumDisplaySettings(nullptr, nMode, &mode); ++nMode) {
        for (int d = 0; d < 3; ++d) {
            if (mode.dmBitsPerPel != static_cast<DWORD>(DEPTHS[d]))
                continue;
            for (int r = 0; r < 6; ++r) {
                if (mode.dmPelsWidth == static_cast<DWORD>(RESOLUTIONS[r].nWidth)
                    && mode.dmPelsHeight == static_cast<DWORD>(RESOLUTIONS[r].nHeight)) {
                    ModeSupported[d * 6 + r] = true;
                    DepthSupported[d] = true;
                }
            }
        }
    }
    for (int d = 0; d < 3; ++d)
        ColorDepthButtons[d]->SetEnabled(DepthSupported[d]);
}

void TfrmMain::actGetGLDriversExecute(TObject* Sender)
{
    (void)Sender;
    // Item i stands for driver i, so a record that cannot be copied still gets its (empty) item.
    cbGLDrivers->Items()->Clear();
    const int nDrivers = EnumerateOpenGLDrivers();
    for (int i = 0; i < nDrivers; ++i) {
        OpenGLDriverInfo info;
        AnsiString sDescription;
        if (GetOpenGLDriverInfo(i, &info) == GLS_OK) {
            sDescription = AnsiString(info.aDriverDescription,
                static_cast<int>(strnlen(info.aDriverDescription, sizeof(info.aDriverDescription))));
        }
        cbGLDrivers->Items()->Add(sDescription);
    }
}

// ---- the Display page ---------------------------------------------------------------------------

TfrmMain::TUnsupportedClicksDetached::TUnsupportedClicksDetached(TfrmMain* pForm)
    : m_pForm(pForm)
{
    for (int i = 0; i < 4; ++i) {
        m_aSaved[i] = m_pForm->ResolutionButtons[FIRST_LOCKED + i]->OnClick;
        m_pForm->ResolutionButtons[FIRST_LOCKED + i]->OnClick = nullptr;
    }
}

TfrmMain::TUnsupportedClicksDetached::~TUnsupportedClicksDetached()
{
    for (int i = 0; i < 4; ++i)
        m_pForm->ResolutionButtons[FIRST_LOCKED + i]->OnClick = m_aSaved[i];
}

void TfrmMain::actGetDisplayExecute(TObject* Sender)
{
    (void)Sender;
    // Windowed first, so that full screen off leaves "Window" ticked.
    rbWindowed->SetChecked(true);
    rbFullScreen->SetChecked(Options->FullScreen);
    {
        TUnsupportedClicksDetached detached(this);
        const int r = ResolutionIndex(Options->Resolution);
        if (r < 0)
            NoteHeldValue(PROGRAM_SECTION, "Resolution", IntToStr(Options->Resolution), 800);
        if (r == 0) {
            rb640->SetChecked(true);
        } else if (r >= FIRST_LOCKED) {
            ResolutionButtons[r]->SetChecked(true);
            cbUnlockModes->SetChecked(true);
        } else {
            rb800->SetChecked(true);
        }
        if (Options->BitsPerPixel == 24) {
            rb24bit->SetChecked(true);
        } else if (Options->BitsPerPixel == 32) {
            rb32bit->SetChecked(true);
        } else {
            if (Options->BitsPerPixel != 16)
                NoteHeldValue(PROGRAM_SECTION, "BitsPerPixel", IntToStr(Options->BitsPerPixel), 16);
            rb16bit->SetChecked(true);
        }
    }
    actAdjustResolutionExecute(this);
    UpdateProgramButtons();
}

void TfrmMain::actSetDisplayExecute(TObject* Sender)
{
    (void)Sender;
    Options->FullScreen = rbFullScreen->Checked();
    Options->BitsPerPixel = rb32bit->Checked() ? 32 : (rb24bit->Checked() ? 24 : 16);
    if (rb2048->Checked())
        Options->Resolution = 2048;
    else if (rb1600->Checked())
        Options->Resolution = 1600;
    else if (rb1280->Checked())
        Options->Resolution = 1280;
    else if (rb1024->Checked())
        Options->Resolution = 1024;
    else if (rb640->Checked())
        Options->Resolution = 640;
    else
        Options->Resolution = 800;
}

void TfrmMain::actColorDepthsExecute(TObject* Sender)
{
    const TRadioButton* pButton = dynamic_cast<const TRadioButton*>(Sender);
    if (pButton != nullptr && pButton->Checked() && pButton->Tag >= 0 && pButton->Tag < 3) {
        const int d = pButton->Tag;
        for (int r = 0; r < 6; ++r) {
            const bool bUnlocked = r < FIRST_LOCKED || cbUnlockModes->Checked();
            ResolutionButtons[r]->SetEnabled(ModeSupported[d * 6 + r] && bUnlocked);
        }
    }
    actAdjustResolutionExecute(Sender);
    actValidate16bitExecute(Sender);
}

void TfrmMain::cbUnlockModesClick(TObject* Sender)
{
    (void)Sender;
    const int d = rb24bit->Checked() ? 1 : (rb32bit->Checked() ? 2 : 0);
    // The ticked resolution keeps its tick even when its button goes off.
    for (int r = FIRST_LOCKED; r < 6; ++r)
        ResolutionButtons[r]->SetEnabled(ModeSupported[d * 6 + r] && cbUnlockModes->Checked());
}

void TfrmMain::actAdjustResolutionExecute(TObject* Sender)
{
    (void)Sender;
    // A tick on a disabled button walks down to the nearest enabled one, or to rb640, which keeps
    // it even when disabled.
    TUnsupportedClicksDetached detached(this);
    for (int r = 5; r >= 1; --r) {
        if (!ResolutionButtons[r]->Enabled() && ResolutionButtons[r]->Checked())
            ResolutionButtons[r - 1]->SetChecked(true);
    }
}

void TfrmMain::actUnsupportedResolutionExecute(TObject* Sender)
{
    (void)Sender;
    Application->MessageBox(LanguageText("msgUnsupportedRes"), Caption(), MB_ICONWARNING | MB_OK);
}

void TfrmMain::actValidate16bitExecute(TObject* Sender)
{
    (void)Sender;
    const bool b16 = rb16bit->Checked();
    cbSoftwareMirror->SetEnabled(b16);
    cbSoftware->SetEnabled(b16);
    cbSoftwareTransparent->SetEnabled(b16);
    if (!b16) {
        // The boxes show this at the next load of their page.
        Options->SoftMirrorBlt = false;
        Options->SoftBlt = false;
        Options->SoftSrcKeyBlt = false;
    }
}

// ---- the AdvancedGraphics page ------------------------------------------------------------------

void TfrmMain::actGetAdvancedGraphicsExecute(TObject* Sender)
{
    (void)Sender;
    cbSoftwareMirror->SetChecked(Options->SoftMirrorBlt);
    cbSoftware->SetChecked(Options->SoftBlt);
    cbSoftwareTransparent->SetChecked(Options->SoftSrcKeyBlt);
    cb3dAnimations->SetChecked(Options->Use3dAnimations);
    cb32bitTextures->SetChecked(!Options->Textures16Bit);
    cbDisableVertexPadding->SetChecked(Options->DisableVertexPadding);
    const int nDriver = Options->GLSetupDriver;
    const bool bListed = nDriver >= 0 && nDriver < cbGLDrivers->Items()->Count();
    cbGLDrivers->SetItemIndex(bListed ? nDriver : -1);
    // -1 is "none" and 0 the first driver, which 3D acceleration picks by itself (and which a
    // machine without drivers cannot list): only other values are held.
    if (!bListed && nDriver != -1 && nDriver != 0)
        NoteHeldValue(PROGRAM_SECTION, "GLSetup Driver", IntToStr(nDriver), -1);
    // Last: a change of state runs actToggle3DAcceleration (always at the first load, which
    // leaves the grayed state).
    cb3dAcceleration->SetChecked(Options->Acceleration3D);
    UpdateProgramButtons();
}

void TfrmMain::actSetAdvancedGraphicsExecute(TObject* Sender)
{
    (void)Sender;
    Options->SoftMirrorBlt = cbSoftwareMirror->Checked();
    Options->SoftBlt = cbSoftware->Checked();
    Options->SoftSrcKeyBlt = cbSoftwareTransparent->Checked();
    Options->Use3dAnimations = cb3dAnimations->Checked();
    Options->Textures16Bit = !cb32bitTextures->Checked();
    Options->DisableVertexPadding = cbDisableVertexPadding->Checked();
    Options->Acceleration3D = cb3dAcceleration->Checked();
    Options->GLSetupDriver = cbGLDrivers->ItemIndex();
}

int TfrmMain::TickedResolutionIndex() const
{
    for (int r = 0; r < 6; ++r) {
        if (ResolutionButtons[r]->Checked())
            return r;
    }
    // The Display page was never loaded: its buttons will show the setting.
    const int r = ResolutionIndex(Options->Resolution);
    return r < 0 ? 1 : r;
}

void TfrmMain::actToggle3DAccelerationExecute(TObject* Sender)
{
    const TCheckBox* pBox = dynamic_cast<const TCheckBox*>(Sender);
    if (pBox == nullptr)
        return;
    const bool bOn = pBox->Checked();
    if (pBox == cb3dAcceleration2 && bOn)
        Application->MessageBox(LanguageText("msg3dAcceleration"), Caption(), MB_ICONINFORMATION | MB_OK);
    actSaveTabExecute(this);
    Options->Acceleration3D = bOn;
    lGLDrivers->SetEnabled(bOn);
    cbGLDrivers->SetEnabled(bOn);
    cb32bitTextures->SetEnabled(bOn);
    if (bOn) {
        Options->Textures16Bit = false;
        if (Options->GLSetupDriver == -1)
            Options->GLSetupDriver = 0;
        Options->BitsPerPixel = 32;
        rb16bit->SetEnabled(false);
        rb24bit->SetEnabled(false);
        rb32bit->SetEnabled(true);
    } else {
        Options->GLSetupDriver = -1;
        Options->Textures16Bit = true;
        const int r = TickedResolutionIndex();
        for (int d = 0; d < 3; ++d)
            ColorDepthButtons[d]->SetEnabled(ModeSupported[d * 6 + r]);
    }
    // bGLSetup follows 3D, and the test button the program that 3D picks.
    UpdateProgramButtons();
    if (pcMain == nullptr || pcMain->ActivePage() != tsDisplay) {
        actGetDisplayExecute(this);
        actSetDisplayExecute(this);
    }
    actLoadTabExecute(this);
}

// ---- outside programs ---------------------------------------------------------------------------

AnsiString TfrmMain::VideoTestProgram() const
{
    return Options->Acceleration3D ? GL_TEST_PROGRAM : DX_TEST_PROGRAM;
}

AnsiString TfrmMain::FindOutsideProgram(const AnsiString& sFolder, const AnsiString& sName)
{
    const AnsiString sBase = WithSeparator(sFolder);
    AnsiString aCandidates[2] = { sBase + sName, AnsiString() };
    if (EndsWithExe(sName))
        aCandidates[1] = sBase + sName.Left(sName.GetLength() - 4);
    for (const AnsiString& sCandidate : aCandidates) {
        if (sCandidate.IsEmpty())
            continue;
        std::string sHost;
        DWORD dwError = 0;
        BOOL bExists = FALSE;
        if (!CPlPathResolver::Instance().Resolve(
                sCandidate, CPlPathResolver::RESOLVE_EXISTING, sHost, &dwError, &bExists)
            || !bExists)
            continue;
        const DWORD dwAttributes = GetFileAttributes(sHost.c_str());
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return AnsiString(sHost.c_str());
    }
    return AnsiString();
}

void TfrmMain::SetProgramButton(
    TProgramButtonHint& rButton, bool bProgramThere, bool bEnabled, const AnsiString& sWhyOff)
{
    TButton* pButton = rButton.pButton;
    if (pButton == nullptr)
        return;
    if (!bProgramThere) {
        if (!rButton.bReplaced) {
            rButton.sOwnHint = pButton->Hint();
            rButton.bOwnShowHint = pButton->ShowHint;
            rButton.bReplaced = true;
        }
        pButton->SetHint(sWhyOff);
        pButton->ShowHint = true;
        pButton->SetEnabled(false);
        return;
    }
    if (rButton.bReplaced) {
        pButton->SetHint(rButton.sOwnHint);
        pButton->ShowHint = rButton.bOwnShowHint;
        rButton.bReplaced = false;
    }
    pButton->SetEnabled(bEnabled);
}

void TfrmMain::UpdateProgramButtons()
{
    const bool bTestThere = !FindOutsideProgram(Options->Folder, VideoTestProgram()).IsEmpty();
    const AnsiString sNoTest = LanguageText("hintNoVideoTest");
    SetProgramButton(m_aProgramButtons[0], bTestThere, true, sNoTest);
    SetProgramButton(m_aProgramButtons[1], bTestThere, true, sNoTest);
    const bool bSetupThere = !FindOutsideProgram(Options->Folder, GL_SETUP_PROGRAM).IsEmpty();
    SetProgramButton(m_aProgramButtons[2], bSetupThere, Options->Acceleration3D, LanguageText("hintNoGLSetup"));
}

void TfrmMain::actTestVideoSettingsExecute(TObject* Sender)
{
    (void)Sender;
    actSaveTabExecute(this);
    const AnsiString sProgram = VideoTestProgram();
    // The program reads the four keys from the file, so they are written (and count as tested)
    // before it starts; when they cannot be written there is nothing to test.
    TSaveFailure failure;
    if (!Options->SaveVideoSettings(&failure)) {
        ShowSaveFailure(failure);
        actLoadTabExecute(this);
        return;
    }
    Options->TakeSnapshot();
    // Only a program in the tool's own folder is started; a missing one is not reported, and the
    // question follows all the same.
    const AnsiString sHostPath = FindOutsideProgram(Options->Folder, sProgram);
    if (!sHostPath.IsEmpty()) {
        HANDLE hProcess = StartProgram(sHostPath, sProgram);
        if (hProcess != nullptr) {
            WaitForSingleObject(hProcess, INFINITE);
            CloseHandle(hProcess);
        }
    }
    if (Application->MessageBox(LanguageText("msgVideo"), Caption(), MB_ICONQUESTION | MB_YESNO) == IDYES) {
        Application->MessageBox(LanguageText("msgVideoGood"), Caption(), MB_ICONINFORMATION | MB_OK);
        VideoTestPassed = true;
    } else {
        Application->MessageBox(LanguageText("msgVideoBad"), Caption(), MB_ICONERROR | MB_OK);
        VideoTestPassed = false;
    }
    actLoadTabExecute(this);
}

void TfrmMain::actGLSetupExecute(TObject* Sender)
{
    (void)Sender;
    const AnsiString sPath = WithSeparator(Options->Folder) + GL_SETUP_PROGRAM;
    if (Application->MessageBox(LanguageText("msgRunGLSetup"), Caption(), MB_ICONQUESTION | MB_YESNO)
        != IDYES)
        return;
    // Started and left to itself: nothing waits for it or reads its result.
    const AnsiString sHostPath = FindOutsideProgram(Options->Folder, GL_SETUP_PROGRAM);
    if (sHostPath.IsEmpty())
        return;
    HANDLE hProcess = StartProgram(sHostPath, "\"" + sPath + "\"");
    if (hProcess != nullptr)
        CloseHandle(hProcess);
}

bool TfrmMain::CheckGraphicsSettings()
{
    if (!Options->VideoSettingsChanged())
        return true;
    // A test that cannot run is not offered: asking afterwards whether a picture nobody saw
    // worked would only hold Apply behind the answer.
    if (FindOutsideProgram(Options->Folder, VideoTestProgram()).IsEmpty())
        return true;
    if (Application->MessageBox(LanguageText("msgVideoTest"), Caption(), MB_ICONQUESTION | MB_YESNO) != IDYES)
        return false;
    actTestVideoSettingsExecute(this);
    return true;
}
