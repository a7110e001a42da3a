// stub
#include "CScreenCreateChar.h"

void CScreenCreateChar::OnStepButtonClick() {}
void CScreenCreateChar::OnStepBackButtonClick() {}
void CScreenCreateChar::OnImportButtonClick() {}
void CScreenCreateChar::CancelTopPopup() {}
void CScreenCreateChar::DismissAllPopups() {}
void CScreenCreateChar::CancelCreateChar() {}
void CScreenCreateChar::DiscardCreateChar() {}
void CScreenCreateChar::DeleteCharacter() {}
