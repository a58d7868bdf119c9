// Benchmarks may drive app's developer tools.
#include "app/Main.h"
#include "tools/testsupport/Server.h"
