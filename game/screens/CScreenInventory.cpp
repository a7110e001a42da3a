#include "CScreenInventory.h"

CScreenInventory::CScreenInventory() = default;

CScreenInventory::~CScreenInventory() = default;
