// CResMosaic: the mosaic resource kind (type 1004, "MOS"): a large picture cut into square
// blocks, each with its own palette. It may be stored compressed ("MOSC"), so it accepts the
// compressed variant: the first demand inflates it (CRes::Demand).
//
// For now a shell: the block tables and their parsing come with the image kinds.
#pragma once

#include "CRes.h"

class CResMosaic : public CRes {
public:
    CResMosaic();
    explicit CResMosaic(DWORD nID);
    ~CResMosaic() override;
};
