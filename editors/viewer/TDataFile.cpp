// TDataFile: the character file record.
#include "TDataFile.h"

#include <algorithm>
#include <cstring>

#include "CResRetrieve.h"

// Splits a character file into its header block and a creature image, whose loader decides the
// final result. Loading leaves the signature buffer alone; only the signature methods change it.
TDataFile::TDataFile()
{
    ClearSignature();
}

TDataFile::~TDataFile() = default;

AnsiString TDataFile::GetSignature() const
{
    const char* p = reinterpret_cast<const char*>(m_aSignature);
    return AnsiString(p, static_cast<int>(strnlen(p, SIGNATURE_SIZE)));
}

void TDataFile::SetSignature(const AnsiString& sSignature)
{
    // Clearing first leaves zero padding after a text shorter than 8 characters.
    ClearSignature();
    memcpy(m_aSignature, static_cast<LPCSTR>(sSignature),
        std::min<size_t>(SIGNATURE_SIZE, static_cast<size_t>(sSignature.GetLength())));
}

void TDataFile::ClearSignature()
{
    memset(m_aSignature, 0, sizeof(m_aSignature));
}

bool TDataFile::LoadFromImage(const BYTE* pFile, DWORD nSize, const char* szFile)
{
    if (pFile == nullptr) {
        return false;
    }
    if (nSize < MIN_FILE_SIZE) {
        FigviewLogBadData(szFile, "the file is shorter than a character file's header", nSize);
        return false;
    }
    memcpy(m_header.aData, pFile + SIGNATURE_SIZE, CExportCharacterHeader::SIZE);
    // The size test above guarantees at least 724 bytes here, so the subtraction cannot wrap.
    return m_creature.LoadFromImage(pFile + IMAGE_OFFSET, nSize - IMAGE_OFFSET, szFile);
}
