// The small extensions on rectangles, vectors, colours and toggle groups.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/ui_extensions/geometry_extensions.hpp"
#include "foundation/ui_extensions/toggle_group_extensions.hpp"
#include "platform/ui/ui.hpp"
#include "support/engine_fixture.hpp"

namespace {

using foundation::ui_extensions::RectInt;

TEST(UiExtensionsGeometry, RoundingIsHalvesToEvenAndIntersectionsMayBeNegative) {
  EXPECT_EQ(foundation::ui_extensions::RoundToInt({0.5f, 1.5f, 2.5f, 3.49f}),
            (RectInt{0, 2, 2, 3}));
  EXPECT_EQ(foundation::ui_extensions::Intersection({0, 0, 10, 10}, {5, 2, 10, 4}),
            (RectInt{5, 2, 5, 4}));
  auto apart = foundation::ui_extensions::Intersection({0, 0, 10, 10}, {20, 30, 5, 5});
  EXPECT_LT(apart.width, 0);
  EXPECT_LT(apart.height, 0);
  EXPECT_EQ(apart, (RectInt{20, 30, -10, -20}));
}

TEST(UiExtensionsGeometry, VectorAndColourHelpers) {
  using foundation::ui_extensions::Vector2Int;
  using foundation::ui_extensions::Vector3Int;
  EXPECT_EQ(foundation::ui_extensions::Abs(Vector2Int{-3, 4}), (Vector2Int{3, 4}));
  EXPECT_EQ(foundation::ui_extensions::Abs(platform::core::Vector3{-1, 2, -3}),
            (platform::core::Vector3{1, 2, 3}));
  EXPECT_EQ(foundation::ui_extensions::ToVector3(platform::core::Vector2{1, 2}),
            (platform::core::Vector3{1, 2, 0}));
  EXPECT_EQ(foundation::ui_extensions::ToVector2(Vector3Int{1, 2, 3}), (Vector2Int{1, 2}));
  EXPECT_EQ(foundation::ui_extensions::WithZ(platform::core::Vector3{1, 2, 3}, 9),
            (platform::core::Vector3{1, 2, 9}));
  EXPECT_EQ(foundation::ui_extensions::ToFloat(Vector2Int{1, -2}),
            (platform::core::Vector2{1, -2}));
  EXPECT_EQ(foundation::ui_extensions::ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f),
            (platform::core::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

class UiExtensionsRects : public testing_support::EngineTest {
 protected:
  ~UiExtensionsRects() override { engine.reset(); }
};

TEST_F(UiExtensionsRects, TheWorldRectangleAndItsScreenRectangle) {
  platform::ui::Screen::SetSize(1080, 1920);
  auto canvas = platform::ui::CreateCanvas("Canvas");
  auto object = platform::ui::CreateUiObject("Box", canvas);
  auto rect = platform::ui::RectOf(object);
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({100.5f, 200});
  rect->SetSizeDelta({300, 51.5f});
  auto world = foundation::ui_extensions::UiRectExtensions::GetWorldRect(*rect);
  EXPECT_FLOAT_EQ(world.x, 100.5f);
  EXPECT_FLOAT_EQ(world.y, 200);
  EXPECT_FLOAT_EQ(world.width, 300);
  EXPECT_FLOAT_EQ(world.height, 51.5f);
  EXPECT_EQ(foundation::ui_extensions::UiRectExtensions::GetScreenRect(*rect, nullptr),
            (RectInt{100, 200, 300, 52}));
}

TEST(UiExtensionsToggleGroup, ListsTheTogglesThatJoinedTheGroup) {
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
  EXPECT_EQ(foundation::ui_extensions::ToggleGroupExtensions::GetToggles(*group), toggles);
  toggles[0]->SetGroup(nullptr);
  EXPECT_EQ(foundation::ui_extensions::ToggleGroupExtensions::GetToggles(*group),
            (std::vector<std::shared_ptr<platform::ui::Toggle>>{toggles[1], toggles[2]}));
}

}  // namespace
