// Feeds arbitrary bytes as the backend's reply text: reading it must give a
// record, no record, or the JSON library's error, and nothing else. The
// order-keeping reader must agree with the library's own parse on every
// text, document and error alike.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "online/backend/backend_service.hpp"
#include "online/backend/ordered_json.hpp"

namespace {

using nlohmann::ordered_json;

// The document, or the error's text.
struct Outcome {
  std::optional<ordered_json> document;
  std::string error;
};

template <class Parse>
Outcome Read(Parse parse) {
  try {
    return {parse(), {}};
  } catch (const nlohmann::json::exception& error) {
    return {std::nullopt, error.what()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Outcome ours = Read([&] { return online::backend::ParseOrderedJson(text); });
  Outcome library = Read([&] { return ordered_json::parse(text); });
  if (ours.document != library.document || ours.error != library.error) __builtin_trap();
  if (ours.document && ours.document->dump() != library.document->dump()) __builtin_trap();

  try {
    auto reply = online::backend::BackendService::ReadReply(text);
    if (reply && !reply->data.is_null() && !reply->data.is_object()) __builtin_trap();
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
