#pragma once
// The templates of the game screen's widgets, built in code in place of editor templates and
// registered in the asset catalogue under their GUIDs. Each lays its widget out in its band of
// the 1080x1920 game screen (see the look) and lists its colours and sprites with a theme
// switcher. The keyboard's template lives with the keyboard.

#include <memory>

#include "game_screen/widgets/clue_view.hpp"
#include "game_screen/widgets/widget_sprites.hpp"
#include "platform/assets/asset_catalog.hpp"
#include "platform/assets/asset_types.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets {

inline constexpr const char* kClueViewTemplateGuid = "fe3977b4ff2a4b0db1a834a73e848b91";
inline constexpr const char* kCluePanelTemplateGuid = "fe3c3dc17b26455fb03adbfabe6cba13";
inline constexpr const char* kWinClueCardTemplateGuid = "49686fec602b4fe0b03d3e59a47dac99";
inline constexpr const char* kWordsListTemplateGuid = "9a3455bff67a43d582794ee976275d0a";
inline constexpr const char* kAnswerPanelTemplateGuid = "35f3c767a6f34e9b968d8a6b826cc5b0";
inline constexpr const char* kLevelHeaderTemplateGuid = "ec30371b93624551bd98da9135696834";
inline constexpr const char* kEntryBlockerTemplateGuid = "81786909bd7d46f4ace1fb8321c18512";
inline constexpr const char* kButtonSimpleTemplateGuid = "2dbf38256f944e4ca3ccf05aee8c0535";
inline constexpr const char* kAdditionRootTemplateGuid = "46059f1c313e400dadb28747746a9e90";
inline constexpr const char* kBoosterTemplateGuid = "c8488325201d4166a355a402f8906164";

// Rows of the solved-words pool: the longest shipped level has 14 play steps, and its list
// holds the start word and every answer up to the last, one row each.
inline constexpr int kWordsPoolSize = 16;

// Keeps a clue card's texts beside its picture when one shows, across the card otherwise, and
// shrinks the description's type until the text fits its place.
class ClueCardLayout : public platform::core::Component {
 public:
  std::shared_ptr<platform::core::GameObject> frame;
  std::shared_ptr<platform::ui::RectTransform> textColumn;
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<platform::ui::Label> description;
  float descriptionSize = 48;
  // The look's floor for clue text: a long text shrinks to fit, but never below this.
  float smallestSize = 36;

  void LateUpdate() override;

 private:
  std::string fitted_;
  bool wide_ = true;
};

// Keeps an object shown exactly while another one is: the booster's badge behind its count.
class ShownWith : public platform::core::Component {
 public:
  std::shared_ptr<platform::core::GameObject> follower;
  std::shared_ptr<platform::core::GameObject> leader;

  void LateUpdate() override;
};

platform::assets::Template ClueViewTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template CluePanelTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template WinClueCardTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template WordsListTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template AnswerPanelTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template LevelHeaderTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template EntryBlockerTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template ButtonSimpleTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template AdditionRootTemplate(std::shared_ptr<const WidgetSprites> sprites);
platform::assets::Template BoosterTemplate(std::shared_ptr<const WidgetSprites> sprites);

// One clue card under the parent, centred at its top-left-measured point.
std::shared_ptr<ClueView> BuildClueCard(const std::shared_ptr<platform::core::GameObject>& parent,
                                        const WidgetSprites& sprites);

// Registers every widget template above under its GUID.
void RegisterWidgetTemplates(platform::assets::AssetCatalog& catalog,
                             const std::shared_ptr<const WidgetSprites>& sprites);

}  // namespace game_screen::widgets
