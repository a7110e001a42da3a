// CWarningRecorder: the assertion module's warning hook, collected per test.
#include "CWarningRecorder.h"

#include <cassert>

#include "TsAssert.h"

// Routes the assertion module's warnings to the one live recorder. The hook is a static function
// without an object, so s_pRecorder leads it to the instance; construction sets that pointer
// before it installs the hook, and destruction removes the hook first. The list is read and
// written under m_cs.
static CWarningRecorder* s_pRecorder = nullptr;

CWarningRecorder::CWarningRecorder()
{
    assert(s_pRecorder == nullptr);
    s_pRecorder = this;
    SetWarningRecorder(&CWarningRecorder::Record);
}

CWarningRecorder::~CWarningRecorder()
{
    SetWarningRecorder(nullptr);
    s_pRecorder = nullptr;
}

void CWarningRecorder::Record(int nLine, const char* szFile, const char* szExpression, const char* szMessage)
{
    CWarningRecorder* pRecorder = s_pRecorder;
    if (pRecorder == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(pRecorder->m_cs);
    // A null expression or message becomes an empty string, since a std::string cannot be built
    // from a null pointer.
    pRecorder->m_aWarnings.push_back({ nLine, AssertFileName(szFile), szExpression != nullptr ? szExpression : "",
        szMessage != nullptr ? szMessage : "" });
}

std::vector<CWarningRecorder::SWarning> CWarningRecorder::Warnings()
{
    std::lock_guard<std::mutex> lock(m_cs);
    return m_aWarnings;
}

std::vector<std::string> CWarningRecorder::Messages()
{
    std::lock_guard<std::mutex> lock(m_cs);
    std::vector<std::string> aMessages;
    for (const SWarning& w : m_aWarnings) {
        aMessages.push_back(w.sMessage);
    }
    return aMessages;
}

void CWarningRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(m_cs);
    m_aWarnings.clear();
}
