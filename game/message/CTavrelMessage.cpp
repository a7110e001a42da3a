#include "CTavrelMessage.h"

CTavrelMessage::CTavrelMessage() = default;

CTavrelMessage::~CTavrelMessage() = default;
