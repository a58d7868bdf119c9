// Commented-out includes do not count.
#pragma once
// #include "app/Main.h"
/* an old note:
#include "ui/Panel.h"
*/
#include "engine/base/Log.h" /* a comment after */
