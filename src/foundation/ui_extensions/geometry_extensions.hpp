#pragma once
// Small extensions on UI rectangles, integer rectangles, vectors, colours and
// cameras. The UI's world space is screen pixels with the origin at the
// bottom-left, so projecting a world point through the UI camera leaves it
// where it is.

#include <memory>

#include "platform/core/math.hpp"
#include "platform/ui/camera.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/rect_transform.hpp"

namespace foundation::ui_extensions {

struct Vector2Int {
  int x = 0, y = 0;
  friend bool operator==(Vector2Int, Vector2Int) = default;
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  friend bool operator==(Vector3Int, Vector3Int) = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const RectInt&, const RectInt&) = default;
};

class UiRectExtensions {
 public:
  // The world rectangle spanned by the first and third world corners.
  static platform::ui::Rect GetWorldRect(const platform::ui::RectTransform& rect);
  // The world rectangle in screen points, rounded to whole pixels.
  static RectInt GetScreenRect(const platform::ui::RectTransform& rect,
                               const std::shared_ptr<platform::ui::Camera>& camera);
};

class ColorExtensions {
 public:
  static platform::core::Color WithAlpha(platform::core::Color color, float alpha) {
    color.a = alpha;
    return color;
  }
};

// Each of x, y, width and height to the nearest integer, halves to even.
RectInt RoundToInt(const platform::ui::Rect& rect);
// The overlap of two rectangles; width and height are negative when they do
// not overlap.
RectInt Intersection(const RectInt& a, const RectInt& b);

Vector2Int Abs(Vector2Int v);
Vector3Int Abs(Vector3Int v);
platform::core::Vector2 Abs(platform::core::Vector2 v);
platform::core::Vector3 Abs(platform::core::Vector3 v);
platform::core::Vector2 ToFloat(Vector2Int v);
platform::core::Vector3 ToFloat(Vector3Int v);
// Adds z = 0.
platform::core::Vector3 ToVector3(platform::core::Vector2 v);
Vector3Int ToVector3(Vector2Int v);
// Drops z.
platform::core::Vector2 ToVector2(platform::core::Vector3 v);
Vector2Int ToVector2(Vector3Int v);
platform::core::Vector3 WithZ(platform::core::Vector3 v, float z);
Vector3Int WithZ(Vector3Int v, int z);
// A world point as a screen point of the camera.
platform::core::Vector2 WorldToScreenPoint(const std::shared_ptr<platform::ui::Camera>& camera,
                                           platform::core::Vector3 world);

}  // namespace foundation::ui_extensions
