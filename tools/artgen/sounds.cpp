// The game's sounds, made from tones and filtered noise: the start's three cues, the crowd, the cheers and
// the buzz, the athlete's thumps, the intro's barks and three music loops. Noise comes from a generator
// with a fixed seed per sound, so every run makes the same samples.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "catalogue.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Noise from -1 to 1 with a fixed seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass filter at a corner frequency.
class LowPass {
public:
    LowPass(double hz, int rate) : k_(1 - std::exp(-2 * kPi * hz / rate)) {}
    double step(double x) { return y_ += k_ * (x - y_); }

private:
    double k_;
    double y_ = 0;
};

// A rise over `attack` seconds and a fall over the last `release` seconds of `length`.
double envelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1;
    return a * r;
}

// A number of samples for a length in seconds.
std::size_t count(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate); }

// Band-passed noise: the difference of two low-passes, run twice over the buffer so that its end joins its
// start without a click when it loops.
std::vector<float> band(std::size_t n, double low, double high, int rate, std::uint32_t seed) {
    Noise noise(seed);
    std::vector<double> raw(n);
    for (double& v : raw) v = noise.next();
    LowPass a(high, rate), b(low, rate);
    std::vector<float> out(n);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            double v = a.step(raw[i]) - b.step(raw[i]);
            if (pass == 1) out[i] = static_cast<float>(v);
        }
    }
    return out;
}

// Scales samples so that the loudest reaches `peak`.
void normalise(std::vector<float>& s, double peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0) {
        for (float& v : s) v = static_cast<float>(v * peak / top);
    }
}

// The frequency of a note, in semitones from middle A.
double note(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

}  // namespace

Synth beep(double hz, double seconds) {
    return [hz, seconds](int rate) {
        std::vector<float> s(count(seconds, rate));
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            double p = 2 * kPi * hz * t;
            double tone = std::sin(p) + 0.35 * std::sin(2 * p) + 0.15 * std::sin(3 * p);
            s[i] = static_cast<float>(0.55 * tone * envelope(t, seconds, 0.008, 0.08));
        }
        normalise(s, 0.8);
        return s;
    };
}

Synth crowd(double seconds) {
    return [seconds](int rate) {
        std::size_t n = count(seconds, rate);
        std::vector<float> murmur = band(n, 180, 1400, rate, 7);
        std::vector<float> chatter = band(n, 900, 3200, rate, 11);
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i) {
            double u = static_cast<double>(i) / n;  // whole cycles over the loop, so it joins up
            double swell = 0.8 + 0.2 * std::sin(2 * kPi * 2 * u) + 0.1 * std::sin(2 * kPi * 5 * u + 1);
            s[i] = static_cast<float>(swell * (murmur[i] + 0.35 * chatter[i]));
        }
        normalise(s, 0.45);
        return s;
    };
}

Synth cheer(double seconds, double level) {
    return [seconds, level](int rate) {
        std::size_t n = count(seconds, rate);
        std::vector<float> roar = band(n, 300, 1500 + 2500 * level, rate, 23);
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            double rise = envelope(t, seconds, 0.15, seconds * 0.6);
            // A few whistles rising over the roar.
            double whistle = 0;
            for (int w = 0; w < 3; ++w) {
                double start = 0.2 + 0.35 * w;
                double dt = t - start;
                if (dt < 0 || dt > 0.5) continue;
                double hz = 1800 + 600 * w + 900 * dt;
                whistle += 0.25 * level * std::sin(2 * kPi * hz * dt) * std::sin(kPi * dt / 0.5);
            }
            s[i] = static_cast<float>(rise * (roar[i] * (0.7 + 0.3 * level) + whistle * 0.08));
        }
        normalise(s, 0.5 + 0.3 * level);
        return s;
    };
}

Synth buzz(double seconds) {
    return [seconds](int rate) {
        std::size_t n = count(seconds, rate);
        std::vector<float> grumble = band(n, 120, 900, rate, 31);
        std::vector<float> s(n);
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            auto square = [t](double hz) { return std::sin(2 * kPi * hz * t) >= 0 ? 1.0 : -1.0; };
            double rasp = 0.5 * square(110) + 0.4 * square(116.5);
            s[i] = static_cast<float>(envelope(t, seconds, 0.01, 0.2) * (0.35 * rasp + 0.9 * grumble[i]));
        }
        normalise(s, 0.7);
        return s;
    };
}

Synth thump(double hz, double seconds) {
    return [hz, seconds](int rate) {
        std::size_t n = count(seconds, rate);
        std::vector<float> grit = band(n, 200, 4000, rate, static_cast<std::uint32_t>(hz));
        std::vector<float> s(n);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            double f = hz * (0.5 + 1.5 * std::exp(-t * 30));
            phase += 2 * kPi * f / rate;
            double body = std::sin(phase) * std::exp(-t * 14);
            double scuff = grit[i] * std::exp(-t * 25);
            s[i] = static_cast<float>(envelope(t, seconds, 0.002, 0.05) * (body + 0.6 * scuff));
        }
        normalise(s, 0.85);
        return s;
    };
}

Synth bark(double hz) {
    return [hz](int rate) {
        const double length = 0.3;
        std::size_t n = count(length, rate);
        Noise noise(static_cast<std::uint32_t>(hz * 3));
        LowPass mouth(2200, rate);
        std::vector<float> s(n);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            // Two quick yaps, each rising and falling in pitch.
            double yap = std::fmod(t, 0.15) / 0.15;
            double f = hz * (0.8 + 0.6 * std::sin(kPi * yap));
            phase += f / rate;
            double saw = 2 * (phase - std::floor(phase)) - 1;
            double shape = std::sin(kPi * std::min(1.0, yap * 1.6)) * (t < 0.15 ? 1.0 : 0.75);
            s[i] = static_cast<float>(mouth.step((saw + 0.4 * noise.next()) * std::max(0.0, shape)));
        }
        normalise(s, 0.8);
        return s;
    };
}

Synth tune(int which, double seconds) {
    // Sixteen beats of melody (semitones from middle A, 99 a rest) and four bars of bass roots.
    struct Song {
        int melody[16];
        int bass[4];
        double bright;
    };
    static const Song kSongs[3] = {
        {{3, 7, 10, 7, 12, 10, 7, 99, 5, 8, 12, 8, 15, 12, 10, 99}, {-21, -16, -19, -14}, 0.5},
        {{0, 99, 3, 5, 7, 99, 5, 3, -2, 99, 0, 3, 5, 3, 0, 99}, {-24, -19, -22, -17}, 0.3},
        {{7, 7, 12, 99, 11, 12, 14, 99, 15, 14, 12, 11, 12, 99, 7, 99}, {-17, -12, -14, -17}, 0.6},
    };
    const Song& song = kSongs[std::clamp(which, 0, 2)];
    return [song, seconds](int rate) {
        std::size_t n = count(seconds, rate);
        std::vector<float> hat = band(n, 5000, 9000, rate, 41);
        std::vector<float> s(n, 0.0f);
        const double beat = seconds / 16;
        for (std::size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / rate;
            int b = std::min(15, static_cast<int>(t / beat));
            double inBeat = t - b * beat;
            double v = 0;
            int m = song.melody[b];
            if (m != 99) {
                double p = 2 * kPi * note(m) * t;
                double tone = std::sin(p) + song.bright * std::sin(2 * p) * 0.5 + 0.2 * std::sin(3 * p);
                v += 0.3 * tone * envelope(inBeat, beat, 0.01, beat * 0.5);
            }
            double bar = beat * 4;
            double inBar = t - std::floor(t / bar) * bar;
            int root = song.bass[std::min(3, static_cast<int>(t / bar))];
            double bp = 2 * kPi * note(root) * t;
            v += 0.25 * (std::sin(bp) + 0.3 * std::sin(2 * bp)) * envelope(std::fmod(inBar, beat * 2), beat * 2, 0.01, beat);
            // Kick on every beat, a hat between the beats.
            v += 0.35 * std::sin(2 * kPi * 55 * inBeat * (1 + 2 * std::exp(-inBeat * 40))) * std::exp(-inBeat * 18);
            double off = std::fmod(inBeat + beat / 2, beat);
            v += 0.12 * hat[i] * std::exp(-off * 60);
            s[i] = static_cast<float>(v);
        }
        normalise(s, 0.7);
        return s;
    };
}

}  // namespace artgen
