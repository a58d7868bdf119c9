// Planted: layer code reaching into test support.
#pragma once
#include "tools/testsupport/Server.h"
