#include "platform/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/rich_text.hpp"

namespace platform::ui {
namespace {

// Draws the field's caret; it sits on a child of the text label that covers
// the label exactly, so both share one local space. It asks for a frame each
// time the blink shows or hides the caret.
class CaretGraphic : public Graphic {
 public:
  explicit CaretGraphic(std::weak_ptr<InputField> field) : field_(std::move(field)) {
    SetRaycastTarget(false);
  }
  void Populate(MeshSink& sink, const Rect&) const override {
    auto field = field_.lock();
    if (!field || !field->IsAlive() || !field->CaretVisibleNow()) return;
    sink.AddQuad(RectCorners(field->CaretLocalRect()), Multiply(field->CaretColor(), Tint()));
  }
  void Update() override {
    auto field = field_.lock();
    bool shown = field && field->IsAlive() && field->CaretVisibleNow();
    if (shown == shown_) return;
    shown_ = shown;
    SetVerticesDirty();
  }

 private:
  std::weak_ptr<InputField> field_;
  bool shown_ = false;
};

}  // namespace

int InputField::TextLength() const {
  return Utf8Length(text_);
}

void InputField::SetText(std::string text) {
  bool changed = text != text_;
  SetTextWithoutNotify(std::move(text));
  if (!changed) return;
  auto keep = shared_from_this();
  std::string copy = text_;
  on_value_changed_.Invoke(copy);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = std::move(text);
  if (auto label = label_.lock()) label->SetText(text_);
  SetStringPosition(string_position_);
}

void InputField::SetTextComponent(const std::shared_ptr<Label>& label) {
  label_ = label;
  if (label) label->SetText(text_);
  if (focused_) EnsureCaret();
}

void InputField::SetStringPosition(int position) {
  int clamped = std::clamp(position, 0, TextLength());
  if (clamped == string_position_) return;
  RestartBlink();
  string_position_ = clamped;
  detail::MarkVisual();
}

void InputField::SetCaretWidth(int width) {
  width = std::max(width, 1);
  if (width == caret_width_) return;
  caret_width_ = width;
  detail::MarkVisual();
}

void InputField::RestartBlink() {
  if (auto* engine = core::Engine::TryCurrent()) blink_start_ = engine->UnscaledTime();
}

void InputField::ActivateInputField() {
  if (!IsActiveAndEnabled()) return;
  focused_ = true;
  RestartBlink();
  EnsureCaret();
  detail::MarkVisual();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  detail::MarkVisual();
}

bool InputField::CaretVisibleNow() const {
  if (!focused_ || !IsActiveAndEnabled()) return false;
  if (caret_blink_rate_ <= 0) return true;
  double period = 1.0 / caret_blink_rate_;
  double since = core::Engine::Current().UnscaledTime() - blink_start_;
  return std::fmod(std::max(since, 0.0), period) < period * 0.5;
}

Rect InputField::CaretLocalRect() const {
  auto label = label_.lock();
  if (!label) return {};
  const auto& layout = label->Layout();
  int index = CharacterIndexForSource(layout, string_position_);
  Vector2 bottom_left = CaretPosition(layout, index);
  float width = static_cast<float>(caret_width_);
  return {bottom_left.x - width * 0.5f, bottom_left.y, width, layout.ascent - layout.descent};
}

void InputField::EnsureCaret() {
  auto label = label_.lock();
  if (!label) return;
  auto label_object = label->Owner();
  if (!label_object) return;
  if (auto existing = caret_object_.lock();
      existing && existing->IsAlive() && existing->Parent() == label_object)
    return;
  auto caret = CreateUiObject("Caret", label_object);
  auto rect = caret->GetComponent<RectTransform>();
  rect->Stretch();
  if (auto label_rect = label->GetRectTransform()) rect->SetPivot(label_rect->Pivot());
  caret->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  caret->AddComponent<CaretGraphic>(std::static_pointer_cast<InputField>(shared_from_this()));
  caret_object_ = caret;
}

void InputField::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  Select();
  ActivateInputField();
  auto label = label_.lock();
  auto label_rect = label ? label->GetRectTransform() : nullptr;
  if (!label_rect) return;
  const auto& layout = label->Layout();
  int index = ui::CharacterIndexAt(layout, label_rect->InverseTransformPoint(data.position));
  SetStringPosition(SourceIndexForCharacter(layout, index, TextLength()));
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  auto keep = shared_from_this();
  on_selected_.Invoke();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnDestroy() {
  if (auto caret = caret_object_.lock()) core::GameObject::Destroy(caret);
}

}  // namespace platform::ui
