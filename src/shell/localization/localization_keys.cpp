#include "shell/localization/localization_keys.hpp"

#include <algorithm>

namespace shell::localization {
namespace {

struct Place {
  std::string_view place;
  std::vector<std::string_view> ids;
};

const std::vector<Place>& Catalogue() {
  static const std::vector<Place> catalogue = {
      {"game_screen",
       {"description_quote_swap",
        "description_quote_replace",
        "description_quote_insert",
        "description_quote_delete",
        "description_quote_reverse",
        "description_quote_double",
        "description_quote_move",
        "description_decode_swap",
        "description_decode_replace",
        "description_decode_insert",
        "description_decode_delete",
        "description_decode_reverse",
        "description_decode_double",
        "description_decode_move",
        "level_header",
        "clue_header",
        "clue_quote_header",
        "clue_decode_header",
        "clue_decode_result",
        "level_field_header",
        "clue_description",
        "quote_description"}},
      {"win_screen",
       {"header", "clue_quote_header", "clue_decode_header", "clue_decode_result",
        "button_next_level", "button_restart"}},
      {"settings_screen",
       {"header_settings",
        "button_menu",
        "button_restart",
        "button_copy_user_id",
        "button_language",
        "button_about",
        "header_language",
        "button_language_english",
        "button_privacy_settings",
        "button_privacy_policy",
        "button_terms_of_service",
        "about_description",
        "header_privacy_settings",
        "button_ads_preferences",
        "button_delete_my_data",
        "header_ads_preferences",
        "button_ads_personalization_on",
        "button_ads_personalization_off",
        "ads_description_head",
        "ads_description_update_android",
        "ads_description_update_ios",
        "ads_description_bottom"}},
      {"lobby_screen", {"button_play", "button_continue"}},
      {"update_popup", {"header", "description", "button"}},
      {"lose_popup", {"header", "button_restart", "button_ads"}},
      {"gdpr_popup", {"header", "description", "button_terms", "button_privacy", "button_accept"}},
      {"deleted_data_popup", {"header", "description", "button_ok"}},
      {"delete_data_popup",
       {"header", "description_first", "description_second", "button_no", "button_delete"}},
      {"delete_confirm_popup", {"header", "description", "button_no", "button_yes"}},
      {"connection_lost_popup", {"header", "description", "button_continue"}},
      {"rateus_popup", {"header", "description", "button_yes", "button_no"}},
  };
  return catalogue;
}

std::string Join(std::string_view place, std::string_view id) {
  std::string key(place);
  key += "_";
  key += id;
  return key;
}

}  // namespace

const std::vector<LocalizationKeys::PlaceAndId>& LocalizationKeys::UsedByCode() {
  using K = LocalizationKeys;
  static const std::vector<PlaceAndId> keys = {
      // The level header and the clue cards of the game screen.
      {K::GameScreen, K::LevelHeader},
      {K::GameScreen, K::ClueStepHeader},
      {K::GameScreen, K::ClueStageHeader},
      {K::GameScreen, K::ClueQuoteHeader},
      {K::GameScreen, K::ClueDecodeHeader},
      {K::GameScreen, K::ClueBrainRiddleHeader},
      {K::GameScreen, K::ClueBrainMissingHeader},
      {K::GameScreen, K::ClueBrainFindHeader},
      {K::GameScreen, K::ClueBrainMaRRsHeader},
      {K::GameScreen, K::ClueBrainRiddleDesc},
      {K::GameScreen, K::ClueBrainMissingDesc},
      {K::GameScreen, K::ClueBrainFindDesc},
      {K::GameScreen, K::ClueBrainMaRRsDesc},
      {K::GameScreen, K::ClueBrainRiddleTitle},
      {K::GameScreen, K::ClueBrainMissingTitle},
      {K::GameScreen, K::ClueBrainFindTitle},
      {K::GameScreen, K::ClueBrainMaRRsTitle},
      // The win screen's title variants, result card and next-level button.
      {K::WinScreen, K::Header},
      {K::WinScreen, "header_brain"},
      {K::WinScreen, "header_rare"},
      {K::WinScreen, K::ClueQuoteHeader},
      {K::WinScreen, K::ClueDecodeHeader},
      {K::WinScreen, K::WinScreenNextLevelButton},
      // The settings screen's ads-preferences page.
      {K::SettingsScreen, K::AdsPersonalizationON},
      {K::SettingsScreen, K::AdsPersonalizationOFF},
      {K::SettingsScreen, K::AdsUpdateDescriptionAndroid},
      {K::SettingsScreen, K::AdsUpdateDescriptionIOS},
      // What the shell's screen and popup templates show beyond the catalogue.
      {"lobby_screen", "title"},
      {"lobby_screen", "tagline"},
      {K::SettingsScreen, "button_dark_mode"},
      {"lose_popup", "description"},
      {"hint_popup", "header"},
      {"hint_popup", "button_ok"},
      {"rare_level_popup", "header"},
      {"rare_level_popup", "description"},
      {"rare_level_popup", "button_yes"},
      {"rare_level_popup", "button_no"},
      {"rare_level_cancel_popup", "header"},
      {"rare_level_cancel_popup", "description"},
      {"rare_level_cancel_popup", "button_no"},
      {"rare_level_cancel_popup", "button_yes"},
      {"rare_level_skip_popup", "header"},
      {"rare_level_skip_popup", "description"},
      {"rare_level_skip_popup", "button_yes"},
      {"rare_level_skip_popup", "button_no"},
  };
  return keys;
}

const std::vector<std::string>& LocalizationKeys::AllId() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const auto& place : Catalogue())
      for (auto id : place.ids) out.push_back(Join(place.place, id));
    return out;
  }();
  return keys;
}

const std::vector<std::string>& LocalizationKeys::PlaceKeys() {
  static const std::vector<std::string> places = [] {
    std::vector<std::string> out;
    for (const auto& place : Catalogue()) out.emplace_back(place.place);
    return out;
  }();
  return places;
}

const std::vector<std::string>& LocalizationKeys::ConcretePlaces() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    for (const auto& place : Catalogue())
      for (auto id : place.ids)
        if (std::find(out.begin(), out.end(), id) == out.end()) out.emplace_back(id);
    return out;
  }();
  return ids;
}

void LocalizationKeys::UpdateKeys(const std::string& placeID) {
  _currenPlaceId = placeID;
  ConcreteKeys.clear();
}

const std::vector<std::string>& LocalizationKeys::GetConcreteKeys() {
  ConcreteKeys.clear();
  const auto& all = AllId();
  for (const auto& id : ConcretePlaces())
    if (std::find(all.begin(), all.end(), Join(_currenPlaceId, id)) != all.end())
      ConcreteKeys.push_back(id);
  return ConcreteKeys;
}

}  // namespace shell::localization
