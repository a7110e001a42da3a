// CVidMosaic: a mosaic image (MOS resource).
//
// TEMPORARY stand-in: issue 16 replaces it with the real image. It holds only the name
// of its resource; the application creates one, "IMEUI", for the input-method window.
#pragma once

#include "afx/CString.h"

class CVidMosaic {
public:
    explicit CVidMosaic(const char* szResRef);
    ~CVidMosaic();

    CString m_sResRef;
};
