// CMessageBoxRecorder (see the header).
#include "CMessageBoxRecorder.h"

#include <atomic>
#include <mutex>

#include "CTessel.h"
#include "win32/MessageBox.h"

namespace {

// Keeps everything the recorder knows in file-level state, since the hook is a plain function and
// CMessageBoxRecorder has no data members. RecordBox appends each box under the mutex and returns
// the atomic answer, which SetAnswer can change between boxes. A second recorder would empty the
// first one's list, and its destructor would remove the hook for both.
std::mutex s_mutex;
std::vector<SRecordedBox> s_messageBoxRecorderBoxes;
std::atomic<int> s_nAnswer(IDOK);

int RecordBox(void* /*pContext*/, LPCSTR lpCaption, LPCSTR lpText, UINT uType)
{
    SRecordedBox box;
    box.sCaption = (lpCaption != NULL) ? lpCaption : "";
    box.sText = (lpText != NULL) ? lpText : "";
    box.uType = uType;
    box.hMainWindow = (g_pTessel != NULL) ? g_pTessel->GetWnd()->GetSafeHwnd() : NULL;
    box.bSuspended = (g_pTessel != NULL) ? static_cast<BOOL>(g_pTessel->m_bSuspended.load()) : FALSE;
    std::lock_guard<std::mutex> lock(s_mutex);
    s_messageBoxRecorderBoxes.push_back(box);
    return s_nAnswer;
}

} // namespace

CMessageBoxRecorder::CMessageBoxRecorder(int nAnswer)
{
    Clear();
    s_nAnswer = nAnswer;
    PlSetMessageBoxHook(RecordBox, NULL);
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    // The hook goes first, so that later boxes are not added after the list is emptied.
    PlSetMessageBoxHook(NULL, NULL);
    Clear();
}

void CMessageBoxRecorder::SetAnswer(int nAnswer)
{
    s_nAnswer = nAnswer;
}

std::vector<SRecordedBox> CMessageBoxRecorder::Boxes() const
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_messageBoxRecorderBoxes;
}

void CMessageBoxRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_messageBoxRecorderBoxes.clear();
}
