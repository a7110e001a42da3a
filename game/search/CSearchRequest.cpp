// CSearchRequest: a walk to plan.
#include "CSearchRequest.h"

CSearchRequest::CSearchRequest() = default;

CSearchRequest::~CSearchRequest() = default;
