// COmnGame: the feedback lines.
#include "COmnGame.h"

void COmnGame::FeedBack(WORD nFeedbackId, LONG nValue)
{
}
