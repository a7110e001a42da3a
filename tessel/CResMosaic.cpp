// CResMosaic: the mosaic kind (a shell that accepts the compressed variant).
#include "CResMosaic.h"

CResMosaic::CResMosaic()
    : CResMosaic(0)
{
}

CResMosaic::CResMosaic(DWORD nID)
    : CRes(nID)
{
    m_bCompressible = TRUE;
}

CResMosaic::~CResMosaic() = default;
