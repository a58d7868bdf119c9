// A port of gameplay that ui implements.
#pragma once
