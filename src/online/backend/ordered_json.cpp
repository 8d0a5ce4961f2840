#include "online/backend/ordered_json.hpp"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace online::backend {
namespace {

using nlohmann::ordered_json;

// Builds the document from the parser's events. The members of an open object
// are gathered in a vector of their own with an index by name, and moved into
// the object in one go when it closes, so no name is ever searched for.
class OrderedDocumentBuilder {
 public:
  using number_integer_t = ordered_json::number_integer_t;
  using number_unsigned_t = ordered_json::number_unsigned_t;
  using number_float_t = ordered_json::number_float_t;
  using string_t = ordered_json::string_t;
  using binary_t = ordered_json::binary_t;

  explicit OrderedDocumentBuilder(ordered_json& root) : root_(root) {}

  bool null() { return Put(ordered_json(nullptr)); }
  bool boolean(bool value) { return Put(ordered_json(value)); }
  bool number_integer(number_integer_t value) { return Put(ordered_json(value)); }
  bool number_unsigned(number_unsigned_t value) { return Put(ordered_json(value)); }
  bool number_float(number_float_t value, const string_t&) { return Put(ordered_json(value)); }
  bool string(string_t& value) { return Put(ordered_json(value)); }
  bool binary(binary_t& value) { return Put(ordered_json::binary(value)); }

  bool start_object(std::size_t) {
    ordered_json* object = Slot(ordered_json::object());
    frames_.push_back(Frame{object, true, {}, {}});
    return true;
  }

  bool key(string_t& name) {
    key_ = name;
    return true;
  }

  bool end_object() {
    Frame& frame = frames_.back();
    auto& object = frame.container->get_ref<ordered_json::object_t&>();
    object.reserve(frame.members.size());
    for (auto& [name, value] : frame.members)
      object.emplace_back(std::move(name), std::move(value));
    frames_.pop_back();
    return true;
  }

  bool start_array(std::size_t) {
    ordered_json* array = Slot(ordered_json::array());
    frames_.push_back(Frame{array, false, {}, {}});
    return true;
  }

  bool end_array() {
    frames_.pop_back();
    return true;
  }

  // The parser hands over the exception of its own type, which goes on as
  // the library's parse would throw it.
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }

 private:
  struct Frame {
    // The object or array being read. It sits in the members of the frame
    // below, which do not grow while this one is open.
    ordered_json* container;
    bool is_object;
    std::vector<std::pair<std::string, ordered_json>> members;
    std::unordered_map<std::string, std::size_t> index;
  };

  bool Put(ordered_json&& value) {
    Slot(std::move(value));
    return true;
  }

  // Places a value where the document is being read and answers where it
  // went.
  ordered_json* Slot(ordered_json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& frame = frames_.back();
    if (!frame.is_object) {
      auto& array = frame.container->get_ref<ordered_json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    auto [at, added] = frame.index.try_emplace(key_, frame.members.size());
    if (added) {
      frame.members.emplace_back(std::move(key_), std::move(value));
      return &frame.members.back().second;
    }
    ordered_json& earlier = frame.members[at->second].second;
    earlier = std::move(value);
    return &earlier;
  }

  ordered_json& root_;
  std::vector<Frame> frames_;
  std::string key_;
};

}  // namespace

ordered_json ParseOrderedJson(std::string_view text) {
  ordered_json document;
  OrderedDocumentBuilder builder(document);
  ordered_json::sax_parse(text, &builder);
  return document;
}

}  // namespace online::backend
