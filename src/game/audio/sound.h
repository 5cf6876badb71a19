#pragma once
// The two sound sources' settings, as the game asks the platform for them.

namespace greylamp {

inline constexpr const char* MUSIC_FILE = "audio/dark_fairy_tale_folk_loop.wav";
constexpr double MUSIC_DB = -16.0;
constexpr double ENDING_MUSIC_DB = -22.0;  // from an ending until the next run starts
// The ambience is noise: a seed of its own keeps the game's draws the same with sound or without.
constexpr unsigned long long AMBIENCE_SEED = 0x6772'6579'6c61'6d70ull;

}  // namespace greylamp
