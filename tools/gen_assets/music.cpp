// The music: two stereo loops, a whole number of bars long and rendered around a circle (see
// sounds.h), the menu's calm and the game's tense pulse.
#include <algorithm>
#include <cmath>

#include "generator.h"
#include "sounds.h"

namespace pixel_art {

namespace {

// The longest a note starting at `start` may be held so that it and its release are over a
// little before the loop's end: the loop point then only carries the quiet reverb tail.
double fitLength(double start, double length, double release, double loopSeconds) {
    return std::max(0.05, std::min(length, loopSeconds - 0.2 - release - start));
}

// An electric-piano pluck: a sine carrier with a decaying frequency modulation.
void pluck(Loop& loop, double start, double midi, double length, double amp, double pan) {
    double gl, gr;
    panGains(pan, gl, gr);
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t((length + 0.6) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double index = 1.3 * std::exp(-t * 5.0);
        const double v = std::sin(2.0 * kPi * f * t + index * std::sin(2.0 * kPi * f * t));
        double env = std::min(1.0, t / 0.004) * std::exp(-t * 1.6);
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.6);
        loop.add(s0 + i, v * env * amp, gl, gr);
    }
}

// A soft pad voice: two slightly detuned sines with a touch of the octave, slow to swell.
void padNote(Loop& loop, double start, double midi, double length, double amp, double pan,
             double attack = 1.4, double release = 1.6) {
    double gl, gr;
    panGains(pan, gl, gr);
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t((length + release) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double v = std::sin(2.0 * kPi * f * 0.9985 * t) * 0.5 + std::sin(2.0 * kPi * f * 1.0015 * t) * 0.5 +
                         0.18 * std::sin(2.0 * kPi * f * 2.0 * t);
        double env = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        if (t > length) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - length) / release));
        loop.add(s0 + i, v * env * amp, gl, gr);
    }
}

// A round bass note.
void bassNote(Loop& loop, double start, double midi, double length, double amp) {
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t((length + 0.15) * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double ph = 2.0 * kPi * f * t;
        const double v = std::sin(ph) + 0.25 * std::sin(2.0 * ph) + 0.08 * std::sin(3.0 * ph);
        double env = std::min(1.0, t / 0.02) * (0.55 + 0.45 * std::exp(-t * 1.2));
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.15);
        loop.add(s0 + i, v * env * amp, 0.7071, 0.7071);
    }
}

// A short muted bass pulse: a sawtooth whose upper harmonics die away first.
void pulseNote(Loop& loop, double start, double midi, double amp) {
    const double f = midiFreq(midi);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.22 * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (int h = 1; h <= 8; ++h) v += std::sin(2.0 * kPi * f * h * t) / h * std::exp(-t * (6.0 + 9.0 * h));
        const double env = std::min(1.0, t / 0.003) * std::max(0.0, 1.0 - t / 0.22);
        loop.add(s0 + i, v * env * amp, 0.7071, 0.7071);
    }
}

// A soft low thump (a heartbeat under the pulse).
void thump(Loop& loop, double start, double amp) {
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.25 * kRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        phase += 2.0 * kPi * (42.0 + 48.0 * std::exp(-t * 30.0)) / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * 16.0);
        loop.add(s0 + i, std::sin(phase) * env * amp, 0.7071, 0.7071);
    }
}

// A drop of water falling somewhere in the dark.
void drip(Loop& loop, double start, double freq, double amp, double pan) {
    double gl, gr;
    panGains(pan, gl, gr);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.08 * kRate);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        phase += 2.0 * kPi * freq * (1.0 + 9.0 * t) / kRate;
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t * 55.0);
        loop.add(s0 + i, std::sin(phase) * env * amp, gl, gr);
    }
}

// A breath of filtered noise on the off-beats.
void shaker(Loop& loop, double start, double amp, double pan, Rng& rng) {
    double gl, gr;
    panGains(pan, gl, gr);
    const size_t s0 = size_t(start * kRate);
    const size_t n = size_t(0.07 * kRate);
    Svf f;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        f.step(rng.signedUnit(), 6500.0, 1.2);
        const double env = std::min(1.0, t / 0.01) * std::exp(-t * 45.0);
        loop.add(s0 + i, f.band * env * amp, gl, gr);
    }
}

// A small stereo reverb (parallel damped combs into all-passes), run twice around the loop
// so the tail of the end rings into the start.
struct Reverb {
    struct Comb {
        std::vector<double> buf;
        size_t i = 0;
        double store = 0;
        double step(double x, double feedback, double damp) {
            const double y = buf[i];
            store = y * (1.0 - damp) + store * damp;
            buf[i] = x + store * feedback;
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        std::vector<double> buf;
        size_t i = 0;
        double step(double x) {
            const double b = buf[i];
            buf[i] = x + b * 0.5;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    std::vector<Comb> combs[2];
    std::vector<Allpass> passes[2];
    Reverb() {
        const int combSizes[6] = {1116, 1188, 1277, 1356, 1422, 1557};
        const int passSizes[3] = {556, 441, 341};
        for (int c = 0; c < 2; ++c) {
            for (int sz : combSizes) combs[c].push_back(Comb{std::vector<double>(size_t(sz + 23 * c), 0.0)});
            for (int sz : passSizes) passes[c].push_back(Allpass{std::vector<double>(size_t(sz + 23 * c), 0.0)});
        }
    }
    void apply(Loop& loop, double wet, double feedback, double damp) {
        const size_t n = loop.size();
        Samples outL(n), outR(n);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                const double in = (loop.l[i] + loop.r[i]) * 0.5 * 0.05;
                double y[2];
                for (int c = 0; c < 2; ++c) {
                    double acc = 0;
                    for (Comb& comb : combs[c]) acc += comb.step(in, feedback, damp);
                    for (Allpass& ap : passes[c]) acc = ap.step(acc);
                    y[c] = acc;
                }
                outL[i] = y[0];
                outR[i] = y[1];
            }
        for (size_t i = 0; i < n; ++i) {
            loop.l[i] += outL[i] * wet;
            loop.r[i] += outR[i] * wet;
        }
    }
};

}  // namespace

// Menu: calm and slow, A minor, 60 beats a minute, 8 bars of 4/4 (32 s). A pad, a bass note
// per bar and a simple melody on an electric piano, in a wide room.
Loop menuMusic() {
    const double beat = 1.0;
    const int bars = 8;
    Loop loop(size_t(bars * 4 * beat * kRate));
    const int chords[8][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62},
                              {57, 60, 64}, {53, 57, 62}, {52, 56, 59}, {57, 60, 64}};
    const int bass[8] = {45, 41, 48, 43, 45, 38, 40, 45};
    // Quarter notes per bar; 0 holds the previous note, -1 rests.
    const int melody[8][4] = {{76, 72, 69, 72}, {77, 76, 72, 0}, {76, 79, 76, 72}, {74, 71, 67, 0},
                              {72, 76, 81, 79}, {77, 74, 77, 81}, {80, 76, 71, 74}, {72, 71, 69, -1}};
    const double total = bars * 4 * beat;
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        // The last bar's chord is let go after two beats, so the phrase breathes out before
        // the loop starts again.
        const double hold = bar == bars - 1 ? 2 * beat : 4 * beat - 0.2;
        for (int v = 0; v < 3; ++v)
            padNote(loop, t0, chords[bar][v], fitLength(t0, hold, 1.6, total), 0.055, -0.5 + 0.5 * v);
        bassNote(loop, t0, bass[bar], fitLength(t0, bar == bars - 1 ? 2.4 * beat : 3.6 * beat, 0.15, total), 0.16);
    }
    // Melody: each note lasts until the next one starts.
    std::vector<std::pair<double, int>> notes;
    for (int bar = 0; bar < bars; ++bar)
        for (int q = 0; q < 4; ++q) {
            const int m = melody[bar][q];
            if (m > 0 || m < 0) notes.emplace_back((bar * 4 + q) * beat, m);
        }
    for (size_t k = 0; k < notes.size(); ++k) {
        if (notes[k].second < 0) continue;
        const double end = k + 1 < notes.size() ? notes[k + 1].first : total;
        pluck(loop, notes[k].first, notes[k].second, fitLength(notes[k].first, end - notes[k].first, 0.6, total), 0.13, 0.15);
        // A quiet echo an octave lower on the first beat of each bar.
        if (std::fmod(notes[k].first, 4 * beat) == 0.0)
            pluck(loop, notes[k].first + 0.5 * beat, notes[k].second - 12, 1.2, 0.05, -0.35);
    }
    Reverb reverb;
    reverb.apply(loop, 0.9, 0.84, 0.3);
    normalise({&loop.l, &loop.r}, 0.3);
    fadeEnds(loop.l, 0.004);
    fadeEnds(loop.r, 0.004);
    return loop;
}

// Game: a quiet, tense pulse in D minor, 90 beats a minute, 12 bars of 4/4 (32 s): muted
// bass eighths, a soft heartbeat, a dark pad and water dripping in the dark.
Loop gameMusic() {
    const double beat = 60.0 / 90.0;
    const int bars = 12;
    Loop loop(size_t(std::lround(bars * 4 * beat * kRate)));
    // Dm Dm Bb A | Dm Dm Gm A | Bb Gm A A
    const int roots[12] = {38, 38, 34, 33, 38, 38, 31, 33, 34, 31, 33, 33};
    const int pads[12][3] = {{50, 53, 57}, {50, 53, 57}, {46, 50, 53}, {45, 49, 52},
                             {50, 53, 57}, {50, 53, 57}, {43, 46, 50}, {45, 49, 52},
                             {46, 50, 53}, {43, 46, 50}, {45, 49, 52}, {45, 49, 52}};
    const double total = bars * 4 * beat;
    Rng rng(0x6A3E);
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        // The pulse drops its last two eighths at the end of the loop: a short breath in
        // which only the room rings, right where the loop starts again.
        const int eighths = bar == bars - 1 ? 6 : 8;
        for (int e = 0; e < eighths; ++e) {
            const double accent = e == 0 ? 1.0 : e == 4 ? 0.8 : e % 2 == 0 ? 0.6 : 0.45;
            pulseNote(loop, t0 + e * beat / 2, roots[bar] + 12, 0.14 * accent);
        }
        thump(loop, t0, 0.35);
        thump(loop, t0 + 0.75 * beat, 0.2);
        for (int v = 0; v < 3; ++v)
            padNote(loop, t0, pads[bar][v], fitLength(t0, 4 * beat - 0.3, 1.2, total), 0.03, -0.6 + 0.6 * v, 1.0, 1.2);
        for (int e = 1; e < eighths; e += 2) shaker(loop, t0 + e * beat / 2, 0.05 + 0.02 * (e == 7), 0.4, rng);
    }
    // A high, thin line in the second half of every four bars: the tension of the dominant.
    for (int phrase = 0; phrase < 3; ++phrase) {
        const double t0 = (phrase * 4 + 2) * 4 * beat;
        padNote(loop, t0, 81, fitLength(t0, 2 * 4 * beat - 0.5, 1.5, total), 0.012, 0.5, 2.0, 1.5);
        padNote(loop, t0 + 4 * beat, 82, fitLength(t0 + 4 * beat, 4 * beat - 0.5, 1.5, total), 0.008, -0.5, 1.5, 1.5);
    }
    for (int i = 0; i < 11; ++i) {
        const double t = rng.unit() * (total - 0.5);
        drip(loop, t, 1300.0 + 1200.0 * rng.unit(), 0.05, rng.signedUnit() * 0.8);
    }
    Reverb reverb;
    reverb.apply(loop, 1.1, 0.86, 0.35);
    normalise({&loop.l, &loop.r}, 0.4);
    fadeEnds(loop.l, 0.004);
    fadeEnds(loop.r, 0.004);
    return loop;
}

}  // namespace pixel_art
