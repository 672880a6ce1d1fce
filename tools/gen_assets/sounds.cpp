// The sound effects (mono, 44.1 kHz, 16 bits) and what every sound is made with: panning,
// fades, normalising and the WAV file itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "generator.h"
#include "sounds.h"

namespace pixel_art {

// Twelve-tone equal temperament around note 69 at 440 Hz: each step multiplies by the twelfth root
// of 2, so 81 gives 880 Hz. Fractional notes work too.
double midiFreq(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Equal-power panning: pan from -1 (left) to 1 (right) becomes an angle from 0 to a quarter turn,
// so gl² + gr² stays 1. The centre gives about 0.707 on both sides, not 0.5.
void panGains(double pan, double& gl, double& gr) {
    const double a = (pan + 1.0) * kPi / 4.0;
    gl = std::cos(a);
    gr = std::sin(a);
}

void fadeEnds(Samples& s, double seconds) {
    // Capped at half the length so that the two ramps never overlap in a short sound. With n = 0
    // the loop, and its division by n, is skipped.
    const size_t n = std::min(s.size() / 2, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * double(i) / double(n));
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    if (!s.empty()) {
        s.front() = 0.0;
        s.back() = 0.0;
    }
}

// Scales in place by one gain taken from the loudest sample of all the channels, which keeps the
// balance between left and right. Quiet input is raised as well as loud input lowered.
void normalise(std::vector<Samples*> channels, double peak) {
    double m = 0.0;
    for (const Samples* c : channels)
        for (double v : *c) m = std::max(m, std::fabs(v));
    // Silence has no peak to divide by and stays as it is.
    if (m <= 0.0) return;
    for (Samples* c : channels)
        for (double& v : *c) v *= peak / m;
}

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

}  // namespace

// An empty right channel means mono. Otherwise right needs at least as many samples as left, whose
// length sets the frame count.
std::string wavBytes(const Samples& left, const Samples& right) {
    const uint16_t channels = right.empty() ? 1 : 2;
    const uint32_t frames = uint32_t(left.size());
    const uint32_t dataBytes = frames * channels * 2;
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);   // PCM
    put16(out, channels);
    put32(out, kRate);
    put32(out, kRate * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    auto sample = [](double v) {
        // Clamping first keeps the 16-bit cast from wrapping; -1 becomes -32767, so both signs
        // scale alike.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        return uint16_t(int16_t(q));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        put16(out, sample(left[i]));
        if (channels == 2) put16(out, sample(right[i]));
    }
    return out;
}

// Effects ------------------------------------------------------------------------------------

// A crate falling into water: a falling "plop", a burst of filtered noise whose pitch sinks,
// and a few late droplets.
Samples splashEffect() {
    const int n = int(0.75 * kRate);
    Samples s(n, 0.0);
    Rng rng(0x5B1A);
    Svf svf;
    double plopPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double centre = 2600.0 * std::exp(-t * 4.5) + 260.0;
        svf.step(rng.signedUnit(), centre, 1.6);
        const double attack = std::min(1.0, t / 0.006);
        double v = svf.band * attack * std::exp(-t * 5.5) * 0.9;
        // The pitch falls from 760 Hz toward 110, so the phase is summed sample by sample;
        // sin(2πft) with a changing f would sweep wrongly.
        plopPhase += 2.0 * kPi * (650.0 * std::exp(-t * 22.0) + 110.0) / kRate;
        v += std::sin(plopPhase) * attack * std::exp(-t * 26.0) * 0.55;
        s[i] = v;
    }
    // Droplets falling back: short rising chirps.
    const double drops[][3] = {{0.20, 1100, 0.10}, {0.29, 1450, 0.07}, {0.41, 1250, 0.05}};
    for (const auto& d : drops) {
        double phase = 0;
        const int start = int(d[0] * kRate);
        for (int i = 0; i < int(0.05 * kRate) && start + i < n; ++i) {
            const double t = double(i) / kRate;
            // The chirp's pitch grows by 70% over its 50 ms: 1100 Hz ends near 1870.
            phase += 2.0 * kPi * d[1] * (1.0 + t * 14.0) / kRate;
            s[start + i] += std::sin(phase) * d[2] * std::min(1.0, t / 0.002) * std::exp(-t * 70.0);
        }
    }
    normalise({&s}, 0.6);
    fadeEnds(s, 0.004);
    return s;
}

// A crate scraped over concrete: low noise with a stick-slip grain, under 300 ms.
Samples slideEffect() {
    const int n = int(0.26 * kRate);
    Samples s(n, 0.0);
    Rng rng(0x511D);
    Svf a, b;
    double grainPhase = 0, thumpPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        a.step(rng.signedUnit(), 420.0, 0.8);
        // The first filter's low output feeds the second, which cuts the highs more steeply than
        // one pass.
        b.step(a.low, 300.0, 0.9);
        grainPhase += 2.0 * kPi * (31.0 + 6.0 * std::sin(t * 23.0)) / kRate;
        // The absolute value gives two pulses per cycle, about 62 a second; the gain moves between
        // 0.45 and 1.
        const double grain = 0.45 + 0.55 * std::pow(std::fabs(std::sin(grainPhase)), 3.0);
        // The 0.26 here is the length used for n, so the closing 70 ms ramp reaches zero just at
        // the end; change both together.
        const double env = std::min(1.0, t / 0.008) * std::min(1.0, (0.26 - t) / 0.07);
        double v = b.low * grain * env * 2.2;
        thumpPhase += 2.0 * kPi * 85.0 / kRate;
        v += std::sin(thumpPhase) * std::exp(-t * 30.0) * std::min(1.0, t / 0.003) * 0.25;
        s[i] = v;
    }
    normalise({&s}, 0.5);
    fadeEnds(s, 0.004);
    return s;
}

// A rising three-note arpeggio (C, E, G), the last note held, with a soft echo.
Samples winEffect() {
    const int n = int(1.1 * kRate);
    Samples s(n, 0.0);
    const double notes[3][2] = {{72, 0.0}, {76, 0.12}, {79, 0.24}};
    for (int k = 0; k < 3; ++k) {
        const double f = midiFreq(notes[k][0]);
        const int start = int(notes[k][1] * kRate);
        const double decay = k == 2 ? 2.6 : 6.0;
        for (int i = start; i < n; ++i) {
            const double t = double(i - start) / kRate;
            // Only the held note has vibrato, 5.5 times a second. Dividing by 5.5 makes the swing
            // 0.4% of f whatever the rate, about 3 Hz at 784 Hz.
            const double ph = 2.0 * kPi * f * t + (k == 2 ? 0.004 * std::sin(2.0 * kPi * 5.5 * t) * f / 5.5 : 0.0);
            const double tone = std::sin(ph) + 0.32 * std::sin(2.0 * ph) + 0.12 * std::sin(3.0 * ph);
            s[i] += tone * std::min(1.0, t / 0.005) * std::exp(-t * decay) * 0.3;
        }
    }
    // Echo 150 ms later.
    const int delay = int(0.15 * kRate);
    // Runs backwards so that s[i - delay] is still the dry sound; forwards, the echo would echo
    // itself.
    for (int i = n - 1; i >= delay; --i) s[i] += s[i - delay] * 0.28;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        if (t > 0.9) s[i] *= std::max(0.0, (1.1 - t) / 0.2);
    }
    normalise({&s}, 0.5);
    fadeEnds(s, 0.005);
    return s;
}

// A dry click of about 30 ms for the last seconds of the clock.
Samples tickEffect() {
    const int n = int(0.03 * kRate);
    Samples s(n, 0.0);
    Rng rng(0x71C4);
    Svf hp;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        hp.step(rng.signedUnit(), 5000.0, 0.7);
        const double noise = (hp.band) * std::exp(-t * 900.0);
        // The noise dies within a few milliseconds and leaves the two sines as the click's body.
        const double body = std::sin(2.0 * kPi * 2100.0 * t) * std::exp(-t * 170.0) +
                            0.4 * std::sin(2.0 * kPi * 3300.0 * t) * std::exp(-t * 260.0);
        s[i] = body * 0.8 + noise * 0.6;
    }
    // Normalising comes before the fade, which can only lower samples, so the peak stays within
    // 0.55.
    normalise({&s}, 0.55);
    fadeEnds(s, 0.002);
    return s;
}

}  // namespace pixel_art
