// CDeferredFeedback: one feedback line kept back while a conversation holds the game's input (the
// code, its five values and its text), replayed through CGameSprite::FeedBack once it ends.
// Owned by the creature's m_deferredFeedback list.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CDeferredFeedback {
public:
    WORD m_nCode = 0;
    LONG m_n1 = 0;
    LONG m_n2 = 0;
    LONG m_n3 = 0;
    LONG m_n4 = 0;
    LONG m_n5 = 0;
    CString m_sText;
};
