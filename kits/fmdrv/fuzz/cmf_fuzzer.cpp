// Feeds arbitrary bytes to the song path of the driver: the header fields as
// the program reads them, the instrument block and the sequencer, rendered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fmdrv/fm_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fmdrv::FmPlayer player(8000);
  auto word = [&](size_t at) -> unsigned {
    return at + 1 < size ? data[at] | data[at + 1] << 8 : 0;
  };
  const size_t instruments = word(6), music = word(8);
  const unsigned ticks = std::max(word(12), 1u);
  auto& seq = player.sequencer();
  seq.reset();
  seq.setInstruments(instruments < size ? data + instruments : nullptr,
                     instruments < size ? size - instruments : 0, word(36));
  player.setClockDivisor(static_cast<uint16_t>(std::min(fmdrv::kTimerClock / ticks, 65535u)));
  if (music < size) seq.play(data + music, size - music);
  // Enough ticks to reach far into the song; rendering only a little of them.
  std::vector<int16_t> out(64);
  player.render(out.data(), out.size());
  for (int i = 0; i < 20000 && seq.playing(); ++i) seq.tick();
  return 0;
}
