#include "game_screen/widgets/words_container.hpp"

#include "game_screen/widgets/tweens.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/tween/tween.hpp"

namespace game_screen::widgets {

namespace {

void EraseAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}

bool Live(const std::shared_ptr<platform::core::Component>& component) {
  return component && component->IsAlive();
}

}  // namespace

std::string Word::Text() const {
  return Live(textWord) ? textWord->Text() : std::string();
}

bool Word::IsBusy() const {
  auto owner = Owner();
  return owner && owner->IsAlive() && owner->ActiveSelf() && !IsBlankText(Text());
}

float Word::Height() const {
  return Live(rect) ? rect->GetRect().height : 0.0f;
}

void Word::ShowFromAlpha(bool toGroupAlpha) {
  auto owner = Owner();
  if (!owner) return;
  owner->SetActive(true);
  if (!Live(opacityGroup)) return;
  float target = toGroupAlpha ? opacityGroup->Alpha() : 1.0f;
  platform::tween::KillTweensOf(opacityGroup.get());
  opacityGroup->SetAlpha(0);
  FadeGroup(opacityGroup, target, 1.0)->SetLink(owner);
}

void Word::SetHighlight(bool value) {
  if (!Live(highlighter)) return;
  platform::tween::KillTweensOf(highlighter.get());
  if (!value) {
    highlighter->SetAlpha(0);
    return;
  }
  FadeGroup(highlighter, 1.0f, 0.15)->SetLink(highlighter->Owner());
}

void Word::SetCounter(int value) {
  if (Live(textCounter)) textCounter->SetText(std::to_string(value));
}

void Word::Clear() {
  SetBold(false);
  SetCheckmark(false);
  SetHighlight(false);
  SetText("");
  if (Live(textCounter)) textCounter->SetText("");
}

void Word::SetAlpha(float value) {
  if (Live(opacityGroup)) opacityGroup->SetAlpha(value);
}

void Word::SetText(const std::string& text) {
  if (Live(textWord)) textWord->SetText(text);
}

void Word::SetBold(bool value) {
  if (Live(textWord))
    textWord->SetFontStyle(value ? platform::ui::FontStyle::Bold : platform::ui::FontStyle::Normal);
}

void Word::SetCheckmark(bool active) {
  if (checkmark && checkmark->IsAlive()) checkmark->SetActive(active);
}

float WordsContainer::Height() const {
  return Live(rect) ? rect->GetRect().height : 0.0f;
}

std::shared_ptr<Word> WordsContainer::AddWord(const std::string& wordText, int wordLength,
                                              bool checkmark) {
  ResetColorAndBoldForAllWords();
  std::shared_ptr<Word> row;
  for (const auto& word : words) {
    if (Live(word) && !word->IsBusy()) {
      row = word;
      break;
    }
  }
  if (!row) {
    platform::core::Log::Warning("The solved-words list has no free row left for the word " +
                                 wordText);
    return nullptr;
  }
  if (auto owner = row->Owner()) owner->SetActive(true);
  row->SetText(wordText);
  row->SetCounter(wordLength);
  row->SetBold(true);
  row->SetCheckmark(checkmark);
  FadeByAge(*row);
  return row;
}

void WordsContainer::FadeByAge(const Word& filled) {
  // A container or a row of no height would leave the count of visible rows without meaning;
  // at least one row stays visible.
  float rowHeight = std::max(1.0f, filled.Height());
  float visibleRows = std::max(1.0f, std::floor(Height() / rowHeight));
  int newest = -1;
  for (int i = static_cast<int>(words.size()) - 1; i >= 0; --i) {
    const auto& word = words[static_cast<size_t>(i)];
    if (!Live(word)) continue;
    if (!word->IsBusy()) {
      word->SetAlpha(0);
      continue;
    }
    if (newest < 0) {
      newest = i;
      word->SetAlpha(1);
      continue;
    }
    float alpha = 1.0f - static_cast<float>(newest - i) / visibleRows;
    word->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
  }
}

void WordsContainer::ShowWordsFromAlpha() {
  for (const auto& word : words)
    if (Live(word) && word->IsBusy()) word->ShowFromAlpha(true);
}

void WordsContainer::ClearAllWords() {
  for (const auto& word : words) {
    if (!Live(word)) continue;
    word->Clear();
    if (auto owner = word->Owner()) owner->SetActive(false);
  }
}

void WordsContainer::ResetHighlightForAllWords() {
  for (const auto& word : words)
    if (Live(word)) word->SetHighlight(false);
}

void WordsContainer::ResetColorAndBoldForAllWords() {
  for (const auto& word : words) {
    if (!Live(word)) continue;
    std::string text = AsciiUpper(word->Text());
    EraseAll(text, "<COLOR=#1C73FFFF>");
    EraseAll(text, "</COLOR>");
    word->SetText(text);
    word->SetBold(false);
  }
}

}  // namespace game_screen::widgets
