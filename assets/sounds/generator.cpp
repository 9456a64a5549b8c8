// Synthesises the terminal's sounds as 22.05 kHz 16-bit mono WAV files:
//   velmora_sound_generator <folder> <name>...
// Every sound is built from soft sine and triangle tones with envelopes, a little filtered noise
// for clicks, hooves and the shutter, and is normalised to one peak level so no sound is louder
// than the others.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPeak = 0.6;        // about -4.4 dBFS: headroom for cheap shop speakers
constexpr double kEdgeFade = 0.004;  // seconds faded at both ends against clicks
constexpr double kTau = 2.0 * std::numbers::pi;

enum class Wave { Sine, Triangle, Warm };

double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            return (2.0 / std::numbers::pi) * std::asin(std::sin(phase));
        case Wave::Warm:  // a sine with a couple of soft harmonics, like a mellow pluck
            return std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
    }
    return 0.0;
}

class Sound {
public:
    explicit Sound(double seconds) : m_samples(std::size_t(seconds * kRate), 0.0) {}

    double length() const { return double(m_samples.size()) / kRate; }

    // A tone that rises over attack seconds, then decays exponentially with time constant decay
    // (0: held) and ends with a short release at start + duration. The pitch may glide to toHz.
    void tone(double start, double duration, double hz, double amp, Wave wave = Wave::Sine,
              double attack = 0.005, double decay = 0.0, double toHz = 0.0) {
        const double release = std::min(0.02, duration / 4);
        double phase = 0.0;
        forSpan(start, duration, [&](double t, double& out) {
            const double f = toHz > 0 ? hz + (toHz - hz) * (t / duration) : hz;
            phase += kTau * f / kRate;
            out += amp * envelope(t, duration, attack, decay, release) * waveAt(wave, phase);
        });
    }

    // A chord of notes (MIDI numbers), each note a tone.
    void chord(double start, double duration, std::initializer_list<double> notes, double amp,
               Wave wave, double attack, double decay) {
        for (const double note : notes)
            tone(start, duration, midi(note), amp, wave, attack, decay);
    }

    // Filtered noise: lowCut/highCut as one-pole filter corners in Hz (0: no cut).
    void noise(double start, double duration, double amp, double decay, double highCut,
               double lowCut = 0.0) {
        const double a = highCut > 0 ? 1.0 - std::exp(-kTau * highCut / kRate) : 1.0;
        const double b = lowCut > 0 ? 1.0 - std::exp(-kTau * lowCut / kRate) : 0.0;
        double low = 0.0;
        double floor = 0.0;
        forSpan(start, duration, [&](double t, double& out) {
            low += a * (white() - low);
            floor += b * (low - floor);
            out += amp * envelope(t, duration, 0.001, decay, std::min(0.005, duration / 4)) *
                   (low - floor);
        });
    }

    // A soft click: a very short sine blip with a breath of noise.
    void click(double start, double hz, double amp) {
        tone(start, 0.03, hz, amp, Wave::Sine, 0.0005, 0.006);
        noise(start, 0.01, amp * 0.3, 0.002, 6000.0, 800.0);
    }

    // A bell-like strike: a few inharmonic partials with their own decays.
    void bell(double start, double hz, double amp, double decay) {
        tone(start, decay * 5, hz, amp, Wave::Sine, 0.002, decay);
        tone(start, decay * 3, hz * 2.0, amp * 0.35, Wave::Sine, 0.002, decay * 0.6);
        tone(start, decay * 2, hz * 3.01, amp * 0.12, Wave::Sine, 0.002, decay * 0.35);
    }

    // A hoof on soft ground: a low thump gliding down, and a little dull noise.
    void hoof(double start, double amp) {
        tone(start, 0.09, 110.0, amp, Wave::Sine, 0.002, 0.025, 55.0);
        noise(start, 0.05, amp * 0.5, 0.012, 900.0, 60.0);
    }

    // Fades the edges against clicks, then scales to the common peak (after the fade, so a
    // sound that starts at full strength still reaches it).
    std::vector<std::int16_t> finish() const {
        const std::size_t n = m_samples.size();
        const auto fadeSamples = std::size_t(kEdgeFade * kRate);
        std::vector<double> faded(m_samples);
        for (std::size_t i = 0; i < fadeSamples && i < n; ++i) {
            faded[i] *= double(i) / fadeSamples;
            faded[n - 1 - i] *= double(i) / fadeSamples;
        }
        double peak = 0.0;
        for (const double s : faded)
            peak = std::max(peak, std::abs(s));
        const double gain = peak > 0 ? kPeak / peak : 0.0;
        std::vector<std::int16_t> pcm(n);
        for (std::size_t i = 0; i < n; ++i)
            pcm[i] = std::int16_t(std::lround(std::clamp(faded[i] * gain, -1.0, 1.0) * 32767.0));
        return pcm;
    }

private:
    static double envelope(double t, double duration, double attack, double decay, double release) {
        double e = attack > 0 && t < attack ? t / attack : 1.0;
        if (decay > 0 && t >= attack)
            e *= std::exp(-(t - attack) / decay);
        if (t > duration - release)
            e *= std::max(0.0, (duration - t) / release);
        return e;
    }

    void forSpan(double start, double duration, const std::function<void(double, double&)>& f) {
        const auto first = std::size_t(std::max(0.0, start) * kRate);
        const auto last = std::min(m_samples.size(), std::size_t((start + duration) * kRate));
        for (std::size_t i = first; i < last; ++i)
            f(double(i - first) / kRate, m_samples[i]);
    }

    // A fixed linear congruential generator: the same build writes the same files.
    double white() {
        m_seed = m_seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_seed >> 11) / double(1ULL << 53) * 2.0 - 1.0;
    }

    std::vector<double> m_samples;
    std::uint64_t m_seed = 0x5eed5eedULL;
};

// A gentle four-chord loop (I - vi - IV - V in C) with arpeggio, pad and bass. Every note ends
// before the loop point, so repeating it has no seam.
Sound lobbyMusic() {
    constexpr double kChord = 2.4;
    constexpr double kStep = 0.3;
    Sound s(4 * kChord);
    const double chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};  // 3: the root an octave up
    for (int c = 0; c < 4; ++c) {
        const double at = c * kChord;
        const double* n = chords[c];
        for (int i = 0; i < 8; ++i) {
            const int p = pattern[i];
            const double note = p == 3 ? n[0] + 12 : n[p];
            s.tone(at + i * kStep, 0.55, midi(note + 12), 0.30, Wave::Warm, 0.006, 0.18);
        }
        s.chord(at, kChord, {n[0], n[1], n[2]}, 0.07, Wave::Triangle, 0.35, 0.0);
        s.tone(at, kChord * 0.9, midi(n[0] - 12), 0.22, Wave::Sine, 0.02, 0.9);
    }
    return s;
}

Sound chipSelect() {
    Sound s(0.14);
    s.click(0.0, 2400, 0.5);
    s.tone(0.01, 0.12, 880, 0.6, Wave::Sine, 0.003, 0.035);
    return s;
}

Sound placeYourBets() {
    Sound s(0.48);
    s.bell(0.00, midi(72), 0.5, 0.09);
    s.bell(0.09, midi(76), 0.5, 0.09);
    s.bell(0.18, midi(79), 0.6, 0.10);
    return s;
}

Sound coin() {
    Sound s(0.32);
    s.bell(0.0, 2093, 0.5, 0.05);
    s.bell(0.06, 2637, 0.6, 0.06);
    return s;
}

Sound chipRemoval() {
    Sound s(0.26);
    s.tone(0.0, 0.12, 900, 0.5, Wave::Triangle, 0.004, 0.04, 500);
    s.tone(0.1, 0.14, 750, 0.4, Wave::Triangle, 0.004, 0.04, 380);
    return s;
}

Sound tick() {
    Sound s(0.06);
    s.tone(0.0, 0.05, 1500, 0.7, Wave::Sine, 0.0008, 0.009);
    s.noise(0.0, 0.008, 0.15, 0.002, 5000.0, 1000.0);
    return s;
}

Sound lastChance() {
    Sound s(0.46);
    s.tone(0.00, 0.14, midi(81), 0.5, Wave::Triangle, 0.006, 0.08);
    s.tone(0.14, 0.14, midi(76), 0.5, Wave::Triangle, 0.006, 0.08);
    s.tone(0.28, 0.18, midi(81), 0.5, Wave::Triangle, 0.006, 0.08);
    return s;
}

Sound noMoreBets() {
    Sound s(0.48);
    s.bell(0.00, midi(79), 0.5, 0.08);
    s.bell(0.12, midi(76), 0.5, 0.08);
    s.bell(0.24, midi(72), 0.6, 0.10);
    return s;
}

// The ball rattling over the frets: clicks that slow down as the wheel runs out.
Sound wheelRotation() {
    Sound s(4.6);
    double t = 0.0;
    double gap = 0.045;
    while (t < 4.3) {
        s.click(t, 2200, 0.5);
        t += gap;
        gap *= 1.045;
    }
    s.noise(0.0, 4.4, 0.08, 1.8, 400.0, 80.0);
    return s;
}

Sound result() {
    Sound s(1.4);
    const double notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.bell(i * 0.11, midi(notes[i]), 0.4, 0.25);
    s.chord(0.44, 0.95, {60, 64, 67}, 0.12, Wave::Triangle, 0.03, 0.4);
    return s;
}

Sound coinClick() {
    Sound s(0.16);
    s.click(0.0, 2000, 0.5);
    s.tone(0.015, 0.14, 1760, 0.45, Wave::Sine, 0.002, 0.03);
    return s;
}

Sound button() {
    Sound s(0.07);
    s.tone(0.0, 0.06, 620, 0.7, Wave::Sine, 0.001, 0.014);
    s.noise(0.0, 0.01, 0.15, 0.003, 4000.0, 500.0);
    return s;
}

// The reel set going: a run of quick ticks over a soft rising hum.
Sound slot() {
    Sound s(2.0);
    int i = 0;
    for (double t = 0.0; t < 1.85; t += 0.06, ++i)
        s.click(t, i % 2 ? 1500 : 1200, 0.35 * std::min(1.0, (1.9 - t) * 2.0));
    s.tone(0.0, 1.9, 220, 0.08, Wave::Triangle, 0.3, 0.0, 330);
    return s;
}

Sound ticketAccepted() {
    Sound s(0.45);
    s.bell(0.0, midi(79), 0.5, 0.09);
    s.bell(0.1, midi(84), 0.6, 0.12);
    return s;
}

Sound horseBet() {
    Sound s(0.25);
    s.tone(0.0, 0.24, midi(76), 0.6, Wave::Warm, 0.003, 0.06);
    return s;
}

Sound horseClick() {
    Sound s(0.06);
    s.tone(0.0, 0.05, 800, 0.7, Wave::Sine, 0.0008, 0.012);
    s.noise(0.0, 0.01, 0.12, 0.003, 3000.0, 400.0);
    return s;
}

// Two strides of a gallop (four beats and a pause), made to loop.
Sound gallop() {
    constexpr double kStride = 0.6;
    Sound s(2 * kStride);
    for (int stride = 0; stride < 2; ++stride) {
        const double at = stride * kStride;
        s.hoof(at + 0.00, 0.55);
        s.hoof(at + 0.09, 0.45);
        s.hoof(at + 0.18, 0.5);
        s.hoof(at + 0.27, 0.6);
    }
    return s;
}

Sound gatesOpen() {
    Sound s(0.48);
    s.noise(0.0, 0.04, 0.4, 0.01, 2500.0, 300.0);  // the latch
    s.bell(0.02, midi(76), 0.45, 0.09);
    s.bell(0.02, midi(83), 0.3, 0.08);
    return s;
}

Sound raceStart() {
    Sound s(0.49);
    const double notes[4] = {67, 72, 76, 79};
    const double lengths[4] = {0.08, 0.08, 0.08, 0.22};
    double t = 0.0;
    for (int i = 0; i < 4; ++i) {
        s.tone(t, lengths[i], midi(notes[i]), 0.5, Wave::Triangle, 0.006, i == 3 ? 0.12 : 0.0);
        t += lengths[i] + 0.005;
    }
    return s;
}

Sound raceWon() {
    Sound s(1.6);
    const double notes[3] = {67, 72, 76};
    for (int i = 0; i < 3; ++i)
        s.tone(i * 0.12, 0.12, midi(notes[i]), 0.45, Wave::Triangle, 0.006, 0.0);
    s.tone(0.36, 1.2, midi(79), 0.45, Wave::Triangle, 0.01, 0.45);
    s.chord(0.36, 1.2, {60, 64, 67}, 0.15, Wave::Warm, 0.02, 0.5);
    return s;
}

// A shutter: two short bursts of bright noise, the blades opening and closing.
Sound camera() {
    Sound s(0.2);
    s.noise(0.0, 0.03, 0.6, 0.008, 7000.0, 1500.0);
    s.noise(0.07, 0.05, 0.5, 0.012, 5000.0, 1000.0);
    s.tone(0.07, 0.04, 300, 0.2, Wave::Sine, 0.001, 0.01);
    return s;
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&](std::uint16_t v) {
        out.put(char(v & 0xff));
        out.put(char(v >> 8));
    };
    const auto dataBytes = std::uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (const std::int16_t s : pcm)
        u16(std::uint16_t(s));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, std::function<Sound()>> sounds = {
        {"lobby-music", lobbyMusic},
        {"chip-select", chipSelect},
        {"place-your-bets", placeYourBets},
        {"coin", coin},
        {"chip-removal", chipRemoval},
        {"tick", tick},
        {"last-chance", lastChance},
        {"no-more-bets", noMoreBets},
        {"wheel-rotation", wheelRotation},
        {"result", result},
        {"coin-click", coinClick},
        {"button", button},
        {"slot", slot},
        {"ticket-accepted", ticketAccepted},
        {"horse-bet", horseBet},
        {"horse-click", horseClick},
        {"gallop", gallop},
        {"gates-open", gatesOpen},
        {"race-start", raceStart},
        {"race-won", raceWon},
        {"camera", camera},
    };
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <sound-name>...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const auto found = sounds.find(argv[i]);
        if (found == sounds.end()) {
            std::fprintf(stderr, "no recipe for the sound \"%s\"\n", argv[i]);
            return 1;
        }
        const std::string path = folder + "/" + found->first + ".wav";
        if (!writeWav(path, found->second().finish())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
