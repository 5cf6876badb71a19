// The meta file as start-up reads it, under the same size cap. Whatever it gives must be
// written and read back unchanged, or the next meta save would drift.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/meta_file.h"

using namespace greylamp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > META_FILE_MAX_BYTES) return -1;  // the platform refuses such a file unread
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool readable = false;
  const MetaProgress meta = meta_from_text(text, &readable);

  const std::string written = meta_to_text(meta);
  bool again_readable = false;
  if (meta_from_text(written, &again_readable) != meta || !again_readable) std::abort();
  return 0;
}
