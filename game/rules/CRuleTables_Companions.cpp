// CRuleTables: the dialog and script files of the characters that can join the party, their
// level table, the sound environment of an area and the equipment every party member receives
// when the expansion campaign starts.
#include "CRuleTables.h"

#include "RuleNumbers.h"

namespace {

// The cell at (sColumn, sRow) of the base column, or of the column with "25" in front of it in the
// expansion. A missing expansion column gives the default value, never the base column.
CString CompanionCell(const C2DArray& table, const char* szColumn, const CString& sRow)
{
    const CString sColumn = CRuleTables::IsExpansion() ? CString("25") + szColumn : CString(szColumn);
    return table.GetAt(sColumn, sRow);
}

template <typename T>
T Limit(T value, T lowest, T highest)
{
    return value < lowest ? lowest : (value > highest ? highest : value);
}

} // namespace

CString CRuleTables::GetPostDialogFile(const CString& sScriptName) const
{
    return CompanionCell(m_tPDIALOG, "POST_DIALOG_FILE", sScriptName);
}

CString CRuleTables::GetJoinDialogFile(const CString& sScriptName) const
{
    return CompanionCell(m_tPDIALOG, "JOIN_DIALOG_FILE", sScriptName);
}

CString CRuleTables::GetDreamScriptFile(const CString& sScriptName) const
{
    return CompanionCell(m_tPDIALOG, "DREAM_SCRIPT_FILE", sScriptName);
}

CString CRuleTables::GetInteractionDialogFile(const CString& sScriptName) const
{
    return CompanionCell(m_tINTERDIA, "FILE", sScriptName);
}

const C2DArray& CRuleTables::GetNPCLevelTable() const
{
    return IsExpansion() ? m_tNPCLvl25 : m_tNPCLevel;
}

BOOL CRuleTables::GetSoundEnvironment(CString sArea, INT* pEnvironment, FLOAT* pDamping, FLOAT* pDecay,
    FLOAT* pVolume, FLOAT* pReverbLevel) const
{
    const CString sEnvironmentColumn("ENVIRONMENT");
    const CString sRow = m_tSndResRf.GetAt(sEnvironmentColumn, sArea);
    if (sRow == m_tSndResRf.GetDefault()) {
        return FALSE;
    }
    if (m_tSndEnvrn.GetAt(sEnvironmentColumn, sRow) == m_tSndEnvrn.GetDefault()) {
        return FALSE;
    }
    // The environment reads as a decimal number (0 when the cell holds none); each level keeps
    // the caller's value when its cell holds no number, and is limited all the same.
    const INT nEnvironment = RuleAtoi(m_tSndEnvrn.GetAt(sEnvironmentColumn, sRow));
    float fDamping = *pDamping;
    float fDecay = *pDecay;
    float fVolume = *pVolume;
    float fReverbLevel = *pReverbLevel;
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("DAMPING"), sRow), fDamping);
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("DECAY"), sRow), fDecay);
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("VOLUME"), sRow), fVolume);
    RuleReadFloat(m_tSndEnvrn.GetAt(CString("REVERB_LEVEL"), sRow), fReverbLevel);

    // The mixer has 26 environment presets; any other number (negative ones too) is the last.
    *pEnvironment = static_cast<DWORD>(nEnvironment) < 26 ? nEnvironment : 25;
    *pDamping = Limit(fDamping, 0.0f, 1.0f);
    *pDecay = Limit(fDecay, 0.1f, 100.0f);
    *pVolume = Limit(fVolume, 0.0f, 1.0f);
    *pReverbLevel = Limit(fReverbLevel, 0.0f, 1.0f);
    return TRUE;
}
