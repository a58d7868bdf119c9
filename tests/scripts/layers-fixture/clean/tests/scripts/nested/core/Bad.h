// Not read: tests/scripts holds planted trees.
#include "app/Main.h"
