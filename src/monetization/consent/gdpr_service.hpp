#pragma once
// GdprService: decides at start-up whether the player must accept the privacy
// terms, from two stored flags, the force switch of its settings and the
// consent-region endpoint's answer; shows the consent popup when needed and
// completes InitAsync once consent is settled. The outcome is stored in the
// preferences and read by nothing else.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "monetization/consent/gdpr_pop_up.hpp"
#include "monetization/consent/i_gdpr_service.hpp"
#include "platform/assets/asset_types.hpp"
#include "platform/di/container.hpp"

namespace monetization::consent {

class GdprService final : public IGdprService, public std::enable_shared_from_this<GdprService> {
 public:
  class Settings {
   public:
    static constexpr const char* FILE_NAME = "gdpr_service.json";

    Settings() = default;
    Settings(bool force_show_gdpr, std::string eu_query_url,
             std::shared_ptr<const platform::assets::Template> popup_template)
        : _force_show_gdpr(force_show_gdpr),
          eu_query_url_(std::move(eu_query_url)),
          gdpr_pop_up_template_(std::move(popup_template)) {}

    // {"force_show_gdpr": bool, "eu_query_url": text}, read by the settings
    // helper's rule; none when the text or file holds no object. The popup
    // template is not part of the file.
    static std::optional<Settings> Parse(std::string_view text);
    static std::optional<Settings> Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();

    bool ForceShowGdpr() const { return _force_show_gdpr; }
    // The consent-region endpoint.
    const std::string& EuQueryUrl() const { return eu_query_url_; }
    const std::shared_ptr<const platform::assets::Template>& GdprPopUpTemplate() const {
      return gdpr_pop_up_template_;
    }
    void SetGdprPopUpTemplate(std::shared_ptr<const platform::assets::Template> popup_template) {
      gdpr_pop_up_template_ = std::move(popup_template);
    }

   private:
    bool _force_show_gdpr = false;
    std::string eu_query_url_;
    std::shared_ptr<const platform::assets::Template> gdpr_pop_up_template_;
  };

  static constexpr const char* IS_GDPR_ACCEPTED_KEY = "IS_GDPR_ACCEPTED_KEY";
  static constexpr const char* IS_GDPR_SHOWN_KEY = "IS_GDPR_SHOWN_KEY";
  // What precedes the region flag in the endpoint's answer.
  static constexpr std::string_view PREFIX = "is_request_in_eea_or_unknown\":";
  static constexpr int kQueryTimeoutSeconds = 6;
  static constexpr int kQueryTries = 2;

  using Interfaces = platform::di::Interfaces<IGdprService>;

  static std::shared_ptr<GdprService> Create(platform::di::Resolver& resolver);

  // The container's injection.
  void Constructor(std::shared_ptr<GdprPopUp::Factory> factory,
                   std::shared_ptr<const Settings> settings);

  platform::task::Task<void> InitAsync() override;
  // Settles consent for this run; nothing in the game calls it.
  void CompleteLoading() { _is_inited = true; }

  // The stored flags: the int 1 under their key is true, anything else false.
  static bool IsGdprAccepted();
  static void SetIsGdprAccepted(bool value);
  static bool IsGdprShown();
  static void SetIsGdprShown(bool value);

  bool IsInited() const { return _is_inited; }
  // The popup on screen, if any.
  const std::shared_ptr<GdprPopUp>& PopUpInstance() const { return _gdpr_pop_up_instance; }

 private:
  static platform::task::Task<void> Run(std::shared_ptr<GdprService> self);

  // What the consent-region query said: whether the popup is needed, or, when
  // the query failed in any way, what went wrong.
  struct RegionAnswer {
    bool consent_needed = false;
    std::string failure;
  };
  // Never fails: a bad address, a request that cannot be sent, no answer and
  // an answer without the marker are each a failure of the answer.
  static platform::task::Task<RegionAnswer> QueryRegion(std::string url);
  // The answer's region flag after the marker: true when consent is needed
  // (any value but false), none when there is no marker.
  static std::optional<bool> ParseRegionAnswer(std::string_view answer);
  void ShowGdprPopup();
  void OnGdprPopupAccepted();

  std::shared_ptr<GdprPopUp::Factory> _gdpr_popup_factory;
  std::shared_ptr<const Settings> _settings;
  std::shared_ptr<GdprPopUp> _gdpr_pop_up_instance;
  platform::core::DisposablePtr accepted_subscription_;
  bool _is_inited = false;
};

}  // namespace monetization::consent
