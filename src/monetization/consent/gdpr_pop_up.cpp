#include "monetization/consent/gdpr_pop_up.hpp"

#include "foundation/settings/settings_file.hpp"
#include "platform/core/engine.hpp"

namespace monetization::consent {

namespace {

constexpr const char* kPopUpSettingsType = "GdprPopUp.Settings";

GdprPopUp::Settings PopUpSettingsFrom(const nlohmann::json& json) {
  foundation::settings::SettingsFields fields(json, kPopUpSettingsType);
  std::string privacy;
  std::string terms;
  fields.Read("privacy_policy_url", privacy);
  fields.Read("terms_of_service_url", terms);
  return GdprPopUp::Settings(std::move(privacy), std::move(terms));
}

}  // namespace

std::optional<GdprPopUp::Settings> GdprPopUp::Settings::Parse(std::string_view text) {
  auto json = foundation::settings::ParseSettingsObject(text);
  if (!json) return std::nullopt;
  return PopUpSettingsFrom(*json);
}

std::optional<GdprPopUp::Settings> GdprPopUp::Settings::Load(const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kPopUpSettingsType);
  if (!json) return std::nullopt;
  return PopUpSettingsFrom(*json);
}

std::filesystem::path GdprPopUp::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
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
    handlers_.push_back(_acceptButton->OnClick().Subscribe([weak] {
      if (auto self = weak.lock()) self->OnAccepted.Invoke();
    }));
  if (_privacyPolicyButton)
    handlers_.push_back(_privacyPolicyButton->OnClick().Subscribe([weak] {
      if (auto self = weak.lock(); self && self->_settings)
        self->OpenPage(self->_settings->PrivacyPolicyURL());
    }));
  if (_termsOFServiceButton)
    handlers_.push_back(_termsOFServiceButton->OnClick().Subscribe([weak] {
      if (auto self = weak.lock(); self && self->_settings)
        self->OpenPage(self->_settings->TermsOfServiceURL());
    }));
}

void GdprPopUp::OnDisable() {
  for (auto& handler : handlers_) handler->Dispose();
  handlers_.clear();
}

void GdprPopUp::OpenPage(const std::string& url) const {
  platform::core::Application::OpenURL(url);
}

}  // namespace monetization::consent
