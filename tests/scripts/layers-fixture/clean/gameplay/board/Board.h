// gameplay sits on sdk; a generated header of its own is not in the tree.
#pragma once
#include "sdk/client/Client.h"
#include "gameplay/board/Board.pb.h"
#include "gameplay/ports/IViews.h"
