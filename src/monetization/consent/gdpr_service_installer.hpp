#pragma once
// The consent module's installer: the popup's settings for any consumer, the
// service's settings for the service alone, the service under its interfaces
// as one instance, and the popup factory.

#include <memory>

#include "foundation/installers/module_installer.hpp"
#include "monetization/consent/gdpr_pop_up.hpp"
#include "monetization/consent/gdpr_service.hpp"

namespace monetization::consent {

class GdprServiceInstaller final : public foundation::installers::ModuleInstaller {
 public:
  GdprServiceInstaller(GdprService::Settings gdpr_settings, GdprPopUp::Settings gdpr_popup_settings)
      : _gdpr_settings(std::move(gdpr_settings)),
        _gdpr_popup_settings(std::move(gdpr_popup_settings)) {}
  // Both settings from the content folder (empty ones when a file fails), with
  // the given popup template.
  static GdprServiceInstaller FromContent(
      std::shared_ptr<const platform::assets::Template> popup_template);

  void InstallBindings(platform::di::Container& container) override;
  bool IsInstallOnAppContext() const override { return true; }
  int Order() const override { return 1; }

 private:
  GdprService::Settings _gdpr_settings;
  GdprPopUp::Settings _gdpr_popup_settings;
};

}  // namespace monetization::consent
