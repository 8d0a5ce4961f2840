#include "foundation/ui_extensions/geometry_extensions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace foundation::ui_extensions {

using platform::core::Vector2;
using platform::core::Vector3;

namespace {
int RoundHalfEven(float value) {
  return static_cast<int>(std::nearbyint(value));
}
}  // namespace

platform::ui::Rect UiRectExtensions::GetWorldRect(const platform::ui::RectTransform& rect) {
  auto corners = rect.GetWorldCorners();
  return platform::ui::Rect::MinMax(corners[0], corners[2]);
}

RectInt UiRectExtensions::GetScreenRect(const platform::ui::RectTransform& rect,
                                        const std::shared_ptr<platform::ui::Camera>& camera) {
  auto world = GetWorldRect(rect);
  Vector2 min = WorldToScreenPoint(camera, {world.x, world.y, 0});
  Vector2 max = WorldToScreenPoint(camera, {world.XMax(), world.YMax(), 0});
  return RoundToInt(platform::ui::Rect::MinMax(min, max));
}

RectInt RoundToInt(const platform::ui::Rect& rect) {
  return {RoundHalfEven(rect.x), RoundHalfEven(rect.y), RoundHalfEven(rect.width),
          RoundHalfEven(rect.height)};
}

RectInt Intersection(const RectInt& a, const RectInt& b) {
  RectInt out;
  out.x = std::max(a.x, b.x);
  out.y = std::max(a.y, b.y);
  out.width = std::min(a.x + a.width, b.x + b.width) - out.x;
  out.height = std::min(a.y + a.height, b.y + b.height) - out.y;
  return out;
}

Vector2Int Abs(Vector2Int v) {
  return {std::abs(v.x), std::abs(v.y)};
}
Vector3Int Abs(Vector3Int v) {
  return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
Vector2 Abs(Vector2 v) {
  return {std::fabs(v.x), std::fabs(v.y)};
}
Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vector2 ToFloat(Vector2Int v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
Vector3 ToFloat(Vector3Int v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
Vector3 ToVector3(Vector2 v) {
  return {v.x, v.y, 0};
}
Vector3Int ToVector3(Vector2Int v) {
  return {v.x, v.y, 0};
}
Vector2 ToVector2(Vector3 v) {
  return {v.x, v.y};
}
Vector2Int ToVector2(Vector3Int v) {
  return {v.x, v.y};
}
Vector3 WithZ(Vector3 v, float z) {
  return {v.x, v.y, z};
}
Vector3Int WithZ(Vector3Int v, int z) {
  return {v.x, v.y, z};
}

Vector2 WorldToScreenPoint(const std::shared_ptr<platform::ui::Camera>&, Vector3 world) {
  return {world.x, world.y};
}

}  // namespace foundation::ui_extensions
