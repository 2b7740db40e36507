#pragma once

// A small additive synthesiser for the game's clips: tones made of partials under an
// attack-and-decay envelope, filtered noise, and helpers to place notes in time.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/random.h"

namespace casino::sounds {

inline constexpr int kSampleRate = 44100;

struct Partial {
    double m_ratio;
    double m_amplitude;
};

// The colour of a tone: its partials relative to the fundamental.
using Timbre = std::vector<Partial>;

Timbre Sine();
Timbre Bell();
Timbre Pluck();
Timbre Chiptune();
Timbre Metal();
Timbre Organ();
Timbre Marimba();

struct Envelope {
    double m_attack = 0.005;   // seconds to full level
    double m_decay = 0.3;      // seconds for the level to fall to about a third
    double m_release = 0.02;   // seconds of fade at the end of the note
    double m_sustain = 0.0;    // the level the decay settles at (0 to 1)
};

struct Tone {
    double m_start = 0.0;      // seconds
    double m_length = 0.2;     // seconds
    double m_frequency = 440;  // Hz at the start
    double m_glideTo = 0.0;    // Hz at the end; 0 keeps the pitch
    double m_amplitude = 0.5;
    double m_vibrato = 0.0;    // depth as a fraction of the frequency
    Timbre m_timbre = Sine();
    Envelope m_envelope;
};

struct Noise {
    double m_start = 0.0;
    double m_length = 0.1;
    double m_amplitude = 0.3;
    // One-pole filter corners: 0..1, higher is brighter. A band keeps what lies between.
    double m_lowPass = 0.5;
    double m_highPass = 0.0;
    Envelope m_envelope;
};

class Clip {
public:
    explicit Clip(double seconds);

    void Add(const Tone& tone);
    void Add(const Noise& noise, Random& random);
    // Mixes a chord: the same tone at every frequency.
    void AddChord(Tone tone, std::initializer_list<double> frequencies);

    double Seconds() const;
    // Scales to the given peak (below full scale, so nothing clips) and fades the ends
    // so that no clip starts or stops with a click.
    std::vector<std::int16_t> Finish(double peak, double fadeSeconds) const;

private:
    std::vector<double> m_samples;
};

// The frequency of a MIDI note number (69 is A 440).
double Note(double midi);

// Writes a 16-bit mono PCM WAV file. Returns false when the file could not be written.
bool WriteWav(const std::string& path, std::span<const std::int16_t> samples);

} // namespace casino::sounds
