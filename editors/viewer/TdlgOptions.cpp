// The options dialog and its form resource.
#include "TdlgOptions.h"

#include "TfrmFrame.h"
#include "vcl/IniFiles.h"

// Builds the options form in code. The form owns the components created here, so the pointers are
// not deleted by hand. The two buttons end a modal showing through their ModalResult, which is how
// the caller tells OK from Cancel.
TdlgOptions::TdlgOptions(TComponent* Owner)
    : TForm(Owner)
{
    SetName("dlgOptions");
    SetBounds(242, 101, 378, 263);
    SetCaption("Options");
    Position = poDesktopCenter;
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);

    pcOptions = new TPageControl(this);
    pcOptions->SetName("pcOptions");
    pcOptions->SetParent(this);
    pcOptions->SetBounds(0, 0, 370, 185);
    // Top alignment ties the width to the form and keeps the height of 185, which leaves the strip
    // below free for the buttons at 200.
    pcOptions->SetAlign(alTop);

    tsGeneral = new TTabSheet(this);
    tsGeneral->SetName("tsGeneral");
    tsGeneral->SetPageControl(pcOptions);
    tsGeneral->SetCaption("General");

    bOK = new TButton(this);
    bOK->SetName("bOK");
    bOK->SetParent(this);
    bOK->SetBounds(208, 200, 75, 25);
    bOK->SetCaption("OK");
    bOK->SetDefault(true);
    bOK->ModalResult = mrOk;
    bOK->OnClick = [this](TObject* Sender) { bOKClick(Sender); };

    bCancel = new TButton(this);
    bCancel->SetName("bCancel");
    bCancel->SetParent(this);
    bCancel->SetBounds(288, 200, 75, 25);
    bCancel->SetCaption("Cancel");
    // Escape acts as this button, as Enter does for the default one.
    bCancel->SetCancel(true);
    bCancel->ModalResult = mrCancel;

    TIniFile settings(TfrmFrame::SettingsPath());
}

void TdlgOptions::bOKClick(TObject*)
{
    TIniFile settings(TfrmFrame::SettingsPath());
}
