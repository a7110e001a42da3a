// Hardware presets and the settings summary.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

void TfrmMain::actChangeGeneralSystemExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actChangeGraphicsSystemExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actChangeSoundSystemExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actUpdateSettingsExecute(TObject* Sender)
{
    (void)Sender;
}
