// Music and sound effects by key. A test can have every request recorded, to observe what the
// game asked to play even when no audio device or file is there.
#pragma once

#include <SDL_mixer.h>
#include <map>
#include <string>
#include <vector>

extern std::map<std::string, Mix_Music*> musicTracks;
extern std::map<std::string, Mix_Chunk*> soundEffects;

// Opens the audio device: 44100 Hz, signed 16-bit little-endian, stereo, chunks of 2048.
void openAudioDevice();

// Starts a music track from its beginning, looping forever. An absent key plays nothing.
void playMusic(const std::string& key);
// Plays an effect once on the first free channel. An absent key plays nothing.
void playEffect(const std::string& key);

// What was asked for, in order: "music:<key>" and "effect:<key>". Kept only while
// audioLogKept is set, as the test harness does: the game itself plays sounds for hours and
// keeps no record of them.
extern std::vector<std::string> audioLog;
extern bool audioLogKept;
