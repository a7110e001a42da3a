// Start, window, navigation.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(TComponent* pOwner)
    : TForm(pOwner)
{
    Options = std::make_unique<TOptions>();
}

TfrmMain::~TfrmMain() = default;

bool TfrmMain::ValidateBeforeSave()
{
    return true;
}

void TfrmMain::FormCreate(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::FormClose(TObject* Sender, TCloseAction& Action)
{
    (void)Sender;
    (void)Action;
}

void TfrmMain::bApplyClick(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::bOKClick(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::bCancelClick(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::tvMainChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange)
{
    (void)Sender;
    (void)Node;
    (void)AllowChange;
}

void TfrmMain::tvMainChange(TObject* Sender, TTreeNode* Node)
{
    (void)Sender;
    (void)Node;
}

void TfrmMain::pcMainChanging(TObject* Sender, bool& AllowChange)
{
    (void)Sender;
    (void)AllowChange;
}

void TfrmMain::pBottomResize(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::tsHardwareResize(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::CentreIn(TControl* pBox, TControl* pInner)
{
    (void)pBox;
    (void)pInner;
}

void TfrmMain::actLoadTabExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actSaveTabExecute(TObject* Sender)
{
    (void)Sender;
}

void TfrmMain::actLoadOptionsExecute(TObject* Sender)
{
    (void)Sender;
}

bool TfrmMain::actSaveOptionsExecute(TObject* Sender)
{
    (void)Sender;
    return true;
}

void TfrmMain::ShowSaveFailure(const TSaveFailure& failure)
{
    (void)failure;
}

TAction* TfrmMain::AddAction(const AnsiString& sName, const TNotifyEvent& fn)
{
    (void)sName;
    (void)fn;
    return nullptr;
}

void TfrmMain::NoteHeldValue( const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sRead, int nUsed)
{
    (void)sSection;
    (void)sKey;
    (void)sRead;
    (void)nUsed;
}
