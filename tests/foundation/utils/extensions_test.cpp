// The colour-tagging logger and the small extensions on lists, rectangles,
// vectors and colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/utils/colored_logger.hpp"
#include "foundation/utils/geometry_extensions.hpp"
#include "foundation/utils/list_extensions.hpp"
#include "foundation/utils/toggle_group_extensions.hpp"
#include "platform/core/random.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"

namespace {

using foundation::utils::BuilderTemplateExtensions;
using foundation::utils::ColoredLogger;
using foundation::utils::ListExtensions;
using foundation::utils::RectInt;
using platform::core::LogLevel;

TEST(UtilsLogger, WrapsTheMessageInAColourTagAtEachLevel) {
  platform::core::ScopedLogCapture capture;
  platform::core::Log::SetConsoleEnabled(false);
  // 0.5 of 255 is 127.5, which rounds to the even 128.
  const platform::core::Color color{1, 0.5f, 0.0f, 0.2f};
  ColoredLogger::Log("loaded", color);
  ColoredLogger::LogWarning("slow", {0, 1, 0, 1});
  ColoredLogger::LogError("failed", {2, -1, 0.2f, 1}, nullptr);
  EXPECT_EQ(capture->Messages(LogLevel::Info),
            std::vector<std::string>{"<color=#FF8000>loaded</color>"});
  EXPECT_EQ(capture->Messages(LogLevel::Warning),
            std::vector<std::string>{"<color=#00FF00>slow</color>"});
  EXPECT_EQ(capture->Messages(LogLevel::Error),
            std::vector<std::string>{"<color=#FF0033>failed</color>"});
  EXPECT_EQ(ColoredLogger::ColorizeMessage("x", {0.0f, 0.0f, 1.0f, 1}), "<color=#0000FF>x</color>");
}

struct Weighted : foundation::utils::IWeightRandomInfo {
  explicit Weighted(float w) : weight(w) {}
  float Weight() const override { return weight; }
  float weight;
};

TEST(UtilsLists, RandomPicksAnswerNoneForAnEmptyListOrNoWeight) {
  std::vector<int> empty;
  EXPECT_EQ(ListExtensions::RandomObject(empty), nullptr);
  std::vector<std::shared_ptr<Weighted>> none{std::make_shared<Weighted>(0),
                                              std::make_shared<Weighted>(0)};
  EXPECT_EQ(ListExtensions::RandomObjectWithWeight(none), nullptr);
  EXPECT_EQ(ListExtensions::RandomObjectWithWeight(std::vector<Weighted>{}), nullptr);
}

TEST(UtilsLists, RandomPicksStayInsideTheListAndFollowTheWeights) {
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

TEST(UtilsLists, MixShufflesInPlaceKeepingEveryElement) {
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

TEST(UtilsBuilder, WithAppliesOnlyWhenAskedAndReturnsItself) {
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

TEST(UtilsGeometry, RoundingIsHalvesToEvenAndIntersectionsMayBeNegative) {
  EXPECT_EQ(foundation::utils::RoundToInt({0.5f, 1.5f, 2.5f, 3.49f}), (RectInt{0, 2, 2, 3}));
  EXPECT_EQ(foundation::utils::Intersection({0, 0, 10, 10}, {5, 2, 10, 4}), (RectInt{5, 2, 5, 4}));
  auto apart = foundation::utils::Intersection({0, 0, 10, 10}, {20, 30, 5, 5});
  EXPECT_LT(apart.width, 0);
  EXPECT_LT(apart.height, 0);
  EXPECT_EQ(apart, (RectInt{20, 30, -10, -20}));
}

TEST(UtilsGeometry, VectorAndColourHelpers) {
  using foundation::utils::Vector2Int;
  using foundation::utils::Vector3Int;
  EXPECT_EQ(foundation::utils::Abs(Vector2Int{-3, 4}), (Vector2Int{3, 4}));
  EXPECT_EQ(foundation::utils::Abs(platform::core::Vector3{-1, 2, -3}),
            (platform::core::Vector3{1, 2, 3}));
  EXPECT_EQ(foundation::utils::ToVector3(platform::core::Vector2{1, 2}),
            (platform::core::Vector3{1, 2, 0}));
  EXPECT_EQ(foundation::utils::ToVector2(Vector3Int{1, 2, 3}), (Vector2Int{1, 2}));
  EXPECT_EQ(foundation::utils::WithZ(platform::core::Vector3{1, 2, 3}, 9),
            (platform::core::Vector3{1, 2, 9}));
  EXPECT_EQ(foundation::utils::ToFloat(Vector2Int{1, -2}), (platform::core::Vector2{1, -2}));
  EXPECT_EQ(foundation::utils::ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f),
            (platform::core::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

class UtilsRects : public testing_support::EngineTest {
 protected:
  ~UtilsRects() override { engine.reset(); }
};

TEST_F(UtilsRects, TheWorldRectangleAndItsScreenRectangle) {
  platform::ui::Screen::SetSize(1080, 1920);
  auto canvas = platform::ui::CreateCanvas("Canvas");
  auto object = platform::ui::CreateUiObject("Box", canvas);
  auto rect = platform::ui::RectOf(object);
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({100.5f, 200});
  rect->SetSizeDelta({300, 51.5f});
  auto world = foundation::utils::UiRectExtensions::GetWorldRect(*rect);
  EXPECT_FLOAT_EQ(world.x, 100.5f);
  EXPECT_FLOAT_EQ(world.y, 200);
  EXPECT_FLOAT_EQ(world.width, 300);
  EXPECT_FLOAT_EQ(world.height, 51.5f);
  EXPECT_EQ(foundation::utils::UiRectExtensions::GetScreenRect(*rect, nullptr),
            (RectInt{100, 200, 300, 52}));
}

TEST(UtilsToggleGroupExtensions, ListsTheTogglesThatJoinedTheGroup) {
  platform::core::Engine engine;
  auto group =
      platform::core::GameObject::Create("group")->AddComponent<platform::ui::ToggleGroup>();
  std::vector<std::shared_ptr<platform::ui::Toggle>> toggles;
  for (const char* name : {"a", "b", "c"}) {
    auto toggle = platform::core::GameObject::Create(name, group->Owner())
                      ->AddComponent<platform::ui::Toggle>();
    toggle->SetGroup(group);
    toggles.push_back(toggle);
  }
  EXPECT_EQ(foundation::utils::ToggleGroupExtensions::GetToggles(*group), toggles);
  toggles[0]->SetGroup(nullptr);
  EXPECT_EQ(foundation::utils::ToggleGroupExtensions::GetToggles(*group),
            (std::vector<std::shared_ptr<platform::ui::Toggle>>{toggles[1], toggles[2]}));
}

}  // namespace
