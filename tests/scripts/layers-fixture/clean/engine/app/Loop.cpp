// Includes beside the file and inside engine/app.
#include "Loop.h"
#include "engine/app/Loop.h"
