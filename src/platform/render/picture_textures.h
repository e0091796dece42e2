// GL textures of the run-time textures UI pictures are cut from. Internal to the renderer.
#pragma once

#include <map>
#include <memory>

#include "platform/image/picture.h"
#include "platform/render/gl.h"

namespace iron {

/// One GL texture per iron::Texture, uploaded the first time it is drawn. Pictures cut from the
/// same texture share it; it is freed by the first sweep after the last owner lets go.
class PictureTextures {
 public:
  PictureTextures() = default;
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  /// The GL texture of `texture`; 0 when its pixels do not match its size (nothing to draw).
  GLuint get(const std::shared_ptr<const Texture>& texture);
  /// Frees the GL textures of textures no longer alive.
  void sweep();
  /// GL textures held.
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    GLuint name = 0;
  };
  std::map<const Texture*, Entry> entries_;
};

}  // namespace iron
