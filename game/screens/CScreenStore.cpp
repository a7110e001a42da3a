#include "CScreenStore.h"

CScreenStore::CScreenStore() = default;

CScreenStore::~CScreenStore() = default;
