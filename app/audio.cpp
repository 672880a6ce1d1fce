// The sound maps and the two ways of playing: music by key (looping) and effects by key.
#include "app/audio.h"

std::map<std::string, Mix_Music*> musicTracks;
std::map<std::string, Mix_Chunk*> soundEffects;
std::vector<std::string> audioLog;
bool audioLogKept = false;

void openAudioDevice() {
    // The result is not checked: without a device the game runs silent.
    Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048);
}

void playMusic(const std::string& key) {
    if (audioLogKept) audioLog.push_back("music:" + key);
    const auto found = musicTracks.find(key);
    if (found != musicTracks.end()) Mix_PlayMusic(found->second, -1);
}

void playEffect(const std::string& key) {
    if (audioLogKept) audioLog.push_back("effect:" + key);
    const auto found = soundEffects.find(key);
    if (found != soundEffects.end()) Mix_PlayChannelTimed(-1, found->second, 0, -1);
}
