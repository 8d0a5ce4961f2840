#include "game/levels/level_document.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json_numbers/json_numbers.hpp"

namespace game::levels {
namespace {

using nlohmann::json;

// A character source for the parser that counts the characters it has handed out, so that
// the handler knows where in the document each record starts and ends.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  CountingIterator() = default;
  CountingIterator(std::istreambuf_iterator<char> at, std::uint64_t* count)
      : at_(at), count_(count) {}

  char operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*count_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
    return a.at_ == b.at_;
  }

 private:
  std::istreambuf_iterator<char> at_;
  std::uint64_t* count_ = nullptr;
};

// What a value stands for, from where it sits in the document.
enum class Role {
  Skip,
  Root,
  Body,
  Languages,
  Language,
  Locale,
  LanguageLevels,
  Wrapper,
  Level,
  Balance,
};

// Builds the index from the parser's events. A value where a record, an array, a locale or a
// balance belongs must have the kind the whole-document reader wants there (or be null, which
// keeps the defaults); anything else ends the pass with the reason.
class IndexHandler {
 public:
  explicit IndexHandler(const std::uint64_t& count) : count_(count) {}

  LevelDocument::Index index;

  bool null() {
    Role role = TakeRole();
    if (role == Role::Root) return Fail("a level document must be an object");
    // A language or wrapper that is null is an entry of defaults (a wrapper without a level);
    // any other null keeps the defaults.
    if (role == Role::Language) index.languages.emplace_back();
    if (role == Role::Wrapper) CurrentLevels().emplace_back();
    if (role == Role::Level) ResetEntry();
    if (role == Role::Balance) CurrentEntry().balance = 1;
    if (role == Role::Locale) index.languages.back().locale.clear();
    return true;
  }
  bool boolean(bool) { return Scalar("a boolean"); }
  bool number_integer(json::number_integer_t value) { return Number(json(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return Number(json(value)); }
  bool number_float(json::number_float_t value, const json::string_t&) {
    return Number(json(value));
  }
  bool string(json::string_t& value) {
    if (PeekRole() != Role::Locale) return Scalar("a string");
    TakeRole();
    index.languages.back().locale = std::move(value);
    return true;
  }
  bool binary(json::binary_t&) { return Scalar("binary data"); }

  bool start_object(std::size_t) {
    Role role = TakeRole();
    switch (role) {
      case Role::Languages:
      case Role::LanguageLevels:
        return Fail("\"levels\" must be an array");
      case Role::Locale:
        return Fail("\"locale\" must be a string");
      case Role::Balance:
        return Fail("\"balance\" must be a number in the int range");
      case Role::Body:
        // A later "data" replaces an earlier one, as in the whole-document reader.
        index.languages.clear();
        break;
      case Role::Language:
        index.languages.emplace_back();
        break;
      case Role::Wrapper:
        CurrentLevels().emplace_back();
        break;
      case Role::Level:
        // The parser has just handed out the opening brace.
        CurrentEntry() = {};
        CurrentEntry().offset = count_ - 1;
        break;
      default:
        break;
    }
    stack_.push_back({role, true, Role::Skip});
    return true;
  }
  bool key(json::string_t& name) {
    Frame& frame = stack_.back();
    frame.next = Role::Skip;
    switch (frame.role) {
      case Role::Root:
        if (name == "data") frame.next = Role::Body;
        break;
      case Role::Body:
        if (name == "levels") frame.next = Role::Languages;
        break;
      case Role::Language:
        if (name == "locale") frame.next = Role::Locale;
        if (name == "levels") frame.next = Role::LanguageLevels;
        break;
      case Role::Wrapper:
        if (name == "level") frame.next = Role::Level;
        break;
      case Role::Level:
        if (name == "balance") frame.next = Role::Balance;
        break;
      default:
        break;
    }
    return true;
  }
  bool end_object() {
    Role role = stack_.back().role;
    stack_.pop_back();
    // Just past the closing brace.
    if (role == Role::Level) CurrentEntry().length = count_ - CurrentEntry().offset;
    return true;
  }
  bool start_array(std::size_t) {
    Role role = TakeRole();
    Role element = Role::Skip;
    switch (role) {
      case Role::Root:
        return Fail("a level document must be an object");
      case Role::Body:
        return Fail("RemoteLevelsDataObject must be an object");
      case Role::Language:
        return Fail("RemoteLevelsLanguageDataObject must be an object");
      case Role::Wrapper:
        return Fail("RemoteLevelObject must be an object");
      case Role::Level:
        return Fail("RemoteLevel must be an object");
      case Role::Locale:
        return Fail("\"locale\" must be a string");
      case Role::Balance:
        return Fail("\"balance\" must be a number in the int range");
      case Role::Languages:
        index.languages.clear();
        element = Role::Language;
        break;
      case Role::LanguageLevels:
        index.languages.back().levels.clear();
        element = Role::Wrapper;
        break;
      default:
        break;
    }
    stack_.push_back({role, false, element});
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    if (index.error.empty()) index.error = error.what();
    return false;
  }

 private:
  struct Frame {
    Role role;
    bool object;
    // The role of the next value: of the value of the last key in an object, of every element
    // in an array.
    Role next;
  };

  Role PeekRole() const {
    if (stack_.empty()) return Role::Root;
    return stack_.back().next;
  }
  Role TakeRole() {
    if (stack_.empty()) return Role::Root;
    Frame& frame = stack_.back();
    Role role = frame.next;
    if (frame.object) frame.next = Role::Skip;
    return role;
  }

  // A number: a balance by the whole-document reader's rule (whole numbers, "3.0" too, within
  // the int range), or any other scalar.
  bool Number(const json& value) {
    if (PeekRole() != Role::Balance) return Scalar("a number");
    TakeRole();
    auto balance = platform::json_numbers::WholeNumberAs<int>(value);
    if (!balance) return Fail("\"balance\" must be a number in the int range");
    CurrentEntry().balance = *balance;
    return true;
  }

  // A scalar that is none of a locale, a balance or null.
  bool Scalar(const char* kind) {
    switch (TakeRole()) {
      case Role::Root:
        return Fail("a level document must be an object");
      case Role::Body:
        return Fail(std::string("RemoteLevelsDataObject must be an object, not ") + kind);
      case Role::Language:
        return Fail(std::string("RemoteLevelsLanguageDataObject must be an object, not ") + kind);
      case Role::Wrapper:
        return Fail(std::string("RemoteLevelObject must be an object, not ") + kind);
      case Role::Level:
        return Fail(std::string("RemoteLevel must be an object, not ") + kind);
      case Role::Languages:
      case Role::LanguageLevels:
        return Fail(std::string("\"levels\" must be an array, not ") + kind);
      case Role::Locale:
        return Fail(std::string("\"locale\" must be a string, not ") + kind);
      case Role::Balance:
        return Fail(std::string("\"balance\" must be a number in the int range, not ") + kind);
      default:
        return true;
    }
  }

  bool Fail(const std::string& what) {
    index.error = what;
    return false;
  }

  std::vector<LevelDocument::Entry>& CurrentLevels() { return index.languages.back().levels; }
  LevelDocument::Entry& CurrentEntry() { return CurrentLevels().back(); }
  void ResetEntry() { CurrentEntry() = {}; }

  const std::uint64_t& count_;
  std::vector<Frame> stack_;
};

LevelDocument::Index IndexStream(std::istream& in) {
  std::uint64_t count = 0;
  IndexHandler handler(count);
  CountingIterator first(std::istreambuf_iterator<char>(in), &count);
  CountingIterator last(std::istreambuf_iterator<char>(), &count);
  bool ok = json::sax_parse(first, last, &handler);
  LevelDocument::Index index = std::move(handler.index);
  index.readable = ok;
  if (!ok) {
    index.languages.clear();
    if (index.error.empty()) index.error = "the document does not read";
  }
  return index;
}

}  // namespace

std::shared_ptr<LevelDocument> LevelDocument::FromText(std::string text, std::string name) {
  std::shared_ptr<LevelDocument> document(new LevelDocument());
  document->name_ = std::move(name);
  document->text_ = std::move(text);
  std::istringstream in(document->text_);
  std::promise<Index> done;
  done.set_value(IndexStream(in));
  document->index_ = done.get_future().share();
  return document;
}

std::shared_ptr<LevelDocument> LevelDocument::OpenFile(std::filesystem::path file,
                                                       std::string name) {
  std::shared_ptr<LevelDocument> document(new LevelDocument());
  document->name_ = std::move(name);
  document->file_ = file;
  // The worker gets its own copy of the path and touches nothing else of the document; the
  // future's last holder waits for it, so it never outlives what it fills.
  document->index_ = std::async(std::launch::async, [file = std::move(file)] {
                       std::ifstream in(file, std::ios::binary);
                       if (!in) {
                         Index index;
                         index.error = "the file cannot be opened";
                         return index;
                       }
                       return IndexStream(in);
                     }).share();
  return document;
}

LevelDocument::~LevelDocument() = default;

const LevelDocument::Index& LevelDocument::Wait() const {
  return index_.get();
}

bool LevelDocument::Readable() const {
  return Wait().readable;
}

const std::string& LevelDocument::Error() const {
  return Wait().error;
}

const std::vector<LevelDocument::Language>& LevelDocument::Languages() const {
  return Wait().languages;
}

const LevelDocument::Language* LevelDocument::FindLanguage(std::string_view locale) const {
  for (const auto& language : Languages())
    if (language.locale == locale) return &language;
  return nullptr;
}

bool LevelDocument::ReadRecordText(const Entry& entry, std::string& out, std::string* error) const {
  auto fail = [error](const char* what) {
    if (error != nullptr) *error = what;
    return false;
  };
  if (file_.empty()) {
    if (entry.offset + entry.length > text_.size()) return fail("the level lies past the end");
    out.assign(text_, entry.offset, entry.length);
    return true;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) return fail("the level document cannot be opened");
  in.seekg(static_cast<std::streamoff>(entry.offset));
  out.resize(entry.length);
  in.read(out.data(), static_cast<std::streamsize>(entry.length));
  if (static_cast<std::uint64_t>(in.gcount()) != entry.length)
    return fail("the level document has been cut short since it was read");
  return true;
}

std::shared_ptr<const RemoteLevel> LevelDocument::ReadLevel(const Entry& entry,
                                                            std::string* error) const {
  if (!entry.HasLevel() || !Readable()) return nullptr;
  std::string text;
  if (!ReadRecordText(entry, text, error)) return nullptr;
  try {
    json parsed = json::parse(text);
    auto level = std::make_shared<RemoteLevel>();
    from_json(parsed, *level);
    // The index and the record disagree only when the file changed under the game.
    if (!parsed.is_object() || level->balance != entry.balance) {
      if (error != nullptr) *error = "the level document has changed since it was read";
      return nullptr;
    }
    return level;
  } catch (const json::exception& failure) {
    if (error != nullptr) *error = failure.what();
    return nullptr;
  }
}

}  // namespace game::levels
