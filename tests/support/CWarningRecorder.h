// CWarningRecorder: collects the warnings raised while it exists.
//
// WarningFailed does nothing in this build; the recorder installs the assertion module's test hook
// so that a test can see which warnings a case raised, in order. Only one recorder may exist at a
// time. Warnings may come from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class CWarningRecorder {
public:
    // One warning as WarningFailed received it (the file name without its folders).
    struct SWarning {
        int nLine;
        std::string sFile;
        std::string sExpression;
        std::string sMessage; // "" for none
    };

    CWarningRecorder();
    ~CWarningRecorder();
    CWarningRecorder(const CWarningRecorder&) = delete;
    CWarningRecorder& operator=(const CWarningRecorder&) = delete;

    // The warnings so far, oldest first.
    std::vector<SWarning> Warnings();
    // Their messages alone.
    std::vector<std::string> Messages();
    void Clear();

private:
    static void Record(int nLine, const char* szFile, const char* szExpression, const char* szMessage);

    std::mutex m_cs;
    std::vector<SWarning> m_aWarnings;
};
