#include "shell/localization/vort_localization.hpp"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/assets/content_folder.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/device/system_language.hpp"

namespace shell::localization {
namespace {

using platform::core::Log;

std::shared_ptr<VortLocalization>& KeptInstance() {
  static std::shared_ptr<VortLocalization> instance;
  return instance;
}

// Assets count as loaded while someone holds them, as the installer does.
std::vector<std::weak_ptr<VortLocalization>>& LoadedAssets() {
  static std::vector<std::weak_ptr<VortLocalization>> loaded;
  return loaded;
}

}  // namespace

std::shared_ptr<VortLocalization> VortLocalization::GetInstance() {
  auto& instance = KeptInstance();
  if (!instance) {
    for (const auto& loaded : LoadedAssets()) {
      if ((instance = loaded.lock())) break;
    }
  }
  if (!instance) instance = std::make_shared<VortLocalization>();
  return instance;
}

void VortLocalization::ForgetInstance() {
  KeptInstance().reset();
}

std::shared_ptr<VortLocalization> VortLocalization::Load(const std::filesystem::path& file) {
  auto fail = [&file](const std::string& reason) {
    Log::Error("Localization: " + file.string() + ": " + reason);
    return nullptr;
  };
  std::string text;
  try {
    text = platform::core::ReadFile(file.string());
  } catch (const std::exception& e) {
    return fail(std::string("cannot read the file: ") + e.what());
  }

  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return fail("not a JSON object");
  std::string name(DEFAULT_NAME);
  int current_language = 0;
  RemoteLocalizationConfig config;
  try {
    if (json.contains("name")) json.at("name").get_to(name);
    if (json.contains("CurrentLanguage")) json.at("CurrentLanguage").get_to(current_language);
    config = json.get<RemoteLocalizationConfig>();
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }

  auto asset = std::make_shared<VortLocalization>(std::move(name));
  if (auto error = asset->_localizationSystem.UpdateLocalizations(config)) return fail(*error);
  asset->_currentLanguage = current_language;
  if (auto stored = asset->_localizationSystem.GetLocalizationObject(current_language))
    asset->_defaultLocalizationObject = std::make_shared<LocalizationObject>(*stored);
  else
    Log::Warning("Localization: " + file.string() + ": no table for the stored language " +
                 std::to_string(current_language));

  auto& loaded = LoadedAssets();
  std::erase_if(loaded, [](const auto& weak) { return weak.expired(); });
  loaded.push_back(asset);
  return asset;
}

std::shared_ptr<VortLocalization> VortLocalization::LoadFromContent() {
  return Load(platform::assets::FindContentFolder() / std::string(CONTENT_PATH));
}

VortLocalization::VortLocalization(std::string name) : _name(std::move(name)) {}

std::string VortLocalization::GetTextByPlace(std::string_view place, std::string_view id) const {
  if (_defaultLocalizationObject) {
    std::string key;
    key.reserve(place.size() + 1 + id.size());
    key.append(place).append("_").append(id);
    const auto& map = _defaultLocalizationObject->LocalizationDictionary;
    if (auto it = map.find(key); it != map.end()) return it->second;
  }
  return std::string(NOT_FOUND);
}

void VortLocalization::ChangeLanguage() {
  int next = _currentLanguage == 0 ? 1 : 0;
  auto table = _localizationSystem.GetLocalizationObject(next);
  if (!table) {
    Log::Warning("Localization: no table for language " + std::to_string(next) +
                 "; the current table stays");
    return;
  }
  _currentLanguage = next;
  _defaultLocalizationObject = std::move(table);
  OnChangeLanguage.Invoke();
}

void VortLocalization::UpdateLocalization() {
  _currentLanguage = 0;
  _defaultLocalizationObject = _localizationSystem.GetLocalizationObject(0);
}

void VortLocalization::Initialize() {
  KeptInstance() = shared_from_this();
  UpdateLocalization();
}

}  // namespace shell::localization

namespace shell::localization {

void VortLocalization::FollowLanguage(std::string_view language) {
  for (int index = 0;; ++index) {
    auto table = _localizationSystem.GetLocalizationObject(index);
    if (!table) return;
    if (platform::device::LanguageNameOfLocale(table->LocalizationKey) == language) {
      _currentLanguage = index;
      _defaultLocalizationObject = std::make_shared<LocalizationObject>(*table);
      return;
    }
  }
}

}  // namespace shell::localization
