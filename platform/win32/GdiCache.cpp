/*
 * Creates fonts, brushes and icons on first request and returns the same handle for equal requests
 * afterwards. The cache keeps ownership, so callers must not delete what they receive, and a
 * handle must not be used after its cache entry is gone.
 */
#include "platform/win32/GdiCache.h"

#include "platform/win32/ViewUnits.h"
#include "platform/win32/WinText.h"

namespace tovik {

std::string GdiCache::FontKey(const Font& font) {
  return font.name + "/" + std::to_string(font.points) + (font.bold ? "b" : "") +
         (font.fixed_pitch ? "f" : "");
}

HFONT GdiCache::FontFor(const Font& requested) {
  Font font = requested;
  if (font.name.empty()) font.name = "MS Sans Serif";
  if (font.points == 0) font.points = 8;
  // Built after the defaults are filled in, so an empty font and "MS Sans Serif" at 8 points share
  // one entry.
  const std::string key = FontKey(font);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  const BYTE pitch =
      static_cast<BYTE>(font.fixed_pitch ? (FIXED_PITCH | FF_MODERN) : (DEFAULT_PITCH | FF_SWISS));
  HFONT handle =
      CreateFontW(-MulDiv(font.points, ScreenDpi(), 72), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                  FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, pitch, Widen(font.name).c_str());
  fonts_.emplace(key, UniqueFont(handle));
  return handle;
}

HBRUSH GdiCache::BrushFor(COLORREF colour) {
  auto it = brushes_.find(colour);
  if (it != brushes_.end()) return it->second.get();
  HBRUSH brush = CreateSolidBrush(colour);
  brushes_.emplace(colour, UniqueBrush(brush));
  return brush;
}

HICON GdiCache::IconFor(int picture) {
  if (picture == 0) return nullptr;
  if (auto it = own_icons_.find(picture); it != own_icons_.end()) return it->second.get();
  // Stock icons are shared by the system and must not be destroyed, so they are kept as plain
  // handles, apart from the owned ones.
  if (auto it = stock_icons_.find(picture); it != stock_icons_.end()) return it->second;
  HICON icon = static_cast<HICON>(LoadImageW(resources_ ? resources_ : GetModuleHandleW(nullptr),
                                             MAKEINTRESOURCEW(picture), IMAGE_ICON, 32, 32,
                                             LR_DEFAULTCOLOR));
  if (icon) {
    own_icons_.emplace(picture, UniqueIcon(icon));
    return icon;
  }
  // Ids the program does not hold are the system's stock icons (IDI_HAND, ...).
  icon = LoadIconW(nullptr, MAKEINTRESOURCEW(picture));
  // A null handle is stored as well, which saves repeated lookups of an unknown id.
  stock_icons_.emplace(picture, icon);
  return icon;
}

}  // namespace tovik
