// UI widget state. Drawing belongs to the renderer; these hold what a player would see and press.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/image/picture.h"

namespace iron {

class Text final : public Component {
 public:
  std::string text;
  static void declare(Fields<Text>& f);
};

/// A picture; disabling the component hides it.
class Image final : public Component {
 public:
  std::string picture;  ///< picture asset name
  /// A picture made at run time (a downloaded image); shown instead of `picture` when set.
  PictureRef sprite;
  float fill() const { return fill_; }
  /// Part of the picture shown, clamped to 0 … 1.
  void set_fill(float fraction);
  static void declare(Fields<Image>& f);

 private:
  float fill_ = 1.0f;
};

class Button final : public Component {
 public:
  /// A button that is not pressable ignores presses and shows so.
  bool pressable = true;
  Event on_click;
  /// Presses the button as a player would: nothing happens unless it is live and pressable.
  bool press();
  static void declare(Fields<Button>& f);
};

class Slider final : public Component {
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  /// The value, within min … max.
  float value() const;
  void set_value(float v);
  static void declare(Fields<Slider>& f);

 private:
  float value_ = 1.0f;
};

/// A viewport over taller (or wider) content that can be scrolled.
class ScrollView final : public Component {
 public:
  ObjRef content;
  float viewport_height = 0.0f;  ///< reference pixels
  float content_height = 0.0f;   ///< reference pixels
  bool vertical = true;
  /// 0 = top, 1 = bottom, clamped.
  float position() const { return position_; }
  void set_position(float p);
  static void declare(Fields<ScrollView>& f);

 private:
  float position_ = 0.0f;
};

}  // namespace iron
