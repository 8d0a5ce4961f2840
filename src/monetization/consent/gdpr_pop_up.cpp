#include "monetization/consent/gdpr_pop_up.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/content_folder.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace monetization::consent {

using platform::core::Log;

std::optional<GdprPopUp::Settings> GdprPopUp::Settings::Parse(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto field = [&json](const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return Settings(field("privacy_policy_url"), field("terms_of_service_url"));
}

std::optional<GdprPopUp::Settings> GdprPopUp::Settings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Consent popup settings not found: " + file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto settings = Parse(text.str());
  if (!settings) Log::Warning("Consent popup settings do not parse: " + file.string());
  return settings;
}

std::filesystem::path GdprPopUp::Settings::DefaultFile() {
  return platform::core::SettingsFile(FILE_NAME);
}

void GdprPopUp::Inject(platform::di::Resolver& resolver) {
  Constructor(resolver.Resolve<Settings>());
}

void GdprPopUp::Constructor(std::shared_ptr<const Settings> settings) {
  _settings = std::move(settings);
}

void GdprPopUp::OnEnable() {
  std::weak_ptr<GdprPopUp> weak = std::static_pointer_cast<GdprPopUp>(shared_from_this());
  if (_acceptButton)
    _handlers.push_back(_acceptButton->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->OnAccepted.Invoke();
    }));
  if (_privacyPolicyButton)
    _handlers.push_back(_privacyPolicyButton->OnClick().Subscribe([weak] {
      if (auto self = weak.lock(); self && self->_settings)
        self->OpenPage(self->_settings->PrivacyPolicyURL());
    }));
  if (_termsOFServiceButton)
    _handlers.push_back(_termsOFServiceButton->OnClick().Subscribe([weak] {
      if (auto self = weak.lock(); self && self->_settings)
        self->OpenPage(self->_settings->TermsOfServiceURL());
    }));
}

void GdprPopUp::OnDisable() {
  for (auto& handler : _handlers) handler->Dispose();
  _handlers.clear();
}

void GdprPopUp::OpenPage(const std::string& url) const {
  platform::core::Application::OpenURL(url);
}

}  // namespace monetization::consent
