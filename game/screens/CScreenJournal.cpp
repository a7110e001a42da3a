#include "CScreenJournal.h"

CScreenJournal::CScreenJournal() = default;

CScreenJournal::~CScreenJournal() = default;
