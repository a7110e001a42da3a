// The configuration tool's splash window (unit Splashdlg): a borderless picture of 497 x 386
// pixels centred on the screen. The program makes it before the main window; its constructor
// shows it at once, so it stays up while the main window is built and reads its files. The main
// window deletes it at the end of its start-up (TfrmMain::FormCreate) and clears frmSplash.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TfrmSplash : public TForm {
public:
    // The picture's size, which is the window's client area.
    static constexpr int SPLASH_WIDTH = 497;
    static constexpr int SPLASH_HEIGHT = 386;

    explicit TfrmSplash(TComponent* pOwner);
    ~TfrmSplash() override;

    AnsiString ClassName() const override { return "TfrmSplash"; }

    TImage* imgSplash = nullptr;

    // Draws the splash picture (our own: a dusk sky over hills, a cogwheel and the program's
    // name) into pBitmap, at the picture's size.
    static void DrawSplashPicture(TBitmap* pBitmap);
};

extern TfrmSplash* frmSplash;
