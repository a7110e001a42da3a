// The print dialog: Qt's own, or the test hooks' answer.
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "VclQt.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "win32/PathResolver.h"

TPrintDialog::TPrintDialog(TComponent* pOwner)
    : TComponent(pOwner)
{
}

bool TPrintDialog::Execute()
{
    VclHookState& hooks = VclHooks();
    VclPrintAnswer answer = hooks.printAnswer;
    if (answer == VclPrintAnswer::ShowDialog && hooks.bDialogsCancel)
        answer = VclPrintAnswer::Cancel;
    switch (answer) {
    case VclPrintAnswer::Cancel:
        return false;
    case VclPrintAnswer::Pdf:
    case VclPrintAnswer::Recording:
        VclPrinterChosen(answer);
        return true;
    case VclPrintAnswer::ShowDialog:
        break;
    }
    // The dialog lists the system's printers, if any, and printing to a PDF file.
    VclPrinterChosen(VclPrintAnswer::ShowDialog);
    QPrintDialog dialog(VclQtPrinter());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    VclPrinterChosen(VclPrintAnswer::ShowDialog);
    return true;
}
