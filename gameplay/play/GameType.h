#pragma once
// Kind of picture game; stored as int. The bead game is the only kind.
enum class GameType : int { BeadColorGame = 0 };
