// Key-map helpers of the Keyboard and Function List pages.
// TEMPORARY: empty handlers, filled by the work on this aspect.
#include "TfrmMain.h"

void TfrmMain::SetKeymapValue(const AnsiString& sSection, const AnsiString& sName, const AnsiString& sKey)
{
    (void)sSection;
    (void)sName;
    (void)sKey;
}

void TfrmMain::GetKeymapSection(const AnsiString& sSection, TStringList* pList)
{
    (void)sSection;
    (void)pList;
}

void TfrmMain::AssignFunctionKey(const AnsiString& sKey, bool bCtrl)
{
    (void)sKey;
    (void)bCtrl;
}

void TfrmMain::FillGroupList(const AnsiString& sSection, TStringList* pItems)
{
    (void)sSection;
    (void)pItems;
}
