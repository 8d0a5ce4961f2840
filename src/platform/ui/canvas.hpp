#pragma once
// The UI root: a Canvas covers the screen, its CanvasScaler sizes it from a
// reference resolution, and a GraphicRaycaster makes its graphics reachable by
// the pointer. Root canvases draw in sort order (then creation order); a
// canvas under another canvas is drawn as part of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/ui/ui_behaviour.hpp"

namespace platform::ui {

class Canvas : public UiBehaviour {
 public:
  int SortOrder() const { return sort_order_; }
  void SetSortOrder(int order) {
    if (order == sort_order_) return;
    sort_order_ = order;
    detail::MarkHit();
  }
  // Screen pixels per UI unit.
  float ScaleFactor() const { return scale_factor_; }
  // True when no enabled canvas sits above it.
  bool IsRootCanvas() const;
  uint64_t RegistrationOrder() const { return registration_; }

  // Fits a root canvas's rectangle to the screen; the layout phase does this
  // every frame. A screen with no area leaves it as it was.
  void Refresh();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sort_order_ = 0;
  float scale_factor_ = 1;
  uint64_t registration_ = 0;
};

class CanvasScaler : public core::Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode Mode() const { return mode_; }
  void SetMode(ScaleMode mode) { mode_ = mode; }
  // The factor of the constant mode.
  float ConstantScaleFactor() const { return constant_factor_; }
  void SetConstantScaleFactor(float factor) { constant_factor_ = factor; }
  Vector2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 resolution) { reference_ = resolution; }
  // 0 follows the width, 1 the height, values between blend them.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  // Screen pixels per unit on a screen of that size; nothing when the screen
  // or the reference resolution has no area.
  std::optional<float> ScaleFor(int width, int height) const;

  void OnEnable() override;

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  float constant_factor_ = 1;
  Vector2 reference_{1080, 1920};
  float match_ = 0;
};

// Marks a canvas whose graphics the event system hit-tests.
class GraphicRaycaster : public core::Component {};

// A new root canvas object: RectTransform, Canvas, CanvasScaler (portrait
// reference 1080x1920) and GraphicRaycaster.
std::shared_ptr<core::GameObject> CreateCanvas(
    std::string name, const std::shared_ptr<core::GameObject>& parent = nullptr);

}  // namespace platform::ui
