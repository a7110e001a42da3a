#include "CMessageHandler.h"

CMessageHandler::CMessageHandler() = default;

CMessageHandler::~CMessageHandler() = default;
