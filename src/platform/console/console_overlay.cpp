// The debug console overlay: building its UI root, opening and closing on F12,
// the action buttons, and the variable rows with their steps and typed edits.

#include "platform/console/console_overlay.hpp"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/ui/ui.hpp"

namespace platform::console {
namespace {

using core::GameObject;
using ui::Color;

// The look's dark palette: popup card, main and muted ink, accent, dimmer.
constexpr Color kCard{0x23 / 255.f, 0x29 / 255.f, 0x38 / 255.f, 1};
constexpr Color kInk{0xE8 / 255.f, 0xEA / 255.f, 0xF0 / 255.f, 1};
constexpr Color kMutedInk{0x9A / 255.f, 0xA3 / 255.f, 0xB2 / 255.f, 1};
constexpr Color kAccent{0x4C / 255.f, 0x8D / 255.f, 0xFF / 255.f, 1};
constexpr Color kField{0x14 / 255.f, 0x17 / 255.f, 0x1F / 255.f, 1};
constexpr Color kDimmer{0, 0, 0, 0.7f};

constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 1800;
constexpr float kMargin = 30;
constexpr float kRowHeight = 100;
constexpr float kGap = 20;
constexpr float kTitleHeight = 110;

// A box in its parent, placed by its top-left corner from the parent's
// top-left.
std::shared_ptr<GameObject> TopLeftBox(const std::string& name,
                                       const std::shared_ptr<GameObject>& parent, float x,
                                       float top, float width, float height) {
  auto object = ui::CreateUiObject(name, parent);
  auto rect = ui::RectOf(object);
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  rect->SetAnchoredPosition({x, -top});
  rect->SetSizeDelta({width, height});
  return object;
}

std::shared_ptr<ui::Label> AddText(const std::shared_ptr<GameObject>& parent,
                                   const std::string& text, float size, Color color,
                                   ui::FontStyle style = ui::FontStyle::Normal) {
  auto object = ui::CreateUiObject("Text", parent);
  ui::RectOf(object)->Stretch();
  auto label = object->AddComponent<ui::Label>();
  label->SetRichText(false);
  label->SetText(text);
  label->SetFontSize(size);
  label->SetFontStyle(style);
  label->SetColor(color);
  label->SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
  label->SetRaycastTarget(false);
  return label;
}

std::shared_ptr<ui::Button> AddButton(const std::shared_ptr<GameObject>& object,
                                      const std::string& text, Color color) {
  auto background = object->AddComponent<ui::Image>();
  background->SetColor(color);
  auto button = object->AddComponent<ui::Button>();
  button->SetTargetGraphic(background);
  ui::ColorBlock tints;
  tints.highlighted = {0.85f, 0.85f, 0.85f, 1};
  tints.pressed = {0.6f, 0.6f, 0.6f, 1};
  button->SetColors(tints);
  AddText(object, text, 40, kInk, ui::FontStyle::Bold);
  return button;
}

bool IsDigit(std::string_view key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}

// The key's digit for the number row and the keypad ("Keypad 7").
std::string_view DigitOf(std::string_view key) {
  constexpr std::string_view kKeypad = "Keypad ";
  if (key.starts_with(kKeypad)) key.remove_prefix(kKeypad.size());
  return IsDigit(key) ? key : std::string_view{};
}

}  // namespace

std::shared_ptr<ConsoleOverlay> ConsoleOverlay::Create(std::shared_ptr<DebugConsole> console) {
  auto canvas = ui::CreateCanvas("DebugConsole");
  canvas->GetComponent<ui::Canvas>()->SetSortOrder(kSortOrder);
  GameObject::DontDestroyOnLoad(canvas);
  auto overlay = canvas->AddComponent<ConsoleOverlay>();
  overlay->Build(console ? std::move(console) : DebugConsole::Shared());
  return overlay;
}

void ConsoleOverlay::Build(std::shared_ptr<DebugConsole> console) {
  console_ = std::move(console);
  auto canvas = Owner();
  canvas_ = canvas;

  auto panel = ui::CreateUiObject("Panel", canvas, /*active=*/false);
  ui::RectOf(panel)->Stretch();
  panel_ = panel;
  // The dimmer is a raycast target over the whole screen: it takes every
  // touch that misses the console's own buttons.
  auto dimmer = ui::CreateUiObject("Dimmer", panel);
  ui::RectOf(dimmer)->Stretch();
  dimmer->AddComponent<ui::Image>()->SetColor(kDimmer);

  auto card = ui::CreateUiObject("Card", panel);
  ui::RectOf(card)->Place({0.5f, 0.5f}, {kCardWidth, kCardHeight});
  card->AddComponent<ui::Image>()->SetColor(kCard);
  auto title = TopLeftBox("Title", card, kMargin, 0, kCardWidth - 2 * kMargin, kTitleHeight);
  AddText(title, "Debug console", 52, kInk, ui::FontStyle::Bold);

  auto list = TopLeftBox("List", card, kMargin, kTitleHeight, kCardWidth - 2 * kMargin,
                         kCardHeight - kTitleHeight - kMargin);
  list_ = list;

  std::weak_ptr<ConsoleOverlay> weak = std::static_pointer_cast<ConsoleOverlay>(shared_from_this());
  console_changed_ = console_->OnChanged().Subscribe([weak] {
    if (auto self = weak.lock()) {
      self->dirty_ = true;
      if (self->IsOpen()) self->Rebuild();
    }
  });
}

bool ConsoleOverlay::IsOpen() const {
  auto panel = panel_.lock();
  return panel && panel->ActiveSelf();
}

void ConsoleOverlay::Open() {
  auto panel = panel_.lock();
  if (!panel || panel->ActiveSelf()) return;
  if (dirty_) Rebuild();
  panel->SetActive(true);
}

void ConsoleOverlay::Close() {
  auto panel = panel_.lock();
  if (!panel || !panel->ActiveSelf()) return;
  DropEdits();
  panel->SetActive(false);
}

bool ConsoleOverlay::HandleKey(std::string_view key) {
  if (key == kToggleKey) {
    Toggle();
    return true;
  }
  if (!IsOpen()) return false;
  if (key == "Escape") {
    Close();
    return true;
  }
  VariableRow* row = Editing();
  if (!row) return false;
  auto field = row->field.lock();
  std::string text = field->Text();
  if (auto digit = DigitOf(key); !digit.empty()) {
    text += digit;
  } else if ((key == "-" || key == "Keypad -") && text.empty()) {
    text.assign(1, '-');
  } else if (key == "Backspace") {
    if (!text.empty()) text.pop_back();
  } else if (key == "Return" || key == "Keypad Enter") {
    Commit(*row);
    return true;
  } else {
    return false;
  }
  field->SetText(text);
  field->SetStringPosition(field->TextLength());
  return true;
}

std::shared_ptr<GameObject> ConsoleOverlay::ActionButton(const std::string& label) const {
  for (const auto& [name, button] : buttons_)
    if (name == label) return button.lock();
  return nullptr;
}

std::shared_ptr<ui::InputField> ConsoleOverlay::VariableField(const std::string& name) const {
  for (const auto& row : rows_)
    if (row.variable->Name() == name) return row.field.lock();
  return nullptr;
}

void ConsoleOverlay::Update() {
  if (!IsOpen()) return;
  // A number left without Return goes back to the variable's value.
  for (auto& row : rows_) {
    auto field = row.field.lock();
    if (!field || field->IsFocused()) continue;
    std::string shown = std::to_string(row.variable->Value());
    if (field->Text() != shown) field->SetTextWithoutNotify(shown);
  }
}

void ConsoleOverlay::OnDestroy() {
  if (console_changed_) console_changed_->Dispose();
  for (auto& row : rows_)
    if (row.shown) row.shown->Dispose();
}

void ConsoleOverlay::Rebuild() {
  dirty_ = false;
  auto list = list_.lock();
  if (!list) return;
  for (auto& row : rows_)
    if (row.shown) row.shown->Dispose();
  rows_.clear();
  buttons_.clear();
  auto children = list->Children();
  for (const auto& child : children) GameObject::Destroy(child);

  // Actions in two columns, in registration order row by row.
  const float width = (kCardWidth - 2 * kMargin - kGap) / 2;
  const auto& actions = console_->Actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    float x = (i % 2) * (width + kGap);
    float top = (i / 2) * (kRowHeight + kGap);
    auto object = TopLeftBox(actions[i].label, list, x, top, width, kRowHeight);
    auto button = AddButton(object, actions[i].label, kAccent);
    std::weak_ptr<DebugConsole> console = console_;
    std::string label = actions[i].label;
    button->OnClick().Subscribe([console, label] {
      if (auto c = console.lock()) c->Run(label);
    });
    buttons_.emplace_back(label, object);
  }
  float top = ((actions.size() + 1) / 2) * (kRowHeight + kGap) + kGap;
  for (const auto& variable : console_->Variables()) {
    AddVariableRow(variable, top);
    top += kRowHeight + kGap;
  }
}

void ConsoleOverlay::AddVariableRow(const std::shared_ptr<IntVariable>& variable, float top) {
  auto list = list_.lock();
  const float full = kCardWidth - 2 * kMargin;
  const float name_width = full - 3 * kRowHeight - 240 - 3 * kGap;
  auto row_object = TopLeftBox(variable->Name(), list, 0, top, full, kRowHeight);
  auto name = TopLeftBox("Name", row_object, 0, 0, name_width, kRowHeight);
  AddText(name, variable->Name(), 40, kMutedInk)
      ->SetAlignment(ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle);

  std::weak_ptr<ConsoleOverlay> weak = std::static_pointer_cast<ConsoleOverlay>(shared_from_this());
  std::weak_ptr<IntVariable> weak_variable = variable;
  auto stepper = [&](const char* text, float x, int delta) {
    auto object = TopLeftBox(text, row_object, x, 0, kRowHeight, kRowHeight);
    AddButton(object, text, kAccent)->OnClick().Subscribe([weak, weak_variable, delta] {
      auto self = weak.lock();
      auto v = weak_variable.lock();
      if (self && v) self->Step(v, delta);
    });
  };
  float x = name_width + kGap;
  stepper("-", x, -1);
  x += kRowHeight + kGap;

  auto field_object = TopLeftBox("Value", row_object, x, 0, 240 + kRowHeight, kRowHeight);
  field_object->AddComponent<ui::Image>()->SetColor(kField);
  auto field = field_object->AddComponent<ui::InputField>();
  auto text = AddText(field_object, "", 44, kInk, ui::FontStyle::Bold);
  field->SetTextComponent(text);
  field->SetCaretColor(kInk);
  field->SetTextWithoutNotify(std::to_string(variable->Value()));
  x += 240 + kRowHeight + kGap;
  stepper("+", x, +1);

  VariableRow row{variable, field, nullptr};
  std::weak_ptr<ui::InputField> weak_field = field;
  row.shown = variable->OnShownValueChanged().Subscribe([weak_field](int value) {
    if (auto f = weak_field.lock()) f->SetTextWithoutNotify(std::to_string(value));
  });
  rows_.push_back(std::move(row));
}

void ConsoleOverlay::Step(const std::shared_ptr<IntVariable>& variable, int delta) {
  DropEdits();
  int value = variable->Value();
  if (delta > 0 && value == std::numeric_limits<int>::max()) return;
  if (delta < 0 && value == std::numeric_limits<int>::min()) return;
  variable->SetValue(value + delta);
}

ConsoleOverlay::VariableRow* ConsoleOverlay::Editing() {
  for (auto& row : rows_)
    if (auto field = row.field.lock(); field && field->IsFocused()) return &row;
  return nullptr;
}

void ConsoleOverlay::Commit(VariableRow& row) {
  auto field = row.field.lock();
  const std::string& text = field->Text();
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number that does not parse or does not fit leaves the variable as it was.
  if (error == std::errc() && end == text.data() + text.size()) row.variable->SetValue(value);
  field->SetTextWithoutNotify(std::to_string(row.variable->Value()));
  field->DeactivateInputField();
  if (auto events = ui::EventSystem::Current()) events->SetSelectedGameObject(nullptr);
}

void ConsoleOverlay::DropEdits() {
  for (auto& row : rows_) {
    auto field = row.field.lock();
    if (!field) continue;
    field->SetTextWithoutNotify(std::to_string(row.variable->Value()));
    if (field->IsFocused()) {
      field->DeactivateInputField();
      if (auto events = ui::EventSystem::Current()) events->SetSelectedGameObject(nullptr);
    }
  }
}

}  // namespace platform::console
