// Random picks from lists and the in-place shuffle.

#include "foundation/lists/list_extensions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/random.hpp"

namespace {

using foundation::lists::ListExtensions;

struct Weighted : foundation::lists::IWeightRandomInfo {
  explicit Weighted(float w) : weight(w) {}
  float Weight() const override { return weight; }
  float weight;
};

TEST(ListsListExtensions, RandomPicksAnswerNoneForAnEmptyListOrNoWeight) {
  std::vector<int> empty;
  EXPECT_EQ(ListExtensions::RandomObject(empty), nullptr);
  std::vector<std::shared_ptr<Weighted>> none{std::make_shared<Weighted>(0),
                                              std::make_shared<Weighted>(0)};
  EXPECT_EQ(ListExtensions::RandomObjectWithWeight(none), nullptr);
  EXPECT_EQ(ListExtensions::RandomObjectWithWeight(std::vector<Weighted>{}), nullptr);
}

TEST(ListsListExtensions, RandomPicksStayInsideTheListAndFollowTheWeights) {
  platform::core::Random::InitState(1234);
  std::vector<int> values{1, 2, 3};
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 300; ++i) ++seen[*ListExtensions::RandomObject(values)];
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);

  std::vector<Weighted> weighted{Weighted(0), Weighted(3), Weighted(1)};
  int heavy = 0, light = 0;
  for (int i = 0; i < 400; ++i) {
    const Weighted* pick = ListExtensions::RandomObjectWithWeight(weighted);
    ASSERT_NE(pick, nullptr);
    ASSERT_NE(pick, &weighted[0]);
    (pick == &weighted[1] ? heavy : light)++;
  }
  EXPECT_GT(heavy, light * 2);
}

TEST(ListsListExtensions, MixShufflesInPlaceKeepingEveryElement) {
  platform::core::Random::InitState(99);
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  const auto original = list;
  bool changed = false;
  for (int i = 0; i < 5 && !changed; ++i) {
    ListExtensions::Mix(list);
    changed = list != original;
  }
  EXPECT_TRUE(changed);
  auto sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, original);
}

}  // namespace
