// CMessageBoxRecorder: while it exists, every message box is recorded instead of shown, with what
// the application looked like while it was up (its main window, whether it was suspended), and
// answers as the test says. One at a time.
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"

// One box shown while the recorder is installed.
struct SRecordedBox {
    std::string sCaption;
    std::string sText;
    UINT uType;
    HWND hMainWindow; // the application's main window while the box was up (NULL: none)
    BOOL bSuspended; // the application's m_bSuspended while the box was up
};

class CMessageBoxRecorder {
public:
    // Installs the hook; every box answers nAnswer.
    explicit CMessageBoxRecorder(int nAnswer = 1);
    // Removes it.
    ~CMessageBoxRecorder();

    void SetAnswer(int nAnswer);
    std::vector<SRecordedBox> Boxes() const;
    void Clear();
};
