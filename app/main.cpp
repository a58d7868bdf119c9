// pixolet: the game binary.
#include "app/startup/StartupShell.h"

int main(int argc, char** argv) { return StartupShell::Run(argc, argv); }
