#include "monetization/consent/gdpr_service.hpp"

#include <cctype>
#include <stdexcept>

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

Task<GdprService::RegionAnswer> GdprService::QueryRegion(std::string url) {
  auto failed = [](std::string why) { return RegionAnswer{false, std::move(why)}; };
  // A missing or unreadable settings file leaves the address empty; the
  // request would fail to be built and take the whole check with it.
  if (url.empty()) co_return failed("the consent-region address is empty");
  if (!platform::core::IsWebAddress(url))
    co_return failed("the consent-region address is not an http or https address");
  std::string answer;
  try {
    auto request = foundation::web_request::CustomWebRequest::Request()->SendGetAsync(
        kQueryTimeoutSeconds, kQueryTries, std::move(url));
    answer = co_await request;
  } catch (const std::invalid_argument&) {
    // Its message quotes the address, which is a setting and stays out of the
    // log.
    co_return failed("the consent-region address cannot be parsed");
  } catch (const std::exception& error) {
    co_return failed(std::string("the consent-region query could not be sent (") + error.what() +
                     ")");
  }
  if (answer.empty()) co_return failed("the consent-region query answered nothing");
  if (auto needed = ParseRegionAnswer(answer)) co_return RegionAnswer{*needed, {}};
  // A failed request answers one of the failure texts, which have no marker.
  if (answer == foundation::web_request::CustomWebRequestErrors::TIMEOUT ||
      answer == foundation::web_request::CustomWebRequestErrors::CANCELLED)
    co_return failed("the consent-region query failed (" + answer + ")");
  co_return failed("the consent-region answer has no region flag");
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
    auto query = QueryRegion(std::move(url));
    RegionAnswer region = co_await query;
    if (!region.failure.empty()) {
      // Settled for this run, nothing stored, so the next start asks the
      // endpoint again.
      Log::Warning("Consent check: " + region.failure +
                   "; consent is settled for this run without asking");
      self->_is_inited = true;
    } else if (!region.consent_needed) {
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
