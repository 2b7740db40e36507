/*
 * Builds sound clips by adding tones and filtered noise into a buffer of doubles, then turns that
 * buffer into 16-bit samples and WAV files. Each Add call mixes onto what is already there, so
 * layers may overlap and their sum may pass 1.0 along the way. Finish looks for the loudest sample
 * of the whole mix, so it belongs after the last Add. WriteWav takes the finished samples and
 * knows nothing of the clip.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace casino::sounds {

// Pairs of frequency ratio and weight. The weights need not add up to 1, because Clip::Add divides
// by their sum.
Timbre Sine() { return {{1.0, 1.0}}; }
Timbre Bell() { return {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.18}, {4.16, 0.12}, {5.43, 0.05}}; }
Timbre Pluck() { return {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.22}, {4.0, 0.1}}; }
Timbre Chiptune() { return {{1.0, 1.0}, {3.0, 0.30}, {5.0, 0.16}, {7.0, 0.08}, {9.0, 0.04}}; }
Timbre Metal() { return {{1.0, 1.0}, {2.76, 0.55}, {5.40, 0.35}, {8.93, 0.18}}; }
Timbre Organ() { return {{1.0, 1.0}, {2.0, 0.5}, {4.0, 0.25}, {0.5, 0.3}}; }
Timbre Marimba() { return {{1.0, 1.0}, {3.93, 0.25}, {9.5, 0.05}}; }

namespace {

// The release multiplies whatever the attack or decay gives, so a note shorter than its decay
// still ends at zero. With a length of 0.2 and a release of 0.02, the level at 0.19 is halved. The
// 1e-6 floors keep a zero time from dividing by zero.
double EnvelopeAt(const Envelope& envelope, double time, double length) {
    double level = 0.0;
    if (time < envelope.m_attack) {
        level = time / std::max(envelope.m_attack, 1e-6);
    } else {
        const double decayed = std::exp(-(time - envelope.m_attack) / std::max(envelope.m_decay, 1e-6));
        level = envelope.m_sustain + (1.0 - envelope.m_sustain) * decayed;
    }
    const double untilEnd = length - time;
    if (untilEnd < envelope.m_release) {
        level *= std::max(0.0, untilEnd / std::max(envelope.m_release, 1e-6));
    }
    return level;
}

} // namespace

Clip::Clip(double seconds) : m_samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

double Clip::Seconds() const { return static_cast<double>(m_samples.size()) / kSampleRate; }

void Clip::Add(const Tone& tone) {
    // A negative start is moved to 0, which shifts the tone instead of cutting its head off.
    // Whatever runs past the end of the clip is dropped by the loop bound.
    const auto first = static_cast<std::size_t>(std::max(0.0, tone.m_start) * kSampleRate);
    const auto count = static_cast<std::size_t>(tone.m_length * kSampleRate);
    // One running phase per partial, advanced by the frequency of the moment. This keeps the wave
    // continuous while a glide or vibrato changes the pitch.
    std::vector<double> phases(tone.m_timbre.size(), 0.0);
    double totalWeight = 0.0;
    for (const auto& partial : tone.m_timbre) {
        totalWeight += partial.m_amplitude;
    }
    for (std::size_t index = 0; index < count && first + index < m_samples.size(); ++index) {
        const double time = static_cast<double>(index) / kSampleRate;
        const double progress = static_cast<double>(index) / static_cast<double>(std::max<std::size_t>(count, 1));
        double frequency = tone.m_frequency;
        if (tone.m_glideTo > 0.0) {
            // Glides by equal ratios in equal times, as pitch is heard: from 440 to 880 Hz the
            // middle is 622 Hz, not 660. The starting frequency must be above zero here.
            frequency = tone.m_frequency * std::pow(tone.m_glideTo / tone.m_frequency, progress);
        }
        frequency *= 1.0 + tone.m_vibrato * std::sin(2.0 * std::numbers::pi * 5.5 * time);
        double value = 0.0;
        for (std::size_t partial = 0; partial < tone.m_timbre.size(); ++partial) {
            const double partialFrequency = frequency * tone.m_timbre[partial].m_ratio;
            // A partial at or above half the sample rate would fold back as a false lower pitch.
            // It still counts in totalWeight, so the others do not jump in level when it drops
            // out.
            if (partialFrequency >= kSampleRate / 2.0) {
                continue;
            }
            // Upper partials fade faster, as in struck and plucked things.
            const double fade = std::exp(-time * (tone.m_timbre[partial].m_ratio - 1.0) * 2.0);
            value += std::sin(phases[partial]) * tone.m_timbre[partial].m_amplitude * std::max(fade, 0.0);
            phases[partial] += 2.0 * std::numbers::pi * partialFrequency / kSampleRate;
        }
        m_samples[first + index] +=
            value / totalWeight * tone.m_amplitude * EnvelopeAt(tone.m_envelope, time, tone.m_length);
    }
}

void Clip::AddChord(Tone tone, std::initializer_list<double> frequencies) {
    // Notes of unrelated phase add up in power, so dividing by the square root keeps chords of
    // different sizes about equally loud. Three notes at 0.5 get 0.289 each.
    const double amplitude = tone.m_amplitude / std::sqrt(static_cast<double>(frequencies.size()));
    for (const double frequency : frequencies) {
        tone.m_frequency = frequency;
        tone.m_amplitude = amplitude;
        Add(tone);
    }
}

void Clip::Add(const Noise& noise, Random& random) {
    const auto first = static_cast<std::size_t>(std::max(0.0, noise.m_start) * kSampleRate);
    const auto count = static_cast<std::size_t>(noise.m_length * kSampleRate);
    double low = 0.0;
    double lowOfHigh = 0.0;
    for (std::size_t index = 0; index < count && first + index < m_samples.size(); ++index) {
        const double time = static_cast<double>(index) / kSampleRate;
        const double white = random.ValueDouble() * 2.0 - 1.0;
        // low follows the white noise and lowOfHigh follows low more slowly or quickly by its own
        // corner; their difference is the band. With m_highPass at 0, lowOfHigh stays 0 and
        // nothing is taken away.
        low += noise.m_lowPass * (white - low);
        lowOfHigh += noise.m_highPass * (low - lowOfHigh);
        const double band = low - lowOfHigh;
        m_samples[first + index] += band * noise.m_amplitude * EnvelopeAt(noise.m_envelope, time, noise.m_length);
    }
}

std::vector<std::int16_t> Clip::Finish(double peak, double fadeSeconds) const {
    double loudest = 0.0;
    for (const double sample : m_samples) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // A silent clip gets a gain of 0 instead of a division by zero. Otherwise a mix whose loudest
    // sample is 1.6 is halved for a peak of 0.8.
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;
    const auto fade = static_cast<std::size_t>(fadeSeconds * kSampleRate);
    std::vector<std::int16_t> result(m_samples.size());
    for (std::size_t index = 0; index < m_samples.size(); ++index) {
        double value = m_samples[index] * gain;
        // The first and last samples become exactly 0 when there is a fade. In a clip shorter than
        // two fades both factors apply to the middle.
        const std::size_t fromEnd = m_samples.size() - 1 - index;
        if (fade > 0 && index < fade) {
            value *= static_cast<double>(index) / static_cast<double>(fade);
        }
        if (fade > 0 && fromEnd < fade) {
            value *= static_cast<double>(fromEnd) / static_cast<double>(fade);
        }
        result[index] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    return result;
}

// Twelve steps double the frequency: 81 gives 880 Hz, and fractions give pitches between the keys.
double Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

// Writes the low byte first whatever the machine's own order, as WAV requires.
void Put16(std::FILE* file, std::uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFFU), static_cast<unsigned char>(value >> 8U)};
    std::fwrite(bytes, 1, 2, file);
}

void Put32(std::FILE* file, std::uint32_t value) {
    Put16(file, static_cast<std::uint16_t>(value & 0xFFFFU));
    Put16(file, static_cast<std::uint16_t>(value >> 16U));
}

} // namespace

bool WriteWav(const std::string& path, std::span<const std::int16_t> samples) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2U);
    std::fwrite("RIFF", 1, 4, file);
    // Counts the bytes after this field: 36 of header plus the data. One second of sound has 88200
    // data bytes, so 88236 goes here.
    Put32(file, 36U + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    Put32(file, 16U);
    Put16(file, 1U); // PCM
    Put16(file, 1U); // mono
    Put32(file, static_cast<std::uint32_t>(kSampleRate));
    // Bytes per second, then bytes per sample frame, then bits per sample. The three must agree
    // with the 16-bit mono format.
    Put32(file, static_cast<std::uint32_t>(kSampleRate) * 2U);
    Put16(file, 2U);
    Put16(file, 16U);
    std::fwrite("data", 1, 4, file);
    Put32(file, dataBytes);
    for (const std::int16_t sample : samples) {
        Put16(file, static_cast<std::uint16_t>(sample));
    }
    // The error flag has to be read before fclose ends the stream. Closing flushes the last
    // buffered bytes, so its result counts as well.
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

} // namespace casino::sounds
