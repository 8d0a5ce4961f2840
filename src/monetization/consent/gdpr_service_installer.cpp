#include "monetization/consent/gdpr_service_installer.hpp"

namespace monetization::consent {

GdprServiceInstaller GdprServiceInstaller::FromContent(
    std::shared_ptr<const platform::assets::Template> popup_template) {
  auto settings = GdprService::Settings::Load(GdprService::Settings::DefaultFile())
                      .value_or(GdprService::Settings{});
  settings.SetGdprPopUpTemplate(std::move(popup_template));
  auto popup =
      GdprPopUp::Settings::Load(GdprPopUp::Settings::DefaultFile()).value_or(GdprPopUp::Settings{});
  return GdprServiceInstaller(std::move(settings), std::move(popup));
}

void GdprServiceInstaller::InstallBindings(platform::di::Container& container) {
  container.BindInstance(std::make_shared<GdprPopUp::Settings>(_gdpr_popup_settings));
  container.BindInstance(std::make_shared<GdprService::Settings>(_gdpr_settings))
      .WhenInjectedInto<GdprService>();
  container.BindInterfacesTo<GdprService>().AsSingle();
  container.Bind<GdprPopUp::Factory>().AsSingle();
}

}  // namespace monetization::consent
