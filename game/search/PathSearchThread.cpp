// The path-search thread: serves the queued search requests by priority.
#include "CSearchRequest.h"
