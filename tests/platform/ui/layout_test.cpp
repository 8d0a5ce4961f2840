// Layout groups and fitters: columns and rows, alignment, flexible sizes,
// cards fitted to their text, hidden children, and rebuilding only what was
// marked.

#include "platform/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/content_size_fitter.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/layout_rebuilder.hpp"
#include "ui_fixture.hpp"

namespace {
using namespace platform::ui;
using ui_testing::UiTest;

class UiLayout : public UiTest {
 protected:
  // A 400x600 column whose top-left corner is at (100, 1000).
  std::shared_ptr<platform::core::GameObject> Column() {
    auto column = Box("Column", canvas, 100, 400, 400, 600);
    group = column->AddComponent<VerticalLayoutGroup>();
    return column;
  }
  std::shared_ptr<platform::core::GameObject> Child(
      const std::shared_ptr<platform::core::GameObject>& parent, float w, float h) {
    return Box("Child", parent, 0, 0, w, h);
  }
  static Rect WorldRect(const std::shared_ptr<platform::core::GameObject>& object) {
    auto c = RectOf(object)->GetWorldCorners();
    return Rect::MinMax(c[0], c[2]);
  }
  std::shared_ptr<VerticalLayoutGroup> group;
};

TEST_F(UiLayout, AColumnStacksActiveChildrenWithPaddingAndSpacing) {
  auto column = Column();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  auto a = Child(column, 100, 50);
  auto hidden = Child(column, 100, 70);
  hidden->SetActive(false);
  auto b = Child(column, 200, 60);
  auto ignored = Child(column, 10, 10);
  ignored->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  Step();
  EXPECT_EQ(WorldRect(a), (Rect{110, 1000 - 30 - 50, 100, 50}));
  EXPECT_EQ(WorldRect(b), (Rect{110, 1000 - 30 - 50 - 5 - 60, 200, 60}));
  EXPECT_EQ(WorldRect(ignored), (Rect{100, 400, 10, 10}));
  EXPECT_FLOAT_EQ(group->PreferredHeight(), 30 + 50 + 5 + 60 + 40);
  EXPECT_FLOAT_EQ(group->PreferredWidth(), 10 + 200 + 20);

  // A child switched back on joins the column in sibling order.
  hidden->SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(WorldRect(b).y, 1000 - 30 - 50 - 5 - 70 - 5 - 60);
}

TEST_F(UiLayout, ChildAlignmentPlacesTheBlock) {
  auto column = Column();
  group->SetChildAlignment(TextAnchor::LowerRight);
  auto a = Child(column, 100, 50);
  auto b = Child(column, 200, 60);
  Step();
  EXPECT_EQ(WorldRect(b), (Rect{300, 400, 200, 60}));
  EXPECT_EQ(WorldRect(a), (Rect{400, 460, 100, 50}));
  group->SetChildAlignment(TextAnchor::MiddleCenter);
  Step();
  EXPECT_EQ(WorldRect(a), (Rect{250, 400 + (600 - 110) / 2.0f + 60, 100, 50}));
}

TEST_F(UiLayout, ControlledSizesShareTheRoomByFlexibility) {
  auto column = Column();
  group->SetChildControlSize(true, true);
  group->SetChildForceExpand(true, false);
  auto fixed = Child(column, 0, 0);
  auto e = fixed->AddComponent<LayoutElement>();
  e->SetPreferredHeight(100);
  auto stretchy = Child(column, 0, 0);
  auto s = stretchy->AddComponent<LayoutElement>();
  s->SetMinHeight(20);
  s->SetFlexibleHeight(1);
  Step();
  // Widths fill the column (force expand); the flexible child takes the rest.
  EXPECT_EQ(WorldRect(fixed), (Rect{100, 900, 400, 100}));
  EXPECT_EQ(WorldRect(stretchy), (Rect{100, 400, 400, 500}));
}

TEST_F(UiLayout, RowsOfKeysShareOneRow) {
  auto row = Box("Row", canvas, 0, 0, 1000, 100);
  auto h = row->AddComponent<HorizontalLayoutGroup>();
  h->SetSpacing(10);
  h->SetChildControlSize(true, true);
  h->SetChildForceExpand(true, true);
  std::vector<std::shared_ptr<platform::core::GameObject>> keys;
  for (int i = 0; i < 4; ++i) keys.push_back(Child(row, 0, 0));
  Step();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(WorldRect(keys[i]), (Rect{i * (242.5f + 10), 0, 242.5f, 100})) << i;
}

TEST_F(UiLayout, AFitterSizesACardToItsWrappedLabel) {
  auto card = Box("Card", canvas, 0, 1000, 500, 10);
  RectOf(card)->SetPivot({0, 1});
  auto v = card->AddComponent<VerticalLayoutGroup>();
  v->SetPadding({10, 10, 10, 10});
  v->SetChildControlSize(true, true);
  v->SetChildForceExpand(true, false);
  auto fitter = card->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  auto text = CreateUiObject("Text", card);
  auto label = text->AddComponent<Label>();
  label->SetFontSize(40);
  label->SetText("one two three four five six seven eight nine ten eleven twelve");
  Step();
  const auto& layout = label->Layout();
  EXPECT_GT(layout.lines.size(), 1u);
  EXPECT_FLOAT_EQ(RectOf(text)->GetRect().width, 480);
  EXPECT_FLOAT_EQ(RectOf(card)->GetRect().height, layout.height + 20);
  // The pivot at the top keeps the card's top edge in place.
  EXPECT_FLOAT_EQ(WorldRect(card).YMax(), 1000);

  // Text set later is followed in the next layout phase, or at once on demand.
  label->SetText("short");
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(card));
  EXPECT_EQ(label->Layout().lines.size(), 1u);
  EXPECT_FLOAT_EQ(RectOf(card)->GetRect().height, label->Layout().height + 20);
}

TEST_F(UiLayout, RebuildOfAHiddenButtonClosesTheGap) {
  auto column = Column();
  auto menu = Child(column, 100, 80);
  auto restart = Child(column, 100, 80);
  auto back = Child(column, 100, 80);
  Step();
  float before = WorldRect(back).y;
  menu->SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(column));
  EXPECT_FLOAT_EQ(WorldRect(back).y, before + 80);
  EXPECT_FLOAT_EQ(WorldRect(restart).YMax(), 1000);
}

// A layout group that lays nothing out and counts its passes.
class CountingGroup : public UiBehaviour, public ILayoutController {
 public:
  ILayoutController* AsLayoutController() override { return this; }
  void SetLayoutHorizontal() override { ++passes; }
  void SetLayoutVertical() override {}
  int passes = 0;
};

TEST_F(UiLayout, OnlyMarkedLayoutsAreRebuiltAndOnlyTheirSubtrees) {
  // Two panels side by side, each a counting group over a column of a label
  // and a box.
  auto make_panel = [&](float x) {
    auto panel = Box("Panel", canvas, x, 0, 400, 800);
    auto counter = panel->AddComponent<CountingGroup>();
    auto column = Box("Column", panel, 0, 0, 400, 800);
    auto v = column->AddComponent<VerticalLayoutGroup>();
    v->SetChildControlSize(true, true);
    auto text = CreateUiObject("Text", column);
    text->AddComponent<Label>()->SetText("one");
    Box("Box", column, 0, 0, 100, 100)->AddComponent<LayoutElement>()->SetPreferredHeight(100);
    return counter;
  };
  auto left = make_panel(0);
  auto right = make_panel(500);
  Step();
  EXPECT_EQ(left->passes, 1);
  EXPECT_EQ(right->passes, 1);
  // A still frame rebuilds nothing.
  Step(3);
  EXPECT_EQ(left->passes, 1);
  EXPECT_EQ(right->passes, 1);

  auto left_column = left->Owner()->Children()[0];
  auto right_column = right->Owner()->Children()[0];
  auto left_label = left_column->Children()[0]->GetComponent<Label>();
  struct Change {
    const char* what;
    std::function<void()> apply;
    int left, right;
  };
  const std::vector<Change> changes = {
      // Inside the columns: the mark climbs through the groups to the panel.
      {"text", [&] { left_label->SetText("one two"); }, 1, 0},
      {"font size", [&] { left_label->SetFontSize(50); }, 1, 0},
      {"layout element",
       [&] { right_column->Children()[1]->GetComponent<LayoutElement>()->SetPreferredHeight(80); },
       0, 1},
      {"group setting", [&] { right_column->GetComponent<VerticalLayoutGroup>()->SetSpacing(4); },
       0, 1},
      {"child hidden", [&] { right_column->Children()[1]->SetActive(false); }, 0, 1},
      {"child added", [&] { CreateUiObject("New", left_column); }, 1, 0},
      {"child moved",
       [&] {
         RectOf(left_column->Children()[1])->SetAnchoredPosition({5, 5});
       },
       1, 0},
      {"panel resized",
       [&] {
         RectOf(right->Owner())->SetSizeDelta({420, 800});
       },
       0, 1},
      {"marked by hand",
       [&] { LayoutRebuilder::MarkLayoutForRebuild(RectOf(left_column->Children()[0])); }, 1, 0},
      // A colour changes no layout; a panel moved where no group places it
      // changes none either.
      {"colour",
       [&] {
         left_label->SetColor({1, 0, 0, 1});
       },
       0, 0},
      {"panel moved",
       [&] {
         RectOf(left->Owner())->SetAnchoredPosition({10, 0});
       },
       0, 0},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    int l = left->passes, r = right->passes;
    change.apply();
    Step();
    EXPECT_EQ(left->passes - l, change.left);
    EXPECT_EQ(right->passes - r, change.right);
    Step();
    EXPECT_EQ(left->passes - l, change.left);
  }
}

TEST_F(UiLayout, AChangeIsFollowedInTheNextFrameWithoutBeingForced) {
  auto card = Box("Card", canvas, 0, 1000, 500, 10);
  RectOf(card)->SetPivot({0, 1});
  auto v = card->AddComponent<VerticalLayoutGroup>();
  v->SetChildControlSize(true, true);
  v->SetChildForceExpand(true, false);
  card->AddComponent<ContentSizeFitter>()->SetVerticalFit(
      ContentSizeFitter::FitMode::PreferredSize);
  auto label = CreateUiObject("Text", card)->AddComponent<Label>();
  label->SetFontSize(40);
  label->SetText("short");
  Step();
  float one_line = RectOf(card)->GetRect().height;
  label->SetText("one two three four five six seven eight nine ten eleven twelve");
  Step();
  EXPECT_GT(RectOf(card)->GetRect().height, one_line * 2);
  EXPECT_FLOAT_EQ(RectOf(card)->GetRect().height, label->Layout().height);

  // A child moved by hand inside a group goes back where the group puts it.
  auto column = Column();
  auto a = Child(column, 100, 50);
  Step();
  Rect placed = WorldRect(a);
  RectOf(a)->SetAnchoredPosition({300, -300});
  Step();
  EXPECT_EQ(WorldRect(a), placed);

  // A canvas that takes a new screen size lays its tree out again.
  auto stretched = CreateUiObject("Stretched", canvas);
  RectOf(stretched)->Stretch();
  auto row = stretched->AddComponent<HorizontalLayoutGroup>();
  row->SetChildControlSize(true, true);
  row->SetChildForceExpand(true, true);
  auto cell = CreateUiObject("Cell", stretched);
  Step();
  EXPECT_FLOAT_EQ(RectOf(cell)->GetRect().width, 1080);
  // Matched to the height, a wider screen makes the canvas wider in units.
  canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
  Screen::SetSize(1620, 1920);
  Step();
  EXPECT_FLOAT_EQ(RectOf(canvas)->GetRect().width, 1620);
  EXPECT_FLOAT_EQ(RectOf(cell)->GetRect().width, 1620);
}

}  // namespace
