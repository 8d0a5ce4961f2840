// The builder helper With.

#include "foundation/factories/builder_extensions.hpp"

#include <gtest/gtest.h>

namespace {

using foundation::factories::BuilderTemplateExtensions;

TEST(FactoriesBuilder, WithAppliesOnlyWhenAskedAndReturnsItself) {
  struct Box {
    int value = 0;
  } box;
  auto add = [](Box& b) { b.value += 1; };
  EXPECT_EQ(&BuilderTemplateExtensions::With(box, add), &box);
  BuilderTemplateExtensions::With(box, add, true);
  BuilderTemplateExtensions::With(box, add, false);
  BuilderTemplateExtensions::With(box, add, [] { return true; });
  BuilderTemplateExtensions::With(box, add, [] { return false; });
  BuilderTemplateExtensions::With(box, nullptr, true);
  EXPECT_EQ(box.value, 3);
}

}  // namespace
