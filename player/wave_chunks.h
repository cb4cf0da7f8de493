#pragma once
// Where a WAV file keeps its format and its PCM data, found by walking the RIFF chunk list as
// the programs that write WAV files lay it out: the format chunk, then any chunks (a fact
// chunk, ffmpeg's LIST/INFO, a broadcast-wave bext, ...) before the data chunk. The one
// reading of a file's header: the load, the menu's check of a file and the length told to the
// desktop all take it from here, so they agree on every file.

#include "platform/system/file_reader.h"
#include "platform/waveout/waveout.h"

#include <cstdint>

// What is wrong with a header, in the loader's four kinds.
enum class WaveHeaderFault {
    None,
    NotWave,  // the form type is not "WAVE"
    NotPcm,   // a format other than integer PCM
    Corrupt,  // no format chunk before the data chunk, no data chunk, a chunk that runs past the
              // end of the file, or a format that cannot be played as it stands
};

// Where the PCM data lies: the offset of its first byte and as many bytes of it as the file
// holds (a data size that claims more than the file holds is cut to what is there).
struct WaveDataSpan {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Reads the chunk list of an open file. The first 16 bytes of the format chunk go into
// `format` as soon as the walk meets them, also when the file is then refused (its cbSize is
// never written). WAVE_FORMAT_EXTENSIBLE with the PCM subformat is given as plain PCM: format
// tag 1 with the container's bits per sample. `data` is set only when the result is None.
WaveHeaderFault readWaveHeader(const tarvelo::sys::FileReader& file, WAVEFORMATEX& format, WaveDataSpan& data);
