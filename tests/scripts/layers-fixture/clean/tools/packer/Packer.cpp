// A tool may use every layer but app.
#include "ui/Panel.h"
#include "tools/testsupport/Server.h"
#include "tools/packer/Packer.h"
