// CResCell: the sprite-cell resource kind (type 1000, "BAM"): animation frames grouped in
// sequences, with a palette. It may be stored compressed ("BAMC"), so it accepts the compressed
// variant: the first demand inflates it (CRes::Demand).
//
// For now a shell: the frame tables and their parsing come with the image kinds.
#pragma once

#include "CRes.h"

class CResCell : public CRes {
public:
    CResCell();
    explicit CResCell(DWORD nID);
    ~CResCell() override;
};
