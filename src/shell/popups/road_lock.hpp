#pragma once
// RoadLock: a screen's buttons start roads (an ad, analytics, a level start, a
// hide) that run on after the press. While one of a screen's roads is under
// way its buttons are ignored, so a second press cannot start the same level
// twice or act on a screen that the first road is about to close.

namespace shell::popups {

class RoadLock {
 public:
  // Frees the lock when the road that took it ends, however it ends.
  class Release {
   public:
    explicit Release(RoadLock& lock) : lock_(&lock) {}
    ~Release() { lock_->busy_ = false; }
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;

   private:
    RoadLock* lock_;
  };

  // Takes the lock for a new road; false while another road holds it.
  bool TryTake() {
    if (busy_) return false;
    busy_ = true;
    return true;
  }
  bool Busy() const { return busy_; }

 private:
  bool busy_ = false;
};

}  // namespace shell::popups
