// Planted: a tool reaching into app.
#pragma once
#include "app/Main.h"
