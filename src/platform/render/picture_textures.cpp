/*
 * Caches one GL texture per run-time texture, keyed by address but confirmed through a weak
 * reference, so the cache never keeps pixels alive. Lookups upload on a miss or replace a stale
 * entry, and the sweep frees what has expired. All of it, the destructor included, needs the GL
 * context current.
 */
#include "platform/render/picture_textures.h"

namespace iron {

PictureTextures::~PictureTextures() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.name);
}

GLuint PictureTextures::get(const std::shared_ptr<const Texture>& texture) {
  // The upload reads width * height * 4 bytes, so a shorter buffer would be read past its end; a 2
  // × 3 texture needs exactly 24.
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() != std::size_t(texture->width) * std::size_t(texture->height) * 4)
    return 0;
  auto it = entries_.find(texture.get());
  // A dead texture's address may have been reused by a new one: its old upload is stale.
  if (it != entries_.end() && it->second.texture.lock() == texture) return it->second.name;
  if (it != entries_.end()) {
    glDeleteTextures(1, &it->second.name);
    entries_.erase(it);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->rgba.data());
  // No mipmaps are uploaded, and GL's default minifying filter needs them: without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entries_.emplace(texture.get(), Entry{texture, name});
  return name;
}

void PictureTextures::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.name);
      // Erased so that the emplace below can insert; it would leave an existing key untouched.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace iron
