// Planted: a relative include that climbs into ui.
#include "core/board/Score.h"

#include "../../ui/Panel.h"
