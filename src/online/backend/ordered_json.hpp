#pragma once
// Reading JSON text into the order-keeping document in linear time. The
// library's own order-keeping parse looks each member name up in the members
// read so far, which makes an object of many members quadratic to read; this
// reader keeps a hash index of the names while an object is open instead.

#include <string_view>

#include <nlohmann/json.hpp>

namespace online::backend {

// The same document as nlohmann::ordered_json::parse(text) gives: members in
// the order written, a name given twice keeping its first place and its last
// value. Throws the same nlohmann exception for text that is no JSON.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

}  // namespace online::backend
