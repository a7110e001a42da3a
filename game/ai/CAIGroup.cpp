// CAIGroup (see the header).
#include "CAIGroup.h"

#include "COmnGame.h"
#include "CTavrelTessel.h"

void CAIGroup::SortMembers()
{
    CStandInLog::Add("CAIGroup::SortMembers");
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || pGame->GetGroup() != this) {
        return;
    }
    std::vector<LONG> aSorted;
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        if (id != -1 && InList(id)) {
            aSorted.push_back(id);
        }
    }
    for (LONG id : m_aMembers) {
        if (std::find(aSorted.begin(), aSorted.end(), id) == aSorted.end()) {
            aSorted.push_back(id);
        }
    }
    m_aMembers.swap(aSorted);
}
