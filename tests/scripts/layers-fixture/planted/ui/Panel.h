// Planted: ui reaching one layer up, into app.
#pragma once
#include "app/Main.h"
