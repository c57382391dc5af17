// The fonts, brushes and icons of one window, made when first asked for and
// freed with the cache (after the window is gone).
#pragma once

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/forms/Form.h"

namespace tovik {

class GdiCache {
 public:
  // Icons come from the resources of `resources` (null: the program itself).
  explicit GdiCache(HINSTANCE resources = nullptr) : resources_(resources) {}
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;

  // The font for a control ("MS Sans Serif" 8 points when none is named).
  HFONT FontFor(const Font& requested);
  HBRUSH BrushFor(COLORREF colour);
  // A 32 x 32 icon of the program's resources, or the system's stock icon of
  // that id (IDI_HAND, ...); null for picture 0 or an unknown id.
  HICON IconFor(int picture);

  // A text that tells two font requests apart.
  static std::string FontKey(const Font& font);

 private:
  struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
  };
  struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
  };
  using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
  using UniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
  using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

  HINSTANCE resources_;
  std::map<std::string, UniqueFont> fonts_;
  std::map<COLORREF, UniqueBrush> brushes_;
  std::map<int, UniqueIcon> own_icons_;  // loaded from the program: destroyed
  std::map<int, HICON> stock_icons_;     // the system's shared icons: never destroyed
};

}  // namespace tovik
