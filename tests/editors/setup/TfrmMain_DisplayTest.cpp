// The Display and AdvancedGraphics pages: which sizes and depths can be chosen for a display's
// mode list, how the page moves off a size that cannot be chosen, 3D acceleration's hold on the
// depth, the driver list, the video test and the installer with and without their programs, and
// the video check before saving.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GLDriverLoaderTestControl.h"
#include "SetupFormTest.h"
#include "WaitUntil.h"
#include "win32/Ini.h"

namespace {

struct TSize {
    int nWidth;
    int nHeight;
};
const TSize SIZES[6]
    = { { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 960 }, { 1600, 1200 }, { 2048, 1536 } };

// Every size from index nFirst to nLast at each of the depths.
std::vector<VclDisplayMode> Modes(int nFirst, int nLast, const std::vector<int>& lDepths)
{
    std::vector<VclDisplayMode> l;
    for (int r = nFirst; r <= nLast; ++r) {
        for (int nDepth : lDepths)
            l.push_back(VclDisplayMode { SIZES[r].nWidth, SIZES[r].nHeight, nDepth });
    }
    return l;
}

std::vector<VclDisplayMode> operator+(std::vector<VclDisplayMode> a, const std::vector<VclDisplayMode>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class DisplayTest : public SetupFormTest {
protected:
    void TearDown() override
    {
        SetOpenGLDriversForTest(nullptr);
        SetupFormTest::TearDown();
    }

    // "tavrel.ini" with a chosen difficulty (so the Difficulty page may be left) and these
    // [Program Options] lines ("Resolution=1024\r\n" ...).
    void WriteOptions(const std::string& sProgramOptions, const std::string& sGameOptions = "")
    {
        Folder.WriteFile("tavrel.ini",
            "[Game Options]\r\nDifficulty Level=3\r\n" + sGameOptions + "[Program Options]\r\n"
                + sProgramOptions);
    }
    // Opens a page through the tree and drops the advice box of its first opening.
    void Open(const char* szNode)
    {
        SelectNode(szNode);
        TakeBoxes();
    }
    // The page shown is stored (as leaving it does).
    void Leave() { Open("Difficulty"); }

    static std::string EnabledMask(const std::vector<TRadioButton*>& l)
    {
        std::string s;
        for (TRadioButton* p : l)
            s += p->Enabled() ? '1' : '0';
        return s;
    }
    static int Ticked(const std::vector<TRadioButton*>& l)
    {
        for (size_t i = 0; i < l.size(); ++i) {
            if (l[i]->Checked())
                return static_cast<int>(i);
        }
        return -1;
    }
    std::string SupportMask() const
    {
        std::string s;
        for (bool b : Form->ModeSupported)
            s += b ? '1' : '0';
        return s;
    }

    // A box as the form shows it: its text is the language text sName, its title the form's
    // caption (or empty).
    std::string Box(const char* szName, unsigned nFlags, bool bFormCaption = true) const
    {
        return Describe(
            VclRecordedBox { Form->LanguageText(szName), bFormCaption ? Form->Caption() : "", nFlags });
    }
    static std::string Describe(const VclRecordedBox& box)
    {
        return std::string(box.sText) + " | " + static_cast<const char*>(box.sCaption) + " | "
            + std::to_string(box.nFlags);
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> l;
        for (const VclRecordedBox& box : TakeBoxes())
            l.push_back(Describe(box));
        return l;
    }

    std::string IniValue(const char* szSection, const char* szKey) const
    {
        char sz[256] = {};
        GetPrivateProfileString(
            szSection, szKey, "<absent>", sz, sizeof(sz), (Folder / "tavrel.ini").c_str());
        return sz;
    }
    std::string FolderPath() const { return std::filesystem::canonical(Folder.Path()).string(); }

    // The expected log of a stub started in the folder with the one argument sArgument, having
    // read these four video keys.
    std::string StubLogFor(const std::string& sArgument, const std::string& sGLSetupDriver,
        const std::string& s16BitTextures, const std::string& sResolution,
        const std::string& sBitsPerPixel) const
    {
        return "argv[0]=" + sArgument + "\ncwd=" + FolderPath() + "\nGLSetup Driver=" + sGLSetupDriver
            + "\n16Bit Textures=" + s16BitTextures + "\nResolution=" + sResolution
            + "\nBitsPerPixel=" + sBitsPerPixel + "\n";
    }
};

// Which sizes and depths the page offers for a mode list, where the tick goes, what is stored.
TEST_F(DisplayTest, ModeListsAndResolutionRules)
{
    struct TCase {
        const char* szName;
        std::vector<VclDisplayMode> lModes; // empty: the monitor's rule (1024 x 768)
        std::string sProgramOptions;
        std::function<void(TfrmMain*)> fnUser; // what the user does on the page
        const char* szSupported; // ModeSupported, d * 6 + r
        const char* szResolutionsEnabled;
        int nTickedResolution;
        bool bUnlocked;
        const char* szDepthsEnabled;
        int nStoredResolution;
        int nStoredDepth;
        std::vector<const char*> lWarnings; // boxes after the user's actions
    };
    const std::vector<TCase> lCases = {
        { "an odd size and depth 8 set nothing; no 1280 x 960 at all",
            Modes(0, 2, { 16, 32 }) + std::vector<VclDisplayMode> { { 1152, 864, 24 }, { 800, 600, 8 } },
            "Resolution=1280\r\nBitsPerPixel=16\r\n", nullptr, "111000000000111000", "111000", 2, true, "101",
            1024, 16, {} },
        { "1024 x 768 only at 32 bits, stored 1024 at 16",
            Modes(0, 1, { 16, 24, 32 }) + std::vector<VclDisplayMode> { { 1024, 768, 32 } },
            "Resolution=1024\r\nBitsPerPixel=16\r\n", nullptr, "110000110000111000", "110000", 1, true, "111",
            800, 16, {} },
        { "Unlock Modes unticked while rb1600 is ticked", Modes(0, 5, { 16, 24, 32 }),
            "Resolution=1600\r\nBitsPerPixel=16\r\n", [](TfrmMain* f) { f->cbUnlockModes->Click(); },
            "111111111111111111", "110000", 4, false, "111", 1600, 16, {} },
        { "... and then a depth change", Modes(0, 5, { 16, 24, 32 }),
            "Resolution=1600\r\nBitsPerPixel=16\r\n",
            [](TfrmMain* f) {
                f->cbUnlockModes->Click();
                f->rb24bit->Click();
            },
            "111111111111111111", "110000", 1, false, "111", 800, 24, {} },
        { "a user's click on rb1280; no 24-bit mode", Modes(0, 3, { 16, 32 }),
            "Resolution=800\r\nBitsPerPixel=32\r\n",
            [](TfrmMain* f) {
                f->cbUnlockModes->Click();
                f->rb1280->Click();
            },
            "111100000000111100", "111100", 3, true, "101", 1280, 32, { "msgUnsupportedRes" } },
        { "the monitor's sizes, at every depth", {}, "Full Screen=0\r\n", nullptr, "111000111000111000",
            "110000", 1, false, "111", 800, 16, {} },
        { "a depth of 24 without 24-bit modes", Modes(0, 1, { 16 }), "Resolution=640\r\nBitsPerPixel=24\r\n",
            nullptr, "110000000000000000", "000000", 0, false, "100", 640, 24, {} },
    };
    for (const TCase& c : lCases) {
        SCOPED_TRACE(c.szName);
        SetVclDisplayModes(c.lModes);
        WriteOptions(c.sProgramOptions);
        MakeForm();
        EXPECT_EQ(SupportMask(), c.szSupported);
        Open("Display");
        if (c.fnUser)
            c.fnUser(Form);
        std::vector<std::string> lExpected;
        for (const char* szName : c.lWarnings)
            lExpected.push_back(Box(szName, MB_ICONWARNING | MB_OK));
        EXPECT_EQ(Boxes(), lExpected);
        EXPECT_EQ(EnabledMask(Form->ResolutionButtons), c.szResolutionsEnabled);
        EXPECT_EQ(Ticked(Form->ResolutionButtons), c.nTickedResolution);
        EXPECT_EQ(Form->cbUnlockModes->Checked(), c.bUnlocked);
        EXPECT_EQ(EnabledMask(Form->ColorDepthButtons), c.szDepthsEnabled);
        Leave();
        EXPECT_EQ(Form->Options->Resolution, c.nStoredResolution);
        EXPECT_EQ(Form->Options->BitsPerPixel, c.nStoredDepth);
    }
}

// 3D acceleration holds the depth at 32 bits, turns the driver list, texture box and installer
// button on and off, and a choice of depth turns the software-blit boxes on and off.
TEST_F(DisplayTest, AccelerationDriversAndSoftwareBlitting)
{
    const std::vector<std::string> lTwoDrivers = { "First Test Driver", "Second Test Driver" };
    SetVclDisplayModes(Modes(0, 2, { 16, 24, 32 }));
    {
        SCOPED_TRACE("3D ticked on Hardware with \"BitsPerPixel\" 16");
        WriteOptions("BitsPerPixel=16\r\nGLSetup Driver=-1\r\n");
        MakeForm();
        Open("Hardware");
        Form->cb3dAcceleration2->Click();
        EXPECT_EQ(Boxes(), std::vector<std::string> { Box("msg3dAcceleration", MB_ICONINFORMATION | MB_OK) });
        EXPECT_TRUE(Form->Options->Acceleration3D);
        EXPECT_EQ(Form->Options->BitsPerPixel, 32);
        EXPECT_EQ(Form->Options->GLSetupDriver, 0) << "no driver: 3D on still picks driver 0";
        EXPECT_FALSE(Form->Options->Textures16Bit);
        Open("Display");
        EXPECT_EQ(EnabledMask(Form->ColorDepthButtons), "001");
        EXPECT_EQ(Ticked(Form->ColorDepthButtons), 2);
        Open("AdvancedGraphics");
        EXPECT_EQ(Form->cbGLDrivers->Items()->Count(), 0);
        EXPECT_TRUE(Form->cbGLDrivers->Enabled());
    }
    {
        SCOPED_TRACE("3D unticked");
        SetOpenGLDriversForTest(&lTwoDrivers);
        WriteOptions("3D Acceleration=1\r\nGLSetup Driver=1\r\n16Bit Textures=0\r\nBitsPerPixel=32\r\n");
        MakeForm();
        EXPECT_EQ(Form->cb3dAcceleration->State(), cbGrayed);
        Open("AdvancedGraphics");
        EXPECT_TRUE(Form->cb3dAcceleration->Checked());
        EXPECT_EQ(Form->cbGLDrivers->Items()->Count(), 2);
        EXPECT_EQ(Form->cbGLDrivers->Text(), "Second Test Driver");
        EXPECT_TRUE(Form->cb32bitTextures->Checked());
        Form->cb3dAcceleration->Click();
        EXPECT_EQ(Boxes(), std::vector<std::string> {});
        for (TControl* p : std::vector<TControl*> {
                 Form->lGLDrivers, Form->cbGLDrivers, Form->cb32bitTextures, Form->bGLSetup })
            EXPECT_FALSE(p->Enabled()) << static_cast<const char*>(p->Name());
        EXPECT_EQ(Form->cbGLDrivers->ItemIndex(), -1);
        EXPECT_FALSE(Form->cb32bitTextures->Checked());
        Form->bApply->Click();
        EXPECT_EQ(Boxes(), std::vector<std::string> {}) << "no test program: nothing is asked";
        EXPECT_EQ(IniValue("Program Options", "GLSetup Driver"), "-1");
        EXPECT_EQ(IniValue("Program Options", "16Bit Textures"), "1");
        EXPECT_EQ(IniValue("Program Options", "3D Acceleration"), "0");
        SetOpenGLDriversForTest(nullptr);
    }
    {
        SCOPED_TRACE("two drivers, \"GLSetup Driver\" 5");
        SetOpenGLDriversForTest(&lTwoDrivers);
        WriteOptions("GLSetup Driver=5\r\n");
        MakeForm();
        Open("AdvancedGraphics");
        EXPECT_EQ(Form->cbGLDrivers->Items()->Count(), 2);
        EXPECT_EQ(Form->cbGLDrivers->Items()->Strings(0), "First Test Driver");
        EXPECT_EQ(Form->cbGLDrivers->ItemIndex(), -1);
        Leave();
        EXPECT_EQ(Form->Options->GLSetupDriver, -1);
        SetOpenGLDriversForTest(nullptr);
    }
    {
        SCOPED_TRACE("24 bits chosen");
        WriteOptions("SoftMirrorBlt=1\r\nSoftBlt=1\r\nSoftSrcKeyBlt=1\r\n");
        MakeForm();
        Open("AdvancedGraphics");
        EXPECT_TRUE(Form->cbSoftware->Checked());
        EXPECT_TRUE(Form->cbSoftware->Enabled());
        Open("Display");
        Form->rb24bit->Click();
        for (TCheckBox* p : { Form->cbSoftwareMirror, Form->cbSoftware, Form->cbSoftwareTransparent })
            EXPECT_FALSE(p->Enabled()) << static_cast<const char*>(p->Name());
        EXPECT_FALSE(Form->Options->SoftMirrorBlt);
        EXPECT_FALSE(Form->Options->SoftBlt);
        EXPECT_FALSE(Form->Options->SoftSrcKeyBlt);
        Open("AdvancedGraphics");
        EXPECT_FALSE(Form->cbSoftware->Checked());
        Open("Display");
        Form->rb16bit->Click();
        EXPECT_TRUE(Form->cbSoftware->Enabled());
    }
    {
        SCOPED_TRACE("the first load of AdvancedGraphics runs the toggle once");
        WriteOptions("16Bit Textures=0\r\nGLSetup Driver=2\r\n");
        MakeForm();
        EXPECT_EQ(Form->cb3dAcceleration->State(), cbGrayed);
        Open("AdvancedGraphics");
        EXPECT_EQ(Form->cb3dAcceleration->State(), cbUnchecked);
        EXPECT_TRUE(Form->Options->Textures16Bit);
        EXPECT_EQ(Form->Options->GLSetupDriver, -1);
        Form->Options->Textures16Bit = false;
        Form->actGetAdvancedGraphicsExecute(Form);
        EXPECT_FALSE(Form->Options->Textures16Bit) << "a load that leaves the state runs no toggle";
        EXPECT_TRUE(Form->cb32bitTextures->Checked());
    }
}

// Decision 8 without the programs: the buttons are off and say why, and the save check asks
// for no test. A program is found by its bare name, with or without ".exe", and only as a file.
TEST_F(DisplayTest, ProgramButtonsFollowTheirPrograms)
{
    WriteOptions("Resolution=800\r\n");
    MakeForm();
    Open("Display");
    EXPECT_FALSE(Form->bTest->Enabled());
    EXPECT_EQ(Form->bTest->Hint(), Form->LanguageText("hintNoVideoTest"));
    EXPECT_TRUE(Form->bTest->ShowHint);
    Form->rb640->Click();
    Open("AdvancedGraphics");
    EXPECT_FALSE(Form->bTest2->Enabled());
    EXPECT_EQ(Form->bTest2->Hint(), Form->LanguageText("hintNoVideoTest"));
    EXPECT_FALSE(Form->bGLSetup->Enabled());
    EXPECT_EQ(Form->bGLSetup->Hint(), Form->LanguageText("hintNoGLSetup"));
    Form->cb3dAcceleration->Click();
    EXPECT_FALSE(Form->bGLSetup->Enabled()) << "3D on, still no installer";
    EXPECT_EQ(Form->bGLSetup->Hint(), Form->LanguageText("hintNoGLSetup"));
    Form->cb3dAcceleration->Click();
    Form->bApply->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string> {}) << "a changed resolution applies without a question";
    EXPECT_EQ(IniValue("Program Options", "Resolution"), "640");
    EXPECT_TRUE(Form->VideoTestPassed);

    // The programs arrive: a folder named as one is none, "tkgltest.exe" and "glsetup.exe" are.
    std::filesystem::create_directory(Folder / "tkdxtest");
    Folder.WriteFile("tkgltest.exe", "#!/bin/sh\n");
    Folder.WriteFile("glsetup.exe", "#!/bin/sh\n");
    Form->actGetAdvancedGraphicsExecute(Form);
    EXPECT_FALSE(Form->bTest2->Enabled()) << "3D off picks tkdxtest, which is a folder";
    EXPECT_FALSE(Form->bGLSetup->Enabled()) << "3D off";
    EXPECT_EQ(Form->bGLSetup->Hint(), "");
    Form->cb3dAcceleration->Click();
    EXPECT_TRUE(Form->bTest2->Enabled()) << "3D on picks tkgltest";
    EXPECT_EQ(Form->bTest2->Hint(), "");
    EXPECT_TRUE(Form->bGLSetup->Enabled());
    Form->cb3dAcceleration->Click();
    EXPECT_FALSE(Form->bTest2->Enabled());
    EXPECT_FALSE(Form->bGLSetup->Enabled());
}

// The video test: the four keys are written first, the program picked by 3D runs in the folder
// with its own name as its only argument and has ended before the question; the answer decides
// whether Apply may save.
TEST_F(DisplayTest, VideoTest)
{
    struct TCase {
        bool b3D;
        int nAnswer;
    };
    for (const TCase& c :
        { TCase { false, IDYES }, TCase { false, IDNO }, TCase { true, IDYES }, TCase { true, IDNO } }) {
        const std::string sRun = c.b3D ? "tkgltest" : "tkdxtest";
        const std::string sOther = c.b3D ? "tkdxtest" : "tkgltest";
        SCOPED_TRACE(sRun + (c.nAnswer == IDYES ? ", Yes" : ", No"));
        Folder.WriteFile(sRun + ".log", "");
        Folder.WriteFile(sOther + ".log", "");
        std::filesystem::remove(Folder / (sRun + ".done"));
        WriteOptions(c.b3D ? "3D Acceleration=1\r\nBitsPerPixel=32\r\nResolution=800\r\nGLSetup "
                             "Driver=1\r\n16Bit Textures=0\r\n"
                           : "Resolution=800\r\nGLSetup Driver=-1\r\n16Bit Textures=1\r\n");
        Folder.AddStubs();
        MakeForm();
        Open("Display");
        ASSERT_TRUE(Form->bTest->Enabled());
        Form->rb640->Click();
        Folder.ReleaseStub(sRun);
        AnswerBoxes(c.nAnswer);
        Form->bTest->Click();
        EXPECT_TRUE(Folder.StubDone(sRun)) << "the tool waits for the program";
        EXPECT_EQ(Folder.StubLog(sRun),
            StubLogFor(sRun + ".exe", c.b3D ? "1" : "-1", c.b3D ? "0" : "1", "640", c.b3D ? "32" : "16"));
        EXPECT_EQ(Folder.StubLog(sOther), "");
        EXPECT_EQ(Boxes(),
            (std::vector<std::string> { Box("msgVideo", MB_ICONQUESTION | MB_YESNO),
                c.nAnswer == IDYES ? Box("msgVideoGood", MB_ICONINFORMATION | MB_OK)
                                   : Box("msgVideoBad", MB_ICONERROR | MB_OK) }));
        EXPECT_EQ(Form->VideoTestPassed, c.nAnswer == IDYES);
        EXPECT_EQ(IniValue("Program Options", "Resolution"), "640");

        const std::string sTested = Folder.ReadFile("tavrel.ini");
        AnswerBoxes(IDOK);
        Form->bApply->Click();
        if (c.nAnswer == IDYES) {
            EXPECT_EQ(Boxes(), std::vector<std::string> {});
            EXPECT_EQ(IniValue("Program Options", "Full Screen"), "1") << "saved";
            continue;
        }
        EXPECT_EQ(Boxes(), std::vector<std::string> { Box("msgResetVideo", MB_ICONINFORMATION | MB_OK) });
        EXPECT_EQ(Folder.ReadFile("tavrel.ini"), sTested) << "nothing written";
        AnswerBoxes(IDYES);
        Form->bTest->Click();
        Boxes();
        EXPECT_TRUE(Form->VideoTestPassed);
        Form->bApply->Click();
        EXPECT_EQ(Boxes(), std::vector<std::string> {});
        EXPECT_EQ(IniValue("Program Options", "Full Screen"), "1") << "saved after a later Yes";
    }
}

// Apply after a change of resolution offers the test: No refuses; Yes runs it, and saving goes
// on only when the picture was confirmed.
TEST_F(DisplayTest, SaveCheckOffersTheVideoTest)
{
    enum TAnswers { No, YesConfirmed, YesNotConfirmed };
    for (TAnswers nAnswers : { No, YesConfirmed, YesNotConfirmed }) {
        SCOPED_TRACE(
            nAnswers == No ? "No" : (nAnswers == YesConfirmed ? "Yes, confirmed" : "Yes, not confirmed"));
        WriteOptions("Resolution=800\r\n");
        Folder.AddStubs();
        std::filesystem::remove(Folder / "tkdxtest.release");
        Folder.WriteFile("tkdxtest.log", "");
        MakeForm();
        Open("Display");
        Form->rb640->Click();
        const std::string sBefore = Folder.ReadFile("tavrel.ini");
        if (nAnswers == No) {
            AnswerBoxes(IDNO);
        } else {
            // "msgVideoTest" is answered Yes, then "msgVideo" as the case says; the program may
            // end as soon as it has written its log.
            Folder.ReleaseStub("tkdxtest");
            SetVclBoxAnswers({ IDYES, nAnswers == YesConfirmed ? IDYES : IDNO });
        }
        Form->bApply->Click();
        const std::string sVideoTest = Box("msgVideoTest", MB_ICONQUESTION | MB_YESNO);
        const std::string sReset = Box("msgResetVideo", MB_ICONINFORMATION | MB_OK);
        const std::string sVideo = Box("msgVideo", MB_ICONQUESTION | MB_YESNO);
        switch (nAnswers) {
        case No:
            EXPECT_EQ(Boxes(), (std::vector<std::string> { sVideoTest, sReset }));
            EXPECT_EQ(Folder.ReadFile("tavrel.ini"), sBefore) << "nothing written";
            EXPECT_EQ(Folder.StubLog("tkdxtest"), "") << "no test ran";
            break;
        case YesConfirmed:
            EXPECT_EQ(Boxes(),
                (std::vector<std::string> {
                    sVideoTest, sVideo, Box("msgVideoGood", MB_ICONINFORMATION | MB_OK) }));
            EXPECT_EQ(IniValue("Program Options", "Resolution"), "640");
            EXPECT_EQ(IniValue("Program Options", "Full Screen"), "1") << "saved";
            break;
        case YesNotConfirmed:
            EXPECT_EQ(Boxes(),
                (std::vector<std::string> {
                    sVideoTest, sVideo, Box("msgVideoBad", MB_ICONERROR | MB_OK), sReset }));
            EXPECT_EQ(IniValue("Program Options", "Resolution"), "640") << "the test's own four keys";
            EXPECT_EQ(IniValue("Program Options", "Full Screen"), "<absent>") << "not saved";
            break;
        }
        AnswerBoxes(IDOK);
    }
}

// The installer: asked first; on Yes started with its path as its only argument, and the tool
// goes on while it still runs.
TEST_F(DisplayTest, DriverInstaller)
{
    WriteOptions("3D Acceleration=1\r\nBitsPerPixel=32\r\n");
    Folder.AddStubs();
    MakeForm();
    Open("AdvancedGraphics");
    ASSERT_TRUE(Form->bGLSetup->Enabled());
    AnswerBoxes(IDNO);
    Form->bGLSetup->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string> { Box("msgRunGLSetup", MB_ICONQUESTION | MB_YESNO) });
    EXPECT_EQ(Folder.StubLog("glsetup"), "");
    AnswerBoxes(IDYES);
    Form->bGLSetup->Click();
    EXPECT_EQ(Boxes(), std::vector<std::string> { Box("msgRunGLSetup", MB_ICONQUESTION | MB_YESNO) });
    EXPECT_FALSE(Folder.StubDone("glsetup")) << "nothing waits for the installer";
    ASSERT_TRUE(WaitUntil([this] { return !Folder.StubLog("glsetup").empty(); }));
    const std::string sLog = Folder.StubLog("glsetup");
    EXPECT_EQ(sLog.substr(0, sLog.find("\ncwd=") + 1),
        "argv[0]=" + std::string(Form->Options->Folder) + "glsetup.exe\n");
    Folder.ReleaseStub("glsetup");
    EXPECT_TRUE(WaitUntil([this] { return Folder.StubDone("glsetup"); }));
}

// A value the page cannot show is held to what it shows, with one line on standard error.
TEST_F(DisplayTest, HeldValuesAreNoted)
{
    WriteOptions("Resolution=900\r\nBitsPerPixel=15\r\nGLSetup Driver=5\r\n");
    testing::internal::CaptureStderr();
    MakeForm();
    Open("Display");
    Open("AdvancedGraphics");
    Leave();
    const std::string sErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Form->Options->Resolution, 800);
    EXPECT_EQ(Form->Options->BitsPerPixel, 16);
    EXPECT_EQ(Form->Options->GLSetupDriver, -1);
    for (const char* szKey : { "Resolution", "BitsPerPixel", "GLSetup Driver" })
        EXPECT_NE(sErr.find(szKey), std::string::npos) << szKey << " in: " << sErr;
    EXPECT_NE(sErr.find("900"), std::string::npos) << sErr;
    EXPECT_NE(sErr.find("15"), std::string::npos) << sErr;

    // The first driver with no driver listed, and values the page shows, say nothing.
    WriteOptions("Resolution=1024\r\nBitsPerPixel=32\r\nGLSetup Driver=0\r\n");
    testing::internal::CaptureStderr();
    MakeForm();
    Open("Display");
    Open("AdvancedGraphics");
    const std::string sQuiet = testing::internal::GetCapturedStderr();
    for (const char* szKey : { "Resolution", "BitsPerPixel", "GLSetup Driver" })
        EXPECT_EQ(sQuiet.find(szKey), std::string::npos) << szKey << " in: " << sQuiet;
}
