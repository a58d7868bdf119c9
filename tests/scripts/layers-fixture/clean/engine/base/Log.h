// Library includes in angle brackets are not ours, whatever their path says.
#pragma once
#include <string>
#include <gameplay/board/Board.h>
