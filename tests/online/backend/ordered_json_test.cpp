/*
 * Holds ParseOrderedJson to the library's own ordered_json::parse: both get the same texts, and
 * the results or the error messages must be equal. The library serves as the reference, so no
 * expected document is written out by hand.
 */
#include "online/backend/ordered_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;
using online::backend::ParseOrderedJson;

// The reader must give exactly the document the library's own order-keeping
// parse gives, only in linear time.
TEST(BackendOrderedJson, ReadsWhatTheLibraryReadsInTheSameOrder) {
  // 3000 names in falling order, which sorting would rearrange. The last one, k1, is then given
  // again, so it keeps its place and its value 1 becomes "last".
  std::string many = "{";
  for (int i = 3000; i > 0; --i)
    many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  many += "\"k1\":\"last\"}";
  const std::vector<std::string> texts = {
      R"({"z":1,"a":{"y":[1,2,{"b":null,"a":true}],"x":-2.5e3},"m":"text","e":{},"l":[]})",
      // A name given twice keeps its first place and takes its last value.
      R"({"b":1,"a":2,"b":{"c":[1]},"a":[3]})",
      R"([{"b":1,"b":2},{"a":{"d":1,"d":{"e":1,"e":2}}}])",
      R"("just text")",
      "18446744073709551615",
      "-9223372036854775808",
      "3.14159",
      " \n[ true , false , null ] \r\n",
      R"({"\u00e9t\u00e9":"\ud83d\ude00","esc":"a\"b\\c\/d\n"})",
      many,
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 80));
    ordered_json expected = ordered_json::parse(text);
    ordered_json read = ParseOrderedJson(text);
    EXPECT_EQ(read, expected);
    // Equality treats 1 and 1.0 as the same; the dumped text also reveals a changed number type.
    EXPECT_EQ(read.dump(), expected.dump());
  }
}

TEST(BackendOrderedJson, FailsAsTheLibraryFails) {
  for (const char* text : {"", "{", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "tru", "1 2", "\"open",
                           "{\"a\":[1,{\"b\":}]}", "1e400"}) {
    SCOPED_TRACE(text);
    std::string library_error;
    try {
      ordered_json ignored = ordered_json::parse(text);
    } catch (const nlohmann::json::exception& error) {
      library_error = error.what();
    }
    // Guards the list itself: a text the library accepts would prove nothing here.
    ASSERT_FALSE(library_error.empty());
    try {
      ordered_json ignored = ParseOrderedJson(text);
      ADD_FAILURE() << "read without an error";
    } catch (const nlohmann::json::exception& error) {
      EXPECT_EQ(error.what(), library_error);
    }
  }
}

}  // namespace
