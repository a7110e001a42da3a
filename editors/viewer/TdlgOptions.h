// TdlgOptions: the viewer's options dialog, a page control with one empty "General" page and the
// OK and Cancel buttons. It has nothing to set; the main window's hidden Options action shows it
// and reads the settings file again when it closes with OK.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TdlgOptions : public TForm {
public:
    // Makes the dialog's components (form object "dlgOptions"), and a file object for the settings
    // path, released without reading or writing anything.
    explicit TdlgOptions(TComponent* Owner);

    AnsiString ClassName() const override { return "TdlgOptions"; }

    // OK's click: a file object for the settings path, released without reading or writing.
    void bOKClick(TObject* Sender);

    TPageControl* pcOptions = nullptr;
    TTabSheet* tsGeneral = nullptr;
    TButton* bOK = nullptr;
    TButton* bCancel = nullptr;
};
