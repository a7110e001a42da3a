// CContentFixture: the manager's fixture with the content-kinds test application.
#include "CContentFixture.h"

#include "CContentTestTessel.h"
#include "CDimm.h"

CContentFixture::CContentFixture()
{
    m_bAutoStart = FALSE;
}

void CContentFixture::AddLoose(const std::string& sFileName, const std::vector<BYTE>& aBytes) const
{
    // A failed write marks the test failed but lets it run on.
    EXPECT_TRUE(WriteFile("hd0:\\override\\" + sFileName, aBytes)) << sFileName;
}

BOOL CContentFixture::StartContent()
{
    // A second application would overwrite the pointer to the first.
    if (m_pTessel != NULL) {
        ADD_FAILURE() << "StartContent called twice";
        return FALSE;
    }
    m_pTessel = new CContentTestTessel(Root().c_str());
    // Aliases come first: the hd0: paths below resolve through them.
    m_pTessel->m_cAliases.ReadIniAliases(m_pTessel->GetIniFileName());
    // Listed before the key loads, whose scan picks up the loose files.
    EXPECT_TRUE(m_pTessel->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
    return m_pTessel->cDimm.LoadKeyFile();
}
