// Writes the game's nine sound cues as wave files (22050 Hz, 16-bit, mono)
// into the folder given as the first argument. Every cue is synthesised from
// a few notes: sine or triangle tones under a short attack and an
// exponential decay, so that they stay soft. "move" and "snapto" pace every
// block that moves and are kept short.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle };

struct Note {
    double start;     // seconds from the start of the cue
    double length;    // seconds
    double fromHz;    // pitch at the start ...
    double toHz;      // ... gliding to this at the end
    double level;     // 0..1
    Wave wave;
    double decay;     // per second; larger dies away faster
};

struct Cue {
    const char* file;
    double length;
    std::vector<Note> notes;
};

double oscillator(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    if (w == Wave::Sine) return std::sin(2 * kPi * p);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

std::vector<std::int16_t> render(const Cue& cue) {
    const int total = int(cue.length * kRate);
    std::vector<double> mix(std::size_t(total), 0.0);
    for (const Note& n : cue.notes) {
        const int first = int(n.start * kRate);
        const int count = int(n.length * kRate);
        double phase = 0;
        for (int i = 0; i < count && first + i < total; ++i) {
            const double t = double(i) / kRate;
            const double hz = n.fromHz + (n.toHz - n.fromHz) * (t / n.length);
            phase += hz / kRate;
            const double attack = std::fmin(1.0, t / 0.004);
            const double release = std::fmin(1.0, (n.length - t) / 0.01);  // no click at the end
            const double envelope = attack * release * std::exp(-n.decay * t);
            // A quiet octave above gives the sine a little body.
            double v = oscillator(n.wave, phase);
            if (n.wave == Wave::Sine) v = 0.85 * v + 0.15 * oscillator(Wave::Sine, 2 * phase);
            mix[std::size_t(first + i)] += n.level * envelope * v;
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double v = std::fmax(-1.0, std::fmin(1.0, mix[i]));
        samples[i] = std::int16_t(std::lround(v * 32000));
    }
    return samples;
}

void put16(std::FILE* f, unsigned v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 255), static_cast<unsigned char>((v >> 8) & 255)};
    std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, std::uint32_t v) {
    put16(f, v & 0xFFFF);
    put16(f, v >> 16);
}

bool writeWave(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);         // format chunk size
    put16(f, 1);          // PCM
    put16(f, 1);          // mono
    put32(f, kRate);      // frames per second
    put32(f, kRate * 2);  // bytes per second
    put16(f, 2);          // bytes per frame
    put16(f, 16);         // bits per sample
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (std::int16_t s : samples) put16(f, std::uint16_t(s));
    return std::fclose(f) == 0;
}

// Note frequencies (equal temperament).
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, G5 = 783.99, A5 = 880.00, C6 = 1046.50,
                 E6 = 1318.51, G6 = 1567.98, G4 = 392.00, C4 = 261.63, E4 = 329.63;

const std::vector<Cue>& cues() {
    static const std::vector<Cue> all = {
        // A welcome chime: a bright arpeggio that rings on.
        {"lifeis.wav", 0.6,
         {{0.00, 0.60, G5, G5, 0.30, Wave::Sine, 5},
          {0.10, 0.50, C6, C6, 0.28, Wave::Sine, 5},
          {0.20, 0.40, E6, E6, 0.26, Wave::Sine, 6}}},
        // A block lands in its base: a quick upward blip.
        {"snapto.wav", 0.10, {{0.0, 0.10, A5, E6, 0.45, Wave::Sine, 18}}},
        // A run is picked up: a light ping.
        {"select.wav", 0.12, {{0.0, 0.12, E6, E6, 0.35, Wave::Sine, 22}}},
        // A selection is put down: the ping falling away.
        {"unselect.wav", 0.14, {{0.0, 0.14, E5, C5, 0.40, Wave::Triangle, 16}}},
        // One block carried to another column: a soft wooden tock.
        {"move.wav", 0.09, {{0.0, 0.09, G4, E4, 0.55, Wave::Triangle, 30}}},
        // A click that hits nothing: a low dull thud.
        {"missbase.wav", 0.18, {{0.0, 0.18, 220.0, 150.0, 0.55, Wave::Triangle, 14}}},
        // The board is cleared: a small rising fanfare.
        {"solved.wav", 0.8,
         {{0.00, 0.16, C5, C5, 0.32, Wave::Triangle, 4},
          {0.15, 0.16, E5, E5, 0.32, Wave::Triangle, 4},
          {0.30, 0.16, G5, G5, 0.32, Wave::Triangle, 4},
          {0.45, 0.35, C6, C6, 0.34, Wave::Triangle, 3},
          {0.45, 0.35, G5, G5, 0.16, Wave::Sine, 3}}},
        // The rest can be swept up: a quick upward sweep.
        {"sweep.wav", 0.45, {{0.0, 0.45, C4, G6, 0.30, Wave::Triangle, 3}}},
        // A new deal: two bright notes.
        {"next.wav", 0.30,
         {{0.00, 0.14, D5, D5, 0.35, Wave::Sine, 10}, {0.12, 0.18, A5, A5, 0.35, Wave::Sine, 9}}},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const Cue& cue : cues()) {
        const std::string path = std::string(argv[1]) + "/" + cue.file;
        if (!writeWave(path, render(cue))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
