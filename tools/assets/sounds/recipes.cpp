/*
 * Builds the game's sound effects and music loops by layering tones and noise bursts on an empty
 * Clip of fixed length. MakeClip looks a name up in the table from Recipes and runs the function
 * stored there; effects combine small helpers such as Arpeggio and Swish, while the music entries
 * hand a Piece to Compose. The Random comes from the caller and is passed down to whatever needs
 * chance, so the order of draws within a recipe is part of its sound. PeakFor is a separate lookup
 * that gives the level for the finished clip.
 */
#include "recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/sound_clips.h"

namespace casino::sounds {

namespace {

// Starts within 2 ms and dies away with no held level; decay sets how long it rings.
Envelope Percussive(double decay) { return Envelope{0.002, decay, 0.01, 0.0}; }
// A slower shape with a chosen attack. With the default sustain of 0 the sound fades out; a higher
// value holds it at that level, as Compose does for its pads.
Envelope Soft(double attack, double decay, double sustain = 0.0) { return Envelope{attack, decay, 0.03, sustain}; }

// Sets the fields that the tones here share. Glide and vibrato keep their defaults from Tone, so
// callers that want them set them on the result before adding it.
Tone Make(double start, double length, double frequency, double amplitude, Timbre timbre, Envelope envelope) {
    Tone tone;
    tone.m_start = start;
    tone.m_length = length;
    tone.m_frequency = frequency;
    tone.m_amplitude = amplitude;
    tone.m_timbre = std::move(timbre);
    tone.m_envelope = envelope;
    return tone;
}

// Notes in a row, each `step` seconds after the last.
void Arpeggio(Clip& clip, double start, double step, std::initializer_list<double> midiNotes, const Timbre& timbre,
              double decay, double amplitude = 0.5) {
    double time = start;
    for (const double midi : midiNotes) {
        // A note of 0 is a rest.
        if (midi > 0.0) {
            // Notes ring on for three decays past their step and overlap the next ones, so full
            // tails need start + notes * step + 3 * decay seconds. For Notice_Show that is 2 *
            // 0.12 + 3 * 0.22 = 0.9, its exact length.
            clip.Add(Make(time, step + decay * 3.0, Note(midi), amplitude, timbre, Percussive(decay)));
        }
        // Rests advance the time as well, which is what makes them audible as gaps.
        time += step;
    }
}

void Click(Clip& clip, double start, double frequency, double amplitude, Random& random) {
    clip.Add(Make(start, 0.05, frequency, amplitude, Sine(), Percussive(0.012)));
    clip.Add(Noise{start, 0.02, amplitude * 0.4, 0.8, 0.3, Percussive(0.004)}, random);
}

// The envelope scales with the length: the noise swells over the first 30 percent and then falls.
void Swish(Clip& clip, double start, double length, double brightness, double amplitude, Random& random) {
    clip.Add(Noise{start, length, amplitude, brightness, brightness * 0.35, Soft(length * 0.3, length * 0.35)},
             random);
}

// Lasts 0.35 seconds, so a clip has to run at least that long after its last clink. The second one
// in chip starts at 0.035 and ends at 0.385, inside 0.4.
void Clink(Clip& clip, double start, double frequency, double amplitude) {
    clip.Add(Make(start, 0.35, frequency, amplitude, Metal(), Percussive(0.07)));
}

void Thump(Clip& clip, double start, double from, double to, double length, double amplitude) {
    Tone tone = Make(start, length, from, amplitude, Sine(), Percussive(length * 0.4));
    tone.m_glideTo = to;
    clip.Add(tone);
}

// A looping piece: a chord pad, a bass, a seeded melody and light percussion. The
// length is a whole number of bars so the loop point falls on a downbeat.
struct Piece {
    // In beats per minute; Compose takes 60 / m_tempo as the seconds per beat.
    double m_tempo;
    int m_root;                       // MIDI note of the key
    bool m_minor;
    std::array<int, 4> m_progression; // scale degrees 0..6 of the four chords
    Timbre m_lead;
    double m_leadDecay;
    Timbre m_pad;
    double m_swing;                   // 0 straight, up to 0.3
};

// Lays down eight bars of four beats, adding all layers of one bar before the next. A tempo of 120
// gives 32 * 0.5 = 16 seconds. The piece fixes the pad, bass and kick, while the melody is drawn
// from random.
Clip Compose(const Piece& piece, Random& random) {
    static constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    const auto& scale = piece.m_minor ? kMinor : kMajor;
    const auto degree = [&](int step) {
        // Division that rounds down, so steps below the key note also land in the table: step -1
        // gives octave -1 and index 6, where plain division would give octave 0 and index -1. Step
        // 9 gives octave 1 and index 2.
        const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
        const int index = step - octave * 7;
        return piece.m_root + octave * 12 + scale[static_cast<std::size_t>(index)];
    };
    const double beat = 60.0 / piece.m_tempo;
    constexpr int kBars = 8;
    Clip clip(beat * 4.0 * kBars);
    // Step 7 is the key note one octave up, where the melody starts its walk.
    int previousMelody = 7;
    for (int bar = 0; bar < kBars; ++bar) {
        const int chord = piece.m_progression[static_cast<std::size_t>(bar % 4)];
        const double barStart = bar * beat * 4.0;
        // Pad: the triad held for the bar.
        Tone pad = Make(barStart, beat * 4.0, 0.0, 0.22, piece.m_pad, Soft(beat * 0.6, beat * 2.0, 0.55));
        pad.m_vibrato = 0.002;
        // Every second scale step makes a triad: with key 60 in major, chord 5 is steps 5, 7 and
        // 9, or notes 69, 72 and 76. The pad is made with frequency 0 because its pitches come
        // from this list.
        clip.AddChord(pad, {Note(degree(chord)), Note(degree(chord + 2)), Note(degree(chord + 4))});
        // Bass on beats one and three, a fifth on the last eighth.
        for (const double at : {0.0, 2.0}) {
            clip.Add(Make(barStart + at * beat, beat * 1.8, Note(degree(chord) - 12), 0.32, Pluck(),
                          Percussive(beat * 0.7)));
        }
        // Half a beat long from beat 3.5, so it ends with the bar and, in the last bar, with the
        // clip.
        clip.Add(Make(barStart + 3.5 * beat, beat * 0.5, Note(degree(chord + 4) - 12), 0.2, Pluck(),
                      Percussive(beat * 0.3)));
        // Percussion: a soft kick on the beats, a closed hat on the off-beats.
        for (int count = 0; count < 4; ++count) {
            Thump(clip, barStart + count * beat, 110.0, 48.0, 0.18, count % 2 == 0 ? 0.28 : 0.16);
            // The swing shift equals the one for off-beat melody notes: with 0.2 the first hat
            // falls at 0.6 beats, and the melody's (1 + 0.2) * 0.5 is also 0.6. Change both
            // together.
            clip.Add(Noise{barStart + (count + 0.5 + piece.m_swing * 0.5) * beat, 0.04, 0.05, 0.9, 0.6,
                           Percussive(0.012)},
                     random);
        }
        // Melody: eighth notes near the last one, on chord tones at strong beats; the
        // last bar comes home to the tonic so the loop closes.
        for (int eighth = 0; eighth < 8; ++eighth) {
            const bool strong = eighth % 2 == 0;
            // The rest is drawn before the pitch, so a skipped eighth leaves previousMelody as it
            // was. Off-beats rest far more often than beats.
            if (random.Value() < (strong ? 0.12F : 0.45F)) {
                continue;
            }
            int step = previousMelody + random.Range(-2, 3);
            if (strong) {
                const int chordTones[3] = {chord + 7, chord + 9, chord + 11};
                // Range has to leave out its upper bound here, since index 3 would be past the
                // array. It follows that the walk above moves by at most two steps.
                step = chordTones[random.Range(0, 3)];
            }
            // Applies to the last two eighths when they are not rests, whatever was drawn before.
            if (bar == kBars - 1 && eighth >= 6) {
                step = 7;
            }
            // Keeps the tune between step 4, the fifth in the lower octave, and step 13, one step
            // under two octaves. Chord tones are limited too: chord 5 plus 11 is 16 and becomes
            // 13.
            step = std::clamp(step, 4, 13);
            previousMelody = step;
            const double swing = strong ? 0.0 : piece.m_swing;
            const double start = barStart + (eighth + swing) * beat * 0.5;
            clip.Add(Make(start, beat * 1.2, Note(degree(step)), 0.3, piece.m_lead, Percussive(piece.m_leadDecay)));
        }
    }
    return clip;
}

using Recipe = std::function<Clip(Random&)>;

// Built once, on the first call, and returned by reference. std::less<> lets find take a
// string_view without making a string. A key must match the clip name exactly, or MakeClip falls
// back to its chime.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = {
        // Music.
        {"BackgroundMusic1",
         [](Random& random) {
             // The values follow the order of the fields in Piece: tempo, key, minor or not,
             // chords, lead and its decay, pad, swing. At 108 beats per minute the loop lasts 32 *
             // 60 / 108, about 17.8 seconds.
             return Compose(Piece{108, 60, false, {0, 5, 3, 4}, Marimba(), 0.25, Organ(), 0.0}, random);
         }},
        {"BackgroundMusic2",
         [](Random& random) {
             return Compose(Piece{92, 65, false, {0, 3, 5, 4}, Bell(), 0.4, Sine(), 0.2}, random);
         }},
        {"tiles_music",
         [](Random& random) {
             return Compose(Piece{120, 57, true, {0, 5, 2, 6}, Chiptune(), 0.12, Organ(), 0.0}, random);
         }},
        {"sgt_music",
         [](Random& random) {
             return Compose(Piece{132, 62, false, {0, 4, 5, 3}, Pluck(), 0.15, Sine(), 0.1}, random);
         }},
        // Buttons and interface.
        {"ButtonClick", [](Random& random) { Clip clip(0.09); Click(clip, 0.0, 1760.0, 0.6, random); return clip; }},
        {"press_but", [](Random& random) { Clip clip(0.1); Click(clip, 0.0, 1320.0, 0.6, random); Click(clip, 0.03, 1980.0, 0.3, random); return clip; }},
        {"Button_Bet",
         [](Random& random) {
             Clip clip(0.2);
             Click(clip, 0.0, 990.0, 0.4, random);
             Clink(clip, 0.01, 2350.0, 0.35);
             return clip;
         }},
        {"Notice_Show",
         [](Random&) {
             Clip clip(0.9);
             Arpeggio(clip, 0.0, 0.12, {76, 83}, Bell(), 0.22);
             return clip;
         }},
        {"PageSlide", [](Random& random) { Clip clip(0.3); Swish(clip, 0.0, 0.28, 0.25, 0.5, random); return clip; }},
        // Cards.
        {"card_flip1",
         [](Random& random) {
             Clip clip(0.16);
             Swish(clip, 0.0, 0.09, 0.6, 0.5, random);
             Click(clip, 0.07, 700.0, 0.25, random);
             return clip;
         }},
        {"poker_card", [](Random& random) { Clip clip(0.22); Swish(clip, 0.0, 0.2, 0.45, 0.5, random); return clip; }},
        {"carddrop",
         [](Random& random) {
             Clip clip(0.25);
             Swish(clip, 0.0, 0.12, 0.5, 0.4, random);
             Thump(clip, 0.1, 180.0, 90.0, 0.12, 0.4);
             return clip;
         }},
        {"bj_slide", [](Random& random) { Clip clip(0.35); Swish(clip, 0.0, 0.33, 0.3, 0.5, random); return clip; }},
        {"poker_held",
         [](Random&) {
             Clip clip(0.25);
             Arpeggio(clip, 0.0, 0.05, {81, 88}, Marimba(), 0.05);
             return clip;
         }},
        {"poker_held_2",
         [](Random&) {
             Clip clip(0.25);
             Arpeggio(clip, 0.0, 0.05, {79, 86}, Pluck(), 0.05);
             return clip;
         }},
        // Chips and coins.
        {"chip", [](Random&) { Clip clip(0.4); Clink(clip, 0.0, 2100.0, 0.5); Clink(clip, 0.035, 2600.0, 0.3); return clip; }},
        {"rl_chip_bet", [](Random& random) { Clip clip(0.4); Clink(clip, 0.0, 1850.0, 0.5); Thump(clip, 0.0, 300.0, 200.0, 0.05, 0.2); (void)random; return clip; }},
        {"bj_fiche_collect",
         [](Random& random) {
             Clip clip(0.7);
             for (int index = 0; index < 5; ++index) {
                 // The random delay is at most 15 ms against a spacing of 60 ms, so the clinks
                 // stay in order as they rise by 180 each.
                 Clink(clip, index * 0.06 + static_cast<double>(random.Range(0.0F, 0.015F)), 1700.0 + index * 180.0, 0.35);
             }
             return clip;
         }},
        {"collect",
         [](Random& random) {
             Clip clip(0.8);
             Swish(clip, 0.0, 0.3, 0.35, 0.25, random);
             for (int index = 0; index < 6; ++index) {
                 Clink(clip, 0.05 + index * 0.05, 2000.0 + index * 120.0, 0.3);
             }
             return clip;
         }},
        {"coin_add",
         [](Random&) {
             Clip clip(0.45);
             Arpeggio(clip, 0.0, 0.07, {88, 95}, Metal(), 0.08, 0.4);
             return clip;
         }},
        {"SpinCollect",
         [](Random&) {
             Clip clip(1.2);
             for (int index = 0; index < 8; ++index) {
                 // Each step is two semitones up: index 6 gives a factor of 2, one octave above
                 // 1500, or 3000. Writing 12.0 keeps the division from being done in integers.
                 Clink(clip, index * 0.07, 1500.0 * std::pow(2.0, index / 12.0 * 2.0), 0.3);
             }
             Arpeggio(clip, 0.6, 0.1, {84, 88, 91}, Bell(), 0.2, 0.4);
             return clip;
         }},
        {"RedeemCash",
         [](Random& random) {
             Clip clip(0.9);
             Swish(clip, 0.0, 0.25, 0.4, 0.3, random);
             Arpeggio(clip, 0.1, 0.08, {72, 76, 79, 84}, Pluck(), 0.12);
             return clip;
         }},
        // Wins.
        {"vp_hand_win",
         [](Random&) {
             Clip clip(1.0);
             Arpeggio(clip, 0.0, 0.09, {72, 76, 79, 84}, Bell(), 0.18);
             return clip;
         }},
        {"vp_final_win",
         [](Random&) {
             Clip clip(2.2);
             Arpeggio(clip, 0.0, 0.1, {67, 72, 76, 79, 84, 88}, Bell(), 0.25);
             // The chord starts at 0.65, after the last note of the run at 0.5, and ends at 2.15,
             // just inside the clip. Its sustain of 0.2 holds it under the fading bells.
             Tone chord = Make(0.65, 1.5, 0.0, 0.4, Organ(), Soft(0.05, 0.6, 0.2));
             clip.AddChord(chord, {Note(72), Note(76), Note(79), Note(84)});
             return clip;
         }},
        {"card_half_win",
         [](Random&) {
             Clip clip(0.8);
             Arpeggio(clip, 0.0, 0.08, {74, 78, 81}, Marimba(), 0.15);
             return clip;
         }},
        // The doubled win: the same marimba figure a fourth higher, crowned by a bell chord.
        {"card_half_win_high",
         [](Random&) {
             Clip clip(1.1);
             Arpeggio(clip, 0.0, 0.07, {79, 83, 86, 91}, Marimba(), 0.15);
             Tone chord = Make(0.3, 0.7, 0.0, 0.3, Bell(), Soft(0.01, 0.35));
             clip.AddChord(chord, {Note(86), Note(91), Note(95)});
             return clip;
         }},
        {"Scratch_win",
         [](Random& random) {
             Clip clip(1.0);
             Swish(clip, 0.0, 0.18, 0.7, 0.3, random);
             Arpeggio(clip, 0.12, 0.07, {79, 83, 86, 91}, Chiptune(), 0.1, 0.4);
             return clip;
         }},
        {"win",
         [](Random&) {
             Clip clip(1.4);
             Arpeggio(clip, 0.0, 0.12, {65, 69, 72, 77}, Pluck(), 0.2);
             Tone chord = Make(0.5, 0.9, 0.0, 0.35, Bell(), Soft(0.01, 0.4));
             clip.AddChord(chord, {Note(77), Note(81), Note(84)});
             return clip;
         }},
        {"bj_win",
         [](Random&) {
             Clip clip(1.1);
             Arpeggio(clip, 0.0, 0.1, {70, 74, 77, 82}, Marimba(), 0.2);
             return clip;
         }},
        {"rewarded",
         [](Random&) {
             Clip clip(1.3);
             Arpeggio(clip, 0.0, 0.09, {76, 79, 83, 88, 91}, Bell(), 0.22, 0.45);
             return clip;
         }},
        {"correct",
         [](Random&) {
             Clip clip(0.5);
             Arpeggio(clip, 0.0, 0.08, {84, 91}, Sine(), 0.12);
             return clip;
         }},
        {"levelComplete",
         [](Random&) {
             Clip clip(1.6);
             Arpeggio(clip, 0.0, 0.13, {72, 74, 76, 79, 84}, Marimba(), 0.25);
             return clip;
         }},
        {"sgt_level_up",
         [](Random&) {
             Clip clip(1.0);
             Arpeggio(clip, 0.0, 0.07, {67, 71, 74, 79, 83}, Chiptune(), 0.1, 0.4);
             return clip;
         }},
        {"sgt_victory",
         [](Random&) {
             Clip clip(2.0);
             Arpeggio(clip, 0.0, 0.15, {72, 72, 72, 76}, Chiptune(), 0.1, 0.4);
             // The chord starts at 0.6, exactly where a fifth note of the 0.15 second run would
             // fall, so the rhythm carries on.
             Tone chord = Make(0.6, 1.3, 0.0, 0.4, Chiptune(), Soft(0.01, 0.7));
             clip.AddChord(chord, {Note(79), Note(84), Note(88)});
             return clip;
         }},
        {"Run_good",
         [](Random&) {
             Clip clip(0.3);
             Arpeggio(clip, 0.0, 0.05, {88, 93}, Chiptune(), 0.05, 0.4);
             return clip;
         }},
        // Losses and knocks.
        {"p1_DoubleUpFail",
         [](Random&) {
             Clip clip(1.0);
             Arpeggio(clip, 0.0, 0.16, {67, 63, 60}, Organ(), 0.25, 0.4);
             return clip;
         }},
        {"Match_Fail",
         [](Random&) {
             Clip clip(0.6);
             Arpeggio(clip, 0.0, 0.14, {64, 60}, Marimba(), 0.18);
             return clip;
         }},
        {"rl_lose",
         [](Random&) {
             Clip clip(0.9);
             Tone tone = Make(0.0, 0.8, Note(62), 0.45, Organ(), Soft(0.02, 0.35));
             // m_glideTo is a frequency, so the MIDI note goes through Note first: the tone sinks
             // from 62 to 55, seven semitones.
             tone.m_glideTo = Note(55);
             clip.Add(tone);
             return clip;
         }},
        {"wrong",
         [](Random&) {
             Clip clip(0.4);
             Arpeggio(clip, 0.0, 0.1, {58, 57}, Chiptune(), 0.08, 0.35);
             return clip;
         }},
        {"sgt_game_over",
         [](Random&) {
             Clip clip(1.6);
             Arpeggio(clip, 0.0, 0.25, {67, 66, 65, 60}, Chiptune(), 0.2, 0.35);
             return clip;
         }},
        {"Run_death",
         [](Random&) {
             Clip clip(0.9);
             Tone tone = Make(0.0, 0.85, 660.0, 0.4, Chiptune(), Soft(0.005, 0.5));
             tone.m_glideTo = 110.0;
             clip.Add(tone);
             return clip;
         }},
        {"Run_hit",
         [](Random& random) {
             Clip clip(0.3);
             Thump(clip, 0.0, 160.0, 60.0, 0.25, 0.6);
             clip.Add(Noise{0.0, 0.08, 0.3, 0.4, 0.05, Percussive(0.03)}, random);
             return clip;
         }},
        {"Run_jump",
         [](Random&) {
             Clip clip(0.25);
             Tone tone = Make(0.0, 0.22, 300.0, 0.4, Chiptune(), Soft(0.005, 0.15));
             tone.m_glideTo = 900.0;
             clip.Add(tone);
             return clip;
         }},
        // Wheels and balls.
        {"SpinWheel",
         [](Random& random) {
             Clip clip(3.0);
             double time = 0.0;
             double gap = 0.045;
             // Each gap is 6 percent longer than the last, so the wheel slows down. This makes 28
             // clicks, the last near 2.87; stopping at 2.9 leaves room for the 0.05 second blip.
             while (time < 2.9) {
                 Click(clip, time, 2400.0, 0.35, random);
                 time += gap;
                 gap *= 1.06;
             }
             return clip;
         }},
        {"p2_ChristmasSpin",
         [](Random&) {
             Clip clip(3.0);
             double time = 0.0;
             double gap = 0.06;
             int index = 0;
             while (time < 2.8) {
                 const double notes[4] = {84, 88, 91, 96};
                 clip.Add(Make(time, 0.2, Note(notes[index % 4]), 0.3, Bell(), Percussive(0.06)));
                 time += gap;
                 gap *= 1.07;
                 ++index;
             }
             return clip;
         }},
        {"wheel_sound",
         [](Random& random) {
             // A steady roll meant to loop: low rumble with a faint rattle.
             Clip clip(2.0);
             // No attack and a sustain of 1 keep the noise level from start to end, so there is no
             // dip when the clip repeats.
             clip.Add(Noise{0.0, 2.0, 0.6, 0.03, 0.004, Envelope{0.0, 100.0, 0.0, 1.0}}, random);
             // 16 ticks fit, from 0 to 1.875; the next would fall at 2.0, the loop point, so the
             // spacing stays even across the repeat. 0.125 is exact in binary, so time does not
             // drift.
             for (double time = 0.0; time < 2.0; time += 0.125) {
                 clip.Add(Make(time, 0.05, 1500.0, 0.06, Metal(), Percussive(0.01)));
             }
             return clip;
         }},
        {"rl_ball_hole",
         [](Random& random) {
             Clip clip(0.35);
             Thump(clip, 0.0, 420.0, 250.0, 0.1, 0.5);
             Click(clip, 0.06, 1200.0, 0.3, random);
             Click(clip, 0.14, 1100.0, 0.15, random);
             return clip;
         }},
        {"ball_shot_1",
         [](Random& random) {
             Clip clip(0.35);
             Thump(clip, 0.0, 140.0, 55.0, 0.3, 0.7);
             clip.Add(Noise{0.0, 0.05, 0.35, 0.6, 0.1, Percussive(0.015)}, random);
             return clip;
         }},
        // Jingles and scenes.
        {"8bit_sample04",
         [](Random&) {
             Clip clip(1.8);
             Arpeggio(clip, 0.0, 0.11, {72, 76, 79, 84, 79, 84, 88}, Chiptune(), 0.1, 0.35);
             Tone last = Make(0.8, 0.9, Note(91), 0.35, Chiptune(), Soft(0.005, 0.4));
             last.m_vibrato = 0.01;
             clip.Add(last);
             return clip;
         }},
        {"8bit_sample03",
         [](Random&) {
             // A short riff that can loop under the blackjack table's sweep.
             Clip clip(1.6);
             // Eight notes of 0.2 seconds fill the 1.6 second clip exactly, so a repeat comes in
             // on the beat.
             Arpeggio(clip, 0.0, 0.2, {60, 67, 64, 67, 62, 69, 65, 69}, Chiptune(), 0.08, 0.3);
             return clip;
         }},
        {"p2_ChristmasIntro",
         [](Random&) {
             Clip clip(2.6);
             // The zeros are rests of one step: after three notes at 0, 0.18 and 0.36 the next one
             // sounds at 0.72.
             Arpeggio(clip, 0.0, 0.18, {76, 76, 76, 0, 76, 76, 76, 0, 76, 79, 72, 74, 76}, Bell(), 0.2, 0.4);
             return clip;
         }},
        {"p2_SantaLaugh",
         [](Random&) {
             Clip clip(1.4);
             for (int index = 0; index < 3; ++index) {
                 // Each call lasts 0.3 seconds at a spacing of 0.38, which leaves a short silence
                 // between them. Each drops three semitones and starts one lower than the last: 50
                 // to 47, 49 to 46, 48 to 45.
                 Tone tone = Make(index * 0.38, 0.3, Note(50 - index), 0.5, Organ(), Soft(0.02, 0.15));
                 tone.m_glideTo = Note(47 - index);
                 tone.m_vibrato = 0.02;
                 clip.Add(tone);
             }
             return clip;
         }},
        {"stadium_4",
         [](Random& random) {
             // A crowd's swell and a horn.
             Clip clip(4.0);
             clip.Add(Noise{0.0, 4.0, 0.5, 0.15, 0.02, Envelope{1.2, 2.5, 0.8, 0.3}}, random);
             Tone horn = Make(0.4, 1.0, Note(62), 0.3, Organ(), Soft(0.05, 0.6, 0.4));
             clip.Add(horn);
             // The same tone is used again with a new start and pitch for the second blast. The
             // first ends at 1.4, so the two do not overlap.
             horn.m_start = 1.5;
             horn.m_frequency = Note(67);
             clip.Add(horn);
             return clip;
         }},
        {"DuckStart",
         [](Random&) {
             Clip clip(0.9);
             Arpeggio(clip, 0.0, 0.2, {67, 67, 79}, Pluck(), 0.12, 0.45);
             return clip;
         }},
        {"Match_Pop1",
         [](Random&) {
             Clip clip(0.15);
             Tone pop = Make(0.0, 0.12, 900.0, 0.5, Sine(), Percussive(0.04));
             pop.m_glideTo = 350.0;
             clip.Add(pop);
             return clip;
         }},
        // Shooting gallery.
        {"sgt_reload",
         [](Random& random) {
             Clip clip(0.5);
             Click(clip, 0.0, 800.0, 0.5, random);
             Swish(clip, 0.05, 0.15, 0.5, 0.3, random);
             Click(clip, 0.25, 650.0, 0.5, random);
             return clip;
         }},
        {"sgt_hit",
         [](Random&) {
             Clip clip(0.4);
             Clink(clip, 0.0, 1400.0, 0.5);
             return clip;
         }},
        {"sgt_load",
         [](Random& random) {
             Clip clip(0.7);
             // Noise and tone share a 0.4 second attack and a 0.6 second length, so they swell
             // together while the tone climbs two octaves, from 220 to 880.
             clip.Add(Noise{0.0, 0.6, 0.4, 0.2, 0.05, Soft(0.4, 0.2)}, random);
             Tone rise = Make(0.0, 0.6, 220.0, 0.25, Sine(), Soft(0.4, 0.3));
             rise.m_glideTo = 880.0;
             clip.Add(rise);
             return clip;
         }},
    };
    return recipes;
}

} // namespace

Clip MakeClip(std::string_view name, Random& random) {
    const auto& recipes = Recipes();
    if (const auto found = recipes.find(name); found != recipes.end()) {
        return found->second(random);
    }
    // A name without a recipe still gets a sound: one bell note, its pitch drawn from random. It
    // rings for 0.1 + 0.45 = 0.55 seconds, inside the 0.6 second clip.
    Clip clip(0.6);
    Arpeggio(clip, 0.0, 0.1, {static_cast<double>(random.Range(72, 90))}, Bell(), 0.15);
    return clip;
}

// Music gets 0.5 and any other name, known or not, 0.7. The list is separate from the recipe
// table, so a new piece of music has to be in kMusic too to get the lower level.
double PeakFor(std::string_view name) {
    const auto& music = sound_clips::kMusic;
    return std::find(music.begin(), music.end(), name) != music.end() ? 0.5 : 0.7;
}

} // namespace casino::sounds
