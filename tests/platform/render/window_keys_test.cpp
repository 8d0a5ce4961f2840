// The window's keys: SDL's key events become the engine's key events of the frame, downs and ups
// in the order typed, each with the modifier keys held, without the system's repeats of a held
// key, and gone once the frame has run; a press of the mouse's button holds the rest of the
// queue for the next frame without reordering it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/window.hpp"

namespace {
using namespace platform;
using core::KeyEvent;

class RenderWindowKeys : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    render::WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    window = render::Window::Open(options, &error);
    ASSERT_NE(window, nullptr) << error;
    // Whatever the window said about itself on opening is not a key.
    window->PumpEvents(engine);
    engine.StepFrame();
  }
  void TearDown() override { window.reset(); }

  static void Push(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat ? 1 : 0;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  static void PushButton(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 10;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // The frame's key events as "name+/-:modifiers".
  std::vector<std::string> Keys() {
    std::vector<std::string> out;
    for (const auto& key : engine.KeyEvents())
      out.push_back(key.key + (key.down ? "+" : "-") + ":" + std::to_string(key.modifiers));
    return out;
  }

  core::Engine engine;
  std::unique_ptr<render::Window> window;
};

TEST_F(RenderWindowKeys, KeysTypedWithinOneFrameAllArriveInOrderWithoutRepeats) {
  Push(SDLK_w, true, KMOD_LSHIFT);
  Push(SDLK_w, true, KMOD_LSHIFT, /*repeat=*/true);
  Push(SDLK_a, true, KMOD_CAPS);
  Push(SDLK_w, false);
  Push(SDLK_BACKSPACE, true);
  Push(SDLK_BACKSPACE, true, KMOD_NONE, /*repeat=*/true);
  Push(SDLK_BACKSPACE, true, KMOD_NONE, /*repeat=*/true);
  Push(SDLK_a, false);
  Push(SDLK_BACKSPACE, false);
  Push(SDLK_z, true, KMOD_RCTRL);
  Push(SDLK_q, true, KMOD_MODE);
  Push(SDLK_x, true, KMOD_LALT | KMOD_LGUI);
  Push(SDLK_RETURN, true);
  Push(SDLK_KP_ENTER, true);
  window->PumpEvents(engine);
  const unsigned shift = KeyEvent::kShift, ctrl = KeyEvent::kCtrl, alt = KeyEvent::kAlt,
                 gui = KeyEvent::kGui;
  auto with = [](const char* key, unsigned modifiers) {
    return std::string(key) + ":" + std::to_string(modifiers);
  };
  EXPECT_EQ(Keys(), (std::vector<std::string>{
                        with("W+", shift), with("A+", 0), with("W-", 0), with("Backspace+", 0),
                        with("A-", 0), with("Backspace-", 0), with("Z+", ctrl), with("Q+", alt),
                        with("X+", alt | gui), with("Return+", 0), with("Keypad Enter+", 0)}));
  // The frame reads them; the next frame starts with none.
  engine.StepFrame();
  EXPECT_TRUE(engine.KeyEvents().empty());
  window->PumpEvents(engine);
  EXPECT_TRUE(engine.KeyEvents().empty());
}

TEST_F(RenderWindowKeys, AButtonPressHoldsTheKeysAfterItForTheNextFrame) {
  Push(SDLK_b, true);
  PushButton(true);
  Push(SDLK_c, true);
  Push(SDLK_b, false);
  window->PumpEvents(engine);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"B+:0"}));
  EXPECT_TRUE(engine.Pointer().primary_down);
  engine.StepFrame();
  window->PumpEvents(engine);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"C+:0", "B-:0"}));
  engine.StepFrame();
}

}  // namespace
