#pragma once
// The tones of the device test: 8-bit mono at 16 000 Hz, half a second a note, a one-sample
// pulse of +32 over the mid level at the start of every period of the note's pitch.

#include "platform/waveout/waveout.h"

#include <QString>
#include <QStringList>

#include <cstddef>

namespace tones {

inline constexpr DWORD kSampleRate = 16000;
inline constexpr std::size_t kNoteBytes = 8000;
inline constexpr int kNoteCount = 13;

// The format of every tone session.
WAVEFORMATEX ToneFormat();

// The position of a note name, "C" to "B" and the upper "c", sharps written "C+"; compared
// exactly, case included. -1 for a name that is no note.
int NoteIndex(const QString& name);

// Samples a cycle of a note of this frequency, truncated toward zero.
int PeriodOf(double frequency);

// Fills one note of kNoteBytes bytes with its pulse train.
void FillPulseTrain(char* note, int period);
// Fills the kNoteBytes bytes of a name that is no note with silence: the mid level, since in
// unsigned 8-bit sound a zero byte is the lowest level, a full-scale step from silence.
void FillRest(char* note);

// The note names of a melody, one a character (a surrogate pair is one character), a "+"
// joined to the name before it; a "+" that has no name before it is a name of its own.
QStringList SplitMelody(const QString& melody);

}  // namespace tones
