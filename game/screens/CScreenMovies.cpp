#include "CScreenMovies.h"

CScreenMovies::CScreenMovies() = default;

CScreenMovies::~CScreenMovies() = default;
