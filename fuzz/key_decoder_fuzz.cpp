// libFuzzer target: arbitrary terminal input through the key decoder and ReadKey's remapping.
// Bytes 0-1 pick the code page and how the stream is cut; the rest is the input stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "console/code_page.h"
#include "console/key_decoder.h"
#include "console/keyboard.h"

namespace {

using namespace zelt;

const ScreenCodePage& Page(uint8_t pick) {
  static ScreenCodePage pages[4];
  static bool built = [] {
    const int numbers[4] = {866, 437, 850, 0};
    for (int i = 0; i < 4; ++i)
      if (!pages[i].Build(numbers[i])) pages[i].Build(0);
    return true;
  }();
  (void)built;
  return pages[pick % 4];
}

// A small deterministic generator for the cut points, seeded from the input.
struct Cuts {
  uint32_t state;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  }
};

void Fail(const char* what) {
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

struct Decoded {
  KeyCode code;
  uint8_t mods;
  bool operator==(const Decoded&) const = default;
};

// Takes the keys out, checking each and the remapping of each.
void Drain(KeyDecoder& d, std::vector<Decoded>& out) {
  while (d.HasKey()) {
    KeyEvent e = d.PopKey();
    if (e.code == 0) Fail("a key without a code");
    KeyCode remapped = RemapKey(e.code, (e.mods & kModShift) != 0);
    if (remapped != 0x00E0 && KeyChar(remapped) == 0xE0) Fail("a grey-key low byte survived");
    out.push_back({e.code, e.mods});
  }
}

// Input that is still open never piles up: the longest sequence the decoder waits for is
// a bounded CSI sequence.
void CheckPending(const KeyDecoder& d) {
  if (d.PendingBytes() > 64) Fail("unbounded pending input");
}

// Feeds the stream in pieces of 1 to maxPiece bytes, decoding after each; with `pauses`,
// some pieces are followed by a pause (a final decode). Returns the keys.
std::vector<Decoded> FeedInPieces(std::span<const uint8_t> input, const ScreenCodePage& page,
                                  Cuts& cuts, size_t maxPiece, bool pauses) {
  KeyDecoder d;
  std::vector<Decoded> keys;
  size_t pos = 0;
  while (pos < input.size()) {
    size_t n = std::min<size_t>(1 + cuts.Next() % maxPiece, input.size() - pos);
    d.Feed(input.subspan(pos, n));
    d.Decode(pauses && cuts.Next() % 4 == 0, page);
    CheckPending(d);
    Drain(d, keys);
    pos += n;
  }
  d.Decode(true, page);
  if (d.HasPartial()) Fail("input left after the final decode");
  Drain(d, keys);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const ScreenCodePage& page = Page(data[0]);
  Cuts cuts{static_cast<uint32_t>(data[0] << 8 | data[1])};
  std::span<const uint8_t> input(data + 2, size - 2);

  // The whole stream at once.
  std::vector<Decoded> whole;
  {
    KeyDecoder d;
    d.Feed(input);
    d.Decode(false, page);
    CheckPending(d);
    d.Decode(true, page);
    if (d.HasPartial()) Fail("input left after the final decode");
    Drain(d, whole);
  }

  // The same stream in pieces, as reads deliver it with no pause between them: the keys must
  // be the same, whatever the cut points.
  if (FeedInPieces(input, page, cuts, 12, false) != whole)
    Fail("keys depend on where the input was cut");
  // Pieces with pauses after some of them (a lone ESC times out): anything may come out, but
  // nothing stays behind and no key is empty.
  FeedInPieces(input, page, cuts, 8, true);
  return 0;
}
