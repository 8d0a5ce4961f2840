#pragma once
// GdprPopUp: the consent popup's component. Its accept button raises
// OnAccepted; its two page buttons open the privacy policy and the terms of
// service in the browser and leave the popup open. The popup is made from its
// template through GdprPopUp::Factory, at the root of the scene and outside
// the UI service, so that it can stand before anything else is up.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/factories/simple_component_factory.hpp"
#include "platform/core/disposable.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/di/container.hpp"
#include "platform/ui/button.hpp"

namespace monetization::consent {

class GdprPopUp : public platform::core::Component, public platform::di::IInjectable {
 public:
  // The addresses of the two pages; the settings screen opens them too.
  class Settings {
   public:
    static constexpr const char* FILE_NAME = "gdpr_popup.json";

    Settings() = default;
    Settings(std::string privacy_policy_url, std::string terms_of_service_url)
        : _privacy_policy_url(std::move(privacy_policy_url)),
          _terms_of_service_url(std::move(terms_of_service_url)) {}

    // {"privacy_policy_url": ..., "terms_of_service_url": ...}, read by the
    // settings helper's rule; none when the text or file holds no object.
    static std::optional<Settings> Parse(std::string_view text);
    static std::optional<Settings> Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();

    const std::string& PrivacyPolicyURL() const { return _privacy_policy_url; }
    const std::string& TermsOfServiceURL() const { return _terms_of_service_url; }

   private:
    std::string _privacy_policy_url;
    std::string _terms_of_service_url;
  };

  // From (template, parent) to the made object, inside a new child container
  // so that the popup receives its settings.
  class Factory : public foundation::factories::SimpleComponentFactory {
   public:
    using SimpleComponentFactory::Create;
    using SimpleComponentFactory::SimpleComponentFactory;
    static std::shared_ptr<Factory> Create(platform::di::Resolver& resolver) {
      return std::make_shared<Factory>(resolver.GetContainer().shared_from_this());
    }
  };

  // Raised when the accept button is pressed.
  platform::core::Event<> OnAccepted;

  // Set by the template.
  std::shared_ptr<platform::ui::Button> _acceptButton;
  std::shared_ptr<platform::ui::Button> _termsOFServiceButton;
  std::shared_ptr<platform::ui::Button> _privacyPolicyButton;

  void Inject(platform::di::Resolver& resolver) override;
  void Constructor(std::shared_ptr<const Settings> settings);

  // Attaches the three buttons' handlers; OnDisable detaches them again.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenPage(const std::string& url) const;

  std::shared_ptr<const Settings> _settings;
  std::vector<platform::core::DisposablePtr> handlers_;
};

}  // namespace monetization::consent
