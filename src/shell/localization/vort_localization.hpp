#pragma once
// The localization asset: one text table per language and the one that is
// active. Screens look texts up by place and id through GetInstance(); labels
// use LocalizedText. Main thread only.
//
// The asset file ("localization/localization.json" in the content folder)
// holds the asset's name, its stored CurrentLanguage and the text export:
//   {"name": "Localization", "CurrentLanguage": 0,
//    "data": {"texts": [{"locale": "en", "texts": [{"textId": "...", "text": "..."}]}]}}
// Until the first ChangeLanguage the active table is the asset's stored one: a
// copy of the table at the stored CurrentLanguage.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event.hpp"
#include "shell/localization/localization_system.hpp"

namespace shell::localization {

class VortLocalization : public std::enable_shared_from_this<VortLocalization> {
 public:
  static constexpr std::string_view NOT_FOUND = "not found!!";
  static constexpr std::string_view CONTENT_PATH = "localization/localization.json";
  static constexpr std::string_view DEFAULT_NAME = "Localization";

  // Raised after the language changed; handlers run in subscription order.
  static inline platform::core::Event<> OnChangeLanguage;

  // The kept instance; else the first loaded asset still alive; else a new,
  // empty asset named "Localization" in which every lookup is "not found!!".
  // The choice is kept for the run.
  static std::shared_ptr<VortLocalization> GetInstance();
  // Reads an asset file and counts it as loaded. Null, with an error logged,
  // when the file cannot be read, is not such an asset, or repeats a text id
  // within a locale.
  static std::shared_ptr<VortLocalization> Load(const std::filesystem::path& file);
  // The game's asset from the content folder.
  static std::shared_ptr<VortLocalization> LoadFromContent();
  // Forgets the kept instance, so the next GetInstance looks again.
  static void ForgetInstance();

  explicit VortLocalization(std::string name = std::string(DEFAULT_NAME));

  // The text under place + "_" + id in the active table, or "not found!!".
  std::string GetTextByPlace(std::string_view place, std::string_view id) const;
  // Switches between tables 0 and 1 and raises OnChangeLanguage. When the
  // other table is missing, the current table stays, with a warning, and
  // nothing is raised.
  void ChangeLanguage();
  // Back to table 0.
  void UpdateLocalization();
  // Makes this the instance, at table 0.
  void Initialize();
  // Makes the first table whose locale is of the language (as the system
  // names it: "Russian") the active one and its index CurrentLanguage, as if
  // the asset had been stored so; nothing is raised. Without such a table the
  // stored one stays.
  void FollowLanguage(std::string_view language);

  int CurrentLanguage() const { return _currentLanguage; }
  const std::string& Name() const { return _name; }
  const LocalizationSystem& System() const { return _localizationSystem; }
  // The active table; null when there is none.
  const LocalizationObject* ActiveTable() const { return _defaultLocalizationObject.get(); }

 private:
  std::string _name;
  int _currentLanguage = 0;
  LocalizationSystem _localizationSystem;
  std::shared_ptr<const LocalizationObject> _defaultLocalizationObject;
};

}  // namespace shell::localization
