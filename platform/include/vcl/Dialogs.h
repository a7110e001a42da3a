// File, print and message dialogs: Qt's own dialogs (not the desktop's), the same everywhere.
// Tests answer them through vcl/VclTestHooks.h instead of showing them.
#pragma once

#include "vcl/Controls.h"

enum TOpenOption {
    ofOverwritePrompt = 0x1,
    ofHideReadOnly = 0x2,
    ofFileMustExist = 0x4,
    ofEnableSizing = 0x8,
    ofNoChangeDir = 0x10,
};
using TOpenOptions = unsigned;

// The open dialog. Filter is the original's "Description|*.ext|..." list; names match the
// patterns whatever their case. DefaultExt (with or without its dot) is added to a chosen name
// without an extension. FileName is the chosen path (file-system bytes).
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* pOwner);

    AnsiString ClassName() const override { return "TOpenDialog"; }

    AnsiString InitialDir;
    AnsiString Filter;
    AnsiString DefaultExt;
    AnsiString FileName;
    AnsiString Title;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;

    // Shows the dialog; true with FileName set when the user chose a file.
    virtual bool Execute();

protected:
    bool m_bSave = false;
};

// The save dialog; with ofOverwritePrompt it asks before replacing a file.
class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* pOwner);

    AnsiString ClassName() const override { return "TSaveDialog"; }
};

// The print dialog: the system's printers, if any, and printing to a PDF file. On acceptance the
// global Printer() prints where the dialog says.
class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* pOwner);

    AnsiString ClassName() const override { return "TPrintDialog"; }

    bool Execute();
};

// A box with the text and an OK button, titled with the application's title.
void ShowMessage(const AnsiString& sText);
