// The run save as "继续上次进度" reads it: size cap, hostile-JSON parse, object check, then
// the field table. What the loader keeps must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/json_read.h"
#include "persistence/run_fields.h"
#include "persistence/save_file.h"

using namespace greylamp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > SAVE_FILE_MAX_BYTES) return -1;  // the platform refuses such a file unread
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parse_untrusted(text);
  if (!parsed || !parsed->is_object()) return 0;

  static const MetaProgress meta;
  const RunFieldContext context{meta, "legacy-1767225600-0"};
  const RunState run = run_from_json(*parsed, context);

  // Written as save_game writes it, straight to text: byte for byte what the JSON tree would
  // print, and a save the game wrote must load back to itself.
  const std::string written = run_to_text(run);
  if (written != run_to_json(run).dump(-1, ' ', false, json::error_handler_t::replace)) std::abort();
  const auto again = parse_untrusted(written);
  if (!again || !again->is_object()) std::abort();
  const std::string rewritten = run_to_text(run_from_json(*again, context));
  if (rewritten != written) std::abort();
  return 0;
}
