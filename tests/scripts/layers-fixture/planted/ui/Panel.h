// A ui header for core to reach.
#pragma once
