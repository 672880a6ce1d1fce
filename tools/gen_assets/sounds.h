// Sound: 44.1 kHz, 16 bits. Effects are mono with a few milliseconds of fade at both ends
// (sounds.cpp). The music is stereo, a whole number of bars long and rendered around a
// circle: every note and the reverb that rings past the end continue at the start, so the
// loop point is just another sample; both ends are then faded over a few milliseconds to
// exact silence where the music is at its quietest (music.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generator.h"

namespace pixel_art {

constexpr int kRate = 44100;

using Samples = std::vector<double>;

double midiFreq(double m);
// Equal-power pan: -1 left, 0 centre, +1 right.
void panGains(double pan, double& gl, double& gr);
void fadeEnds(Samples& s, double seconds);
void normalise(std::vector<Samples*> channels, double peak);

// A PCM WAV file, mono (right empty) or stereo.
std::string wavBytes(const Samples& left, const Samples& right);

// Second-order state-variable filter (Chamberlin), band-pass or low-pass output.
struct Svf {
    double low = 0, band = 0;
    void step(double in, double freq, double q) {
        const double f = 2.0 * std::sin(kPi * std::min(freq, kRate / 6.0) / kRate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
    }
};

// Effects.
Samples splashEffect();
Samples slideEffect();
Samples winEffect();
Samples tickEffect();

// A loop of stereo music: notes are added with wrap-around.
struct Loop {
    Samples l, r;
    explicit Loop(size_t frames) : l(frames, 0.0), r(frames, 0.0) {}
    size_t size() const { return l.size(); }
    void add(size_t i, double v, double gl, double gr) {
        i %= l.size();
        l[i] += v * gl;
        r[i] += v * gr;
    }
};

Loop menuMusic();
Loop gameMusic();

}  // namespace pixel_art
