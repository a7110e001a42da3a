// TEffect: the feature-block image.
#include "TEffect.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Holds a feature block as raw bytes. SetDefaults zeroes everything first and then writes just the
// non-zero fields, while Assign replaces the whole block.
TEffect::TEffect()
{
    SetDefaults();
}

void TEffect::SetDefaults()
{
    memset(m_aData, 0, sizeof(m_aData));
    WriteUint16LE(m_aData + 0, 0xFFFF);
    WriteUint16LE(m_aData + 2, 1);
    WriteUint16LE(m_aData + 12, 1);
    m_aData[18] = 100;
    WriteUint32LE(m_aData + 32, 6);
}

void TEffect::Assign(const BYTE* pData)
{
    if (pData != nullptr) {
        memcpy(m_aData, pData, sizeof(m_aData));
    }
}
