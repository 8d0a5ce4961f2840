// The clue card, the clue panel with its three cards and the win screen's card.

#include "game_screen/widgets/clues_info_setter.hpp"
#include "game_screen/widgets/template_parts.hpp"
#include "game_screen/widgets/widget_templates.hpp"
#include "platform/ui/canvas_group.hpp"

namespace game_screen::widgets {

using namespace parts;
using platform::core::GameObject;
using platform::ui::FontStyle;
using platform::ui::HorizontalAlignment;
using platform::ui::VerticalAlignment;

namespace {

constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 600;
constexpr float kPictureSize = 420;
constexpr float kPad = 40;
constexpr float kTextTop = 80;
constexpr float kTextHeight = 440;
constexpr float kPictureTop = 96;
constexpr float kBesidePicture = kPad + kPictureSize + 30;
constexpr float kTitleHeight = 64;
constexpr float kTitleGap = 12;

}  // namespace

void ClueCardLayout::LateUpdate() {
  if (!textColumn || !textColumn->IsAlive()) return;
  bool wide = !(frame && frame->IsAlive() && frame->ActiveSelf());
  float left = wide ? kPad : kBesidePicture;
  textColumn->SetAnchoredPosition({left, textColumn->AnchoredPosition().y});
  textColumn->SetSizeDelta({kCardWidth - kPad - left, textColumn->SizeDelta().y});
  if (!description || !description->IsAlive()) return;
  bool titled = title && title->IsAlive() && title->Owner() && title->Owner()->ActiveSelf();
  // The title heads the column; the description takes the rest, its lines centred in it.
  float titleRoom = titled ? kTitleHeight + kTitleGap : 0;
  if (auto rect = description->GetRectTransform()) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, -titleRoom});
    rect->SetAnchoredPosition({0, -titleRoom / 2});
  }
  // A new text starts again at full size, then takes steps down while it overflows.
  if (description->Text() != fitted_ || wide != wide_) {
    fitted_ = description->Text();
    wide_ = wide;
    description->SetFontSize(descriptionSize);
  }
  float room = kTextHeight - titleRoom;
  while (description->PreferredHeight() > room && description->FontSize() > smallestSize)
    description->SetFontSize(description->FontSize() - 2);
}

std::shared_ptr<ClueView> BuildClueCard(const std::shared_ptr<GameObject>& parent,
                                        const WidgetSprites& sprites) {
  auto card = Node("ClueView", parent);
  Centre(card, 540, kCardHeight / 2, kCardWidth, kCardHeight);
  auto listener = card->AddComponent<DarkModeListener>();
  auto view = card->AddComponent<ClueView>();
  view->darkModeListener = listener;

  auto background = AddSlicedImage(card, nullptr, {1, 1, 1, 1});
  ThemeSprite(*listener, background, sprites, "card");

  auto highlight = Node("Highlighter", card);
  Stretch(highlight, -12);
  view->highlighter = highlight->AddComponent<platform::ui::CanvasGroup>();
  view->highlighter->SetAlpha(0);
  ThemeColor(*listener, AddSlicedImage(highlight, sprites.Get("glow"), {1, 1, 1, 1}),
             Role(&look::Palette::success));

  auto headerLeft = Node("HeaderLeft", card);
  TopLeft(headerLeft, kPad, 22, 460, 52);
  view->headerLeft = AddLabel(headerLeft, "", look::kClueHeaderSize, FontStyle::Normal,
                              HorizontalAlignment::Left, VerticalAlignment::Middle, {});
  ThemeText(*listener, view->headerLeft, Role(&look::Palette::muted));
  auto headerRight = Node("HeaderRight", card);
  TopLeft(headerRight, kCardWidth - kPad - 460, 22, 460, 52);
  view->headerRight = AddLabel(headerRight, "", look::kClueHeaderSize, FontStyle::Normal,
                               HorizontalAlignment::Right, VerticalAlignment::Middle, {});
  ThemeText(*listener, view->headerRight, Role(&look::Palette::muted));

  auto frame = Node("PictureFrame", card, false);
  TopLeft(frame, kPad, kPictureTop, kPictureSize, kPictureSize);
  auto visible = Node("PictureVisible", frame, false);
  Stretch(visible);
  view->pictureVisible = AddImage(visible, nullptr, {1, 1, 1, 1});
  view->pictureVisibleOpacityGroup = visible->AddComponent<platform::ui::CanvasGroup>();
  auto hidden = Node("PictureHidden", frame, false);
  Stretch(hidden);
  view->pictureHidden = AddImage(hidden, nullptr, {1, 1, 1, 1});
  view->pictureHiddenOpacityGroup = hidden->AddComponent<platform::ui::CanvasGroup>();
  view->pictureHiddenOpacityGroup->SetAlpha(0);

  auto column = Node("Texts", card);
  TopLeft(column, kPad, kTextTop, kCardWidth - 2 * kPad, kTextHeight);
  auto title = Node("Title", column);
  Band(title, 0, kTitleHeight);
  view->title = AddLabel(title, "", look::kClueTextSize, FontStyle::Bold,
                         HorizontalAlignment::Center, VerticalAlignment::Middle, {});
  ThemeText(*listener, view->title, Role(&look::Palette::ink));
  auto description = Node("Description", column);
  Stretch(description);
  view->description = AddLabel(description, "", look::kClueTextSize, FontStyle::Normal,
                               HorizontalAlignment::Center, VerticalAlignment::Middle, {});
  ThemeText(*listener, view->description, Role(&look::Palette::ink));

  auto author = Node("Author", card);
  TopLeft(author, kPad, kCardHeight - 76, kCardWidth - 2 * kPad, 52);
  view->author = AddLabel(author, "", look::kAuthorSize, FontStyle::Italic,
                          HorizontalAlignment::Right, VerticalAlignment::Middle, {});
  ThemeText(*listener, view->author, Role(&look::Palette::muted));

  auto layout = card->AddComponent<ClueCardLayout>();
  layout->frame = frame;
  layout->textColumn = platform::ui::RectOf(column);
  layout->title = view->title;
  layout->description = view->description;
  layout->descriptionSize = look::kClueTextSize;
  return view;
}

platform::assets::Template ClueViewTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template("ClueView",
                                    [sprites](const std::shared_ptr<GameObject>& parent) {
                                      return BuildClueCard(parent, *sprites)->Owner();
                                    });
}

platform::assets::Template CluePanelTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template("CluesInfoSetter",
                                    [sprites](const std::shared_ptr<GameObject>& parent) {
                                      auto panel = Node("CluesInfoSetter", parent);
                                      Band(panel, 220, kCardHeight);
                                      auto setter = panel->AddComponent<CluesInfoSetter>();
                                      // The cards leave across the panel's left edge, twice as far
                                      // as it lies from them.
                                      auto left = Node("LeftPoint", panel);
                                      auto leftRect = platform::ui::RectOf(left);
                                      leftRect->SetAnchors({0, 0.5f}, {0, 0.5f});
                                      leftRect->SetSizeDelta({0, 0});
                                      setter->initClueView = BuildClueCard(panel, *sprites);
                                      setter->initClueView->Owner()->SetName("InitClueView");
                                      setter->firstClueView = BuildClueCard(panel, *sprites);
                                      setter->firstClueView->Owner()->SetName("FirstClueView");
                                      setter->secondClueView = BuildClueCard(panel, *sprites);
                                      setter->secondClueView->Owner()->SetName("SecondClueView");
                                      setter->leftPointForClueView = left;
                                      return panel;
                                    });
}

platform::assets::Template WinClueCardTemplate(std::shared_ptr<const WidgetSprites> sprites) {
  return platform::assets::Template("WinScreenClue",
                                    [sprites](const std::shared_ptr<GameObject>& parent) {
                                      auto root = Node("WinScreenClue", parent);
                                      Band(root, 660, kCardHeight);
                                      auto setter = root->AddComponent<WinScreenClueInfoSetter>();
                                      setter->clueView = BuildClueCard(root, *sprites);
                                      return root;
                                    });
}

}  // namespace game_screen::widgets
