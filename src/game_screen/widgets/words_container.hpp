#pragma once
// The solved-words list above the answer field: a fixed pool of rows laid out by the template,
// filled in pool order, the newest row fully opaque and older rows fading by their age so that
// only as many rows as fit the container stay visible.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/label.hpp"
#include "platform/ui/rect_transform.hpp"

namespace game_screen::widgets {

class Word : public platform::core::Component {
 public:
  // Set by the template; the highlighter may be absent.
  std::shared_ptr<platform::ui::RectTransform> rect;
  std::shared_ptr<platform::ui::CanvasGroup> opacityGroup;
  std::shared_ptr<platform::ui::CanvasGroup> highlighter;
  std::shared_ptr<platform::ui::Label> textCounter;
  std::shared_ptr<platform::ui::Label> textWord;
  std::shared_ptr<platform::core::GameObject> checkmark;

  std::string Text() const;
  // Active and holding a word that is not blank.
  bool IsBusy() const;
  float Height() const;

  // Activates the row and fades it in over 1 s from 0 to its opacity now (toGroupAlpha) or 1.
  void ShowFromAlpha(bool toGroupAlpha);
  // Off at once, or on over 0.15 s; either stops a highlight fade under way.
  void SetHighlight(bool value);
  void SetCounter(int value);
  // Normal style, no checkmark, no highlight, no texts.
  void Clear();
  void SetAlpha(float value);
  void SetText(const std::string& text);
  void SetBold(bool value);
  void SetCheckmark(bool active);
};

class WordsContainer : public platform::core::Component {
 public:
  // Set by the template: the container's rectangle and the pool, in list order.
  std::shared_ptr<platform::ui::RectTransform> rect;
  std::vector<std::shared_ptr<Word>> words;

  float Height() const;

  // Fills the first free row, bold, and fades the rows by age; none, with a warning, when every
  // row is taken.
  std::shared_ptr<Word> AddWord(const std::string& wordText, int wordLength, bool checkmark);
  void ShowWordsFromAlpha();
  void ClearAllWords();
  void ResetHighlightForAllWords();
  // Strips the tutorial's colour tags from every row (its text stays upper case) and sets the
  // rows' style back to normal.
  void ResetColorAndBoldForAllWords();

 private:
  void FadeByAge(const Word& filled);
};

}  // namespace game_screen::widgets
