#include "foundation/snapshot/camera_snapshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/file_io.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sdl_renderer.hpp"

namespace foundation::snapshot {

using platform::core::Log;

namespace {

std::shared_ptr<ISnapshotRenderer>& SnapshotRenderer() {
  static std::shared_ptr<ISnapshotRenderer> renderer;
  return renderer;
}

// An SDL stream that grows a byte buffer, so that the PNG is made in memory
// and reaches the disk in one atomic write.
struct GrowingBuffer {
  std::string bytes;
  size_t position = 0;
};

Sint64 BufferSize(SDL_RWops* stream) {
  return static_cast<Sint64>(
      static_cast<GrowingBuffer*>(stream->hidden.unknown.data1)->bytes.size());
}

Sint64 BufferSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  auto* buffer = static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(buffer->position)
                                        : static_cast<Sint64>(buffer->bytes.size());
  Sint64 target = base + offset;
  if (target < 0) return -1;
  buffer->position = static_cast<size_t>(target);
  return target;
}

size_t BufferRead(SDL_RWops* stream, void* out, size_t size, size_t count) {
  auto* buffer = static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
  if (size == 0 || buffer->position >= buffer->bytes.size()) return 0;
  size_t whole = std::min(count, (buffer->bytes.size() - buffer->position) / size);
  std::memcpy(out, buffer->bytes.data() + buffer->position, whole * size);
  buffer->position += whole * size;
  return whole;
}

size_t BufferWrite(SDL_RWops* stream, const void* in, size_t size, size_t count) {
  auto* buffer = static_cast<GrowingBuffer*>(stream->hidden.unknown.data1);
  size_t bytes = size * count;
  if (buffer->bytes.size() < buffer->position + bytes)
    buffer->bytes.resize(buffer->position + bytes);
  std::memcpy(buffer->bytes.data() + buffer->position, in, bytes);
  buffer->position += bytes;
  return count;
}

int BufferClose(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

// The picture as PNG bytes; empty when SDL_image cannot encode it.
std::string EncodePng(const platform::render::Screenshot& frame) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(frame.Rgba().data()), frame.Width(), frame.Height(), 32,
      frame.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  GrowingBuffer buffer;
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) {
    SDL_FreeSurface(surface);
    return {};
  }
  stream->size = BufferSize;
  stream->seek = BufferSeek;
  stream->read = BufferRead;
  stream->write = BufferWrite;
  stream->close = BufferClose;
  stream->hidden.unknown.data1 = &buffer;
  bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
  SDL_FreeSurface(surface);
  return ok ? std::move(buffer.bytes) : std::string();
}

void WriteSnapshotFile(const platform::render::Screenshot& frame) {
  std::string png = EncodePng(frame);
  if (png.empty()) {
    Log::Error(std::string("The snapshot could not be encoded: ") + SDL_GetError());
    return;
  }
  try {
    auto file = CameraExtensions::SnapshotFile();
    std::filesystem::create_directories(file.parent_path());
    platform::core::WriteFileAtomic(file, png);
  } catch (const std::exception& error) {
    Log::Error(std::string("The snapshot could not be written: ") + error.what());
  }
}

}  // namespace

platform::render::Screenshot SdlSnapshotRenderer::RenderFrame() {
  auto renderer = renderer_.lock();
  return renderer ? renderer->Capture() : platform::render::Screenshot();
}

void CameraExtensions::UseSnapshotRenderer(std::shared_ptr<ISnapshotRenderer> renderer) {
  SnapshotRenderer() = std::move(renderer);
}

std::filesystem::path CameraExtensions::SnapshotFile() {
  return std::filesystem::path(platform::core::Application::persistentDataPath()) /
         kSnapshotFileName;
}

std::shared_ptr<platform::ui::Sprite> CameraExtensions::TakeSnapshot(
    const std::shared_ptr<platform::ui::Camera>& camera) {
  if (!camera) {
    Log::Error("A snapshot needs a camera");
    return nullptr;
  }
  auto renderer = SnapshotRenderer();
  if (!renderer) {
    Log::Error("A snapshot needs a renderer; none is set");
    return nullptr;
  }
  platform::render::Screenshot frame = renderer->RenderFrame();
  if (frame.Empty()) {
    Log::Error("The renderer gave no frame for the snapshot");
    return nullptr;
  }
  WriteSnapshotFile(frame);
  auto texture =
      platform::ui::Texture::FromRgba(frame.Width(), frame.Height(), frame.Rgba(), "snapshot");
  if (!texture) return nullptr;
  return platform::ui::Sprite::Create(std::move(texture), "snapshot");
}

}  // namespace foundation::snapshot
