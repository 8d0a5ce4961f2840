#include "monetization/consent/gdpr_service.hpp"

#include <cctype>

#include "foundation/settings/settings_file.hpp"
#include "foundation/web_request/custom_web_request.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/task/awaiters.hpp"

namespace monetization::consent {

using platform::core::Log;
using platform::prefs::PlayerPrefs;
using platform::task::Task;

namespace {

constexpr const char* kServiceSettingsType = "GdprService.Settings";

GdprService::Settings ServiceSettingsFrom(const nlohmann::json& json) {
  foundation::settings::SettingsFields fields(json, kServiceSettingsType);
  bool force = false;
  std::string url;
  fields.Read("force_show_gdpr", force);
  fields.Read("eu_query_url", url);
  return GdprService::Settings(force, std::move(url), nullptr);
}

}  // namespace

std::optional<GdprService::Settings> GdprService::Settings::Parse(std::string_view text) {
  auto json = foundation::settings::ParseSettingsObject(text);
  if (!json) return std::nullopt;
  return ServiceSettingsFrom(*json);
}

std::optional<GdprService::Settings> GdprService::Settings::Load(
    const std::filesystem::path& file) {
  auto json = foundation::settings::ReadSettingsObject(file, kServiceSettingsType);
  if (!json) return std::nullopt;
  return ServiceSettingsFrom(*json);
}

std::filesystem::path GdprService::Settings::DefaultFile() {
  return foundation::settings::SettingsFile(FILE_NAME);
}

std::shared_ptr<GdprService> GdprService::Create(platform::di::Resolver& resolver) {
  auto service = std::make_shared<GdprService>();
  service->Constructor(resolver.Resolve<GdprPopUp::Factory>(), resolver.Resolve<Settings>());
  return service;
}

void GdprService::Constructor(std::shared_ptr<GdprPopUp::Factory> factory,
                              std::shared_ptr<const Settings> settings) {
  _gdpr_popup_factory = std::move(factory);
  _settings = std::move(settings);
}

bool GdprService::IsGdprAccepted() {
  return PlayerPrefs::GetInt(IS_GDPR_ACCEPTED_KEY, 0) == 1;
}
void GdprService::SetIsGdprAccepted(bool value) {
  PlayerPrefs::SetInt(IS_GDPR_ACCEPTED_KEY, value ? 1 : 0);
}
bool GdprService::IsGdprShown() {
  return PlayerPrefs::GetInt(IS_GDPR_SHOWN_KEY, 0) == 1;
}
void GdprService::SetIsGdprShown(bool value) {
  PlayerPrefs::SetInt(IS_GDPR_SHOWN_KEY, value ? 1 : 0);
}

Task<void> GdprService::InitAsync() {
  return Run(shared_from_this());
}

std::optional<bool> GdprService::ParseRegionAnswer(std::string_view answer) {
  auto at = answer.find(PREFIX);
  if (at == std::string_view::npos) return std::nullopt;
  auto rest = answer.substr(at + PREFIX.size());
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
    rest.remove_prefix(1);
  return !rest.starts_with("false");
}

Task<void> GdprService::Run(std::shared_ptr<GdprService> self) {
  bool force = self->_settings && self->_settings->ForceShowGdpr();
  if (IsGdprAccepted() && IsGdprShown() && !force) {
    self->_is_inited = true;
  } else if (force) {
    self->ShowGdprPopup();
  } else if (platform::core::Application::Info().internet_reachability !=
             platform::core::NetworkReachability::NotReachable) {
    std::string url = self->_settings ? self->_settings->EuQueryUrl() : std::string();
    auto request = foundation::web_request::CustomWebRequest::Request()->SendGetAsync(
        kQueryTimeoutSeconds, kQueryTries, url);
    std::string answer = co_await request;
    if (answer.empty()) {
      self->_is_inited = true;
    } else if (auto needed = ParseRegionAnswer(answer); !needed) {
      // No marker, which a failure text never has: settled for this run,
      // nothing stored, so the next start asks the endpoint again.
      self->_is_inited = true;
    } else if (!*needed) {
      SetIsGdprAccepted(true);
      self->_is_inited = true;
    } else {
      self->ShowGdprPopup();
    }
  } else if (IsGdprShown()) {
    self->_is_inited = true;
  } else {
    self->ShowGdprPopup();
  }
  auto settled = platform::task::WaitUntil([self] { return self->_is_inited; });
  co_await settled;
}

void GdprService::ShowGdprPopup() {
  // Without a popup the player could never answer and start-up would wait for ever: consent is
  // settled for this run, and nothing is stored, so the next start asks again.
  if (!_settings || !_settings->GdprPopUpTemplate() || !_gdpr_popup_factory) {
    Log::Error("The consent popup has no template; consent is settled without asking");
    _is_inited = true;
    return;
  }
  auto object = _gdpr_popup_factory->Create(*_settings->GdprPopUpTemplate(), nullptr);
  _gdpr_pop_up_instance = object ? object->GetComponentInChildren<GdprPopUp>(true) : nullptr;
  if (!_gdpr_pop_up_instance) {
    Log::Error(
        "The consent popup's template carries no GdprPopUp; consent is settled without "
        "asking");
    if (object) platform::core::GameObject::Destroy(object);
    _is_inited = true;
    return;
  }
  // Stored in the frame the popup is made, before anything of it is drawn.
  SetIsGdprShown(true);
  std::weak_ptr<GdprService> weak = weak_from_this();
  accepted_subscription_ = _gdpr_pop_up_instance->OnAccepted.Subscribe([weak] {
    if (auto self = weak.lock()) self->OnGdprPopupAccepted();
  });
}

void GdprService::OnGdprPopupAccepted() {
  if (accepted_subscription_) accepted_subscription_->Dispose();
  accepted_subscription_.reset();
  if (_gdpr_pop_up_instance) {
    platform::core::GameObject::Destroy(_gdpr_pop_up_instance->Owner());
    _gdpr_pop_up_instance.reset();
  }
  SetIsGdprAccepted(true);
  _is_inited = true;
}

}  // namespace monetization::consent
