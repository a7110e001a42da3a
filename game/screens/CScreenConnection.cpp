#include "CScreenConnection.h"

CScreenConnection::CScreenConnection() = default;

CScreenConnection::~CScreenConnection() = default;
