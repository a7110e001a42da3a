// CResCell: the sprite-cell kind (a shell that accepts the compressed variant).
#include "CResCell.h"

CResCell::CResCell()
    : CResCell(0)
{
}

CResCell::CResCell(DWORD nID)
    : CRes(nID)
{
    m_bCompressible = TRUE;
}

CResCell::~CResCell() = default;
