// app wires everything, the engine's top included.
#pragma once
#include "ui/Panel.h"
#include "engine/app/Loop.h"
